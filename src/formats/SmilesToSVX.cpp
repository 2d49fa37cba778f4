// LinearConnTab::MakeSVXDocument: a read SMILES table as an interchange
// document of one page, one fragment per molecule (per component in a
// reaction) and a reaction step with the mapped atom pairs.
#include "formats/SmilesConnTab.h"

#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

#include <map>

namespace {

// One unit of charge in the document's fixed-point form, which leaves 24 bits for the fraction: a
// charge of -1 is stored as -16777216.
constexpr int32_t kChargeOne = 1 << 24;
constexpr int32_t kGeometryTetrahedral = 7;

struct BondTypeRow {
    int32_t type;
    int32_t order;
    int32_t display;
};

// Bond type code to the interchange Order (and Display).
constexpr BondTypeRow kSmilesBondTypes[] = {
    {LinearBond::kSingle, 1, 0},
    {LinearBond::kDouble, 2, 0},
    {LinearBond::kTriple, 4, 0},
    {LinearBond::kUp, 1, 0},
    {LinearBond::kDown, 1, 0},
    {LinearBond::kUpOrUnspecified, 1, 0},
    {LinearBond::kDownOrUnspecified, 1, 0},
    {LinearBond::kSingleOrDouble, 3, 0},
    {LinearBond::kSingleOrAromatic, 0x81, 0},
    {LinearBond::kDoubleOrAromatic, 0x82, 0},
    {LinearBond::kAromatic, 0x80, 1},
    {LinearBond::kAny, SVXBond::kAnyOrder, 0},
    {LinearBond::kAnyInRing, SVXBond::kAnyOrder, 0},
};

const BondTypeRow& BondTypeFor(int32_t type) {
    // A type without a row falls back to the first row, so kSingle has to stay at the top of the
    // table. The directions kUp and kDown are written as plain single bonds; the configuration
    // travels in the double bond's ordering list.
    for (const BondTypeRow& row : kSmilesBondTypes)
        if (row.type == type) return row;
    return kSmilesBondTypes[0];
}

// Builds the document from a table it only reads. The IDs of atoms and bonds follow from their
// indexes, so an atom can name bonds whose objects do not exist yet; the remaining objects draw
// theirs from NextID. Nodes are created before the bonds of their fragment, because Connect needs
// both ends. A builder is meant for one Build call, as m_nextID and m_nodes keep their values.
class SVXBuilder {
public:
    explicit SVXBuilder(const LinearConnTab& tab)
        : m_tab(tab), m_nextID(uint32_t(tab.AtomCount() + tab.BondCount() + 2)) {}

    std::unique_ptr<SVXDocument> Build();

private:
    uint32_t NextID() { return ++m_nextID; }
    uint32_t AtomID(int32_t i) const { return uint32_t(i + 1); }
    // Atoms take 1 to n and bonds begin at n + 2. With 2 atoms and 1 bond the atoms are 1 and 2,
    // the bond is 4, and NextID starts at 6, so the ranges do not meet.
    uint32_t BondID(int32_t j) const { return uint32_t(m_tab.AtomCount() + j + 2); }
    std::vector<int32_t> OrderingIDs(const std::vector<int32_t>& list) const;
    uint32_t AddFragment(int32_t atomBegin, int32_t atomEnd, int32_t bondBegin, int32_t bondEnd);
    void AddNode(SVXFragment& fragment, const LinearConnAtom& atom);
    void AddReaction(SVXReactionStep& step);

    const LinearConnTab& m_tab;
    uint32_t m_nextID;
    SVXPage* m_page = nullptr;
    // Nodes by atom index, owned by their fragments; the pointers serve to connect the bonds.
    std::map<int32_t, SVXNode*> m_nodes;
};

std::vector<int32_t> SVXBuilder::OrderingIDs(const std::vector<int32_t>& list) const {
    std::vector<int32_t> ids;
    // Keeps the order and length of the list, which carry the configuration. A neighbour that is
    // not written becomes 0, an ID no bond has.
    for (int32_t b : list)
        ids.push_back(b < 0 ? 0 : int32_t(BondID(b)));
    return ids;
}

// The stated hydrogens, except those a tetrahedral carbon implies anyway.
bool KeepsHydrogenCount(const LinearConnAtom& atom) {
    if (atom.hydrogenCount == -1) return false;
    // In "F[C@H](Cl)Br" the carbon has 3 bonds and 1 hydrogen, which makes 4, so the count is
    // dropped. A carbon without a stereo list keeps its stated count.
    const bool impliedCarbon = atom.element == 6 && atom.charge == 0 && atom.isotope == 0 &&
                               !atom.stereoList.empty() &&
                               int32_t(atom.bondList.size()) + atom.hydrogenCount == 4;
    return !impliedCarbon;
}

void SVXBuilder::AddNode(SVXFragment& fragment, const LinearConnAtom& atom) {
    auto node = std::make_unique<SVXNode>(AtomID(atom.index));
    node->Charge = atom.charge * kChargeOne;
    // A label takes precedence over the element: a lone carbon labelled "CH4" becomes a node with
    // a text child and no Element set.
    if (atom.element > 0 && atom.label.empty()) {
        node->NodeType = SVXNode::kElementNode;
        node->Element = int16_t(atom.element);
    } else {
        node->NodeType = 0;
        if (!atom.label.empty()) node->AddChild(std::make_unique<SVXText>(NextID(), atom.label));
    }
    // The reader takes at most four isotope digits, so a written value fits into 16 bits.
    node->SetDetail(&SVXNodeDetails::Isotope, int16_t(atom.isotope));
    if (!atom.stereoList.empty()) {
        node->SetDetail(&SVXNodeDetails::Geometry, kGeometryTetrahedral);
        // The bonds named here are created later, in AddFragment, under the same computed IDs.
        node->SetDetail(&SVXNodeDetails::BondOrdering, OrderingIDs(atom.stereoList));
    }
    if (KeepsHydrogenCount(atom)) node->NumHydrogens = int16_t(atom.hydrogenCount);
    m_nodes[atom.index] = static_cast<SVXNode*>(fragment.AddChild(std::move(node)));
}

uint32_t SVXBuilder::AddFragment(int32_t atomBegin, int32_t atomEnd, int32_t bondBegin, int32_t bondEnd) {
    const uint32_t id = NextID();
    auto* fragment = static_cast<SVXFragment*>(m_page->AddChild(std::make_unique<SVXFragment>(id)));
    // All nodes come first, since the bonds below look up both ends in m_nodes, and at() throws
    // for an atom that has not been built.
    for (int32_t i = atomBegin; i < atomEnd; ++i)
        AddNode(*fragment, m_tab.Atom(i));
    for (int32_t j = bondBegin; j < bondEnd; ++j) {
        const LinearConnBond& record = m_tab.Bond(j);
        auto bond = std::make_unique<SVXBond>(BondID(j));
        const BondTypeRow& row = BondTypeFor(record.type);
        bond->Order = row.order;
        bond->SetDetail(&SVXBondDetails::Display, row.display);
        if (!record.stereoList.empty())
            bond->SetDetail(&SVXBondDetails::BondCircularOrdering, OrderingIDs(record.stereoList));
        bond->Connect(m_nodes.at(record.atom1), m_nodes.at(record.atom2));
        fragment->AddChild(std::move(bond));
    }
    return id;
}

void SVXBuilder::AddReaction(SVXReactionStep& step) {
    const std::vector<int32_t>& atomStarts = m_tab.componentAtomStarts;
    const std::vector<int32_t>& bondStarts = m_tab.componentBondStarts;
    for (size_t c = 0; c + 1 < atomStarts.size(); ++c) {
        // An empty component makes no fragment. It arises in "C>>", where the arrow and the end of
        // the text record the same count.
        if (atomStarts[c] == atomStarts[c + 1]) continue;
        const uint32_t id = AddFragment(atomStarts[c], atomStarts[c + 1], bondStarts[c], bondStarts[c + 1]);
        // The arrow also ends a component, so none spans both sides and its first atom decides.
        // "CC.O>>CCO" has starts 0, 2, 3, 6 and a reactant end of 3: two reactants and one
        // product.
        if (atomStarts[c] < m_tab.reactantAtomEnd)
            step.ReactionStepReactants.push_back(int32_t(id));
        else
            step.ReactionStepProducts.push_back(int32_t(id));
    }
    std::map<int32_t, std::vector<int32_t>> byMap;
    for (const LinearConnAtom& atom : m_tab.atoms)
        if (atom.mapNumber >= 0) byMap[atom.mapNumber].push_back(atom.index);
    // A map number gives a pair when exactly two atoms carry it; one used once or three times is
    // left out. In "[CH3:1]O>>[CH3:1]Cl" atoms 0 and 2 match and give the pair 1, 3.
    for (const auto& [number, members] : byMap)
        if (members.size() == 2)
            step.ReactionStepAtomMap.emplace_back(int32_t(AtomID(members[0])), int32_t(AtomID(members[1])));
}

std::unique_ptr<SVXDocument> SVXBuilder::Build() {
    auto document = std::make_unique<SVXDocument>(0);
    m_page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
    // Without a reaction the whole table goes into one fragment, even when "." separates its
    // components.
    if (m_tab.reactantAtomEnd == 0) {
        AddFragment(0, m_tab.AtomCount(), 0, m_tab.BondCount());
        return document;
    }
    auto step = std::make_unique<SVXReactionStep>(NextID());
    // The fragments are added to the page while the step is being filled, so they stand before it
    // on the page although its ID is lower.
    AddReaction(*step);
    m_page->AddChild(std::move(step));
    return document;
}

} // namespace

std::unique_ptr<SVXDocument> LinearConnTab::MakeSVXDocument() const {
    return SVXBuilder(*this).Build();
}
