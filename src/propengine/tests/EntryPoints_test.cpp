/*
 * Drives the library through its C entry points as a calling program would, and checks the status
 * codes, the returned numbers and the answer texts. Most tests hold a Library object, which
 * initialises the shared global state without a database and destroys it at the end of the test,
 * and a FakeEstimation, whose entries, items and section text stand in for the real estimators. A
 * query reads the molfile into the global working molecule, gathers results and must leave both
 * the molecule and the record sets empty again. Further tests call the averaging and collecting
 * steps directly, and the last one loads the built shared library and calls the exported
 * functions.
 */
#include "propengine/AnswerTexts.h"
#include "propengine/AtomTypes.h"
#include "propengine/LibraryState.h"
#include "propengine/QueryResults.h"
#include "propengine/RequestFlow.h"
#include "propengine/Tesmadin.h"
#include "propengine/tests/FakeEstimators.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace propengine;
using namespace propengine_test;

namespace {

// The fixture is read once and kept for the whole run, so pointers from c_str() stay valid in
// tables of cases.
const std::string& Benzene()
{
    static const std::string text = FixtureText("perception/benzene.mol");
    return text;
}

// A chain of n carbons.
std::string Chain(int n)
{
    std::vector<AtomLine> atoms(static_cast<size_t>(n), AtomLine{"C"});
    std::vector<BondLine> bonds;
    // Molfile atoms count from 1, so n atoms get the bonds 1-2 up to (n-1)-n. A chain of 99 has 98
    // bonds.
    for (int i = 1; i < n; ++i) bonds.push_back({i, i + 1, 1});
    return MolfileText(atoms, bonds);
}

// The library as loaded (another test releases the load-time tables) and
// initialised without a database, for one test.
struct Library {
    Library()
    {
        LoadTypeTables();
        // Status 1 means initialised without a database; with the database files in place the same
        // call gives 0.
        EXPECT_EQ(Vorel_DLLInit("C:/x/Tesmadin.dll"), 1);
    }
    // Destroying in the destructor also covers tests that an ASSERT ends early. A FakeEstimation
    // declared after the Library is destroyed before it.
    ~Library() { Vorel_DLLDestroy(); }
};

// A caller buffer of 20000 bytes with guard bytes behind it.
struct CallerBuffer {
    static constexpr size_t kGuard = 64;
    // Zero filling makes an untouched buffer read as empty text.
    std::vector<char> bytes = std::vector<char>(kAnswerBufferSize + kGuard, '\0');
    // The entry points take the address of a char pointer, so the buffer needs a pointer variable
    // of its own. It refers to this object's vector; in a copy of the struct it would still point
    // at the original's bytes.
    char* pointer = bytes.data();
    CallerBuffer() { std::memset(bytes.data() + kAnswerBufferSize, 0x55, kGuard); }
    bool GuardIntact() const
    {
        // The guard value 0x55 is below 0x80, so the comparison with a plain char works whether
        // char is signed or not.
        for (size_t i = kAnswerBufferSize; i < bytes.size(); ++i)
            if (bytes[i] != 0x55) return false;
        return true;
    }
    std::string Text() const { return std::string(bytes.data()); }
};

int Calculate(const char* text, int property, int method, double& value, double& error)
{
    // Both outputs start at 99, so a later check for 0 proves that the call wrote them.
    value = error = 99;
    return Vorel_QP_CalculateProperty(text, static_cast<unsigned char>(property), static_cast<unsigned char>(method),
                                      &value, &error);
}

} // namespace

TEST(LibraryInit, DataDirectoryFromTheLibraryPath)
{
    // The expected folder is the path without its file name, with slashes turned into backslashes
    // and one backslash at the end. A path with only a drive gives "D:\", and a bare file name
    // gives a single backslash.
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {{"C:/x/Tesmadin.dll", "C:\\x\\"}, {"C:\\a\\b\\Tesmadin.dll", "C:\\a\\b\\"},
                 {"D:Tesmadin.dll", "D:\\"}, {"Tesmadin.dll", "\\"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Vorel_DLLInit(c.path), 1) << c.path;
        EXPECT_EQ(DataDirectory, c.folder) << c.path;
        // Each round must set these defaults anew, and after the destroy call both global objects
        // must be gone, so the next case starts from nothing.
        EXPECT_EQ(ReportFieldSet, 13310);
        EXPECT_EQ(HenryOutputUnit, 3);
        EXPECT_TRUE(ReportIndent.empty());
        EXPECT_NEAR(static_cast<double>(EstimationTemperature.Value()), 298.15, 1e-9);
        Vorel_DLLDestroy();
        EXPECT_FALSE(WorkingMolecule);
        EXPECT_FALSE(FoundRecords);
    }
}

TEST(LibraryInit, DatabaseOpensWhenItsCodeFileIsThere)
{
    const std::filesystem::path folder = "propengine_init_db";
    // The folder is relative to the working directory, as is the library path passed below, so
    // both must name the same folder.
    std::filesystem::create_directories(folder);
    // Empty code and structure files: a database of no structures.
    for (const char* name : {"property.COD", "property.COS"}) {
        std::FILE* file = std::fopen((folder / name).string().c_str(), "wb");
        ASSERT_TRUE(file);
        std::fclose(file);
    }
    LoadTypeTables();
    // The Library helper cannot be used here because it expects status 1. Status 0 reports that
    // the database was opened.
    EXPECT_EQ(Vorel_DLLInit("propengine_init_db/Tesmadin.dll"), 0);
    EXPECT_TRUE(PropertyDatabase);
    FakeEstimation fake;
    double value = 0, error = 0;
    // The structure is not in the database.
    EXPECT_EQ(Calculate(Benzene().c_str(), 1, 10, value, error), 6);
    // Status 6 tells "not in the database" apart from status 7, which the same two methods give
    // when no database is open.
    EXPECT_EQ(Calculate(Benzene().c_str(), 1, 9, value, error), 6);
    // The library is shut down before the folder is removed, because database files that were
    // still open could not be deleted on Windows.
    Vorel_DLLDestroy();
    std::filesystem::remove_all(folder);
}

TEST(LibraryInit, RoundsOfInitAndDestroyLeakNothing)
{
    // One leaked block per round would be hard to notice, so the pair is repeated. Where the
    // address sanitizer macro is not defined, the test only shows that repeated rounds run
    // through.
    for (int round = 0; round < 100; ++round) {
        Vorel_DLLInit("C:/x/Tesmadin.dll");
        Vorel_DLLDestroy();
    }
#if defined(__SANITIZE_ADDRESS__)
    // This form of the leak check returns nonzero when it finds leaks and lets the process go on,
    // so the result becomes an ordinary test failure.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST(LibraryInit, QueriesBeforeInitialisationFail)
{
    double value = 0, error = 0;
    CallerBuffer records, report;
    // The test needs the state before initialisation, which holds only as long as the tests that
    // initialise the library also destroy it. The single-value call answers 7 here, the two text
    // queries answer 1.
    EXPECT_EQ(Calculate(Benzene().c_str(), 1, 2, value, error), 7);
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 1);
    EXPECT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(Benzene().c_str(), &report.pointer), 1);
}

TEST(CalculateProperty, Statuses)
{
    Library library;
    FakeEstimation fake;
    // Each entry is an index, a value and an error. Index 0 is a log P, index 4 a molar
    // refractivity and index 8 a boiling point, so the successful cases below have something to
    // return.
    Fake().entries = {{0, 1.0, 0.1}, {4, 2.0, 0.1}, {8, 350.0, 1.0}};
    // These texts are named variables because the cases keep only their c_str() pointers, which
    // must stay valid until the loop ends.
    const std::string twoFragments = MolfileText(Atoms({"C", "O"}), {});
    const std::string noAtoms = MolfileText({}, {});
    const std::string ninetyNine = Chain(99);
    const std::string hundred = Chain(100);
    // Status 7 covers input that cannot be used and a database method without a database, 8 a
    // property or method that is out of range or does not fit the other, and 9 a drawing of more
    // than one fragment. The two chains mark the size limit: 99 atoms are accepted, 100 are
    // refused.
    struct Case {
        const char* what;
        const char* text;
        int property, method, status;
    } cases[] = {
        {"NULL text", nullptr, 1, 2, 7},
        {"two fragments", twoFragments.c_str(), 1, 2, 9},
        {"no atoms", noAtoms.c_str(), 1, 2, 7},
        {"property 12", Benzene().c_str(), 12, 2, 8},
        {"property 0", Benzene().c_str(), 0, 2, 8},
        {"method 18", Benzene().c_str(), 1, 18, 8},
        {"log P by method 14", Benzene().c_str(), 1, 14, 8},
        {"boiling point by method 3", Benzene().c_str(), 4, 3, 8},
        {"database mean without a database", Benzene().c_str(), 1, 9, 7},
        {"database value without a database", Benzene().c_str(), 1, 10, 7},
        {"log P by method 2", Benzene().c_str(), 1, 2, 0},
        {"99 atoms", ninetyNine.c_str(), 1, 2, 0},
        {"100 atoms", hundred.c_str(), 1, 2, 7},
    };
    for (const Case& c : cases) {
        double value = 0, error = 0;
        EXPECT_EQ(Calculate(c.text, c.property, c.method, value, error), c.status) << c.what;
        if (c.status != 0) {
            // On failure the outputs are zeroed, not left at the 99 that Calculate put there.
            EXPECT_EQ(value, 0.0) << c.what;
            EXPECT_EQ(error, 0.0) << c.what;
        }
        // The working molecule and the record sets are global, so a call must empty them on
        // failure as well as on success, or its atoms and records would still be there for the
        // next query.
        EXPECT_EQ(WorkingMolecule->AllocatedAtoms, 0) << c.what;
        EXPECT_EQ(FoundRecords->Sets.Count(), 0) << c.what;
    }
}

TEST(CalculateProperty, TextsShorterThanFortyCharactersAreNotRead)
{
    Library library;
    FakeEstimation fake;
    double value = 0, error = 0;
    // Three header lines and nothing else: read, and refused as no molfile.
    const std::string forty = std::string(13, 'a') + "\n" + std::string(13, 'a') + "\n" + std::string(12, 'a');
    // The length is 13 + 1 + 13 + 1 + 12 = 40, the shortest text that is handed to the reader.
    ASSERT_EQ(forty.size(), 40u);
    // Both calls answer 7, so only the error code tells them apart: it stays 0 when the text is
    // refused by its length and becomes 112 when the reader has refused it.
    LastErrorCode = 0;
    EXPECT_EQ(Calculate(forty.substr(0, 39).c_str(), 1, 2, value, error), 7);
    EXPECT_EQ(LastErrorCode, 0);
    EXPECT_EQ(Calculate(forty.c_str(), 1, 2, value, error), 7);
    EXPECT_EQ(LastErrorCode, 112);
}

TEST(CalculateProperty, MethodChoice)
{
    Library library;
    FakeEstimation fake;
    // The values 1, 2 and 4 separate the choices. Method 2 is the mean 7/3 with the sample
    // deviation sqrt((16/9 + 1/9 + 25/9) / 2) = 1.5275. Method 6 is the spread 4 - 1 = 3, method 3
    // the largest, method 4 the smallest and method 5 the middle value. Method 1 takes the
    // smallest error; 0.3 occurs twice and the earlier entry wins, giving 2. Methods 11 to 13
    // return one entry each.
    Fake().entries = {{0, 1.0, 0.5}, {1, 2.0, 0.3}, {2, 4.0, 0.3}};
    struct Case {
        int method;
        double value, error;
    } cases[] = {{2, 7.0 / 3.0, 1.5275252316519468}, {6, 3.0, 0.0}, {1, 2.0, 0.3}, {5, 2.0, 0.3},
                 {3, 4.0, 0.3}, {4, 1.0, 0.5}, {11, 1.0, 0.5}, {12, 2.0, 0.3}, {13, 4.0, 0.3}};
    for (const Case& c : cases) {
        double value = 0, error = 0;
        ASSERT_EQ(Calculate(Benzene().c_str(), 1, c.method, value, error), 0) << c.method;
        EXPECT_NEAR(value, c.value, 1e-9) << c.method;
        EXPECT_NEAR(error, c.error, 1e-9) << c.method;
    }
}

TEST(CalculateProperty, AbsentEntries)
{
    Library library;
    FakeEstimation fake;
    double value = 0, error = 0;
    Fake().entries = {{1, 2.0, 0.3}, {5, 30.5, 0.2}, {9, 340.0, 2.0}};
    // Method 11 needs entry 0, which is not set, and property 3 has no entry at all. Both give
    // status 2, so an absent estimate differs from a method that is not allowed, status 8.
    EXPECT_EQ(Calculate(Benzene().c_str(), 1, 11, value, error), 2);
    EXPECT_EQ(Calculate(Benzene().c_str(), 3, 2, value, error), 2);
    // Molar refractivity by the smallest error: the only present entry.
    ASSERT_EQ(Calculate(Benzene().c_str(), 2, 1, value, error), 0);
    EXPECT_NEAR(value, 30.5, 1e-9);
    EXPECT_NEAR(error, 0.2, 1e-9);
    // Boiling point (entry 8) is absent; the plain method's entry 9 is not asked.
    EXPECT_EQ(Calculate(Benzene().c_str(), 4, 14, value, error), 2);
    Fake().entries = {{8, 353.2, 1.5}};
    // For the boiling point each method number from 11 to 17 leads to the same entry 8.
    for (int method = 11; method <= 17; ++method) {
        ASSERT_EQ(Calculate(Benzene().c_str(), 4, method, value, error), 0) << method;
        EXPECT_NEAR(value, 353.2, 1e-9) << method;
    }
    // With one entry the mean has no error.
    Fake().entries = {{0, 1.5, 0.4}};
    ASSERT_EQ(Calculate(Benzene().c_str(), 1, 2, value, error), 0);
    EXPECT_NEAR(value, 1.5, 1e-9);
    EXPECT_EQ(error, 0.0);
}

TEST(FullQuery, RecordText)
{
    Library library;
    FakeEstimation fake;
    Fake().items = {Item(1, 2, 2.5), Item(2, 11, -1.234, 123.456, {"n", "u", "r", "c", "t"}), Item(3, 16, 0)};
    Fake().section = "Estimated.\n";
    CallerBuffer records, report;
    ASSERT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 0);
    // The separator is kept as its own string because a hex escape takes in the hex digits that
    // follow it: "\x1E0" would be one escape and not a separator and a zero.
    const std::string s(1, '\x1E');
    // The text is the item count followed by ten fields for each item: tag, property, method,
    // value, error and five texts, each closed by a separator. Numbers have two decimals and are
    // padded to five characters, so 2.5 becomes " 2.50", while 123.456 becomes "123.46" and simply
    // takes more room.
    const std::string expected = "3" + s + "0" + s + "1" + s + "2" + s + " 2.50" + s + " 0.00" + s + s + s + s + s + s +
                                 "0" + s + "2" + s + "11" + s + "-1.23" + s + "123.46" + s + "n" + s + "u" + s + "r" +
                                 s + "c" + s + "t" + s + "0" + s + "3" + s + "16" + s + " 0.00" + s + " 0.00" + s + s +
                                 s + s + s + s;
    EXPECT_EQ(records.Text(), expected);
    EXPECT_EQ(report.Text(), "Estimated.\n");
    EXPECT_EQ(FoundRecords->Sets.Count(), 0);
    EXPECT_EQ(WorkingMolecule->AllocatedAtoms, 0);
}

TEST(FullQuery, OneItemWithEmptyTextsHasElevenSeparators)
{
    Library library;
    FakeEstimation fake;
    Fake().items = {Item(1, 11, 1.0)};
    CallerBuffer records, report;
    ASSERT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 0);
    const std::string text = records.Text();
    // One separator follows the count and ten follow the fields of the item. Empty texts keep
    // their separators, so a reader can find fields by position.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x1E'), 11);
    EXPECT_EQ(report.Text(), "");
}

TEST(FullQuery, ControlBytesInTextsBecomeSpaces)
{
    Library library;
    FakeEstimation fake;
    // A separator inside a text would shift the fields behind it, so it must come out as a blank
    // and the count must stay 11. The literal is split because the b would otherwise be read as
    // part of the hex escape.
    Fake().items = {Item(1, 11, 1.0, 0, {"a\x1E" "b", "c\nd"})};
    CallerBuffer records, report;
    ASSERT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 0);
    const std::string text = records.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x1E'), 11);
    EXPECT_NE(text.find("a b"), std::string::npos);
    EXPECT_NE(text.find("c d"), std::string::npos);
}

TEST(FullQuery, Statuses)
{
    Library library;
    FakeEstimation fake;
    CallerBuffer records, report;
    const std::string twoFragments = MolfileText(Atoms({"C", "O"}), {});
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(nullptr, &records.pointer, &report.pointer), 7);
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule("short", &records.pointer, &report.pointer), 7);
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(twoFragments.c_str(), &records.pointer, &report.pointer), 9);
    // Nothing measured and nothing estimated.
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 1);
    EXPECT_EQ(records.Text(), "");
    EXPECT_EQ(FoundRecords->Sets.Count(), 0);
}

TEST(FullQuery, AnswersNeverPassTheBuffer)
{
    Library library;
    FakeEstimation fake;
    const std::string longText(400, 'x');
    // Sixty items with a text of 400 characters need more than 24000 bytes, and 300 report lines
    // of 100 characters need 30000, so both answers exceed the 20000 bytes of the buffer.
    for (int i = 0; i < 60; ++i) Fake().items.push_back(Item(1, 11, i, 0, {longText.c_str()}));
    for (int i = 0; i < 300; ++i) Fake().section += std::string(99, 'r') + "\n";
    CallerBuffer records, report;
    EXPECT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(Benzene().c_str(), &records.pointer, &report.pointer), 1);
    EXPECT_TRUE(records.GuardIntact());
    EXPECT_TRUE(report.GuardIntact());
    EXPECT_EQ(records.Text(), ""); // a record text that does not fit is not written
    const std::string cut = report.Text();
    // The size must stay below the buffer size to leave room for the closing zero. With lines of
    // 100 characters that allows at most 199 lines, or 19900 characters.
    EXPECT_LT(cut.size(), kAnswerBufferSize);
    EXPECT_EQ(cut.size() % 100, 0u); // whole lines only
    EXPECT_EQ(cut.back(), '\n');
}

TEST(FullReport, Statuses)
{
    Library library;
    FakeEstimation fake;
    CallerBuffer report;
    EXPECT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(nullptr, &report.pointer), 7);
    // No estimator has a section to give yet, so the report would be empty. This call reports that
    // as 8, where the full query uses 1.
    EXPECT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(Benzene().c_str(), &report.pointer), 8);
    EXPECT_EQ(report.Text(), "");
    Fake().section = "Section.\n";
    ASSERT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(Benzene().c_str(), &report.pointer), 0);
    // The fake gives the same section each time it is asked, and the full report of this molecule
    // holds it four times. The full query puts it into its report text only once.
    EXPECT_EQ(report.Text(), "Section.\nSection.\nSection.\nSection.\n");
    EXPECT_EQ(WorkingMolecule->AllocatedAtoms, 0);
}

TEST(QueryResults, MeanOfMeasuredValues)
{
    CDBVector records;
    int32_t slot = 0;
    ASSERT_EQ(records.NewSlot(slot), 0);
    // Method 10 marks measured values. A note made of blanks counts as no note, but a real note
    // keeps its value out of the mean, so property 1 averages 1 and 3 and leaves out 8.
    records.AddItem(slot, Item(1, 10, 1.0));
    records.AddItem(slot, Item(1, 10, 3.0, 0, {"  "}));
    records.AddItem(slot, Item(1, 10, 8.0, 0, {"a note"}));
    records.AddItem(slot, Item(2, 10, 5.0));
    AddDatabaseAverages(records, slot);
    // Four items were added and one mean joins them. Property 2 has a single measured value and
    // gets no mean, which is why the search for its average fails below.
    ASSERT_EQ(records.GetItemCount(slot), 5);
    CAllProperties mean;
    // Items count from 0, so index 4 is the appended mean. Its error is the sample deviation of 1
    // and 3, which is sqrt(2).
    records.GetItem(slot, 4, mean);
    EXPECT_EQ(mean.RecordTag, 0);
    EXPECT_EQ(mean.Property, 1);
    EXPECT_EQ(mean.Method, 9);
    EXPECT_DOUBLE_EQ(mean.Value, 2.0);
    EXPECT_NEAR(mean.StdError, 1.4142135623730951, 1e-12);
    EXPECT_EQ(mean.Caption, "Log(Partition coefficient n-octanol/water)");
    EXPECT_TRUE(mean.Note.empty() && mean.Units.empty() && mean.Reference.empty() && mean.Condition.empty());

    double value = 0, error = 0;
    EXPECT_EQ(FindAveragedValue(records, slot, 1, value, error), 0);
    EXPECT_DOUBLE_EQ(value, 2.0);
    EXPECT_EQ(FindAveragedValue(records, slot, 2, value, error), 8);
    EXPECT_EQ(value, 0.0);
    // A single measured value is an answer in itself, even though it has no mean.
    EXPECT_EQ(FindDatabaseValue(records, slot, 2, value, error), 0);
    EXPECT_DOUBLE_EQ(value, 5.0);
    // Two measured values without a note: no single answer, the last one's value.
    records.AddItem(slot, Item(2, 10, 7.0));
    EXPECT_EQ(FindDatabaseValue(records, slot, 2, value, error), 8);
    EXPECT_DOUBLE_EQ(value, 7.0);
}

namespace {
// The items a full query collects from the estimation drivers, through the
// given drivers (the real ones unless a FakeEstimation is installed).
std::vector<CAllProperties> CollectedItems(const std::string& molfile)
{
    CDBVector records;
    int32_t slot = 0;
    // EXPECT is used because ASSERT cannot return from a function with a result. The caller must
    // hold a Library, since the global working molecule exists only between initialisation and
    // destruction.
    EXPECT_EQ(records.NewSlot(slot), 0);
    WorkingMolecule->DelAllAtoms();
    EXPECT_TRUE(WorkingMolecule->READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(molfile.c_str()));
    WorkingMolecule->Rozklad();
    std::string report;
    CollectEstimatedResults(Estimators, records, *WorkingMolecule, slot, report);
    WorkingMolecule->DelAllAtoms();
    // The items are copied out because the record container is local and ends with this function.
    std::vector<CAllProperties> items(static_cast<size_t>(records.GetItemCount(slot)));
    for (size_t i = 0; i < items.size(); ++i) records.GetItem(slot, static_cast<int32_t>(i), items[i]);
    return items;
}

struct ExpectedItem {
    int property, method;
    double value, error;
};

void ExpectItems(const std::vector<CAllProperties>& items, std::initializer_list<ExpectedItem> expected)
{
    // A wrong count ends only this helper, not the calling test. The size has to match before the
    // loop indexes the items in step with the expected list.
    ASSERT_EQ(items.size(), expected.size());
    size_t i = 0;
    for (const ExpectedItem& e : expected) {
        // The index is advanced here, so the item numbers in the failure messages count from 1.
        const CAllProperties& item = items[i++];
        EXPECT_EQ(item.Property, e.property) << "item " << i;
        EXPECT_EQ(item.Method, e.method) << "item " << i;
        EXPECT_NEAR(item.Value, e.value, 1e-9) << "item " << i;
        EXPECT_NEAR(item.StdError, e.error, 1e-9) << "item " << i;
    }
}
} // namespace

TEST(EstimatedRecords, OneMethodGivesItsItemAndTheSixDerivedOnes)
{
    Library library;
    FakeEstimation fake;
    Fake().entries = {{0, 1.5, 0.3}};
    const std::vector<CAllProperties> items = CollectedItems(Benzene());
    // The derived items follow the method's own item in the order 2, 3, 4, 5, 1, 6. With one value
    // the mean and the spread have error 0 and the spread itself is 0, while the other four repeat
    // the value with its error 0.3.
    ExpectItems(items, {{1, 11, 1.5, 0.3}, {1, 2, 1.5, 0}, {1, 3, 1.5, 0.3}, {1, 4, 1.5, 0.3},
                        {1, 5, 1.5, 0.3}, {1, 1, 1.5, 0.3}, {1, 6, 0, 0}});
    EXPECT_EQ(items[0].Reference, "Crippen's fragmentation method: J. Chem. Inf. Comput. Sci.,27,21(1987).");
    for (const CAllProperties& item : items) {
        EXPECT_EQ(item.RecordTag, 0);
        EXPECT_EQ(item.Caption, "Log(Partition coefficient n-octanol/water)");
        EXPECT_TRUE(item.Note.empty() && item.Units.empty() && item.Condition.empty());
    }
    // Only the item of the method itself names a source; the derived ones leave the reference
    // empty.
    for (size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i].Reference.empty()) << i;
}

TEST(EstimatedRecords, DerivedValuesOfSeveralMethods)
{
    Library library;
    FakeEstimation fake;
    // Log P 1, 2, 3 (errors 0.5, 0.4, 0.4); molar refractivity 7 and 5; Henry by regression only.
    Fake().entries = {{0, 1.0, 0.5}, {1, 2.0, 0.4}, {2, 3.0, 0.4}, {4, 7.0, 0.2}, {5, 5.0, 0.1}, {7, 3.5, 0.2}};
    const std::vector<CAllProperties> items = CollectedItems(Benzene());
    // Log P has two equal smallest errors, and method 1 takes the earlier value 2. For the
    // refractivities 7 and 5 the mean is 6 with deviation sqrt(2), and the middle of two values is
    // the lower one, 5, with its error 0.1.
    ExpectItems(items, {{1, 11, 1.0, 0.5},
                        {1, 12, 2.0, 0.4},
                        {1, 13, 3.0, 0.4},
                        {1, 2, 2.0, 1.0},
                        {1, 3, 3.0, 0.4},
                        {1, 4, 1.0, 0.5},
                        {1, 5, 2.0, 0.4},
                        {1, 1, 2.0, 0.4},
                        {1, 6, 2.0, 0},
                        {2, 11, 7.0, 0.2},
                        {2, 12, 5.0, 0.1},
                        {2, 2, 6.0, 1.4142135623730951},
                        {2, 3, 7.0, 0.2},
                        {2, 4, 5.0, 0.1},
                        {2, 5, 5.0, 0.1},
                        {2, 1, 5.0, 0.1},
                        {2, 6, 2.0, 0},
                        {3, 17, 3.5, 0.2},
                        {3, 2, 3.5, 0},
                        {3, 3, 3.5, 0.2},
                        {3, 4, 3.5, 0.2},
                        {3, 5, 3.5, 0.2},
                        {3, 1, 3.5, 0.2},
                        {3, 6, 0, 0}});
    // Log P fills the items 0 to 8, refractivity 9 to 16 and Henry's constant 17 to 23. The
    // indexes 9, 16 and 17 are thus first and last items of a group, and 23 is the closing spread.
    EXPECT_EQ(items[9].Units, "[cm3/mol]");
    EXPECT_EQ(items[16].Units, "[cm3/mol]");
    EXPECT_EQ(items[9].Caption, "Molar Refraction");
    EXPECT_EQ(items[17].Caption, "Henry`s Law Constant");
    EXPECT_EQ(items[23].Note, "Evaluated as log(1/H) where H is Henry's constant defined as a ratio  "
                              "(concentration in air /concentration in water)");
    EXPECT_EQ(items[17].Reference.rfind("Henry`s Law Constant via regression equation: ", 0), 0u);
}

TEST(EstimatedRecords, GroupContributionItemsInAnswerOrder)
{
    Library library;
    FakeEstimation fake;
    // Each value is 100 plus its entry number, so a result shows where it came from: the first
    // item, 109, is entry 9. Entry 15 is set too, but 115 is not among the nine expected items.
    // These properties get no derived items, even though the boiling point has two estimates.
    for (int entry = 8; entry <= 17; ++entry) Fake().entries.push_back({entry, 100.0 + entry, 1.0});
    const std::vector<CAllProperties> items = CollectedItems(Benzene());
    ExpectItems(items, {{4, 14, 109, 1}, {4, 15, 108, 1}, {5, 14, 113, 1}, {6, 14, 110, 1}, {7, 14, 111, 1},
                        {8, 14, 112, 1}, {9, 14, 114, 1}, {10, 14, 116, 1}, {11, 14, 117, 1}});
    struct Texts {
        const char *units, *caption, *condition;
    } texts[] = {{"[K]", "Normal Boiling Point", "at 1 atm (degrees Kelvin)"},
                 {"[K]", "Normal Boiling Point", "at 1 atm (degrees Kelvin)"},
                 {"[K]", "Freezing Point", "at 1 atm (degrees Kelvin)"},
                 {"[K]", "Critical Temperature", ""},
                 {"[Bar]", "Critical Pressure", ""},
                 {"[cm3/mol]", "Critical Volume", ""},
                 {"[kJ/mol]", "Heat of Formation", "at 298.15K, 1atm (kJ/mol)"},
                 {"[kJ/mol]", "Gibbs Energy", "at 298.15K, 1atm"},
                 {"[J/(mol K)]", "Ideal gas thermal capacity", "at 298.15K, 1atm"}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Units, texts[i].units) << i;
        EXPECT_EQ(items[i].Caption, texts[i].caption) << i;
        EXPECT_EQ(items[i].Condition, texts[i].condition) << i;
        EXPECT_EQ(items[i].Reference.rfind("Joback`s fragmentation method", 0), 0u) << i;
    }
}

TEST(EstimatedRecords, FullQueryAnswersTheEstimatesOfTheMethods)
{
    Library library;
    // The library's own drivers on ethanol, without a database.
    const std::string ethanol = FixtureText("estimation/ethanol.mol");
    CallerBuffer records, report;
    ASSERT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(ethanol.c_str(), &records.pointer, &report.pointer), 0);
    std::vector<std::string> fields;
    std::string field;
    // A field is stored when its separator arrives. Text after the last separator would not be
    // counted, which is fine because each field is closed by one.
    for (char c : records.Text()) {
        if (c != '\x1E') {
            field += c;
            continue;
        }
        fields.push_back(field);
        field.clear();
    }
    ASSERT_FALSE(fields.empty());
    const size_t count = std::stoul(fields[0]);
    ASSERT_EQ(fields.size(), 1 + 10 * count);
    std::vector<std::pair<int, int>> pairs;
    // Field 0 is the count and item i starts at 1 + 10 * i with its tag, so property and method
    // are the next two fields. For the second item they are fields 12 and 13.
    for (size_t i = 0; i < count; ++i) pairs.push_back({std::stoi(fields[2 + 10 * i]), std::stoi(fields[3 + 10 * i])});
    // Log P by three methods and molar refractivity by Viswanadhan's classes
    // (Crippen's 1987 refractivities of ethanol's classes are not in the
    // table), each with its derived values; the group contributions give the
    // boiling point twice.
    for (auto [property, method] : std::vector<std::pair<int, int>>{
             {1, 11}, {1, 12}, {1, 13}, {1, 2}, {1, 6}, {2, 12}, {2, 1}, {4, 14}, {4, 15}, {11, 14}})
        EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::make_pair(property, method)), pairs.end())
            << property << "/" << method;
    EXPECT_EQ(std::find(pairs.begin(), pairs.end(), std::make_pair(2, 11)), pairs.end());
    EXPECT_NE(report.Text().find("Log(p)"), std::string::npos);
    EXPECT_TRUE(records.GuardIntact());
}

TEST(SharedLibrary, ExportsTheFiveEntryPoints)
{
    // The built library is loaded at run time and called through resolved names, so these calls do
    // not go to the code linked into the test program.
    const char* names[] = {"Vorel_DLLInit", "Vorel_DLLDestroy", "Vorel_QP_CalculateProperty",
                           "Vorel_QP_GenerateFullReport_FromMolecule", "Vorel_QP_QueryRequest_Full_FromMolecule"};
#ifdef _WIN32
    HMODULE library = LoadLibraryA(SKELVANE_TESMADIN_LIBRARY);
    ASSERT_TRUE(library) << SKELVANE_TESMADIN_LIBRARY;
    auto resolve = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
#else
    // RTLD_NOW resolves undefined functions while loading, so an unresolved one fails here and not
    // in a later call. RTLD_LOCAL keeps the library's symbols from being used by libraries loaded
    // later.
    void* library = dlopen(SKELVANE_TESMADIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto resolve = [&](const char* name) { return dlsym(library, name); };
#endif
    for (const char* name : names) EXPECT_TRUE(resolve(name)) << name;
    // A function that is internal to the library must not be visible from outside.
    EXPECT_FALSE(resolve("LoadTypeTables"));
    // The function types repeat the calling convention and parameters of the exports by hand,
    // because the compiler cannot check a resolved address against a declaration. They have to be
    // changed together with the entry points.
    auto init = reinterpret_cast<int(TESMADIN_CALL*)(const char*)>(resolve("Vorel_DLLInit"));
    auto destroy = reinterpret_cast<void(TESMADIN_CALL*)()>(resolve("Vorel_DLLDestroy"));
    auto calculate = reinterpret_cast<int(TESMADIN_CALL*)(const char*, unsigned char, unsigned char, double*, double*)>(
        resolve("Vorel_QP_CalculateProperty"));
    ASSERT_TRUE(init && destroy && calculate);
    EXPECT_EQ(init("C:/x/Tesmadin.dll"), 1);
    double value = 1, error = 1;
    EXPECT_EQ(calculate(nullptr, 1, 2, &value, &error), 7);
    EXPECT_EQ(value, 0.0);
    // Log P, molar refractivity, Henry's law constant and the Joback boiling
    // point come from the contribution methods.
    ASSERT_EQ(calculate(Benzene().c_str(), 1, 13, &value, &error), 0);
    // Benzene is the sum of six equal aromatic carbon contributions: 6 * 0.311 = 1.866, and the
    // error adds up in the same way to 0.036.
    EXPECT_NEAR(value, 6 * 0.311, 1e-9);
    EXPECT_NEAR(error, 6 * 0.006, 1e-9);
    ASSERT_EQ(calculate(Benzene().c_str(), 2, 12, &value, &error), 0);
    // Here six carbons and six hydrogens contribute, 20.6946 + 5.3634 = 26.058. The error is one
    // fixed number for the method, not a sum over atoms.
    EXPECT_NEAR(value, 6 * 3.4491 + 6 * 0.8939, 1e-9);
    EXPECT_NEAR(error, 0.77, 1e-9);
    ASSERT_EQ(calculate(Benzene().c_str(), 3, 16, &value, &error), 0);
    EXPECT_NEAR(value, 6 * 0.2638 - 6 * 0.1543, 1e-9);
    EXPECT_NEAR(error, 0.063, 1e-9);
    ASSERT_EQ(calculate(Benzene().c_str(), 4, 14, &value, &error), 0);
    // The group sum is 198.2 + 6 * 28.03 = 366.38, and a correction quadratic in that sum follows:
    // 366.38 - 94.84 + 204.33 - 103.43 gives about 372.44 K. The tolerance is wider than for the
    // other methods.
    EXPECT_NEAR(value, 198.2 + 6 * 28.03 - 94.84 + 0.5577 * 366.38 - 0.0007705 * 366.38 * 366.38, 1e-3);
    EXPECT_NEAR(error, 20.4, 1e-9);
    // The library is shut down before it is unloaded; after unloading, the resolved function
    // pointers can no longer be called.
    destroy();
#ifdef _WIN32
    FreeLibrary(library);
#else
    dlclose(library);
#endif
}
