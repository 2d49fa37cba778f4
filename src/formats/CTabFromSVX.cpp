// LinearConnTab::FromSVXDocument: the first page of an interchange document
// flattened into a linear connection table for the SMILES and SLN writer:
// abbreviations expanded, reactants before products, query restrictions,
// stereo orderings and reaction atom maps.
#include "formats/SmilesConnTab.h"

#include "core/kvPeriodicTable.h"
#include "formats/AbbreviationEnds.h"
#include "formats/AromaticKekule.h"
#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

#include <algorithm>
#include <map>
#include <set>

// The working maps of one build.
struct LinearConnTabBuild : AbbreviationEnds {
    // Keyed by the bond's object ID, valued by its index in the table. AddBondFromSVX fills it,
    // and ToBondIndices reads it once all fragments are in.
    std::map<int32_t, int32_t> bondOfID;
    // Must be filled before the first fragment is added, because SetHydrogenCount treats a mapped
    // carbon differently from an unmapped one.
    std::map<int32_t, int32_t> mapNumberOfNode;
    // The keys are atom indices of the table, but the values are still the document's bond IDs. An
    // atom is stored before its bonds, so the IDs are turned into indices at the end of
    // FromSVXDocument.
    std::map<int32_t, std::vector<int32_t>> atomOrdering;
    std::map<int32_t, std::vector<int32_t>> bondOrdering;
    // A fragment can be reached more than once, for example as the product of one step and a
    // reactant of the next. It is added only the first time.
    std::set<const SVXFragment*> added;
    std::set<const SVXNode*> aromaticHydrogen; // ring nitrogens the Kekule form gives a hydrogen
};

namespace {

constexpr int32_t kOrderDouble = 2;
constexpr int32_t kOrderAromatic = 0x80;
// Tested as a bit, not as a lower bound: it matches displays 8 to 15, but 16 would not match.
constexpr int32_t kDisplayWavyAndLater = 8;

struct OrderRow {
    int32_t order;
    int32_t type;
};

// Interchange bond Order to the bond type code; double, dative and any are
// decided by the caller.
constexpr OrderRow kOrderTypes[] = {
    {3, LinearBond::kSingleOrDouble},      {4, LinearBond::kTriple},
    {0x100, LinearBond::kTriple},          {0x80, LinearBond::kAromatic},
    {0x81, LinearBond::kSingleOrAromatic}, {0x82, LinearBond::kDoubleOrAromatic},
};

// Empty also when the node has two or more texts, so an empty result means that there is no single
// label and not that nothing is drawn.
std::string LabelOf(const SVXNode& node) {
    const SVXChildRange texts = node.FindChildrenByTag(SVXObj::Text);
    if (texts.size() != 1) return std::string();
    return static_cast<const SVXText*>(texts.begin()->second.get())->Text.str;
}

// The any order is ruled out before the bit test, so its bit pattern cannot pass for aromatic. The
// test also accepts the query orders 0x81 and 0x82, which contain the 0x80 bit.
bool HasAromaticBond(const SVXNode& node) {
    return std::any_of(node.bonds.begin(), node.bonds.end(), [](const SVXBond* b) {
        return b->Order != SVXBond::kAnyOrder && (b->Order & kOrderAromatic);
    });
}

// Leaves substituentLimit at its default when the node states none of the three kinds. With two
// drawn neighbours and one free site the limit becomes 3.
void SetSubstituentLimit(LinearConnAtom& atom, const SVXNode& node) {
    const int32_t neighbours = int32_t(node.Neighbors().size());
    if (node.Details().SubstituentKind == SVXProp::SubstituentsUpTo ||
        node.Details().SubstituentKind == SVXProp::SubstituentsExactly)
        atom.substituentLimit = node.Details().SubstituentCount;
    else if (node.Details().SubstituentKind == SVXProp::FreeSites)
        // Free sites are the places left open beyond the drawn neighbours, so
        // the limit is both together (no free site: as drawn).
        atom.substituentLimit = int8_t(neighbours + node.Details().SubstituentCount);
    // The ring bond restriction is independent of the substituent kind and is copied in each case.
    atom.ringBondRestriction = node.Details().RingBondCount;
}

// Hydrogens of an element atom; see the notes at each rule.
void SetHydrogenCount(LinearConnAtom& atom, const SVXNode& node, bool mapped, bool aromaticHydrogen) {
    // A negative value means that the document states no count.
    const int32_t stated = node.NumHydrogens;
    // With false the function gives the valence the drawn bonds use up, with true the valence the
    // atom is expected to have. The difference is what is left for hydrogens.
    const int32_t sum = SVXNode_ValenceSum(node, false);
    const int32_t radical = node.Details().Radical;
    // The bonding places a radical occupies: two for codes 1 and 3, one for code 2.
    const int32_t lower = (radical == 1 || radical == 3) ? 2 : radical == 2 ? 1 : 0;
    if (stated >= 0) {
        // A stated count wins over all rules below and is taken as it is, without a deduction for
        // a radical.
        atom.hydrogenCount = stated;
    } else if (atom.element == 6 && LabelOf(node).empty() &&
               (!node.Details().BondOrdering.empty() || mapped ||
                (atom.charge == 0 && atom.isotope == 0 && lower == 0))) {
        // A carbon's hydrogens are implicit unless its stereo or its reaction
        // map needs them written: then the count, else its complement, which
        // SMILES leaves out and SLN writes. A radical carbon is never implicit
        // (its unpaired electrons would be lost); it takes the rule below.
        if (!node.Details().BondOrdering.empty() || mapped) {
            // A mapped carbon with a bond sum of 3 gets 1 hydrogen. With radical code 2 as well it
            // gets 0, and its valence code drops by one to match.
            atom.hydrogenCount = 4 - sum - lower;
            atom.valenceCode -= lower;
        } else {
            // A carbon with a bond sum of 1 lacks three hydrogens and stores -4; one with a sum of
            // 4 stores -1. The extra -1 keeps "none, implicit" apart from a written count of 0,
            // and the lower bound of 0 keeps the result negative when the sum exceeds 4.
            atom.hydrogenCount = -1 - std::max(4 - sum, 0);
        }
    } else {
        // Other atoms take the hydrogens their valence leaves; an aromatic
        // heteroatom without stated hydrogens has none, but for a ring
        // nitrogen that the ring's Kekule form needs to carry one (indole's).
        const int32_t implied = SVXNode_ValenceSum(node, true);
        // Asked first because such a nitrogen also has aromatic bonds, and the next branch would
        // give it no hydrogen. Aromatic carbon passes both tests and takes its count from the
        // valence.
        if (aromaticHydrogen)
            atom.hydrogenCount = 1;
        else if ((atom.element != 6 && HasAromaticBond(node)) || implied < 0)
            atom.hydrogenCount = 0;
        else
            atom.hydrogenCount = std::max(implied - sum, 0);
        // The radical takes its places from the hydrogens and from the valence alike. For an
        // expected valence of 2, a bond sum of 1 and radical code 2, the count goes from 1 to 0
        // and the valence code from 2 to 1.
        atom.hydrogenCount -= lower;
        atom.valenceCode -= lower;
    }
    // Marks an abnormal valence by sign while keeping the number: 3 becomes -4 and 0 becomes -1.
    // It comes last because the radical deductions above work on the plain value.
    if (node.Details().AbnormalValence) atom.valenceCode = -1 - atom.valenceCode;
}

// The index is the one the atom will receive when the caller appends it, so nothing may be
// appended to the table in between.
void FillElementAtom(LinearConnAtom& atom, const SVXNode& node, LinearConnTabBuild& build, int32_t index) {
    atom.element = (node.Element >= 1 && node.Element <= 103) ? node.Element : 0;
    // The drawn text is dropped in favour of the element. SetHydrogenCount is not affected, since
    // it reads the label from the node again.
    atom.label.clear();
    atom.charge = SVXNode_IntegerCharge(node);
    atom.isotope = node.Details().Isotope;
    atom.valenceCode = SVXNode_ValenceSum(node, true);
    atom.geometry = node.Details().Geometry;
    if (!node.Details().BondOrdering.empty()) build.atomOrdering[index] = node.Details().BondOrdering;
    // Needs the element, charge, isotope and valence code set above: it chooses its rule by the
    // first three and adjusts the last.
    SetHydrogenCount(atom, node, build.mapNumberOfNode.count(int32_t(node.GetObjectID())) != 0,
                     build.aromaticHydrogen.count(&node) != 0);
}

} // namespace

// Works in three passes: the fragment's own atoms, then the contents of its abbreviations by
// recursion, then its bonds. An abbreviationID of 0 means that the fragment is not the inside of
// an abbreviation.
void LinearConnTab::AddFragment(const SVXFragment& fragment, LinearConnTabBuild& build,
                                int32_t abbreviationID) {
    if (!build.added.insert(&fragment).second) return;
    const SVXKekuleForm kekule = SVXFragment_KekuleForm(fragment);
    // Has to precede the node loop, where FillElementAtom looks each node up in this set.
    build.aromaticHydrogen.insert(kekule.hydrogenNodes.begin(), kekule.hydrogenNodes.end());
    std::vector<const SVXNode*> expansions;
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Node)) {
        const auto& node = static_cast<const SVXNode&>(*child);
        const int32_t id = int32_t(node.GetObjectID());
        LinearConnAtom atom;
        atom.element = 0;
        atom.label = LabelOf(node);
        SetSubstituentLimit(atom, node);
        // The index the atom gets if it is appended below. Nodes that leave the switch by continue
        // use up no index.
        const int32_t index = AtomCount();
        switch (node.NodeType) {
        case SVXNodeType::Unspecified:
        case SVXNodeType::Nickname:
        case SVXNodeType::Fragment:
            if (!node.FindChildrenByTag(SVXObj::Fragment).empty()) {
                // The abbreviation itself gets no atom. Its contents are added after this loop, so
                // they follow the plain atoms of this fragment in the table.
                expansions.push_back(&node);
                continue;
            }
            break;
        case SVXNodeType::Element:
            FillElementAtom(atom, node, build, index);
            break;
        case SVXNodeType::ElementList:
            atom.elementList = node.Details().ElementList;
            atom.elementListNegated = node.Details().ElementListExcludes ? 1 : 0;
            break;
        case SVXNodeType::ExternalConnectionPoint:
            if (abbreviationID != 0) {
                // Inside an abbreviation the connection point is only a marker. Its neighbours are
                // noted under the abbreviation's ID as the atoms that a bond from outside can
                // attach to.
                for (const SVXNode* inner : node.Neighbors())
                    build.abbreviationInner[abbreviationID].push_back(int32_t(inner->GetObjectID()));
                continue;
            }
            // Outside an abbreviation there is nothing to join to, so the open end is kept as an
            // atom with the label "*".
            atom.label = std::string(1, '*');
            break;
        default:
            break;
        }
        AppendAtom(std::move(atom));
        build.atomOfNode[id] = index;
    }
    // Runs before the bond loop, because a bond drawn to an abbreviation can be resolved only when
    // the inner atoms have their indices.
    for (const SVXNode* node : expansions) {
        const int32_t id = int32_t(node->GetObjectID());
        build.abbreviationNode[id] = node;
        for (const auto& [tag, inner] : node->FindChildrenByTag(SVXObj::Fragment))
            AddFragment(static_cast<const SVXFragment&>(*inner), build, id);
    }
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Bond))
        AddBondFromSVX(static_cast<const SVXBond&>(*child), build);
}

void LinearConnTab::AddBondFromSVX(const SVXBond& svx, LinearConnTabBuild& build) {
    const int32_t a1 = build.BeginAtom(svx);
    const int32_t a2 = build.EndAtom(svx);
    // Nothing is recorded for a bond with an unresolved end or with both ends on one atom. Its ID
    // then has no entry in bondOfID and appears as -1 in stereo lists.
    if (a1 < 0 || a2 < 0 || a1 == a2) return;
    LinearConnBond bond;
    bond.atom1 = a1;
    bond.atom2 = a2;
    bond.topology = svx.Details().Topology;
    bond.type = LinearBond::kSingle;
    LinearConnAtom& first = Atom(a1);
    LinearConnAtom& second = Atom(a2);
    if (svx.Order == kOrderDouble) {
        bond.type =
            (svx.Details().Display & kDisplayWavyAndLater) ? LinearBond::kDoubleWavy : LinearBond::kDouble;
    } else if (svx.Order == SVXBond::kAnyOrder) {
        bond.type = svx.Details().Topology == 1 ? LinearBond::kAnyInRing : LinearBond::kAny;
    } else if (svx.Order == SVXBondOrder::Dative) {
        const int e1 = first.element;
        // Sulfur, selenium, tellurium and polonium as donors: the dative bond is written as a
        // double bond, and both ends count one more valence instead of taking charges.
        if (e1 == 16 || e1 == 34 || e1 == 52 || e1 == 84) {
            bond.type = LinearBond::kDouble;
            ++first.valenceCode;
            ++second.valenceCode;
        } else if (second.element == 6 && Element_IsMetal(e1)) {
            // Carbon that receives a dative bond from a metal keeps the single bond, and neither
            // end is charged.
            second.valenceCode = -1;
        } else {
            // Otherwise the bond stays single and the charges are separated, so the total charge
            // does not change. The begin atom is the donor: nitrogen to boron gives N+ and B-.
            ++first.charge;
            --second.charge;
        }
    } else {
        // An order that the table does not list leaves the bond single, as set above.
        for (const OrderRow& row : kOrderTypes)
            if (row.order == svx.Order) bond.type = row.type;
    }
    const int32_t index = AppendBond(bond);
    first.bondList.push_back(index);
    Atom(a2).bondList.push_back(index);
    build.bondOfID[int32_t(svx.GetObjectID())] = index;
    if (!svx.Details().BondCircularOrdering.empty())
        build.bondOrdering[index] = svx.Details().BondCircularOrdering;
}

namespace {

const SVXPage* FirstPage(const SVXDocument& document) {
    const SVXChildRange pages = document.FindChildrenByTag(SVXObj::Page);
    return pages.empty() ? nullptr : static_cast<const SVXPage*>(pages.begin()->second.get());
}

// The fragments an ID of a reaction step names: the fragment itself, or the
// fragment children of another object.
void CollectFragments(const SVXPage& page, const std::vector<int32_t>& ids,
                      std::vector<const SVXFragment*>& out) {
    // An ID that is not found on the page is skipped. Repeated IDs are passed on, since
    // AddFragment ignores a fragment it already has.
    for (int32_t id : ids) {
        const SVXObject* object = page.FindChild(uint32_t(id));
        if (!object) continue;
        if (object->GetTag() == SVXObj::Fragment) {
            out.push_back(static_cast<const SVXFragment*>(object));
            continue;
        }
        for (const auto& [tag, child] : object->FindChildrenByTag(SVXObj::Fragment))
            out.push_back(static_cast<const SVXFragment*>(child.get()));
    }
}

// The result keeps the length and order of the input, because the position in the list carries the
// stereo information. If bonds 12 and 15 have indices 3 and 4, the IDs 12, 0, 15 give 3, -1, 4.
std::vector<int32_t> ToBondIndices(const std::vector<int32_t>& ids, const LinearConnTabBuild& build) {
    std::vector<int32_t> result;
    for (int32_t id : ids) {
        const auto found = build.bondOfID.find(id);
        result.push_back(id == 0 || found == build.bondOfID.end() ? -1 : found->second);
    }
    return result;
}

} // namespace

// Collects the reaction's fragments and map numbers first, then adds the atoms and bonds, and only
// then fills in map numbers and stereo lists, which need the finished index maps. A document
// without a page leaves the table as it was.
void LinearConnTab::FromSVXDocument(const SVXDocument& document) {
    const SVXPage* page = FirstPage(document);
    if (!page) return;
    LinearConnTabBuild build;
    std::vector<const SVXFragment*> reactants, products;
    int32_t pairNumber = 0;
    for (const auto& [tag, child] : page->FindChildrenByTag(SVXObj::ReactionStep)) {
        const auto& step = static_cast<const SVXReactionStep&>(*child);
        CollectFragments(*page, step.ReactionStepReactants, reactants);
        CollectFragments(*page, step.ReactionStepProducts, products);
        for (const SVXReactionStep::AtomPair& pair : step.ReactionStepAtomMap) {
            // Numbers start at 1 and run on over all steps, so pairs of different steps never
            // share one. A node that occurs in several pairs keeps the last number.
            ++pairNumber;
            build.mapNumberOfNode[pair.first] = pairNumber;
            build.mapNumberOfNode[pair.second] = pairNumber;
        }
    }
    // Without any named fragment the whole page counts as products, which leaves both reactant
    // ends at 0. As soon as a step names one, other fragments directly on the page are left out.
    if (reactants.empty() && products.empty())
        for (const auto& [tag, child] : page->FindChildrenByTag(SVXObj::Fragment))
            products.push_back(static_cast<const SVXFragment*>(child.get()));
    for (const SVXFragment* fragment : reactants)
        AddFragment(*fragment, build, 0);
    // Atoms and bonds below these two marks belong to the reactants, so they must be taken between
    // the two loops. A fragment that is both reactant and product falls below them.
    reactantAtomEnd = AtomCount();
    reactantBondEnd = BondCount();
    for (const SVXFragment* fragment : products)
        AddFragment(*fragment, build, 0);
    // Alternative groups are added with or without a reaction, and after the marks, so they lie
    // outside the reactant range.
    for (const auto& [tag, group] : page->FindChildrenByTag(SVXObj::NamedAlternativeGroup))
        for (const auto& [fragmentTag, fragment] : group->FindChildrenByTag(SVXObj::Fragment))
            AddFragment(static_cast<const SVXFragment&>(*fragment), build, 0);
    // A mapped node may have no atom, such as an expanded abbreviation or a node of a fragment
    // that was not added; its number is then dropped.
    for (const auto& [node, number] : build.mapNumberOfNode) {
        const auto atom = build.atomOfNode.find(node);
        if (atom != build.atomOfNode.end()) Atom(atom->second).mapNumber = number;
    }
    for (const auto& [index, ids] : build.atomOrdering)
        Atom(index).stereoList = ToBondIndices(ids, build);
    for (const auto& [index, ids] : build.bondOrdering)
        Bond(index).stereoList = ToBondIndices(ids, build);
}
