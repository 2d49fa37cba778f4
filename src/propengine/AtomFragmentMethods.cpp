/*
 * Estimates log P and molar refractivity by adding up tabulated contributions of the marked atoms
 * of one molecule. The two Estimate drivers clear their group of results, check the method number
 * and go through RunDriver, which prepares the structure and turns an exception into answer 7.
 * RunAtomFragmentMethods then readies the bond codes and runs the atom-class sums and, for log P,
 * the fragment sums. Both sums read the codes that preparation leaves in the molecule, so they
 * must not run before it. Values leave through StoreResult, and explanations through lines
 * appended to the report.
 */
#include "propengine/AtomFragmentMethods.h"

#include "propengine/AtomCodes.h"
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"
#include "propengine/EstimationDrivers.h"
#include "propengine/LibraryState.h"
#include "propengine/TextUtilities.h"

namespace propengine {

namespace {

// These apply once per pair found by ConjugationCorrection, so two pairs add 0.54 to log P and
// 0.038 to its error.
constexpr long double kConjugationValue = 0.27L;
constexpr long double kConjugationError = 0.019L;

// Entries of the results record.
constexpr int kLogPCrippen = 0;
constexpr int kLogPViswanadhan = 1;
constexpr int kLogPBroto = 2;
constexpr int kMrCrippen = 4;
constexpr int kMrViswanadhan = 5;

std::string Message(int number) { return std::string(GetMessageText(number)); }

// Only the printed text goes through Real6; StoreResult is handed the long double.
std::string Formatted(long double value) { return FormatRealValue(Real6::From(value), 8, 2); }

// The fragment mark the drivers set on the atoms a method is to count.
bool Marked(const AtomRecord& atom) { return atom.Tag == std::string_view("*"); }

// Method 13 is the one number accepted here that ServesMr refuses.
bool ServesLogP(uint8_t method) { return (method >= 1 && method <= 6) || (method >= 11 && method <= 13) || method == 18; }
bool ServesMr(uint8_t method) { return (method >= 1 && method <= 6) || method == 11 || method == 12 || method == 18; }

// The two drivers: the shared preparation, then the methods. A structure the
// preparation refuses, and a failure inside the methods, leave the group's
// flags clear and answer 7 (not estimable), as the other drivers do; a method
// that finds no value answers 0 with its flag clear.
uint8_t RunDriver(uint8_t m, CDrawAction& molecule, uint8_t kind, std::string& report)
{
    try {
        if (!PrepareForEstimation(molecule, m)) return 7;
        // The status ends here: a molecule that is too large or a code without a row still gives
        // the caller 0.
        uint8_t status = 0;
        RunAtomFragmentMethods(molecule, m, kind, report, status);
    } catch (const std::exception&) {
        return 7;
    }
    return 0;
}

} // namespace

void RunAtomFragmentMethods(CBaseFunc& molecule, uint8_t m, uint8_t kind, std::string& report, uint8_t& status)
{
    AddLine("", report);
    AddIndentedLine(Message(69), report);
    AddIndentedLine(Message(kind == kMolarRefractivity ? 90 : 89), report);
    AddIndentedLine(Message(69), report);
    AddLine("", report);
    // The heading is already in the report by now, so a refused molecule leaves the heading
    // without any estimate. A status of 0 here is also what EstimateByAtomClasses needs to start
    // from.
    status = PrepareForContributionMethod(molecule, m);
    if (status != 0) return;
    EstimateByAtomClasses(molecule, m, kind, report, status);
    // The fragment method clears the status on entry, so after a log P run the status tells of the
    // fragments, not of the atom classes.
    if (kind != kMolarRefractivity) EstimateByBrotoFragments(molecule, m, report, status);
}

void EstimateByAtomClasses(const CBaseFunc& molecule, uint8_t m, uint8_t kind, std::string& report,
                           uint8_t& status)
{
    // Crippen first, then Viswanadhan: the sums and whether a row gave the
    // not-available marker in the method's column.
    long double sums[2] = {0, 0};
    bool unavailable[2] = {false, false};
    for (int32_t a = molecule.FirstAtom(m); a <= molecule.LastAtom(m); ++a) {
        const AtomRecord& atom = molecule.Atom(a);
        // Marked hydrogens are counted here, since the class table has rows for them; the fragment
        // method skips them.
        if (atom.AtomType == kTypeLonePair || !Marked(atom)) continue;
        const std::string code = AtomClassCode(molecule, a);
        const AtomClassRow* row = FindAtomClassRow(code);
        // The loop goes on after a missing row so that the report names the code of every marked
        // atom without one.
        if (!row) {
            status = 2;
            AddIndentedLine(code + Message(91), report);
            continue;
        }
        const Real6 values[2] = {kind == kMolarRefractivity ? row->MrCrippen : row->LogPCrippen,
                                 kind == kMolarRefractivity ? row->MrViswanadhan : row->LogPViswanadhan};
        for (int i = 0; i < 2; ++i) {
            if (IsNotAvailable(values[i])) unavailable[i] = true;
            sums[i] += values[i].Value();
        }
    }
    // The first index is kindIndex, 0 for molar refractivity and 1 for log P; the second is the
    // method, so Viswanadhan's log P takes 0.49. These errors are fixed and do not grow with the
    // number of atoms.
    static const long double kStandardErrors[2][2] = {{1.27L, 0.77L}, {0.47L, 0.49L}};
    const int kindIndex = kind == kMolarRefractivity ? 0 : 1;
    const int entries[2] = {kind == kMolarRefractivity ? kMrCrippen : kLogPCrippen,
                            kind == kMolarRefractivity ? kMrViswanadhan : kLogPViswanadhan};
    const int references[2] = {71, 74};
    // A missing row stops both methods, because neither sum is complete; a not-available value
    // stops just the method whose column held it. StoreResult is reached only in the last branch,
    // so a stopped method stores nothing.
    for (int i = 0; i < 2; ++i) {
        // A marker is caught by the row it came from: negative contributions
        // cannot pull the sum back below the marker unnoticed.
        if (unavailable[i] || sums[i] > kNotAvailableValue) {
            AddIndentedLine(Message(70), report);
            AddIndentedLine(Message(references[i]), report);
            AddLine("", report);
        } else if (status == 2) {
            AddIndentedLine(Message(70), report);
        } else {
            const long double error = kStandardErrors[kindIndex][i];
            StoreResult(entries[i], sums[i], error);
            if (kind == kMolarRefractivity)
                AddIndentedLine(Message(72) + Formatted(sums[i]) + " [cm.cm.cm/mol]", report);
            else
                AddIndentedLine(Message(75) + Formatted(sums[i]), report);
            AddIndentedLine(Message(73) + Formatted(error), report);
            AddIndentedLine(Message(references[i]), report);
            AddLine("", report);
        }
    }
}

void ConjugationCorrection(const CBaseFunc& molecule, int32_t a, long double& correction, long double& error)
{
    correction = 0;
    error = 0;
    const AtomRecord& atom = molecule.Atom(a);
    // Every multiple bond of a is paired with every single bond leading to an unsaturated atom. In
    // butadiene each inner carbon has one such pair, so the molecule gains 0.54. Aromatic bonds of
    // a itself do not open a pair: in styrene the vinyl carbon next to the ring gains 0.27 and the
    // ring carbon nothing.
    for (int k = 1; k <= atom.NeighbourCount; ++k) {
        const uint8_t multiple = FragmentBondCode(atom, k);
        if (multiple != 2 && multiple != 3) continue;
        for (int j = 1; j <= atom.NeighbourCount; ++j) {
            if (FragmentBondCode(atom, j) != 1) continue;
            const AtomRecord& h = molecule.Atom(atom.Neighbours[j]);
            bool conjugated = false;
            for (int i = 1; i <= h.NeighbourCount; ++i) {
                const uint8_t code = FragmentBondCode(h, i);
                if (code == 2 || code == 3 || code == 5) conjugated = true;
            }
            if (conjugated) {
                correction += kConjugationValue;
                error += kConjugationError;
            }
        }
    }
}

void EstimateByBrotoFragments(const CBaseFunc& molecule, uint8_t m, std::string& report, uint8_t& status)
{
    AddLine("", report);
    AddIndentedLine(Message(77), report);
    // Cleared so that a class code missing from the other table does not stop this method.
    status = 0;
    long double sum = 0;
    long double errorSum = 0;
    for (int32_t a = molecule.FirstAtom(m); a <= molecule.LastAtom(m); ++a) {
        const AtomRecord& atom = molecule.Atom(a);
        // Hydrogens have no fragment of their own, so they are passed over even when marked.
        if (atom.AtomType == kTypeLonePair || atom.AtomType == kTypeH || !Marked(atom)) continue;
        const std::string code = FragmentCode(molecule, a);
        const BrotoFragmentRow* row = FindBrotoFragmentRow(code);
        if (!row) {
            status = 2;
            AddIndentedLine(code + Message(91), report);
            continue;
        }
        long double correction = 0;
        long double correctionError = 0;
        ConjugationCorrection(molecule, a, correction, correctionError);
        sum += row->Value.Value() + correction;
        // Errors add up linearly over the fragments, so the stated error grows with the size of
        // the molecule.
        errorSum += row->Error.Value() + correctionError;
        // A row value above 999 means no usable contribution. Testing each row matters, since
        // negative values could pull the total back below that limit.
        if (row->Value.Value() > 999) status = 2;
    }
    if (status != 0) {
        AddIndentedLine(Message(81), report);
        AddIndentedLine(Message(82), report);
        return;
    }
    StoreResult(kLogPBroto, sum, errorSum);
    AddIndentedLine(Message(75) + Formatted(sum), report);
    AddIndentedLine(Message(73) + Formatted(errorSum), report);
    AddIndentedLine(Message(78), report);
    AddLine("", report);
}

uint8_t EstimateLogP(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report)
{
    // The old results are cleared before the method number is checked, so an answer of 8 leaves no
    // earlier value behind.
    ResetLogPResults();
    if (!ServesLogP(method)) return 8;
    return RunDriver(m, molecule, kLogP, report);
}

uint8_t EstimateMolarRefractivity(uint8_t m, CDrawAction& molecule, uint8_t method, std::string& report)
{
    // Clears the molar refractivity group alone; log P values from an earlier call are not reset
    // by this driver.
    ResetMRResults();
    if (!ServesMr(method)) return 8;
    return RunDriver(m, molecule, kMolarRefractivity, report);
}

} // namespace propengine
