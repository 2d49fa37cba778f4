// Shared helpers of the NMR tests: the element table, molfile texts built
// from a compact description, and a molecule read and typed in one step.
#pragma once

#include "nmr/NmrMolecule.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"

#include "core/kvIsotopes.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nmrtest {

inline int16_t ReadIsotopes(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

inline void LoadElements() {
    Elements_SetHost({ReadIsotopes, nullptr});
    ASSERT_EQ(Elements_Load(), 0) << SKELVANE_ISOTOPES_TABLE;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct MolAtom {
    std::string label;
    double x = 0, y = 0;
    int massDifference = 0;
    int chargeCode = 0;
};

struct MolBond {
    int a, b, order;
};

// A molfile of the atoms and bonds (1-based atom numbers), lines ended by
// the terminator.
inline std::string Molfile(const std::vector<MolAtom>& atoms, const std::vector<MolBond>& bonds,
                           const std::string& end = "\n") {
    char line[128];
    std::string text = "test" + end + "  nmr tests" + end + end;
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000", atoms.size(), bonds.size());
    text += line + end;
    for (const MolAtom& atom : atoms) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0  0  0  0  0  0  0",
                      atom.x, atom.y, 0.0, atom.label.c_str(), atom.massDifference, atom.chargeCode);
        text += line + end;
    }
    for (const MolBond& bond : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0", bond.a, bond.b, bond.order);
        text += line + end;
    }
    return text + "M  END" + end;
}

// Atoms on a regular polygon (ring drawings), 1-based bonds round it.
inline std::vector<MolAtom> Polygon(const std::vector<std::string>& labels, double radius = 1.0) {
    std::vector<MolAtom> atoms;
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < labels.size(); ++i) {
        const double angle = 2 * pi * double(i) / double(labels.size());
        atoms.push_back({labels[i], radius * std::cos(angle), radius * std::sin(angle)});
    }
    return atoms;
}

inline std::vector<MolBond> RingBonds(const std::vector<int>& orders) {
    std::vector<MolBond> bonds;
    const int n = int(orders.size());
    for (int i = 0; i < n; ++i)
        bonds.push_back({i + 1, (i + 1) % n + 1, orders[size_t(i)]});
    return bonds;
}

// Reads, types and (with rings) perceives a molecule; the status of the
// first step that failed.
struct Typed {
    NmrMolecule molecule;
    NmrGraph graph;
    int16_t status = 0;
};

inline Typed Type(const std::string& molfile, int16_t nucleus = kNmrNucleusH1, bool rings = true) {
    Typed t;
    t.status = NMR_ReadMolfile(t.molecule, molfile);
    if (t.status == kNmrOk) t.status = NMR_BuildGraph(t.molecule, t.graph, nucleus);
    if (t.status == kNmrOk && rings) t.status = NMR_PerceiveRings(t.graph, nucleus);
    return t;
}

} // namespace nmrtest
