// Name assembly of a component whose substituents are all prefix-only groups
// (halogens, nitro) or unbranched alkyl chains bonded by their first carbon
// to one parent ring or chain: locants from the parent's numbering (the
// alphabetically first prefix lowest on a tie), identical prefixes
// multiplied, prefixes in alphabetical order, then the parent and the suffix
// of a lone principal group on a chain.
#pragma once

#include <string>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

// A substituent prefix: its text and the parent atom it is bonded to.
struct SubstituentPrefix {
    std::string text;
    uint8_t parentAtom = 0;
};

// Finds the substituents of the parent (atoms outside parentAtoms and the
// principal group; the group records of skip are left out of the group
// list, and so are the atoms of elsewhere, named by the caller, with the
// groups on them). False when some atom belongs to no substituent of these
// kinds.
bool CollectSimpleSubstituents(const AtomSet& parentAtoms, const GroupRecord* principal,
                               std::vector<SubstituentPrefix>& out,
                               const std::vector<const GroupRecord*>& skip = {},
                               const AtomSet* elsewhere = nullptr);

// The alkyl substituent that starts at first and runs away from the atoms of
// taken (unbranched, or with a retained branched name): its prefix text, its
// atoms added to covered; false for any other substituent.
bool AlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered);

// A branched alkyl with methyl branches only and no retained name, as its
// systematic name in parentheses ("(2,2-dimethyl-propyl)"); its atoms added
// to covered; false for any other substituent.
bool SystematicAlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered);

// An alkyl whose one drawn stereocentre is its attachment carbon, with that
// centre's descriptor cited before its name in brackets ("((S)-sec-butyl)");
// the centre is marked cited. False, with nothing cited, for any other alkyl.
bool AlkylSubstituentWithCentre(int first, const AtomSet& taken, std::string& text, AtomSet& covered);

// Puts the cited centres among atoms back to uncited, so that a later name
// cites them again; for a name given up after its prefixes cited them.
void UncitePrefixCentres(const std::vector<int>& atoms);

// The locant of a prefix on the nitrogen of the principal group of the
// given rank among several (0 "N", 1 "N'", …): below every numeral, so that
// such locants are cited and compared first.
constexpr int kNitrogenLocant = -100;
constexpr int NitrogenLocant(int rank) {
    return kNitrogenLocant + rank;
}

// The prefix block for substituents whose locants are given (one per entry,
// in the same order; nitrogen locants as NitrogenLocant gives them), ending
// in "-"; locants empty: no locants are cited.
std::string PrefixBlock(const std::vector<SubstituentPrefix>& prefixes, const std::vector<int>& locants);

// Among numberings (each the locant of every prefix, in prefix order) the one
// with the lowest locant set, then the alphabetically first prefix lowest;
// the index of the first such.
size_t ChooseLowestNumbering(const std::vector<SubstituentPrefix>& prefixes,
                             const std::vector<std::vector<int>>& numberings);

} // namespace tavlex
