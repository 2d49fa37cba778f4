// The labels of atoms read from element data alone: after the objects of a record exist, an atom
// of a non-carbon element, with a charge, radical or isotope, without a hydrogen count, with a
// hydrogen count other than its bonds leave it, or with a repeat range gets the label its element
// and hydrogen count give, with its mass number before it and (on a page without chemistry
// symbols) its charge and radical after it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/kvPeriodicTable.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/BondTypeFromInterchange.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVGroup.h"
#include "document/SVAtomLabel.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"
#include "text/SVText.h"

namespace {

constexpr int32_t kCarbon = 6;
constexpr int32_t kHydrogen = 1;
constexpr int32_t kDoubletRadical = 2; // the file's radical codes: 1 singlet, 2 doublet, 3 triplet
constexpr uint8_t kFormulaFaces = 0x60;
constexpr uint8_t kSuperscriptFace = 0x40;

constexpr double kCarbonValence = 4.0;

using BondValences = std::map<const SVObject*, double>;

// The bond's share of its atoms' valence: what its file order gave (an aromatic bond one and a
// half), else its drawn order, a dashed double bond counting one and a half.
double ValenceOf(const SVBond& bond, const BondValences& fromFile) {
    if (const auto found = fromFile.find(&bond); found != fromFile.end()) return found->second;
    constexpr uint8_t kHalfBits = DoubleBondBits::SecondDashed | DoubleBondBits::Dashed;
    if (bond.order == 2 && (static_cast<uint8_t>(bond.displayType) & kHalfBits)) return 1.5;
    return bond.order;
}

// The hydrogens an uncharged carbon shows by itself: what its bonds leave of its valence.
int32_t ImplicitCarbonHydrogens(const SVAtom& atom, const BondValences& fromFile) {
    double used = 0.0;
    for (const SVBond* bond : atom.bonds) used += ValenceOf(*bond, fromFile);
    return std::max(0, static_cast<int32_t>(std::floor(kCarbonValence - used)));
}

bool NeedsLabel(const SVXPendingLabel& pending, const BondValences& fromFile) {
    const SVAtom& atom = *pending.atom;
    if (atom.radical != 0 || atom.charge != 0 || atom.isotope != 0 || pending.hydrogenCode == 0 ||
        pending.linkLow != pending.linkHigh || pending.element != kCarbon)
        return true;
    return ImplicitCarbonHydrogens(atom, fromFile) != ~pending.hydrogenCode;
}

// The electrons a radical code takes from the valence: one for a doublet, two for the pair.
int32_t RadicalElectrons(int32_t code) {
    if (code == 0) return 0;
    return code == kDoubletRadical ? 1 : 2;
}

// The hydrogens of a carbon whose count the file left out: what its bonds, charge and radical
// leave of its valence (a carbocation or carbanion has three bonds' worth, a carbene two).
int32_t UnrecordedCarbonHydrogens(const SVAtom& atom, const BondValences& fromFile) {
    const int32_t taken = std::abs(static_cast<int32_t>(atom.charge)) + RadicalElectrons(atom.radical);
    return std::max(0, ImplicitCarbonHydrogens(atom, fromFile) - taken);
}

// The element's symbol followed by its recorded hydrogens ("NH2", "OH"); deuterium and tritium
// by their own letters, which take the isotope off the atom. A carbon without a recorded count
// shows the hydrogens it has ("CH+"): a label of the bare symbol reads as a carbon without any.
std::string LabelText(const SVXPendingLabel& pending, const BondValences& fromFile) {
    SVAtom& atom = *pending.atom;
    if (pending.element == kHydrogen && (atom.isotope == 2 || atom.isotope == 3)) {
        const char* text = atom.isotope == 2 ? "D" : "T";
        atom.isotope = 0;
        return text;
    }
    std::string text = kvPeriodicTable::Instance().SymbolOf(pending.element);
    int32_t hydrogens = pending.hydrogenCode == 0 ? 0 : ~pending.hydrogenCode;
    if (pending.hydrogenCode == 0 && pending.element == kCarbon) hydrogens = UnrecordedCarbonHydrogens(atom, fromFile);
    if (text.empty() || hydrogens <= 0) return text;
    text += "H";
    if (hydrogens > 1) text += std::to_string(hydrogens);
    return text;
}

// The charge as the label reads it: a sign, or a digit and a sign ("2-"); signs repeated beyond 9.
std::string ChargeText(int32_t charge) {
    if (charge == 0) return {};
    const char sign = charge > 0 ? '+' : '-';
    const int32_t n = std::abs(charge);
    if (n == 1) return std::string(1, sign);
    if (n <= 9) return std::to_string(n) + sign;
    return std::string(static_cast<size_t>(n), sign);
}

// A doublet as a dot, a singlet or triplet as the pair of dots the label reads as two electrons.
std::string RadicalText(int32_t code) {
    if (code == kDoubletRadical) return "\x95";
    return code == 0 ? std::string() : ":";
}

// The label's text: the mass number, raised, before the symbol, as the label reader reads one; a
// charge in the suffix ("+", "2-") raised too, so that its sign stays a superscript wherever the
// label is drawn: the formula face raises a sign only after a symbol, and a label drawn to the
// left of its atom puts the sign first ("+H3N"). A radical alone (a dot, ":") reads as it is.
void SetMarkedText(SVAtomLabel& label, const std::string& massNumber, const std::string& body,
                   const std::string& suffix) {
    label.SetText(massNumber + body + suffix);
    const bool raisedSuffix =
        !suffix.empty() && ((suffix[0] >= '0' && suffix[0] <= '9') || suffix[0] == '+' || suffix[0] == '-');
    if (massNumber.empty() && !raisedSuffix) return;
    const std::vector<SVLabelRun> runs = label.Runs();
    const uint8_t base = runs.empty() ? 0 : runs.front().face;
    const auto raised = static_cast<uint8_t>((base & ~kFormulaFaces) | kSuperscriptFace);
    std::vector<SVLabelRun> marked;
    if (!massNumber.empty()) marked.push_back(SVLabelRun{0, raised});
    marked.push_back(SVLabelRun{static_cast<int32_t>(massNumber.size()), base});
    if (raisedSuffix) marked.push_back(SVLabelRun{static_cast<int32_t>(massNumber.size() + body.size()), raised});
    label.SetRuns(marked);
}

// An automatically placed label with its hydrogens recorded, on an atom of a structure, is read
// by the label parser as a typed one would be. The hydrogens stay those the file recorded: the
// bonds as they are read need not give them (a ring nitrogen of aromatic bonds, indole's, has its
// hydrogen while the bonds are still delocalised), so the label is not rewritten to the bonds.
void ParseInFragment(SVAtom& atom, const SVXPendingLabel& pending) {
    auto* fragment = dynamic_cast<SVFragment*>(atom.Parent());
    auto make = Objects_LabelServices().makeParser;
    if (atom.nodeType != NodeType::LabelAuto || pending.hydrogenCode == 0 || !fragment || fragment->members.empty() ||
        !make)
        return;
    std::unique_ptr<SVLabelParser> parser = make(&atom);
    if (!parser) return;
    atom.Label()->SetParser(std::move(parser));
}

// True when the atom was given a label.
bool Finish(const SVXPendingLabel& pending, bool pageHoldsChemistry, const BondValences& fromFile) {
    if (pending.nodeType != SVXNodeType::Element && pending.nodeType != SVXNodeType::LinkNode) return false;
    SVAtom& atom = *pending.atom;
    if (pageHoldsChemistry && pending.element == kCarbon && atom.isotope == 0) return false;
    if (!NeedsLabel(pending, fromFile)) return false;
    const std::string text = LabelText(pending, fromFile);
    if (text.empty()) return false;
    SVAtomLabel* label = atom.CreateLabel(nullptr);
    if (!label) return false;
    Docio_GiveLabelStyle(*label, atom);
    // A labelled atom is placed automatically, as one read with its label text.
    if (atom.nodeType == NodeType::Vertex) atom.nodeType = NodeType::LabelAuto;
    // The label carries the mass number, and the charge and radical it shows: they leave the atom.
    std::string massNumber;
    if (atom.isotope > 0) {
        massNumber = std::to_string(atom.isotope);
        atom.isotope = 0;
    }
    std::string suffix;
    if (!pageHoldsChemistry) {
        suffix = ChargeText(atom.charge) + RadicalText(atom.radical);
        atom.charge = 0;
        atom.radical = 0;
    }
    SetMarkedText(*label, massNumber, text, suffix);
    ParseInFragment(atom, pending);
    SetRepeatCountSuffix(*label, pending.linkLow, pending.linkHigh);
    return true;
}

} // namespace

void Docio_GiveLabelStyle(SVAtomLabel& label, const SVAtom& atom) {
    auto* text = dynamic_cast<SVText*>(label.Object());
    SVDrawing* drawing = atom.GetDrawing();
    if (!text || !drawing) return;
    const SVXTextDefaults defaults = Docio_TextDefaults(*drawing, true);
    TextStyleRun run;
    run.font = defaults.font;
    run.face = defaults.face;
    run.size = defaults.size;
    run.color = atom.colorIndex;
    text->SetStyleRuns({run});
}

void SVXReadContext::ResolvePendingLabels(const SVObjectSet* objects) {
    std::vector<SVXPendingLabel> kept;
    for (const SVXPendingLabel& pending : pendingLabels) {
        if (!pending.atom || SVAtom::HasLabelText(pending.atom)) continue;
        if (objects && !objects->count(pending.atom)) {
            kept.push_back(pending);
            continue;
        }
        if (Finish(pending, hasChemistry, bondValences)) labelsInDrawingStyle.insert(pending.atom);
    }
    pendingLabels = std::move(kept);
}
