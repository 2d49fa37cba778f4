// Single substituent attachment.
#include "naming/SingleAttachment.h"

#include <algorithm>

#include "naming/AcylNames.h"
#include "naming/LocantServices.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/StereoDescriptors.h"
#include "naming/SubstituentLocants.h"

namespace tavlex {
namespace {

// Marker bytes that travel inside the name texts. Every one lies above 0x7F, so a marker cannot be
// mistaken for an ASCII letter, digit, hyphen or bracket when a text is searched or its first
// character is tested.
constexpr char kBracketChild = char(0xFB);
constexpr char kAcylParent = char(0xFA);
constexpr char kCompound = char(0xFC);
constexpr char kSimpleLead = char(0xFE);
constexpr char kOptionalOpen = char(0x92);
constexpr char kOptionalClose = char(0x93);
constexpr char kHyphenMark = char(0xE0);

// Exact parent texts on which a child usually drops its locant: Prepare removes a leading "1-",
// "2-" or "3-" from the child, and JoinToSkeleton then takes its contracted branch instead of the
// plain hyphen.
constexpr std::string_view kSimpleParentNames[] = {"methyl", "methylene", "methylidyne",
                                                   "methane", "ethynyl", "vinylidene"};

// Nitrogen and element prefixes that take a child without a hyphen.
constexpr std::string_view kElementPrefixes[] = {
    "amino", "imino", "amine", "imine", "sulfamoyl", "carbamoyl",
    "\xFCthiocarbamoyl", "\xFCselenocarbamoyl", "\xFCtellurocarbamoyl", "\xFCthiosulfamoyl", "sulfinamoyl",
    "\xFC" "aminoselenonyl", "\xFC" "aminotelluronyl", "\xFCsilanyl", "\xFCgermanyl", "\xFC" "arsanyl",
    "\xFCphosphanyl", "\xFC" "bismuthanyl", "\xFCstannanyl", "\xFCplumbanyl", "\xFCiodanyl",
    "\xFC" "bromanyl", "\xFC" "chloranyl", "stibanyl", "arsinoyl", "\xFC" "azo", "\xFC" "boranyl",
};

// Children of these names lose the "yl" before an "oxy" parent ("methoxy").
constexpr std::string_view kOxyChildren[] = {
    "methyl", "phenyl", "ethyl", "butyl", "propyl", "acetyl", "isopropyl", "isobutyl",
    "cyclopropyl", "cyclobutyl", "#SEC<butyl", "#TERT<butyl",
};

// Amide-class children that count as leaves.
constexpr std::string_view kLeafAmideChildren[] = {
    "#SEC<butyl", "#SEC<butylidene", "#TERT<butyl", "#O<tolyl", "#M<tolyl", "#P<tolyl", "isopropyl",
};

// Ester-type parent entries by class code: the text, and the text when
// "^" follows the code.
struct EsterParent {
    // Compared with the byte that follows the lead byte 1 or 2 in the parent's text; it is a
    // numeric byte value, not a digit character.
    int code;
    // An empty withCaret means the caret makes no difference and text is used in both cases.
    std::string_view text, withCaret;
};

constexpr EsterParent kEsterParents[] = {
    {1, "oxycarbonyl", ""},
    {2, "peroxycarbonyl", ""},
    {3, "oxythiocarbonyl", "sulfanylcarbonyl"},
    {4, "sulfanylthiocarbonyl", ""},
    {5, "peroxythiocarbonyl", ""},
    {6, "oxyselenocarbonyl", "selanylcarbonyl"},
    {7, "oxytellurocarbonyl", "tellanylcarbonyl"},
    {12, "oxysulfonyl", ""},
    {14, "peroxysulfonyl", ""},
    {15, "oxythiosulfonyl", "sulfanylthiosulfonyl"},
    {16, "oxysulfinyl", ""},
    {17, "oxyselenonyl", ""},
    {18, "oxytelluronyl", ""},
};

template <size_t N> bool OneOf(std::string_view text, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

bool Has(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }
bool Starts(std::string_view text, char c) { return !text.empty() && text[0] == c; }
// Gives an empty view for a text shorter than n, so comparing the result with a longer word is
// simply false. The view points into text and must not be read after that string has changed.
std::string_view Tail(std::string_view text, size_t n) { return text.size() >= n ? text.substr(text.size() - n) : ""; }
bool InRange(int c, int lo, int hi) { return c >= lo && c <= hi; }

// The kind is tested before the cast because record has no type of its own; ChainOf and GroupOf
// follow the same pattern, and all three accept a null node and pass null on.
const RingParent* RingOf(const NameTreeNode* n) {
    return n && n->kind == kRingSystemNode ? static_cast<const RingParent*>(n->record) : nullptr;
}
const ChainCandidate* ChainOf(const NameTreeNode* n) {
    return n && n->kind == kChainNode ? static_cast<const ChainCandidate*>(n->record) : nullptr;
}
const GroupRecord* GroupOf(const NameTreeNode* n) {
    return n && n->kind == kGroupNode ? static_cast<const GroupRecord*>(n->record) : nullptr;
}

// A carbocyclic monocycle whose positions are all alike (no double and no
// triple bonds, or benzene-like: as many atoms as twice its double bonds).
bool UniformMonocycle(const RingParent* r) {
    // Six atoms with three double bonds pass, since 6 == 2 * 3, and so does a ring without double
    // bonds. Six atoms with one double bond fail, because there the position of a substituent
    // matters.
    if (!r || r->ringClass != 0 || r->assemblyFlag) return false;
    if (r->tripleBonds) return false;
    return r->doubleBonds == 0 || r->atomList.Size() == size_t(2 * r->doubleBonds);
}

// Either end of such a chain is equivalent for a single substituent, which is why the callers drop
// the locant.
bool TwoCarbonChain(const NameTreeNode* n) {
    const ChainCandidate* c = ChainOf(n);
    return c && c->atoms.Size() == 2;
}

// Group class codes whose substituent prefix keeps its brackets.
bool KeepsBrackets(int code, bool onRoot) {
    // A parent without a group record arrives as code 0 and loses its brackets. Code 72 keeps them
    // at any depth, while code 56 keeps them only when the parent has a one-character label.
    if (!InRange(code, 16, 167)) return false;
    if (InRange(code, 19, 25) || InRange(code, 161, 164)) return true;
    static constexpr int kDeeper[] = {72, 74, 81, 83, 103, 109, 115, 122};
    static constexpr int kRootOnly[] = {56, 58, 60, 62, 64};
    if (std::find(std::begin(kDeeper), std::end(kDeeper), code) != std::end(kDeeper)) return true;
    return onRoot && std::find(std::begin(kRootOnly), std::end(kRootOnly), code) != std::end(kRootOnly);
}

// Working state of one attachment. ChildLocant and ChildName build the child's prefix in b; then
// either FunctionalClassRoot, or Prepare followed by JoinToSkeleton or JoinToGroup, merges it with
// the parent's text n; Finish stores the result. c and p refer into the assembly's items, so the
// item container must not reallocate while a Join is alive. AttachSingleSubstituent fills the
// leading members by position, so their order matters.
struct Join {
    ComponentAssembly& a;
    int child, parent;
    AssemblyItem& c;
    AssemblyItem& p;
    const NameTreeNode* cNode;
    const NameTreeNode* pNode;
    // Its length is used as depth: one character is the root of a component, two or more lie
    // further down.
    std::string d; // the parent's label
    // Starts as the child's prefix and grows into the complete joined text, which Finish writes to
    // the parent.
    std::string b; // the child prefix
    // A copy, so the edits made while joining leave the parent's stored name alone until Finish.
    std::string n; // the parent's text
    // The values "null" and "ACETIC" are signals that no locant is to be written; they never go
    // into the text themselves.
    std::string locant;
    // True while the child has not been assembled from children of its own; only then does it
    // still need a locant and descriptor block.
    bool leaf;
    bool simple = false;
    bool groupMode = false;
    std::string rest; // the part before a combined imino prefix
    bool closeBlock = false; // a bracket opened before the child's descriptor block
    bool alkoxyEnclosed = false; // the child's brackets belong to its alkoxy part

    bool CIsOneCarbonChain() const { return IsOneCarbonChainItem(a, child); }

    // The child's node carries two or more prefixes of its own.
    bool SeveralPrefixesOnChild() const {
        int prefixes = 0;
        for (const NameTreeNode* g = cNode ? cNode->firstChild : nullptr; g; g = g->nextSibling)
            ++prefixes;
        return prefixes >= 2;
    }

    void ChildLocant() {
        const EngineState& s = Engine();
        // The result in b depends on the locant and the name's lead byte. Locant "4" gives "4-"
        // for an ordinary name and "4-(" for one led by kBracketChild; without a locant these
        // become an empty text and "(".
        locant = std::string(AtomLocant(c.locantValue, c.locantStyle, s.RingParentList).View());
        const bool open = NodeNumberingOpen(pNode);
        if (c.label.size() == 2) {
            if (s.EthaneLocantsOmittable && c.label[0] == 'A') {
                locant = "ACETIC";
            } else {
                // With a single component, one substituent on a uniform ring or a two-carbon chain
                // can sit in only one distinct position, so its locant says nothing.
                if (s.LastComponentLetter == 'A' && (UniformMonocycle(RingOf(pNode)) || TwoCarbonChain(pNode)))
                    locant = "null";
                if (locant != "null" && cNode) MarkHeteroatomLocant(*cNode, a.parentLocants, locant, open, false);
                // This must follow the marking above: only a locant that is still a plain "1"
                // after it is turned into "@".
                if (s.AssemblyFlags[2] && locant == "1") locant = "@";
            }
        }
        // The signal values and the special one-character locants are held back here, so an "@"
        // set just above reaches the text unchanged.
        if (locant != "null" && locant != "ACETIC" && locant != ">" && locant != "?" && locant != "/" &&
            locant != "@" && cNode)
            MarkHeteroatomLocant(*cNode, a.parentLocants, locant, open, false);
        const bool none = locant == "ACETIC" || locant == "null";
        if (Starts(c.name, kBracketChild))
            b = none ? "(" : locant + "-(";
        else if (!none)
            b = locant + "-";
        std::string ez, rs;
        if (cNode) {
            EZDescriptorPrefix(*cNode, ez);
            RSDescriptorPrefix(*cNode, rs);
        }
        const std::string block = ez + rs;
        if (block.empty()) return;
        if (none) {
            // With an E/Z block alone the prefix begins with kOptionalOpen. For a name without
            // kBracketChild, ChildName recognises that first character and appends the matching
            // kOptionalClose.
            b = (rs.empty() ? std::string(1, kOptionalOpen) : "") + block + b;
        } else {
            // After a locant the block stands in brackets with the child's
            // name ("4-((E)-propenyl)"), as in the several-substituent
            // entries; in front of the locant it would read as its own.
            closeBlock = !Starts(c.name, kBracketChild);
            // A kBracketChild name has already opened its bracket in b, so a second one is opened
            // only for other names. ChildName closes whichever was opened, reading closeBlock for
            // the second case.
            b += (closeBlock ? "(" : "") + InBrackets(block);
        }
    }

    // An assembled child's name is already complete and replaces b, whereas a leaf's name is
    // appended to the locant and block that ChildLocant left there.
    void ChildName() {
        if (!leaf)
            b = c.name;
        else if (Starts(c.name, kBracketChild))
            b += c.name + ")";
        else
            b += c.name + (closeBlock ? ")" : Starts(b, kOptionalOpen) ? std::string(1, kOptionalClose) : "");
        // Clearing the label marks the child as consumed. ChildLocant reads that label, so it has
        // to run first.
        c.label.clear();
    }

    // Joins the child to a class word on a later component. Most words follow after a space;
    // amide, hydrazide and oxime are tied to the child by a hyphen, brackets or direct contact.
    void FunctionalClassRoot() {
        RemoveMarkedPairs(b, '+', '-', char(0xFD));
        const bool amide = n == "amide", hydrazide = n == "hydrazide", oxime = n == "oxime";
        if (!amide && !hydrazide && !oxime) {
            b += " " + n;
            return;
        }
        // The branches below add their own brackets, so an outer pair is taken off first:
        // "(ethyl)" becomes "ethyl". Left in place, it would be doubled.
        if (amide || (hydrazide && leaf && !Starts(c.name, kBracketChild))) {
            if (!b.empty() && b.back() == ')') {
                b.pop_back();
                if (Starts(b, '(')) b.erase(0, 1);
            }
        }
        if (hydrazide) {
            b += "-" + n;
        } else if (oxime) {
            b = "(" + std::string(1, kCompound) + b + "-" + n + ")";
        } else {
            // The listed names are treated as leaves even if they were assembled. A leaf "ethyl"
            // becomes the marker followed by "ethylamide", without a hyphen.
            bool asLeaf = leaf || OneOf(b, kLeafAmideChildren);
            const std::string bracket = "((" + b + ")-" + n + ")";
            if (asLeaf) {
                b = Starts(c.name, kBracketChild) ? bracket : kCompound + b + n;
            } else if (CIsOneCarbonChain()) {
                // "enzoyl" without its first letter matches both spellings of that letter. A
                // singly bonded one-carbon child such as "cyclohexylmethyl" gives
                // "cyclohexylmethyl-amide", while "benzyl" is contracted to "benzylamide" behind
                // the marker.
                const bool aryl = b.ends_with("benzyl") || b.ends_with("enzoyl");
                if (cNode && cNode->bondOrder != 2 && !aryl)
                    b = Has(b, '-') ? bracket : b + "-" + n;
                else
                    b = Has(b, '-') ? "(" + b + n + ")" : kCompound + b + n;
            } else {
                b = Has(b, '-') ? bracket : "(" + std::string(1, kCompound) + b + "-" + n + ")";
            }
        }
    }

    // Merges an oxo or imino-oxo child with its chain parent into one acyl word. When it succeeds,
    // b already holds the parent's text and acylFormed tells JoinToSkeleton not to append n on its
    // ordinary path. Prepare calls it only for chain parents, so chain is not null here.
    void AcylFormation() {
        const ChainCandidate* chain = ChainOf(pNode);
        std::string_view core = b;
        if (!core.empty() && core.back() == ')') core.remove_suffix(1);
        if (b.size() > 8 && b != "1-imioxo" && b != "1-imioXo" &&
            (core.ends_with("imioxo") || core.ends_with("imioXo"))) {
            if (core.ends_with("imioXo")) p.joinMode = 4;
            // Splits off what stands before the ending. For "1-(X-imioxo)" the closing bracket is
            // already out of core; removing the six-letter ending, the "1-" and the "(" leaves
            // rest = "X-". core is a view of b, so this copy must be taken before b is
            // overwritten.
            rest = std::string(core.substr(0, core.size() - 6));
            rest.erase(0, std::min<size_t>(2, rest.size()));
            if (Starts(rest, '(')) rest.erase(0, 1);
            b = "1-imioxo";
        } else if (b == "1-imioXo") {
            b = "1-imioxo";
        }
        const int carbons = int(chain->atoms.Size());
        const auto doubleAt = [&](size_t k) { return BondOrderOf(chain->bondCodes[k - 1]) == 2; };
        // Five carbons always qualify. Four do so only if the second or third bond is double, and
        // the bond codes are looked at only in that case.
        const bool longEnough = carbons > 4 || (carbons == 4 && (doubleAt(2) || doubleAt(3)));
        const OxoEnding* ending = nullptr;
        for (const OxoEnding& e : kOxoEndings)
            if (b == e.prefix) ending = &e;
        if (longEnough && ending) {
            a.acylFormed = true;
            // "nonyl" ends in "nyl" like an unsaturated "-enyl" name but is saturated. The capital
            // N hides it from the test below: "noNyl" loses "yl", takes the ordinary ending, and
            // the N is lowered again afterwards.
            if (n == "nonyl") n = "noNyl";
            const bool afterEne = n.ends_with("nyl");
            n.erase(n.size() - std::min<size_t>(2, n.size()));
            n += afterEne ? ending->afterEne : ending->otherwise;
            std::replace(n.begin(), n.end(), 'N', 'n');
            if (afterEne)
                for (size_t k = 0; k + 5 < n.size(); ++k)
                    if (n[k] == '-') n[k] = '<';
            b = rest + n;
        } else if (!rest.empty()) {
            a.acylFormed = true;
            b += "-" + n;
            // The retained name covers the parent's text as well, so n is emptied; the contracted
            // branch of JoinToSkeleton appends n without consulting acylFormed.
            if (ApplyRetainedSubstituentName(b)) n.clear();
            b = rest + b;
        }
    }

    // Decodes a parent text made of a lead byte 1 or 2, a code byte and perhaps "^". Bytes 1, 3
    // give "oxythiocarbonyl" and bytes 1, 3, "^" give "sulfanylcarbonyl". A table match replaces
    // the whole text, including whatever followed the code.
    void EsterTypeParent() {
        if (n.empty() || (n[0] != 1 && n[0] != 2)) return;
        n.erase(0, 1);
        if (n.empty()) return;
        const int code = uint8_t(n[0]);
        const bool caret = n.size() > 1 && n[1] == '^';
        for (const EsterParent& e : kEsterParents)
            if (e.code == code) {
                n = std::string(caret && !e.withCaret.empty() ? e.withCaret : e.text);
                return;
            }
        // These codes have no table text: the readable name follows in n itself, and only the code
        // byte, or that byte and the two after it, is cut away.
        if (InRange(code, 8, 11))
            n.erase(0, 1);
        else if (InRange(code, 19, 26))
            n.erase(0, std::min<size_t>(3, n.size()));
    }

    // Settles the flags and the parent's text before the two join paths read them. simple is
    // decided from n as it arrives, before the acyl and ester steps can rewrite it.
    void Prepare() {
        const EngineState& s = Engine();
        if (!leaf) locant.clear();
        const GroupRecord* pg = GroupOf(pNode);
        if (d.size() == 1 && s.LastComponentLetter == 'A' &&
            (UniformMonocycle(RingOf(pNode)) || (pg && InRange(pg->groupClass, 161, 164)) || TwoCarbonChain(pNode)))
            locant = "null";
        simple = OneOf(n, kSimpleParentNames) || locant == "null";
        // On a methyl parent "1-chloro" becomes "chloro"; primes directly after the digit go with
        // it, so "1'-" disappears too.
        if (simple && !b.empty() && (b[0] == '1' || b[0] == '2' || b[0] == '3')) {
            size_t k = 1;
            while (k < b.size() && (b[k] == '-' || b[k] == '\'')) ++k;
            b.erase(0, k);
        }
        // A "null" locant was needed above only to get the leading digit removed; the join itself
        // still takes the ordinary hyphen path.
        if (locant == "null") simple = false;
        if (pg) {
            groupMode = true;
            if (n.starts_with("$-")) n.erase(0, 2);
        }
        if (d.size() >= 2 && ChainOf(pNode)) AcylFormation();
        EsterTypeParent();
    }

    bool JoinToSkeleton() {
        const EngineState& s = Engine();
        if (!simple) {
            // Leaves space for the joining hyphen, so the text is at most 254 characters long
            // here. Finish checks the length again after adding the parent's descriptors.
            if (b.size() + n.size() > 253) {
                Fail(kEntryTooLong);
                return false;
            }
            if (!a.acylFormed) b += "-" + n;
            return true;
        }
        // On a lone component "bromo" and "methane" give "bromomethane". A hyphen inside the
        // child, or a further component, brings in the separating hyphen.
        if (d.size() == 1) {
            b += (Has(b, '-') || s.LastComponentLetter != 'A') ? "-" + n : n;
            return true;
        }
        // The outer brackets come off so that the endings can be tested; framed remembers them for
        // the choice of separator below.
        const bool framed = EnclosedWhole(b);
        if (framed) b = b.substr(1, b.size() - 2);
        const char second = b.size() > 1 ? b[1] : 0;
        const bool tolylLead = second == 'O' || second == 'M' || second == 'P';
        // "4-bromo-phenyl" on methyl becomes "4-bromo-benzyl". For "#O<tolyl" the second character
        // is O: the last six characters go, the remaining "#O" is replaced by "2-methyl-", and the
        // result is "2-methyl-benzyl". A bare "phenyl" does not qualify.
        if ((Has(b, '-') || tolylLead) && b.size() > 6 && (b.ends_with("phenyl") || b.ends_with("<tolyl")) &&
            (n == "methyl" || n == "methylene")) {
            b.erase(b.size() - 6);
            n = n == "methyl" ? "benzyl" : "benzylidene";
            if (second == 'M') b = "3-methyl-";
            else if (second == 'O') b = "2-methyl-";
            else if (second == 'P') b = "4-methyl-";
        } else if (Starts(b, kCompound)) {
            // The marker belongs at the head of a compound prefix; that role ends once the
            // parent's text is fused on.
            b.erase(0, 1);
        }
        // A framed group child with hyphens of its own keeps its brackets:
        // bare, its first part would be read as the skeleton's ("(dimethyl-
        // carbamoyloxy)-methyl", not "dimethyl-carbamoyloxymethyl"); a ring
        // child ends in its own "-yl" and reads alike either way.
        if (c.joinMode == 2)
            b += "-" + n;
        else if (c.joinMode == 3 || (framed && Has(b, '-') && !RingOf(cNode)))
            b = "(" + b + ")-" + n;
        else
            b += n;
        // A leaf framed for its descriptor block ("((Z)-hydrazono)-methyl")
        // is no simple lead: the prefix stays enclosed after its locant; so
        // is one whose block leads it ("N-((S)-[1,4]dioxan-2-ylmethyl)"), where
        // a bare block would read as the configuration of the parent's atom.
        if ((leaf || c.joinMode == 1) && d.size() >= 2 && !Starts(c.name, kBracketChild) && !Starts(b, '(') &&
            !Starts(b, kBracketedBlockOpen) && !Starts(b, kBlockOpen))
            b = kSimpleLead + b;
        return true;
    }

    // Puts a hyphen before the last tail characters: "cyclohexylmethyl" with tail 6 becomes
    // "cyclohexyl-methyl". Whether the hyphen is new or was already there, at ends on it, so the
    // closing bracket lands in front of it. The matching "(" is added by the caller.
    void InsertHyphenBeforeTail(size_t tail) {
        if (b.size() < tail) return;
        size_t at = b.size() - tail;
        if (at == 0 || b[at - 1] != '-') b.insert(at, "-");
        else --at;
        if (a.bracketCLocant) b.insert(at, ")");
    }

    // The oxide locant depends on which nitrogen carries the substituent. If the child's atom is
    // bonded to the group's oxygen the text stays as it is; otherwise the locant receives a prime.
    void DiazeneOxide() {
        const GroupRecord* g = GroupOf(pNode);
        if (n != "diazene >-oxide" || !g) return;
        int oxygen = 0;
        for (int k = 0; k < g->atomCount; ++k)
            if (Engine().AtomElement[g->atoms[size_t(k)]] == 8) oxygen = g->atoms[size_t(k)];
        for (int k = 0; k < g->atomCount; ++k) {
            const int atom = g->atoms[size_t(k)];
            if (oxygen && atom != oxygen && Bond(atom, oxygen) && atom == c.locantValue) return;
        }
        n = "diazene >'-oxide";
    }

    // An alkoxy part with locants of its own before more of the parent's
    // word ("oxycarbonylamino") stays enclosed: bare, "2-chloro-
    // ethoxycarbonylamino" would read the chloro as the whole prefix's
    // ("[(2-chloro-ethoxy)-carbonylamino]-benzene").
    void KeepAlkoxyEnclosed() {
        // With b = "2-chloro-eth" and n = "oxycarbonylamino" the result is b = "(2-chloro-ethoxy)"
        // and n = "carbonylamino". A leading marker stays on n. A parent that is just "oxy" has no
        // further word and is left alone.
        const bool marked = n.starts_with("\xFCoxy");
        const size_t word = marked ? 4 : 3;
        if (!Has(b, '-') || n.size() <= word || n.compare(marked ? 1 : 0, 3, "oxy") != 0) return;
        b = "(" + b + "oxy)";
        n = (marked ? "\xFC" : "") + n.substr(word);
        alkoxyEnclosed = true;
    }

    // Contracts the child before "oxy": "methyl" loses "yl" and later reads "methoxy". A bracketed
    // "(2-chloro-ethyl)" loses "yl)" and its first bracket, leaving "2-chloro-eth".
    void OxyParent() {
        if (!n.starts_with("oxy") && !n.starts_with("\xFCox")) return;
        if (OneOf(b, kOxyChildren)) {
            b.erase(b.size() - 2);
        } else if (b.size() > 6) {
            if (b.back() != ')' && (b.ends_with("methyl") || b.ends_with("acetyl"))) {
                b.erase(b.size() - 2);
            } else if (b.back() == ')') {
                for (std::string_view t : {"propyl)", "phenyl)", "methyl)", "acetyl)", "ethyl)", "butyl)"})
                    if (b.ends_with(t)) {
                        b.erase(b.size() - 3);
                        b.erase(0, 1);
                        KeepAlkoxyEnclosed();
                        break;
                    }
            }
        }
    }

    // Takes off brackets that enclose the whole child unless the parent's text or class demands
    // them. The pair formed by KeepAlkoxyEnclosed also encloses all of b, so alkoxyEnclosed is
    // needed to protect it.
    void RemoveGroupBrackets() {
        const std::string_view h = n.size() >= 9 ? std::string_view(n).substr(0, 9) : "";
        if (alkoxyEnclosed || h == "hydrazine" || ((h == "hydrazino" || h == "hydrazono") && !leaf)) return;
        const GroupRecord* g = GroupOf(pNode);
        if (KeepsBrackets(g ? g->groupClass : 0, d.size() == 1)) return;
        if (EnclosedWhole(b)) {
            b = b.substr(1, b.size() - 2);
            // Records that a one-carbon child of an amine has just lost its brackets, so that
            // JoinElementPrefix can put a pair around the part before "methyl" instead.
            if (n == "amine" && CIsOneCarbonChain() && !Starts(b, '@')) a.bracketCLocant = true;
        }
    }

    // The cases run from special to general and each returns, so an earlier test decides a text
    // that would also match a later one.
    void JoinOtherGroupPrefix() {
        const GroupRecord* g = GroupOf(pNode);
        const int code = g ? g->groupClass : 0;
        const bool hyphenMark = (n.size() > 0 && n[0] == kHyphenMark) || (n.size() > 1 && n[1] == kHyphenMark);
        // A hydroperoxide and the pseudohalide classes (azides, cyanates,
        // isocyanates, isocyanides ...) on their group parent are class
        // words after the named substituent: "methyl azide".
        const bool hydroperoxide =
            n == "hydroperoxide" || n == "\xE4hydroperoxide" || InRange(code, 134, 143);
        if (Starts(n, kAcylParent)) {
            n.erase(0, 1);
            if (const RingParent* r = RingOf(cNode)) {
                FormAcylName(n, b, 0, r->ringClass == 9 || InRange(r->ringClass, 11, 13));
            } else {
                const ChainCandidate* chain = ChainOf(cNode);
                // For a chain of more than two atoms the attachment position is written between
                // child and parent; the second atom has index 1 and gives "-2-". Shorter chains
                // join without it.
                if (chain && chain->bondCodes.Size() > 0 && chain->atoms.Size() > 2)
                    for (size_t k = 0; k < chain->atoms.Size(); ++k)
                        if (chain->atoms[k] == cNode->childAtom) b += "-" + std::to_string(k + 1) + "-";
                b += n; // a group child joins as a chain child does
            }
            return;
        }
        const std::string_view nine = n.size() >= 9 ? std::string_view(n).substr(0, 9) : "";
        if (nine == "hydrazino" || nine == "hydrazono" || nine == "\xFChydrazin") {
            if (!leaf || Starts(b, '/')) {
                // Drops the "/" locant up to and including its hyphen. If there is no hyphen, npos
                // + 1 wraps to 0 and nothing is erased.
                if (nine == "hydrazono" && Starts(b, '/')) b.erase(0, std::min(b.find('-') + 1, b.size()));
                b += "-" + n;
            } else {
                b += n;
            }
            return;
        }
        if (n == "methyl" || n == "methyleneamino") {
            b = Has(b, '-') ? "(" + b + ")-" + n : b + "-" + n;
            return;
        }
        if (leaf) {
            if (d.size() == 1 || n == "\xFC\xE2-azoxy" || n == "\xFC\xE3-azoxy" || hyphenMark) {
                b += (hydroperoxide ? " " : "-") + n;
            } else if (!b.empty() && (b[0] == '/' || b[0] == '1' || b[0] == '2' || b[0] == '3')) {
                b += "-" + n;
                // joinMode is read when this parent is attached in its turn: JoinToSkeleton puts
                // brackets around a child of mode 3, and JoinElementPrefix sends mode 4 down the
                // same branch as one-carbon children.
                p.joinMode = n == "formimidoyl" ? 4 : 3;
            } else if (n == "\xFCiminomethyleneamino") {
                // A carbodiimide as a prefix: "methylimino-methyleneamino",
                // which stands in brackets on its parent (bare, the imino
                // part would be read as the parent's).
                b += "\xFCimino-methyleneamino";
            } else {
                b += n;
                // A prefix that carries its own hyphens ("methyl-hydroxy-
                // amino") stands in brackets on a methyl: bare, its first
                // part would be read as the methyl's.
                if (Has(n, '-')) p.joinMode = 3;
            }
            return;
        }
        if (d.size() >= 2) {
            const bool hyphen = code == 39 || code == 40 || code == 148 || InRange(code, 156, 165) ||
                                code == 197 || hyphenMark;
            // A substituent with its own prefixes before a compound prefix
            // stands in brackets ("(4-bromo-phenyl)disulfanyl"): bare, its
            // locants would be read as the compound prefix's. One that cites
            // a configuration keeps its form.
            const bool plain = std::all_of(b.begin(), b.end(), [](char ch) {
                // Capitals, brackets and marker bytes all fail this test, so a child containing
                // any of them is joined without the extra pair.
                return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == ',';
            });
            if (!hyphen && Starts(n, char(0xFC)) && plain && Has(b, '-') && b.ends_with("yl")) {
                b = "(" + b + ")" + n;
                return;
            }
            b += hyphen ? "-" + n : n;
        } else {
            b += (hydroperoxide ? " " : "-") + n;
        }
    }

    // Joins a child to a nitrogen or element prefix, mostly without a hyphen, and leaves in
    // p.joinMode how the combined prefix must be treated one level up.
    void JoinElementPrefix() {
        const int ownMode = p.locantStyle == 1 ? 5 : 3;
        if (leaf) {
            if (RingOf(cNode) && Starts(c.name, kBracketChild)) p.joinMode = 3;
            if (p.locantStyle == 1) p.joinMode = 5;
            b += n;
            return;
        }
        p.joinMode = uint8_t(ownMode);
        const bool oneCarbon = CIsOneCarbonChain();
        if (!oneCarbon && c.joinMode != 4 && c.joinMode != 5) {
            b += n;
        } else {
            const std::string_view t = Tail(b, 6);
            const bool aryl = t == "benzyl" || t == "enzoyl";
            if ((!oneCarbon && c.joinMode != 4) || (n != "imino" && n != "amine" && !aryl)) {
                b = Has(b, '-') ? "(" + b + ")-" + n : b + "-" + n;
            } else {
                const std::string_view t11 = Tail(b, 11);
                // "benzyl", "benzylidene" and the benzhydrylidene ending are established names and
                // attach directly; other one-carbon children have the part before their carbon
                // cited separately.
                if (n == "amine" && oneCarbon && !aryl && t11 != "benzylidene" && t11 != "hydrylidene") {
                    const int order = cNode ? cNode->bondOrder : 1;
                    if (t == "hydryl") {
                        b += "-"; // "benzhydryl-amine"
                    } else if (SeveralPrefixesOnChild()) {
                        // "C-" would cite them as one compound prefix: the
                        // substituted methyl in brackets instead
                        // ("(phenyl-pyridin-2-yl-methyl)-amine").
                        a.bracketCLocant = false;
                        // With bracketCLocant cleared the helper inserts only the hyphen. Its own
                        // ")" would unbalance the pair added next.
                        InsertHyphenBeforeTail(order == 3 ? 11 : order == 2 ? 9 : 6);
                        b = "(" + b + ")-";
                    } else {
                        // The tail lengths 11, 9 and 6 are those of "methylidyne", "methylene" and
                        // "methyl" for bond orders 3, 2 and 1. "cyclohexylmethyl" ends as
                        // "@-cyclohexyl-methylamine"; with the bracket flag, "pyridin-2-ylmethyl"
                        // ends as "@-(pyridin-2-yl)-methylamine".
                        InsertHyphenBeforeTail(order == 3 ? 11 : order == 2 ? 9 : 6);
                        if (a.bracketCLocant)
                            b = "@-(" + b;
                        else if (!Starts(b, '@'))
                            b = "@-" + b;
                    }
                }
                b += n;
            }
        }
        // Evaluated on the finished text: a hyphen anywhere in it asks for brackets one level up,
        // otherwise a hyphen as separator is enough.
        if (p.locantStyle != 1) p.joinMode = Has(b, '-') ? 3 : 2;
    }

    // The order matters. OxyParent looks for endings that include ")", so it precedes the bracket
    // removal, and it can shorten n, so the prefix list is consulted only afterwards.
    void JoinToGroup() {
        RemoveMarkedPairs(b, '+', '-', char(0xFD));
        DiazeneOxide();
        OxyParent();
        RemoveGroupBrackets();
        if (OneOf(n, kElementPrefixes))
            JoinElementPrefix();
        else
            JoinOtherGroupPrefix();
    }

    // Adds the parent's own descriptors and stores the result. They go inside a leading bracket,
    // so that the bracket still encloses the whole prefix. The length is tested before the store,
    // so a failure leaves the parent's name unchanged.
    bool Finish() {
        std::string ez, rs;
        if (pNode) {
            EZDescriptorPrefix(*pNode, ez);
            RSDescriptorPrefix(*pNode, rs);
        }
        const std::string e = ez + rs;
        if (!e.empty()) {
            if (Starts(b, '('))
                b.insert(1, e);
            else
                b = e + b;
        }
        if (b.size() > kMaxNameText) {
            Fail(kEntryTooLong);
            return false;
        }
        p.name = b;
        // From now on the parent counts as assembled, so when it is attached itself its name is
        // taken over whole.
        p.assembled = 1;
        return true;
    }
};

} // namespace

bool IsOneCarbonChainItem(const ComponentAssembly& a, int item) {
    const ChainCandidate* c = ChainOf(a.NodeOf(item));
    return c && c->atoms.Size() == 1;
}

void RemoveMarkedPairs(std::string& text, char first, char second, char alternative) {
    // The sum in the condition keeps an empty text from wrapping. "a+-b" becomes "ab"; a second
    // pair would stay.
    for (size_t k = 0; k + 1 < text.size(); ++k)
        if (text[k] == first && (text[k + 1] == second || text[k + 1] == alternative)) {
            text.erase(k, 2);
            return;
        }
}

// Index 0 stands for "no parent", which is also why 0 can report failure. On a failure after
// ChildName the child's label has already been cleared.
int AttachSingleSubstituent(ComponentAssembly& a, int child) {
    const int parent = a.ParentOf(child);
    if (!parent) {
        Fail(kTreeInternalError);
        return 0;
    }
    AssemblyItem& c = a.items[size_t(child)];
    AssemblyItem& p = a.items[size_t(parent)];
    Join j{a, child, parent, c, p, a.NodeOf(child), a.NodeOf(parent), p.label, "", p.name, "", !c.assembled, false, false, ""};
    // These members of the assembly carry results between the steps of one attachment and must not
    // survive from the previous one.
    a.parentTag.clear();
    a.acylFormed = false;
    a.bracketCLocant = false;
    if (j.leaf) j.ChildLocant();
    j.ChildName();
    // A root label of 'B' or later belongs to a component after the first, whose text is handled
    // as a class word and not as a skeleton.
    if (j.d.size() == 1 && j.d[0] >= 'B') {
        j.FunctionalClassRoot();
    } else {
        j.Prepare();
        if (!j.groupMode) {
            if (!j.JoinToSkeleton()) return 0;
        } else {
            j.JoinToGroup();
        }
    }
    return j.Finish() ? parent : 0;
}

} // namespace tavlex
