// AtomMapPairs: the numbered atom pairs of a drawing's reaction map — pairs set by the user
// (manual, in insertion order) and pairs found by the automatic mapping (after them). An atom is
// in at most one entry; numbers run 1..n, manual entries first, and every removal renumbers.
// Atoms are compared as pointers and never dereferenced here.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class SVAtom;

struct AtomMapPair {
    SVAtom* first = nullptr;  // a manual pair's drag start, an automatic pair's reactant atom
    SVAtom* second = nullptr; // its partner, the product atom of an automatic pair
    int32_t number = 0;

    bool operator==(const AtomMapPair& other) const {
        return first == other.first && second == other.second && number == other.number;
    }
};

class AtomMapPairs {
public:
    // redraw is called whenever numbers shown in the drawing change; none does nothing.
    explicit AtomMapPairs(std::function<void()> redraw = nullptr) : redraw_(std::move(redraw)) {}

    void AddPair(SVAtom* first, SVAtom* second, bool automatic);
    // With a partner: the atom's and the partner's entries go, then (atom, partner) is appended
    // to the manual list. Without one: the atom's entry goes. Null or self pairs do nothing.
    void SetManualPair(SVAtom* atom, SVAtom* partner);
    void RemoveAtom(SVAtom* atom);
    void Renumber();

    SVAtom* PartnerOf(const SVAtom* atom) const;
    int32_t NumberOf(const SVAtom* atom) const; // -1 when unmapped
    SVAtom* AtomWithNumber(int32_t number) const;
    std::set<SVAtom*> MappedAtoms(bool manualOnly) const;

    // Replaces both lists by copies of the saved ones (the undo of a change).
    void Assign(const AtomMapPairs& saved);

    const std::vector<AtomMapPair>& Manual() const { return manual_; }
    const std::vector<AtomMapPair>& Automatic() const { return automatic_; }
    size_t Count() const { return manual_.size() + automatic_.size(); }

private:
    const AtomMapPair* EntryOf(const SVAtom* atom) const;
    bool Remove(const SVAtom* atom); // true when an entry went; renumbers and redraws then
    void Redraw() const;

    std::vector<AtomMapPair> manual_;
    std::vector<AtomMapPair> automatic_;
    std::function<void()> redraw_;
};
