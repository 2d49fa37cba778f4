// Fixtures of the naming engine tests: a call bracket around each test, a
// structure put straight into the engine state, and molfile text built from
// atoms and bonds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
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

inline std::vector<AtomSpec> Atoms(std::initializer_list<const char*> symbols) {
    std::vector<AtomSpec> out;
    for (const char* s : symbols)
        out.push_back(AtomSpec{s});
    return out;
}

} // namespace naming_test
