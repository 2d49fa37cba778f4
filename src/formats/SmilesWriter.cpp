// LinearFragBuilder: walks a LinearConnTab into chains, branches and ring
// closures, places the branches after their atoms, numbers the nodes in print
// order (ring numbers are reused once a ring is closed) and sets the
// directions of single bonds around stereo double bonds.
#include "formats/SmilesWriter.h"

#include <algorithm>
#include <deque>

namespace {

// The highest number that "%" and two digits can express.
constexpr int kMaxRingNumber = 99;
// Double bonds in rings of up to this many atoms are written without directions.
constexpr int kSmallRing = 7;

bool IsSingleOrDirection(int32_t type) {
    return type == LinearBond::kSingle || type == LinearBond::kUp || type == LinearBond::kDown;
}

} // namespace

std::string LinearFrag::Print(LinearMode) const {
    return std::string();
}

std::string LinearFragAtom::Print(LinearMode mode) const {
    return m_builder.AtomText(m_atom, needsID, mode);
}

std::string LinearFragBond::Print(LinearMode mode) const {
    // In SLN the bond is written at the later mark of the ring, so the bond node beside the first
    // mark prints nothing. Whether a mark is the second is known only after Number has run.
    if (mode == LinearMode::SLN && closure && !closure->second) return std::string();
    return m_builder.BondText(*this, mode);
}

LinearFragFrag::~LinearFragFrag() {
    // Nested branches are taken apart with a list instead of by recursion, so a deeply nested
    // structure cannot exhaust the call stack. Each child list is emptied before its owner is
    // destroyed, which leaves the inner destructor nothing to do.
    LinearFragList pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<LinearFrag> node = std::move(pending.back());
        pending.pop_back();
        if (auto* frag = dynamic_cast<LinearFragFrag*>(node.get())) {
            for (auto& child : frag->children)
                pending.push_back(std::move(child));
            frag->children.clear();
        }
    }
}

std::string LinearFragFrag::Print(LinearMode mode) const {
    std::string text = "(";
    for (const auto& child : children)
        text += child->Print(mode);
    return text + ")";
}

// SLN names the atom written first by its ID and refers to it with "@" from
// the later one; the bond is written with the reference.
std::string LinearFragClosure::Print(LinearMode mode) const {
    if (mode == LinearMode::SLN) {
        if (!second) return std::string();
        std::string text = "@" + std::to_string(partnerAtom + 1);
        // The mark with side 0 has a bond node next to it that prints the bond. The mark with side
        // 1 has none, so when it comes second it writes the bond itself through a temporary node.
        if (side == 1) {
            const LinearConnBond& b = m_builder.Table().Bond(bond);
            LinearFragBond bondNode(m_builder, b.index, false);
            text = m_builder.BondText(bondNode, mode) + text;
        }
        return text;
    }
    // Numbers from 10 on need the "%" form, since "12" would read as the two rings 1 and 2.
    return ringNumber > 9 ? "%" + std::to_string(ringNumber) : std::to_string(ringNumber);
}

std::string LinearFragClosureStart::Print(LinearMode mode) const {
    // Asked at print time, because the mark learns only in Number whether it is the second one.
    // The parentheses belong to the SLN reference; in SMILES nothing is printed.
    return mode == LinearMode::SLN && m_closure.second ? "(" : "";
}

std::string LinearFragClosureEnd::Print(LinearMode mode) const {
    return mode == LinearMode::SLN && m_closure.second ? ")" : "";
}

// The steps depend on each other: Build cuts the table into chains and collects what hangs on each
// atom, Place puts those pieces behind their atoms, Number fixes the print order, and the
// directions need that order to tell what is written before what. Write can then print the tree in
// either mode.
LinearFragBuilder::LinearFragBuilder(LinearConnTab& table)
    : m_tab(table), m_visitedAtoms(size_t(table.AtomCount()), false),
      m_visitedBonds(size_t(table.BondCount()), false) {
    Build();
    // A work list instead of recursion: Place adds the child list of each branch it meets, so the
    // nesting depth does not load the call stack.
    std::vector<LinearFragList*> pending{&m_top};
    while (!pending.empty()) {
        LinearFragList* list = pending.back();
        pending.pop_back();
        Place(*list, pending);
    }
    Number(m_top);
    SetDoubleBondDirections();
}

int32_t LinearFragBuilder::Other(int32_t bond, int32_t atom) const {
    const LinearConnBond& b = m_tab.Bond(bond);
    return b.atom1 == atom ? b.atom2 : b.atom1;
}

// Picks the atom that begins the next chain. An atom with an unvisited bond to a visited one
// starts a branch and is taken at once; otherwise a new component begins, preferably at an atom
// with one open bond, then with an odd number, then with an even number, which includes lone
// atoms. Returns false when all atoms are visited.
bool LinearFragBuilder::NextStart(Start& start) {
    int32_t chainEnd = -1, odd = -1, even = -1;
    // Visited atoms stay visited, so this front can only move forward and earlier atoms need no
    // second look.
    while (m_firstUnvisited < m_tab.AtomCount() && m_visitedAtoms[size_t(m_firstUnvisited)])
        ++m_firstUnvisited;
    for (int32_t i = m_firstUnvisited; i < m_tab.AtomCount(); ++i) {
        if (m_visitedAtoms[size_t(i)]) continue;
        const bool haveCandidate = chainEnd >= 0 || odd >= 0 || even >= 0;
        // In a reaction no product atom is considered while a reactant can still start a chain, so
        // the reactants are written completely before the arrow.
        if (haveCandidate && m_tab.reactantAtomEnd > 0 && i >= m_tab.reactantAtomEnd) break;
        int count = 0;
        for (int32_t b : m_tab.Atom(i).bondList) {
            if (m_visitedBonds[size_t(b)]) continue;
            const int32_t other = Other(b, i);
            if (m_visitedAtoms[size_t(other)]) {
                start = Start{i, b, other};
                m_visitedAtoms[size_t(i)] = true;
                m_visitedBonds[size_t(b)] = true;
                return true;
            }
            ++count;
        }
        if (count == 1 && chainEnd < 0)
            chainEnd = i;
        else if (count % 2 == 1 && odd < 0)
            odd = i;
        else if (count % 2 == 0 && even < 0)
            even = i;
    }
    const int32_t atom = chainEnd >= 0 ? chainEnd : odd >= 0 ? odd : even;
    if (atom < 0) return false;
    start = Start{atom, -1, -1};
    m_visitedAtoms[size_t(atom)] = true;
    return true;
}

// Chains that start a component go straight into m_top. A chain that starts at a visited atom is
// wrapped as a branch and kept in m_attachments under that atom until Place inserts it.
void LinearFragBuilder::Build() {
    bool productsBegun = false;
    Start start;
    while (NextStart(start)) {
        const bool branch = start.bond >= 0;
        LinearFragList branchList;
        LinearFragList& list = branch ? branchList : m_top;
        if (branch) {
            list.push_back(
                std::make_unique<LinearFragBond>(*this, start.bond, m_tab.Atom(start.atom).element == 1));
        } else if (!m_top.empty()) {
            const bool reactant = m_tab.reactantAtomEnd == 0 || start.atom < m_tab.reactantAtomEnd;
            // The first product component is set off by the arrow, any later one by the ordinary
            // separator.
            if (!reactant && !productsBegun)
                m_top.push_back(std::make_unique<LinearFragRxnDisconnect>(*this));
            else
                m_top.push_back(std::make_unique<LinearFragDisconnect>(*this));
        }
        if (m_tab.reactantAtomEnd > 0 && start.atom >= m_tab.reactantAtomEnd) productsBegun = true;
        int32_t current = start.atom;
        list.push_back(std::make_unique<LinearFragAtom>(*this, current));
        // Extends the chain atom by atom until NextAtom finds nowhere to go; the body is empty
        // because current and list are updated inside.
        while (NextAtom(current, branch, list)) {
        }
        if (branch) {
            auto frag = std::make_unique<LinearFragFrag>(*this);
            frag->children = std::move(branchList);
            m_attachments.emplace(start.visited, std::move(frag));
        }
    }
    // A reaction always shows its arrow, also without products.
    if (m_tab.reactantAtomEnd > 0 && !productsBegun && !m_top.empty())
        m_top.push_back(std::make_unique<LinearFragRxnDisconnect>(*this));
}

// Writes the ring closures of the current atom, then extends the chain by one bond and atom.
// Returns false at the end of the chain. Neighbours not chosen stay unvisited and are picked up
// later by NextStart as branches.
bool LinearFragBuilder::NextAtom(int32_t& current, bool inBranch, LinearFragList& list) {
    const std::vector<int32_t>& bonds = m_tab.Atom(current).bondList;
    int32_t firstSingle = -1, lastOther = -1;
    for (size_t k = 0; k < bonds.size(); ++k) {
        const int32_t b = bonds[k];
        if (m_visitedBonds[size_t(b)]) continue;
        const int32_t other = Other(b, current);
        if (!m_visitedAtoms[size_t(other)]) {
            if (m_tab.Bond(b).type != LinearBond::kSingle)
                lastOther = b;
            else if (firstSingle < 0)
                firstSingle = b;
            continue;
        }
        // A ring closure back to an atom already written.
        m_visitedBonds[size_t(b)] = true;
        bool more = false;
        // Further open bonds on this atom mean that the closure is not the last thing written for
        // it, so the SLN reference goes into parentheses.
        for (size_t later = k + 1; later < bonds.size(); ++later)
            more = more || !m_visitedBonds[size_t(bonds[later])];
        auto mark = std::make_unique<LinearFragClosure>(*this, b, inBranch ? current : other,
                                                        inBranch ? other : current, 0);
        auto bondNode = std::make_unique<LinearFragBond>(*this, b, false);
        bondNode->closure = mark.get();
        LinearFragList closing;
        if (more) closing.push_back(std::make_unique<LinearFragClosureStart>(*this, *mark));
        closing.push_back(std::move(bondNode));
        // The references to the mark stay valid through the later moves, because only the
        // unique_ptr moves and the mark itself stays where it is.
        const LinearFragClosure& markRef = *mark;
        closing.push_back(std::move(mark));
        if (more) closing.push_back(std::make_unique<LinearFragClosureEnd>(*this, markRef));
        auto opening = std::make_unique<LinearFragClosure>(*this, b, inBranch ? current : other,
                                                           inBranch ? current : other, 1);
        // On the main chain the mark with the bond symbol stands at the current atom and the plain
        // one at the atom reached; in a branch it is the other way round. Which of them opens the
        // ring is settled in Number by print order.
        if (inBranch) {
            for (auto& node : closing)
                m_attachments.emplace(other, std::move(node));
            list.push_back(std::move(opening));
        } else {
            for (auto& node : closing)
                list.push_back(std::move(node));
            m_attachments.emplace(other, std::move(opening));
        }
    }
    // A bond other than a plain single one is preferred, the last such in the list, so multiple
    // bonds tend to stay in the chain while single bonds become branches.
    const int32_t chosen = lastOther >= 0 ? lastOther : firstSingle;
    if (chosen < 0) return false;
    const int32_t next = Other(chosen, current);
    m_visitedBonds[size_t(chosen)] = true;
    m_visitedAtoms[size_t(next)] = true;
    list.push_back(std::make_unique<LinearFragBond>(*this, chosen, m_tab.Atom(next).element == 1));
    list.push_back(std::make_unique<LinearFragAtom>(*this, next));
    current = next;
    return true;
}

// Inserts the nodes attached to each atom of the list right after it; the
// branch lists met are left to the caller's work list.
void LinearFragBuilder::Place(LinearFragList& list, std::vector<LinearFragList*>& pending) {
    LinearFragList placed;
    const auto keep = [&](std::unique_ptr<LinearFrag> node) {
        // The address of the child list stays good after the move, since the branch object itself
        // does not change its place.
        if (auto* frag = dynamic_cast<LinearFragFrag*>(node.get())) pending.push_back(&frag->children);
        placed.push_back(std::move(node));
    };
    for (auto& node : list) {
        // Read before the node is moved away. Nodes other than atoms give a negative value and
        // have nothing attached.
        const int32_t atom = node->GetItem();
        keep(std::move(node));
        if (atom < 0) continue;
        // Entries with the same key come back in the order of insertion, so the parenthesis, bond
        // and mark of a closure stay together.
        auto [first, last] = m_attachments.equal_range(atom);
        for (auto it = first; it != last; ++it)
            keep(std::move(it->second));
        // Removed once placed, or the loop would leave emptied entries behind.
        m_attachments.erase(first, last);
    }
    list = std::move(placed);
}

// Positions in print order, and ring numbers: a mark without a number opens
// its ring with the lowest free number, the second mark closes it.
void LinearFragBuilder::Number(const LinearFragList& list) {
    // One counter runs over atoms, bonds and ring marks, so their positions can be compared with
    // each other.
    int32_t counter = 0;
    std::set<int32_t> freeNumbers;
    for (int32_t n = 1; n <= kMaxRingNumber; ++n)
        freeNumbers.insert(n);
    std::map<int32_t, int32_t> openRings; // bond to ring number
    std::map<int32_t, int32_t> firstHost; // bond to the atom of its first mark
    // The walk keeps its own stack of lists and positions, like Write, and visits the nodes in the
    // order in which they are printed.
    std::vector<const LinearFragList*> stack{&list};
    std::vector<size_t> at{0};
    while (!stack.empty()) {
        if (at.back() >= stack.back()->size()) {
            stack.pop_back();
            at.pop_back();
            continue;
        }
        LinearFrag* node = (*stack.back())[at.back()++].get();
        if (auto* frag = dynamic_cast<LinearFragFrag*>(node)) {
            stack.push_back(&frag->children);
            at.push_back(0);
        } else if (auto* bond = dynamic_cast<LinearFragBond*>(node)) {
            m_bondPos.emplace(bond->bond, ++counter);
            m_bondNodes.push_back(bond);
        } else if (auto* closure = dynamic_cast<LinearFragClosure*>(node)) {
            m_closurePos[{closure->bond, closure->hostAtom}] = ++counter;
            // The mark with side 0 carries the bond symbol; SymbolAfter looks up its atom here.
            if (closure->side == 0) m_closureBondHost[closure->bond] = closure->hostAtom;
            const auto open = openRings.find(closure->bond);
            if (open != openRings.end()) {
                closure->second = true;
                closure->partnerAtom = firstHost.at(closure->bond);
                closure->ringNumber = open->second;
                // The number is free again from here on, so the next mark may reuse it, even on
                // the same atom.
                freeNumbers.insert(open->second);
                openRings.erase(open);
            } else {
                if (freeNumbers.empty()) throw ffSMILESError("more than 99 rings open at once");
                // The set is sorted, so its first entry is the lowest free number.
                closure->ringNumber = *freeNumbers.begin();
                firstHost[closure->bond] = closure->hostAtom;
                // Place puts the marks behind their atom, so the atom's node is already recorded.
                // SLN refers back to this atom and needs its ID in the text.
                if (LinearFragAtom* host = m_atomNodes[closure->hostAtom]) host->needsID = true;
                freeNumbers.erase(freeNumbers.begin());
                openRings[closure->bond] = closure->ringNumber;
            }
        } else if (node->GetItem() >= 0) {
            m_atomPos[node->GetItem()] = ++counter;
            m_atomNodes[node->GetItem()] = static_cast<LinearFragAtom*>(node);
        }
    }
}

// Whether the bond's symbol is written after the atom: for a ring closure,
// whether the atom carries the mark with the bond symbol.
bool LinearFragBuilder::SymbolAfter(int32_t bond, int32_t atom) const {
    const auto host = m_closureBondHost.find(bond);
    if (host != m_closureBondHost.end()) return host->second == atom;
    return m_bondPos.at(bond) > m_atomPos.at(atom);
}

// Searches breadth-first from one end of the bond to the other without using the bond itself; the
// path length plus 1 is the ring size. In cyclohexene the detour has 5 bonds, which gives 6.
int LinearFragBuilder::SmallestRingSize(int32_t bond) const {
    const LinearConnBond& b = m_tab.Bond(bond);
    std::vector<int> distance(size_t(m_tab.AtomCount()), -1);
    std::deque<int32_t> queue{b.atom1};
    distance[size_t(b.atom1)] = 0;
    while (!queue.empty()) {
        const int32_t atom = queue.front();
        queue.pop_front();
        // Distances grow along the queue, so nothing behind this atom can close a small ring any
        // more. The result 8 then stands for a larger ring or none.
        if (distance[size_t(atom)] >= kSmallRing) break;
        for (int32_t other : m_tab.Atom(atom).bondList) {
            if (other == bond) continue;
            const int32_t next = Other(other, atom);
            if (distance[size_t(next)] >= 0) continue;
            distance[size_t(next)] = distance[size_t(atom)] + 1;
            if (next == b.atom2) return distance[size_t(next)] + 1;
            queue.push_back(next);
        }
    }
    return kSmallRing + 1;
}

namespace {

std::vector<int32_t> SideBonds(const LinearConnAtom& atom, int32_t bond) {
    std::vector<int32_t> side;
    for (int32_t b : atom.bondList)
        if (b != bond) side.push_back(b);
    // Gives two entries in any case, with -1 for a neighbour that is not there.
    side.resize(2, -1);
    return side;
}

int32_t Flip(int32_t direction) {
    return direction == LinearBond::kUp ? LinearBond::kDown : LinearBond::kUp;
}

} // namespace

// A double bond whose configuration is written with directions.
bool LinearFragBuilder::TakesDirections(int32_t bond) const {
    const LinearConnBond& b = m_tab.Bond(bond);
    // The ring search comes last because it is the costly test; most bonds fail one of the first
    // two.
    return b.type == LinearBond::kDouble && b.stereoList.size() == 4 && SmallestRingSize(bond) > kSmallRing;
}

// The far atom of side bond b (seen from end) is the end of another double
// bond written with directions.
bool LinearFragBuilder::LeadsToDirectedBond(int32_t b, int32_t end, int32_t self) const {
    const int32_t far = Other(b, end);
    for (int32_t other : m_tab.Atom(far).bondList)
        if (other >= 0 && other != self && other != b && TakesDirections(other)) return true;
    return false;
}

// Chooses one single bond at each end of the double bond and sets their types so that the written
// text shows the configuration in stereoList. It changes the table: the directions stay in the
// bond types, where the next double bond sharing one of them finds it.
void LinearFragBuilder::SetDirection(LinearFragBond& node) {
    LinearConnBond& bond = m_tab.Bond(node.bond);
    const std::vector<int32_t> s1 = SideBonds(m_tab.Atom(bond.atom1), node.bond);
    const std::vector<int32_t> s2 = SideBonds(m_tab.Atom(bond.atom2), node.bond);
    const auto pos = [this](int32_t b) { return b < 0 ? 0 : m_bondPos.at(b); };
    const bool reversed = m_atomPos.at(bond.atom2) < m_atomPos.at(bond.atom1);
    // Of the two side bonds it takes the one written earlier, or the later one when atom2 is
    // written before atom1. With no second bond it returns the first, which is -1 if the end has
    // no other bond at all.
    const auto reference = [&](int32_t first, int32_t second) {
        if (second >= 0 && (reversed ? pos(second) > pos(first) : pos(second) < pos(first))) return second;
        return first;
    };
    const auto directed = [this](int32_t b) { return b >= 0 && m_tab.Bond(b).type != LinearBond::kSingle; };
    // The bond that carries this end's direction: one that has a direction
    // already, else one shared with the next double bond written with
    // directions, so that both use it and no atom of either gets two
    // directions that could contradict each other.
    const auto carrier = [&](int32_t first, int32_t second, int32_t end) {
        const int32_t chosen = reference(first, second);
        const int32_t other = chosen == first ? second : first;
        if (other < 0 || !IsSingleOrDirection(m_tab.Bond(other).type) || directed(chosen)) return chosen;
        if (directed(other)) return other;
        if (!LeadsToDirectedBond(chosen, end, node.bond) && LeadsToDirectedBond(other, end, node.bond))
            return other;
        return chosen;
    };
    const std::vector<int32_t>& list = bond.stereoList;
    const auto transOf = [&](int32_t r1, int32_t r2) {
        // Positions 0 and 2 of the list lie on opposite sides, as do 1 and 3; 0 with 3 and 1 with
        // 2 are cis. This matches the order SetDoubleBondLists makes.
        bool trans = r1 == list[0] ? r2 == list[2] : r2 == list[3];
        // Written directions read from the first atom of the double bond's
        // neighbour to the atom after the symbol; each reference on the other
        // side of its atom than usual turns the meaning round.
        const int32_t firstAtom = reversed ? bond.atom2 : bond.atom1;
        const int32_t secondAtom = reversed ? bond.atom1 : bond.atom2;
        if (SymbolAfter(reversed ? r2 : r1, firstAtom)) trans = !trans;
        if (!SymbolAfter(reversed ? r1 : r2, secondAtom)) trans = !trans;
        return trans;
    };
    const int32_t ref1 = reference(s1[0], s1[1]);
    const int32_t ref2 = reference(s2[0], s2[1]);
    // Without a bond on each side that can take a direction, the double bond is written without
    // its configuration.
    if (ref1 < 0 || ref2 < 0 || !IsSingleOrDirection(m_tab.Bond(ref1).type) ||
        !IsSingleOrDirection(m_tab.Bond(ref2).type))
        return;
    const int32_t dir1 = carrier(s1[0], s1[1], bond.atom1);
    const int32_t dir2 = carrier(s2[0], s2[1], bond.atom2);
    const bool trans = transOf(dir1, dir2);
    int32_t& d1 = m_tab.Bond(dir1).type;
    int32_t& d2 = m_tab.Bond(dir2).type;
    const bool t1 = d1 != LinearBond::kSingle, t2 = d2 != LinearBond::kSingle;
    // A direction set for an earlier double bond is kept and the other one follows from it, as in
    // "F/C=C/C=C/F", where both double bonds share the middle single bond. With none set, the
    // first is "up" and the second equal for trans, opposite for cis.
    if (!t1 && t2) {
        d1 = trans ? d2 : Flip(d2);
    } else if (!t2 && t1) {
        d2 = trans ? d1 : Flip(d1);
    } else if (!t1 && !t2) {
        d1 = LinearBond::kUp;
        d2 = trans ? LinearBond::kUp : LinearBond::kDown;
    }
    // The SLN attribute states the configuration by the written neighbours.
    bool sln = transOf(ref1, ref2);
    // A neighbour that is not there counts at the position of its atom. Each side whose other
    // neighbour comes before the reference turns the answer round.
    const int32_t p1 = s1[1] >= 0 ? pos(s1[1]) : m_atomPos.at(bond.atom1);
    if (p1 < pos(ref1)) sln = !sln;
    const int32_t p3 = s2[1] >= 0 ? pos(s2[1]) : m_atomPos.at(bond.atom2);
    if (p3 < pos(ref2)) sln = !sln;
    node.extra = sln ? "[S=N]" : "[S=I]";
}

void LinearFragBuilder::SetDoubleBondDirections() {
    // Runs over the bonds in print order, so directions are handed on from left to right along a
    // conjugated chain.
    for (LinearFragBond* node : m_bondNodes)
        if (TakesDirections(node->bond)) SetDirection(*node);
}

// Prints the finished tree with a stack of its own instead of LinearFragFrag::Print, which
// recurses, so the nesting depth is not limited by the call stack.
std::string LinearFragBuilder::Write(LinearMode mode) const {
    std::string text;
    std::vector<const LinearFragList*> stack{&m_top};
    std::vector<size_t> at{0};
    while (!stack.empty()) {
        if (at.back() >= stack.back()->size()) {
            stack.pop_back();
            at.pop_back();
            // A list that ends is a branch and needs its parenthesis, except the outermost one,
            // after which the stack is empty.
            if (!stack.empty()) text += ')';
            continue;
        }
        const LinearFrag* node = (*stack.back())[at.back()++].get();
        if (const auto* frag = dynamic_cast<const LinearFragFrag*>(node)) {
            text += '(';
            stack.push_back(&frag->children);
            at.push_back(0);
        } else {
            text += node->Print(mode);
        }
    }
    return text;
}

// Not const: building the text may turn single bonds of this table into directional ones.
std::string LinearConnTab::WriteSMILES() {
    return LinearFragBuilder(*this).Write(LinearMode::SMILES);
}

std::string LinearConnTab::WriteSLN() {
    return LinearFragBuilder(*this).Write(LinearMode::SLN);
}
