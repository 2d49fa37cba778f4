// The placeholder letters of a dictionary name: "M" and "E" of a one- or
// two-atom bridge (methano or metheno, ethano or ethanylylidene), "P" of a
// three-atom path (propano or propeno) and "A" of the remaining bridge
// (ethano or etheno), settled by the bonds of the atoms that the entry
// marks.
#include <string_view>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"

namespace tavlex {

namespace {

// The atoms of the set bonded to atom, in atom-list order.
std::vector<int> NeighboursIn(const RingParent& r, int atom, const AtomSet& set) {
    std::vector<int> out;
    for (size_t i = 0; i < r.atomList.Size(); ++i) {
        const int b = r.atomList[i];
        if (b != atom && set.Has(b) && Bond(atom, b)) out.push_back(b);
    }
    return out;
}

bool HoldsDoubleBond(const AtomSet& set) {
    BondCounts counts{};
    CountBondOrders(set, counts);
    return counts[2] > 0;
}

// Whether a marked atom of the record has a double bond to a ring atom.
bool BearsDoubleBond(const RingParent& r) {
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        for (size_t j = 0; j < r.atomList.Size(); ++j)
            if (r.atoms.Has(r.atomList[i]) && Bond(r.atomList[i], r.atomList[j]) == 2) return true;
    return false;
}

// The position of the first c at or after from, npos when none.
size_t Find(const NamePart& text, char c, size_t from) {
    return text.View().find(c, from);
}

// Lowers the case of the next "A" at or after from to c; its position.
size_t SettleNextA(NamePart& text, size_t from, uint8_t c) {
    const size_t at = Find(text, 'A', from);
    if (at != std::string_view::npos) text.At(at) = c;
    return at;
}

std::string_view LeadingDigits(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return text.substr(0, n);
}

// "a,b-..." becomes "b,a-..." when the digits of the bridge end's locant
// are not those of a: the name cites the double-bonded end first.
void CiteLocantOfDoubleBondFirst(NamePart& name, int secondAtom) {
    const std::string_view v = name.View();
    const size_t comma = v.find(',');
    const size_t hyphen = v.find('-');
    if (comma == std::string_view::npos || hyphen == std::string_view::npos || comma == 0 ||
        hyphen < comma + 2)
        return;
    const std::string_view a = v.substr(0, comma);
    const std::string_view b = v.substr(comma + 1, hyphen - comma - 1);
    if (LeadingDigits(a).empty() || LeadingDigits(b).empty()) return;
    const LocantText locant = AtomLocant(secondAtom, kRingLocant, Engine().RingParentList);
    if (LeadingDigits(locant.View()) == LeadingDigits(a)) return;
    NamePart out;
    out.Append(b);
    out.Push(',');
    out.Append(a);
    out.Append(v.substr(hyphen));
    name = out;
}

} // namespace

PlaceholderAtoms ResolveNamePlaceholders(RingParent& record) {
    PlaceholderAtoms out;
    record.atoms.Remove(255);
    AtomSet w;
    for (size_t i = 0; i < record.atomList.Size(); ++i)
        if (!record.atoms.Has(record.atomList[i])) w.Add(record.atomList[i]);
    NamePart& name = record.name;

    // "M" or "E": the first marked atom bonded to two atoms of W.
    const size_t letter = name.View().find_first_of("ME");
    if (letter != std::string_view::npos) {
        const uint8_t lower = uint8_t(name[letter] + ('a' - 'A'));
        name.At(letter) = lower;
        for (size_t i = 0; i < record.atomList.Size() && !out.first; ++i) {
            const int atom = record.atomList[i];
            if (!record.atoms.Has(atom)) continue;
            const std::vector<int> ends = NeighboursIn(record, atom, w);
            if (ends.size() != 2) continue;
            out.first = atom;
            const bool doubleBond = Bond(atom, ends[0]) == 2 || Bond(atom, ends[1]) == 2;
            if (!doubleBond) {
                SettleNextA(name, letter, 'a');
                break;
            }
            out.second = Bond(atom, ends[0]) == 2 ? ends[1] : ends[0];
            ++out.extraDoubleBonds;
            if (!record.alternatives) CiteLocantOfDoubleBondFirst(name, out.second);
            // The exchange keeps the length: the letter stays where it was.
            const size_t from = letter;
            if (lower == 'e') {
                const size_t a = SettleNextA(name, from, 'a');
                if (a != std::string_view::npos && a + 2 < name.Size()) {
                    name.At(a + 2) = 'y';
                    size_t at = a + 3;
                    for (char c : std::string_view("lylidene"))
                        name.Insert(at++, uint8_t(c));
                }
            } else {
                SettleNextA(name, from, 'e');
            }
        }
    }
    if (out.first) {
        record.atoms.Remove(out.first);
        w.Add(out.first);
        out.first = 0;
    }

    // "P": a path of three atoms of W.
    const size_t path = Find(name, 'P', 0);
    if (path != std::string_view::npos) {
        name.At(path) = 'p';
        for (size_t i = 0; i < record.atomList.Size(); ++i) {
            const int middle = record.atomList[i];
            if (!w.Has(middle)) continue;
            const std::vector<int> ends = NeighboursIn(record, middle, w);
            if (ends.size() != 2) continue;
            w.Remove(middle);
            w.Remove(ends[0]);
            w.Remove(ends[1]);
            if (Bond(middle, ends[0]) == 2 || Bond(middle, ends[1]) == 2)
                out.first = Bond(middle, ends[0]) == 2 ? ends[1] : ends[0];
            break;
        }
        SettleNextA(name, path, out.first ? 'e' : 'a');
    }

    // The last "A": the bridge that remains, the atoms the entry still marks
    // when it marks any (ethano or etheno), else the rest of the system.
    SettleNextA(name, 0,
                (record.atoms.EmptyOfAtoms() ? HoldsDoubleBond(w) : BearsDoubleBond(record)) ? 'e' : 'a');
    return out;
}

} // namespace tavlex
