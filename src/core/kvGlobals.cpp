// kvGlobals: the element-number sets and switches, filled at construction.
#include "core/kvGlobals.h"

#include <cstring>
#include <initializer_list>

namespace {

// One member or an inclusive range of members.
struct Members {
    int from;
    int to;
};

void Fill(kvSet& set, std::initializer_list<Members> members) {
    for (const Members& m : members)
        set.AddRange(m.from, m.to);
}

} // namespace

void kvDisplayDefaults::WriteRaw(uint8_t* out) const {
    // The raw form is the memory image itself, so a change to the members changes the format; its
    // numbers have the byte order of the machine.
    static_assert(sizeof(kvDisplayDefaults) == RawSize, "display defaults must be 52 bytes");
    std::memcpy(out, this, RawSize);
}

void kvDisplayDefaults::ReadRaw(const uint8_t* in) {
    std::memcpy(this, in, RawSize);
}

bool kvDisplayDefaults::operator==(const kvDisplayDefaults& other) const {
    // The padding is declared as members, so it has defined values here; it also takes part in the
    // comparison.
    return std::memcmp(this, &other, RawSize) == 0;
}

kvGlobals::kvGlobals()
    : CommonElements(104), Halogens(256), Metals(256), AlkaliAndAlkalineEarth(103), QueryTypes(-1),
      GenericTypes(-1), TransitionLikeMetals(256), UncommonElements(104), Heteroatoms(104),
      PseudoElements(104) {
    Fill(CommonElements,
         {{1, 1}, {3, 3}, {6, 9}, {11, 11}, {14, 17}, {19, 19}, {35, 35}, {53, 53}, {85, 85}});
    Fill(Halogens, {{9, 9}, {17, 17}, {35, 35}, {53, 53}, {85, 85}, {222, 222}});
    Fill(Metals, {{3, 4}, {11, 13}, {19, 32}, {37, 51}, {55, 84}, {87, 103}, {224, 224}});
    Fill(AlkaliAndAlkalineEarth, {{3, 4}, {11, 12}, {19, 20}, {37, 38}, {55, 56}, {87, 88}});
    Fill(QueryTypes, {{220, 221}, {223, 223}});
    Fill(GenericTypes, {{222, 222}, {224, 224}, {229, 229}});
    // Starts from the same ranges as Metals; the loop below then takes single numbers out. A
    // change to one list does not reach the other.
    Fill(TransitionLikeMetals, {{3, 4}, {11, 13}, {19, 32}, {37, 51}, {55, 84}, {87, 103}, {224, 224}});
    for (int n : {4, 12, 20, 31, 32, 38, 49, 50, 51, 56, 82, 83, 84, 88})
        TransitionLikeMetals.Remove(n);
    // Built as the complement of CommonElements within 0 to 103, so that set must be filled first.
    // Numbers 0, 2 and 5 are added, for example, while 6 is not.
    for (int n = 0; n <= 103; ++n)
        if (!CommonElements.Contains(n)) UncommonElements.Add(n);
    Fill(Heteroatoms, {{7, 9}, {15, 17}, {35, 35}, {53, 53}});
    Fill(PseudoElements, {{220, 224}, {229, 229}});
}

kvGlobals::~kvGlobals() = default;

kvGlobals& kvGlobals::Instance() {
    static kvGlobals globals;
    return globals;
}
