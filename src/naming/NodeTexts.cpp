/*
 * Turns a perceived group or chain into name text. GroupNamePart cuts a stored group entry at its
 * separator and uses the left part at the root and the right part deeper in the tree;
 * ChainNodeText joins stem, unsaturation locants and ending, then swaps in short names. Both build
 * the text in a std::string and hand it to StoreChecked, which writes the output only when it
 * fits, so a failure leaves the output as it was. Bytes above 0x7F serve as marks inside the text.
 * ChainNodeText also changes shared engine state, because it rescales a double-bond descriptor
 * once it is cited.
 */
#include "naming/NodeTexts.h"

#include <string>

#include "naming/GroupPrefixes.h"
#include "naming/StereoDescriptors.h"

namespace tavlex {

namespace {

using Bytes = std::string;

constexpr unsigned char kLocantLead = 0xB0;
constexpr unsigned char kInnerHyphen = 0xBC;
constexpr unsigned char kDescriptorE = 0xBF;
constexpr unsigned char kDescriptorZ = 0xC0;
constexpr unsigned char kMultipliedLead = 0xFC;
constexpr unsigned char kBracketedLead = 0xFA;
constexpr uint8_t kNoSubstituentEnding = 13;
constexpr int32_t kNameTooLong = 229;
constexpr int32_t kNotAssignable = 274;

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The classes whose ester word follows the node's marker byte; the
// thiosulfurous diesters (77) are among them, their two ester bonds of
// different elements.
bool EsterTakesMarker(int c) {
    return c == 20 || c == 21 || c == 24 || c == 29 || c == 30 || c == 33 || c == 35 || c == 36 || c == 38 ||
           c == 43 || InRange(c, 45, 51) || c == 53 || c == 54 || InRange(c, 57, 62) || c == 66 || c == 77 ||
           InRange(c, 85, 87) || InRange(c, 89, 91) || InRange(c, 104, 109) || c == 117;
}

// True when the phosphorus of a phosphinic or phosphinous halide carries,
// besides the atom it is cited on, a second group: its prefix form would
// need that group inside it ("chloro(methyl)phosphoryl"), which the halide's
// prefix does not give.
bool PhosphorusCarriesSecondGroup(const GroupRecord& group) {
    // The first phosphorus found decides, and a group without one gives false. One bonded atom
    // outside the group is the atom it is cited on, so a count of 2 or more means a further group.
    for (int p : prefix::AtomsOf(group)) {
        if (prefix::Elem(p) != 15) continue;
        int outside = 0;
        for (int j = 1; j <= Engine().AtomCount; ++j)
            outside += Bond(p, j) && !prefix::Holds(group, j);
        return outside > 1;
    }
    return false;
}

// The functional class word of a further component's root, or nullptr.
const char* FunctionalClassWord(int c, int form, char separator) {
    if ((InRange(c, 1, 122) || c == 174) && form == 2) return "ester";
    if ((InRange(c, 144, 147) || InRange(c, 149, 154)) && form == 3) return "amide";
    if (InRange(c, 166, 171) && form == 4) return "hydrazide";
    if ((c == 175 || c == 179) && separator == '@') return "oxime";
    return nullptr;
}

bool StoreChecked(NameString& out, const Bytes& text) {
    if (text.size() > NameString::kMax) {
        Fail(kNameTooLong);
        return false;
    }
    out.Assign(text);
    return true;
}

} // namespace

void GroupNamePart(const GroupRecord& group, std::string_view label, uint8_t markerByte, NameString& out) {
    const std::string_view entry = group.name.View();
    // An entry "a%b" gives suffix "a", separator '%' and prefix "b". Without a separator the whole
    // entry is the suffix, the separator is '\0' and the prefix is empty.
    const size_t cut = entry.find_first_of(kGroupSeparators);
    const std::string_view suffix = entry.substr(0, cut);
    const char separator = cut == std::string_view::npos ? '\0' : entry[cut];
    const std::string_view prefix =
        cut == std::string_view::npos ? std::string_view() : entry.substr(cut + 1);
    // Counted in the suffix even when the prefix is used, because the lead bytes put before the
    // prefix further down depend on it.
    int chalcogens = 0;
    for (char ch : suffix)
        chalcogens += ch == '^' || ch == '\xB2' || ch == '\xB3';
    const int c = group.groupClass, form = group.order;

    Bytes text;
    if (label.size() <= 1) {
        // A name as perception wrote it starts with its central-element code;
        // those of germanium, tin, lead and the halogens (42..49) are
        // printable, and lead the parent hydrides' names too ("germane").
        const unsigned char first = suffix.empty() ? 0 : static_cast<unsigned char>(suffix[0]);
        const bool coded = !suffix.empty() && (first < 32 || ((c == 199 || c == 26) && InRange(first, 42, 49)));
        text = coded ? suffix.substr(1) : suffix;
        // The cut took the '!' away, so it goes back in front of the text except under ParentKind
        // 18. A class word found below replaces the text together with this mark.
        if (separator == '!' && Engine().ParentKind != 18) text.insert(0, 1, '!');
        const char* word =
            label.empty() || label[0] <= 'A' ? nullptr : FunctionalClassWord(c, form, separator);
        if (word) {
            text = word;
            if (std::string_view(word) == "ester" && EsterTakesMarker(c)) text.insert(0, 1, char(markerByte));
        }
    } else {
        // A group without a prefix form ("phosphonamidous chloride%") has no
        // name as a substituent; the acids of classes 1..25 are cited by
        // their lead bytes.
        if ((prefix.empty() && !InRange(c, 1, 25)) || (InRange(c, 110, 113) && PhosphorusCarriesSecondGroup(group))) {
            Fail(kNotAssignable);
            return;
        }
        text = prefix;
        if (separator == '#') text.insert(0, 1, char(kBracketedLead));
        // Inserted after kBracketedLead and therefore standing before it: class 3 with form 1 and
        // one chalcogen mark gives the bytes 1, 3, '^', then the rest. Two or more marks give no
        // lead.
        if (InRange(c, 1, 25) && form != 0 && chalcogens < 2) {
            Bytes lead{char(form), char(c)};
            if (chalcogens == 1) lead += '^';
            text.insert(0, lead);
        }
    }
    StoreChecked(out, text);
}

namespace {

int BondOrderAt(const ChainCandidate& chain, size_t k) {
    return BondOrderOf(chain.bondCodes[k]);
}

int CountBonds(const ChainCandidate& chain, int order) {
    int count = 0;
    for (size_t k = 0; k < chain.bondCodes.Size(); ++k)
        count += BondOrderAt(chain, k) == order;
    return count;
}

// Needs count of at least 1. A single bond drops the last letter of the text: "buta" with a double
// bond at k = 0 becomes "but-1-ene". With several, the letter stays and a numeral goes before the
// ending.
void AppendUnsaturationEnding(const ChainCandidate& chain, int order, int count, Bytes& text) {
    const EngineState& s = Engine();
    if (count == 1 && !text.empty()) text.pop_back();
    text += '-';
    for (size_t k = 0; k < chain.bondCodes.Size(); ++k)
        if (BondOrderAt(chain, k) == order) text += std::to_string(k + 1) + ",";
    // The loop leaves a comma after the last locant; it becomes the hyphen before the ending.
    text.back() = '-';
    if (count > 1) text += s.NumeralPrefix[size_t(count)].View();
    text += order == 2 ? "ene" : "yne";
}

struct WholeTextReplacement {
    const char* from;
    const char* to;
    bool skippedWithoutEnding; // not for a chain named without substituent ending
};
// Matched against the whole text while its hyphens are still plain '-'. The literals are split
// after \xB0 because a following letter such as 'e' would be read as part of the hex escape.
const WholeTextReplacement kReplacements[] = {
    {"\xB0"
     "eth-1-enyl",
     "vinyl", false},
    {"eth-1-ene", "ethene", false},
    {"eth-1-yne", "ethyne", false},
    {"prop-1-ene", "propene", true},
    {"prop-1-yne", "propyne", true},
    {"\xB0"
     "eth-1-ynyl",
     "ethynyl", false},
    {"\xB0"
     "prop-2-enyl",
     "allyl", false},
    {"\xB0"
     "prop-1-enyl",
     "propenyl", false},
};

} // namespace

void ChainNodeText(const ChainCandidate& chain, std::string_view label, uint8_t bondOrderToParent,
                   NameString& out, uint8_t attachmentAtom, uint8_t& flags, bool singleCarbonParent) {
    EngineState& s = Engine();
    flags = 0;
    const size_t n = chain.atoms.Size();
    // Keeps n inside the stem and numeral tables indexed below.
    if (n < 1 || n > size_t(kMaxChain)) {
        Fail(kNameTooLong);
        return;
    }
    Bytes text = n <= 4 ? std::string(s.AlkaneStem[n].View()) + "a" : std::string(s.NumeralPrefix[n].View());
    // Double bonds come first, so that a single triple bond can then cut the final "e" of "ene":
    // "pent-1-ene" becomes "pent-1-en-4-yne".
    for (int order : {2, 3}) {
        const int count = CountBonds(chain, order);
        if (count == 0) continue;
        AppendUnsaturationEnding(chain, order, count, text);
        flags = 1;
    }
    const bool withoutEnding = chain.score == kNoSubstituentEnding;
    if (label.size() >= 2 && !withoutEnding) {
        // Drops the "a" of a saturated stem or the "e" of "ene" or "yne", so that "etha" gives
        // "ethyl" and "but-1-ene" gives "but-1-enyl".
        text.pop_back();
        if (bondOrderToParent == 2 && attachmentAtom >= 1 && attachmentAtom <= kMaxAtoms) {
            uint8_t& code = s.DoubleBondDescriptor[attachmentAtom];
            if (code == 10 || code == 18) {
                text += OtherConfiguredBond(chain.atoms, attachmentAtom) ? "-(1" : "-(";
                text += char(code == 10 ? kDescriptorZ : kDescriptorE);
                text += ")-";
                // Marks the descriptor as cited: 10 becomes 100 and 18 becomes 180, which both fit
                // a byte and no longer match the test above.
                code = uint8_t(code * 10);
            }
        }
        text += "yl";
        if (flags) text.insert(0, 1, char(kLocantLead));
    } else if (!flags) {
        text += "ne";
    }
    for (const WholeTextReplacement& r : kReplacements)
        if (text == r.from && !(r.skippedWithoutEnding && withoutEnding)) text = r.to;
    // Runs after the replacements, which expect the plain "yl" form; "ethyl" becomes "ethylidene"
    // here.
    if (bondOrderToParent == 2)
        text = text == "methyl" ? "methylene" : text + "idene";
    else if (bondOrderToParent == 3)
        text += "idyne";
    // This lead byte takes the place of kLocantLead, so the two do not stand together.
    if (n == 10 || n == 30) {
        if (!text.empty() && static_cast<unsigned char>(text[0]) == kLocantLead) text.erase(0, 1);
        text.insert(0, 1, char(kMultipliedLead));
    }
    if (label.size() == 1 && singleCarbonParent) text = "methane";
    // Has to come last, since the replacement table and the endings above are written with '-'.
    for (char& ch : text)
        if (ch == '-') ch = char(kInnerHyphen);
    StoreChecked(out, text);
}

} // namespace tavlex
