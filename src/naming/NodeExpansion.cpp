// Expanding a name-tree node at one of its atoms: one child node per
// neighbour not yet placed (a ring system, a characteristic group renamed for
// this attachment, or a substituent chain), and the adjustments of a group's
// name entry for the bond by which it hangs on its parent.
#include <string>
#include <string_view>

#include "naming/GroupPerception.h"
#include "naming/GroupPrefixes.h"
#include "naming/NameTree.h"

namespace tavlex {

using namespace prefix;

namespace {

const std::string kC = "%\xFC";

bool Is(const GroupRecord& r, const std::string& entry) {
    return EntryIs(r, entry);
}

// The entry becomes text; a code byte in front of it stays.
void Rewrite(GroupRecord& r, const std::string& text) {
    SetName(r, std::string(r.name.View().substr(0, r.name.Size() - EntryText(r).size())) + text);
}

void Rename(GroupRecord& r, const std::string& from, const std::string& to) {
    if (Is(r, from)) Rewrite(r, to);
}

bool ChalcogensTerminal(const GroupRecord& r) {
    for (int a : AtomsOf(r))
        if ((Elem(a) == 8 || Elem(a) == 16) && Neighbours(a) > 1) return false;
    return true;
}

// The silicon hydride forms: disilazan-2-yl and its relatives when reached
// through the middle atom, the 1-yl forms otherwise.
void SiliconHydrideEntry(GroupRecord& r, int i) {
    EngineState& s = Engine();
    const int lead = r.name[0];
    r.groupClass = 26;
    r.endAtom1 = uint8_t(i);
    if (lead == 29) {
        int bonded = 0;
        for (int a : AtomsOf(r))
            bonded += Bond(a, i) != 0;
        if (bonded == 2) s.AtomElement[size_t(i)] = 150;
    }
    for (int t : AtomsOf(r))
        if (t != i && Elem(t) == Elem(i)) r.endAtom2 = uint8_t(t);
    if (InRange(lead, 23, 29)) {
        struct Row {
            int element;
            int lead;
            const char* stem;
        };
        static const Row kRows[] = {{7, 23, "disilazan"},   {15, 24, "disilaphosphan"}, {33, 25, "disilarsan"},
                                    {51, 27, "disilastiban"}, {83, 28, "disilabismuthan"}, {150, 29, "trisilan"}};
        const Row* middle = nullptr;
        for (const Row& row : kRows)
            if (row.element == Elem(i)) middle = &row;
        if (middle) {
            SetName(r, std::string(1, char(middle->lead)) + kC + middle->stem + "-2-yl");
            int e1 = 0, e2 = 0;
            for (int a : AtomsOf(r)) {
                if (OneOf(Elem(a), {7, 15, 33, 51, 83, 150})) continue;
                if (!e1) e1 = a;
                else if (!e2) e2 = a;
            }
            int c1 = Neighbours(e1), c2 = Neighbours(e2);
            if (c1 < c2) {
                std::swap(e1, e2);
                std::swap(c1, c2);
            } else if (c2 > 1 && c1 == c2) {
                r.marker = Elem(i) == 150 ? 54 : 55;
            }
            r.endAtom1 = uint8_t(e1);
            r.endAtom2 = uint8_t(e2);
        } else {
            for (const Row& row : kRows)
                if (row.lead == lead) SetName(r, std::string(1, char(lead)) + kC + row.stem + "-1-yl");
        }
    }
    if (Elem(i) == 150) s.AtomElement[size_t(i)] = 14;
}

// A carbamate reached through its nitrogen when the nitrogen carries a
// second group: the nitrogen becomes an amino that cites both, the ester part
// an alkoxycarbonyl on it ("(methoxycarbonyl-methyl-amino)"), as an acylamino
// group's acyl part is; one "alkoxycarbonylamino" prefix would leave the
// second group without a place.
void SplitCarbamateAtNitrogen(GroupRecord& r, int nitrogen, const std::string& esterWord = "oxycarbonyl") {
    GroupRecord ester = ResetPrefixRecord();
    SetName(ester, kC + esterWord);
    std::vector<int> rest;
    for (int x : AtomsOf(r))
        if (x != nitrogen) rest.push_back(x);
    SetAtoms(ester, rest);
    SetName(r, "amine!amino");
    SetAtoms(r, {nitrogen});
    ClearCodes(r);
    Append(ester);
}

// The adjustments of a group's entry for this attachment, in their order.
void AdjustGroupEntry(TreeBuilder& b, GroupRecord& r, int i, int atom, int parentKind, int bondOrder) {
    EngineState& s = Engine();
    if (Elem(i) == 7) {
        Rename(r, "formimidic acid" + kC + "formimidoyloxy", "formimidic acid" + kC + "oxymethyleneamino");
        Rename(r, "thioformimidic acid%formimidoylsulfanyl", "thioformimidic acid" + kC + "sulfanylmethyleneamino");
    }
    if (ChalcogensTerminal(r)) {
        Rename(r, "carboximidic acid%oxycarbonimidoyl", "carboximidic acid" + kC + "hydroxycarbonimidoyl");
        Rename(r, "carboximidothioic acid%sulfanylcarbonimidoyl",
               "carboximidothioic acid" + kC + "mercaptocarbonimidoyl");
        Rename(r, "formimidic acid" + kC + "oxymethyleneamino", "formimidic acid" + kC + "hydroxymethyleneamino");
        Rename(r, "thioformimidic acid" + kC + "sulfanylmethyleneamino",
               "thioformimidic acid" + kC + "mercaptomethyleneamino");
    }
    if (r.name[0] == '#' || r.name[1] == '#') {
        for (int a : AtomsOf(r))
            for (int j = 1; j <= s.AtomCount; ++j)
                if (Bond(a, j)) b.hashNeighbours.Add(j);
    }
    if (parentKind == kRingSystemNode && Elem(atom) == 7 && (Is(r, "one%oxo") || Is(r, "oxide%oxo")) &&
        !(atom == s.ChargedAtom && Bond(i, atom) == 2))
        Rewrite(r, "%oxy");
    // A cyanamide reached through its nitrogen that carries a second group
    // cites both on the amino, as a hydroxyamino does ("(cyano-methyl-
    // amino)"): bare, "methylcyanoamino" reads as a methyl on the parent.
    if (Is(r, "cyanamide%\xFC" "cyanoamino") && Elem(i) == 7 && AttachmentCount(r) >= 2)
        Rewrite(r, "%$-\xFC-cyano-amino");
    if (Is(r, "diazene!\xFC" "azo") && (Elem(atom) != 6 || AttachmentCount(r) == 0))
        Rewrite(r, "diazene!\xFC" "diazenyl");
    if (Is(r, "diazene >-oxide!azoxy") && Elem(atom) == 6) {
        r.endAtom1 = r.endAtom2 = 0;
        bool oxygen = false;
        for (int j = 1; j <= s.AtomCount; ++j)
            oxygen = oxygen || (Bond(i, j) && Elem(j) == 8);
        Rewrite(r, std::string("diazene >-oxide!\xFC") + (oxygen ? "\xE2" : "\xE3") + "-azoxy");
    }
    // A carbamate reached through its ester oxygen: what the nitrogen
    // carries goes before "carbamoyloxy" ("methylcarbamoyloxy"), not before
    // "oxycarbonylamino", which would put it on the oxygen; a dithiocarbamate
    // reached through its sulfur likewise ("dimethyl-thiocarbamoylsulfanyl").
    if (Elem(i) == 8 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-oxycarbonylamino")
        SetName(r, std::string(1, char(r.name[0])) + "%$-carbamoyloxy");
    if (Elem(i) == 16 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-sulfanylthiocarbonylamino")
        SetName(r, std::string(1, char(r.name[0])) + "%$-thiocarbamoylsulfanyl");
    if (Elem(i) == 7 && Neighbours(i) == 3 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-oxycarbonylamino")
        SplitCarbamateAtNitrogen(r, i);
    // The S-esters of thiocarbamic acid alike: "carbamoylsulfanyl" from the
    // sulfur, "(alkylsulfanylcarbonyl-alkyl-amino)" from a nitrogen that
    // carries a second group.
    if (Elem(i) == 16 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-sulfanylcarbonylamino")
        SetName(r, std::string(1, char(r.name[0])) + "%$-carbamoylsulfanyl");
    if (Elem(i) == 7 && Neighbours(i) == 3 && r.name.Size() > 1 &&
        r.name.View().substr(1) == "%$-sulfanylcarbonylamino")
        SplitCarbamateAtNitrogen(r, i, "sulfanylcarbonyl");
    // And the O-esters: "thiocarbamoyloxy" from the oxygen,
    // "(alkoxythiocarbonyl-alkyl-amino)" from a nitrogen with a second group.
    if (Elem(i) == 8 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-oxythiocarbonylamino")
        SetName(r, std::string(1, char(r.name[0])) + "%$-thiocarbamoyloxy");
    if (Elem(i) == 7 && Neighbours(i) == 3 && r.name.Size() > 1 && r.name.View().substr(1) == "%$-oxythiocarbonylamino")
        SplitCarbamateAtNitrogen(r, i, "oxythiocarbonyl");
    // A sulfenic ester, R-S-O-R', is cited from the atom that is bonded to
    // the parent: "alkoxysulfanyl" when the parent holds the sulfur,
    // "alkylsulfanyloxy" when it holds the oxygen. The record that matched
    // may have been either, whichever side the search met first.
    if (r.name.Size() > 1) {
        const std::string_view rest = r.name.View().substr(1);
        if (Elem(i) == 8 && rest == "%$-oxy\xFCsulfanyl")
            SetName(r, std::string(1, char(r.name[0])) + "%$-\xFCsulfanyloxy");
        else if (Elem(i) == 16 && rest == "%$-\xFCsulfanyloxy")
            SetName(r, std::string(1, char(r.name[0])) + "%$-oxy\xFCsulfanyl");
    }
    if (bondOrder == 1) {
        Rename(r, "imine!imino", "amine!amino");
        Rename(r, "hydrazine!hydrazono", "hydrazine!hydrazino");
    }
    if (bondOrder == 2) {
        Rename(r, "hydrazine!hydrazino", "hydrazine!hydrazono");
        Rename(r, "%amino", "%imino");
    }
    if ((Is(r, "hydrazine!hydrazino") || Is(r, "hydrazine!hydrazono")) && i != r.endAtom1)
        std::swap(r.endAtom1, r.endAtom2);
    const int lead = r.name[0];
    if (r.name.Size() && OneOf(lead, {1, 2, 3, 12, 15, 17, 19})) {
        if (r.name[2] == '$') r.name.Erase(2, 2);
        std::string name = r.name.Str();
        if (bondOrder == 2) SetName(r, name + "idene");
        if (bondOrder == 3) SetName(r, name + "idyne");
    }
    if (r.name.Size() && (OneOf(lead, {11, 14, 16, 18, 32, 43, 45}) || InRange(lead, 21, 30)))
        SiliconHydrideEntry(r, i);
}

} // namespace

void ExpandNodeAtAtom(TreeBuilder& b, int parentKind, int index, NameTreeNode*& children, int atom) {
    EngineState& s = Engine();
    for (int i = 1; i <= s.AtomCount; ++i) {
        if (!Bond(atom, i) || b.visited.Has(i)) continue;
        // Principal groups hang on the root as its siblings; hydrogens and
        // other atoms outside rings, groups and chains make no node.
        const bool ring = s.RingAtoms.Has(i);
        const bool group = b.groupAtoms.Has(i) && !b.principalAtoms.Has(i);
        if (!ring && !group && (b.principalAtoms.Has(i) || !b.chainCarbons.Has(i))) continue;
        b.metNewNeighbour = true;
        NameTreeNode node;
        node.parentAtom = uint8_t(atom);
        node.parentKind = uint8_t(parentKind);
        node.position = uint8_t(parentKind == kChainNode ? index : atom);
        node.childAtom = uint8_t(i);
        node.bondOrder = uint8_t(LinkOrder(atom, i));
        ChainCandidate* chain = nullptr;
        if (ring) {
            node.kind = kRingSystemNode;
            node.record = RingSystemOfAtom(i, s.RingParentList);
        } else if (!group) {
            chain = SelectSubstituentChain(b, i, b.hashGroup && b.hashNeighbours.Has(i), atom);
            if (!chain || chain->atoms.Empty()) {
                delete chain;
                continue;
            }
            node.kind = kChainNode;
            node.record = chain;
        }
        if (group) {
            node.kind = kGroupNode;
            if (b.attachmentSeen.Has(atom) && (Elem(i) != 6 || b.attachmentSeen.Has(0)))
                NameGroupPrefixAtAtom(b, i, atom);
            GroupRecord* r = GroupRecordOfAtom(i, s.GroupList);
            node.record = r;
            // The phosphorus or sulfur of an ylide is a phosphanylidene or
            // sulfanylidene prefix only on the atom it is double-bonded to;
            // reached through one of its single bonds it would cite another
            // structure (methylene-triphenyl-phosphane as a methylene-
            // diphenyl-phosphanylidene on a benzene).
            if (r && node.bondOrder != 2 &&
                (EntryIs(*r, "%\xFC$l%5&-phosphanylidene") || EntryIs(*r, "%\xFC$l%4&-sulfanylidene") ||
                 EntryIs(*r, "%\xFCoxo-$l%6&-sulfanylidene")))
                Fail(kUnplacedAtom);
            // A sulfanylideneamino or phosphanylideneamino prefix is cited
            // from its nitrogen alone.
            if (r && Elem(i) != 7 &&
                (EntryIs(*r, "%\xFCoxo-$l%6&-sulfanylideneamino") || EntryIs(*r, "%\xFC$l%4&-sulfanylideneamino") ||
                 EntryIs(*r, "%\xFC$l%5&-phosphanylideneamino")))
                Fail(kUnplacedAtom);
            if (r) AdjustGroupEntry(b, *r, i, atom, parentKind, node.bondOrder);
        }
        if (s.ErrorFlag || b.nodeCount >= kMaxTreeNodes) {
            delete chain;
            if (!s.ErrorFlag) Fail(kTooManyTreeNodes);
            FreeNodeList(children);
            return;
        }
        AppendNameTreeNode(children, node, b.nodeCount);
    }
}

} // namespace tavlex
