// libFuzzer target of the substituent notation: the first line is parsed as
// an increment row's substituent and, when it parses, matched at the ring
// carbons of a fixed ethylbenzene graph in both matching forms.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nmr/NmrMolecule.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"
#include "nmr/NmrSubstituent.h"
#include "nmr/fuzz/NmrFuzzSetup.h"

namespace {

// Atoms 1 to 6 form the ring with alternating double bonds; atom 1 carries the chain 7-8-9, whose
// last atom is an oxygen.
const char kEthylbenzene[] =
    "ethylbenzene\n\n\n  9  9  0  0  0  0  0  0  0  0999 V2000\n"
    "    1.0000    0.0000    0.0000 C   0  0\n    0.5000    0.8660    0.0000 C   0  0\n"
    "   -0.5000    0.8660    0.0000 C   0  0\n   -1.0000    0.0000    0.0000 C   0  0\n"
    "   -0.5000   -0.8660    0.0000 C   0  0\n    0.5000   -0.8660    0.0000 C   0  0\n"
    "    2.0000    0.0000    0.0000 C   0  0\n    2.5000    0.8660    0.0000 C   0  0\n"
    "    3.5000    0.8660    0.0000 O   0  0\n"
    "  1  2  2\n  2  3  1\n  3  4  2\n  4  5  1\n  5  6  2\n  6  1  1\n  1  7  1\n  7  8  1\n  8  9  1\nM  "
    "END\n";

// Built on the first call and shared by all inputs. The order matters: the graph is made from the
// molecule read, and the rings are perceived on that graph.
NmrGraph& Graph() {
    static NmrGraph graph = [] {
        NmrMolecule molecule;
        NmrGraph g;
        NMR_ReadMolfile(molecule, kEthylbenzene);
        NMR_BuildGraph(molecule, g, kNmrNucleusH1);
        NMR_PerceiveRings(g, kNmrNucleusH1);
        return g;
    }();
    return graph;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nmr_fuzz::LoadElements();
    Graph();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Without a line end, find gives npos and the whole text stays; the second cut bounds the
    // notation at 64 characters.
    text = text.substr(0, text.find('\n')).substr(0, 64);
    NmrSubstituent substituent;
    if (NMR_ParseSubstituent(text, substituent) != kNmrOk) return 0;
    const NmrGraph& graph = Graph();
    // Counted from 0, these are the three neighbours of atom 0: the chain carbon and the two ring
    // carbons beside it. Atom 0 itself is marked unusable below.
    const int16_t positions[] = {6, 1, 5};
    for (bool alphaDelta : {false, true}) {
        // Both arrays are made afresh for each form, so the second match starts without marks of
        // the first.
        uint8_t matched[3] = {};
        std::vector<uint8_t> unusable(size_t(graph.AtomCount()), 0);
        unusable[0] = 1;
        NMR_MatchSubstituent(graph, substituent, positions, matched, 3, unusable, alphaDelta);
    }
    return 0;
}
