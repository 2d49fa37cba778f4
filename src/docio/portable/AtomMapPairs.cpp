/*
 * Keeps numbered atom pairs in a manual and an automatic list and answers lookups by atom or by
 * number with a linear search, manual list first. The adding methods first take out the entries
 * that hold either atom, through Remove, which is what keeps an atom in one entry at most. Numbers
 * are stored in the pairs, so a change that shifts them goes through Renumber, which also calls
 * the redraw callback.
 */
#include "docio/portable/AtomMapPairs.h"

#include <algorithm>

namespace {

bool Holds(const AtomMapPair& pair, const SVAtom* atom) {
    return pair.first == atom || pair.second == atom;
}

} // namespace

void AtomMapPairs::AddPair(SVAtom* first, SVAtom* second, bool automatic) {
    Remove(first);
    Remove(second);
    const AtomMapPair pair{first, second, static_cast<int32_t>(Count() + 1)};
    if (automatic) {
        automatic_.push_back(pair);
        return;
    }
    manual_.push_back(pair);
    // The new pair was numbered after the automatic ones, but manual numbers come first. With 2
    // manual and 3 automatic pairs it gets 6, and renumbering makes it 3 and the automatic ones 4
    // to 6.
    if (!automatic_.empty()) Renumber();
}

void AtomMapPairs::SetManualPair(SVAtom* atom, SVAtom* partner) {
    if (!atom || atom == partner) return;
    if (!partner) {
        // Remove renumbers when it takes an entry out, so this call covers the other case and
        // Redraw runs either way.
        if (!Remove(atom)) Renumber();
        return;
    }
    Remove(atom);
    Remove(partner);
    manual_.push_back({atom, partner, static_cast<int32_t>(Count() + 1)});
    if (!automatic_.empty()) Renumber();
}

void AtomMapPairs::RemoveAtom(SVAtom* atom) {
    Remove(atom);
}

void AtomMapPairs::Renumber() {
    int32_t number = 0;
    for (AtomMapPair& pair : manual_) pair.number = ++number;
    for (AtomMapPair& pair : automatic_) pair.number = ++number;
    Redraw();
}

SVAtom* AtomMapPairs::PartnerOf(const SVAtom* atom) const {
    const AtomMapPair* entry = EntryOf(atom);
    if (!entry) return nullptr;
    return entry->first == atom ? entry->second : entry->first;
}

int32_t AtomMapPairs::NumberOf(const SVAtom* atom) const {
    const AtomMapPair* entry = EntryOf(atom);
    return entry ? entry->number : -1;
}

SVAtom* AtomMapPairs::AtomWithNumber(int32_t number) const {
    for (const std::vector<AtomMapPair>* list : {&manual_, &automatic_})
        for (const AtomMapPair& pair : *list)
            if (pair.number == number) return pair.first;
    return nullptr;
}

std::set<SVAtom*> AtomMapPairs::MappedAtoms(bool manualOnly) const {
    std::set<SVAtom*> atoms;
    for (const AtomMapPair& pair : manual_) atoms.insert({pair.first, pair.second});
    if (!manualOnly)
        for (const AtomMapPair& pair : automatic_) atoms.insert({pair.first, pair.second});
    return atoms;
}

// The numbers come with the copied pairs, so nothing is renumbered; the callback stays this
// object's own and is not called.
void AtomMapPairs::Assign(const AtomMapPairs& saved) {
    manual_ = saved.manual_;
    automatic_ = saved.automatic_;
}

// The pointer goes into one of the lists and holds only until that list changes.
const AtomMapPair* AtomMapPairs::EntryOf(const SVAtom* atom) const {
    if (!atom) return nullptr;
    for (const std::vector<AtomMapPair>* list : {&manual_, &automatic_}) {
        auto found = std::find_if(list->begin(), list->end(), [&](const AtomMapPair& p) { return Holds(p, atom); });
        if (found != list->end()) return &*found;
    }
    return nullptr;
}

bool AtomMapPairs::Remove(const SVAtom* atom) {
    if (!atom) return false;
    for (std::vector<AtomMapPair>* list : {&manual_, &automatic_}) {
        auto found = std::find_if(list->begin(), list->end(), [&](const AtomMapPair& p) { return Holds(p, atom); });
        if (found == list->end()) continue;
        list->erase(found);
        Renumber();
        return true;
    }
    return false;
}

void AtomMapPairs::Redraw() const {
    if (redraw_) redraw_();
}
