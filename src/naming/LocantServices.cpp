// Locant and name-text services.
#include "naming/LocantServices.h"

#include "naming/GroupPerception.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tavlex {

namespace {

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

bool IsAnyOf(uint8_t e, std::initializer_list<uint8_t> list) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

template <size_t N> void AppendPrimes(ShortText<N>& text, int primes) {
    for (int p = 0; p < primes; ++p)
        text.Push('\'');
}

// Position (1-based) of the atom in the list, 0 when absent.
int PositionIn(const AtomText& list, int atom) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i] == atom) return int(i) + 1;
    return 0;
}

// Atoms per unit of a ring assembly, 12 atoms at assemblyPosition 2 giving 6. Zero means there are
// no units to tell apart, and RingLocant then adds no primes for them.
int UnitSize(const RingParent& p) {
    if (!p.assemblyFlag || p.assemblyPosition < 2) return 0;
    return int(p.atomList.Size()) / p.assemblyPosition;
}

// The first parent holding the atom decides, and later ones are not tried. For ring classes 11 to
// 13 the numbering stores a locant at the atom's list position; for the others it stores atom
// numbers, and the position where the atom is found is the locant. The text is empty when no
// parent holds the atom or its numbering lacks it.
LocantText RingLocant(int atom, RingParent* list) {
    LocantText out;
    for (RingParent* p = list; p; p = p->next) {
        const int i = PositionIn(p->atomList, atom);
        if (!i) continue;
        const int unit = UnitSize(*p);
        if (p->ringClass >= 11 && p->ringClass <= 13) {
            // Taken by reference because LocantLetterCode rewrites the stored letter. A blank
            // letter still gives a marker, byte 14; only a stored 0 adds nothing.
            LocantPair& pair = p->numberings[0][size_t(i - 1)];
            out = NumberText(pair.number);
            const uint8_t marker = LocantLetterCode(pair.letter);
            if (marker) out.Push(marker);
            int primes = 0;
            // The last atom of a unit must not count for the next one: with units of 6, i = 12
            // gives 2 - 1 = 1 prime and i = 13 gives 2.
            if (unit > 0 && i > unit) primes = i / unit - (i % unit == 0 ? 1 : 0);
            // Where the parent has junction atoms, units after the first get one prime more, so
            // the second unit is doubly primed.
            if (primes > 0 && !p->junctionAtoms.Empty()) ++primes;
            AppendPrimes(out, primes);
            return out;
        }
        for (int k = 1; k <= int(p->atomList.Size()); ++k) {
            if (p->numberings[0][size_t(k - 1)].number != atom) continue;
            int locant = k, primes = 0;
            // With units of 6, k = 8 gives locant 7 % 6 + 1 = 2 and 7 / 6 = 1 prime, hence 2'.
            if (unit > 0 && k > unit) {
                locant = (k - 1) % unit + 1;
                primes = (k - 1) / unit;
            }
            out = NumberText(locant);
            AppendPrimes(out, primes);
            return out;
        }
        return out;
    }
    return out;
}

// At most 11 entries of the atom array are read, however large atomCount is.
bool InGroup(const GroupRecord& g, int atom) {
    for (int k = 0; k < std::min<int>(g.atomCount, 11); ++k)
        if (g.atoms[size_t(k)] == atom) return true;
    return false;
}

bool SlashMarkKind(int kind) {
    return InRange(kind, 8, 11) || kind == 13 || kind == 39 || kind == 40 || kind == 156 ||
           InRange(kind, 166, 171) || InRange(kind, 195, 197);
}

// True when the atom is one of the parent's: the parent ring's or the
// principal chain's.
bool OnNameParent(int atom) {
    // A parent ring, when set, settles the answer alone; the chain is consulted only without one,
    // and then only the first candidate of the list.
    const EngineState& s = Engine();
    if (const RingParent* r = s.ParentRing) {
        for (size_t i = 0; i < r->atomList.Size(); ++i)
            if (r->atomList[i] == atom) return true;
        return false;
    }
    if (const ChainCandidate* c = s.ChainCandidateList)
        for (size_t i = 0; i < c->atoms.Size(); ++i)
            if (c->atoms[i] == atom) return true;
    return false;
}

// The end atoms of a nitrogen-family group, the first the one cited N. A
// group cited as a prefix on the parent counts from its nitrogen bonded to
// the parent ("N',N'-dimethyl-hydrazino", "N'-phenyl-hydrazino"), whatever
// order the ends took for the group as a parent.
std::pair<int, int> CitedEnds(const GroupRecord& g) {
    const EngineState& s = Engine();
    const bool principal = g.marker == 'Y' || g.marker == 'Z' || g.marker == 'M' || g.marker == 'F';
    // These markers keep the stored order, as does a group with an end missing, since there is
    // nothing to swap.
    if (principal || !g.endAtom1 || !g.endAtom2) return {g.endAtom1, g.endAtom2};
    bool first = false, second = false;
    for (int x = 1; x <= s.AtomCount; ++x) {
        if (InGroup(g, x) || !OnNameParent(x)) continue;
        first = first || Bond(g.endAtom1, x);
        second = second || Bond(g.endAtom2, x);
    }
    // A hydrazino or hydrazono prefix on a substituent has its ends ordered
    // when its node is expanded, the end bonded to the node's parent first;
    // the group's matched parent atom may be the carbon of a hydrazone on
    // its far nitrogen ("N'-methylene-hydrazino" on a phenyl).
    if (!first && !second && (EntryIs(g, "hydrazine!hydrazino") || EntryIs(g, "hydrazine!hydrazono"))) return {g.endAtom1, g.endAtom2};
    if (!first && !second && g.parentAtom) {
        // No parent atom found (a group parent's substituent): the atom the
        // group hangs on.
        first = Bond(g.endAtom1, g.parentAtom) != 0;
        second = Bond(g.endAtom2, g.parentAtom) != 0;
    }
    // The ends are swapped only when the second alone is bonded to the parent; if both or neither
    // are, the stored order stands.
    if (second && !first) return {g.endAtom2, g.endAtom1};
    return {g.endAtom1, g.endAtom2};
}

// "/" or "?" marks of the nitrogen-family groups.
LocantText MarkLocant(const GroupRecord& g, int atom, uint8_t mark) {
    LocantText out;
    const EngineState& s = Engine();
    const auto [end1, end2] = CitedEnds(g);
    if (end1 && atom == end1) {
        out.Push(mark);
    } else if (end2 && atom == end2) {
        // Counts the atoms outside the group bonded to either end, an atom on both ends once. The
        // second end gets its primed mark with two or more of them, or with a single one when this
        // end has no double bond to the outside. Otherwise the text stays empty, and GroupLocant
        // moves on to the next group.
        int outside = 0;
        bool doubleOutside = false;
        for (int x = 1; x <= s.AtomCount; ++x) {
            if (InGroup(g, x)) continue;
            if (Bond(end1, x) || Bond(end2, x)) ++outside;
            if (BondOrderOf(Bond(atom, x)) == 2) doubleOutside = true;
        }
        if (outside >= 2 || (outside == 1 && !doubleOutside)) {
            out.Push(mark);
            out.Push('\'');
        }
    }
    return out;
}

// Tells whether the second end is position 3 rather than 2, either by the listed names or by a
// first name byte from 21 to 29.
bool SiliconThreeName(const GroupRecord& g) {
    static constexpr std::string_view kNames[] = {
        "disiloxane%",       "disilathiane%", "disilazane%",
        "disilaphosphane%",  "disilarsane%",  "disilastibane%",
        "disilabismuthane%", "trisilane%",    "silanediamine%diaminosilanyl",
    };
    for (std::string_view n : kNames)
        if (g.name == n) return true;
    return !g.name.Empty() && InRange(g.name[0], 21, 29);
}

LocantText SiliconLocant(const GroupRecord& g, int atom) {
    LocantText out;
    // The ends are tested before membership, so only an atom between them reaches the last branch
    // and becomes 2.
    if (g.endAtom1 && atom == g.endAtom1)
        out.Assign("1");
    else if (g.endAtom2 && atom == g.endAtom2)
        out.Assign(SiliconThreeName(g) ? "3" : "2");
    else if (InGroup(g, atom) && g.endAtom1 && g.endAtom1 != atom)
        out.Assign("2");
    // This name is also in the list of SiliconThreeName, so its second end arrives here as 3. The
    // three positions 1, 2 and 3 are then replaced by the marks "/", "`" and "/'".
    if (g.name == "silanediamine%diaminosilanyl") {
        if (out == "1")
            out.Assign("/");
        else if (out == "2")
            out.Assign("`");
        else if (out == "3")
            out.Assign("/'");
    }
    return out;
}

LocantText GroupLocantOf(const GroupRecord& g, int atom) {
    const int kind = g.groupClass;
    LocantText out;
    if (SlashMarkKind(kind)) return MarkLocant(g, atom, '/');
    if (kind == 148) return MarkLocant(g, atom, '?');
    if (kind == 26 || kind == 183) return SiliconLocant(g, atom);
    if (IsAnyOf(uint8_t(kind), {55, 57, 59, 61, 63, 71, 73, 80, 82, 102, 108, 114})) {
        // The nitrogens are N and N'; a group on the central carbon,
        // sulfur or phosphorus (listed first when the nitrogens carry
        // nothing) is cited without a locant.
        if (g.atomCount >= 1 && atom == g.atoms[0] && Engine().AtomElement[size_t(atom)] == 7)
            out.Assign("/");
        else if (g.atomCount >= 2 && atom == g.atoms[1])
            out.Assign("/'");
        return out;
    }
    if (kind == 88 || kind == 90) {
        if (g.endAtom1 && atom == g.endAtom1)
            out.Assign("/");
        else if (g.endAtom2 && atom == g.endAtom2)
            out.Push(180);
        return out;
    }
    if (InRange(kind, 157, 165)) {
        // The list position k gives the locant. Kind 165 without marker 's' takes k - 1 primes, so
        // its second atom is "/'". Marker 's' takes max(0, k - 2), so its first two atoms are both
        // "/" and the third is "/'". The remaining cases use the plain number.
        for (int k = 1; k <= std::min<int>(g.atomCount, 11); ++k) {
            if (g.atoms[size_t(k - 1)] != atom) continue;
            if (kind == 165 || g.marker == 's') {
                out.Push('/');
                AppendPrimes(out, g.marker == 's' ? std::max(0, k - 2) : k - 1);
            } else {
                out = NumberText(k);
            }
            return out;
        }
        return out;
    }
    // The first end has the same mark in all these kinds; the second end's mark depends on the
    // kind, with "=" for 175, 179 and 184.
    if (IsAnyOf(uint8_t(kind), {175, 179, 184, 186, 188, 190})) {
        if (g.endAtom1 && atom == g.endAtom1) {
            out.Assign("/");
        } else if (g.endAtom2 && atom == g.endAtom2) {
            if (kind == 186)
                out.Push('^');
            else if (kind == 188)
                out.Push(178);
            else if (kind == 190)
                out.Push(179);
            else
                out.Push('=');
        }
    }
    return out;
}

LocantText GroupLocant(int atom) {
    // The first group that yields a text wins, so the order of GroupList matters for an atom that
    // several groups could cite. An empty result from GroupLocantOf means "not cited by this
    // group".
    for (const GroupRecord* g = Engine().GroupList; g; g = g->next) {
        LocantText t = GroupLocantOf(*g, atom);
        if (!t.Empty()) return t;
    }
    return LocantText("+");
}

void DropFinalE(NamePart& text) {
    if (text.Back() == 'e') text.PopBack();
}

// The sort key of a locant text: NUL bytes in front up to 16 characters.
std::string LocantKey(std::string_view text, bool lambdaPad) {
    std::string t(text);
    // The four NUL bytes take the room of a lambda part with one digit (224, 31, the digit and a
    // double quote), so that the numbers in front of it stay aligned with those of texts without
    // one.
    if (lambdaPad && (t.empty() || t.back() != '"')) t.append(4, '\0');
    // Right alignment makes byte order follow numeric value: "9" gets 15 NULs and "10" gets 14, so
    // "9" sorts first.
    if (t.size() < 16) t.insert(0, 16 - t.size(), '\0');
    return t;
}

void SortLocantStrings(std::vector<std::string>& texts) {
    // Decided once for the whole list, because keys compare properly only when all were padded
    // alike. Byte 0xE0 is the 224 that opens a lambda part.
    bool lambda = false;
    for (const std::string& t : texts)
        lambda = lambda || t.find('\xE0') != std::string::npos;
    std::stable_sort(texts.begin(), texts.end(), [lambda](const std::string& a, const std::string& b) {
        return LocantKey(a, lambda) < LocantKey(b, lambda);
    });
}

bool LeadMark(const std::string& t) {
    return !t.empty() && (t[0] == '/' || t[0] == '>' || t[0] == '?');
}

// Codes 26 to 30 are the double quote and capital letter markers of LocantLetterCode; 37 to 39 are
// "%", "&" and the prime. The 31 of a lambda part falls outside both ranges.
int PrimeMarks(const std::string& t) {
    int n = 0;
    for (unsigned char c : t)
        n += InRange(c, 26, 30) || InRange(c, 37, 39);
    return n;
}

} // namespace

LocantText NumberText(int n) {
    LocantText out;
    out.Append(std::to_string(n));
    return out;
}

// Converted codes lie between 14 and 30, where no branch matches again, so repeated calls on the
// same stored letter leave it alone. RingLocant depends on this, as it converts letters inside the
// parent's numbering. For example, 'c' becomes 15 + 2 = 17 once and stays 17.
uint8_t LocantLetterCode(uint8_t& letter) {
    if (letter == ' ')
        letter = kNoLocantLetter;
    else if (letter >= 'a' && letter <= 'j')
        letter = uint8_t(15 + (letter - 'a'));
    else if (letter == '"')
        letter = 26;
    else if (letter >= 'A' && letter <= 'D')
        letter = uint8_t(27 + (letter - 'A'));
    return letter;
}

// Only ring mode uses the list; a mode that is neither ring nor plain number is answered from the
// groups.
LocantText AtomLocant(int atom, int mode, RingParent* list) {
    if (mode == kPlainNumber) return NumberText(atom);
    if (mode == kRingLocant) return RingLocant(atom, list);
    return GroupLocant(atom);
}

void AppendYl(int order, NamePart& text) {
    if (order == 1)
        text.Append("yl");
    else if (order == 2)
        text.Append("ylidene");
    else if (order == 3)
        text.Append("ylidyne");
}

void AppendLocantYl(NamePart& text, int order, int atom) {
    EngineState& s = Engine();
    LocantText locant = AtomLocant(atom, kRingLocant, s.RingParentList);
    DropFinalE(text);
    // DropFinalE removes only a small "e". A capital "E" survives it and is turned into a small
    // one here, so the vowel stays in front of the locant.
    if (text.Back() == 'E') {
        text.PopBack();
        text.Push('e');
    }
    const bool inRange = atom >= 1 && atom <= kMaxAtoms;
    // Only an "ylidene" carries the descriptor. Locant 4 with descriptor 10 becomes "(4", byte 192
    // and ")"; descriptor 18 uses byte 191.
    if (order == 2 && inRange &&
        (s.DoubleBondDescriptor[size_t(atom)] == 10 || s.DoubleBondDescriptor[size_t(atom)] == 18)) {
        uint8_t& d = s.DoubleBondDescriptor[size_t(atom)];
        LocantText framed("(");
        framed.Append(locant);
        framed.Push(d == 10 ? 192 : 191);
        framed.Push(')');
        locant = framed;
        // The new value no longer matches the test above, so a later call for the same atom writes
        // the plain locant.
        d = d == 10 ? 100 : 180;
    }
    text.Push('-');
    text.Append(locant);
    text.Push('-');
    AppendYl(order, text);
}

void AppendBondSuffix(const BondCounts& counts, NamePart& text, const AtomText& bonds, int order,
                      std::string_view separator) {
    if (order != 2 && order != 3) return;
    const uint8_t mark = order == 2 ? '%' : '!';
    const int count = counts[size_t(order)];
    // A single bond of this order replaces the last character of the text; with several, the text
    // is kept whole and the numeral prefix follows the locants.
    if (count == 1) text.PopBack();
    text.Push('-');
    text.Push(mark);
    bool any = false;
    // The position in bonds is the locant. Double bonds at positions 1 and 3 with an empty
    // separator give "-%1,3%-", then NumeralPrefix[2] and "ene".
    for (size_t k = 1; k <= bonds.Size(); ++k) {
        if (BondOrderOf(bonds[k - 1]) != order) continue;
        text.Append(NumberText(int(k)));
        text.Append(separator);
        text.Push(',');
        any = true;
    }
    // The comma after the last locant gives way to the closing mark; without any locant the
    // opening mark stands alone.
    if (any && text.Back() == ',') {
        text.PopBack();
        text.Push(mark);
    }
    text.Push('-');
    // Counts above 44 use entry 44, keeping the index within the bound used for the numeral table.
    if (count >= 2) text.Append(Engine().NumeralPrefix[size_t(std::min(count, 44))]);
    text.Append(order == 2 ? "ene" : "yne");
}

// Builds the part separately and appends the old name to it at the end, since the prefixes must
// stand in front. Elements are taken in the order of ReplacementElement, which therefore fixes the
// order of the prefixes in the name.
void ReplacementPrefixText(RingParent& parent, const AtomText& atoms, bool followsPart) {
    EngineState& s = Engine();
    NamePart part;
    part.Push(followsPart ? '&' : 251);
    part.Push('#');
    auto locantOf = [&](size_t k, int atom) {
        part.Append(NumberText(int(k)));
        part.Append(s.LocantSeparator);
        // Values 3 to 7 are written as a lambda valence behind the locant. ChargeCode assigns none
        // of them, so charge codes in the same table add nothing here.
        const uint8_t v = s.AtomChargeValence[size_t(atom)];
        if (v >= 3 && v <= 7) {
            part.Push(224);
            part.Push(31);
            part.Append(NumberText(v));
            part.Push('"');
        }
        part.Push(',');
    };
    for (int e = 1; e <= 19; ++e) {
        const uint8_t element = s.ReplacementElement[size_t(e)];
        int n = 0;
        size_t chargedAt = 0;
        for (size_t k = 1; k <= atoms.Size(); ++k) {
            const int atom = atoms[k - 1];
            if (atom < 1 || atom > kMaxAtoms || s.AtomElement[size_t(atom)] != element) continue;
            // The charged atom is held back and not counted, because it gets a term of its own
            // after the neutral atoms of its element.
            if (atom == s.ChargedAtom) {
                chargedAt = k;
                continue;
            }
            locantOf(k, atom);
            ++n;
        }
        const std::string_view prefix = s.ReplacementPrefix[size_t(e)].View();
        if (n > 0) {
            // Removes the comma left by the last locantOf call. Two atoms at positions 1 and 4
            // give "1,4-", NumeralPrefix[2], the prefix and "-".
            part.PopBack();
            part.Push('-');
            if (n >= 2) part.Append(s.NumeralPrefix[size_t(std::min(n, 44))]);
            part.Append(prefix);
            part.Push('-');
        }
        if (chargedAt) {
            locantOf(chargedAt, atoms[chargedAt - 1]);
            part.PopBack();
            part.Push('-');
            // The prefix loses its last letter before "onia-", so "oxa" gives "oxonia-"; the test
            // for an empty prefix keeps the length from wrapping below zero.
            part.Append(prefix.substr(0, prefix.empty() ? 0 : prefix.size() - 1));
            part.Append("onia-");
        }
    }
    part.Append(parent.name);
    parent.name = part;
}

void OniumSuffix(const AtomSet& set, NamePart& text) {
    const EngineState& s = Engine();
    const int c = s.ChargedAtom;
    // Without a charged atom in the range 1 to kMaxAtoms the text is left untouched.
    if (c < 1 || c > kMaxAtoms) return;
    // One digit for each bond from the charged atom into the set, in order of the neighbours' atom
    // numbers, filled up with zeros to three. The order is not normalised, which is why the
    // patterns below list each arrangement.
    std::string digits;
    int hetero = 0;
    for (int j = 1; j <= s.AtomCount; ++j) {
        if (!set.Has(j)) continue;
        if (s.AtomElement[size_t(j)] != 6) ++hetero;
        if (const int order = BondOrderOf(Bond(c, j))) digits.push_back(char('0' + order));
    }
    while (digits.size() < 3)
        digits.push_back('0');
    const uint8_t e = s.AtomElement[size_t(c)];
    NamePart ending("ium");
    const bool pnictogen = IsAnyOf(e, {7, 15, 33, 51, 83});
    const bool other = IsAnyOf(e, {5, 8, 14, 16, 17, 32, 34, 35, 50, 52, 53, 82});
    // "ylium" needs one double bond among three ring bonds for the nitrogen family, or among two
    // for the other elements. An oxygen with one double and one single bond reads "210" and gets
    // "ylium"; a nitrogen with the same digits gets "ium".
    if ((pnictogen && (digits == "211" || digits == "121" || digits == "112")) ||
        (other && (digits == "210" || digits == "120")))
        ending.Assign("ylium");
    // With a second hetero atom in the set the ending must say where the charge is, so the ring
    // locant goes in front of it.
    if (hetero > 1) {
        NamePart located("-");
        located.Append(AtomLocant(c, kRingLocant, Engine().RingParentList));
        located.Push('-');
        located.Append(ending);
        ending = located;
    }
    // Has to come before the "pyran" test, which looks at the text's last letters.
    DropFinalE(text);
    // The pyran cation keeps its retained name, pyrylium (and thiopyrylium):
    // "pyranylium" reads as a cation on a ring carbon of the pyran.
    if (hetero == 1 && ending.View() == "ylium" && text.View().ends_with("pyran")) {
        // Takes off "an", so that "pyran" and "ylium" join as "pyrylium".
        text.PopBack();
        text.PopBack();
    }
    text.Append(ending);
}

void SortTexts(AtomText* texts, int count) {
    std::stable_sort(texts, texts + std::max(count, 0),
                     [](const AtomText& a, const AtomText& b) { return CompareTexts(a, b) < 0; });
}

// Texts stay in their slots while the entries of parallel are packed to the front, so afterwards
// an index no longer links the two. Texts b, a, a with entries p, q, r leave the first text
// cleared and parallel holding q, r, and the result is true.
bool KeepLowestTexts(NumberingSlots& texts, bool ok, NumberingSlots& parallel) {
    if (!ok) return true;
    int n = 0;
    const AtomText* smallest = nullptr;
    for (const AtomText& t : texts) {
        if (t.Empty()) continue;
        ++n;
        if (!smallest || CompareTexts(t, *smallest) < 0) smallest = &t;
    }
    if (!smallest) return true;
    const AtomText lowest = *smallest;
    NumberingSlots kept{};
    int keptCount = 0;
    // Visits the first n slots, n being the number of non-empty texts, so those must stand at the
    // front without gaps.
    for (int i = 0; i < n && i < int(texts.size()); ++i) {
        if (CompareTexts(texts[size_t(i)], lowest) > 0)
            texts[size_t(i)].Clear();
        else if (!texts[size_t(i)].Empty())
            kept[size_t(keptCount++)] = parallel[size_t(i)];
    }
    parallel = kept;
    return keptCount != 1;
}

bool SelectByLowestText(bool ok, CandidateTexts& texts, CandidateSlots& candidates) {
    if (!ok) return true;
    int live = 0;
    // The first null pointer ends the list; candidates behind a gap are not considered.
    while (live < kCandidateSlots && candidates[size_t(live)])
        ++live;
    if (live == 0) return true;
    // A copy, because the slots of texts are overwritten while they are still being compared with
    // it.
    AtomText lowest = texts[0];
    for (int i = 1; i < live; ++i)
        if (CompareTexts(texts[size_t(i)], lowest) < 0) lowest = texts[size_t(i)];
    int kept = 0;
    for (int i = 0; i < live; ++i) {
        if (CompareTexts(texts[size_t(i)], lowest) != 0) continue;
        // Packing in place works because kept never exceeds i, so no slot is overwritten before it
        // has been read.
        candidates[size_t(kept)] = candidates[size_t(i)];
        texts[size_t(kept)] = texts[size_t(i)];
        ++kept;
    }
    for (int i = kept; i < live; ++i) {
        candidates[size_t(i)] = nullptr;
        texts[size_t(i)].Clear();
    }
    return kept != 1;
}

bool KeepBestCandidates(CandidateSlots& candidates, int mode) {
    const EngineState& s = Engine();
    auto score = [&](const ChainCandidate& c) {
        if (mode == 0) return int(c.score);
        // Counts every bond of each substituted position, those to neighbours within the chain
        // included.
        int bonds = 0;
        for (size_t p = 0; p < c.substituted.Size() && p < c.atoms.Size(); ++p) {
            if (!c.substituted[p]) continue;
            for (int j = 1; j <= s.AtomCount; ++j)
                bonds += Bond(c.atoms[p], j) != 0;
        }
        return bonds;
    };
    int live = 0;
    while (live < kCandidateSlots && candidates[size_t(live)])
        ++live;
    // Below any bond count, so the first candidate scored in that mode replaces it.
    int best = -1;
    for (int i = 0; i < live; ++i)
        best = std::max(best, score(*candidates[size_t(i)]));
    int kept = 0;
    for (int i = 0; i < live; ++i)
        if (score(*candidates[size_t(i)]) == best) candidates[size_t(kept++)] = candidates[size_t(i)];
    for (int i = kept; i < live; ++i)
        candidates[size_t(i)] = nullptr;
    // An empty list gives false here, whereas SelectByLowestText answers true for one.
    return kept > 1;
}

void SortLocantTexts(LocantText* texts, int count) {
    if (count <= 0) return;
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
        v.push_back(texts[i].Str());
    SortLocantStrings(v);
    for (int i = 0; i < count; ++i)
        texts[i].Assign(v[size_t(i)]);
}

void SortLocantPairs(LocantPair* pairs, int count) {
    std::stable_sort(pairs, pairs + std::max(count, 0));
}

bool EnclosedWhole(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    // The return of the depth to zero decides at once: in "(a)-b(c)" that happens at the third of
    // eight characters, so the result is false.
    int depth = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '(') ++depth;
        else if (text[k] == ')' && --depth == 0) return k + 1 == text.size();
    }
    // Reached when the brackets never balance, as in "(a(b)".
    return false;
}

void StripMarkers(LocantText& text) {
    LocantText out;
    for (size_t i = 0; i < text.Size(); ++i)
        if (text[i] != '!' && text[i] != '#' && text[i] != '%' && text[i] != '&') out.Push(text[i]);
    text = out;
}

void OrderPrefixes(LocantText* texts, int count) {
    if (count <= 0) return;
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
        v.push_back(texts[i].Str());
    bool lead = false;
    for (const std::string& t : v)
        lead = lead || LeadMark(t);
    // Two bytes 14 behind the mark make the text longer, and so its right-aligned key starts
    // earlier. A lone "/" then has 13 leading NULs against 14 for "12", so the number sorts first.
    if (lead)
        for (std::string& t : v)
            if (LeadMark(t)) t.insert(1, 2, '\x0E');
    int highest = 0;
    for (const std::string& t : v)
        highest = std::max(highest, PrimeMarks(t));
    // Every group is kept, whatever its count of marks.
    std::vector<std::string> ordered;
    // Each text falls into exactly one group, so ordered ends up with count entries, as the
    // write-back needs. Marks outrank value: "10" comes before "2'".
    for (int marks = 0; marks <= highest; ++marks) {
        std::vector<std::string> group;
        for (const std::string& t : v)
            if (PrimeMarks(t) == marks) group.push_back(t);
        SortLocantStrings(group);
        ordered.insert(ordered.end(), group.begin(), group.end());
    }
    // One of the two inserted bytes is removed and the other stays, so a marked text comes back
    // one byte longer than it went in, with a 14 behind its mark.
    for (std::string& t : ordered)
        if (lead && LeadMark(t) && t.size() > 1 && t[1] == '\x0E') t.erase(1, 1);
    for (int i = 0; i < count; ++i)
        texts[i].Assign(ordered[size_t(i)]);
}

void CountBondOrders(const AtomSet& set, BondCounts& out) {
    out.fill(0);
    for (int i = 1; i <= kMaxAtoms; ++i) {
        if (!set.Has(i)) continue;
        // Starting at i + 1 meets each pair once; unbonded pairs have order 0 and are skipped, so
        // out[0] stays 0.
        for (int j = i + 1; j <= kMaxAtoms; ++j)
            if (set.Has(j))
                if (const int order = BondOrderOf(Bond(i, j))) ++out[size_t(order)];
    }
}

int ChainEndAtoms(const AtomSet& set, AtomText& out) {
    out.Clear();
    for (int i = 1; i <= kMaxAtoms; ++i) {
        if (!set.Has(i)) continue;
        int neighbours = 0;
        for (int j = 1; j <= kMaxAtoms; ++j)
            neighbours += set.Has(j) && Bond(i, j) != 0;
        // A lone atom has no neighbours and counts as an end, so an unbranched chain gives two
        // ends, a single atom one and a closed ring none.
        if (neighbours < 2) out.Push(uint8_t(i));
    }
    return int(out.Size());
}

} // namespace tavlex
