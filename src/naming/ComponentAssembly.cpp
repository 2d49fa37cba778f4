// Component name assembly: the first texts of the nodes, then the joins from
// the deepest level of the tree up to the root.
#include "naming/ComponentAssembly.h"

#include <vector>

#include "naming/NodeTexts.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/SingleAttachment.h"
#include "naming/StereoDescriptors.h"
#include "naming/SubstituentSet.h"

namespace tavlex {
namespace {

// A label holds one letter per tree level, so its length is the node's level and this limit also
// caps the depth.
constexpr size_t kMaxItemLabel = 24;
constexpr size_t kMaxLevelItems = 44;

// Gives a node's own text before any substituent is joined. The casts rely on kind saying which
// record type the pointer holds; a node without a record gives an empty text.
std::string NodeNameText(const ComponentAssembly& a, const NameTreeNode& node) {
    NameString out;
    if (!node.record) return "";
    const std::string_view label = node.label.View();
    if (node.kind == kGroupNode) {
        GroupNamePart(*static_cast<const GroupRecord*>(node.record), label, node.bondOrder, out);
    } else if (node.kind == kChainNode) {
        uint8_t flags = 0;
        ChainNodeText(*static_cast<const ChainCandidate*>(node.record), label, node.bondOrder, out, node.childAtom,
                      flags, Engine().AssemblyFlags[2] != 0);
    } else {
        const RingParent& r = *static_cast<const RingParent*>(node.record);
        return std::string(a.ringNameVariant == 0 && !r.secondName.Empty() ? r.secondName.View() : r.name.View());
    }
    return out.Str();
}

// Fills one item per popped node; the depth of the tree, 0 when it has no node.
size_t FillItems(ComponentAssembly& a, char treeLetter, int& nodes, int& lastItem) {
    // The pops work on a copy, so the slots that NodeOf reads later stay in place.
    NodeStack stack = a.stack;
    size_t depth = 0;
    nodes = 0;
    for (int k = 1; k <= kAssemblyItems && stack.count > 0; ++k) {
        // Read before the pop: at this moment the count is the slot number that NodeOf will need.
        const uint8_t index = stack.count;
        const NameTreeNode* node = PopNode(stack);
        AssemblyItem& it = a.items[size_t(k)];
        it.stackIndex = index;
        const char letter = node && !node->label.Empty() ? char(node->label[0]) : 0;
        if (letter == treeLetter) {
            it.label = node->label.Str().substr(0, kMaxItemLabel);
            it.locantValue = node->position;
            it.locantStyle = node->parentKind;
            it.assembled = 0;
            it.joinMode = 0;
            it.name = NodeNameText(a, *node);
            if (Engine().ErrorFlag) return 0;
            depth = std::max(depth, it.label.size());
            ++nodes;
            lastItem = k;
        }
        // The scan ends at the first later letter, so the stack has to deliver the trees in
        // ascending letter order. Nodes of earlier trees or without a label are passed over, and
        // their items stay empty.
        if (letter > treeLetter) break;
    }
    return depth;
}

// Joins the items of one level to their parents. Items under the same parent go together as a set,
// a lone one takes the single path.
void AssembleLevel(ComponentAssembly& a, size_t level) {
    a.numberingOpen = 0;
    a.substitutablePositions = 0;
    a.parentBondOrder = 0;
    a.parentTag.clear();
    std::vector<int> list;
    for (int k = 1; k <= kAssemblyItems; ++k)
        if (!a.items[size_t(k)].label.empty() && a.items[size_t(k)].label.size() == level) list.push_back(k);
    if (list.size() > kMaxLevelItems) {
        Fail(kTooManySubstituents);
        return;
    }
    std::vector<bool> taken(list.size(), false);
    for (size_t e = 0; e < list.size(); ++e) {
        if (taken[e]) continue;
        const std::string& label = a.items[size_t(list[e])].label;
        const std::string parentLabel = label.substr(0, label.size() - 1);
        // At level 3 the labels "ABA", "ABB" and "ACA" give the set of the first two under "AB",
        // while "ACA" is joined alone. The taken marks keep "ABB" from starting a second set.
        std::vector<int> set{list[e]};
        for (size_t f = e + 1; f < list.size(); ++f) {
            const std::string& other = a.items[size_t(list[f])].label;
            if (!taken[f] && other.substr(0, other.size() - 1) == parentLabel) {
                set.push_back(list[f]);
                taken[f] = true;
            }
        }
        if (set.size() > 1) {
            AttachSubstituentSet(a, set);
            if (Engine().ErrorFlag) return;
            continue;
        }
        const int parent = AttachSingleSubstituent(a, set[0]);
        if (!parent || Engine().ErrorFlag) return;
        std::string& name = a.items[size_t(parent)].name;
        // A leading 0xFE is a marker, not text. It becomes startsSimple and is cut off before the
        // retained-name look-up sees the name. The cast matters where char is signed: the plain
        // byte would compare as -2 with 254.
        if (!name.empty() && name[0] == char(0xFE)) {
            name.erase(0, 1);
            a.startsSimple = true;
        }
        a.retained = ApplyRetainedSubstituentName(name);
        // A root has a one-letter label and no parent, so it gets no parent locant.
        if (a.items[size_t(parent)].label.size() >= 2) PrefixParentLocant(a, a.startsSimple, parent);
        a.startsSimple = false;
        if (Engine().ErrorFlag) return;
    }
}

} // namespace

// Finds the tree node through the slot number stored at filling; number 0 or one beyond the slots
// gives null.
NameTreeNode* ComponentAssembly::NodeOf(int item) const {
    if (item < 1 || item > kAssemblyItems) return nullptr;
    const uint8_t index = items[size_t(item)].stackIndex;
    return index >= 1 && index <= kStackSlots ? stack.slots[index] : nullptr;
}

int ComponentAssembly::ParentOf(int item) const {
    const std::string& label = items[size_t(item)].label;
    if (label.size() < 2) return 0;
    const std::string_view parent = std::string_view(label).substr(0, label.size() - 1);
    for (int k = 1; k <= kAssemblyItems; ++k)
        if (items[size_t(k)].label == parent) return k;
    return 0;
}

bool HasNoHyphen(std::string_view text) { return text.find('-') == std::string_view::npos; }

bool NodeNumberingOpen(const NameTreeNode* node) {
    if (!node || !node->record) return false;
    if (node->kind == kRingSystemNode) return static_cast<const RingParent*>(node->record)->ambiguous != 0;
    if (node->kind == kChainNode) {
        const ChainCandidate* c = static_cast<const ChainCandidate*>(node->record);
        return c->numberingTie != 0 || c->score == 1;
    }
    return false;
}

void AssembleComponentName(ComponentAssembly& a, char treeLetter) {
    // FillItems sets labels just for nodes of this tree, so labels left from an earlier run would
    // otherwise be joined as well.
    for (AssemblyItem& it : a.items)
        it.label.clear();
    int nodes = 0, lastItem = 0;
    const size_t depth = FillItems(a, treeLetter, nodes, lastItem);
    if (Engine().ErrorFlag || nodes == 0) return;
    // A single node needs no join. For tree 'A' its text gets the descriptor block in front; for
    // another letter no item keeps a label.
    if (nodes == 1) {
        if (treeLetter == 'A') {
            if (const NameTreeNode* node = a.NodeOf(lastItem))
                a.items[size_t(lastItem)].name = DescriptorBlock(*node) + a.items[size_t(lastItem)].name;
        } else {
            for (AssemblyItem& it : a.items)
                it.label.clear();
        }
        return;
    }
    // The deepest level goes first, so a node has its own substituents in its text before it
    // enters its parent. Level 1 is the root, which has nothing to be joined to.
    for (size_t level = depth; level >= 2 && !Engine().ErrorFlag; --level)
        AssembleLevel(a, level);
}

} // namespace tavlex
