/*
 * Checks the tables of contribution values from three sides: the compiled-in source text against
 * the data files, the readers that turn such text into rows, and the lookups that search the
 * filled tables. Tests that look at table contents first build a Tables object, which fills the
 * shared global tables, so they do not depend on the order in which tests run. The reader tests
 * work on small texts and local vectors instead. For malformed text they expect three things
 * together: a false result, an emptied output vector and an error whose beginning tells where or
 * why reading stopped.
 */
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

using namespace propengine;

namespace {

// Binary mode keeps line ends as stored, so the comparison with the compiled text is byte for byte
// on Windows too. A file that cannot be opened gives an empty string, which then shows up as a
// difference.
std::string SourceFile(const char* name)
{
    std::ifstream in(std::string(SKELVANE_PROPENGINE_TABLE_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check sits in a constructor, where the ASSERT macros cannot be used because they return a
// value-less result. A failed fill is therefore recorded and the test goes on.
struct Tables {
    Tables() { EXPECT_TRUE(FillContributionTables()); }
};

} // namespace

TEST(ContributionTables, CompiledSourcesAreTheDataFiles)
{
    EXPECT_EQ(std::string(kAtomClassSource), SourceFile("atom_classes.txt"));
    EXPECT_EQ(std::string(kBrotoFragmentSource), SourceFile("broto_fragments.txt"));
    Tables tables;
    std::vector<AtomClassRow> classes;
    std::vector<BrotoFragmentRow> fragments;
    std::string error;
    ASSERT_TRUE(ReadAtomClassSource(kAtomClassSource, classes, error)) << error;
    ASSERT_TRUE(ReadBrotoFragmentSource(kBrotoFragmentSource, fragments, error)) << error;
    // The sources are read a second time into local vectors, so the row counts of the global
    // tables are compared with what the text really holds. Rows of these two tables are numbered
    // from 1, which makes the row count itself the index of the last row.
    EXPECT_EQ(AtomClassRowCount, classes.size());
    EXPECT_EQ(BrotoFragmentRowCount, fragments.size());
    EXPECT_EQ(AtomClassTable[1].Code, std::string_view("Br21"));
    EXPECT_EQ(AtomClassTable[AtomClassRowCount].Code, std::string_view("Se2A"));
    // A second fill reuses the tables and gives the same rows.
    const AtomClassRow* before = &AtomClassTable[1];
    // Lookups hand out pointers into the table, so a repeated fill must leave the rows at the same
    // address and must not append to them.
    EXPECT_TRUE(FillContributionTables());
    EXPECT_EQ(&AtomClassTable[1], before);
    EXPECT_EQ(AtomClassRowCount, classes.size());
}

TEST(ContributionTables, RowsOfOneClassCarryTheSameValues)
{
    Tables tables;
    std::map<int, std::tuple<long double, long double, long double, long double>> byClass;
    for (int i = 1; i <= AtomClassRowCount; ++i) {
        const AtomClassRow& row = AtomClassTable[i];
        // This one code is exempt: neither its values nor its class number are checked.
        if (row.Code == std::string_view("S 5R5R")) continue;
        const auto values = std::make_tuple(row.MrCrippen.Value(), row.MrViswanadhan.Value(), row.LogPCrippen.Value(),
                                            row.LogPViswanadhan.Value());
        // emplace does not replace an existing entry, so the first row met of a class becomes the
        // reference and later rows of that class must equal it exactly, without a tolerance.
        const auto [it, added] = byClass.emplace(row.Class, values);
        EXPECT_TRUE(added || it->second == values) << row.Code.Str() << " class " << row.Class;
        EXPECT_GE(row.Class, 1);
        EXPECT_LE(row.Class, 120);
    }
}

TEST(ContributionTables, Lookups)
{
    Tables tables;
    // The binary search finds every row, and not a longer code sorting right after it.
    for (int i = 1; i <= AtomClassRowCount; ++i) {
        const std::string code = AtomClassTable[i].Code.Str();
        EXPECT_EQ(FindAtomClassRow(code), &AtomClassTable[i]) << code;
        EXPECT_EQ(FindAtomClassRow(code + " "), nullptr) << code;
    }
    // The first text is the beginning of a longer code that exists. The empty text and "A" sort
    // before the first row, Br21, while "XXXX" and 0x7F sort after the last, Se2A, so the search
    // is also tried past both ends.
    for (const char* missing : {"C 1H1H1H", "XXXX", "", "A", "\x7f"}) EXPECT_EQ(FindAtomClassRow(missing), nullptr);
    const AtomClassRow* methane = FindAtomClassRow("C 1H1H1H1H");
    ASSERT_TRUE(methane);
    EXPECT_EQ(methane->Class, 1);
    EXPECT_NEAR(static_cast<double>(methane->MrCrippen.Value()), 2.3, 1e-11);
    EXPECT_NEAR(static_cast<double>(methane->LogPViswanadhan.Value()), -0.6771, 1e-11);
    const AtomClassRow* phosphine = FindAtomClassRow("P 1R1R1R");
    ASSERT_TRUE(phosphine);
    // Availability belongs to a single value, not to the row: the same row lacks one refractivity
    // and has the other.
    EXPECT_TRUE(IsNotAvailable(phosphine->MrCrippen));
    EXPECT_FALSE(IsNotAvailable(phosphine->MrViswanadhan));

    // Fragments: the first of two equal codes wins; the last row is found out of order.
    const BrotoFragmentRow* sulfide = FindBrotoFragmentRow("S 1(C55)1(C2)");
    ASSERT_TRUE(sulfide);
    EXPECT_EQ(sulfide->Fragment, 129);
    EXPECT_NEAR(static_cast<double>(sulfide->Value.Value()), 0.999, 1e-11);
    EXPECT_NEAR(static_cast<double>(sulfide->Error.Value()), 0.195, 1e-11);
    const BrotoFragmentRow* last = FindBrotoFragmentRow("N 1(Z)1(C1)1(C)");
    ASSERT_TRUE(last);
    EXPECT_EQ(last, &BrotoFragmentTable[BrotoFragmentRowCount]);
    EXPECT_EQ(last->Fragment, 243);
    const BrotoFragmentRow* conjugation = FindBrotoFragmentRow("KONJUGACIA");
    ASSERT_TRUE(conjugation);
    EXPECT_NEAR(static_cast<double>(conjugation->Value.Value()), 0.27, 1e-11);
    EXPECT_EQ(FindBrotoFragmentRow("C "), nullptr);
    EXPECT_TRUE(IsNotAvailable(FindBrotoFragmentRow("S 5(C51)5(C51)")->Value));
}

TEST(ContributionTables, SourceErrors)
{
    struct Case {
        const char* text;
        int line;
    } classCases[] = {
        {"C 1H 1 2 3 4 5\n", 1},                          // no quotes
        {"\"C 1H 1 2 3 4 5\n", 1},                         // no closing quote
        {"# c\n\"\" 1 2 3 4 5\n", 2},                      // empty code
        {"\"C 1H1H1H1H1H\" 1 2 3 4 5\n", 1},               // 12 characters
        {"\"C \" 1 2 3 4\n", 1},                           // a value short
        {"\"C \" 1 2 3 4 5 6\n", 1},                       // a value too many
        {"\"C \" x 2 3 4 5\n", 1},                         // class not a number
        {"\"C \" 1 2 3 4 1e9\n", 1},                       // beyond the marker
        {"\"C \" 1 2 3 four 5\n", 1},                      // not a number
        {"\"C \" 1 2 3 4 5\n\"B \" 1 2 3 4 5\n", 2},       // out of order
        {"\"C \" 1 2 3 4 5\n\"C \" 1 2 3 4 5\n", 2},       // twice
        {"\"C\x01\" 1 2 3 4 5\n", 1},                      // control character
    };
    for (const Case& c : classCases) {
        // The vector starts with three rows so that finding it empty proves that the reader
        // cleared it, and not merely that nothing was added.
        std::vector<AtomClassRow> rows(3);
        std::string error;
        EXPECT_FALSE(ReadAtomClassSource(c.text, rows, error)) << c.text;
        EXPECT_TRUE(rows.empty()) << c.text;
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << c.text << " -> " << error;
    }
    // More rows than the table holds.
    std::string many;
    for (int i = 0; i < kAtomClassCapacity; ++i) many += "\"C" + std::to_string(1000 + i) + "\" 1 1 1 1 1\n";
    std::vector<AtomClassRow> rows;
    std::string error;
    EXPECT_FALSE(ReadAtomClassSource(many, rows, error));
    EXPECT_EQ(error.rfind("line 311:", 0), 0u) << error;

    // Fragments: equal codes and any order are allowed; the same field checks hold.
    std::vector<BrotoFragmentRow> fragments;
    EXPECT_TRUE(ReadBrotoFragmentSource("\"O 1\" 2 -1 n/a\r\n\"C 1\" 1 0.5 0.1 # x\n\"C 1\" 3 0.2 0.1", fragments,
                                        error))
        << error;
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_TRUE(IsNotAvailable(fragments[0].Error));
    EXPECT_EQ(fragments[2].Fragment, 3);
    // The three texts have a value too few, a negative fragment number and a code of 32
    // characters. On the first pass the vector still holds the three rows read above, so its
    // emptiness shows the clearing.
    for (const char* bad : {"\"O 1\" 2 -1\n", "\"O 1\" -2 -1 0\n", "\"0123456789012345678901234567890X\" 1 1 1\n"}) {
        EXPECT_FALSE(ReadBrotoFragmentSource(bad, fragments, error)) << bad;
        EXPECT_TRUE(fragments.empty());
    }
}

TEST(ContributionTables, JobackGroups)
{
    EXPECT_EQ(std::string(kJobackGroupSource), SourceFile("joback_groups.txt"));
    Tables tables;
    ASSERT_GT(JobackGroupRowCount, 0);
    // Unlike the other two tables, this one is numbered from 0.
    EXPECT_EQ(JobackGroupTable[0].Key, std::string_view("C   1A1H1H1H"));
    EXPECT_EQ(JobackGroupTable[0].Name, std::string_view("-CH3"));
    // Keys are compared over 12 characters, the code padded with blanks.
    const JobackGroupRow* amide = FindJobackGroupRow("-(C=O)-NH2");
    ASSERT_TRUE(amide);
    EXPECT_EQ(amide, FindJobackGroupRow("-(C=O)-NH2  "));
    // A shorter code is not taken as a prefix. In the next line the first 12 characters equal the
    // padded key, but the text has 14, so an overlong code must be refused and not cut to 12.
    EXPECT_EQ(FindJobackGroupRow("-(C=O)-NH"), nullptr);
    EXPECT_EQ(FindJobackGroupRow("-(C=O)-NH2   X"), nullptr);
    // The second increments of a combined group are the sums of its parts';
    // its first ones are stored.
    const JobackGroupRow* carbonyl = FindJobackGroupRow(">C=O");
    const JobackGroupRow* amine = FindJobackGroupRow("N   1A1H1H");
    ASSERT_TRUE(carbonyl && amine);
    EXPECT_NEAR(static_cast<double>(amide->Second[0].Value()), -155.24, 1e-9);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(static_cast<double>(amide->Second[i].Value()),
                    static_cast<double>(carbonyl->Second[i].Value() + amine->Second[i].Value()), 1e-9)
            << i;
    EXPECT_NEAR(static_cast<double>(amide->First[0].Value()), 0.0623, 1e-12);

    std::vector<JobackGroupRow> rows;
    std::string error;
    // The first six numbers go to First and the last six to Second, so 999999 lands in Second[5].
    // The 10-character key is stored with two blanks added.
    ASSERT_TRUE(ReadJobackGroupSource("\"B   1A1A1A\" \">B-\" 1 2 3 4 5 6 7 8 9 10 11 999999\n", rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, std::string_view("B   1A1A1A  "));
    EXPECT_NEAR(static_cast<double>(rows[0].Second[5].Value()), 999999, 1e-6);
    // The word "sum" stands in place of the six second increments, hence it needs exactly six
    // values before it. The last case is well formed as a line, and its error names the group and
    // not a line number.
    struct Case {
        const char* text;
        const char* why;
    } bad[] = {
        {"\"C   1A1H1H1H1\" \"x\" 1 2 3 4 5 6 7 8 9 10 11 12\n", "line 1:"},  // 13-character key
        {"\"C\" x 1 2 3 4 5 6 7 8 9 10 11 12\n", "line 1:"},                   // name not quoted
        {"\"C\" \"x\" 1 2 3 4 5 6 7 8 9 10 11\n", "line 1:"},                  // a value short
        {"\"C\" \"x\" 1 2 3 4 5 6 7 8 9 10 11 \"12\"\n", "line 1:"},           // a quoted value
        {"\"C\" \"x\" 1 2 3 4 5 sum\n", "line 1:"},                            // five values before sum
        {"\"C\" \"x\" 1 2 3 4 5 6 7 8 9 10 11 1e8\n", "line 1:"},              // beyond the markers
        {"\"C\" \"x\n", "line 1:"},                                            // name not closed
        {"\"-(C=O)-NH2\" \"x\" 1 2 3 4 5 6 sum\n", "the combined group"},      // its parts are missing
    };
    for (const Case& c : bad) {
        rows.assign(2, JobackGroupRow{});
        EXPECT_FALSE(ReadJobackGroupSource(c.text, rows, error)) << c.text;
        EXPECT_TRUE(rows.empty()) << c.text;
        EXPECT_EQ(error.rfind(c.why, 0), 0u) << c.text << " -> " << error;
    }
}
