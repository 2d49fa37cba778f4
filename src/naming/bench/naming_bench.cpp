// Naming engine benchmark (not a test): reading molfiles of growing size with
// their explicit hydrogens, and shortest paths through chains and ring
// systems, ring perception of the ring fixtures, the parent chain of branched
// alkanes (every pair of chain ends is a candidate path, so the work grows with
// the square of the ends), ring-parent names of monocycles, von Baeyer and
// spiro systems, the name tree of a ring with a comb-shaped substituent (every
// branch end is a chain candidate) and of the naming corpus, and group
// perception with the staged dictionary (or the one $SKELVANE_NAMING_DICTIONARY names), and
// the line-notation reader on a long chain and on a notation of the longest length,
// and the whole naming call over the corpus. The molfiles it reads are
// left in $SKELVANE_BENCH_WORK, so that a peer can read the same texts
// (tools/refs/naming_bench_rdkit.py, tools/refs/naming_rings_bench_rdkit.py).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "naming/EngineState.h"
#include "naming/GroupPerception.h"
#include "naming/LineNotationReader.h"
#include "naming/MolfileReader.h"
#include "naming/NameTables.h"
#include "naming/NameTree.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/NotationParser.h"
#include "naming/ParentSelection.h"
#include "naming/PathServices.h"
#include "naming/RingClassification.h"
#include "naming/RingNaming.h"
#include "naming/RingPerception.h"
#include "naming/StructureChecks.h"
#include "perception/kvPerceptionInstall.h"

namespace {

using namespace tavlex;

// A molfile of the atoms and single bonds given.
std::string MolText(const std::vector<std::string>& symbols, const std::vector<std::pair<int, int>>& bonds) {
    std::string text = "bench\n  naming\n\n";
    char line[96];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", int(symbols.size()),
                  int(bonds.size()));
    text += line;
    for (size_t i = 0; i < symbols.size(); ++i) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                      0.8 * double(i % 40), 0.5 * double(i / 40), 0.0, symbols[i].c_str());
        text += line;
    }
    for (const auto& [a, b] : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d  1  0\n", a, b);
        text += line;
    }
    return text + "M  END\n";
}

// A chain of n carbon atoms, every fifth an oxygen, with all hydrogens
// explicit, so that the reader also removes them.
std::string HydrogenChain(int heavy) {
    std::vector<std::string> symbols;
    std::vector<std::pair<int, int>> bonds;
    for (int i = 1; i <= heavy; ++i) {
        symbols.push_back(i % 5 == 0 ? "O" : "C");
        if (i > 1) bonds.push_back({i - 1, i});
    }
    for (int i = 1; i <= heavy; ++i) {
        const bool oxygen = i % 5 == 0;
        const int neighbours = (i > 1) + (i < heavy);
        const int hydrogens = (oxygen ? 2 : 4) - neighbours;
        for (int h = 0; h < hydrogens; ++h) {
            symbols.push_back("H");
            bonds.push_back({i, int(symbols.size())});
        }
    }
    return MolText(symbols, bonds);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Save(const std::string& name, const std::string& text) {
    const char* work = std::getenv("SKELVANE_BENCH_WORK");
    if (!work) return;
    std::ofstream(std::string(work) + "/" + name, std::ios::binary) << text;
}

} // namespace

int main() {
    kvPerception_Install();
    using namespace tavlex;
    // Heavy atoms 8, 20 and 41: the 41-atom chain carries 84 hydrogens, 125 atoms in all.
    for (int heavy : {8, 20, 41}) {
        const std::string text = HydrogenChain(heavy);
        const std::string name = "naming_chain_" + std::to_string(heavy) + ".mol";
        Save(name, text);
        const int repeats = 20000;
        long long atoms = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r) {
                LoadNameTables();
                ResetCallState();
                if (!ReadMolfile(text)) std::abort();
                atoms += Engine().InputAtomCount;
                ReleaseCallState();
            }
        });
        Bench_Line("naming molfile read " + name, atoms, ms);
    }

    // Paths from one end of a 44-atom chain and around a 44-atom ring.
    for (bool ring : {false, true}) {
        LoadNameTables();
        ResetCallState();
        AllocateBondMatrix();
        EngineState& s = Engine();
        s.AtomCount = 44;
        for (int k = 1; k <= 44; ++k)
            s.AtomElement[size_t(k)] = 6;
        for (int k = 1; k < 44; ++k)
            SetBond(k, k + 1, k % 2 ? 1 : 2);
        if (ring) SetBond(44, 1, 1);
        const int repeats = 20000;
        AtomText path;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r)
                if (!ShortestPath(1, ring ? 23 : 44, path)) std::abort();
        });
        Bench_Line(ring ? "naming shortest path ring 44" : "naming shortest path chain 44", repeats, ms);
        ReleaseCallState();
    }
    // Ring perception of the ring fixtures (the RDKit reference structures);
    // the search grows with the rings between a closure and the tree root.
    for (const char* name : {"benzene", "naphthalene", "adamantane", "cubane", "pyrene", "spirodecane"}) {
        const std::string text =
            ReadText(std::string(SKELVANE_SOURCE_DIR) + "/src/naming/tests/data/rings/" + name + ".mol");
        const int repeats = 20000;
        long long rings = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r) {
                LoadNameTables();
                ResetCallState();
                if (!ReadMolfile(text) || !PerceiveRingSystems()) std::abort();
                rings += Engine().RingCount;
                ReleaseCallState();
            }
        });
        Bench_Line(std::string("naming ring perception ") + name + ".mol", rings, ms);
    }
    // Parent chain of branched alkanes: a ternary tree of 121 carbons (81
    // ends, paths of up to 9 atoms) and a comb of 123 (41-atom backbone with
    // two methyls on each carbon: 84 ends, paths of up to 43 atoms).
    for (bool comb : {false, true}) {
        const int repeats = 200;
        long long paths = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r) {
                LoadNameTables();
                ResetCallState();
                AllocateBondMatrix();
                EngineState& s = Engine();
                int n = 0;
                auto atom = [&] {
                    ++n;
                    s.AtomElement[size_t(n)] = 6;
                    return n;
                };
                if (comb) {
                    for (int k = 1; k <= 41; ++k) {
                        const int c = atom();
                        if (k > 1) SetBond(c - 3, c, 1);
                        SetBond(c, atom(), 1);
                        SetBond(c, atom(), 1);
                    }
                } else {
                    std::vector<int> level{atom()};
                    for (int depth = 0; depth < 4; ++depth) {
                        std::vector<int> next;
                        for (int parent : level)
                            for (int k = 0; k < 3; ++k) {
                                const int c = atom();
                                SetBond(parent, c, 1);
                                next.push_back(c);
                            }
                        level = next;
                    }
                }
                s.AtomCount = uint8_t(n);
                if (!PerceiveRingSystems()) std::abort();
                SelectParent();
                if (s.ErrorFlag || !s.ChainCandidateList) std::abort();
                CompleteParent();
                paths += s.ChainCandidateList->atoms.Size();
                ReleaseCallState();
            }
        });
        Bench_Line(comb ? "naming parent chain comb 123" : "naming parent chain tree 121", paths, ms);
    }
    // Classification and the senior ring among the ring systems of the fixtures.
    for (const char* name : {"naphthalene", "adamantane", "spirodecane", "biphenyl"}) {
        const std::string text =
            ReadText(std::string(SKELVANE_SOURCE_DIR) + "/src/naming/tests/data/rings/" + name + ".mol");
        const int repeats = 20000;
        long long parents = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r) {
                LoadNameTables();
                ResetCallState();
                EngineState& s = Engine();
                if (!ReadMolfile(text) || !PerceiveRingSystems()) std::abort();
                for (const RingSystemDescriptor* d = s.RingSystemList; d; d = d->next) {
                    if (!ClassifyRingSystem(*d, *s.RingSystems[d->system], d->system, s.Rings)) std::abort();
                    if (s.FusedParentList) CommitPendingRingParent();
                }
                if (!FindRingAssemblies()) std::abort();
                if (s.AssemblySetCount) BuildAssemblyParents();
                SelectParent();
                parents += s.ParentRing != nullptr;
                ReleaseCallState();
            }
        });
        Bench_Line(std::string("naming ring class and parent ") + name + ".mol", parents, ms);
    }
    // Ring-parent names (numbering candidates, stems, hydro prefixes) of the
    // fixtures that the reference converter parses back, and of a
    // 44-membered ring of alternating nitrogens and carbons, whose numbering
    // table fills to its bound.
    {
        std::vector<std::pair<std::string, std::string>> inputs;
        for (const char* name : {"morpholine", "dihydropyran", "tetraoxacyclododecane", "adamantane",
                                 "nortricyclene", "dispiro", "oxaspirodecane"})
            inputs.emplace_back(name, ReadText(std::string(SKELVANE_SOURCE_DIR) +
                                               "/src/naming/tests/data/ringnames/" + name + ".mol"));
        std::vector<std::string> symbols;
        std::vector<std::pair<int, int>> bonds;
        for (int i = 1; i <= 44; ++i) {
            symbols.push_back(i % 2 ? "N" : "C");
            bonds.push_back({i, i % 44 + 1});
        }
        inputs.emplace_back("polyaza 44", MolText(symbols, bonds));
        for (const auto& [name, text] : inputs) {
            const int repeats = name == "polyaza 44" ? 200 : 5000;
            long long named = 0;
            const double ms = Bench_Millis([&] {
                for (int r = 0; r < repeats; ++r) {
                    LoadNameTables();
                    ResetCallState();
                    EngineState& s = Engine();
                    if (!ReadMolfile(text) || !PerceiveRingSystems()) std::abort();
                    for (const RingSystemDescriptor* d = s.RingSystemList; d; d = d->next) {
                        if (!ClassifyRingSystem(*d, *s.RingSystems[d->system], d->system, s.Rings))
                            std::abort();
                        if (s.FusedParentList) CommitPendingRingParent();
                    }
                    NameParentRing(*s.RingParentList);
                    if (s.ErrorFlag) std::abort();
                    named += s.RingParentList->name.Size() > 0;
                    ReleaseCallState();
                }
            });
            Bench_Line("naming ring name " + name, named, ms);
        }
    }
    // Name tree of a 3-ring carrying a 40-carbon backbone with a methyl on
    // every carbon: 41 chain candidates from the attachment, 42 nodes.
    {
        const int repeats = 2000;
        long long nodes = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r) {
                LoadNameTables();
                ResetCallState();
                AllocateBondMatrix();
                EngineState& s = Engine();
                s.AtomCount = 83;
                s.RingAtoms.Clear(); // ring perception of the cases above leaves its atoms
                for (int k = 1; k <= 83; ++k)
                    s.AtomElement[size_t(k)] = 6;
                SetBond(1, 2, 1);
                SetBond(2, 3, 1);
                SetBond(3, 1, 1);
                SetBond(1, 4, 1);
                for (int k = 0; k < 40; ++k) {
                    if (k) SetBond(4 + k - 1, 4 + k, 1);
                    SetBond(4 + k, 44 + k, 1);
                }
                RingParent ring;
                for (int a : {1, 2, 3}) {
                    ring.atomList.Push(uint8_t(a));
                    s.RingAtoms.Add(a);
                }
                s.ParentRing = AppendRingParent(s.RingParentList, ring);
                s.ParentKind = 5;
                BuildNameTree();
                if (s.ErrorFlag) std::abort();
                nodes += s.NameNodeStack.count;
                s.RingAtoms.Clear();
                ReleaseCallState();
            }
        });
        Bench_Line("naming name tree comb 83", nodes, ms);
    }
    // Group perception with the staged dictionary over the chains (ether
    // oxygens, the 20-atom chain ending in a hydroxy group): every record of
    // the group section is read and tried.
    const char* dictionary = std::getenv("SKELVANE_NAMING_DICTIONARY");
    if (OpenDictionaryFile(dictionary ? dictionary : SKELVANE_NAMING_DICTIONARY)) {
        for (int heavy : {8, 20, 41}) {
            const std::string text = HydrogenChain(heavy);
            const int repeats = 5000;
            long long groups = 0;
            const double ms = Bench_Millis([&] {
                for (int r = 0; r < repeats; ++r) {
                    LoadNameTables();
                    ResetCallState();
                    if (!ReadMolfile(text) || !PerceiveRingSystems() || !PerceiveCharacteristicGroups())
                        std::abort();
                    for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
                        ++groups;
                    ReleaseCallState();
                }
            });
            Bench_Line("naming group perception chain " + std::to_string(heavy), groups, ms);
        }
        // Perception, parent and the name tree of every corpus structure
        // whose tree is built.
        std::vector<std::string> corpus;
        const std::string dir = std::string(SKELVANE_SOURCE_DIR) + "/src/naming/tests/data/names/";
        std::ifstream list(dir + "names_opsin.txt");
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && line[0] != '#') corpus.push_back(ReadText(dir + line.substr(0, line.find('\t')) + ".mol"));
        const int repeats = 20;
        long long trees = 0;
        const double ms = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r)
                for (const std::string& text : corpus) {
                    LoadNameTables();
                    ResetCallState();
                    Engine().AssemblyMode = 2;
                    if (ReadMolfile(text) && !Engine().TwoComponents && CheckElementsAndCharges() &&
                        PerceiveComponentParent() &&
                        !Engine().SkipNaming) {
                        BuildNameTree();
                        trees += Engine().ErrorFlag == 0;
                    }
                    ReleaseCallState();
                }
        });
        Bench_Line("naming perception and name tree corpus " + std::to_string(corpus.size()), trees, ms);
        CloseDictionaryFile();
        // The whole naming call over the corpus: perception, the name tree
        // and its assembly (or the simpler assembly), markup and output.
        std::string folder = SKELVANE_NAMING_DICTIONARY;
        folder.erase(folder.find_last_of('/') + 1);
        long long named = 0;
        const double callMs = Bench_Millis([&] {
            for (int r = 0; r < repeats; ++r)
                for (const std::string& text : corpus) {
                    char name[601] = {}, second[601] = {}, more[801] = {}, message[241] = {};
                    named += NameStructure(text.c_str(), "MOLFILE", folder.c_str(), name, second, more, message, folder) == 0;
                }
        });
        Bench_Line("naming call corpus " + std::to_string(corpus.size()), named, callMs);
        // Fused systems named from the dictionary's ring entries: the ring
        // matcher's work grows with the system and its symmetry numberings.
        for (const char* key : {"naphthalene", "tetralin", "triphenylene", "pyrene", "porphyrin"}) {
            const std::string text = ReadText(dir + key + ".mol");
            long long fused = 0;
            const double fusedMs = Bench_Millis([&] {
                for (int r = 0; r < 2000; ++r) {
                    char name[601] = {}, second[601] = {}, more[801] = {}, message[241] = {};
                    fused += NameStructure(text.c_str(), "MOLFILE", folder.c_str(), name, second, more, message, folder) == 0;
                }
            });
            Bench_Line(std::string("naming call fused ") + key, fused, fusedMs);
        }
    }
    // The line notation: the 41-atom chain with its 84 hydrogen atoms written
    // out (folded by the parser), and a notation of the longest length taken,
    // mostly a comment, which normalisation passes over.
    {
        std::string chain = "<KWZ@MIRTEX=1--41";
        for (int i = 5; i <= 41; i += 5)
            chain += "," + std::to_string(i) + "O";
        int h = 41;
        for (int i = 1; i <= 41; ++i) {
            const int hydrogens = (i % 5 == 0 ? 2 : 4) - (i > 1) - (i < 41);
            for (int k = 0; k < hydrogens; ++k)
                chain += "," + std::to_string(i) + "-" + std::to_string(++h) + "H";
        }
        std::string padded = "<KWZ@MIRTEX=1-2-3%%";
        padded += std::string(kMaxNotationLength - 12, 'x') + "%%@";
        using Case = std::pair<std::string, std::string>;
        for (const auto& [name, text] : {Case{"chain 41 with 84 H", chain + "@"}, Case{"30000 characters", padded}}) {
            const int repeats = name[0] == 'c' ? 20000 : 2000;
            long long atoms = 0;
            const double ms = Bench_Millis([&] {
                for (int r = 0; r < repeats; ++r) {
                    LoadNameTables();
                    ResetCallState();
                    if (!ReadLineNotation(text)) std::abort();
                    atoms += Engine().AtomCount;
                    ReleaseCallState();
                }
            });
            Bench_Line("naming line notation read " + name, atoms, ms);
        }
    }
    return 0;
}
