/*
 * Loads element tables from text in memory and checks what the lookup functions then return. A
 * test puts its text into the fake host, Elements_Load fetches it through FakeRead and parses it,
 * and a bad line comes back through FakeReport. The table and its host callbacks are global, so
 * the fixture installs and clears them around each test. The last test loads the shipped table
 * instead and compares it with a reference list of isotopes.
 */
#include "core/kvIsotopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stands in for the program's file reader and alert: serves a text, counts
// reads, and records reported lines.
struct FakeHost {
    std::string text;
    bool changed = true; // the file is newer than the last read
    // Any value but 0 makes FakeRead fail with it before the text is touched.
    int16_t status = 0;
    int reads = 0;
    struct Report {
        int32_t line;
        std::string text;
    };
    std::vector<Report> reports;
};

// The callbacks are plain functions without a context argument, so they reach the running test's
// data through this pointer. It is null between tests.
FakeHost* g_fake = nullptr;

// The force flag works in both directions. Set on entry, it demands a read even if nothing has
// changed; set on return, it tells the caller that the text was filled. For an unchanged file the
// function returns 0 and leaves both arguments alone, and the caller keeps its table.
int16_t FakeRead(bool* force, std::string* text)
{
    if (g_fake->status != 0)
        return g_fake->status;
    if (*force || g_fake->changed) {
        *text = g_fake->text;
        *force = true;
        g_fake->changed = false;
        ++g_fake->reads;
    }
    return 0;
}

void FakeReport(int32_t line, const char* text, int32_t length)
{
    // Exactly the given number of characters is copied, so the text need not end with a zero.
    g_fake->reports.push_back({line, std::string(text, size_t(length))});
}

class IsotopeTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the callbacks are installed, because they use it without a null check.
        g_fake = &m_fake;
        Elements_SetHost({FakeRead, FakeReport});
        Elements_Clear();
    }
    void TearDown() override
    {
        Elements_Clear();
        // The callbacks are taken out before the pointer is cleared and the fixture's data goes
        // away.
        Elements_SetHost({});
        g_fake = nullptr;
    }
    int16_t Load(const std::string& text)
    {
        m_fake.text = text;
        // Without this mark FakeRead would report an unchanged file, and the new text would be
        // ignored.
        m_fake.changed = true;
        return Elements_Load();
    }

    FakeHost m_fake;
};

// An element line holds symbol, number, mass, one valence or a list in parentheses, and two more
// fields. The number lines after it are its isotopes: mass, abundance and, optionally, a symbol of
// their own. The text mixes CR LF, LF and lone CR as line ends, tabs, blanks and commas as
// separators, and a last line without an end, so that each form goes through the parser.
const char kSmallTable[] =
    "# test table\r\n"
    "\r\n"
    "  H\t1\t1.00794\t1\t0\t0\n"
    "1.0078250\t99.9885\n"
    "2.0141018\t0.0115\tD\n"
    "C 6 12.0107 4 0 0\r"
    "12\t98.93\r"
    "13.0033548\t1.07\r\n"
    "N, 7, 14.00674, ( 3 5 ), 0, 0\n"
    "O 8 15.9994 2 0 0\n"
    "F 9 18.9984 1 0 0\n"
    "Cl 17 35.4527 ( 1 3 5 7 ) 0 0\n"
    "Xe 54 131.29 0 0 0\n"
    "10.0 50\n"
    "11.0 50";

TEST_F(IsotopeTable, CommentsOnlyGiveAnEmptyTable)
{
    EXPECT_EQ(Load("# nothing\n\n   # indented comment\r\n\t\n"), 0);
    // A number without an entry yields a placeholder with symbol "X", number 0 and the single
    // valence 0. Callers get a reference in any case and must look at atomicNumber to tell the two
    // apart.
    const ElementInfo& entry = Elements_GetByNumber(6);
    EXPECT_EQ(entry.Symbol(), "X");
    EXPECT_EQ(entry.atomicNumber, 0);
    EXPECT_EQ(entry.mass, 0.0);
    EXPECT_TRUE(entry.isotopes.empty());
    ASSERT_EQ(entry.valences.count, 1);
    EXPECT_EQ(entry.valences.values[0], 0);
    EXPECT_TRUE(m_fake.reports.empty());
}

TEST_F(IsotopeTable, ReadsElementsIsotopesAndLabels)
{
    ASSERT_EQ(Load(kSmallTable), 0);
    const ElementInfo& h = Elements_GetByNumber(1);
    EXPECT_EQ(h.Symbol(), "H");
    EXPECT_DOUBLE_EQ(h.mass, 1.00794);
    ASSERT_EQ(h.isotopes.size(), 2u);
    // The file gives no mass numbers; they come from rounding the mass, here 2.0141018 to 2.
    EXPECT_EQ(h.isotopes[1].massNumber, 2);
    // The main isotope is the most abundant one, here with 99.9885. The average mass is not
    // computed from the isotopes but is the one on the element's line.
    EXPECT_DOUBLE_EQ(Elements_MainIsotopeMass(1), 1.0078250);
    EXPECT_DOUBLE_EQ(Elements_AverageMass(6), 12.0107);
    EXPECT_EQ(Elements_GetByNumber(6).isotopes.size(), 2u);
    const ElementValences& cl = Elements_GetByNumber(17).valences;
    ASSERT_EQ(cl.count, 4);
    EXPECT_EQ(cl.values[3], 7);
    EXPECT_EQ(Elements_GetByNumber(7).valences.count, 2) << "commas after fields";

    // The symbol on an isotope line creates an entry of its own. It shares hydrogen's number but
    // has the isotope's mass and mass number, and only that one isotope.
    const ElementInfo* d = Elements_FindSymbolPrefix("D", 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->atomicNumber, 1);
    EXPECT_EQ(d->massNumber, 2);
    EXPECT_DOUBLE_EQ(d->mass, 2.0141018);
    EXPECT_EQ(d->valences.count, 1);
    EXPECT_EQ(d->isotopes.size(), 1u);
}

TEST_F(IsotopeTable, SymbolLookups)
{
    ASSERT_EQ(Load(kSmallTable), 0);
    struct Case {
        const char* text;
        int length;
        bool allowIsotopes;
        int number;
        int symbolLength;
    };
    // The longest symbol within the given length wins: "Cl2" gives 17, but with length 1 only the
    // "C" is seen and the result is 6. Isotope symbols count only when allowed. When they are not,
    // "D" gives number 0 yet still a length of 1, unlike text that matches nothing and gives 0 for
    // both.
    const Case cases[] = {
        {"Cl2", 3, false, 17, 2}, {"Cl2", 1, false, 6, 1}, {"CH3", 3, false, 6, 1},
        {"D2O", 3, false, 0, 1},  {"D2O", 3, true, 1, 1},  {"cl", 2, false, 0, 0},
        {"Zn", 2, false, 0, 0},   {"Cl", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value the lookup does not return, to show that the length is also written
        // when nothing is found.
        char length = -1;
        EXPECT_EQ(Elements_LookupSymbol(c.text, c.length, &length, c.allowIsotopes), c.number)
            << c.text << " length " << c.length << " isotopes " << c.allowIsotopes;
        EXPECT_EQ(length, c.symbolLength) << c.text << " length " << c.length;
    }
    EXPECT_EQ(Elements_FromSymbolString("Xe", nullptr, false), 54);
}

TEST_F(IsotopeTable, ValencesOfIsoelectronicNeighbours)
{
    ASSERT_EQ(Load(kSmallTable), 0);
    const ElementInfo& n = Elements_GetByNumber(7);
    const ElementInfo& o = Elements_GetByNumber(8);
    // An atom with a charge is given the valences of the element with as many electrons, so the
    // number looked up is the atomic number minus the charge: 7 - 1 = 6 for nitrogen, 8 + 1 = 9
    // for oxygen. The addresses are compared because the neighbour's own record is returned.
    // Hydrogen with 5 would need number -4 and gets the placeholder's valences.
    EXPECT_EQ(&n.Valences(1), &Elements_GetByNumber(6).valences);
    EXPECT_EQ(&o.Valences(-1), &Elements_GetByNumber(9).valences);
    EXPECT_EQ(&n.Valences(0), &n.valences);
    EXPECT_EQ(Elements_GetByNumber(1).Valences(5).values[0], 0) << "number outside 1..109";
}

TEST_F(IsotopeTable, MainIsotopeIsTheFirstOfEqualAbundances)
{
    ASSERT_EQ(Load(kSmallTable), 0);
    const ElementInfo& xe = Elements_GetByNumber(54);
    ASSERT_NE(xe.MainIsotope(), nullptr);
    // Both isotopes have an abundance of 50, so a later one must be strictly greater to take over.
    EXPECT_EQ(xe.MainIsotope(), &xe.isotopes[0]);
    EXPECT_EQ(Elements_GetByNumber(8).MainIsotope(), nullptr);
    EXPECT_DOUBLE_EQ(Elements_MainIsotopeMass(8), 15.9994) << "no isotopes: the entry's mass";
}

TEST_F(IsotopeTable, BadLinesAreReportedWithTheirNumberAndKeepTheTable)
{
    const std::string good = "C 6 12.0107 4 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        int32_t line;
        std::string reported;
    };
    // Lines are counted from 1, comments included, and CR LF counts as one end. The reported text
    // leaves out the line end and stops after 80 characters: "C 6 " takes four of them, so 76 of
    // the hundred ones remain.
    const Case cases[] = {
        {"isotope before element", "# c\n12 98.93\n", 2, "12 98.93"},
        {"number 0", "Q 0 1.0 1 0 0", 1, "Q 0 1.0 1 0 0"},
        {"number 110", "Q 110 1.0 1 0 0", 1, "Q 110 1.0 1 0 0"},
        {"duplicate number", good + "Cx 6 12.0 4 0 0\n", 2, "Cx 6 12.0 4 0 0"},
        {"lower-case start", "h 1 1.0 1 0 0", 1, "h 1 1.0 1 0 0"},
        {"missing field", "C 6 12.0107 4 0", 1, "C 6 12.0107 4 0"},
        {"leftover field", "C 6 12.0107 4 0 0 9", 1, "C 6 12.0107 4 0 0 9"},
        {"symbol too long", "Carb 6 12.0 4 0 0", 1, "Carb 6 12.0 4 0 0"},
        {"unclosed valences", "C 6 12.0 ( 4 0 0", 1, "C 6 12.0 ( 4 0 0"},
        {"14 valences", "C 6 12.0 ( 1 2 3 4 5 6 7 8 9 10 11 12 13 14 ) 0 0", 1,
         "C 6 12.0 ( 1 2 3 4 5 6 7 8 9 10 11 12 13 14 ) 0 0"},
        {"long line cut at 80", "C 6 " + std::string(100, '1'), 1, "C 6 " + std::string(76, '1')},
        {"after CR LF", "C 6 12.0 4 0 0\r\nN 7 ( 3 ) 0 0\r\n", 2, "N 7 ( 3 ) 0 0"},
        // Numbers out of the range of what stores them, or not finite.
        {"isotope mass 1e10", good + "1e10 50\n", 2, "1e10 50"},
        {"isotope mass beyond a double", good + "1e999 50\n", 2, "1e999 50"},
        {"mass number 32768", good + "32768 50 Q\n", 2, "32768 50 Q"},
        {"isotope mass rounding to 0", good + "1e-3 50\n", 2, "1e-3 50"},
        {"abundance nan", good + "12 nan\n", 2, "12 nan"},
        {"negative abundance", good + "12 -1\n", 2, "12 -1"},
        {"element mass inf", "C 6 inf 4 0 0", 1, "C 6 inf 4 0 0"},
        {"element mass -1", "C 6 -1 4 0 0", 1, "C 6 -1 4 0 0"},
        {"valence 128", "C 6 12.0 128 0 0", 1, "C 6 12.0 128 0 0"},
        {"listed valence 200", "C 6 12.0 ( 4 200 ) 0 0", 1, "C 6 12.0 ( 4 200 ) 0 0"},
    };
    for (const Case& c : cases) {
        // A complete table is loaded before each bad one, so that there is something a failed load
        // could damage.
        ASSERT_EQ(Load(kSmallTable), 0) << c.name;
        m_fake.reports.clear();
        EXPECT_EQ(Load(c.text), kElements_BadLine) << c.name;
        ASSERT_EQ(m_fake.reports.size(), 1u) << c.name;
        EXPECT_EQ(m_fake.reports[0].line, c.line) << c.name;
        EXPECT_EQ(m_fake.reports[0].text, c.reported) << c.name;
        // Some of the bad texts begin with a valid carbon line. The old chlorine entry must
        // survive those too, so a table may replace the current one only after its last line has
        // been accepted.
        EXPECT_DOUBLE_EQ(Elements_AverageMass(17), 35.4527) << c.name << ": earlier table kept";
    }
}

TEST_F(IsotopeTable, NumbersAtTheEdgesOfTheirRangeAreKept)
{
    // 32767.4 rounds to 32767, the largest signed 16-bit number, and 0.5 rounds up to 1, the
    // smallest mass number accepted. 127 is the largest valence, since 128 is refused.
    ASSERT_EQ(Load("Q 100 0 ( 0 127 ) 0 0\n32767.4 0 Qx\n5e-1 100\n"), 0);
    const ElementInfo* labelled = Elements_FindSymbolPrefix("Qx", 2);
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(labelled->massNumber, 32767);
    EXPECT_EQ(Elements_GetByNumber(100).isotopes.at(1).massNumber, 1);
    EXPECT_EQ(Elements_GetByNumber(100).valences.values[1], 127);
}

TEST_F(IsotopeTable, ReloadReplacesEntriesAndSkipsUnchangedFiles)
{
    ASSERT_EQ(Load(kSmallTable), 0);
    EXPECT_EQ(Elements_Load(), 0);
    EXPECT_EQ(m_fake.reads, 1) << "unchanged file read again";

    ASSERT_EQ(Load("C 6 12.5 4 0 0\nQq 100 250.0 0 0 0\n"), 0);
    EXPECT_EQ(m_fake.reads, 2);
    char length = 0;
    // With chlorine gone, the "C" is the longest symbol left at the start of "Cl", so the answer
    // is carbon with length 1 and not "nothing found".
    EXPECT_EQ(Elements_LookupSymbol("Cl", 2, &length, false), 6) << "old chlorine gone";
    EXPECT_EQ(length, 1);
    EXPECT_DOUBLE_EQ(Elements_FindSymbolPrefix("C", 1)->mass, 12.5) << "lookup by symbol is fresh";
    EXPECT_EQ(Elements_GetByNumber(1).Symbol(), "X");

    m_fake.status = -43;
    // The reader's status is passed on unchanged, so a caller can tell a failed read from a bad
    // line.
    EXPECT_EQ(Elements_Load(), -43);
    EXPECT_DOUBLE_EQ(Elements_AverageMass(6), 12.5) << "reader failure keeps the table";
}

TEST_F(IsotopeTable, WithoutReaderNothingLoads)
{
    Elements_SetHost({});
    EXPECT_EQ(Elements_Load(), kElements_NoReader);
    EXPECT_EQ(Elements_GetByNumber(6).Symbol(), "X");
}

std::string ReadFile(const std::string& path)
{
    // Binary mode hands the parser the line ends as they are in the file. A file that cannot be
    // opened gives an empty string, which the test below checks for.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(IsotopeTable, ShippedFileMatchesPublishedCompositions)
{
    const std::string shipped = ReadFile(std::string(SKELVANE_STAGED_ITEMS) + "/Isotopes Table.txt");
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(Load(shipped), 0);
    EXPECT_TRUE(m_fake.reports.empty());
    for (int z = 1; z <= 109; ++z)
        EXPECT_EQ(Elements_GetByNumber(z).atomicNumber, z) << "element " << z;

    // (number, mass number) -> (mass, abundance) of the reference.
    std::map<std::pair<int, int>, std::pair<double, double>> reference;
    std::istringstream lines(ReadFile(std::string(SKELVANE_CORE_TEST_DATA) + "/rdkit_isotopes.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int z = 0, a = 0;
        double mass = 0, abundance = 0;
        fields >> z >> a >> mass >> abundance;
        reference[{z, a}] = {mass, abundance};
    }
    // Stops the test when the reference could not be read or parsed, before each isotope is
    // reported as unknown.
    ASSERT_GT(reference.size(), 250u);

    size_t matched = 0;
    for (int z = 1; z <= 103; ++z) {
        const ElementInfo& entry = Elements_GetByNumber(z);
        double weighted = 0, total = 0;
        for (const IsotopeInfo& isotope : entry.isotopes) {
            weighted += isotope.mass * isotope.abundance;
            total += isotope.abundance;
            // An isotope with abundance 0 adds nothing to either sum and need not be in the
            // reference.
            if (isotope.abundance == 0)
                continue;
            const auto found = reference.find({z, isotope.massNumber});
            // An ASSERT, since the iterator is dereferenced in the next lines.
            ASSERT_NE(found, reference.end()) << entry.Symbol() << " " << isotope.massNumber;
            EXPECT_NEAR(isotope.mass, found->second.first, 1e-6) << entry.Symbol() << isotope.massNumber;
            EXPECT_NEAR(isotope.abundance, found->second.second, 1e-5) << entry.Symbol() << isotope.massNumber;
            ++matched;
        }
        // An element without abundances has no composition to compare, and the division below
        // would be by 0.
        if (total == 0)
            continue;
        EXPECT_NEAR(total, 100.0, 0.01) << entry.Symbol() << ": abundances add up";
        // The standard atomic weight agrees with the isotopic composition
        // within its published uncertainty (at most 0.02 for these elements).
        EXPECT_NEAR(weighted / total, entry.mass, 0.02) << entry.Symbol() << ": average mass";
    }
    // The loop shows that the table's isotopes are in the reference. Equal counts add the other
    // direction, as long as the table lists no isotope twice.
    EXPECT_EQ(matched, reference.size()) << "every published isotope is in the table";
}

}  // namespace
