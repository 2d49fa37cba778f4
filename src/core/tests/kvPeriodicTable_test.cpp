// The periodic table: built-in data, look-ups, valences, element lists and
// the tab-separated table file.
#include "core/kvPeriodicTable.h"

#include "core/kvErr.h"
#include "core/kvSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One table, filled on first use and then shared read-only by the tests. It is separate from
// kvPeriodicTable::Instance(), so loading it leaves the program-wide table untouched.
const kvPeriodicTable& BuiltIn() {
    static const kvPeriodicTable table = [] {
        kvPeriodicTable t;
        t.LoadBuiltIn();
        return t;
    }();
    return table;
}

kvSet SetOf(std::initializer_list<int> members) {
    kvSet s;
    for (int m : members)
        s.Add(m);
    return s;
}

TEST(kvPeriodicTableTest, BuiltInTableHoldsElementsOneTo103) {
    const kvPeriodicTable& pt = BuiltIn();
    EXPECT_EQ(pt.Count(), 103);
    EXPECT_FALSE(pt.IsValid(0));
    EXPECT_TRUE(pt.IsValid(103));
    EXPECT_FALSE(pt.IsValid(104));
    // Numbers outside the table give a placeholder symbol and not an error, so callers that need
    // to know must ask IsValid.
    EXPECT_EQ(pt.SymbolOf(0), "?");
    EXPECT_EQ(pt.SymbolOf(104), "?");
    EXPECT_EQ(pt.SymbolOf(1), "H");
    EXPECT_EQ(pt.SymbolOf(103), "Lr");
    EXPECT_TRUE(pt.Element(6).Name().empty());
}

TEST(kvPeriodicTableTest, NumberOfIsCaseSensitive) {
    const struct {
        const char* symbol;
        int number;
    } cases[] = {{"Cl", 17}, {"cl", 0}, {"CL", 0}, {"Xx", 0},   {"", 0},   {"C", 6},
                 {"S", 16},  {"B", 5},  {"U", 92}, {"Lr", 103}, {"Uuo", 0}};
    // 0 is the answer for anything unknown: wrong case, an empty string and a null pointer alike.
    // It cannot be confused with an element, since these start at 1.
    for (const auto& c : cases)
        EXPECT_EQ(BuiltIn().NumberOf(c.symbol), c.number) << '"' << c.symbol << '"';
    EXPECT_EQ(BuiltIn().NumberOf(static_cast<const char*>(nullptr)), 0);
}

TEST(kvPeriodicTableTest, EverySymbolLooksUpItsOwnNumber) {
    // If two elements shared a symbol, the look-up could return only one of their numbers and the
    // other would fail here.
    for (int n = 1; n <= 103; ++n)
        EXPECT_EQ(BuiltIn().NumberOf(BuiltIn().SymbolOf(n)), n) << BuiltIn().SymbolOf(n);
}

TEST(kvPeriodicTableTest, ValenceForBondCount) {
    // The rule is the smallest valence that covers the bonds, or the largest one if none does.
    // Nitrogen has 3 and 5: 4 bonds give 5, and 6 bonds still give 5. A record holds only three
    // valences, so the 7 of chlorine and iodine comes on top of them.
    const struct {
        int element;
        int bonds;
        int valence;
    } cases[] = {
        {7, 0, 3},
        {7, 3, 3},
        {7, 4, 5},
        {7, 5, 5},
        {7, 6, 5},
        {17, 1, 1},
        {17, 2, 3},
        {17, 3, 3},
        {17, 4, 5},
        {17, 5, 5},
        {17, 6, 7},
        {17, 9, 7},
        {53, 6, 7},
        {85, 6, 5}, // astatine has no heptavalent
                    // rule
        {6, 0, 4},
        {6, 4, 4},
        {6, 6, 4},
        {16, 3, 4},
        {16, 5, 6},
        {2, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuiltIn().ValenceFor(c.element, c.bonds), c.valence)
            << BuiltIn().SymbolOf(c.element) << " with " << c.bonds << " bonds";
    }
}

TEST(kvPeriodicTableTest, NormalValenceTable) {
    // A separate fixed table that does not follow ValenceFor: phosphorus gives 5 and sulfur 6
    // whatever the bonds. It is static, needs no loaded table, and returns 0 outside its range.
    const struct {
        int element;
        int valence;
    } cases[] = {{0, 0},  {1, 1},  {2, 0},   {6, 4},  {7, 3},   {15, 5},  {16, 6},
                 {26, 8}, {27, 9}, {28, 10}, {47, 1}, {51, 3},  {58, 0},  {72, 0},
                 {73, 5}, {76, 4}, {92, 6},  {93, 0}, {103, 0}, {104, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(kvPeriodicTable::NormalValence(c.element), c.valence) << c.element;
}

TEST(kvPeriodicTableTest, BuiltInMassesOfTheTellingRows) {
    const struct {
        int element;
        double mass;
    } cases[] = {
        {1, 1.00794},    {5, 10.811},    {6, 12.0107},  {7, 14.00674},   {8, 15.9994},
        {9, 18.9984032}, {11, 22.98977}, {14, 28.0855}, {15, 30.973761}, {16, 32.066},
        {17, 35.4527},   {19, 39.0983},  {35, 79.904},  {53, 126.90447}, {43, 98},
        {61, 145},       {84, 209},      {85, 210},     {86, 222},       {103, 262},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuiltIn().MassOf(c.element).Value(), c.mass) << BuiltIn().SymbolOf(c.element);
}

TEST(kvPeriodicTableTest, BuiltInValencesAreAscendingWithZerosLast) {
    for (int n = 1; n <= 103; ++n) {
        int v1 = 0, v2 = 0, v3 = 0;
        BuiltIn().Element(n).GetValences(v1, v2, v3);
        // Zero means no further valence, so a later value must be zero or larger than the one
        // before it, and the first may be zero only if the second is too. An element with no
        // valences, 0 0 0, passes.
        EXPECT_TRUE((v2 == 0 || v2 > v1) && (v3 == 0 || v3 > v2) && (v1 != 0 || v2 == 0))
            << BuiltIn().SymbolOf(n);
    }
    // For these three the class equals the largest valence that ValenceFor can return: 6 for
    // sulfur, 5 for nitrogen, 4 for carbon.
    EXPECT_EQ(BuiltIn().Element(16).ValenceClass(), 6);
    EXPECT_EQ(BuiltIn().Element(7).ValenceClass(), 5);
    EXPECT_EQ(BuiltIn().Element(6).ValenceClass(), 4);
}

// A loose cross-check against the atomic weights of another toolkit, stored
// by tools/refs/rdkit_atomic_weights.py. That toolkit gives weights to three
// decimals (some from a later edition), so agreement within 0.002 is asked.
TEST(kvPeriodicTableTest, MassesAgreeWithReferenceWeights) {
    std::ifstream in(std::string(SKELVANE_CORE_TEST_DATA) + "/rdkit_atomic_weights.txt");
    ASSERT_TRUE(in) << "reference file missing";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # carry no data and are not counted as rows.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = 0;
        std::string symbol;
        double weight = 0;
        fields >> number >> symbol >> weight;
        ++rows;
        EXPECT_EQ(BuiltIn().SymbolOf(number), symbol) << number;
        EXPECT_NEAR(BuiltIn().MassOf(number).Value(), weight, 0.002) << symbol;
    }
    // Without this count an empty or shortened reference file would pass, because the loop would
    // have had little or nothing to compare.
    EXPECT_EQ(rows, 103);
}

// The metals of the periodic table: the p-block metals tin, lead, bismuth and polonium count,
// the metalloids germanium, antimony and astatine do not.
TEST(kvPeriodicTableTest, MetalsFollowThePeriodicTable) {
    struct Case {
        int number;
        bool metal;
    };
    // 0 and -1 are not elements; the function must answer false for them too.
    const Case cases[] = {{0, false},  {1, false},  {2, false},  {3, true},   {4, true},   {5, false},
                          {6, false},  {11, true},  {13, true},  {14, false}, {26, true},  {31, true},
                          {32, false}, {33, false}, {49, true},  {50, true},  {51, false}, {52, false},
                          {57, true},  {80, true},  {81, true},  {82, true},  {83, true},  {84, true},
                          {85, false}, {86, false}, {87, true},  {103, true}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Element_IsMetal(c.number), c.metal) << "element " << c.number;
}

TEST(kvPeriodicTableTest, ParseElementList) {
    // The elements that a negated list is taken from are the numbers 1 to 218, more than the 103
    // with built-in symbols.
    const kvSet all218 = [] {
        kvSet s;
        s.AddRange(1, 218);
        return s;
    }();
    kvSet notCarbon = all218;
    notCarbon.Remove(6);
    // Brackets are optional, even unclosed, and commas and blanks both separate. Only the
    // upper-case NOT negates: "not C" gives just carbon. Unknown symbols such as Xx are dropped
    // without an error.
    const struct {
        const char* text;
        kvSet expected;
    } cases[] = {
        {" [C, N,O] ", SetOf({6, 7, 8})},
        {"C,N O", SetOf({6, 7, 8})},
        {"NOT [C]", notCarbon},
        {"NOT[C]", notCarbon},
        {"not C", SetOf({6})},
        {"[Xx, Cl]", SetOf({17})},
        {"[]", SetOf({})},
        {"", SetOf({})},
        {"[", SetOf({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuiltIn().ParseElementList(c.text), c.expected) << '"' << c.text << '"';
}

TEST(kvPeriodicTableTest, ElementListText) {
    const kvPeriodicTable& pt = BuiltIn();
    // The last argument adds the brackets and the one before it allows the negated form. A short
    // list stays as it is even when negation is allowed.
    EXPECT_EQ(pt.ElementListText(SetOf({6, 7, 8}), true, true), "[C,N,O]");
    // Members come out in ascending order, whatever order they were added in.
    EXPECT_EQ(pt.ElementListText(SetOf({8, 6, 7}), true, false), "C,N,O");
    EXPECT_EQ(pt.ElementListText(SetOf({}), true, true), "[]");
    // A member without a symbol is still written, as "?", so the text does not hide that something
    // was there.
    EXPECT_EQ(pt.ElementListText(SetOf({6, 150}), false, false), "C,?");

    // 216 of the 218 numbers are in the set, so naming the two that are absent is far shorter.
    // Parsing that text must give back exactly the same set.
    kvSet many;
    many.AddRange(1, 218);
    many.Remove(6);
    many.Remove(7);
    EXPECT_EQ(pt.ElementListText(many, false, false).substr(0, 5), "H,He,");
    EXPECT_EQ(pt.ElementListText(many, true, true), "NOT[C,N]");
    EXPECT_EQ(pt.ParseElementList("NOT[C,N]"), many);
}

TEST(kvPeriodicTableTest, ComplementHonoursGenericPseudoElements) {
    const kvSet plain = kvPeriodicTable::ComplementOfList(SetOf({6}));
    // 218 numbers less the one listed leaves 217. The size is 219 because it counts the places 0
    // to 218, though 0 itself is not a member.
    EXPECT_EQ(plain.Count(), 217);
    EXPECT_FALSE(plain.Contains(0));
    EXPECT_FALSE(plain.Contains(6));
    EXPECT_TRUE(plain.Contains(218));
    EXPECT_EQ(plain.GetSize(), 219);

    // Code 222 covers the halogens, so the complement loses chlorine although 17 is not in the
    // list. In the same way 224 takes out the metals, and 223 leaves nothing.
    const kvSet noHalogens = kvPeriodicTable::ComplementOfList(SetOf({6, 222}));
    EXPECT_FALSE(noHalogens.Contains(17));
    EXPECT_TRUE(noHalogens.Contains(8));

    const kvSet noMetals = kvPeriodicTable::ComplementOfList(SetOf({224}));
    EXPECT_FALSE(noMetals.Contains(26));
    EXPECT_TRUE(noMetals.Contains(6));

    EXPECT_TRUE(kvPeriodicTable::ComplementOfList(SetOf({223})).IsEmpty());
}

TEST(kvPeriodicTableTest, ElementRecordsCompareAndTrackModification) {
    kvElement a(6, "C", "carbon", 4, 0, 0, 12.0107, 0.0, 0.0, 0.0, 0.0, 0.0, "", "");
    kvElement b(a);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(b.IsModified());
    b.SetColor(0);
    EXPECT_FALSE(b.IsModified()) << "an unchanged value does not mark the record";
    // Putting the old colour back later makes the records equal again but does not clear the mark,
    // so a record can be marked as modified and still equal its original.
    b.SetColor(3);
    EXPECT_TRUE(b.IsModified());
    EXPECT_NE(a, b);
    b.SetColor(0);
    EXPECT_EQ(a, b) << "the modified flag is not compared";

    const kvElement longSymbol(1, "Abcdefg", "", 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, "", "");
    // Symbols are cut to five characters on construction; the file reader is held to the same
    // limit further down.
    EXPECT_EQ(longSymbol.Symbol(), "Abcde");
    EXPECT_FALSE(kvElement().IsDefined());
}

// --- The table file ------------------------------------------------------------

class kvPeriodicTableFileTest : public ::testing::Test {
protected:
    // Gives each test its own file path and sends error reports to Record. The table knows the
    // path, but nothing is read until a test calls ReadFile.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the file name, so tests in this fixture do not overwrite each
        // other's files.
        m_path = (std::filesystem::temp_directory_path() / (std::string("kvpt_") + info->name() + ".txt"))
                     .string();
        m_savedReport = kvHost_ErrorReport;
        kvHost_ErrorReport = &kvPeriodicTableFileTest::Record;
        // Reports and the answer are static and outlive a test, so they are reset here; otherwise
        // one test would see what the previous one left.
        Reports().clear();
        Answer() = kvReport_Ignore;
        m_table.SetPath(m_path);
    }
    void TearDown() override {
        // The hook is global, so it has to be put back or later tests would still report into this
        // fixture.
        kvHost_ErrorReport = m_savedReport;
        // Some tests never create the file. The call then simply fails, and its result is not
        // looked at.
        std::remove(m_path.c_str());
    }

    // The header, one line per element 1..highest (symbols made up above 103).
    static std::string Table(int highest, const std::string& extraLines = "") {
        // Two heading lines come first, so element n stands on line n + 2 of the file.
        std::string text = "No\tSym\tName\tv1\n\t\t\t(units)\n";
        for (int n = 1; n <= highest; ++n) {
            const std::string symbol = n <= 103 ? BuiltIn().SymbolOf(n) : "X" + std::to_string(n);
            // The fields are number, symbol, name, three valences and mass. A mass of n.5 is
            // easily told from a built-in one: carbon has 6.5 here.
            text += std::to_string(n) + "\t" + symbol + "\tname\t1\t0\t0\t" + std::to_string(n) + ".5\n";
        }
        return text + extraLines;
    }

    void Write(const std::string& text) {
        // Binary mode writes the line ends exactly as given on every platform.
        std::ofstream out(m_path, std::ios::binary);
        out << text;
    }

    // Stands in for the host's error report. It notes the codes from the outermost error down to
    // the deepest cause, and its return value tells the reader whether to go on or stop.
    static int Record(kvErr* err, int, int) {
        std::vector<int> codes;
        for (const kvErr* e = err; e; e = e->GetCause())
            codes.push_back(e->Code());
        Reports().push_back({codes, err->Deepest()->Text()});
        return Answer();
    }

    // Holds plain copies of the codes and text, so a test can examine them without keeping the
    // error object.
    struct Report {
        std::vector<int> codes;
        std::string deepest;
    };
    static std::vector<Report>& Reports() {
        static std::vector<Report> reports;
        return reports;
    }
    // Returned by reference so that a test can assign the reply the next reports will get.
    static int& Answer() {
        static int answer = kvReport_Ignore;
        return answer;
    }

    std::unique_ptr<kvErr> ReadExpectingError() {
        kvErr* slot = nullptr;
        EXPECT_FALSE(m_table.ReadFile(&slot));
        // The caller owns the error. If none was set the result is null, so tests check that
        // before using it.
        return std::unique_ptr<kvErr>(slot);
    }

    std::string m_path;
    kvHost_ErrorReportFn m_savedReport = nullptr;
    kvPeriodicTable m_table;
};

TEST_F(kvPeriodicTableFileTest, CompleteTableIsRead) {
    // 229 rows is the smallest table in these tests that counts as complete; the next test stops
    // one row earlier and fails.
    Write(Table(229));
    kvErr* slot = nullptr;
    ASSERT_TRUE(m_table.ReadFile(&slot));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(m_table.LoadedFromFile());
    EXPECT_EQ(m_table.Count(), 229);
    EXPECT_EQ(m_table.SymbolOf(17), "Cl");
    EXPECT_EQ(m_table.MassOf(6).Value(), 6.5);
    EXPECT_TRUE(m_table.IsValid(228)) << "a file may define the pseudo-element codes";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(kvPeriodicTableFileTest, TableEndingAt228IsTruncated) {
    Write(Table(228));
    const auto err = ReadExpectingError();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Code(), 2041);
    EXPECT_EQ(err->Text(),
              "Periodic Table " + m_path + " is truncated or bad.  You may not be able to proceed.");
    EXPECT_FALSE(m_table.LoadedFromFile());
    // A failed read does not roll back, so the table may be partly filled. LoadedFromFile, and not
    // Count, tells whether it can be relied on.
    EXPECT_EQ(m_table.Count(), 228) << "records read before the failure stay";
}

TEST_F(kvPeriodicTableFileTest, MissingFileFailsToOpen) {
    // No file has been written at this point, so opening it is what fails.
    const auto err = ReadExpectingError();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Code(), 2043);
    EXPECT_NE(err->Text().find(m_path), std::string::npos);
}

TEST_F(kvPeriodicTableFileTest, FieldsAreCutAtBlanksAndParenthesesAndLongSymbolsAtFive) {
    // Empty fields hold their places: electronegativity is the tenth field and the metallic radius
    // the fourteenth.
    Write(Table(229, "230\tAbcdefg\tlong\t5\t3\t0\t1.00794(7)\t\t\t2,5\t\t\t\t140\tsomeone (1900)\t7"
                     "\textra\tmore # comment\n"));
    ASSERT_TRUE(m_table.ReadFile(kvErr_Throw));
    const kvElement& e = m_table.Element(230);
    EXPECT_EQ(e.Symbol(), "Abcde");
    // A number ends at the parenthesis, which drops the uncertainty digit, but a text field such
    // as the discoverer keeps blanks and parentheses.
    EXPECT_EQ(e.Mass().Value(), 1.00794);
    EXPECT_EQ(e.Electronegativity().Value(), 2.5) << "a comma reads as the decimal point";
    EXPECT_EQ(e.MetallicRadius(), 140);
    EXPECT_EQ(e.Discoverer(), "someone (1900)");
    EXPECT_EQ(e.Color(), 7);
    // Everything after the colour is kept as one text with its tabs, up to the # that starts a
    // comment.
    EXPECT_EQ(e.Extra(), "extra\tmore");
    int v1 = 0, v2 = 0, v3 = 0;
    e.GetValences(v1, v2, v3);
    // The row lists the valences as 5, 3, 0; they come back sorted, with the zero last.
    EXPECT_EQ(v1, 3);
    EXPECT_EQ(v2, 5);
    EXPECT_EQ(v3, 0);
    EXPECT_TRUE(e.IsModified()) << "set through the setters";
    EXPECT_FALSE(m_table.Element(6).IsModified());
}

TEST_F(kvPeriodicTableFileTest, BadLinesAreReportedAndSkippedOrStopTheRead) {
    const std::string bad = "230\tQq\tq\tx1\n"           // not an integer: 2045
                            "231\tQr\tq\t1\t0\t0\tabc\n" // not a number: 2046
                            "5\tB\n"                     // too few fields, and a duplicate: 2042
                            "240\tQs\tq\n"               // number out of range: 2042
                            "232\tQt\tq\t40000\n"          // valence beyond 16 bits: 2045
                            "233\tQu\tq\t1\t0\t0\tinf\n"   // mass not finite: 2046
                            "234\tQv\tq\t1\t0\t0\t1\tnan\n" // heat not finite: 2046
                            "235\tQw\tq\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\t99999999999\n"; // radius: 2045
    // The bad rows follow a complete table, so skipping them all still leaves a read that
    // succeeds.
    Write(Table(229, bad));
    ASSERT_TRUE(m_table.ReadFile(kvErr_Throw));
    ASSERT_EQ(Reports().size(), 8u);
    const int expectedDeepest[] = {2045, 2046, 2042, 2042, 2045, 2046, 2046, 2045};
    for (size_t i = 0; i < 8; ++i) {
        // Each report is a chain of three: 2040 outside, then 2010, then the code for the actual
        // fault in the row.
        EXPECT_EQ(Reports()[i].codes, (std::vector<int>{2040, 2010, expectedDeepest[i]})) << i;
    }
    EXPECT_EQ(Reports()[0].deepest, "Expected an integer, found x1");
    EXPECT_TRUE(m_table.IsValid(230)) << "the fields before the bad one count";
    EXPECT_TRUE(m_table.IsValid(231));
    // The mass that could not be read stays at 0 while the number and symbol before it are kept,
    // so a bad row can leave a partly filled element.
    EXPECT_EQ(m_table.Element(231).Mass().Value(), 0.0);
    EXPECT_FALSE(m_table.IsValid(240));
    EXPECT_EQ(m_table.Element(233).Mass().Value(), 0.0) << "an infinite mass is not stored";
    EXPECT_EQ(m_table.Element(234).HeatOfFormation().Value(), 0.0);

    Reports().clear();
    // With this answer the first report ends the read, so there is one report and not eight, and
    // the table does not count as loaded.
    Answer() = kvReport_Abort;
    kvPeriodicTable aborted;
    aborted.SetPath(m_path);
    EXPECT_FALSE(aborted.ReadFile(kvErr_Throw));
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_FALSE(aborted.LoadedFromFile());
}

TEST_F(kvPeriodicTableFileTest, OverlongLineStopsTheRead) {
    // Two heading lines and ten elements make 12 lines, so the long one is number 13. Its 300
    // characters exceed the limit of 255.
    Write(Table(10, std::string(300, 'x') + "\n"));
    const auto err = ReadExpectingError();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Text(), "Line 13 of periodic table " + m_path + " is too long (max is 255).");
}

TEST_F(kvPeriodicTableFileTest, ModifiedTableIsWrittenAndReadsBackEqual) {
    Write(Table(229));
    ASSERT_TRUE(m_table.ReadFile(kvErr_Throw));
    // This only permits writing. With no record modified WriteFile succeeds without writing and
    // turns the permission off again, so it has to be given anew below.
    m_table.SetSaveChanges(true);
    ASSERT_TRUE(m_table.WriteFile(kvErr_Throw));
    EXPECT_FALSE(m_table.SaveChanges()) << "nothing was modified, nothing written";

    m_table.Element(8).SetElectronegativity(kvRealNum("3.44"));
    m_table.SetSaveChanges(true);
    ASSERT_TRUE(m_table.WriteFile(kvErr_Throw));
    EXPECT_TRUE(m_table.SaveChanges());

    kvPeriodicTable again;
    again.SetPath(m_path);
    ASSERT_TRUE(again.ReadFile(kvErr_Throw));
    // The whole table is compared after a round trip, so a field lost or altered by writing would
    // show up, not just the value that was changed.
    EXPECT_TRUE(again == m_table);
    EXPECT_EQ(again.Element(8).Electronegativity().Value(), 3.44);

    std::ifstream in(m_path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.substr(0, 15), "No\tSym\tName\tv1\t");
}

TEST_F(kvPeriodicTableFileTest, WriteDoesNothingUnlessLoadedAndAllowed) {
    kvPeriodicTable table;
    table.LoadBuiltIn();
    // The record is modified and saving is allowed, so the only thing left to stop the write is
    // that the table did not come from a file.
    table.Element(6).SetColor(2);
    table.SetPath(m_path);
    table.SetSaveChanges(true);
    EXPECT_TRUE(table.WriteFile(kvErr_Throw));
    EXPECT_FALSE(std::filesystem::exists(m_path)) << "the built-in table is never written";
}

TEST_F(kvPeriodicTableFileTest, FailedRereadIsNeverWrittenBack) {
    Write(Table(229));
    ASSERT_TRUE(m_table.ReadFile(kvErr_Throw));
    // The second read stops at element 50, while the table in memory still holds records from the
    // first. Writing that mixture back would replace the user's file.
    Write(Table(50));
    kvErr* slot = nullptr;
    EXPECT_FALSE(m_table.ReadFile(&slot));
    // The caller owns the reported error and has to free it.
    delete slot;
    EXPECT_FALSE(m_table.LoadedFromFile());
    m_table.Element(8).SetColor(5);
    m_table.SetSaveChanges(true);
    // True means that nothing went wrong, not that a file was written.
    EXPECT_TRUE(m_table.WriteFile(kvErr_Throw));

    kvPeriodicTable check;
    check.SetPath(m_path);
    // This read fails too, since 50 rows are too few, but the records read so far stay and can be
    // counted. Had the table been written back, the count would be higher.
    check.ReadFile(kvErr_Discard);
    EXPECT_EQ(check.Count(), 50) << "the file was left as it was";
}

TEST_F(kvPeriodicTableFileTest, UnwritableFileReportsTheFailure) {
    Write(Table(229));
    ASSERT_TRUE(m_table.ReadFile(kvErr_Throw));
    m_table.Element(8).SetColor(5);
    m_table.SetSaveChanges(true);
    // The folder does not exist, so the file cannot be opened for writing. The path is changed
    // only after the read, because the table must be loaded and modified for a write to be tried
    // at all.
    m_table.SetPath(m_path + ".missing-folder/table.txt");
    kvErr* slot = nullptr;
    EXPECT_FALSE(m_table.WriteFile(&slot));
    std::unique_ptr<kvErr> err(slot);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Code(), 2044);
}

} // namespace
