// The name of one component tree: every node of the name tree gets its first
// text, then the nodes are joined to their parents from the deepest level up
// until only the root is left.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "naming/AcylNames.h"
#include "naming/EngineState.h"
#include "naming/NameTree.h"

namespace tavlex {

constexpr int kAssemblyItems = 64;
constexpr int32_t kTooManySubstituents = 287;
constexpr size_t kMaxNameText = 255;
constexpr size_t kMaxLocantText = 16;

// One node of the tree in the assembly. An item with an empty label takes no
// part (it was consumed by its parent or belongs to another tree).
struct AssemblyItem {
    std::string label;       // up to 24 characters
    uint8_t locantValue = 0; // the node's position in its parent
    uint8_t locantStyle = 0; // the parent's kind: 0 ring, 1 group, 2 chain
    uint8_t stackIndex = 0;  // where the node's reference stands in the stack
    uint8_t assembled = 0;   // 1 once substituents were joined into it
    uint8_t joinMode = 0;    // 0..5, read when the item is joined to its parent
    std::string name;        // up to 255 characters
};

using LocantList = std::array<std::string, kMaxPrefixes>;

// The items of one component and the workspace their joins share.
struct ComponentAssembly {
    NodeStack stack; // the caller's stack, copied: the caller's stays whole
    std::array<AssemblyItem, kAssemblyItems + 1> items; // 1-based
    LocantList parentLocants;
    std::string parentTag;
    uint8_t numberingOpen = 0;
    uint8_t ringNameVariant = 1; // 0 while the alternative name is built
    bool startsSimple = false;
    bool retained = false; // the last retained-name look-up replaced the text
    bool acylFormed = false;
    bool bracketCLocant = false;
    int substitutablePositions = 0;
    uint8_t parentBondOrder = 0;

    NameTreeNode* NodeOf(int item) const;
    // The item whose label is the item's label without its last letter; 0 when none.
    int ParentOf(int item) const;
};

// True when the text holds no "-".
bool HasNoHyphen(std::string_view text);
// The numbering-open flag of a ring or chain node's own numbering.
bool NodeNumberingOpen(const NameTreeNode* node);

// Assembles the tree of this letter from the stack in the assembly; the one
// item of the tree that keeps a label holds its name text. Fails with 287
// (more than 44 items on one level) or 229.
void AssembleComponentName(ComponentAssembly& a, char treeLetter);

} // namespace tavlex
