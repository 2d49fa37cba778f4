// Services that produce and order the pieces of a name: locant texts of atoms,
// numbers as text, the "yl", "ene"/"yne" and "ium" endings, the
// replacement-prefix part of a ring name, and the comparisons that keep the
// lowest or best candidates. Texts carry the marker bytes of name texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "naming/EngineState.h"

namespace tavlex {

constexpr int kCandidateSlots = 36;
using CandidateSlots = std::array<ChainCandidate*, kCandidateSlots>;
using CandidateTexts = std::array<AtomText, kCandidateSlots>;
// counts[1..3]: single, double and triple bonds.
using BondCounts = std::array<int, 4>;

// Decimal text of n (0..255).
LocantText NumberText(int n);
// Turns a stored locant letter into its marker byte in place and returns it:
// blank 14, "a".."j" 15..24, double quote 26, "A".."D" 27..30; others unchanged.
uint8_t LocantLetterCode(uint8_t& letter);
constexpr uint8_t kNoLocantLetter = 14;

enum LocantMode { kRingLocant = 0, kGroupLocant = 1, kPlainNumber = 2 };
// The locant text of an atom: in the first ring parent of the list that holds
// it (mode 0), by the groups of GroupList (mode 1, "+" when none applies), or
// its number (mode 2).
LocantText AtomLocant(int atom, int mode, RingParent* list);

// "yl", "ylidene" or "ylidyne" for orders 1 to 3.
void AppendYl(int order, NamePart& text);
// "-" + ring locant of the atom + "-" + the "yl" ending, the final "e" of the
// text dropped; a stereogenic double bond's descriptor joins the locant.
void AppendLocantYl(NamePart& text, int order, int atom);
// The "ene" (order 2) or "yne" (order 3) ending with its locant list between
// "%" or "!" marks; bonds holds the bond code at each position.
void AppendBondSuffix(const BondCounts& counts, NamePart& text, const AtomText& bonds, int order,
                      std::string_view separator);
// Puts the replacement-prefix part ("oxa", "aza", ... with locants by atom-list
// position) in front of the parent's name.
void ReplacementPrefixText(RingParent& parent, const AtomText& atoms, bool followsPart);
// Appends the "ium" or "ylium" ending of a ring whose ChargedAtom is charged.
void OniumSuffix(const AtomSet& set, NamePart& text);

// Ascending byte-wise sort of the first count texts.
void SortTexts(AtomText* texts, int count);
// Keeps the lowest of the non-empty texts (the greater ones cleared) and
// moves their parallel entries to the front; true unless exactly one is left.
// Nothing changes, and the result is true, when ok is false.
bool KeepLowestTexts(NumberingSlots& texts, bool ok, NumberingSlots& parallel);
// Keeps, in order, the candidates whose text is the smallest; true unless
// exactly one is left (and true, with nothing changed, when ok is false).
bool SelectByLowestText(bool ok, CandidateTexts& texts, CandidateSlots& candidates);
// Keeps, in order, the candidates of the highest score: the score byte (mode
// 0) or the bonds of their substituted positions (mode 1); false when at most
// one is left.
bool KeepBestCandidates(CandidateSlots& candidates, int mode);
// Sorts locant texts so that numbers order by value ("9" before "10").
void SortLocantTexts(LocantText* texts, int count);
// Ascending sort of (number, letter) pairs.
void SortLocantPairs(LocantPair* pairs, int count);
// Removes every "!", "#", "%" and "&".
void StripMarkers(LocantText& text);

// True when the text's first "(" is closed by its last character, so that the
// pair encloses the whole text; "(a)-b(c)" begins and ends with a bracket but
// is not enclosed (taking its ends away leaves "a)-b(c").
bool EnclosedWhole(std::string_view text);
// Orders prefix locant texts: unprimed first, then by their count of primes
// and capital letter marks, each group by value.
void OrderPrefixes(LocantText* texts, int count);

// Single, double and triple bonds between atoms of the set, each bond once.
void CountBondOrders(const AtomSet& set, BondCounts& out);
// The atoms of the set, in order, with fewer than two neighbours in it.
int ChainEndAtoms(const AtomSet& set, AtomText& out);

} // namespace tavlex
