// The formula, masses, elemental analysis and isotope pattern of element counts, against the
// element table and against RDKit's answers for the fixtures (tests/data/analysis_rdkit.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "analysis/portable/ElementCounts.h"
#include "core/kvIsotopes.h"

namespace {

// Hands the whole isotope table to the element loader. It compares no file times and sets the
// force flag on each successful read; if the file cannot be opened it returns -43 and leaves both
// outputs untouched.
int16_t ReadTable(bool* force, std::string* text) {
    // Binary mode keeps the bytes as they are, without translation of line ends.
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// The element table and its host are shared state. Each test starts by installing a host that
// reads the isotope file, emptying the table and loading it, and ends with an empty table and a
// default host. The host has to be set before the load, which reads through it.
class ElementCountsTest : public ::testing::Test {
protected:
    ElementCountsTest() {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        Elements_SetHost(host);
        Elements_Clear();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(Elements_Load(), 0);
    }
    // Leaves neither loaded elements nor the ReadTable callback behind for tests that follow.
    ~ElementCountsTest() override {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    // (atomic number, mass number, count) entries.
    static ElementCounts Counts(std::initializer_list<std::tuple<int, int, double>> entries) {
        ElementCounts counts;
        // Mass number 0 means the natural element: {6, 0, 1} is one ordinary carbon, {6, 13, 1}
        // one carbon-13.
        for (auto [number, mass, count] : entries)
            ElementCounts_Add(counts, number, static_cast<int16_t>(mass), count);
        return counts;
    }
    // Makes the face bytes printable, one sign for each character of the formula: '.' plain, '_'
    // for the counts, '^' for charges, mass numbers and bullets, '?' for an unexpected value.
    // C2H6O gives "._._.", so text and faces can be read one above the other.
    static std::string Faces(const std::string& faces) {
        std::string out;
        for (char c : faces)
            out += c == 0 ? '.' : c == 0x20 ? '_' : c == 0x40 ? '^' : '?';
        return out;
    }
};

TEST_F(ElementCountsTest, KeysOrderBySymbolBytesAndIsotopesAfterTheNaturalEntry) {
    // The entries are added out of order on purpose. Bromine comes first although its number is
    // the highest, C precedes Ca and Cl as the shorter symbol, and C13 follows C although it was
    // added before it.
    ElementCounts counts = Counts({{8, 0, 1},
                                   {11, 0, 1},
                                   {1, 0, 1},
                                   {17, 0, 1},
                                   {20, 0, 1},
                                   {6, 13, 1},
                                   {6, 0, 1},
                                   {35, 0, 1},
                                   {7, 0, 1}});
    std::string order;
    for (const auto& [key, count] : counts)
        order += key.Symbol() + (key.massNumber ? std::to_string(key.massNumber) : "") + " ";
    EXPECT_EQ(order, "Br C C13 Ca Cl H N Na O ");
}

TEST_F(ElementCountsTest, FormulaTextAndFaces) {
    // One call of ElementCounts_Formula with its expected text and faces, which must have equal
    // length.
    struct Case {
        const char* name;
        ElementCounts counts;
        double unpaired, charge;
        const char* text;
        const char* faces;
    };
    // With carbon present the order is C, H, then the rest by symbol; without it all go by symbol,
    // as in O4S or ClNa. A count of 1 is not written and a count of 0 drops the element. A charge
    // of 1 shows only its sign, others the amount and then the sign. In CH40.5- only the faces
    // separate the count 4 from the charge 0.5. Hydrogen-2 is written D, other isotopes as symbol
    // and raised mass number, and each unpaired electron adds one 0x95 byte.
    const Case cases[] = {
        {"ethanol", Counts({{6, 0, 2}, {1, 0, 6}, {8, 0, 1}}), 0, 0, "C2H6O", "._._."},
        {"acetate", Counts({{6, 0, 2}, {1, 0, 3}, {8, 0, 2}}), 0, -1, "C2H3O2-", "._._._^"},
        {"sulfate", Counts({{16, 0, 1}, {8, 0, 4}}), 0, -2, "O4S2-", "._.^^"},
        {"water", Counts({{8, 0, 1}, {1, 0, 2}}), 0, 0, "H2O", "._."},
        {"salt", Counts({{11, 0, 1}, {17, 0, 1}}), 0, 0, "ClNa", "...."},
        {"half anion", Counts({{6, 0, 1}, {1, 0, 4}}), 0, -0.5, "CH40.5-", ".._^^^^"},
        {"cation 2+", Counts({{20, 0, 1}}), 0, 2, "Ca2+", "..^^"},
        {"cation 1+", Counts({{11, 0, 1}}), 0, 1, "Na+", "..^"},
        {"methyl radical", Counts({{6, 0, 1}, {1, 0, 3}}), 1, 0, "CH3\x95", ".._^"},
        {"two bullets, charge", Counts({{6, 0, 1}, {1, 0, 2}}), 2, 1, "CH2\x95\x95+", ".._^^^"},
        {"carbon-13", Counts({{6, 13, 1}, {6, 0, 1}, {1, 0, 6}}), 0, 0, "C13CH6", ".^^.._"},
        {"deuterium symbol", Counts({{6, 0, 1}, {1, 2, 3}, {1, 0, 1}}), 0, 0, "CHD3", "..._"},
        {"one deuterium", Counts({{6, 0, 1}, {1, 2, 1}, {1, 0, 3}}), 0, 0, "CH3D", ".._."},
        {"hexadeuterobenzene", Counts({{6, 0, 6}, {1, 2, 6}}), 0, 0, "C6D6", "._._"},
        {"fractional count", Counts({{6, 0, 1.5}, {1, 0, 3}}), 0, 0, "C1.5H3", ".___._"},
        {"cancelled hydrogens", Counts({{6, 0, 1}, {1, 0, 0}, {8, 0, 2}}), 0, 0, "CO2", ".._"},
        {"empty", ElementCounts{}, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::string text, faces;
        ElementCounts_Formula(c.counts, c.unpaired, c.charge, text, faces);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(Faces(faces), c.faces) << c.name;
    }
}

TEST_F(ElementCountsTest, MassesUseMainIsotopesOrAverageMassesAndElectronsForIons) {
    const ElementCounts methane = Counts({{6, 0, 1}, {1, 0, 4}});
    // Read from the loaded table, so the exact comparison checks the summing alone; the literal
    // 16.0313 below also checks the table's values.
    const double c12 = Elements_GetByNumber(6).MainIsotope()->mass;
    const double h1 = Elements_GetByNumber(1).MainIsotope()->mass;
    EXPECT_DOUBLE_EQ(ElementCounts_ExactMass(methane, 0), c12 + 4 * h1);
    EXPECT_NEAR(ElementCounts_ExactMass(methane, 0), 16.0313, 1e-4);
    EXPECT_NEAR(ElementCounts_MolecularWeight(methane, 0), 16.043, 1e-3);
    // A cation is lighter by its missing electrons, an anion heavier.
    EXPECT_DOUBLE_EQ(ElementCounts_ExactMass(methane, 1), c12 + 4 * h1 - 0.00054858);
    // Charge -2 means two electrons more, so their mass is added to the average weight.
    EXPECT_DOUBLE_EQ(ElementCounts_MolecularWeight(methane, -2),
                     ElementCounts_MolecularWeight(methane, 0) + 2 * 0.00054858);
    // A named isotope uses its own mass in both.
    const ElementCounts labelled = Counts({{6, 13, 1}});
    // With a single named isotope there is nothing to average, so both masses agree.
    EXPECT_NEAR(ElementCounts_ExactMass(labelled, 0), 13.003355, 1e-5);
    EXPECT_NEAR(ElementCounts_MolecularWeight(labelled, 0), 13.003355, 1e-5);
    EXPECT_EQ(ElementCounts_ExactMass(ElementCounts{}, 0), 0.0);
}

// Counts are kept (a chemical analysis keeps its own) while the element table is read again when
// its file changes, or emptied and read again: every result from them stays what it was, and
// more can be added to them.
TEST_F(ElementCountsTest, CountsOutliveTheTableTheyWereMadeWith) {
    // Holds natural entries and a named isotope, so both kinds of key have to survive the reload.
    // A key that pointed into the element table would be left dangling once the table is emptied.
    ElementCounts counts = Counts({{6, 0, 2}, {1, 0, 5}, {1, 2, 1}, {8, 0, 1}, {17, 0, 1}});
    struct Results {
        std::string formula, faces, analysis;
        double exact = 0, average = 0;
        size_t peaks = 0;
    };
    // Collects every result compared below, so that the same calls run before and after each
    // reload.
    const auto results = [](const ElementCounts& c) {
        Results r;
        ElementCounts_Formula(c, 0, 0, r.formula, r.faces);
        r.exact = ElementCounts_ExactMass(c, 0);
        r.average = ElementCounts_MolecularWeight(c, 0);
        // Needs the average weight from the line before as its divisor.
        r.analysis = ElementCounts_ElementalAnalysis(c, r.average, '.');
        r.peaks = ElementCounts_IsotopeDistribution(c, 0.01).size();
        return r;
    };
    const Results before = results(counts);
    EXPECT_EQ(before.formula, "C2H5DClO");
    const char* reloads[] = {"read again", "emptied and read again"};
    for (const char* reload : reloads) {
        // Compares pointers, not text: both come from the same array, so this holds for the second
        // pass only. The first pass loads over a filled table, the second into an empty one.
        if (reload == reloads[1]) Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0) << reload;
        const Results after = results(counts);
        EXPECT_EQ(after.formula, before.formula) << reload;
        EXPECT_EQ(after.faces, before.faces) << reload;
        EXPECT_EQ(after.analysis, before.analysis) << reload;
        EXPECT_DOUBLE_EQ(after.exact, before.exact) << reload;
        EXPECT_DOUBLE_EQ(after.average, before.average) << reload;
        EXPECT_EQ(after.peaks, before.peaks) << reload;
    }
    // Carbon joins the entry made before the reloads, 2 + 1 = 3, while sodium gets a new one and
    // takes its place between Cl and O.
    ElementCounts_Add(counts, 6, 0, 1);
    ElementCounts_Add(counts, 11, 0, 1);
    std::string text, faces;
    ElementCounts_Formula(counts, 0, 0, text, faces);
    EXPECT_EQ(text, "C3H5DClNaO");
}

TEST_F(ElementCountsTest, ElementalAnalysisOrderAndSeparator) {
    const ElementCounts ethanol = Counts({{6, 0, 2}, {1, 0, 6}, {8, 0, 1}});
    // The caller supplies the weight to divide by. For carbon: 2 * 12.0107 / 46.068 = 52.14 %.
    const double mw = ElementCounts_MolecularWeight(ethanol, 0);
    EXPECT_EQ(ElementCounts_ElementalAnalysis(ethanol, mw, '.'), "C, 52.14; H, 13.13; O, 34.73");
    // The separator replaces only the decimal point; the comma after the symbol and the semicolon
    // between elements stay.
    EXPECT_EQ(ElementCounts_ElementalAnalysis(ethanol, mw, ','), "C, 52,14; H, 13,13; O, 34,73");
    // Without carbon hydrogen takes its alphabetical place; isotopes sum into their element.
    const ElementCounts water = Counts({{8, 0, 1}, {1, 0, 1}, {1, 2, 1}});
    // Hydrogen and deuterium make one share: (1.00794 + 2.0141) / 19.0214 = 15.89 %.
    EXPECT_EQ(ElementCounts_ElementalAnalysis(water, ElementCounts_MolecularWeight(water, 0), '.'),
              "H, 15.89; O, 84.11");
    // Carbon first even when a symbol sorts before it; hydrogen left out when cancelled.
    const ElementCounts cbr4 = Counts({{35, 0, 4}, {6, 0, 1}, {1, 0, 0}});
    EXPECT_EQ(ElementCounts_ElementalAnalysis(cbr4, ElementCounts_MolecularWeight(cbr4, 0), '.'),
              "C, 3.62; Br, 96.38");
    // Nothing to divide by: no text, no crash.
    const ElementCounts cancelled = Counts({{6, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(ElementCounts_ElementalAnalysis(cancelled, ElementCounts_MolecularWeight(cancelled, 0), '.'),
              "");
    EXPECT_EQ(ElementCounts_ElementalAnalysis(ElementCounts{}, 0, '.'), "");
}

TEST_F(ElementCountsTest, IsotopePatternOfMethaneAndBinning) {
    const ElementCounts methane = Counts({{6, 0, 1}, {1, 0, 4}});
    // The second argument is the width of a bin in mass units, and the result maps the mass of
    // each bin to its abundance.
    const auto peaks = ElementCounts_IsotopeDistribution(methane, 1.0);
    ASSERT_GE(peaks.size(), 2u);
    // Unit bins: 13CH4 and 12CH3D fall together at 17.
    const double c13 = Elements_GetByNumber(6).isotopes[1].abundance / 100;
    // The table holds abundances in percent, hence the division by 100; position 0 is the light
    // isotope and position 1 the heavy one.
    const double c12 = Elements_GetByNumber(6).isotopes[0].abundance / 100;
    const double h2 = Elements_GetByNumber(1).isotopes[1].abundance / 100;
    const double h1 = Elements_GetByNumber(1).isotopes[0].abundance / 100;
    // The lightest peak has one way to form: carbon-12 with four light hydrogens.
    const double m = c12 * std::pow(h1, 4);
    // One unit more comes either from carbon-13 or from a deuterium in any one of the four places,
    // which gives the factor 4.
    const double m1 = c13 * std::pow(h1, 4) + c12 * 4 * h2 * std::pow(h1, 3);
    EXPECT_NEAR(peaks.at(16.0), m, 1e-12);
    EXPECT_NEAR(peaks.at(17.0), m1, 1e-12);
    // 1.07 % 13C per 98.93 % 12C plus four times 0.0115 % 2H: M+1 / M = 0.01128.
    EXPECT_NEAR(peaks.at(17.0) / peaks.at(16.0), 0.01128, 0.00002);
    // Fine bins keep the two M+1 peaks (they differ by 0.0029 u) apart.
    const auto fine = ElementCounts_IsotopeDistribution(methane, 0.0001);
    // The window around 17.03 takes in both peaks, 13CH4 at 17.0347 and 12CH3D at 17.0376.
    int near17 = 0;
    for (const auto& [mass, abundance] : fine)
        if (std::fabs(mass - 17.03) < 0.1) ++near17;
    EXPECT_EQ(near17, 2);
    // A named isotope has the one peak of its mass.
    const auto labelled = ElementCounts_IsotopeDistribution(Counts({{6, 13, 1}}), 1.0);
    ASSERT_EQ(labelled.size(), 1u);
    // The key is the mass of the bin, not of the isotope: 13.00336 falls into the bin 13.0 when
    // bins are one unit wide.
    EXPECT_EQ(labelled.begin()->first, 13.0);
}

// The m/e of an ion: its peaks less the electrons it lost, over its number of charges.
TEST_F(ElementCountsTest, MassToChargeDividesByTheNumberOfCharges) {
    const ElementCounts ammonium = Counts({{6, 0, 2}, {1, 0, 8}, {7, 0, 1}});
    const auto masses = ElementCounts_IsotopeDistribution(ammonium, 0.0001);
    ASSERT_FALSE(masses.empty());
    // The map is ordered by mass, so its first entry is the lightest peak.
    const double m = masses.begin()->first; // the lightest peak, all main isotopes
    // The lost electrons are taken off first and the rest is divided by the size of the charge.
    // With m = 46.0657, charge 2 gives (46.0657 - 0.0011) / 2 = 23.0323. Charge -3 adds three
    // electrons and divides by 3, so m/e stays positive. Charge 0 changes nothing, and 0.5 shifts
    // the mass by half an electron but is not divided.
    const struct {
        double charge;
        double expected; // m/e of the lightest peak
    } cases[] = {{0, m},
                 {1, m - 0.00054858},
                 {2, (m - 2 * 0.00054858) / 2},
                 {-3, (m + 3 * 0.00054858) / 3},
                 {0.5, m - 0.5 * 0.00054858}};
    for (const auto& c : cases) {
        const auto peaks = ElementCounts_MassToChargePeaks(ammonium, c.charge, 0.0001);
        ASSERT_FALSE(peaks.empty()) << c.charge;
        // A peak may lie up to half a bin of 0.0001 from its exact value; the 1e-9 allows for
        // rounding.
        EXPECT_NEAR(peaks.begin()->first, c.expected, 0.5e-4 + 1e-9) << c.charge; // within its bin
        // Charge moves the peaks but must not lose abundance, so the total stays 1.
        double sum = 0;
        for (const auto& peak : peaks)
            sum += peak.second;
        EXPECT_NEAR(sum, 1.0, 1e-9) << c.charge;
    }
    // Binned to whole units of m/e: a 2+ ion's peaks lie half a unit apart in mass.
    const auto unit = ElementCounts_MassToChargePeaks(ammonium, 2, 0.5);
    // std::next below needs a second peak to point at.
    ASSERT_GE(unit.size(), 2u);
    EXPECT_NEAR(std::next(unit.begin())->first - unit.begin()->first, 0.5, 0.01);
}

TEST_F(ElementCountsTest, IsotopePatternBoundsItsWork) {
    // Input that would take too much work or has no usable bin width gives an empty pattern: a
    // billion atoms, width 0 and NaN.
    EXPECT_TRUE(ElementCounts_IsotopeDistribution(Counts({{6, 0, 1e9}}), 1.0).empty());
    EXPECT_TRUE(ElementCounts_IsotopeDistribution(Counts({{6, 0, 1}}), 0.0).empty());
    EXPECT_TRUE(ElementCounts_IsotopeDistribution(Counts({{6, 0, 1}}), NAN).empty());
    // This width is positive and finite, so a check for zero alone would let it through, yet a
    // mass of 12 would land in bin 1.2e301.
    EXPECT_TRUE(ElementCounts_IsotopeDistribution(Counts({{6, 0, 1}}), 1e-300).empty());
    // A fractional repeat count has no pattern; cancelled counts add nothing.
    EXPECT_TRUE(ElementCounts_IsotopeDistribution(Counts({{6, 0, 2.5}, {1, 0, 10}}), 1.0).empty());
    // The hydrogen count of -1 is skipped, which leaves the two peaks of carbon, at 12 and 13.
    EXPECT_EQ(ElementCounts_IsotopeDistribution(Counts({{6, 0, 1}, {1, 0, -1}}), 1.0).size(), 2u);
    // A large but allowed molecule still sums to about 1.
    const auto big = ElementCounts_IsotopeDistribution(Counts({{6, 0, 500}, {1, 0, 1000}}), 1.0);
    double sum = 0;
    for (const auto& peak : big)
        sum += peak.second;
    EXPECT_NEAR(sum, 1.0, 1e-4);
}

TEST_F(ElementCountsTest, AtomCountTruncatesAfterEachAddition) {
    EXPECT_EQ(ElementCounts_AtomCount(Counts({{6, 0, 2}, {1, 0, 6}, {8, 0, 1}})), 9);
    // 1.5 is cut to 1, then 1 + 1.5 = 2.5 is cut to 2. Adding first and cutting once would give 3.
    EXPECT_EQ(ElementCounts_AtomCount(Counts({{6, 0, 1.5}, {1, 0, 1.5}})), 2);
    EXPECT_EQ(ElementCounts_AtomCount(ElementCounts{}), 0);
}

// RDKit's formula and masses of the fixtures, from its element counts.
TEST_F(ElementCountsTest, AgreesWithRDKit) {
    std::ifstream in(SKELVANE_ANALYSIS_TEST_DATA "/analysis_rdkit.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // Empty lines and lines starting with '#' hold no fixture and do not count as rows.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, formula, countText, chargeText, exactText, weightText, shareText;
        // The fields are separated by tabs and must be read in this order: name, formula, counts,
        // charge, exact mass, average weight, shares.
        std::getline(fields, name, '\t');
        std::getline(fields, formula, '\t');
        std::getline(fields, countText, '\t');
        std::getline(fields, chargeText, '\t');
        std::getline(fields, exactText, '\t');
        std::getline(fields, weightText, '\t');
        std::getline(fields, shareText, '\t');
        ElementCounts counts;
        std::istringstream items(countText);
        std::string item;
        // Each item is a symbol and its count, such as C=2, with blanks between the items.
        while (items >> item) {
            const auto eq = item.find('=');
            const int number = Elements_FromSymbolString(item.substr(0, eq), nullptr, false);
            // Stops at a symbol the element table does not know, before its number could be used
            // as a key.
            ASSERT_GT(number, 0) << item;
            ElementCounts_Add(counts, number, 0, std::stod(item.substr(eq + 1)));
        }
        const double charge = std::stod(chargeText);
        std::string text, faces;
        // The charge is passed as 0 even for ions, so the text to match has no charge at its end.
        ElementCounts_Formula(counts, 0, 0, text, faces);
        EXPECT_EQ(text, formula) << name;
        EXPECT_NEAR(ElementCounts_ExactMass(counts, charge), std::stod(exactText), 2e-5) << name;
        // RDKit's average masses are the abridged standard weights (C 12.011, H 1.008 against
        // 12.0107, 1.00794 here): at most 6e-4 per atom apart.
        const double weight = std::stod(weightText);
        // The allowed difference grows with the size of the molecule: 9 atoms may be 0.0054 apart.
        const double atoms = ElementCounts_AtomCount(counts);
        // Average weights are compared for neutral fixtures only; the exact mass above is checked
        // for ions too.
        if (charge == 0) {
            EXPECT_NEAR(ElementCounts_MolecularWeight(counts, 0), weight, 6e-4 * atoms) << name;
        }
        // The elemental analysis: the same elements, each share within 0.02 % of RDKit's.
        std::map<std::string, double> rdkitShares, shares;
        std::istringstream shareItems(shareText);
        while (shareItems >> item) {
            const auto eq = item.find('=');
            rdkitShares[item.substr(0, eq)] = std::stod(item.substr(eq + 1));
        }
        std::istringstream analysis(
            ElementCounts_ElementalAnalysis(counts, ElementCounts_MolecularWeight(counts, charge), '.'));
        // Splits a text such as "C, 52.14; H, 13.13" at the semicolons. Parts after the first
        // begin with a blank, which is skipped when the symbol is cut out.
        for (std::string part; std::getline(analysis, part, ';');) {
            // The first comma ends the symbol. The analysis was asked for with '.' as decimal
            // sign, so no other comma stands in the part and the number parses whole.
            const auto comma = part.find(',');
            ASSERT_NE(comma, std::string::npos) << name << ": " << part;
            shares[part.substr(part.find_first_not_of(' '), comma - part.find_first_not_of(' '))] =
                std::stod(part.substr(comma + 1));
        }
        // Equal sizes, together with the lookup of each RDKit symbol below, prove that both hold
        // the same elements.
        ASSERT_EQ(shares.size(), rdkitShares.size()) << name;
        for (const auto& [symbol, share] : rdkitShares) {
            // Checked before the access by index, which would insert a missing symbol with share
            // 0.
            ASSERT_TRUE(shares.count(symbol)) << name << " " << symbol;
            EXPECT_NEAR(shares[symbol], share, 0.02) << name << " " << symbol;
        }
        ++rows;
    }
    // Without this a data file with no usable rows would pass, since the loop would check nothing.
    EXPECT_GE(rows, 10);
}

} // namespace
