// The name tree of one molfile, built after the naming call's own steps
// with the staged dictionary; shared by the corpus test and the fuzz target.
#pragma once

#include <cstdint>
#include <string>

#include "naming/EngineState.h"
#include "naming/MolfileReader.h"
#include "naming/NameTables.h"
#include "naming/NameTree.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/StructureChecks.h"

namespace naming_test {

using namespace tavlex;

// Atoms the nodes of the tree stand for.
inline AtomSet PlacedAtoms() {
    const EngineState& s = Engine();
    AtomSet placed;
    for (int k = 1; k <= s.NameNodeStack.count; ++k) {
        const NameTreeNode& n = *s.NameNodeStack.slots[size_t(k)];
        if (n.kind == kRingSystemNode) {
            const AtomSet ring = RingParentAtoms(*static_cast<const RingParent*>(n.record));
            for (int a = 1; a <= s.AtomCount; ++a)
                if (ring.Has(a)) placed.Add(a);
        } else if (n.kind == kChainNode) {
            const auto& c = *static_cast<const ChainCandidate*>(n.record);
            for (size_t i = 0; i < c.atoms.Size(); ++i)
                placed.Add(c.atoms[i]);
        } else {
            const auto& g = *static_cast<const GroupRecord*>(n.record);
            for (int i = 0; i < g.atomCount && i < int(g.atoms.size()); ++i)
                placed.Add(g.atoms[size_t(i)]);
        }
    }
    return placed;
}

// Labels of substituent group nodes whose entry has no prefix form.
inline std::string GroupsWithoutPrefix() {
    const EngineState& s = Engine();
    std::string out;
    for (int k = 1; k <= s.NameNodeStack.count; ++k) {
        const NameTreeNode& n = *s.NameNodeStack.slots[size_t(k)];
        if (n.kind != kGroupNode || n.label.Size() < 2) continue;
        const std::string entry = static_cast<const GroupRecord*>(n.record)->name.Str();
        const size_t separator = entry.find_first_of("%!#?:@");
        const std::string prefix = separator == std::string::npos ? "" : entry.substr(separator + 1);
        if (prefix.empty() || prefix == "\xFC") out += " " + n.label.Str();
    }
    return out;
}

struct TreeRun {
    int32_t code = 0;
    bool tree = false; // the steps before the tree succeeded
    std::string unplaced; // heavy atoms no node stands for
    bool markedLeft = false;
    std::string bareGroups; // substituent groups without a prefix form
};

inline TreeRun BuildTreeOfMolfile(const std::string& molfile) {
    EngineState& s = Engine();
    LoadNameTables();
    s.NoteFlags.fill(0);
    s.ComponentPass = 0;
    s.AssemblyMode = 2;
    ResetCallState();
    TreeRun out;
    const bool opened = OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY);
    if (opened && ReadMolfile(molfile.c_str()) && !s.TwoComponents && CheckElementsAndCharges() &&
        PerceiveComponentParent() && !s.SkipNaming) {
        out.tree = true;
        BuildNameTree();
        if (!s.ErrorFlag) {
            out.bareGroups = GroupsWithoutPrefix();
            const AtomSet placed = PlacedAtoms();
            for (int a = 1; a <= s.AtomCount; ++a) {
                if (s.AtomElement[size_t(a)] != 1 && !placed.Has(a)) out.unplaced += " " + std::to_string(a);
                for (int b = 1; b <= s.AtomCount; ++b)
                    out.markedLeft = out.markedLeft || Bond(a, b) == 5 || Bond(a, b) == 6;
            }
        }
    }
    out.code = opened ? (s.ErrorFlag ? s.ErrorCode : 0) : -1;
    ReleaseCallState();
    CloseDictionaryFile();
    return out;
}

} // namespace naming_test
