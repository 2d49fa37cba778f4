/*
 * Turns bytes into signed words for the reader and finds atoms and structures by number in the
 * finished model. Atom numbers run on through the whole file, so a structure finds its atoms by
 * subtracting its atomOffset. The ring test builds on that lookup and searches from both ends of a
 * bond at once.
 */
#include "formats/DarcF1File.h"

#include <set>

#include "formats/FormatShared.h"

int32_t F1_ReadWord(std::istream& in)
{
    const int low = in.get();
    // The second byte is read only if the first was there, so one test on high catches both
    // losses. Bytes FE FF give 65534 and so -2.
    const int high = low == std::char_traits<char>::eof() ? low : in.get();
    if (high == std::char_traits<char>::eof()) throw ffBinaryError("Unexpected end of file.");
    const int32_t value = low + 256 * high;
    return value > 32768 ? value - 65536 : value;
}

const F1Atom& F1Structure::AtomByNumber(int32_t number) const
{
    if (number > atomOffset && number <= atomOffset + int32_t(atoms.size()))
        return atoms[size_t(number - atomOffset - 1)];
    static F1Atom scratch;
    // The scratch atom is shared by all calls and reset here; a caller that needs two lookups at
    // once must copy the first result.
    scratch = F1Atom();
    return scratch;
}

F1Atom* F1Structure::FindAtom(int32_t number)
{
    if (number > atomOffset && number <= atomOffset + int32_t(atoms.size()))
        return &atoms[size_t(number - atomOffset - 1)];
    return nullptr;
}

namespace {

// One breadth-first round: the atoms next to the front not reached yet,
// never crossing the bond between a and b.
std::vector<int32_t> Advance(const F1Structure& s, const std::vector<int32_t>& front, std::set<int32_t>& reached,
                             int32_t a, int32_t b)
{
    std::vector<int32_t> next;
    for (int32_t number : front)
        for (const F1Bond& entry : s.AtomByNumber(number).bonds) {
            if (entry.atom <= 0 || entry.partner <= 0) continue;
            if ((entry.atom == a && entry.partner == b) || (entry.atom == b && entry.partner == a)) continue;
            if (reached.insert(entry.partner).second) next.push_back(entry.partner);
        }
    return next;
}

bool Meets(const std::vector<int32_t>& front, const std::set<int32_t>& other)
{
    for (int32_t number : front)
        if (other.count(number)) return true;
    return false;
}

} // namespace

int32_t F1Structure::BondInRing(const F1Bond& bond) const
{
    const int32_t a = bond.atom, b = bond.partner;
    if (a <= 0 || b <= 0 || a == b) return 0;
    std::set<int32_t> reachedA{a}, reachedB{b};
    std::vector<int32_t> frontA{a}, frontB{b};
    for (;;) {
        frontA = Advance(*this, frontA, reachedA, a, b);
        // An empty front means this end has no other way out, so the bond is a bridge. In a
        // triangle the first step from a already meets the other side.
        if (frontA.empty()) return 0;
        if (Meets(frontA, reachedB)) return 2;
        frontB = Advance(*this, frontB, reachedB, a, b);
        if (frontB.empty()) return 0;
        if (Meets(frontB, reachedA)) return 2;
    }
}

F1Structure* F1File::StructureByIndex(int32_t index)
{
    if (index == 0) return &main;
    if (index >= 1 && index <= int32_t(groups.size())) return &groups[size_t(index - 1)];
    return nullptr;
}

const F1Structure* F1File::StructureByIndex(int32_t index) const
{
    return const_cast<F1File*>(this)->StructureByIndex(index);
}
