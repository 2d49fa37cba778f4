// Special-group expansions and label formulas against RDKit's reading of the same compounds
// (reference answers stored by tools/refs/label_rdkit.py).
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "text/tests/portable/LabelTestSource.h"

using namespace labeltest;

namespace {

// SKELVANE_TEXT_TEST_DATA has to be a string literal set by the build, and every data file of
// these tests is found beneath it.
std::string DataPath(const std::string& name) {
    return std::string(SKELVANE_TEXT_TEST_DATA) + "/" + name;
}

// Tab-separated fields of each line that is neither empty nor starts with '#'. A file that can't
// be opened gives no rows and no error, so a caller that must have data has to check. An empty
// last field is lost: "a<tab>b<tab>" yields two fields, so a column read by index must hold some
// text, if only "-".
std::vector<std::vector<std::string>> Rows(const std::string& name) {
    std::ifstream in(DataPath(name));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '\t'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Binary mode keeps line ends as stored, so the comparison is byte for byte. An unreadable file
// gives an empty text, which then differs from any molfile.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Charge field of a V2000 atom line: +1, +2, +3 become 3, 2, 1 and -1, -2, -3 become 5, 6, 7, both
// by 4 - charge. Anything else gives 0, and the M  CHG line carries the real value.
int ChargeCode(int charge) {
    return charge >= 1 && charge <= 3 ? 4 - charge : charge <= -1 && charge >= -3 ? 4 - charge : 0;
}

// A V2000 molfile of the expansion, its hydrogens as atoms and a methyl stub on every bond to
// the outside.
std::string Molfile(const LabelFragment& f, const std::string& title) {
    struct Atom {
        std::string symbol;
        int charge, isotope;
    };
    std::vector<Atom> atoms;
    std::vector<std::array<int, 3>> bonds;
    // The fragment's atoms go in first, so fragment index i stays molfile number i + 1 whatever is
    // appended later.
    for (const LabelAtom& a : f.atoms)
        atoms.push_back({a.symbol, a.charge, a.isotope});
    for (size_t i = 0; i < f.atoms.size(); ++i)
        for (int h = 0; h < f.atoms[i].hydrogens; ++h) {
            // Pushed before the bond, so that atoms.size() is already the new hydrogen's number,
            // counted from 1.
            atoms.push_back({"H", 0, 0});
            bonds.push_back({int(i) + 1, int(atoms.size()), 1});
        }
    // Molfile number of the stub carbon; 0 can mean "not made yet" because the numbers begin at 1.
    int methyl = 0;
    for (const LabelBond& b : f.bonds) {
        // A negative first end marks a bond that leaves the fragment; its second end is the inner
        // atom.
        if (b.first >= 0) {
            bonds.push_back({b.first + 1, b.second + 1, b.order});
            continue;
        }
        // One stub serves all outer bonds: with two of them, both lead to the same carbon.
        if (!methyl) {
            atoms.push_back({"C", 0, 0});
            methyl = int(atoms.size());
            for (int h = 0; h < 3; ++h) {
                atoms.push_back({"H", 0, 0});
                bonds.push_back({methyl, int(atoms.size()), 1});
            }
        }
        bonds.push_back({methyl, b.second + 1, b.order});
    }
    std::string out = title + "\n  label test\n\n";
    char line[128];
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(),
                  bonds.size());
    out += line;
    for (size_t i = 0; i < atoms.size(); ++i) {
        // Columns are fixed in width, so symbols are padded to three characters. Atoms lie 1.5
        // apart on the x axis, the third at 3.0, and the isotope is left to its M  ISO line.
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n",
                      1.5 * double(i), 0.0, 0.0, atoms[i].symbol.c_str(), ChargeCode(atoms[i].charge));
        out += line;
    }
    for (const auto& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b[0], b[1], b[2]);
        out += line;
    }
    for (size_t i = 0; i < atoms.size(); ++i) {
        // One property line per charged atom, hence the count of 1; neutral atoms get none.
        if (atoms[i].charge) {
            std::snprintf(line, sizeof line, "M  CHG  1 %3zu %3d\n", i + 1, atoms[i].charge);
            out += line;
        }
        if (atoms[i].isotope) {
            std::snprintf(line, sizeof line, "M  ISO  1 %3zu %3d\n", i + 1, atoms[i].isotope);
            out += line;
        }
    }
    return out + "M  END\n";
}

std::string Hill(const std::map<std::string, double>& counts) {
    auto term = [&](const std::string& s) {
        const double n = counts.at(s);
        // A count of one is left out. Others print as doubles without trailing zeros: 2.0 gives
        // "2" and 0.5 gives "0.5".
        if (n == 1.0) return s;
        std::ostringstream t;
        t << s << n;
        return t.str();
    };
    // RDKit's order: carbon, hydrogen, then the rest alphabetically.
    std::string out;
    if (counts.count("C")) out += term("C");
    if (counts.count("H")) out += term("H");
    for (const auto& [symbol, n] : counts)
        if (symbol != "C" && symbol != "H" && n != 0) out += term(symbol);
    return out;
}

// "C6H5" as element counts.
void AddFormula(const std::string& formula, std::map<std::string, double>& counts) {
    size_t i = 0;
    while (i < formula.size()) {
        // The first character is taken unseen as the start of a symbol, so each round moves on
        // whatever the text holds.
        std::string symbol(1, formula[i++]);
        while (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i])))
            symbol += formula[i++];
        int n = 0;
        while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
            n = n * 10 + (formula[i++] - '0');
        // Without digits n is still 0 and the element counts once: "CH3" adds one C and three H.
        // Adding to the map lets a repeated symbol build up its total.
        counts[symbol] += n ? n : 1;
    }
}

// Counts subscript, everything else plain (a multiplier after "." too).
std::string CountsSubscript(const std::string& label) {
    std::string pattern;
    for (size_t i = 0; i < label.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(label[i])) != 0;
        // A digit is a multiplier at the start, after ".", or after a digit that was itself left
        // plain. "C2H5.2H2O" gives "._._..._.", where the 2 after the dot stays plain. The test
        // for i == 0 comes first, as the later ones look at the character before and at
        // pattern.back().
        const bool leading =
            i == 0 || label[i - 1] == '.' ||
            (pattern.back() == '.' && std::isdigit(static_cast<unsigned char>(label[i - 1])));
        pattern += digit && !leading ? '_' : '.';
    }
    return pattern;
}

} // namespace

class LabelRDKit : public LabelTest {};

TEST_F(LabelRDKit, SpecialGroupsMatchTheReferenceStructures) {
    // With the variable set, the run writes the molfiles afresh and compares nothing.
    const bool update = std::getenv("SKELVANE_UPDATE_LABEL_REFS") != nullptr;
    std::map<std::string, std::pair<std::string, std::string>> answers;
    for (const auto& row : Rows("label_rdkit.txt"))
        answers[row[0]] = {row[1], row[2]};
    const auto fixtures = Rows("label_fixtures.txt");
    // Without this a missing fixture file would leave the loop empty and the test would pass.
    ASSERT_FALSE(fixtures.empty());
    for (const auto& row : fixtures) {
        const std::string& name = row[0];
        Source source(row[1]);
        // The third column is the number of single bonds. For 0, Bonds is not called at all, since
        // even an empty list would make the source report an atom.
        if (std::stoi(row[2]) > 0) source.Bonds(std::vector<int32_t>(size_t(std::stoi(row[2])), 1));
        LabelParserCore parser(source);
        ASSERT_EQ(parser.GetStatus(), 0) << name;
        const std::string molfile = Molfile(parser.Fragment(), name);
        const std::string path = DataPath("labels/" + name + ".mol");
        if (update) {
            std::ofstream(path, std::ios::binary) << molfile;
            continue;
        }
        // The stored answers hold for the stored molfile, so a changed expansion has to show up
        // here and not pass on the strength of old answers.
        EXPECT_EQ(molfile, ReadFile(path))
            << name << ": the expansion changed since the references were made";
        ASSERT_TRUE(answers.count(name)) << name << " has no RDKit answer";
        // The two answer columns are compared with each other; the parser's part in this is the
        // molfile checked above.
        EXPECT_EQ(answers[name].second, answers[name].first) << name << ": RDKit reads another compound";
    }
}

TEST_F(LabelRDKit, FormulasMatchRDKit) {
    std::map<std::string, std::string> answers;
    for (const auto& row : Rows("formula_rdkit.txt"))
        answers[row[0]] = row[1];
    // Declared outside the loop because each source keeps just a pointer to the table.
    Nicknames names;
    names.entries = {Chain("Et", 2)};
    for (const auto& row : Rows("formula_fixtures.txt")) {
        const std::string& name = row[0];
        std::map<std::string, double> counts;
        Source source(row[1], CountsSubscript(row[1]));
        source.nicknames = &names;
        // "-" marks a label read as a formula with no atom or bond. In other rows the label hangs
        // on one single bond, and the third column is the formula of the rest, added before the
        // comparison.
        if (row[2] == "-") {
            LabelParserCore parser(source);
            std::vector<std::pair<LabelAtom, double>> list;
            ASSERT_TRUE(parser.ParseFormula(list)) << name;
            for (const auto& [atom, n] : list) {
                // The multiplier may be a fraction, so the counts are doubles. Hydrogens sit on
                // their atom and are multiplied with it: two hydrogens at n = 3 add 6.
                counts[atom.symbol] += n;
                // The condition keeps "H" out of the map when there are none; an entry of 0 would
                // be printed as "H0".
                if (atom.hydrogens) counts["H"] += atom.hydrogens * n;
            }
        } else {
            source.Bonds({1});
            LabelParserCore parser(source);
            ASSERT_EQ(parser.GetStatus(), 0) << name;
            for (const LabelAtom& atom : parser.Fragment().atoms) {
                counts[atom.symbol] += 1;
                if (atom.hydrogens) counts["H"] += atom.hydrogens;
            }
            AddFormula(row[2], counts);
        }
        ASSERT_TRUE(answers.count(name)) << name;
        EXPECT_EQ(Hill(counts), answers[name]) << name;
    }
}
