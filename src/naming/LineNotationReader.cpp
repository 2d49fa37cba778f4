/*
 * Takes a line notation out of its text envelope, has it parsed, and enters its atoms, charges and
 * bonds into the shared engine state. ReadLineNotation runs the stages in a fixed order:
 * extraction, checks on the parse result, acceptance rules for the atoms, bonds with the pattern
 * checks, and, for two components, hydrogens turned into atoms. A stage that refuses returns false
 * and the later ones do not run. Engine tables count atoms from 1 while the parser's vectors count
 * from 0, hence the k + 1 and b.a + 1.
 */
#include "naming/LineNotationReader.h"

#include "naming/EngineState.h"
#include "naming/NotationParser.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

constexpr int32_t kBadEnvelope = 312;
constexpr int32_t kParserFailed = 999;
constexpr int32_t kTooManyAtoms = 212;
constexpr int32_t kMassGiven = 213;
constexpr int32_t kChargesTooComplex = 214;
constexpr int32_t kRadical = 215;
constexpr int32_t kThreeComponents = 217;
constexpr int32_t kUnsupportedFeature = 219;
constexpr int32_t kNoCarbon = 266;
constexpr int kAtomNumberTooLarge = 361;

bool Refuse(int32_t code) {
    Fail(code);
    return false;
}

// The engine's charge code of a notation charge; false for one it cannot take.
bool ChargeCode(const NotationAtom& a, uint8_t& code) {
    // Charges +2 to +4 give 8 to 10, -2 to -4 give 11 to 13 (-3 is 11 + 1 = 12), and -5 to -15
    // share 14. Refused are +1 on element 9, anything above +4 and anything below -15.
    const int q = a.charge;
    if (q == kNotationNone || q == 0)
        code = 0;
    else if (q == 1 && a.element != 9)
        code = 1;
    else if (q == -1)
        code = 2;
    else if (q >= 2 && q <= 4)
        code = uint8_t(8 + q - 2);
    else if (q <= -2 && q >= -4)
        code = uint8_t(11 + (-q - 2));
    else if (q <= -5 && q >= -15)
        code = 14;
    else
        return false;
    return true;
}

// Each atom against the engine's acceptance rules, in order, stopping at the
// first code; the charge codes are set on the way.
bool AcceptAtoms(const NotationParse& p) {
    EngineState& s = Engine();
    int carbons = 0;
    for (size_t k = 0; k < p.atoms.size(); ++k) {
        const NotationAtom& a = p.atoms[k];
        if (a.negated || a.ringMark || a.attachments || a.kind) return Refuse(kUnsupportedFeature);
        if (a.mass || a.deuterium != kNotationNone || a.tritium != kNotationNone) return Refuse(kMassGiven);
        if (a.unpaired != kNotationNone) return Refuse(kRadical);
        uint8_t code = 0;
        if (!ChargeCode(a, code)) return Refuse(kChargesTooComplex);
        s.AtomChargeValence[k + 1] = code;
        s.AtomChargeRead[k + 1] = code;
        if (code) s.ChargedAtom = 255;
        carbons += a.element == 6;
    }
    // Tested after the loop, so an atom's own refusal is reported first; an empty atom list also
    // ends here.
    if (carbons == 0) return Refuse(kNoCarbon);
    return true;
}

uint8_t BondCode(uint16_t flags) {
    if ((flags & kNotationAny) == kNotationAny) return 1;
    if (flags & kNotationTriple) return 3;
    if (flags & kNotationDouble) return 2;
    return (flags & kNotationSingle) ? 1 : 0;
}

bool EnterStructure(const NotationParse& p, AtomBytes& hydrogens, AtomBytes& valences) {
    EngineState& s = Engine();
    AllocateBondMatrix();
    for (size_t k = 0; k < p.atoms.size(); ++k) {
        s.AtomElement[k + 1] = p.atoms[k].element;
        // 99 stands for "no hydrogen count given", which UnfoldHydrogens reads as none to add.
        hydrogens[k + 1] = uint8_t(p.atoms[k].hydrogens == kNotationNone ? 99 : p.atoms[k].hydrogens);
        valences[k + 1] = uint8_t(p.atoms[k].valence > 98 ? 99 : p.atoms[k].valence);
    }
    for (const NotationBond& b : p.bonds) {
        const uint8_t code = BondCode(b.flags);
        if (code) SetBond(b.a + 1, b.b + 1, code);
        if (b.flags & (kNotationStereoA | kNotationStereoB)) s.StereoBondSeen = 1;
    }
    return CheckNotationPatterns(hydrogens, valences);
}

// With two components every folded hydrogen becomes an atom of its own; an
// atom of no hydrogen count (99) gets none.
bool UnfoldHydrogens(const AtomBytes& hydrogens) {
    EngineState& s = Engine();
    // Fixed before AtomCount grows, so the loops below never visit the hydrogens they add.
    const int heavy = s.AtomCount;
    int total = heavy;
    for (int k = 1; k <= heavy; ++k)
        total += hydrogens[size_t(k)] == 99 ? 0 : hydrogens[size_t(k)];
    // Checked before the first atom is added. Counts 3, 99 and 1 on three atoms make a total of 7:
    // atoms 4 to 6 go on atom 1 and atom 7 on atom 3.
    if (total > kMaxAtoms) return Refuse(kTooManyAtoms);
    for (int k = 1; k <= heavy; ++k) {
        const int h = hydrogens[size_t(k)] == 99 ? 0 : hydrogens[size_t(k)];
        for (int n = 0; n < h; ++n) {
            const int atom = ++s.AtomCount;
            s.AtomElement[size_t(atom)] = 1;
            s.AtomChargeValence[size_t(atom)] = 0;
            s.AtomChargeRead[size_t(atom)] = 0;
            SetBond(k, atom, 1);
        }
    }
    s.InputAtomCount = s.AtomCount;
    for (int k = 1; k <= s.AtomCount; ++k)
        s.InputAtomNumber[size_t(k)] = uint8_t(k);
    return true;
}

} // namespace

bool ExtractNotation(std::string_view text, std::string& notation) {
    notation.clear();
    if (text.size() <= 5 || text.substr(0, 5) != "<KWZ@") return Refuse(kBadEnvelope);
    const size_t key = text.find("MIRTEX=");
    if (key == std::string_view::npos) return Refuse(kBadEnvelope);
    for (size_t k = key + 7; k < text.size() && text[k] != '@'; ++k) {
        if (text[k] == '\r' || text[k] == '\n') continue;
        // Line breaks are skipped before this test and do not count; a notation of exactly the
        // maximum length passes, and the end mark comes on top.
        if (notation.size() == kMaxNotationLength) return Refuse(kParserFailed);
        notation += text[k];
    }
    notation += '@';
    return true;
}

bool ReadLineNotation(std::string_view text) {
    EngineState& s = Engine();
    text = text.substr(0, text.find('\0'));
    std::string notation;
    if (!ExtractNotation(text, notation)) return false;
    const NotationParse p = ParseNotation(notation);
    if (p.error) return Refuse(p.error == kAtomNumberTooLarge ? kTooManyAtoms : kParserFailed);
    if (p.refusal) return Refuse(p.refusal);
    if (p.groupBlock) return Refuse(kUnsupportedFeature);
    if (p.fragments > 2) return Refuse(kThreeComponents);
    // Must precede the narrowing to a byte below, which would wrap a larger count.
    if (p.atoms.size() > size_t(kMaxAtoms)) return Refuse(kTooManyAtoms);
    s.AtomCount = uint8_t(p.atoms.size());
    s.NotationChargeHint = p.chargeHint;
    s.TwoComponents = p.fragments == 2;
    s.InputAtomCount = s.AtomCount;
    for (int k = 1; k <= s.AtomCount; ++k)
        s.InputAtomNumber[size_t(k)] = uint8_t(k);
    if (!AcceptAtoms(p)) return false;
    AtomBytes hydrogens{}, valences{};
    if (!EnterStructure(p, hydrogens, valences)) return false;
    return !s.TwoComponents || UnfoldHydrogens(hydrogens);
}

} // namespace tavlex
