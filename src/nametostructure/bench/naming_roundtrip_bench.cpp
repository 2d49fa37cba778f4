// Structure to name and back (not a test): every record of a molfile set given on the command
// line is named by the naming call and the name converted back by the name-to-structure
// converter; the two structures are compared as labelled graphs with their CIP labels. One line
// a record goes to standard output, for tools/refs/naming_measure.py, which checks the same names
// with the reference converter:
//   record <TAB> milliseconds to name <TAB> name or ERR text <TAB> same | other | none | unnamed
// and the counts and the median and 95th percentile of the naming time go to standard error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/MolfileMolecule.h"
#include "formats/MolfileReader.h"
#include "naming/NamingCall.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/PlainName.h"
#include "perception/kvPerceptionInstall.h"

namespace {


struct Record {
    std::string key, molfile;
};

// The records of an SD file, each keyed by its first line.
std::vector<Record> ReadRecords(std::istream& in) {
    std::vector<Record> records;
    std::string block, line;
    while (std::getline(in, line)) {
        if (line.rfind("$$$$", 0) == 0) {
            const size_t end = block.find("M  END");
            if (end != std::string::npos)
                records.push_back({block.substr(0, block.find('\n')), block.substr(0, end + 6) + "\n"});
            block.clear();
            continue;
        }
        block += line;
        block += '\n';
    }
    return records;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    if (argc < 3) {
        std::fprintf(stderr, "usage: naming_roundtrip_bench <molfiles.sdf> <dictionary folder>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string folder = argv[2];
    nomConverter converter;
    if (!converter.LoadLexicon(SKELVANE_NTS_LEXICON)) {
        std::fprintf(stderr, "cannot load the lexicon %s\n", SKELVANE_NTS_LEXICON);
        return 2;
    }
    int named = 0, same = 0, other = 0, none = 0, unnamed = 0;
    std::vector<double> times;
    for (const Record& record : ReadRecords(in)) {
        std::unique_ptr<kvMolecule> original;
        std::vector<bool> unsure;
        try {
            std::istringstream text(record.molfile);
            const MDLMolFile file = Molfile_Read(text);
            for (const MDLBond& bond : file.bonds) unsure.push_back(bond.type == 2 && bond.stereo == 3);
            original = Molfile_ToMolecule(file);
        } catch (const std::exception&) {
            std::printf("%s\t0\t-\tunreadable\n", record.key.c_str());
            continue;
        }
        char name[tavlex::kNameBufferSize] = {}, second[tavlex::kNameBufferSize] = {}, notes[801] = {},
             message[tavlex::kMessageBufferSize] = {};
        const auto start = std::chrono::steady_clock::now();
        const int32_t status =
            tavlex::NameStructure(record.molfile.c_str(), "MOLFILE", folder.c_str(), name, second, notes, message, folder);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times.push_back(ms);
        const std::string plain = PlainName(name);
        if (status != 0 || plain.empty() || plain.rfind("ERR", 0) == 0) {
            ++unnamed;
            std::printf("%s\t%.3f\t%s\tunnamed\n", record.key.c_str(), ms, plain.c_str());
            continue;
        }
        ++named;
        std::string back_message;
        auto back = converter.ConvertName(plain, back_message, true, false, true);
        const char* verdict = "none";
        if (back) {
            const bool agrees = SameStructure(GraphOfMolecule(*original, true, unsure), GraphOfMolecule(*back));
            verdict = agrees ? "same" : "other";
        }
        same += verdict[0] == 's';
        other += verdict[0] == 'o';
        none += verdict[0] == 'n';
        std::printf("%s\t%.3f\t%s\t%s\n", record.key.c_str(), ms, plain.c_str(), verdict);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))]; };
    std::fprintf(stderr, "named %d, not named %d; back to the same structure %d, another %d, none %d; naming time "
                 "median %.2f ms, 95th percentile %.2f ms\n",
                 named, unnamed, same, other, none, at(0.5), at(0.95));
    return 0;
}
