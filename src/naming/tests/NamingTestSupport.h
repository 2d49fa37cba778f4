// Fixtures of the naming engine tests: a call bracket around each test, a
// structure put straight into the engine state, and molfile text built from
// atoms and bonds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "naming/EngineState.h"
#include "naming/NameTables.h"

namespace naming_test {

// The whole of a file (the stored corpora and their reference tables).
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts from a fresh call state and releases it at the end, so
// that LeakSanitizer sees every record the test made.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tavlex::Engine().ComponentPass = 0;
        tavlex::LoadNameTables();
        tavlex::ResetCallState();
        // Ring perception fills this; a test that sets a structure by hand
        // starts without rings.
        tavlex::Engine().RingAtoms.Clear();
        // The ring namings set the locant separator before they use it; a
        // test that calls the locant services directly starts without the
        // prime an earlier call may have left.
        tavlex::Engine().LocantSeparator.Clear();
    }
    void TearDown() override { tavlex::ReleaseCallState(); }
    // Ends the call so far and starts a fresh one.
    static void Restart() {
        tavlex::ReleaseCallState();
        tavlex::ResetCallState();
    }
};

struct BondSpec {
    int a, b, code;
};

// Puts elements (atom 1 first) and bonds into the engine state.
inline void SetStructure(std::initializer_list<int> elements, std::initializer_list<BondSpec> bonds) {
    tavlex::EngineState& s = tavlex::Engine();
    tavlex::AllocateBondMatrix();
    s.AtomCount = uint8_t(elements.size());
    int k = 1;
    for (int e : elements) {
        s.AtomElement[size_t(k)] = uint8_t(e);
        s.AtomChargeValence[size_t(k)] = 0;
        s.AtomChargeRead[size_t(k)] = 0;
        ++k;
    }
    for (const BondSpec& b : bonds)
        tavlex::SetBond(b.a, b.b, uint8_t(b.code));
}

// A carbon chain 1-2-...-n of single bonds.
inline void SetChain(int n) {
    tavlex::EngineState& s = tavlex::Engine();
    tavlex::AllocateBondMatrix();
    s.AtomCount = uint8_t(n);
    for (int k = 1; k <= n; ++k)
        s.AtomElement[size_t(k)] = 6;
    for (int k = 1; k < n; ++k)
        tavlex::SetBond(k, k + 1, 1);
}

struct AtomSpec {
    const char* symbol;
    int charge = 0;  // charge column code
    int mass = 0;    // mass difference
    int valence = 0; // valence column
};

// A connection-table molfile with fixed columns.
inline std::string MolText(const std::vector<AtomSpec>& atoms, const std::vector<BondSpec>& bonds,
                           const std::vector<std::string>& properties = {}, const char* eol = "\r\n",
                           int atomLists = 0) {
    std::string text = std::string("test") + eol + "  handmade" + eol + eol;
    char line[128];
    std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0  0  0  0999 V2000", int(atoms.size()),
                  int(bonds.size()), atomLists);
    text += std::string(line) + eol;
    for (const AtomSpec& a : atoms) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0%3d", 0.0, 0.0, 0.0, a.symbol,
                      a.mass, a.charge, a.valence);
        text += std::string(line) + eol;
    }
    for (const BondSpec& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0", b.a, b.b, b.code);
        text += std::string(line) + eol;
    }
    for (const std::string& p : properties)
        text += p + eol;
    text += std::string("M  END") + eol;
    return text;
}

// The molfile with its atoms drawn in another order: the atom that was
// order[k] (numbered from 1) is atom k + 1 of the new text. The atom lines
// move with their coordinates, so that the drawn configurations stay; the
// bond lines and the charge, isotope and radical lists name the new numbers.
inline std::string RenumberedMolfile(const std::string& molfile, const std::vector<int>& order) {
    std::vector<std::string> lines;
    std::istringstream in(molfile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 4) return molfile;
    const size_t atoms = std::stoul(lines[3].substr(0, 3)), bonds = std::stoul(lines[3].substr(3, 3));
    if (order.size() != atoms || lines.size() < 4 + atoms + bonds) return molfile;
    std::vector<int> newNumber(atoms + 1, 0);
    for (size_t k = 0; k < atoms; ++k)
        newNumber[size_t(order[k])] = int(k + 1);
    auto field = [&](int oldNumber) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d", newNumber[size_t(oldNumber)]);
        return std::string(text);
    };
    std::string out;
    for (size_t i = 0; i < 4; ++i)
        out += lines[i] + "\n";
    for (size_t k = 0; k < atoms; ++k)
        out += lines[4 + size_t(order[k]) - 1] + "\n";
    for (size_t i = 4 + atoms; i < 4 + atoms + bonds; ++i) {
        const std::string& b = lines[i];
        out += field(std::stoi(b.substr(0, 3))) + field(std::stoi(b.substr(3, 3))) + b.substr(6) + "\n";
    }
    for (size_t i = 4 + atoms + bonds; i < lines.size(); ++i) {
        std::string p = lines[i];
        if (p.rfind("M  CHG", 0) == 0 || p.rfind("M  ISO", 0) == 0 || p.rfind("M  RAD", 0) == 0) {
            const int n = std::stoi(p.substr(6, 3));
            for (int e = 0; e < n; ++e)
                p.replace(size_t(10 + 8 * e), 3, field(std::stoi(p.substr(size_t(10 + 8 * e), 3))));
        }
        out += p + "\n";
    }
    return out;
}

// The atom count of a molfile's counts line; 0 for a shorter text.
inline int MolfileAtomCount(const std::string& molfile) {
    std::istringstream in(molfile);
    std::string line;
    for (int k = 0; k < 4 && std::getline(in, line); ++k)
        if (k == 3) return line.size() >= 3 ? std::atoi(line.substr(0, 3).c_str()) : 0;
    return 0;
}

// Every rotation of the drawing order, and every rotation reversed.
inline std::vector<std::vector<int>> RotationsAndReversals(int atoms) {
    std::vector<std::vector<int>> orders;
    for (int start = 0; start < atoms; ++start)
        for (bool reversed : {false, true}) {
            std::vector<int> order;
            for (int k = 0; k < atoms; ++k)
                order.push_back(1 + (reversed ? (start - k + atoms) % atoms : (start + k) % atoms));
            orders.push_back(order);
        }
    return orders;
}

inline std::vector<AtomSpec> Atoms(std::initializer_list<const char*> symbols) {
    std::vector<AtomSpec> out;
    for (const char* s : symbols)
        out.push_back(AtomSpec{s});
    return out;
}

} // namespace naming_test
