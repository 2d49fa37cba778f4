/*
 * Runs two property groups, Henry's law constant and the Joback set, from clearing the old results
 * to the returned status byte. Both drivers go through PrepareForEstimation, which changes the
 * molecule in place and then tests atoms' bond patterns against their types; the estimation
 * methods run only when that test passes. The pattern is a sorted text from BuildNeighbourCodes,
 * which CheckAtomValence reduces mainly to its bond digits. Results travel through the shared
 * results record and the report text, and an exception derived from std::exception becomes a
 * status here instead of reaching the caller.
 */
#include "propengine/EstimationDrivers.h"

#include "propengine/AtomTypes.h"
#include "propengine/HenryMethods.h"
#include "propengine/JobackMethod.h"
#include "propengine/LibraryState.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace propengine {

namespace {

bool ServesHenry(uint8_t method) { return (method >= 1 && method <= 6) || (method >= 16 && method <= 18); }

void SetValenceMark(AtomRecord& atom, bool failed) { atom.ValenceMark = failed ? 1 : 0; }

} // namespace

// A carbonyl carbon with two carbon neighbours gives "1 6", "1 6" and "2 8", joined as "1 61 62
// 8". The fixed width of three lets callers pick fields by position, and the padding blank sorts
// before the digits, so " 8" comes before "17" among neighbours with equal bond digits.
std::string BuildNeighbourCodes(const CBaseFunc& molecule, int32_t a)
{
    const AtomRecord& atom = molecule.Atom(a);
    const int n = std::min<int>(atom.NeighbourCount, kMaxNeighbours);
    std::string codes[kMaxNeighbours];
    for (int k = 1; k <= n; ++k) {
        std::string code(1, static_cast<char>('0' + atom.BondOrders[k] % 10));
        const uint8_t z = molecule.Atom(atom.Neighbours[k]).AtomicNumber;
        std::string number = std::to_string(z % 100);
        if (number.size() < 2) number.insert(0, 1, ' ');
        codes[k - 1] = code + number;
    }
    // Shell sort with halving gaps, exchanging while the earlier code is greater.
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int c = 0; c + gap < n; ++c)
            for (int i = c; i >= 0 && codes[i] > codes[i + gap]; i -= gap) std::swap(codes[i], codes[i + gap]);
    std::string text;
    for (int k = 0; k < n; ++k) text += codes[k];
    if (text.size() > 18) text.resize(18);
    return text;
}

bool CheckAtomValence(const CBaseFunc& molecule, int32_t a)
{
    const AtomRecord& atom = molecule.Atom(a);
    const int n = atom.NeighbourCount;
    // Lone pairs are neighbours too and enter the pattern as bonds. An amine nitrogen of type N3
    // therefore passes either with three bonds and no lone pair or with four entries of which one
    // is a lone pair.
    int lp = 0;
    for (int k = 1; k <= n && k <= kMaxNeighbours; ++k)
        if (molecule.Atom(atom.Neighbours[k]).AtomType == kTypeLonePair) ++lp;
    const std::string codes = BuildNeighbourCodes(molecule, a);
    // The bond digits of the codes, as one text ("112"), and the last digits
    // of the second and third atomic numbers.
    std::string b;
    // The codes are sorted, so the digits come out in ascending order and the patterns below must
    // be written that way: "112" can match, "211" never does.
    for (size_t i = 0; i < codes.size(); i += 3) b.push_back(codes[i]);
    // Needed for the NPL3 nitro pattern: a nitrogen with one carbon and two double-bonded oxygens
    // reads "1 62 82 8", which puts '8' at positions 5 and 8.
    const char z2 = codes.size() >= 6 ? codes[5] : ' ';
    const char z3 = codes.size() >= 9 ? codes[8] : ' ';
    auto is = [&](std::string_view digits) { return b == digits; };
    auto allSingle = [&](int count) { return n == count && is(std::string(static_cast<size_t>(count), '1')); };

    const uint8_t type = atom.AtomType;
    // Must come before the lookup, because the type is used as an index into AtomTypeTable.
    if (type >= 53) return false;
    const std::string_view name = AtomTypeTable[type].TypeSymbol.View();
    const uint8_t typeZ = AtomTypeTable[type].TypeAtomicNumber;
    if (name == "DU") {
        switch (typeZ) {
        case 0: return true;
        case 13: return allSingle(4);
        case 19: case 11: case 3: return n == 1 && is("1") && lp == 0;
        default: return false;
        }
    }
    if (name == "C3" || name == "N3+" || name == "SI" || name == "B3" || name == "P3+" || name == "GE" ||
        name == "SN" || name == "PB")
        return allSingle(4);
    if (name == "O3" || name == "S3") return (n == 2 && is("11") && lp == 0) || (n == 4 && lp == 2 && allSingle(4));
    if (name == "SE" || name == "TE") return n == 2 && is("11") && lp == 0;
    if (name == "NAR")
        return (n == 2 && is("11") && lp == 0) || (n == 2 && is("55") && lp == 0) ||
               (n == 3 && lp == 1 && (is("111") || is("155")));
    if (name == "N3") return (n == 3 && is("111") && lp == 0) || (n == 4 && lp == 1 && allSingle(4));
    if (name == "CAR") return n == 3 && ((is("111") && lp == 0) || is("155") || is("115") || is("555"));
    if (name == "NPL3") return n == 3 && lp == 0 && (is("111") || (is("122") && z2 == '8' && z3 == '8'));
    if (name == "NAM" || name == "P3" || name == "O3+" || name == "C3+" || name == "C3.")
        return n == 3 && is("111") && lp == 0;
    if (name == "H" || name == "LP") return n == 1 && is("1") && lp == 0;
    if (name == "F" || name == "CL" || name == "BR" || name == "I" || name == "O3-")
        return (n == 1 && is("1") && lp == 0) || (n == 4 && lp == 3 && allSingle(4));
    if (name == "C2" || name == "SO" || name == "N2+") return n == 3 && is("112");
    if (name == "C1") return n == 2 && is("13");
    if (name == "O2" || name == "S2") return (n == 1 && is("2")) || (n == 3 && lp == 2 && is("112"));
    if (name == "N2") return (n == 2 && is("12")) || (n == 3 && lp == 1 && is("112"));
    if (name == "N1") return (n == 1 && is("3")) || (n == 2 && lp == 1 && is("13"));
    if (name == "N1+") return n == 2 && is("13");
    if (name == "P3D-" || name == "SO2") return n == 4 && is("1122");
    if (name == "P3D2") return n == 4 && is("1112");
    if (name == "P4") return allSingle(5);
    if (name == "C22" || name == "N22+") return n == 2 && is("22");
    return false;
}

bool CheckComponentValences(CBaseFunc& molecule, uint8_t m)
{
    if (m < 1 || m > molecule.MoleculeCount) return false;
    for (int32_t a = molecule.FirstAtom(m); a <= molecule.LastAtom(m); ++a) SetValenceMark(molecule.Atom(a), false);
    bool passed = true;
    for (int32_t a = molecule.FirstAtom(m); a <= molecule.LastAtom(m); ++a) {
        // The mark is set before the test and taken back on success, so it also stays on an atom
        // whose test ends in an exception. The loop goes on after a failure in order to mark the
        // remaining rejected atoms as well.
        SetValenceMark(molecule.Atom(a), true);
        if (CheckAtomValence(molecule, a)) SetValenceMark(molecule.Atom(a), false);
        else passed = false;
    }
    return passed;
}

bool PrepareForEstimation(CDrawAction& molecule, uint8_t m)
{
    if (m < 1 || m > molecule.MoleculeCount) return false;
    // Hydrogens come first because the limit below counts them: 99 atoms pass, 100 are refused.
    if (molecule.AddHydrogens_2D(m) < 0) return false;
    if (molecule.LastAtom(m) - molecule.FirstAtom(m) + 1 >= kDriverAtomLimit) return false;
    molecule.DoplnenieDvojitychVazieb(m, 0);
    for (int32_t a = molecule.FirstAtom(1); a <= molecule.LastAtom(1); ++a) molecule.Atom(a).Tag.Assign("*");
    return CheckComponentValences(molecule, 1);
}

uint8_t EstimateHenryConstant(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report)
{
    ResetHenryResults();
    if (!ServesHenry(method)) return 8;
    // Tells the two phases apart when an exception is caught: 7 while the molecule is being
    // prepared, 1 once the methods have started.
    uint8_t status = 7;
    try {
        if (!PrepareForEstimation(molecule, m)) return 7;
        status = 1;
        EstimateHenryMethods(molecule, m, report);
        status = LastErrorCode == 0 ? 0 : 1;
    } catch (const std::exception&) {
    }
    return status;
}

uint8_t EstimateJobackProperties(uint8_t m, CDrawAction& molecule, uint8_t, std::string& report)
{
    ResetJobackResults();
    uint8_t status = 7;
    try {
        if (!PrepareForEstimation(molecule, m)) return 7;
        status = 1;
        const uint8_t result = EstimateJobackSet(molecule, m, report);
        if (result == 0) {
            // An entry with a negative standard error loses its present flag, even though the set
            // as a whole succeeded.
            for (int e = kJobackFirstEntry; e <= kJobackLastEntry; ++e) {
                MethodResult& entry = EstimationResults->Entries[static_cast<size_t>(e)];
                entry.Present = entry.Present && entry.StdError.Value() >= 0 ? 1 : 0;
            }
        } else {
            ResetJobackResults();
        }
        // Maps the result of the set to the driver's status: 0 stays 0, 1 and 2 become 7, 3
        // becomes 2, and other results become 1.
        status = result == 0 ? 0 : result == 1 || result == 2 ? 7 : result == 3 ? 2 : 1;
    } catch (const std::exception&) {
        ResetJobackResults();
    }
    return status;
}

} // namespace propengine
