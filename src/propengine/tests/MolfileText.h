// Test helper: V2000 molfile texts written column by column, the way the
// engine's reader expects them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace propengine_test {

// chargeCode is the code of the molfile column, not the charge itself: code 3 is read as +1 and
// code 5 as -1.
struct AtomLine {
    std::string symbol;
    int chargeCode = 0;
    double x = 0, y = 0, z = 0;
};

// Atom numbers count from 1 within the text. They are not checked here, so tests can write bonds
// to atoms that do not exist.
struct BondLine {
    int first, second, type;
    int stereo = 0;
};

inline std::string MolfileText(const std::vector<AtomLine>& atoms, const std::vector<BondLine>& bonds,
                               const std::string& properties = "M  END\n", const char* eol = "\n")
{
    char line[128];
    std::string text = std::string("test") + eol + "  engine test" + eol + eol;
    // Counts have three columns each; more than 999 atoms or bonds would push the later fields out
    // of place.
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", static_cast<int>(atoms.size()),
                  static_cast<int>(bonds.size()));
    text += line;
    text += eol;
    for (const AtomLine& a : atoms) {
        // The symbol is padded to three columns so that the charge code keeps its place, and
        // coordinates are rounded to four decimals.
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0", a.x, a.y,
                      a.z, a.symbol.c_str(), a.chargeCode);
        text += line;
        text += eol;
    }
    for (const BondLine& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d%3d  0  0  0", b.first, b.second, b.type, b.stereo);
        text += line;
        text += eol;
    }
    // The properties are added as given, so they need their own line ends, in the same style as
    // eol.
    text += properties;
    return text;
}

// Atoms of the given symbols, without bonds.
inline std::vector<AtomLine> Atoms(std::initializer_list<const char*> symbols)
{
    std::vector<AtomLine> atoms;
    for (const char* s : symbols) atoms.push_back({s});
    return atoms;
}

} // namespace propengine_test
