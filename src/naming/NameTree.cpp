// The name tree of a component: root and principal-group siblings, the group
// pass that sorts atoms into groups and chains, the expansion of every node,
// the naming order of the node stack and the restoration of moved bonds.
#include "naming/NameTree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "naming/GroupPerception.h"
#include "naming/GroupPrefixes.h"
#include "naming/NodeTexts.h"

namespace tavlex {

using namespace prefix;

// Builds the tree of name parts for one component and leaves its nodes on NameNodeStack in naming
// order. BuildNameTree makes the root and its siblings first, while the group records still list
// their attachment atoms; GroupPass then strips those atoms and sorts the rest into the sets of a
// TreeBuilder. ExpandTree uses these sets to hang children on each node, and RestoreBonds finally
// undoes the bond marks. Engine state and the TreeBuilder are shared by the steps, so their order
// matters. A failure goes through Fail, and the steps that follow stop early.
bool IsCarbonicDiesterClass(int groupClass) {
    return InRange(groupClass, 42, 54);
}

// Together with IsCarbonicDiesterClass this decides in FunctionalParentNodes whether a class gets
// a further node for each ester chalcogen after the first.
bool IsOxoacidDiesterClass(int groupClass) {
    return OneOf(groupClass, {37, 65, 66, 75, 77});
}

namespace {

// The four ranges are tested again, without the nine single codes, in FunctionalParentNodes; the
// nine codes are those of AmideNitrogenCode. A class added here must be placed in the matching one
// of these two lists as well.
bool InAcidSet(int code) {
    return InRange(code, 23, 25) || InRange(code, 55, 64) || InRange(code, 71, 74) || InRange(code, 80, 83) ||
           OneOf(code, {88, 90, 102, 103, 108, 109, 114, 115, 122});
}

bool AmideNitrogenCode(int code) {
    return OneOf(code, {88, 90, 102, 103, 108, 109, 114, 115, 122});
}

// These classes are kept from setting EthaneLocantsOmittable in ShortChainFlags.
bool ImineCode(int code) {
    return InRange(code, 8, 11) || code == 127 || InRange(code, 144, 148);
}

// The functional parent is expanded at its selected atoms only.
bool ExpandsSelectedAtoms(const GroupRecord& g) {
    // The answer depends on endAtom1 and groupClass, which FunctionalParentNodes changes later, so
    // it holds for the record as it stands at the time of the call.
    return g.parentAtom == 0 || (InRange(g.groupClass, 19, 22) && AttachmentCount(g)) ||
           (InAcidSet(g.groupClass) && g.endAtom1 != 0);
}

bool IsAttachment(const GroupRecord& g, int atom) {
    for (int k = 0; k < AttachmentCount(g); ++k)
        if (g.attachments[size_t(k)] == atom) return true;
    return false;
}

// NameParts is filled from slot 1 and the first null slot ends the list, so a gap would hide the
// groups behind it.
std::vector<GroupRecord*> PrincipalGroups() {
    std::vector<GroupRecord*> groups;
    for (size_t k = 1; k < Engine().NameParts.size() && Engine().NameParts[k]; ++k)
        groups.push_back(Engine().NameParts[k]);
    return groups;
}

// Gives the head of the candidate list without unlinking it. A null head ends in
// kTreeInternalError in BuildRootLevel.
ChainCandidate* ParentChain() {
    return Engine().ChainCandidateList;
}

// Codes 5 and 6 mark a moved bond: the order 1 or 2 plus 4, as RehangFormamideBonds writes it.
int MarkedBondsAt(int atom) {
    int n = 0;
    for (int j = 1; j <= Engine().AtomCount; ++j)
        n += Bond(atom, j) == 5 || Bond(atom, j) == 6;
    return n;
}

// Several class-193 groups on one atom with more than two marked bonds.
bool TooManyMarkedBonds(const std::vector<GroupRecord*>& groups) {
    int marked = 0;
    bool duplicate = false;
    std::vector<int> seen;
    for (const GroupRecord* g : groups) {
        // The sum runs over groups, not over distinct atoms: two groups on an atom with two marked
        // bonds give 2 + 2 = 4, which is above the limit, while one marked bond gives 2 and
        // passes.
        marked += MarkedBondsAt(g->parentAtom);
        duplicate = duplicate || std::find(seen.begin(), seen.end(), g->parentAtom) != seen.end();
        seen.push_back(g->parentAtom);
    }
    return marked > 2 && duplicate;
}

// Makes one sibling of the root for each principal group. Under a ring the position is the atom
// number itself; under a chain it is looked up by the atom's place in the chain, and a group whose
// parentAtom is not in the chain keeps the node's default position.
void PrincipalGroupNodes(TreeBuilder& b, NameTreeNode& root, const std::vector<GroupRecord*>& groups,
                         NameTreeNode*& list) {
    const EngineState& s = Engine();
    for (GroupRecord* g : groups) {
        NameTreeNode node;
        node.kind = kGroupNode;
        node.record = g;
        if (root.kind == kRingSystemNode) {
            node.position = node.parentAtom = g->parentAtom;
            node.parentKind = kRingSystemNode;
        } else {
            const ChainCandidate& chain = *static_cast<ChainCandidate*>(root.record);
            for (size_t e = 0; e < chain.atoms.Size(); ++e)
                if (chain.atoms[e] == g->parentAtom) {
                    // ExpandChain takes the positions of the root chain's children from the same
                    // table, so groups and substituents on one atom get the same number.
                    node.position = s.PrincipalAtoms[e];
                    node.parentAtom = chain.atoms[e];
                    break;
                }
            node.parentKind = kChainNode;
        }
        AppendNameTreeNode(list, node, b.nodeCount);
    }
}

// Locants of a two- or three-carbon parent chain with one principal group.
void ShortChainFlags(const ChainCandidate& chain, const GroupRecord& g) {
    EngineState& s = Engine();
    s.SingleGroupChainParent = 1;
    // The group's parent atom differs from the copy kept in the record.
    const bool moved = g.parentAtom != g.parentAtomCopy;
    if (chain.atoms.Size() == 2 && !ImineCode(g.groupClass)) {
        // The bond between the two carbons decides. A triple bond sets the flag outright, a double
        // bond needs a group atom that is itself double-bonded to the parent atom, and a single
        // bond needs a moved parent atom and an AssemblyState other than 2.
        switch (chain.bondCodes[0]) {
        case 1: s.EthaneLocantsOmittable = moved && s.AssemblyState != 2; break;
        case 2:
            for (int a : AtomsOf(g))
                if (Bond(a, g.parentAtom) == 2) s.EthaneLocantsOmittable = 1;
            break;
        case 3: s.EthaneLocantsOmittable = 1; break;
        default: break;
        }
    }
    const uint8_t second = chain.bondCodes[1];
    if (chain.atoms.Size() != 3 || (second != 2 && second != 3)) return;
    // Several groups of the kind set the flag without a look at their bonds.
    if (g.multiplicity > 1) {
        s.PropeneLocantsOmittable = 1;
        return;
    }
    // Adds up the bond codes between the parent atom and the group. One single bond gives 1 and
    // leaves the flags alone; one double bond gives 2, and a double with a single bond gives 3,
    // and both set the flag.
    int sum = 0;
    for (int a : AtomsOf(g))
        sum += Bond(g.parentAtom, a);
    if (sum <= 1) return;
    s.PropeneLocantsOmittable = 1;
    if (second == 3 && !ImineCode(g.groupClass)) s.EthaneLocantsOmittable = moved;
}

// Carries the result of FunctionalParentNodes to ExpandTree. With expand set, ExpandGroup opens
// selected atoms while there are some left; extraAtom takes an end atom found after the record's
// two slots are full, and 0 means none.
struct FunctionalParent {
    bool expand = false; // expandFunctionalParent
    int extraAtom = 0;
};

// End atoms of a functional parent of the ester form, counted at each attachment.
void CountEndAtoms(GroupRecord& g, FunctionalParent& f, bool& stopped) {
    // The count runs on over the attachments, so an atom bonded to two of them is counted twice.
    int count = 0;
    for (int k = 0; k < AttachmentCount(g); ++k) {
        const int t = g.attachments[size_t(k)];
        for (int a : AtomsOf(g)) {
            if (IsAttachment(g, a)) continue;
            if (Bond(a, t) != 1 && Bond(a, t) != 2) continue;
            // An amide nitrogen ends the scan of this attachment only, and the next attachment is
            // still scanned. The stopped flag stays set, however, and keeps the caller from adding
            // nodes for alcohol parts.
            if (AmideNitrogenCode(g.groupClass) && Elem(a) == 7) {
                stopped = true;
                break;
            }
            ++count;
            if (count == 1) g.endAtom1 = uint8_t(a);
            else if (count == 2) g.endAtom2 = uint8_t(a);
            else f.extraAtom = a;
        }
    }
}

// Chalcogens of the group bonded to an attachment (the ester oxygens, and
// the sulfurs of thio esters).
int EsterChalcogenCount(const GroupRecord& g) {
    int count = 0;
    for (int a : AtomsOf(g)) {
        if (IsAttachment(g, a) || !IsChalcogen(a)) continue;
        for (int k = 0; k < AttachmentCount(g); ++k)
            if (Bond(a, g.attachments[size_t(k)]) == 1) {
                // Leaving the inner loop at once counts a chalcogen that bridges two attachments a
                // single time.
                ++count;
                break;
            }
    }
    return count;
}

// Handles a root that is itself a group and adds the siblings that share its record, by the
// record's order: 2 and 4 open selected atoms, 3 becomes a formamide. The template is a copy, so
// changes to root.bondOrder made here reach the root alone.
void FunctionalParentNodes(TreeBuilder& b, NameTreeNode& root, NameTreeNode tmpl, FunctionalParent& f,
                           NameTreeNode*& list) {
    EngineState& s = Engine();
    GroupRecord& g = *static_cast<GroupRecord*>(root.record);
    if (!ExpandsSelectedAtoms(g)) return;
    // The root may carry bondOrder 13, which restricts ExpandGroup to a few elements. Siblings
    // start from 0 so that they open the selected atoms, and setting root.bondOrder to 0 further
    // down puts the root on that ordinary path too.
    tmpl.bondOrder = 0;
    const int code = g.groupClass;
    if (g.order == 2) {
        f.expand = true;
        tmpl.parentKind = kGroupNode;
        // End atoms are not counted for these classes; those already in the record are selected
        // below.
        if (InRange(code, 23, 25) || InRange(code, 55, 64) || InRange(code, 71, 74) || InRange(code, 80, 83)) {
            AppendNameTreeNode(list, tmpl, b.nodeCount);
        } else {
            bool stopped = false;
            CountEndAtoms(g, f, stopped);
            if (code == 39 || code == 40) {
                // Changed after CountEndAtoms, which still needs the original class. The local
                // code keeps the old value for the tests that follow.
                g.groupClass = 13;
                if (AttachmentCount(g) == 1 && Elem(g.endAtom1) == 7) root.bondOrder = 0;
                else if (AttachmentCount(g) == 1) AppendNameTreeNode(list, tmpl, b.nodeCount);
                // Two attachments need two nodes: the root, put on the ordinary path, opens one
                // selected atom and the added sibling the other.
                if (AttachmentCount(g) == 2) {
                    root.bondOrder = 0;
                    AppendNameTreeNode(list, tmpl, b.nodeCount);
                }
            } else if (code != 13 && !stopped) {
                // One node is added here and one more for each ester chalcogen after the first: a
                // carbonic diester with two ester oxygens gets 1 + 1 = 2 nodes, and a count of 0
                // or 1 leaves just this one.
                AppendNameTreeNode(list, tmpl, b.nodeCount);
                // Diesters of carbonic acid and its analogues, of the sulfur
                // and selenium oxoacids and of phosphonic acids, triesters of
                // phosphoric acid, its thio acids and its halide, amide and
                // pseudohalide acids: a part for each alcohol part.
                if (IsCarbonicDiesterClass(code) || IsOxoacidDiesterClass(code) ||
                    OneOf(code, {19, 20, 22, 85, 86, 87, 89, 91, 92, 121, 122}) || InRange(code, 93, 103))
                    for (int k = 1; k < EsterChalcogenCount(g); ++k)
                        AppendNameTreeNode(list, tmpl, b.nodeCount);
            }
        }
    } else if (g.order == 3) {
        // A carbamoyl chloride keeps its own suffix form.
        const std::string_view own = EntryText(g);
        // Keeps the text up to and including the first "%" and drops what follows. An entry with
        // no "%", or with nothing before it, takes the default name for its class.
        const size_t cut = own.find('%');
        if (cut != std::string_view::npos && cut > 0)
            SetName(g, std::string(own.substr(0, cut)) + "%");
        else
            SetName(g, code == 155 ? "thioformamide%" : "formamide%");
        // The substituents now hang on the carbon. As expand stays false for this order,
        // ExpandGroup opens the group's atoms without a selection.
        RehangFormamideBonds(b, g);
        root.bondOrder = 0;
    } else if (g.order == 4) {
        f.expand = true;
        // State 6 lets one node open several selected atoms in ExpandGroup and stops it from
        // writing link codes into bondOrder.
        s.AssemblyState = 6;
        AppendNameTreeNode(list, tmpl, b.nodeCount);
    }
    if (g.endAtom1) {
        if (InRange(g.groupClass, 134, 143) || g.groupClass == 156) root.bondOrder = 0;
        // Zero stands for an empty slot and is skipped. The end atoms must be copied before the
        // next line clears them in the record.
        for (int a : {f.extraAtom, int(g.endAtom1), int(g.endAtom2)})
            if (a) b.selectedAtoms.Add(a);
        if (InAcidSet(g.groupClass)) g.endAtom1 = g.endAtom2 = 0;
    }
}

// Any nonzero bond code counts, so a marked bond is a contact too.
bool HasNitrogenTouching(const GroupRecord& r, const AtomSet& set) {
    for (int a : AtomsOf(r))
        if (Elem(a) == 7)
            for (int j = 1; j <= Engine().AtomCount; ++j)
                if (set.Has(j) && Bond(a, j)) return true;
    return false;
}

constexpr int kSulfonylaminoClass = 149;

// True when a nitrogen of the group is bonded to one of its attachments.
bool NitrogenCarriesAttachment(const GroupRecord& r) {
    for (int a : AtomsOf(r))
        if (Elem(a) == 7)
            for (int k = 0; k < AttachmentCount(r); ++k)
                if (Bond(a, r.attachments[size_t(k)])) return true;
    return false;
}

// Isourea-type groups: atoms as [N1, X, N2, C], the busier nitrogen first.
void OrderIsoureaAtoms(GroupRecord& r) {
    // Relies on GroupPass having taken the attachments out of the atom list; a carbon attachment
    // left in it could be picked here as the central carbon.
    const int x = LastAtom(r, [](int a) { return IsChalcogen(a); });
    const int c = LastAtom(r, [](int a) { return Elem(a) == 6; });
    int n1 = 0, n2 = 0;
    for (int a : AtomsOf(r)) {
        if (a == x || a == c) continue;
        if (!n1) n1 = a;
        else if (!n2) n2 = a;
    }
    // A nitrogen with two neighbours goes before one with a single neighbour. On a tie the list
    // order stays and the marker records that the two are equal.
    const int m1 = Neighbours(n1), m2 = Neighbours(n2);
    if (m1 < m2) std::swap(n1, n2);
    if (m1 == m2) r.marker = 83;
    SetAtoms(r, {n1, x, n2, c});
    r.endAtom1 = r.endAtom2 = 0;
}

// The nitrogens of a guanidine by what they carry; the imino nitrogen, the
// one double-bonded to the carbon, is cited last (N'') whatever it carries,
// so that the name tells the drawn tautomer ("N''-methyl-guanidine").
void OrderGuanidineAtoms(GroupRecord& r) {
    int keys[3] = {0, 0, 0};
    uint8_t items[3] = {0, 0, 0};
    int n = 0, carbon = 0;
    for (int a : AtomsOf(r))
        if (Elem(a) != 7) carbon = a;
    int imino = 0;
    for (int a : AtomsOf(r)) {
        if (Elem(a) != 7) continue;
        // Takes the first nitrogen double-bonded to the carbon; a second one would be sorted with
        // the others.
        if (!imino && carbon && Bond(a, carbon) == 2) imino = a;
        else if (n < 2) {
            keys[n] = Neighbours(a);
            items[n++] = uint8_t(a);
        }
    }
    // Needs the imino nitrogen and exactly two others. Otherwise the three nitrogens are ranked
    // together by neighbour count below, starting again from n = 0.
    if (imino && n == 2) {
        SortDescendingPaired(keys, items, n);
        SetAtoms(r, {items[0], items[1], uint8_t(imino), carbon});
        r.marker = 51;
        return;
    }
    n = 0;
    for (int a : AtomsOf(r))
        if (Elem(a) == 7 && n < 3) {
            keys[n] = Neighbours(a);
            items[n++] = uint8_t(a);
        }
    SortDescendingPaired(keys, items, n);
    SetAtoms(r, {items[0], items[1], items[2], carbon});
    // The marker tells how the sorted counts tie: 2,1,1 gives 80, 2,2,1 gives 51 and 2,2,2 gives
    // 83. Three different counts leave the marker as it was.
    if (keys[1] < keys[0] && keys[1] == keys[2]) r.marker = 80;
    if (keys[1] == keys[0] && keys[1] > keys[2]) r.marker = 51;
    if (keys[0] == keys[1] && keys[1] == keys[2]) r.marker = 83;
}

// Reduces each record to its own atoms and fills attachmentSeen, groupAtoms and specialGroupAtoms.
// It must run after the root level is built, since CountEndAtoms and RehangFormamideBonds read the
// attachments out of the same atom lists.
void GroupPass(TreeBuilder& b) {
    for (GroupRecord* r = Engine().GroupList; r; r = r->next) {
        const int code = r->groupClass;
        // These classes count their attachments as seen for orders 2 to 4 only, while those in
        // seenAlways do so whatever the order.
        const bool familyForm = code <= 175 &&
                                (InRange(code, 1, 25) || InRange(code, 42, 66) || InRange(code, 71, 75) ||
                                 InRange(code, 80, 122) || InRange(code, 144, 147) || InRange(code, 149, 155) ||
                                 InRange(code, 166, 171)) &&
                                InRange(r->order, 2, 4);
        const bool seenAlways = InAcidSet(code) || OneOf(code, {127, 148, 175, 179, 184, 186, 188, 190, 197}) ||
                                InRange(code, 156, 165);
        const int attachments = AttachmentCount(*r);
        if (familyForm || seenAlways)
            for (int k = 0; k < attachments; ++k)
                b.attachmentSeen.Add(r->attachments[size_t(k)]);
        bool imineNitrogen = false;
        // attachmentSeen grows along the list, so the answer depends on this record's attachments
        // and on those of the records before it. The order of GroupList therefore matters.
        if (InRange(code, 8, 11) && attachments && HasNitrogenTouching(*r, b.attachmentSeen)) imineNitrogen = true;
        const bool outerSeen = imineNitrogen || ((InRange(code, 19, 25) || code == 127) && attachments) ||
                               (InAcidSet(code) && r->parentAtom != 0) || (code == 179 && AtomCount(*r) > 1) ||
                               (code == 175 && AtomCount(*r) > 2);
        if (outerSeen) {
            b.attachmentSeen.Add(r->parentAtom);
            b.attachmentSeen.Add(0);
        }
        if (code == 197) b.attachmentSeen.Add(r->parentAtom);
        // A sulfonylamino group whose nitrogen carries a second group is
        // split at its nitrogen whichever of the nitrogen's groups the
        // perception took for the parent side: the amino then cites both
        // ("(benzenesulfonyl-methyl-amino)-acetic acid").
        if (code == kSulfonylaminoClass && r->parentAtom && r->parentAtom <= Engine().AtomCount &&
            NitrogenCarriesAttachment(*r))
            b.attachmentSeen.Add(r->parentAtom);
        // Atoms of a special group stay in groupAtoms, yet ChainCarbons gives their carbons back
        // to the chains. Which classes qualify depends on whether the record has attachments.
        const bool special = attachments ? code == 175 || code == 127 || (InRange(code, 8, 11) && imineNitrogen)
                                         : OneOf(code, {172, 173, 175, 176, 177, 178});
        std::vector<int> kept;
        for (int a : AtomsOf(*r)) {
            // An attachment belongs to the neighbouring part. Put into groupAtoms, it would be
            // missing from the chain carbons.
            if (IsAttachment(*r, a)) continue;
            kept.push_back(a);
            b.groupAtoms.Add(a);
            if (special) b.specialGroupAtoms.Add(a);
        }
        SetAtoms(*r, kept);
        // The two orderings write fixed slots, nitrogens and carbon in set places, so they come
        // after the list has been cut to the group's own atoms.
        if (InRange(code, 157, 164)) OrderIsoureaAtoms(*r);
        if (code == 165) OrderGuanidineAtoms(*r);
    }
}

// Collects the carbons that chains may use. An atom outside rings and groups must be carbon or
// hydrogen, or the run fails, because no node could name it.
bool ChainCarbons(TreeBuilder& b) {
    const EngineState& s = Engine();
    b.chainCarbons.Clear();
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (s.RingAtoms.Has(a) || b.groupAtoms.Has(a)) continue;
        if (Elem(a) != 1 && Elem(a) != 6) {
            Fail(kUnplacedAtom);
            return false;
        }
        b.chainCarbons.Add(a);
    }
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (b.specialGroupAtoms.Has(a)) b.chainCarbons.Add(a);
        // Comes after the Add so that the heteroatoms of special groups, and the hydrogens let
        // through above, drop out again.
        if (Elem(a) != 6) b.chainCarbons.Remove(a);
    }
    return true;
}

uint8_t LinkCode(const GroupRecord& g, int a) {
    switch (Elem(a)) {
    case 8:
        // An oxygen bonded to another oxygen of the same group gets a code of its own, so a peroxy
        // link is told apart from a plain ester oxygen.
        for (int o : AtomsOf(g))
            if (o != a && Elem(o) == 8 && Bond(a, o)) return 177;
        return 61;
    case 16: return 94;
    case 34: return 178;
    case 52: return 179;
    default: return 0;
    }
}

// Marks the whole ring as visited before its first atom is opened, so that a ring neighbour
// already counts as visited. The index passed on is the atom's place in atomList, counted from 1.
void ExpandRing(TreeBuilder& b, NameTreeNode*& children, const RingParent& ring) {
    b.hashGroup = false;
    const AtomSet atoms = RingParentAtoms(ring);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (atoms.Has(a)) b.visited.Add(a);
    for (size_t i = 0; i < ring.atomList.Size() && !Engine().ErrorFlag; ++i)
        ExpandNodeAtAtom(b, kRingSystemNode, int(i + 1), children, ring.atomList[i]);
}

void ExpandChain(TreeBuilder& b, NameTreeNode*& children, const ChainCandidate& chain, bool root) {
    b.hashGroup = false;
    for (size_t i = 0; i < chain.atoms.Size(); ++i) {
        // Takes the chain's atoms out of the free carbons before any branch is opened, so that
        // they are no longer on offer for a branch.
        b.chainCarbons.Remove(chain.atoms[i]);
        b.visited.Add(chain.atoms[i]);
    }
    for (size_t i = 0; i < chain.atoms.Size() && !Engine().ErrorFlag; ++i) {
        const int a = chain.atoms[i];
        // An unsubstituted atom is still opened when a marked bond leads from it to an atom not
        // yet visited; skipping it would lose a part moved there.
        if (!chain.substituted[i] && !HasMarkedBondOutside(b.visited, a)) continue;
        const int index = root ? Engine().PrincipalAtoms[i] : int(i + 1);
        ExpandNodeAtAtom(b, kChainNode, index, children, a);
    }
}

void ExpandGroup(TreeBuilder& b, NameTreeNode*& children, NameTreeNode& k, const FunctionalParent& f) {
    EngineState& s = Engine();
    GroupRecord& g = *static_cast<GroupRecord*>(k.record);
    b.hashGroup = g.name[0] == '#' || g.name[1] == '#';
    const std::vector<int> atoms = AtomsOf(g);
    for (int a : atoms)
        b.visited.Add(a);
    // Opens just the phosphorus and arsenic atoms, and nitrogen for the listed classes.
    // selectedAtoms is left alone, so the siblings on the same record find their atoms still
    // there.
    if (k.bondOrder == 13) {
        const bool nitrogenToo = InRange(g.groupClass, 55, 64) || InRange(g.groupClass, 71, 74) ||
                                 InRange(g.groupClass, 80, 83) || AmideNitrogenCode(g.groupClass);
        for (size_t i = 0; i < atoms.size() && !s.ErrorFlag; ++i) {
            const int a = atoms[i];
            if (b.groupAtoms.Has(a) && (Elem(a) == 15 || Elem(a) == 33 || (Elem(a) == 7 && nitrogenToo)))
                ExpandNodeAtAtom(b, kGroupNode, int(i + 1), children, a);
        }
        return;
    }
    bool firstSelected = true;
    for (size_t i = 0; i < atoms.size() && !s.ErrorFlag; ++i) {
        const int a = atoms[i];
        if (!b.groupAtoms.Has(a) || a == g.parentAtom) continue;
        // Sibling nodes share one record and take one selected atom each. With atoms 5 and 7
        // selected, in that order, the first node opens 5 and skips 7, and the second finds 5 gone
        // and opens 7. Once the set is empty the restriction no longer applies.
        if (f.expand && !b.selectedAtoms.EmptyOfAtoms()) {
            if (!b.selectedAtoms.Has(a) || !(firstSelected || s.AssemblyState == 6)) continue;
            b.selectedAtoms.Remove(a);
            if (InAcidSet(g.groupClass)) g.attachmentCount = 13;
            firstSelected = false;
        }
        // Cleared for each atom, since the test after the call would otherwise act on the result
        // of an earlier atom.
        b.metNewNeighbour = false;
        ExpandNodeAtAtom(b, kGroupNode, int(i + 1), children, a);
        // The functional parent's own nodes (no child atom: the acid and its
        // ester parts) take the element of their ester bond; a group within
        // a substituent keeps its bond order, or a hydroxyimino on a
        // phosphonic ester's carbon would lose its double bond's E/Z.
        if (f.expand && b.metNewNeighbour && s.AssemblyState != 6 && k.childAtom == 0) k.bondOrder = LinkCode(g, a);
    }
}

// Expands every node, breadth along siblings and depth through the stack.
void ExpandTree(TreeBuilder& b, NameTreeNode* root, const FunctionalParent& f) {
    EngineState& s = Engine();
    s.NameNodeStack.count = 0;
    NameTreeNode* k = root;
    while (k || s.NameNodeStack.count) {
        // Finishes a whole sibling list before any child list, so the nodes of the functional
        // parent take their selected atoms before a group deeper in the tree is opened.
        for (; k; k = k->nextSibling) {
            NameTreeNode* children = nullptr;
            if (!k->record) Fail(kTreeInternalError);
            else if (k->kind == kRingSystemNode) ExpandRing(b, children, *static_cast<RingParent*>(k->record));
            else if (k->kind == kChainNode) ExpandChain(b, children, *static_cast<ChainCandidate*>(k->record), k == root);
            else ExpandGroup(b, children, *k, f);
            if (s.ErrorFlag) {
                // The new children are not linked to the tree yet, so they must be freed here or
                // they would leak.
                FreeNodeList(children);
                return;
            }
            if (!children) continue;
            // Child labels are one character longer than the parent's, so a parent already at
            // kMaxLabel cannot have children.
            if (k->label.Size() >= kMaxLabel) {
                Fail(kTreeTooDeep);
                FreeNodeList(children);
                return;
            }
            // "@" comes just before "A" in the character set: the children of "A" start from "A@"
            // and become "AA", "AB" and so on.
            LabelChildNodes(k->label.Str() + "@", children);
            k->firstChild = children;
            PushNode(s.NameNodeStack, children);
        }
        if (s.NameNodeStack.count) k = PopNode(s.NameNodeStack);
    }
}

// Every marked bond goes; every saved bond (chain naming's log in NameText
// and the build's own moves) comes back as 7 or 8. The counts must agree.
void RestoreBonds(const TreeBuilder& b) {
    EngineState& s = Engine();
    // With ParentKind 18 NameText is neither read as a bond log nor cleared. Otherwise it holds
    // three bytes for each bond: two atoms and the old order.
    const bool logged = s.ParentKind != 18;
    if (logged && s.NameText.Size() % 3) {
        Fail(kTreeInternalError);
        return;
    }
    std::vector<std::array<uint8_t, 3>> saved;
    for (size_t k = 0; logged && k + 2 < s.NameText.Size(); k += 3)
        saved.push_back({s.NameText[k], s.NameText[k + 1], s.NameText[k + 2]});
    saved.insert(saved.end(), b.movedBonds.begin(), b.movedBonds.end());
    std::vector<std::pair<int, int>> marked;
    for (int a = 1; a <= s.AtomCount; ++a)
        for (int c = a + 1; c <= s.AtomCount; ++c)
            if (Bond(a, c) == 5 || Bond(a, c) == 6) marked.push_back({a, c});
    if (marked.size() != saved.size()) {
        Fail(kTreeInternalError);
        return;
    }
    // The marks are cleared in a pass of their own, so that a saved bond written back is not wiped
    // by a later clear. A nitrogen bond of order 1 moved to the carbon as 5 ends with the carbon
    // bond at 0 and the nitrogen bond at 7.
    for (const auto& [a, c] : marked)
        SetBond(a, c, 0);
    for (const auto& t : saved)
        SetBond(t[0], t[1], uint8_t(t[2] + 6));
    if (logged) s.NameText.Clear();
}

// Picks the root's kind and record from ParentKind and clears ordinary for a group root, which
// gets its siblings from FunctionalParentNodes. The record may come back null, and the caller
// checks for that.
NameTreeNode RootTemplate(bool& ordinary) {
    EngineState& s = Engine();
    NameTreeNode root;
    ordinary = true;
    const int kind = s.ParentKind;
    if (kind == 0 || kind == 1 || kind == 5) {
        root.kind = root.parentKind = kRingSystemNode;
        root.record = s.ParentRing;
    } else if (kind == 18) {
        ordinary = false;
        root.kind = root.parentKind = kGroupNode;
        GroupRecord* g = s.NameParts[1];
        root.record = g;
        if (!g) return root;
        if (g->name == "carbodiimide%\xFC" "iminomethyleneamino" || g->name == "cyanamide%\xFC" "cyanoamino") {
            // Class 0 lies in none of the class ranges tested here, so GroupPass treats these
            // records as plain groups. The number of records reset comes from the multiplicity of
            // the first one in the list.
            const int m = s.GroupList ? s.GroupList->multiplicity : 0;
            int k = 0;
            for (GroupRecord* r = s.GroupList; r && k < m; r = r->next, ++k)
                r->groupClass = 0;
        }
        if (!InRange(g->groupClass, 157, 165) && ExpandsSelectedAtoms(*g)) root.bondOrder = 13;
    } else {
        root.kind = root.parentKind = kChainNode;
        root.record = ParentChain();
    }
    return root;
}

// Builds the root and its root-level siblings; false on failure.
bool BuildRootLevel(TreeBuilder& b, FunctionalParent& f) {
    EngineState& s = Engine();
    bool ordinary = true;
    const NameTreeNode tmpl = RootTemplate(ordinary);
    if (!tmpl.record) {
        Fail(kTreeInternalError);
        return false;
    }
    NameTreeNode* root = AppendNameTreeNode(s.NameTreeRoot, tmpl, b.nodeCount);
    root->label.Assign("A");
    const std::vector<GroupRecord*> groups = ordinary ? PrincipalGroups() : std::vector<GroupRecord*>{};
    NameTreeNode* list = nullptr;
    if (ordinary) {
        // Only the first group's class is tested, and a nonzero AssemblyFlags[2] turns the check
        // off.
        if (!groups.empty() && groups[0]->groupClass == 193 && !s.AssemblyFlags[2] && TooManyMarkedBonds(groups)) {
            Fail(kTooManyMarkedBonds);
            return false;
        }
        PrincipalGroupNodes(b, *root, groups, list);
        if (root->kind == kChainNode && groups.size() == 1)
            ShortChainFlags(*static_cast<ChainCandidate*>(root->record), *groups[0]);
    } else {
        FunctionalParentNodes(b, *root, tmpl, f, list);
    }
    if (list) {
        // The root holds "A", so its siblings become "B", "C" and so on. The first letter of a
        // label thus tells which root-level node a part descends from, and GroupStackByTree relies
        // on it.
        LabelChildNodes("A", list);
        // Linked before ErrorFlag is tested, so the siblings hang on NameTreeRoot even when this
        // level fails.
        root->nextSibling = list;
    }
    return !s.ErrorFlag;
}

} // namespace

// Copies the template's data but not its label or links, so a node already in a tree can serve as
// template. The new node goes to the end of the list, and the list owns it.
NameTreeNode* AppendNameTreeNode(NameTreeNode*& list, const NameTreeNode& tmpl, int& counter) {
    auto* node = new NameTreeNode;
    node->position = tmpl.position;
    node->parentAtom = tmpl.parentAtom;
    node->parentKind = tmpl.parentKind;
    node->bondOrder = tmpl.bondOrder;
    node->childAtom = tmpl.childAtom;
    node->kind = tmpl.kind;
    node->record = tmpl.record;
    NameTreeNode** end = &list;
    while (*end)
        end = &(*end)->nextSibling;
    *end = node;
    ++counter;
    return node;
}

void LabelChildNodes(std::string_view label, NameTreeNode* list) {
    std::string text(label.substr(0, kMaxLabel + 1));
    for (NameTreeNode* n = list; n; n = n->nextSibling) {
        // The last character is raised before each label is written, so the text passed in must
        // end one character before the first label wanted. An empty text gives empty labels.
        if (!text.empty()) text.back() = char(text.back() + 1);
        n->label.Assign(text);
    }
}

// Frees the listed nodes with their descendants, using a work list instead of recursion, and sets
// the caller's pointer to null.
void FreeNodeList(NameTreeNode*& list) {
    std::vector<NameTreeNode*> work;
    for (NameTreeNode* n = list; n; n = n->nextSibling)
        work.push_back(n);
    list = nullptr;
    while (!work.empty()) {
        NameTreeNode* node = work.back();
        work.pop_back();
        for (NameTreeNode* c = node->firstChild; c; c = c->nextSibling)
            work.push_back(c);
        // A chain node owns its record, so two nodes must not share one. Ring and group records
        // are left alone.
        if (node->kind == kChainNode) delete static_cast<ChainCandidate*>(node->record);
        delete node;
    }
}

// Exchanges only on a strictly smaller key, so equal keys keep their order: keys 1,2,2 with items
// a,b,c become 2,2,1 with b,c,a.
void SortDescendingPaired(int* keys, uint8_t* items, int n) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < n; ++i)
            if (keys[i] < keys[i + 1]) {
                std::swap(keys[i], keys[i + 1]);
                std::swap(items[i], items[i + 1]);
                exchanged = true;
            }
    }
}

// Reverses the order of the runs that share a first letter but keeps the order within each run.
// From bottom to top, A1 A2 B1 B2 becomes B1 B2 A1 A2, and letter is then "B", taken from the
// bottom slot. Slots count from 1.
void GroupStackByTree(NodeStack& stack, uint8_t& letter) {
    NodeStack out;
    auto first = [](const NameTreeNode* n) { return n->label[0]; };
    while (stack.count) {
        const uint8_t tree = first(stack.slots[stack.count]);
        NodeStack run;
        while (stack.count) {
            NameTreeNode* n = PopNode(stack);
            if (first(n) != tree) {
                // This node opens the next run, so it goes back on the stack for the outer loop.
                PushNode(stack, n);
                break;
            }
            // Popping into run and then out of it turns the nodes round twice, which restores
            // their original order.
            PushNode(run, n);
        }
        while (run.count)
            PushNode(out, PopNode(run));
    }
    stack = out;
    if (stack.count) letter = first(stack.slots[1]);
}

bool HasMarkedBondOutside(const AtomSet& visited, int atom) {
    for (int j = 1; j <= Engine().AtomCount; ++j)
        if ((Bond(atom, j) == 5 || Bond(atom, j) == 6) && !visited.Has(j)) return true;
    return false;
}

// Moves the substituents from the nitrogen to the carbon for the time of naming and logs each move
// for RestoreBonds. With no carbon or no nitrogen among the group's own atoms no bond moves, but
// the attachments are still dropped.
void RehangFormamideBonds(TreeBuilder& b, GroupRecord& record) {
    std::vector<int> rest;
    for (int a : AtomsOf(record))
        if (!IsAttachment(record, a)) rest.push_back(a);
    int carbon = 0, nitrogen = 0;
    for (int a : rest) {
        if (Elem(a) == 6) carbon = a;
        if (Elem(a) == 7) nitrogen = a;
    }
    for (int k = 0; k < AttachmentCount(record) && carbon && nitrogen; ++k) {
        const int t = record.attachments[size_t(k)];
        const uint8_t v = Bond(nitrogen, t);
        // Only plain single and double bonds move; they become 5 and 6 on the carbon.
        if (v != 1 && v != 2) continue;
        SetBond(nitrogen, t, 0);
        SetBond(carbon, t, uint8_t(v + 4));
        b.movedBonds.push_back({uint8_t(nitrogen), uint8_t(t), v});
    }
    // Done after the loop, which still reads the attachments.
    record.attachmentCount = 0;
    std::sort(rest.begin(), rest.end());
    SetAtoms(record, rest);
}

// Runs after GroupPass, so the atoms of the pieces split off here are already in groupAtoms, and
// before the tree is expanded, so that they can get nodes of their own.
void SplitSiliconAndCyanamideGroups(const TreeBuilder& b, GroupRecord* list) {
    // The records are gathered first, so the walk covers just those present at the start and not
    // the pieces appended on the way.
    std::vector<GroupRecord*> records;
    for (GroupRecord* r = list; r; r = r->next)
        records.push_back(r);
    auto piece = [](int atom, const char* name) {
        GroupRecord p = ResetPrefixRecord();
        p.multiplicity = 1;
        SetAtoms(p, {atom});
        SetName(p, name);
        Append(p);
    };
    auto heteroName = [](int atom) -> const char* {
        const int n = Neighbours(atom);
        switch (Elem(atom)) {
        case 7: return "%amino";
        case 8: return n == 1 ? "%hydroxy" : "%oxy";
        default: return n == 1 ? "%mercapto" : "%sulfanyl";
        }
    };
    for (GroupRecord* r : records) {
        // Principal groups keep their form. With ParentKind 18 principalAtoms is empty, so only
        // the marker can hold a record back.
        const bool free = !b.principalAtoms.Has(r->atoms[0]) && r->marker != 89;
        const bool silicon = (r->name[0] == 31 && AtomCount(*r) > 1) ||
                             ((r->name == "silanol%hydroxysilanyl" || r->name == "silanediamine%diaminosilanyl") &&
                              free);
        if (silicon) {
            // Nitrogen, oxygen and sulfur atoms each become a piece, and what stays in the record
            // is the remaining atom.
            int keep = 0;
            for (int a : AtomsOf(*r)) {
                if (OneOf(Elem(a), {7, 8, 16})) piece(a, heteroName(a));
                else keep = a;
            }
            SetAtoms(*r, {keep});
            SetName(*r, std::string(1, char(r->name[0])) + "%\xFC" + "silanyl"); // keeps the code byte
            r->endAtom1 = r->endAtom2 = 0;
        } else if (r->name == "cyanamide%\xFC" "cyanoamino" && free) {
            int carbon = 0, nitrile = 0;
            for (int a : AtomsOf(*r)) {
                if (Elem(a) != 7) {
                    carbon = a;
                    continue;
                }
                bool triple = false;
                for (int o : AtomsOf(*r))
                    triple = triple || Bond(a, o) == 3;
                // The nitrogen with a triple bond inside the group stays with the carbon as cyano;
                // another nitrogen is split off as amino.
                if (triple) nitrile = a;
                else piece(a, "%amino");
            }
            SetAtoms(*r, {carbon, nitrile});
            SetName(*r, "%cyano");
            r->endAtom1 = r->endAtom2 = 0;
        }
        if (Engine().ErrorFlag) return;
    }
}

namespace {

bool BareSubstituentGroup(const NodeStack& stack) {
    for (int k = 1; k <= stack.count; ++k) {
        const NameTreeNode& n = *stack.slots[size_t(k)];
        // A label of one character belongs to the root or one of its siblings, which are not cited
        // as substituents, so an empty prefix is allowed there.
        if (n.kind != kGroupNode || n.label.Size() < 2) continue;
        const std::string_view entry = static_cast<const GroupRecord*>(n.record)->name.View();
        const size_t separator = entry.find_first_of(kGroupSeparators);
        if (separator == std::string_view::npos) continue;
        const std::string_view prefix = entry.substr(separator + 1);
        if (prefix.empty() || prefix == "\xFC") return true;
    }
    return false;
}

} // namespace

// Resets the flags and the stack first, so results of an earlier component do not carry over. On
// failure it returns at once and leaves the nodes built so far on NameTreeRoot.
void BuildNameTree() {
    EngineState& s = Engine();
    s.EthaneLocantsOmittable = s.SingleGroupChainParent = s.PropeneLocantsOmittable = 0;
    s.NameTreeRoot = nullptr;
    s.NameNodeStack.count = 0;
    s.LastComponentLetter = 'A';
    TreeBuilder b;
    FunctionalParent f;
    if (!BuildRootLevel(b, f)) return;
    GroupPass(b);
    if (s.ParentKind != 18)
        for (const GroupRecord* g : PrincipalGroups())
            for (int a : AtomsOf(*g))
                b.principalAtoms.Add(a);
    SplitSiliconAndCyanamideGroups(b, s.GroupList);
    if (s.ErrorFlag || !ChainCarbons(b)) return;
    ExpandTree(b, s.NameTreeRoot, f);
    if (s.ErrorFlag) return;
    // An atom that no node reached (a part not bonded to the parent) would
    // be left out of the name.
    for (int a = 1; a <= s.AtomCount; ++a)
        if (s.AtomElement[size_t(a)] != 1 && !b.visited.Has(a)) {
            Fail(kUnplacedAtom);
            return;
        }
    // ExpandTree used this stack for pending child lists; from here on it holds the nodes in
    // naming order.
    s.NameNodeStack.count = 0;
    PushTree(s.NameTreeRoot, s.NameNodeStack);
    // Regrouping is needed only when the top node is outside the root's own tree. Otherwise
    // LastComponentLetter keeps the "A" set at the start.
    if (s.NameNodeStack.count && s.NameNodeStack.slots[s.NameNodeStack.count]->label[0] != 'A')
        GroupStackByTree(s.NameNodeStack, s.LastComponentLetter);
    // Must follow the expansion, which finds moved parts through their marked bonds.
    RestoreBonds(b);
    // A substituent group without a prefix form would leave the name without
    // its atoms ("4-methyl-benzoic acid" for a diester on the ring).
    if (BareSubstituentGroup(s.NameNodeStack)) Fail(kUnplacedAtom);
}

} // namespace tavlex
