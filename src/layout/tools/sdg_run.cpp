// sdg_run: fresh 2-D coordinates for the structures of a molfile or a SMILES file, written as
// molfiles (an SD file when there are several). For tests, benchmarks and the reference checks.
//
//   sdg_run [-s] [-t milliseconds] input [output]
//
// A file whose name ends in .smi, or any file with -s, is read as SMILES, one structure a line
// (a name may follow after a blank); anything else as one molfile. "-" reads standard input and
// an omitted output writes to standard output. Exit status 0 when every structure was laid out,
// 1 when any failed (its molfile is written with the coordinates it had), 2 on bad input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "core/kvMolecule.h"
#include "core/kvTimer.h"
#include "formats/MolfileMolecule.h"
#include "formats/MolfileReader.h"
#include "formats/MolfileWriter.h"
#include "formats/SmilesConnTab.h"
#include "formats/tests/CorpusMolecule.h"
#include "interchange/SVXDocument.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "layout/sdgException.h"
#include "perception/kvPerceptionInstall.h"

namespace {

struct Structure {
    std::string name;
    std::unique_ptr<kvMolecule> molecule;
};

// The element and isotope table the SMILES reader needs: SKELVANE_ISOTOPES names another file.
int16_t ReadIsotopesTable(bool* force, std::string* text) {
    const char* path = std::getenv("SKELVANE_ISOTOPES");
    std::ifstream in(path ? path : SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return in ? 0 : -43;
}

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::vector<Structure> ReadSmiles(std::istream& in) {
    std::vector<Structure> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t blank = line.find_first_of(" \t");
        const std::string smiles = line.substr(0, blank);
        std::string name = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        LinearConnTab table;
        table.ReadSMILESText(smiles);
        out.push_back({name.empty() ? smiles : name, corpus_test::MoleculeOf(*table.MakeSVXDocument())});
    }
    return out;
}

std::vector<Structure> ReadMolfile(std::istream& in) {
    const MDLMolFile file = Molfile_Read(in);
    std::vector<Structure> out;
    out.push_back({file.nameLine, Molfile_ToMolecule(file)});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    bool smiles = false;
    long budget = 5000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-s") {
            smiles = true;
        } else if (arg == "-t" && i + 1 < argc) {
            budget = std::strtol(argv[++i], nullptr, 10);
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "sdg_run: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || files.size() > 2) {
        std::fprintf(stderr, "usage: sdg_run [-s] [-t milliseconds] input [output]\n");
        return 2;
    }
    kvCore_Init();
    kvIsotopeTableHost host;
    host.readIfNewer = ReadIsotopesTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) {
        std::fprintf(stderr, "sdg_run: the element table could not be read\n");
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (files[0] != "-") {
        file.open(files[0], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "sdg_run: cannot open %s\n", files[0].c_str());
            return 2;
        }
        in = &file;
    }
    std::vector<Structure> structures;
    try {
        structures = smiles || EndsWith(files[0], ".smi") ? ReadSmiles(*in) : ReadMolfile(*in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sdg_run: %s: %s\n", files[0].c_str(), e.what());
        return 2;
    }

    std::ostringstream text;
    int failures = 0;
    for (Structure& s : structures) {
        sdgException error;
        kvCallbackTimer timer(budget);
        if (!SDG_Run(s.molecule.get(), kDeNovo, nullptr, nullptr, 1.0, nullptr, &timer, &error) &&
            s.molecule->GetNA() > 0) {
            ++failures;
            std::fprintf(stderr, "sdg_run: %s: %s\n", s.name.c_str(), error.Message().c_str());
        }
        try {
            text << Molfile_Text(Molfile_FromMolecule(*s.molecule, s.name));
        } catch (const std::exception& e) {
            ++failures;
            std::fprintf(stderr, "sdg_run: %s: %s\n", s.name.c_str(), e.what());
        }
        if (structures.size() > 1) text << "$$$$\n";
    }
    if (files.size() == 2) {
        std::ofstream out(files[1], std::ios::binary);
        out << text.str();
        if (!out) {
            std::fprintf(stderr, "sdg_run: cannot write %s\n", files[1].c_str());
            return 2;
        }
    } else {
        std::cout << text.str();
    }
    return failures ? 1 : 0;
}
