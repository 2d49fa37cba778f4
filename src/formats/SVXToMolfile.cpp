/*
 * Turns the drawn objects of a document's first page into the molfile model, as one molfile or as
 * the members of a reaction file. A builder walks each fragment in passes: nodes become numbered
 * atoms, bonds are joined through the map from object IDs to atom numbers, and nodes that hold
 * fragments of their own are then expanded into the same table. Bonds that cannot yet find both
 * atoms are kept in a list shared by the builder's tables and replayed once the fragments are
 * converted. Bracketed groups come after that replay, because they look up finished atoms and
 * bonds. Scaling and centring come last, over the coordinates of a molfile's tables together.
 */
#include "formats/SVXToMolfile.h"

#include "formats/AromaticKekule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "core/kvIsotopes.h"
#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// A list of this many elements or more becomes an R-group instead of an atom list, so five
// elements stay a list and six do not. Excluding lists stay lists at any length.
constexpr size_t kLongElementList = 6;

struct MolfileIntPair {
    int32_t from, to;
};

// The first row that matches wins. A value without a row gives the caller's default, which is how
// a bond order of 1, absent from kBondTypes, still becomes type 1.
template <size_t N> int32_t MolfileLookup(const MolfileIntPair (&table)[N], int32_t from, int32_t otherwise)
{
    for (const MolfileIntPair& row : table)
        if (row.from == from) return row.to;
    return otherwise;
}

// The orders combine as bits: 3 is 1 + 2 and becomes type 5 (single or double), 129 is 128 + 1 and
// becomes type 6 (single or aromatic). Two different orders, 4 and 256, both end as a triple bond.
const MolfileIntPair kBondTypes[] = {{2, 2}, {3, 5}, {4, 3}, {256, 3}, {128, 4}, {129, 6}, {130, 7}, {-1, 8}};
// The molfile field uses 0 for "no query", so a count of zero ring bonds has to be written as -1.
// Values without a row fall back to 0 at the lookup.
const MolfileIntPair kMolfileRingBondCounts[] = {{0, -1}, {1, -2}, {2, 2}, {3, 3}, {4, 4}};
const MolfileIntPair kMolfileReactingCentres[] = {{1, 1}, {2, 4}, {3, 8}, {4, 12}, {5, 15}, {6, 2}};

struct UsageType {
    int32_t usage, type, subtype;
};
// Usages 6 to 9 share one S-group type and differ only in the subtype. A usage without a row keeps
// the generic type set before the search.
const UsageType kUsageTypes[] = {
    {3, kSgSRU, 0},       {4, kSgMON, 0},       {5, kSgMER, 0},       {6, kSgCOP, kSstCOP},
    {7, kSgCOP, kSstALT}, {8, kSgCOP, kSstRAN}, {9, kSgCOP, kSstBLO}, {10, kSgCRO, 0},
    {11, kSgGRA, 0},      {12, kSgMOD, 0},      {13, kSgCOM, 0},      {14, kSgMIX, 0},
    {15, kSgFOR, 0},      {16, kSgMUL, 0},      {17, kSgGEN, 0},      {18, kSgANY, 0},
};

// Labels are compared whole and by case. For the "R" form only the character after the R is
// tested, so "R1" and "R12" both match, while a bare "R" matches through the list.
bool IsPseudoAtomLabel(const std::string& label)
{
    static const char* const kLabels[] = {"L", "A", "*", "R", "Pol", "LP", "Lp", "lp"};
    for (const char* known : kLabels)
        if (label == known) return true;
    return label.size() >= 2 && label[0] == 'R' && label[1] >= '0' && label[1] <= '9';
}

// The ranges take in the lanthanides and actinides as well. The 0 that NumberOfSymbol gives for a
// symbol it does not know lies outside them.
bool IsTransitionMetal(int32_t number)
{
    return (number >= 21 && number <= 30) || (number >= 39 && number <= 48) ||
           (number >= 57 && number <= 80) || (number >= 89 && number <= 103);
}

// The lookup must use up the whole symbol. If it recognises only the beginning, the result is 0,
// so a longer pseudo-atom symbol does not pass for the element it starts with.
int32_t NumberOfSymbol(const std::string& symbol)
{
    char length = 0;
    const int number = Elements_LookupSymbol(symbol.c_str(), int(symbol.size()), &length, true);
    return size_t(length) == symbol.size() ? number : 0;
}

// Only a single text child counts as the label: a node with no text or with several gives an empty
// string, and callers treat it as unlabelled.
std::string LabelOf(const SVXObject& node)
{
    const SVXChildRange texts = node.FindChildrenByTag(SVXObj::Text);
    if (texts.size() != 1) return std::string();
    return static_cast<const SVXText&>(*texts.begin()->second).Text.str;
}

// The pointers are borrowed from the object's children, so the list must not outlive the document.
std::vector<const SVXFragment*> FragmentChildren(const SVXObject& object)
{
    std::vector<const SVXFragment*> list;
    for (const auto& entry : object.FindChildrenByTag(SVXObj::Fragment))
        list.push_back(static_cast<const SVXFragment*>(entry.second.get()));
    return list;
}

// Six significant digits without trailing zeros: 2.0 gives "2" and 2.5 gives "2.5".
std::string FormatNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Keeps the last two digits and pads with a zero: 7 gives "07" and 2031 gives "31". The second
// remainder brings negative values back into 0 to 99.
std::string MolfileTwoDigits(int32_t value)
{
    const int32_t v = ((value % 100) + 100) % 100;
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

double MolfileSquaredDistance(double x1, double y1, double x2, double y2)
{
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// One table being filled, with its maps.
struct TableBuild {
    // Borrowed. It must be set before the build is handed to the builder, and the table must stay
    // at the same address until its deferred bonds have been replayed.
    MDLConnTab* table = nullptr;
    std::map<int32_t, int32_t> bondMap;       // bond object ID -> bond number
    std::map<int32_t, int32_t> rgroupNumbers; // named group ID -> R-group number
};

// A bond whose ends were not all mapped while its superatom was expanded.
struct DeferredBond {
    const SVXBond* bond;
    // An index into m_supIndex and not into the S-groups: the superatom's record is stored only
    // after its bonds are converted, so it has no position yet when the bond is deferred.
    size_t supSlot;
    // The attachment counter as it stood when the bond was deferred. The replay needs it to pick
    // the same neighbour of the superatom.
    int32_t attachment;
    const SVXNode* superatom;
    // Points at the caller's TableBuild, so that object must live until WorkThroughDeferred has
    // run for it.
    TableBuild* build;
};

// One builder serves one molfile and its R-group list. The order of calls matters: ConvertFragment
// for the fragments, then WorkThroughDeferred, then ConvertBracketedGroup, which gives up on a
// group whose atoms or crossing bonds are not yet in the maps.
class MolfileBuilder {
public:
    MolfileBuilder(const SVXPage& page, std::vector<MDLRGroup>& rgroups) : m_page(page), m_rgroups(rgroups) {}

    void ConvertFragment(TableBuild& b, const SVXGroupOrFragment& fragment, const SVXNode* superatom);
    void ConvertBracketedGroup(TableBuild& b, const SVXBracketedGroup& group, int32_t parent);
    // Runs the deferred bonds of one table (all tables when none is given).
    void WorkThroughDeferred(const TableBuild* only = nullptr);
    MDLRGroup RGroupFromFragments(const std::vector<const SVXFragment*>& fragments);

private:
    struct FragmentState {
        const SVXNode* superatom = nullptr;
        MDLSGroup sup;
        size_t supSlot = 0;
        // Has two uses. Inside a superatom it counts the bonds left open and selects the neighbour
        // they lead to; elsewhere it is the next attachment point number to give out, 1 and then
        // 2.
        int32_t attachment = 1;
        // Counts the external connection points met so far inside a superatom: the first stands
        // for the superatom's first neighbour, the second for its second.
        int32_t externalPoints = 0;
        // Expansion waits until the fragment's own nodes and bonds are done, because the inner
        // fragment looks up the outer atoms by number.
        std::vector<const SVXNode*> waiting; // superatoms to expand
        // Link nodes with exactly two neighbours. Their fields are filled after the superatoms are
        // expanded, since a neighbour may itself be a superatom.
        std::vector<const SVXNode*> links;
    };

    void ConvertNode(TableBuild& b, FragmentState& f, const SVXNode& node);
    bool FillAtom(TableBuild& b, FragmentState& f, const SVXNode& node, MDLAtom& atom);
    void SetElementFields(const SVXNode& node, MDLAtom& atom);
    void ElementListAtom(TableBuild& b, const SVXNode& node, MDLAtom& atom);
    void MakeRoomForRGroup(TableBuild& b);
    void AddStereoHydrogen(TableBuild& b, const SVXNode& node, int32_t atomNumber);
    void ConvertBond(TableBuild& b, const SVXBond& bond, const SVXNode* superatom, MDLSGroup* sgroup,
                     size_t supSlot, int32_t& attachment, bool adding, const FragmentState* f);
    void AddMappedBond(TableBuild& b, const SVXBond& bond, int32_t begin, int32_t end, MDLSGroup* sgroup,
                       bool adding);
    int32_t Mapped(const TableBuild& b, int32_t id) const;
    MDLSGroup* SupAt(TableBuild& b, size_t slot);

    const SVXPage& m_page;
    // A reference to the molfile's own list. Its size decides the number of the next R-group.
    std::vector<MDLRGroup>& m_rgroups;
    std::vector<DeferredBond> m_deferred;
    std::vector<int32_t> m_supIndex; // slot -> index in the table's S-groups, -1 before
    std::map<const SVXBond*, int32_t> m_kekule; // aromatic bonds written in their Kekule form
};

// Atom numbers start at 1, so 0 is free to mean that the object has no atom in this table.
// ConvertBond relies on that to recognise an open end.
int32_t MolfileBuilder::Mapped(const TableBuild& b, int32_t id) const
{
    auto it = b.table->atomMap.find(id);
    return it == b.table->atomMap.end() ? 0 : it->second;
}

// Gives null until the slot's record has been stored. The index belongs to the table the slot was
// made for, so the same build must be passed. The pointer is good only until another S-group is
// added to that table.
MDLSGroup* MolfileBuilder::SupAt(TableBuild& b, size_t slot)
{
    const int32_t index = slot < m_supIndex.size() ? m_supIndex[slot] : -1;
    if (index < 0 || size_t(index) >= b.table->sgroups.size()) return nullptr;
    return &b.table->sgroups[size_t(index)];
}

// Calls itself for superatoms, adding to the same table. A superatom nested in another is
// therefore stored first and gets the lower S-group number.
void MolfileBuilder::ConvertFragment(TableBuild& b, const SVXGroupOrFragment& fragment,
                                     const SVXNode* superatom)
{
    // The "SUP" record is kept, and its crossing bonds found, only for the
    // inner fragment of a superatom.
    FragmentState f;
    f.superatom = superatom;
    f.sup.type = kSgSUP;
    // The slot is reserved before any bond is converted, so that a deferred bond can refer to a
    // record that will be stored later.
    f.supSlot = m_supIndex.size();
    m_supIndex.push_back(-1);
    for (const auto& entry : fragment.FindChildrenByTag(SVXObj::Node))
        ConvertNode(b, f, static_cast<const SVXNode&>(*entry.second));
    // Aromatic bonds (type 4) cannot tell a ring nitrogen's hydrogen (indole's): such a ring
    // system is written in its Kekule form, as readers expect it.
    const SVXKekuleForm kekule = SVXFragment_KekuleForm(fragment);
    if (kekule.hydrogenInRing) {
        m_kekule.insert(kekule.orders.begin(), kekule.orders.end());
        // A stated valence counts the bonds as they are written: their Kekule orders, not one
        // and a half each.
        for (const auto& entry : fragment.FindChildrenByTag(SVXObj::Node)) {
            const auto& node = static_cast<const SVXNode&>(*entry.second);
            const int32_t number = Mapped(b, int32_t(node.GetObjectID()));
            if (!node.Details().AbnormalValence || number < 1 || size_t(number) > b.table->atoms.size()) continue;
            int32_t aromatic = 0, kekuleSum = 0;
            for (const SVXBond* bond : node.bonds)
                if (const auto found = kekule.orders.find(bond); found != kekule.orders.end()) {
                    ++aromatic;
                    kekuleSum += found->second;
                }
            if (aromatic == 0) continue;
            MDLAtom& atom = b.table->atoms[size_t(number - 1)];
            // Two aromatic bonds were counted as (3 * 2) / 2 = 3. If their Kekule orders are 1 and
            // 1, the sum is 2, and a valence of 4 becomes 4 - 3 + 2 = 3.
            atom.valence = atom.valence - (3 * aromatic) / 2 + kekuleSum;
        }
    }
    // Bonds need a pass of their own after the nodes: their ends are looked up in the atom map,
    // and a node converted later would look like an open end.
    for (const auto& entry : fragment.FindChildrenByTag(SVXObj::Bond))
        ConvertBond(b, static_cast<const SVXBond&>(*entry.second), superatom, superatom ? &f.sup : nullptr,
                    f.supSlot, f.attachment, true, &f);
    // Must follow the bond pass. The outer bonds that lead to these nodes were skipped there, and
    // the inner bonds at the external connection points now take their place.
    for (const SVXNode* node : f.waiting)
        for (const SVXFragment* inner : FragmentChildren(*node))
            ConvertFragment(b, *inner, node);
    for (const SVXNode* node : f.links) {
        MDLAtom* atom = b.table->AtomPtr(Mapped(b, int32_t(node->GetObjectID())));
        if (!atom) continue;
        atom->linkRepeat = node->Details().LinkCountHigh;
        // Both indexes exist because only nodes with two neighbours are put into f.links. A
        // superatom as neighbour resolves to the inner atom that was mapped to its ID.
        atom->linkNeighbour1 = Mapped(b, int32_t(node->Neighbors()[0]->GetObjectID()));
        atom->linkNeighbour2 = Mapped(b, int32_t(node->Neighbors()[1]->GetObjectID()));
    }
    if (superatom) {
        f.sup.labelNumber = int32_t(b.table->sgroups.size()) + 1;
        f.sup.subscript = LabelOf(*superatom);
        // The size before the push is the index of the new record, and the label number set above
        // is one more. This entry is what lets SupAt find the record during the replay.
        m_supIndex[f.supSlot] = int32_t(b.table->sgroups.size());
        b.table->sgroups.push_back(std::move(f.sup));
    }
    for (const auto& entry : fragment.FindChildrenByTag(SVXObj::Graphic)) {
        const SVXGraphic& graphic = static_cast<const SVXGraphic&>(*entry.second);
        // The flag is set and not cleared here, so one such graphic in a fragment, or in a
        // superatom's inner fragment, marks the whole table.
        if (graphic.GraphicType == 7 && (graphic.SymbolType == 11 || graphic.SymbolType == 12))
            b.table->chiral = true;
    }
}

// A node that makes no atom returns before anything is stored, so atom numbers stay without gaps
// and each equals the atom's index plus one.
void MolfileBuilder::ConvertNode(TableBuild& b, FragmentState& f, const SVXNode& node)
{
    MDLAtom atom;
    if (!FillAtom(b, f, node, atom)) return;
    if (node.KnownPosition()) {
        // Positions are fixed-point with 65536 to the point: 98304 gives 1.5. The y axis is turned
        // over for the molfile, and the negation is done in 64 bits so that the smallest 32-bit
        // value cannot overflow.
        atom.x = node.Position().x / 65536.0;
        atom.y = double(-int64_t(node.Position().y)) / 65536.0;
    } else if (f.superatom) {
        // A node without a position inside a superatom is placed where the superatom is drawn;
        // elsewhere it keeps the atom's default coordinates.
        atom.x = f.superatom->Position().x / 65536.0;
        atom.y = double(-int64_t(f.superatom->Position().y)) / 65536.0;
    }
    if (atom.symbol.empty()) atom.symbol = "C";
    atom.number = int32_t(b.table->atoms.size()) + 1;
    b.table->atoms.push_back(atom);
    b.table->atomCount = int32_t(b.table->atoms.size());
    b.table->atomMap[int32_t(node.GetObjectID())] = atom.number;
    f.sup.atoms.push_back(atom.number);
    // The extra hydrogen belongs to no drawn node, so it enters neither the atom map nor the
    // superatom's atom list. Its bond is stored during the node pass and so comes before the bonds
    // of the same fragment.
    if (LabelOf(node).empty() && (node.Details().HydrogenDotOrDash == SVXProp::HDot ||
                                  node.Details().HydrogenDotOrDash == SVXProp::HDash))
        AddStereoHydrogen(b, node, atom.number);
}

// Fills the atom for a node; false when the node makes no atom (now).
bool MolfileBuilder::FillAtom(TableBuild& b, FragmentState& f, const SVXNode& node, MDLAtom& atom)
{
    const std::string label = LabelOf(node);
    int32_t type = node.NodeType;
    atom.value = node.Details().AtomNumber;
    if (type == SVXNodeType::LinkNode && IsPseudoAtomLabel(node.Details().GenericNickname)) {
        atom.symbol = node.Details().GenericNickname;
    } else if (type != SVXNodeType::NamedAlternativeGroup && IsPseudoAtomLabel(label)) {
        // A pseudo-atom label overrides the node's own type, so such a node is written as one atom
        // with that symbol and is not expanded. Named groups are exempt because a label such as
        // "R1" there is the group's name, and its number comes from the group ID.
        type = SVXNodeType::Element;
        atom.symbol = label;
    } else {
        atom.symbol = Elements_GetByNumber(node.Element).Symbol();
    }
    switch (type) {
    case SVXNodeType::Unspecified:
    case SVXNodeType::Nickname:
    case SVXNodeType::Fragment:
        if (!node.FindChildrenByTag(SVXObj::Fragment).empty()) {
            // The node itself makes no atom: the atoms of its inner fragment stand for it. Without
            // an inner fragment it stays one atom that carries the label as its alias.
            f.waiting.push_back(&node);
            return false;
        }
        atom.alias = label;
        return true;
    case SVXNodeType::ElementList:
        ElementListAtom(b, node, atom);
        return true;
    case SVXNodeType::Formula:
    case SVXNodeType::MultiAttachment:
        atom.alias = label;
        return true;
    case SVXNodeType::GenericNickname:
        atom.alias = label;
        // These labels are atom symbols of the molfile itself, so the alias is cleared. Other
        // generic names survive only as an alias.
        if (label == "A" || label == "Q" || label == "X") {
            atom.symbol = label;
            atom.alias.clear();
        }
        return true;
    // The R-group is built at once from the node's fragments and takes the number after the last
    // one in the list. Numbers already given to named groups from there upwards must be moved
    // first.
    case SVXNodeType::AnonymousAlternativeGroup:
        MakeRoomForRGroup(b);
        atom.symbol = "R#";
        atom.rgroupNumber = int32_t(m_rgroups.size()) + 1;
        m_rgroups.push_back(RGroupFromFragments(FragmentChildren(node)));
        return true;
    case SVXNodeType::NamedAlternativeGroup:
        if (node.Details().AltGroupID < 1) {
            atom.alias = label;
        } else {
            auto it = b.rgroupNumbers.find(node.Details().AltGroupID);
            // The first node that names a group fixes its number, and later nodes with the same
            // group ID in this table reuse it.
            if (it == b.rgroupNumbers.end())
                it = b.rgroupNumbers.emplace(node.Details().AltGroupID, int32_t(b.rgroupNumbers.size()) + 1)
                         .first;
            atom.symbol = "R#";
            atom.rgroupNumber = it->second;
        }
        return true;
    case SVXNodeType::ExternalConnectionPoint:
        if (f.superatom && !f.superatom->Neighbors().empty()) {
            // When there are more connection points than neighbours, the surplus ones fall back to
            // the first neighbour.
            const size_t i =
                size_t(f.externalPoints) < f.superatom->Neighbors().size() ? size_t(f.externalPoints) : 0;
            const int32_t outer = Mapped(b, int32_t(f.superatom->Neighbors()[i]->GetObjectID()));
            // The connection point becomes another name for the outer atom, so the inner bond
            // drawn to it turns into the real bond across the superatom's border. If the neighbour
            // has no atom yet, nothing is mapped, and ConvertBond defers the bond.
            if (outer != 0) b.table->atomMap[int32_t(node.GetObjectID())] = outer;
        }
        if (f.superatom) ++f.externalPoints;
        return false;
    case SVXNodeType::LinkNode:
        // A link node with another number of neighbours is written as an ordinary atom without
        // repeat fields.
        if (node.Neighbors().size() == 2) f.links.push_back(&node);
        SetElementFields(node, atom);
        return true;
    case SVXNodeType::Element:
        SetElementFields(node, atom);
        return true;
    // Node types not listed make no atom, so their bonds find 0 at that end and count as open.
    default: return false;
    }
}

namespace {

// The valence field for a node whose hydrogens are stated (an atom label such as "Br" or "N")
// when a molfile reader would otherwise fill a different number from the element's usual
// valence: a lone "Br" is bromine without hydrogen, not hydrogen bromide. 0 when the usual
// valence gives the stated hydrogens, or when aromatic bonds or a radical leave the reader's
// count open; 15 stands for valence 0.
int32_t StatedValenceField(const SVXNode& node)
{
    // A negative hydrogen count means that none was stated.
    if (node.NumHydrogens < 0 || node.Details().Radical != 0) return 0;
    int32_t bonds = 0;
    for (const SVXBond* bond : node.bonds) {
        if (bond->Order != 1 && bond->Order != 2 && bond->Order != 4) return 0; // single, double, triple
        bonds += bond->Order == 4 ? 3 : bond->Order;
    }
    const ElementInfo& element = Elements_GetByNumber(node.Element);
    const int32_t charge = SVXNode_IntegerCharge(node);
    // Checks the range before the valences for this charge are asked for: nitrogen with charge +1
    // gives 7 - 1 = 6.
    const int32_t number = node.Element - charge;
    if (node.Element < 1 || number < 1 || number > 109 || element.valences.count == 0) return 0;
    const ElementValences& usual = element.Valences(charge);
    int32_t implied = 0;
    // Takes the first usual valence that is not below the bond sum. With valences 2, 4 and 6 and
    // bonds adding up to 3, it picks 4 and implies one hydrogen. If none is large enough, no
    // hydrogen is implied.
    for (int i = 0; i < usual.count && i < ElementValences::kMaxValues; ++i)
        if (usual.values[i] >= bonds) {
            implied = usual.values[i] - bonds;
            break;
        }
    if (implied == node.NumHydrogens) return 0;
    // A lone carbon stated with two hydrogens has an implied count of 4, so the field becomes 0 +
    // 2 = 2. A lone "Br" without hydrogen adds up to 0 and is written as 15.
    const int32_t valence = bonds + node.NumHydrogens;
    return valence == 0 ? 15 : valence;
}

} // namespace

void MolfileBuilder::SetElementFields(const SVXNode& node, MDLAtom& atom)
{
    // The whole part of the charge starts at bit 24, so 16777216 gives 1. A fractional part is
    // dropped.
    atom.charge = node.Charge >> 24;
    atom.radical = node.Details().Radical >= 1 && node.Details().Radical <= 3 ? node.Details().Radical : 0;
    atom.massNumber = node.Details().Isotope;
    if (node.Details().AbnormalValence) {
        // The field's 0 means "not given": a stated valence of 0 is written as 15.
        atom.valence = SVXNode_ValenceSum(node, true);
        if (atom.valence == 0) atom.valence = 15;
    } else {
        atom.valence = StatedValenceField(node);
    }
    atom.unsaturated = node.Details().UnsaturatedBonds == 2;
    atom.h0Designator = node.Details().ImplicitHydrogens;
    atom.ringBondCount = MolfileLookup(kMolfileRingBondCounts, node.Details().RingBondCount, 0);
    // With two free sites and three drawn neighbours the count is 5; with four free sites it would
    // be 7 and is held at 6. No free site gives -2.
    const int32_t n = node.Details().SubstituentCount;
    // Free sites are the places left open beyond the drawn neighbours: the query's count is
    // both together ("6 or more" at most); no free site is substitution as drawn.
    if (node.Details().SubstituentKind == SVXProp::FreeSites)
        atom.substitutionCount = n != 0 ? std::min(n + int32_t(node.Neighbors().size()), 6) : -2;
    else if (node.Details().SubstituentKind == SVXProp::SubstituentsUpTo ||
             node.Details().SubstituentKind == SVXProp::SubstituentsExactly)
        atom.substitutionCount = std::min(n, 6);
    atom.inversionRetention =
        node.Details().RxnStereo == 1 || node.Details().RxnStereo == 2 ? node.Details().RxnStereo : 0;
    atom.exactChange = node.Details().RxnChange;
}

// R-group numbers handed out by named groups that a new R-group would take
// move up by one.
void MolfileBuilder::MakeRoomForRGroup(TableBuild& b)
{
    // Must run before the new group is pushed. With one group in the list and a named group
    // numbered 2, the named group moves to 3 and the new group can take 2.
    const int32_t length = int32_t(m_rgroups.size());
    for (auto& entry : b.rgroupNumbers)
        if (entry.second > length) ++entry.second;
    // Atoms already written carry the old numbers, so they have to move together with the map;
    // otherwise nodes of the same group would differ.
    for (MDLAtom& atom : b.table->atoms)
        if (atom.rgroupNumber > length) ++atom.rgroupNumber;
}

void MolfileBuilder::ElementListAtom(TableBuild& b, const SVXNode& node, MDLAtom& atom)
{
    atom.symbol = "L";
    atom.listExcludes = node.Details().ElementListExcludes;
    atom.atomList.assign(node.Details().ElementList.begin(), node.Details().ElementList.end());
    // An excluding list stays an atom list because an R-group can only name what is allowed.
    if (atom.atomList.size() < kLongElementList || atom.listExcludes) {
        ++b.table->atomListCount;
        return;
    }
    MakeRoomForRGroup(b);
    atom.symbol = "R#";
    atom.rgroupNumber = int32_t(m_rgroups.size()) + 1;
    MDLRGroup group;
    group.number = atom.rgroupNumber;
    // Each element becomes a member of a single atom, with attachment point 1 marking where it
    // joins the structure.
    for (int32_t element : atom.atomList) {
        MDLConnTab member;
        MDLAtom one;
        one.number = 1;
        one.symbol = Elements_GetByNumber(element).Symbol();
        one.attachmentPoint = 1;
        member.atoms.push_back(one);
        member.atomCount = 1;
        group.members.push_back(std::move(member));
    }
    m_rgroups.push_back(std::move(group));
    // The R-group now holds the elements; a list left here would state them twice.
    atom.atomList.clear();
}

void MolfileBuilder::AddStereoHydrogen(TableBuild& b, const SVXNode& node, int32_t atomNumber)
{
    int32_t distance = 0;
    const double angle = SVXNode_OpenDirection(node, &distance);
    const double d = distance / 65536.0;
    // A reference into the vector, which the push below may move. The hydrogen's coordinates are
    // taken from it before that, and it must not be used afterwards.
    const MDLAtom& heavy = b.table->atoms[size_t(atomNumber - 1)];
    MDLAtom hydrogen;
    hydrogen.symbol = "H";
    hydrogen.x = heavy.x + d * std::cos(angle);
    // The heavy atom's y has already been turned over, so the sine is subtracted to turn the
    // offset over too.
    hydrogen.y = heavy.y - d * std::sin(angle);
    hydrogen.number = int32_t(b.table->atoms.size()) + 1;
    b.table->atoms.push_back(hydrogen);
    b.table->atomCount = int32_t(b.table->atoms.size());
    MDLBond bond;
    bond.number = int32_t(b.table->bonds.size()) + 1;
    // The heavy atom comes first because a molfile reads a wedge from the bond's first atom.
    // Stereo 1 is the solid wedge and 6 the hashed one.
    bond.atom1 = atomNumber;
    bond.atom2 = hydrogen.number;
    bond.type = 1;
    bond.stereo = node.Details().HydrogenDotOrDash == SVXProp::HDot ? 1 : 6;
    b.table->bonds.push_back(bond);
    b.table->bondCount = int32_t(b.table->bonds.size());
}

// Only the wedge displays carry a stereo meaning: plain hashed, dashed,
// dotted or bold bonds are written without one.
int32_t StereoOfDisplay(int32_t display, int32_t type)
{
    switch (display) {
    case 6:
    case 7:
    case 9:
    case 10: return type == 1 ? 1 : 0;
    // Both displays of a pair give the same code: AddMappedBond swaps the atoms for the one drawn
    // the other way round.
    case 3:
    case 4: return type == 1 ? 6 : 0;
    // An undefined geometry has one code for double bonds, 3, and another, 4, for the remaining
    // types.
    case 8:
    case 11:
    case 12: return type == 2 ? 3 : 4;
    default: return 0;
    }
}

// Expresses a dative bond without a bond type of its own, taking atom1 as the donor. A sulfur,
// selenium, tellurium or polonium donor gets a double bond. From a transition metal to carbon, the
// carbon's valence is set to 3 and a positive charge on it drops by one. Otherwise the charges are
// separated: nitrogen to boron becomes N+ and B-. Both atom numbers must be valid.
void ApplyDative(MDLConnTab& t, MDLBond& record)
{
    MDLAtom& begin = t.atoms[size_t(record.atom1 - 1)];
    MDLAtom& end = t.atoms[size_t(record.atom2 - 1)];
    if (begin.symbol == "S" || begin.symbol == "Se" || begin.symbol == "Te" || begin.symbol == "Po") {
        record.type = 2;
    } else if (end.symbol == "C" && IsTransitionMetal(NumberOfSymbol(begin.symbol))) {
        end.valence = 3;
        if (end.charge > 0) --end.charge;
    } else {
        ++begin.charge;
        --end.charge;
    }
}

// With adding set, a new bond is stored. Without it, as in the replay, the bond already joining
// the two atoms is looked up, so that the superatom can list it without a second copy appearing.
void MolfileBuilder::AddMappedBond(TableBuild& b, const SVXBond& bond, int32_t begin, int32_t end,
                                   MDLSGroup* sgroup, bool adding)
{
    MDLConnTab& t = *b.table;
    MDLBond record;
    record.type = MolfileLookup(kBondTypes, bond.Order, 1);
    // The Kekule order replaces the aromatic type. It has to be settled before the stereo code,
    // which depends on the final type.
    if (const auto kekule = m_kekule.find(&bond); kekule != m_kekule.end()) record.type = kekule->second;
    // These displays have their starting point at the bond's end node, while the molfile reads
    // stereo from the first atom.
    if (bond.Details().Display == 4 || bond.Details().Display == 7 || bond.Details().Display == 10 ||
        bond.Details().Display == 12)
        std::swap(begin, end);
    record.atom1 = begin;
    record.atom2 = end;
    record.stereo = StereoOfDisplay(bond.Details().Display, record.type);
    record.topology =
        bond.Details().Topology == 1 || bond.Details().Topology == 2 ? bond.Details().Topology : 0;
    record.reactingCentre = MolfileLookup(kMolfileReactingCentres, bond.Details().RxnParticipation, 0);
    int32_t number = 0;
    if (adding) {
        if (bond.Order == SVXBondOrder::Dative) ApplyDative(t, record);
        record.number = int32_t(t.bonds.size()) + 1;
        t.bonds.push_back(record);
        t.bondCount = int32_t(t.bonds.size());
        number = record.number;
    } else {
        // The same bond may have been stored from the other superatom, and so in the opposite
        // direction; both orders are compared.
        for (const MDLBond& existing : t.bonds)
            if ((existing.atom1 == begin && existing.atom2 == end) ||
                (existing.atom1 == end && existing.atom2 == begin))
                number = existing.number;
        if (number == 0) return;
    }
    // Two drawn bonds can share one number here: when two superatoms are joined, each has its own
    // inner bond across the same border.
    b.bondMap[int32_t(bond.GetObjectID())] = number;
    if (!sgroup || sgroup->atoms.empty()) return;
    // The list holds the atoms of the superatom's own fragment, not those of superatoms nested in
    // it. A bond crosses the border when exactly one end is in the list.
    const bool beginIn = std::find(sgroup->atoms.begin(), sgroup->atoms.end(), begin) != sgroup->atoms.end();
    const bool endIn = std::find(sgroup->atoms.begin(), sgroup->atoms.end(), end) != sgroup->atoms.end();
    if (beginIn == endIn) {
        if (sgroup->type == kSgDAT) sgroup->crossingBonds.push_back(number);
        return;
    }
    const MDLAtom& inner = t.atoms[size_t((beginIn ? begin : end) - 1)];
    const MDLAtom& outer = t.atoms[size_t((beginIn ? end : begin) - 1)];
    // The vector runs from the outer atom to the inner one, still in points; Normalise scales it
    // later.
    sgroup->bondVectors.push_back({number, inner.x - outer.x, inner.y - outer.y});
    if (sgroup->type != kSgDAT) sgroup->crossingBonds.push_back(number);
}

// A bond with two different atoms goes on to AddMappedBond. One with an open end is deferred
// inside a superatom; elsewhere it marks an attachment point, unless it leads to a superatom still
// waiting to be expanded.
void MolfileBuilder::ConvertBond(TableBuild& b, const SVXBond& bond, const SVXNode* superatom,
                                 MDLSGroup* sgroup, size_t supSlot, int32_t& attachment, bool adding,
                                 const FragmentState* f)
{
    int32_t begin = Mapped(b, bond.B);
    int32_t end = Mapped(b, bond.E);
    if (superatom) {
        const size_t a = size_t(attachment);
        if ((begin == 0 || end == 0) && superatom->Neighbors().size() >= a && a >= 1) {
            // The open end is taken to be the superatom's neighbour at the counter's position. The
            // result is still 0 when that neighbour is a superatom not yet expanded.
            const int32_t outer = Mapped(b, int32_t(superatom->Neighbors()[a - 1]->GetObjectID()));
            (begin == 0 ? begin : end) = outer;
        }
        // Maps the superatom's own ID to the inner atom at its connection point. This happens even
        // if the bond is then deferred, and it is what lets a neighbouring superatom, expanded
        // later, find this atom and store the joining bond.
        if (attachment == 1) {
            const SVXNode* beginNode = bond.BeginNode();
            const SVXNode* endNode = bond.EndNode();
            if (beginNode && beginNode->NodeType == SVXNodeType::ExternalConnectionPoint && end != 0)
                b.table->atomMap[int32_t(superatom->GetObjectID())] = end;
            else if (endNode && endNode->NodeType == SVXNodeType::ExternalConnectionPoint && begin != 0)
                b.table->atomMap[int32_t(superatom->GetObjectID())] = begin;
        }
    }
    if (begin != 0 && end != 0 && begin != end) {
        AddMappedBond(b, bond, begin, end, sgroup, adding);
        return;
    }
    // Both ends have become the same atom, which makes no bond.
    if (begin != 0 && end != 0) return;
    if (superatom) {
        // A replayed bond that still has an open end is given up; deferring it again would achieve
        // nothing.
        if (adding) m_deferred.push_back({&bond, supSlot, attachment, superatom, &b});
        ++attachment;
        return;
    }
    // An atom table has room for attachment points 1 and 2 only, so further open bonds leave no
    // mark.
    if (attachment > 2 || !f) return;
    // This end is not open: expanding the superatom will supply the bond.
    for (const SVXNode* waiting : f->waiting)
        if (bond.BeginNode() == waiting || bond.EndNode() == waiting) return;
    MDLAtom* atom = b.table->AtomPtr(begin != 0 ? begin : end);
    if (!atom) return;
    atom->attachmentPoint = attachment;
    ++attachment;
}

void MolfileBuilder::WorkThroughDeferred(const TableBuild* only)
{
    std::vector<DeferredBond> deferred;
    // Sets aside the bonds of other tables. After the swap they remain in m_deferred, while the
    // local list holds the old contents, from which the loop skips them again.
    for (DeferredBond& entry : m_deferred)
        if (only && entry.build != only) deferred.push_back(entry);
    deferred.swap(m_deferred);
    for (DeferredBond& entry : deferred) {
        if (only && entry.build != only) continue;
        MDLSGroup* sgroup = SupAt(*entry.build, entry.supSlot);
        // A copy, because ConvertBond advances the counter it is given.
        int32_t attachment = entry.attachment;
        // The bond is only looked up and not added, so the replay cannot grow m_deferred while the
        // list is being worked through.
        ConvertBond(*entry.build, *entry.bond, entry.superatom, sgroup, entry.supSlot, attachment, false,
                    nullptr);
    }
}

// Numbers the group after the present end of the list but does not store it; the caller has to
// push it.
MDLRGroup MolfileBuilder::RGroupFromFragments(const std::vector<const SVXFragment*>& fragments)
{
    MDLRGroup group;
    group.number = int32_t(m_rgroups.size()) + 1;
    for (const SVXFragment* fragment : fragments) {
        MDLConnTab member;
        TableBuild build;
        build.table = &member;
        ConvertFragment(build, *fragment, nullptr);
        // Must run inside the loop: the deferred bonds point at this build and its table, which
        // end with the iteration.
        WorkThroughDeferred(&build);
        group.members.push_back(std::move(member));
    }
    return group;
}

void MolfileBuilder::ConvertBracketedGroup(TableBuild& b, const SVXBracketedGroup& group, int32_t parent)
{
    const int32_t usage = group.BracketUsage == 0 ? 17 : group.BracketUsage;
    // Returning here also leaves out the groups nested inside.
    if (usage == 1 || usage == 2) return;
    MDLSGroup s;
    s.type = kSgGEN;
    for (const UsageType& row : kUsageTypes)
        if (row.usage == usage) {
            s.type = row.type;
            s.subtype = row.subtype;
        }
    s.connectivity = group.PolymerRepeatPattern == 1 ? 0 : group.PolymerRepeatPattern == 2 ? 2 : 1;
    for (int32_t id : group.BracketedObjectIDs) {
        const int32_t atom = Mapped(b, id);
        // A single object without an atom drops the whole group, nested ones included, rather than
        // leaving a group with part of its atoms.
        if (atom == 0) return;
        s.atoms.push_back(atom);
    }
    for (const auto& entry : group.FindChildrenByTag(SVXObj::BracketAttachment)) {
        const SVXBracketAttachment& attachment = static_cast<const SVXBracketAttachment&>(*entry.second);
        const SVXObject* found = m_page.FindChild(uint32_t(attachment.GraphicID));
        if (found && found->GetTag() == SVXObj::Graphic) {
            const SVXGraphic& graphic = static_cast<const SVXGraphic&>(*found);
            if (graphic.BracketType == 5) s.bracketStyle = 1;
            if (graphic.Bounds()) {
                const SVXRect& r = *graphic.Bounds();
                // Each bracket adds four numbers, two corners as x and y, with y turned over like
                // the atoms'. Two brackets therefore fill places 0 to 3 and 4 to 7.
                for (int32_t v : {r.left, -r.top, r.right, -r.bottom})
                    s.displayCoords.push_back(v / 65536.0);
            }
        }
        for (const auto& crossing : attachment.FindChildrenByTag(SVXObj::CrossingBond)) {
            // The map is complete only after the deferred bonds have been replayed, which is why
            // groups are converted after them.
            auto it = b.bondMap.find(static_cast<const SVXCrossingBond&>(*crossing.second).BondID);
            if (it == b.bondMap.end()) return;
            s.crossingBonds.push_back(it->second);
        }
    }
    const MDLConnTab& t = *b.table;
    // Needs two brackets and four crossing bonds in all, since the code below reads fixed places
    // in both lists.
    if (group.PolymerFlipType == 2 && s.displayCoords.size() == 8 && s.crossingBonds.size() == 4) {
        const std::vector<int32_t>& c = s.crossingBonds;
        auto nearest = [&](int32_t bond, double x, double y) {
            const MDLBond& r = t.Bond(bond);
            return std::min(MolfileSquaredDistance(x, y, t.Atom(r.atom1).x, t.Atom(r.atom1).y),
                            MolfileSquaredDistance(x, y, t.Atom(r.atom2).x, t.Atom(r.atom2).y));
        };
        const std::vector<double>& d = s.displayCoords;
        const double dA = nearest(c[0], d[0], d[1]), dB = nearest(c[1], d[0], d[1]),
                     dC = nearest(c[2], d[6], d[7]);
        s.correspondence[0] = c[0];
        s.correspondence[1] = c[1];
        // The values are squared distances from a bracket corner to the nearer end of a bond. With
        // dA = 4, dB = 25 and dC = 5, the differences are 1 and 20, so c[3] is taken; with dA and
        // dB exchanged it would be c[2].
        s.correspondence[2] = std::fabs(dA - dC) < std::fabs(dB - dC) ? c[3] : c[2];
    }
    if (usage == 13)
        s.componentNumber = group.ComponentOrder;
    else if (usage == 16)
        s.subscript = FormatNumber(group.RepeatCount);
    else if (usage == 3)
        s.subscript = group.SRULabel;
    s.parentSGroup = parent;
    s.labelNumber = int32_t(b.table->sgroups.size()) + 1;
    // Kept aside because s is moved into the table on the next line. The nested groups name this
    // number as their parent, so a parent has a lower number than its children, unlike nested
    // superatoms.
    const int32_t number = s.labelNumber;
    b.table->sgroups.push_back(std::move(s));
    for (const auto& nested : group.FindChildrenByTag(SVXObj::BracketedGroup))
        ConvertBracketedGroup(b, static_cast<const SVXBracketedGroup&>(*nested.second), number);
}

// Visits the molfile's own table first and then the members of its R-groups, by reference, so that
// the function can change them.
template <typename F> void ForEachTable(MDLMolFile& molfile, F f)
{
    f(static_cast<MDLConnTab&>(molfile));
    for (MDLRGroup& group : molfile.rgroups)
        for (MDLConnTab& member : group.members)
            f(member);
}

// A length of zero or less falls back to the standard one, which keeps Normalise from dividing by
// zero.
double BondLengthPoints(const SVXDocument& document)
{
    const int32_t length = document.settings.bondLength.value_or(kStandardBondLengthSVX);
    return length > 0 ? length / 65536.0 : kStandardBondLengthSVX / 65536.0;
}

void Normalise(MDLMolFile& molfile, double bondLength)
{
    // Makes a bond of the document's length 0.825 units long: at 30 points the factor is 0.0275.
    const double f = 0.825 / bondLength;
    // The bounds start reversed, so if there is no atom in the tables the minimum stays above the
    // maximum and nothing is changed.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    // One box for the tables together, so that R-group members move by the same shift as the main
    // structure.
    ForEachTable(molfile, [&](MDLConnTab& t) {
        for (const MDLAtom& a : t.atoms) {
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
        }
    });
    if (minX > maxX) return;
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    ForEachTable(molfile, [&](MDLConnTab& t) {
        for (MDLAtom& a : t.atoms) {
            a.x = (a.x - cx) * f;
            a.y = (a.y - cy) * f;
        }
        for (MDLSGroup& s : t.sgroups) {
            // The list alternates x and y, hence the test for even places.
            for (size_t i = 0; i < s.displayCoords.size(); ++i)
                s.displayCoords[i] = (s.displayCoords[i] - (i % 2 == 0 ? cx : cy)) * f;
            // A vector is a difference of two positions, so it is scaled but not shifted.
            for (MDLBondVector& v : s.bondVectors) {
                v.x *= f;
                v.y *= f;
            }
        }
    });
}

const SVXPage* FirstMolfilePage(const SVXDocument& document)
{
    const SVXChildRange pages = document.FindChildrenByTag(SVXObj::Page);
    return pages.empty() ? nullptr : static_cast<const SVXPage*>(pages.begin()->second.get());
}

std::string ProgramLine()
{
    DateRecord date;
    Date_Now(date);
    // The line has fixed columns: two blanks for the initials, eight characters of program name,
    // ten digits of date and time, then the dimension code. A name of another length would shift
    // what follows.
    return "  Skelvane" + MolfileTwoDigits(date.month) + MolfileTwoDigits(date.day) + MolfileTwoDigits(date.year) +
           MolfileTwoDigits(date.hour) + MolfileTwoDigits(date.minute) + "2D";
}

} // namespace

MDLMolFile Molfile_FromSVX(const SVXDocument& document)
{
    MDLMolFile molfile;
    molfile.nameLine = document.name.str;
    molfile.programLine = ProgramLine();
    const SVXPage* page = FirstMolfilePage(document);
    // A document without a page still gives its two header lines, with no atoms.
    if (!page) return molfile;
    // The builder keeps a reference to this list, so molfile must stay where it is while the
    // builder is in use.
    MolfileBuilder builder(*page, molfile.rgroups);
    TableBuild root;
    root.table = &molfile;
    for (const SVXFragment* fragment : FragmentChildren(*page))
        builder.ConvertFragment(root, *fragment, nullptr);
    // Fragments can also sit inside a page's text objects; they go into the same table.
    for (const auto& entry : page->FindChildrenByTag(SVXObj::Text))
        for (const SVXFragment* fragment : FragmentChildren(*entry.second))
            builder.ConvertFragment(root, *fragment, nullptr);
    for (const auto& entry : page->FindChildrenByTag(SVXObj::NamedAlternativeGroup)) {
        const auto& group = static_cast<const SVXNamedAlternativeGroup&>(*entry.second);
        if (group.Valence == 1 || group.Valence == 2)
            molfile.rgroups.push_back(builder.RGroupFromFragments(FragmentChildren(group)));
    }
    // Comes after the last fragment, when the atoms a bond waits for are mapped, and before the
    // groups, which need the bond numbers that the replay records.
    builder.WorkThroughDeferred();
    for (const auto& entry : page->FindChildrenByTag(SVXObj::BracketedGroup))
        builder.ConvertBracketedGroup(root, static_cast<const SVXBracketedGroup&>(*entry.second), 0);
    // Comes last because bracket corners are still read in points and compared with atom positions
    // above.
    Normalise(molfile, BondLengthPoints(document));
    return molfile;
}

MDLRxnFile Rxnfile_FromSVX(const SVXDocument& document)
{
    MDLRxnFile rxn;
    const SVXPage* page = FirstMolfilePage(document);
    if (!page) return rxn;
    // Sets, so an object named by several steps is written once per side, and in ascending order
    // of ID.
    std::set<int32_t> reactants, products;
    std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> pairs; // (first, second) node IDs, number
    for (const auto& entry : page->FindChildrenByTag(SVXObj::ReactionStep)) {
        const auto& step = static_cast<const SVXReactionStep&>(*entry.second);
        reactants.insert(step.ReactionStepReactants.begin(), step.ReactionStepReactants.end());
        products.insert(step.ReactionStepProducts.begin(), step.ReactionStepProducts.end());
        int32_t k = 0;
        for (const auto& pair : step.ReactionStepAtomMap) pairs.push_back({pair, ++k});
    }
    std::map<int32_t, int> sideOfNode; // node ID -> 0 reactant, 1 product
    rxn.reactantCount = int32_t(reactants.size());
    rxn.productCount = int32_t(products.size());
    for (int part = 0; part < 2; ++part) {
        for (int32_t id : part == 0 ? reactants : products) {
            const SVXObject* object = page->FindChild(uint32_t(id));
            if (!object) continue;
            std::vector<const SVXFragment*> fragments;
            // The ID may name a fragment or an object that holds fragments; in the second case
            // these are joined into one member.
            if (object->GetTag() == SVXObj::Fragment)
                fragments.push_back(static_cast<const SVXFragment*>(object));
            else
                fragments = FragmentChildren(*object);
            if (fragments.empty()) continue;
            MDLMolFile member;
            // A builder for each member keeps its atom, S-group and R-group numbers apart from
            // those of the others.
            MolfileBuilder builder(*page, member.rgroups);
            TableBuild build;
            build.table = &member;
            for (const SVXFragment* fragment : fragments)
                builder.ConvertFragment(build, *fragment, nullptr);
            builder.WorkThroughDeferred();
            // Each member is centred on its own, so the distances between members on the page are
            // not kept.
            Normalise(member, BondLengthPoints(document));
            // Reads the map before the member is moved away. A node written on both sides ends up
            // as a product, since products are handled second.
            for (const auto& entry : member.atomMap) sideOfNode[entry.first] = part;
            (part == 0 ? rxn.reactants : rxn.products).push_back(std::move(member));
        }
    }
    // A pair numbers its two atoms only when one is written as a reactant and the other as a
    // product: a pair within one side would give two atoms of that side the same number.
    std::map<int32_t, int32_t> mapping; // node ID -> mapping number
    for (const auto& [pair, number] : pairs) {
        const auto first = sideOfNode.find(pair.first), second = sideOfNode.find(pair.second);
        if (first == sideOfNode.end() || second == sideOfNode.end() || first->second == second->second) continue;
        mapping[pair.first] = number;
        mapping[pair.second] = number;
    }
    for (std::vector<MDLMolFile>* list : {&rxn.reactants, &rxn.products})
        for (MDLMolFile& member : *list)
            for (const auto& [nodeID, atomNumber] : member.atomMap) {
                auto it = mapping.find(nodeID);
                // Expanded superatoms and connection points have entries in this map too, so a
                // pair that names a superatom numbers the inner atom standing for it.
                if (it != mapping.end() && member.ValidAtom(atomNumber))
                    member.atoms[size_t(atomNumber - 1)].mappingNumber = it->second;
            }
    return rxn;
}

// Turns a charge-separated single bond such as N+ to O- into an uncharged double one. Bonds are
// handled in turn with the charges left so far: an atom of charge +2 with two neighbours of -1
// goes to +1 and then to 0, and both bonds become double.
void Molfile_NeutraliseChargeSeparation(MDLMolFile& molfile)
{
    ForEachTable(molfile, [](MDLConnTab& t) {
        for (MDLBond& bond : t.bonds) {
            if (bond.type != 1 || !t.ValidAtom(bond.atom1) || !t.ValidAtom(bond.atom2)) continue;
            MDLAtom& a = t.atoms[size_t(bond.atom1 - 1)];
            MDLAtom& b = t.atoms[size_t(bond.atom2 - 1)];
            if ((a.charge > 0 && b.charge < 0) || (a.charge < 0 && b.charge > 0)) {
                // Each charge moves one step towards zero, so opposite charges of unequal size
                // leave a remainder.
                a.charge += a.charge > 0 ? -1 : 1;
                b.charge += b.charge > 0 ? -1 : 1;
                bond.type = 2;
            }
        }
    });
}

// Only the records go: the atoms of expanded superatoms stay in the tables.
void Molfile_RemoveSGroups(MDLMolFile& molfile)
{
    ForEachTable(molfile, [](MDLConnTab& t) { t.sgroups.clear(); });
}
