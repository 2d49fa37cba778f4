// Times the label parser: a mix of typical atom labels read, classified and expanded, and
// repeat counts whose expansion grows with the count (up to the cap on a label's atoms), and
// chains written out in full, whose reading grows with the label's length.
// Usage: label_parser_bench [rounds of the mix, default 2000]
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/kvIsotopes.h"
#include "text/portable/LabelParserCore.h"
#include "text/portable/TextStyleMaps.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Serves the element table from the source tree. Both outputs are written only once the file is
// open; otherwise the caller gets -43 and finds them untouched.
int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(std::string(SKELVANE_SOURCE_DIR) + "/data/isotopes/Isotopes Table.txt",
                     std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// A label held in memory in place of a text object. Bonds gives default-made entries, so only
// their number differs from one label to another.
struct Label : LabelSource {
    std::string text;
    std::vector<TextStyleRun> runs;
    int bonds = 1;
    std::string Characters() const override { return text; }
    std::vector<TextStyleRun> Runs() const override { return runs; }
    bool HasAtom() const override { return true; }
    std::vector<LabelBondInfo> Bonds() const override { return std::vector<LabelBondInfo>(size_t(bonds)); }
};

// "(CH2)n" with the count subscript, bonded at both brackets.
Label Chain(int n) {
    Label label;
    label.text = "(CH2)" + std::to_string(n);
    TextStyleRun plain, sub;
    sub.face = TextFace::Subscript;
    plain.start = 0;
    sub.start = 3;
    // The copies bring the faces along and then get their own starts. In "(CH2)12" the runs cover
    // "(CH" from 0, "2" at 3, ")" at 4 and "12" from 5.
    TextStyleRun plain2 = plain, sub2 = sub;
    plain2.start = 4;
    sub2.start = 5;
    label.runs = {plain, sub, plain2, sub2};
    label.bonds = 2;
    return label;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    // atoi gives 0 for text that is not a number, and the maximum turns that into one round, not
    // into the default.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    if (Elements_Load() != 0) return 1;
    // The hydrate is written as two adjacent literals because a hex escape takes in each hex digit
    // that follows it: "\xB75" would be read as one escape too large for a char.
    const char* const mix[] = {"CH3",
                               "CO2H",
                               "NO2",
                               "CH2CH2OH",
                               "N(CH3)2",
                               "OMe,OEt",
                               "Cl,Br",
                               "SO3H",
                               "CH2NO2",
                               "CuSO4\xB7"
                               "5H2O",
                               "C(CH3)3",
                               "NH2"};
    // Built before the clock starts, so that copying the texts is not part of the measured time.
    std::vector<Label> labels;
    for (const char* text : mix) {
        Label label;
        label.text = text;
        labels.push_back(label);
    }
    // Summed from the parses and tested at the end, so that the timed work has a visible result
    // and cannot be optimized away.
    long long atoms = 0;
    const double mixed = Bench_Millis([&] {
        for (int r = 0; r < rounds; ++r)
            for (const Label& label : labels) {
                LabelParserCore parser(label);
                parser.Classify();
                atoms += static_cast<long long>(parser.Fragment().atoms.size());
            }
    });
    // With the default of 2000 rounds, the 12 labels of the mix count as 24000.
    Bench_Line("typical labels parsed and classified", rounds * static_cast<long long>(labels.size()), mixed);
    for (int n : {10, 100, 999}) {
        const Label label = Chain(n);
        size_t made = 0;
        const double ms = Bench_Millis([&] {
            LabelParserCore parser(label);
            parser.GetStatus();
            made = parser.Fragment().atoms.size();
        });
        Bench_Line("(CH2)" + std::to_string(n) + " expansion atoms", static_cast<long long>(made), ms);
    }
    for (int n : {1000, 4000}) {
        Label label;
        label.text = "Cl";
        for (int i = 0; i < n; ++i)
            label.text += "CH2";
        label.text += "CH3";
        size_t made = 0;
        const double ms = Bench_Millis([&] {
            LabelParserCore parser(label);
            parser.GetStatus();
            made = parser.Fragment().atoms.size();
        });
        // The text has 2 + 3n + 3 characters: 3005 for n = 1000 and 12005 for n = 4000.
        Bench_Line("Cl(CH2)" + std::to_string(n) + "CH3 written out, characters",
                   static_cast<long long>(label.text.size()), ms);
        atoms += static_cast<long long>(made);
    }
    return atoms > 0 ? 0 : 1;
}
