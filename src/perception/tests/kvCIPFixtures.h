// Test fixtures for the CIP tests: the drawn reference molecules of
// cip_rdkit.txt (atoms with coordinates, mass and charge; bonds with wedges),
// their reference labels and the listed known disagreements. Not part of the
// program.
#pragma once

#include "core/kvMolecule.h"
#include "perception/tests/kvStereoFixtures.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

struct CIPReference {
    std::string name;
    std::unique_ptr<kvMolecule> mol;
    std::map<int, std::string> atoms; // atom -> R, S, r, s
    std::map<int, std::string> bonds; // bond -> E, Z
    std::map<std::string, std::string> fields; // every field of the line, by key
};

inline std::map<std::string, std::string> CIPFields(const std::string& line, std::string& name) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::getline(in, name, '\t');
    for (std::string field; std::getline(in, field, '\t');) {
        const size_t eq = field.find('=');
        out[field.substr(0, eq)] = field.substr(eq + 1);
    }
    return out;
}

inline std::vector<std::vector<std::string>> CIPRecords(const std::string& text, char sep) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    for (std::string rec; std::getline(in, rec, sep);) {
        std::vector<std::string> values;
        std::istringstream r(rec);
        for (std::string v; std::getline(r, v, ':');)
            values.push_back(v);
        out.push_back(values);
    }
    return out;
}

struct CIPReferenceFile {
    std::vector<CIPReference> refs;
    std::set<std::string> known; // "name atom 3 ours=S ref=R"
};

// Reads a stored answer file of the test data folder (cip_rdkit.txt, or
// cip_opsin.txt, whose lines carry the same fields and more).
inline CIPReferenceFile ReadCIPReferences(const std::string& answers = "cip_rdkit.txt") {
    CIPReferenceFile file;
    std::ifstream in(std::string(SKELVANE_PERCEPTION_TEST_DATA "/") + answers);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#!", 0) == 0) {
            std::istringstream words(line.substr(2));
            std::string name, kind, index, ours, ref;
            words >> name >> kind >> index >> ours >> ref;
            file.known.insert(name + " " + kind + " " + index + " " + ours + " " + ref);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        CIPReference ref;
        auto fields = CIPFields(line, ref.name);
        kvtest::Drawing d;
        for (const auto& a : CIPRecords(fields["atoms"], ';')) {
            const int16_t i = d.Atom(std::stoi(a[0]), std::stod(a[1]), std::stod(a[2]));
            d->GetAtom(i)->SetMass(std::stoi(a[3]));
            d->GetAtom(i)->SetCharge(std::stoi(a[4]));
        }
        for (const auto& b : CIPRecords(fields["bonds"], ';'))
            d.Bond(int16_t(std::stoi(b[0])), int16_t(std::stoi(b[1])), std::stoi(b[2]), std::stoi(b[3]));
        for (const auto& c : CIPRecords(fields["cip"], ','))
            ref.atoms[std::stoi(c[0])] = c[1];
        for (const auto& c : CIPRecords(fields["ez"], ','))
            ref.bonds[std::stoi(c[0])] = c[1];
        ref.mol = std::move(d.mol);
        ref.fields = std::move(fields);
        file.refs.push_back(std::move(ref));
    }
    return file;
}

// The drawing of one reference molecule by name (null when absent).
inline std::unique_ptr<kvMolecule> CIPReferenceMolecule(const std::string& name) {
    for (CIPReference& ref : ReadCIPReferences().refs)
        if (ref.name == name) return std::move(ref.mol);
    return nullptr;
}

// The drawing of a V2000 molfile of the test data folder: elements,
// coordinates and bonds with their wedges (1 up, 6 down, 4 either, narrow end
// at the bond's first atom). Enough for the fixtures.
inline std::unique_ptr<kvMolecule> MolfileDrawing(const std::string& file) {
    std::ifstream in(std::string(SKELVANE_PERCEPTION_TEST_DATA "/") + file);
    std::string line;
    for (int header = 0; header < 4; ++header) // name, program and comment lines, then the counts
        if (!std::getline(in, line)) return nullptr;
    if (line.size() < 6) return nullptr;
    const int atoms = std::stoi(line.substr(0, 3)), bonds = std::stoi(line.substr(3, 3));
    kvtest::Drawing d;
    for (int i = 0; i < atoms && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        double x = 0, y = 0, z = 0;
        std::string symbol;
        fields >> x >> y >> z >> symbol;
        const int type = kvPeriodicTable::Instance().NumberOf(symbol);
        if (type <= 0) return nullptr;
        d.Atom(type, x, y, z);
    }
    for (int i = 0; i < bonds && std::getline(in, line); ++i) {
        const int a = std::stoi(line.substr(0, 3)), b = std::stoi(line.substr(3, 3));
        const int order = std::stoi(line.substr(6, 3));
        const int wedge = line.size() >= 12 ? std::stoi(line.substr(9, 3)) : 0;
        const int gstereo = wedge == 1 ? kvGStereo_Up : wedge == 6 ? kvGStereo_Down : wedge == 4 ? kvGStereo_Either : 0;
        d.Bond(int16_t(a - 1), int16_t(b - 1), order, gstereo);
    }
    return std::move(d.mol);
}

} // namespace kvtest
