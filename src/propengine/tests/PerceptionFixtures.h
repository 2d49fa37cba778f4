// Test helper: the perception fixtures (molfiles with explicit hydrogens under
// tests/data/perception) read into a molecule and perceived.
#pragma once

#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace propengine_test {

// The bytes of a file, empty when it cannot be read.
inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string FixtureText(const std::string& relative)
{
    return FileText(std::string(SKELVANE_PROPENGINE_TEST_DATA) + "/" + relative);
}

// Reads a molfile text as the only molecule of m; false when it does not read.
// The text of a molfile of the estimation fixtures.
inline std::string Estimation(const char* name) { return FixtureText(std::string("estimation/") + name + ".mol"); }

// The lines of a driver's report, each ended by a line feed.
inline std::vector<std::string> Lines(const std::string& report)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : report) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "the report ends with a line feed";
    return lines;
}

inline bool ReadOne(propengine::CDrawAction& m, const std::string& text)
{
    m.DelAllAtoms();
    if (text.empty() || !m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str())) return false;
    m.Rozklad();
    return m.MoleculeCount == 1;
}

// Ring and aromaticity perception of molecule 1 as the estimation methods run it.
inline uint8_t Perceive(propengine::CDrawAction& m, uint8_t electronSwitch = 0, bool aromaticity = true)
{
    uint8_t overflow = 0;
    propengine::PerceiveAromaticity = aromaticity ? 1 : 0;
    m.Analyza_najmensich_cyklov(1, overflow, electronSwitch);
    propengine::PerceiveAromaticity = 0;
    return overflow;
}

// Reads tests/data/perception/<name>.mol and perceives it.
inline bool LoadPerceived(propengine::CDrawAction& m, const std::string& name, uint8_t electronSwitch = 0)
{
    if (!ReadOne(m, FixtureText("perception/" + name + ".mol"))) return false;
    return Perceive(m, electronSwitch) == 0;
}

// The bond code of a-b as a's record holds it; 0 when they are not bonded.
inline int BondCode(const propengine::CDrawAction& m, int a, int b)
{
    const propengine::AtomRecord& atom = m.Atom(a);
    for (int k = 1; k <= atom.NeighbourCount; ++k)
        if (atom.Neighbours[k] == b) return atom.BondTypes[k];
    return 0;
}

} // namespace propengine_test
