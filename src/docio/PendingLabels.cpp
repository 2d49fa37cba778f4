// The labels of atoms read from element data alone: after the objects of a record exist, an atom
// of a non-carbon element, with a charge, radical or isotope, without a hydrogen count or with a
// repeat range gets the label its element and hydrogen count give.
#include <string>
#include <vector>

#include "core/kvPeriodicTable.h"
#include "docio/SVXReadContext.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"

namespace {

constexpr int32_t kElementNode = 1;
constexpr int32_t kLinkNode = 13;
constexpr int32_t kCarbon = 6;
constexpr int32_t kHydrogen = 1;

bool NeedsLabel(const SVXPendingLabel& pending) {
    const SVAtom& atom = *pending.atom;
    return atom.radical != 0 || atom.charge != 0 || atom.isotope != 0 || pending.hydrogenCode == 0 ||
           pending.linkLow != pending.linkHigh || pending.element != kCarbon;
}

// The element's symbol followed by its recorded hydrogens ("NH2", "OH"); deuterium and tritium
// by their own letters, which take the isotope off the atom.
std::string LabelText(const SVXPendingLabel& pending) {
    SVAtom& atom = *pending.atom;
    if (pending.element == kHydrogen && (atom.isotope == 2 || atom.isotope == 3)) {
        const char* text = atom.isotope == 2 ? "D" : "T";
        atom.isotope = 0;
        return text;
    }
    std::string text = kvPeriodicTable::Instance().SymbolOf(pending.element);
    const int32_t hydrogens = pending.hydrogenCode == 0 ? 0 : ~pending.hydrogenCode;
    if (text.empty() || hydrogens <= 0) return text;
    text += "H";
    if (hydrogens > 1) text += std::to_string(hydrogens);
    return text;
}

void Finish(const SVXPendingLabel& pending, bool pageHoldsChemistry) {
    if (pending.nodeType != kElementNode && pending.nodeType != kLinkNode) return;
    if (pageHoldsChemistry && pending.element == kCarbon && pending.atom->isotope == 0) return;
    if (!NeedsLabel(pending)) return;
    const std::string text = LabelText(pending);
    if (text.empty()) return;
    SVAtomLabel* label = pending.atom->CreateLabel(nullptr);
    if (!label) return;
    label->SetText(text);
    SetRepeatCountSuffix(*label, pending.linkLow, pending.linkHigh);
}

} // namespace

void SVXReadContext::ResolvePendingLabels(const SVObjectSet* objects) {
    std::vector<SVXPendingLabel> kept;
    for (const SVXPendingLabel& pending : pendingLabels) {
        if (!pending.atom || SVAtom::HasLabelText(pending.atom)) continue;
        if (objects && !objects->count(pending.atom)) {
            kept.push_back(pending);
            continue;
        }
        Finish(pending, hasChemistry);
    }
    pendingLabels = std::move(kept);
}
