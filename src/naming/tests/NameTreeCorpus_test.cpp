// The name tree of every structure of the stored naming corpus, built after
// the call's own perception steps: it is built or refused with a code the
// tree may give, never with an internal failure, and a built tree places
// every heavy atom and leaves no marked bond.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "naming/EngineState.h"
#include "naming/MolfileReader.h"
#include "naming/NameTables.h"
#include "naming/NameTree.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/StructureChecks.h"

using namespace tavlex;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Atoms the nodes of the tree stand for.
AtomSet PlacedAtoms() {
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

struct Outcome {
    int32_t code = 0;
    bool tree = false; // the steps before the tree succeeded
    std::string unplaced; // heavy atoms no node stands for
    bool markedLeft = false;
};

Outcome BuildTreeOf(const std::string& molfile) {
    EngineState& s = Engine();
    LoadNameTables();
    s.NoteFlags.fill(0);
    s.ComponentPass = 0;
    s.AssemblyMode = 2;
    ResetCallState();
    Outcome out;
    const bool opened = OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY);
    if (opened && ReadMolfile(molfile.c_str()) && !s.TwoComponents && CheckElementsAndCharges() &&
        PerceiveComponentParent() && !s.SkipNaming) {
        out.tree = true;
        BuildNameTree();
        if (!s.ErrorFlag) {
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

TEST(NameTreeCorpus, EveryStructureIsBuiltOrRefusedCleanly) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/names/";
    std::istringstream lines(ReadFile(dir + "names_opsin.txt"));
    std::map<std::string, int> codes;
    std::string refused;
    int built = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string key = line.substr(0, line.find('\t'));
        const Outcome o = BuildTreeOf(ReadFile(dir + key + ".mol"));
        ++codes[(o.tree ? "tree " : "before ") + std::to_string(o.code)];
        if (o.tree && o.code) refused += " " + key + ":" + std::to_string(o.code);
        EXPECT_NE(o.code, -1) << "dictionary";
        EXPECT_NE(o.code, kTreeInternalError) << key;
        if (o.code != 0) continue;
        ++built;
        EXPECT_EQ(o.unplaced, "") << key << ": atoms in no node";
        EXPECT_FALSE(o.markedLeft) << key;
    }
    std::string figures;
    for (const auto& [code, n] : codes)
        figures += " " + code + ":" + std::to_string(n);
    RecordProperty("outcomes", figures);
    std::printf("name tree outcomes (stage code:count):%s\nrefused by the tree:%s\n", figures.c_str(),
                refused.c_str());
    EXPECT_GE(built, 150);
}

} // namespace
