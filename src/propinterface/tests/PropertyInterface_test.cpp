// The request interface through its exports, against a stand-in estimation
// library whose answers the tests set, and once against the real one.
#include "propinterface/vh_inter.h"

#include "propinterface/PropertyRequests.h"

#include "core/host/dynlib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace propinterface;
namespace fs = std::filesystem;

namespace {

// Repeats the value of kFieldEnd, which is local to PropertyRequests.cpp; the two have to agree.
const char kSep = '\x1E';

// The stand-in's own controls, found in the module the interface loads.
struct Stub {
    // Declared first because the members below look up their symbols in it while they are
    // initialised.
    void* module = host::LoadDynamicLibrary(SKELVANE_STUB_ESTIMATOR);
    // The arguments are the state that dll_init reports, the status of later library calls, the
    // answer text and the report text.
    void (*set)(int, int, const char*, const char*) =
        reinterpret_cast<void (*)(int, int, const char*, const char*)>(host::FindDynamicSymbol(module,
                                                                                               "Stub_Set"));
    const char* (*lastMolfile)() =
        reinterpret_cast<const char* (*)()>(host::FindDynamicSymbol(module, "Stub_LastMolfile"));
    int (*inits)() = reinterpret_cast<int (*)()>(host::FindDynamicSymbol(module, "Stub_Inits"));
    int (*destroys)() = reinterpret_cast<int (*)()>(host::FindDynamicSymbol(module, "Stub_Destroys"));
    // Runs after TearDown, so the interface has closed the library before the test gives up its
    // own hold on it.
    ~Stub() { host::FreeDynamicLibrary(module); }
};

// An answer of the given entries, each ten fields, every field ended by 0x1E.
std::string Answer(const std::vector<std::vector<std::string>>& entries) {
    std::string text = std::to_string(entries.size()) + kSep;
    for (const auto& fields : entries)
        for (size_t i = 0; i < 10; ++i)
            text += (i < fields.size() ? fields[i] : std::string()) + kSep;
    return text;
}

// The default numbers start with a blank, so the ordinary tests also pass through the skipping of
// blanks in the number reader.
std::vector<std::string> Entry(int property, int method, const char* value = " 1.00",
                               const char* error = " 0.10") {
    return {"0", std::to_string(property), std::to_string(method), value, error};
}

// Returns the status and leaves the handle to the interface, so a test can preset a value and see
// whether it was touched.
int Post(int& handle, const std::string& molfile = "molfile text") {
    std::istringstream in(molfile);
    return QP_PostRequest_full(&in, &handle);
}

// Reads in binary mode so that line ends are compared exactly as written.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the records out, so they can be indexed after the list changes. The texts are still owned
// by the interface and are readable only while their owner lives. A null or never filled list
// gives an empty vector.
template <typename T> std::vector<T> Records(const RecordList<T>* list) {
    return list && list->First ? std::vector<T>(list->First, list->Last) : std::vector<T>();
}

// Each test starts with the interface closed and calls dll_init itself, because the status of
// loading is part of what several tests check.
class PropertyInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through a
        // null function pointer.
        ASSERT_TRUE(stub.set) << SKELVANE_STUB_ESTIMATOR;
        stub.set(0, 0, Answer({Entry(1, 11)}).c_str(), "Report.\n");
    }
    // The interface keeps its state between calls, so closing here is what lets the next test
    // start unbound.
    void TearDown() override { dll_close(); }
    Stub stub;
};

} // namespace

TEST_F(PropertyInterface, LoadingAndRelease) {
    // A value that is neither null nor a real list, used only to show that a refused call does not
    // write to its output. It is never dereferenced.
    RecordList<PropertyMethodPair>* pairs = reinterpret_cast<RecordList<PropertyMethodPair>*>(this);
    EXPECT_EQ(dll_pointer_DB(), nullptr);
    EXPECT_EQ(QP_Catalog_short(&pairs), 1);
    EXPECT_EQ(pairs, reinterpret_cast<RecordList<PropertyMethodPair>*>(this)) << "pointer untouched";

    // A path that names no file: nothing is bound and no request can be made.
    EXPECT_EQ(dll_init("no/such/library.dll"), 1);
    // An unlikely handle value, so that the check below proves it was left alone.
    int handle = -7;
    EXPECT_EQ(Post(handle), 1);
    EXPECT_EQ(handle, -7);
    EXPECT_EQ(QP_NrHandles(), 0);

    // The stub's counter may already have been raised by other tests in the process, so only the
    // difference is checked.
    const int inits = stub.inits();
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    ASSERT_NE(dll_pointer_DB(), nullptr);
    ASSERT_EQ(Post(handle), 0);
    // A second init changes nothing.
    EXPECT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 1);
    // One initialisation for two calls of dll_init: the refused second call did not reach the
    // library, and the request posted before it is still there.
    EXPECT_EQ(stub.inits(), inits + 1);
    EXPECT_EQ(QP_NrHandles(), 1);

    // Close and init again: a fresh table and a fresh short catalogue of 38 pairs.
    const int destroys = stub.destroys();
    dll_close();
    EXPECT_EQ(stub.destroys(), destroys + 1);
    EXPECT_EQ(dll_pointer_DB(), nullptr);
    // Closing drops the table, so an old handle reads as unknown (5) instead of failing in some
    // other way.
    EXPECT_EQ(QP_isRequestValid(handle), 5);
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    EXPECT_EQ(QP_NrHandles(), 0);
    ASSERT_EQ(QP_Catalog_short(&pairs), 0);
    // 20 rows for estimated properties and 18 for properties 12 to 29.
    EXPECT_EQ(Records(pairs).size(), 38u);
}

// A status of 1 from dll_init does not always mean that nothing works: here the library is bound,
// the table exists and posts succeed.
TEST_F(PropertyInterface, LibraryWithoutItsDatabaseServesRequests) {
    stub.set(1, 0, Answer({Entry(1, 11)}).c_str(), "");
    EXPECT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 1);
    int handle = 0;
    EXPECT_EQ(Post(handle), 0);
    EXPECT_EQ(QP_NrHandles(), 1);
    RecordList<PropertyMethodPair>* pairs = nullptr;
    EXPECT_EQ(QP_Catalog_short(&pairs), 0);
    // The same 1 as above for another reason, so the status alone does not tell a caller which
    // case it is.
    EXPECT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 1) << "already bound";
}

// With status 2 the library stays bound, but the interface offers neither requests nor the short
// catalogue.
TEST_F(PropertyInterface, LibraryThatIsNotReady) {
    stub.set(2, 0, "", "");
    EXPECT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 2);
    int handle = 0;
    EXPECT_EQ(Post(handle), 1);
    RecordList<PropertyMethodPair>* pairs = nullptr;
    EXPECT_EQ(QP_Catalog_short(&pairs), 1);
    // The single calculation still reaches the library, with the stream's text.
    std::istringstream in("the molfile");
    double value = 0, error = 0;
    EXPECT_EQ(QP_CalculateProperty(&in, 4, 14, &value, &error), 0);
    EXPECT_DOUBLE_EQ(value, 4.14);
    EXPECT_DOUBLE_EQ(error, 0.5);
    // Shows that the text read from the stream reaches the library unchanged.
    EXPECT_STREQ(stub.lastMolfile(), "the molfile");
    // The library that was not ready still counts as bound, so a retry needs dll_close first.
    EXPECT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 1) << "until closed";
}

// Handles must not be reused: a client holding an old one could otherwise reach another client's
// request.
TEST_F(PropertyInterface, HandlesOnlyGrow) {
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    int first = 0, second = 0, third = 0, fourth = 0;
    ASSERT_EQ(Post(first), 0);
    ASSERT_EQ(Post(second), 0);
    EXPECT_EQ(second, first + 1);
    // A cancelled handle is never given again, so it never names another request.
    EXPECT_EQ(QP_CancelRequest(second), 0);
    ASSERT_EQ(Post(third), 0);
    EXPECT_EQ(third, second + 1);
    // Cancels the lowest handle, to show that a gap at the start of the table is not filled
    // either.
    EXPECT_EQ(QP_CancelRequest(first), 0);
    ASSERT_EQ(Post(fourth), 0);
    EXPECT_EQ(fourth, third + 1);
    EXPECT_EQ(QP_isRequestValid(second), 5);
    EXPECT_EQ(QP_isRequestValid(fourth), 4);
    // The third and fourth requests are left of the four posted.
    EXPECT_EQ(QP_NrHandles(), 2);
    EXPECT_EQ(QP_CancelRequest(third), 0);
    EXPECT_EQ(QP_CancelRequest(fourth), 0);
    // Cancelling twice is harmless and reported as 5, like any unknown handle.
    EXPECT_EQ(QP_CancelRequest(fourth), 5);
    EXPECT_EQ(QP_NrHandles(), 0);
    // Live handles start at 1, so 0 can stand for no request.
    EXPECT_EQ(QP_isRequestValid(0), 5);
    EXPECT_EQ(QP_CancelRequest(0), 5);
    EXPECT_EQ(Records(dll_pointer_DB()).size(), 0u);
}

// Follows one answer through all that a request offers: results, both catalogues and the row of
// the request table.
TEST_F(PropertyInterface, AnswerBecomesResultCatalogueAndPair) {
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    stub.set(0, 0, Answer({{"0", "1", "11", " 1.23", " 0.47"}}).c_str(), "Report.\n");
    int handle = 0;
    ASSERT_EQ(Post(handle, "C\nmolfile"), 0);
    EXPECT_STREQ(stub.lastMolfile(), "C\nmolfile");
    RecordList<PropertyResult>* results = nullptr;
    ASSERT_EQ(QP_QueryRequest_full(handle, &results), 0);
    const std::vector<PropertyResult> r = Records(results);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Kind, 0);
    EXPECT_EQ(r[0].Property, 1);
    EXPECT_EQ(r[0].Method, 11);
    EXPECT_DOUBLE_EQ(r[0].Value, 1.23);
    EXPECT_DOUBLE_EQ(r[0].Error, 0.47);
    // The answer has empty texts here. They must arrive as empty strings and not as null, because
    // clients read them without a test.
    for (const char* text : {r[0].Description, r[0].Unit, r[0].Reference}) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    RecordList<PropertyCatalogEntry>* catalogue = nullptr;
    ASSERT_EQ(QP_Catalog_full_from_handle(handle, &catalogue), 0);
    const std::vector<PropertyCatalogEntry> c = Records(catalogue);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Property, 1);
    EXPECT_EQ(c[0].Method, 11);
    for (const char* text : {c[0].Name, c[0].Description, c[0].Unit, c[0].Condition, c[0].Reference})
        EXPECT_STREQ(text, "");
    RecordList<PropertyMethodPair>* pairs = nullptr;
    ASSERT_EQ(QP_Catalog_short_from_handle(handle, &pairs), 0);
    ASSERT_EQ(Records(pairs).size(), 1u);
    EXPECT_EQ(Records(pairs)[0].Method, 11);
    // at() throws on an empty table, which fails the test instead of reading past the end.
    const PropertyRequest row = Records(dll_pointer_DB()).at(0);
    EXPECT_EQ(row.Handle, handle);
    EXPECT_STREQ(row.Molfile, "C\nmolfile");
    EXPECT_STREQ(row.Report, "Report.\n");

    // Texts land in their fields, each record with copies of its own.
    stub.set(
        0, 0,
        Answer({{"0", "2", "12", "13.01", " 0.77", "desc", "[cm3/mol]", "ref", "Molar Refraction", "cond"}})
            .c_str(),
        "");
    // The handle now names the new request; the first one stays in the table.
    ASSERT_EQ(Post(handle), 0);
    ASSERT_EQ(QP_QueryRequest_full(handle, &results), 0);
    ASSERT_EQ(QP_Catalog_full_from_handle(handle, &catalogue), 0);
    // Every text of this answer differs, so a text that landed in the wrong field would be
    // noticed.
    const PropertyResult t = Records(results).at(0);
    const PropertyCatalogEntry e = Records(catalogue).at(0);
    EXPECT_STREQ(t.Description, "desc");
    EXPECT_STREQ(t.Unit, "[cm3/mol]");
    EXPECT_STREQ(t.Reference, "ref");
    EXPECT_STREQ(e.Name, "Molar Refraction");
    EXPECT_STREQ(e.Description, "desc");
    EXPECT_STREQ(e.Unit, "[cm3/mol]");
    EXPECT_STREQ(e.Condition, "cond");
    EXPECT_STREQ(e.Reference, "ref");
    // Compares addresses, not contents: both units read "[cm3/mol]", but each record has to own
    // its copy.
    EXPECT_NE(t.Unit, e.Unit);
}

TEST_F(PropertyInterface, RefusedAnswersAndLibraryStatuses) {
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    // The two lengths lie on either side of kMaxAnswerField, 999.
    const std::string longField = Answer({{"0", "1", "11", "1", "1", std::string(1000, 'x')}});
    const std::string justFits = Answer({{"0", "1", "11", "1", "1", std::string(999, 'x')}});
    // Each case pairs a library status with an answer. The 20000 characters fill the answer buffer
    // completely and leave no room for a NUL. The answer that announces two entries has only one
    // field after the count, where twenty are needed. Library statuses come back with 100 added,
    // so 7 is expected as 107, even though the answer beside it is readable.
    const struct {
        const char* what;
        int status;
        std::string answer;
        int expected;
    } cases[] = {
        {"no entries", 0, Answer({}), 1},
        {"a field of 1000 characters", 0, longField, 1},
        {"an answer without its NUL in the buffer", 0, std::string(20000, '1'), 1},
        {"fewer fields than announced", 0, std::string("2") + kSep + "0" + kSep, 1},
        {"unusable molfile text", 7, Answer({Entry(1, 11)}), kLibraryStatusBase + 7},
        {"nothing found", 1, Answer({Entry(1, 11)}), kLibraryStatusBase + 1},
        {"a field of 999 characters", 0, justFits, 0},
    };
    // A molfile text beyond the bound is not read to its end and not passed on.
    stub.set(0, 0, Answer({Entry(1, 11)}).c_str(), "");
    int refused = -1;
    // One character over the limit, with an answer that would otherwise be accepted, so the length
    // alone causes the refusal.
    EXPECT_EQ(Post(refused, std::string(kMaxMolfileText + 1, 'x')), 1);
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(QP_NrHandles(), 0);
    for (const auto& c : cases) {
        stub.set(0, c.status, c.answer.c_str(), "");
        // Taken anew for each case because the accepted one leaves its request in the table.
        const int before = QP_NrHandles();
        int handle = -1;
        EXPECT_EQ(Post(handle), c.expected) << c.what;
        EXPECT_EQ(QP_NrHandles(), before + (c.expected == 0 ? 1 : 0)) << c.what;
        if (c.expected != 0) {
            // A refused post leaves the caller's handle alone.
            EXPECT_EQ(handle, -1) << c.what;
        }
    }
}

// The stub's answer has three entries throughout, so the outcomes differ only through the pairs
// that are asked for.
TEST_F(PropertyInterface, ShortRequestsAndQueries) {
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    stub.set(0, 0, Answer({Entry(1, 11), Entry(1, 12), Entry(4, 14)}).c_str(), "");
    // Makes a client's list over a vector without copying. The vector has to outlive the list and
    // keep its size, or the pointers would dangle.
    auto list = [](std::vector<PropertyMethodPair>& pairs) {
        RecordList<PropertyMethodPair> l;
        l.First = pairs.data();
        l.Last = l.End = pairs.data() + pairs.size();
        return l;
    };
    // One wanted pair the answer has, one it lacks: 1, but the request holds the one.
    std::vector<PropertyMethodPair> wanted = {{4, 14}, {2, 11}};
    RecordList<PropertyMethodPair> wantedList = list(wanted);
    std::istringstream in("text");
    int handle = -1;
    // One match for two wanted pairs gives 1, and the checks below show that the request exists
    // all the same.
    EXPECT_EQ(QP_PostRequest_short(&in, &wantedList, &handle), 1);
    ASSERT_GT(handle, 0);
    RecordList<PropertyResult>* results = nullptr;
    ASSERT_EQ(QP_QueryRequest_full(handle, &results), 0);
    ASSERT_EQ(Records(results).size(), 1u);
    EXPECT_EQ(Records(results)[0].Property, 4);
    // Nothing wanted is found: no request, handle 0.
    std::vector<PropertyMethodPair> missing = {{2, 11}};
    RecordList<PropertyMethodPair> missingList = list(missing);
    // A new stream, since the first has been read to its end.
    std::istringstream again("text");
    EXPECT_EQ(QP_PostRequest_short(&again, &missingList, &handle), 1);
    // The variable held the live handle of the first post, so the 0 proves that the short post
    // writes it even on failure.
    EXPECT_EQ(handle, 0);

    int full = 0;
    ASSERT_EQ(Post(full), 0);
    // The same three pairs as the answer in another order, which a short query accepts.
    std::vector<PropertyMethodPair> reordered = {{4, 14}, {1, 11}, {1, 12}};
    std::vector<PropertyMethodPair> fewer = {{4, 14}, {1, 11}};
    RecordList<PropertyMethodPair> reorderedList = list(reordered), fewerList = list(fewer);
    EXPECT_EQ(QP_QueryRequest_short(full, &reorderedList, &results), 0);
    EXPECT_EQ(Records(results).size(), 3u);
    // Both pairs are in the request, but two are not three: a short query has to name all that the
    // request holds.
    EXPECT_EQ(QP_QueryRequest_short(full, &fewerList, &results), 1);
    EXPECT_EQ(QP_QueryRequest_short(0, &reorderedList, &results), 1);
}

TEST_F(PropertyInterface, Catalogues) {
    RecordList<PropertyCatalogEntry>* full = nullptr;
    // Without initialisation there is no catalogue to give.
    EXPECT_EQ(QP_Catalog_full(&full), 1);
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    ASSERT_EQ(QP_Catalog_full(&full), 0);
    RecordList<PropertyCatalogEntry>* again = nullptr;
    ASSERT_EQ(QP_Catalog_full(&again), 0);
    // The same list object on both calls, and the 38 rows checked below show that the second call
    // did not append them again.
    EXPECT_EQ(again, full);
    const std::vector<PropertyCatalogEntry> rows = Records(full);
    ASSERT_EQ(rows.size(), 38u);
    RecordList<PropertyMethodPair>* pairs = nullptr;
    ASSERT_EQ(QP_Catalog_short(&pairs), 0);
    const std::vector<PropertyMethodPair> shortRows = Records(pairs);
    ASSERT_EQ(shortRows.size(), 38u);
    // Clients may match the two catalogues by index, so they have to agree row by row.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(shortRows[i].Property, rows[i].Property) << i;
        EXPECT_EQ(shortRows[i].Method, rows[i].Method) << i;
    }
    // Samples taken where the table changes: the first row, a row without texts (3), both methods
    // of property 4 (10 and 11), the first generated row (20) and the last (37). The indexes
    // follow from the row order, so adding a combination moves them.
    const struct {
        size_t row;
        int property, method;
        const char *name, *unit, *condition, *reference;
    } cases[] = {
        {0, 1, 11, "LogP - Logarith(partition coefficient n-octanol/water)", "Unitless", "",
         "J.Comput.Chem.,9,80(1988)."},
        {3, 1, 10, "LogP - Logarith(partition coefficient n-octanol/water)", "Unitless", "", ""},
        {5, 2, 12, "Molar Refraction", "cm3/mol", "", "J.Chem.Inf.Comput.Sci.,29,1163(1989)"},
        {10, 4, 14, "Normal Boiling Point", "K", "p=1atm",
         "The properties of Gases and Liquids, 4th ed.1987."},
        {11, 4, 15, "Normal Boiling Point", "K", "p=1atm", "J.Chem.Inf.Comput.Sci.,34,581-587(1994)"},
        {18, 10, 14, "Gibbs Energy", "kJ/mol", "T=298.15K,p=1atm",
         "The properties of Gases and Liquids, 4th ed.1987."},
        {20, 12, 10, "Synonymes for molecular name", "Unitless", "", ""},
        {37, 29, 10, "Water solubility", "mg/L", "", ""},
    };
    for (const auto& c : cases) {
        const PropertyCatalogEntry& e = rows[c.row];
        EXPECT_EQ(e.Property, c.property) << c.row;
        EXPECT_EQ(e.Method, c.method) << c.row;
        EXPECT_STREQ(e.Name, c.name) << c.row;
        EXPECT_STREQ(e.Unit, c.unit) << c.row;
        EXPECT_STREQ(e.Condition, c.condition) << c.row;
        EXPECT_STREQ(e.Reference, c.reference) << c.row;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(std::string(rows[7].Description).rfind("Aproach based on bond contribution method.", 0), 0u);
}

// Checks that a report made directly from a molfile and one kept by a request write the same text.
TEST_F(PropertyInterface, Reports) {
    const fs::path file = "propinterface_report.txt";
    ASSERT_EQ(dll_init(SKELVANE_STUB_ESTIMATOR), 0);
    stub.set(0, 0, Answer({Entry(1, 11)}).c_str(), "Line one.\nLine two.\n");
    {
        // The inner block ends the stream's life, so the text is flushed to the file before it is
        // read back.
        std::ofstream out(file, std::ios::binary);
        std::istringstream in("molfile");
        EXPECT_EQ(QP_GenerateFullReport_from_mol(&in, &out), 0);
    }
    EXPECT_EQ(FileText(file), "Line one.\nLine two.\n");
    int handle = 0;
    ASSERT_EQ(Post(handle), 0);
    // Never opened, so the report has nowhere to go and the call returns 1.
    std::ofstream closed;
    EXPECT_EQ(QP_GenerateFullReport_from_handle(handle, &closed), 1);
    {
        std::ofstream out(file, std::ios::binary);
        EXPECT_EQ(QP_GenerateFullReport_from_handle(handle, &out), 0);
        // No request has this handle. The file is compared afterwards, so anything written by this
        // call would show.
        EXPECT_EQ(QP_GenerateFullReport_from_handle(handle + 1, &out), 1);
    }
    EXPECT_EQ(FileText(file), "Line one.\nLine two.\n");
    stub.set(0, 8, "", "");
    std::istringstream in("molfile");
    std::ofstream out(file);
    EXPECT_EQ(QP_GenerateFullReport_from_mol(&in, &out), kLibraryStatusBase + 8);
    // Closed before the file is removed, because Windows does not delete a file that is still
    // open.
    out.close();
    fs::remove(file);
}

TEST(PropertyInterfaceLibrary, EstimatesOfTheRealLibrary) {
    // The estimation library is ready when its database files are beside it
    // (empty ones here: no structure is found, every value is estimated).
    const fs::path folder = "propinterface_tesmadin";
    // Clears what an interrupted earlier run may have left, so that the folder holds just the
    // files made here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path library = folder / fs::path(SKELVANE_TESMADIN_LIBRARY).filename();
    // Works on a copy, so that the database files can be placed beside the library without
    // changing the folder it was built in.
    fs::copy_file(SKELVANE_TESMADIN_LIBRARY, library);
    for (const char* name : {"property.COD", "property.COS"})
        std::ofstream(folder / name).close();
    // 0 is expected here and 1 further down; the only difference is whether the database files lie
    // beside the library.
    ASSERT_EQ(dll_init(library.string().c_str()), 0);
    std::ifstream molfile(SKELVANE_PROPINTERFACE_MOLFILE, std::ios::binary);
    ASSERT_TRUE(molfile) << SKELVANE_PROPINTERFACE_MOLFILE;
    int handle = 0;
    ASSERT_EQ(QP_PostRequest_full(&molfile, &handle), 0);
    RecordList<PropertyResult>* results = nullptr;
    ASSERT_EQ(QP_QueryRequest_full(handle, &results), 0);
    // The checks inside the loop run only for rows that exist. These flags make the test fail when
    // either row is absent.
    bool crippen = false, boilingPoint = false;
    for (const PropertyResult& r : Records(results)) {
        if (r.Property == 1 && r.Method == 11) {
            crippen = true;
            // The tolerance allows for a value given to two decimals.
            EXPECT_NEAR(r.Value, -0.06, 0.005); // the atom classes' sum for ethanol (measured -0.31)
            EXPECT_STREQ(r.Reference,
                         "Crippen's fragmentation method: J. Chem. Inf. Comput. Sci.,27,21(1987).");
        }
        if (r.Property == 4 && r.Method == 14) {
            boilingPoint = true;
            EXPECT_STREQ(r.Unit, "[K]");
        }
    }
    EXPECT_TRUE(crippen && boilingPoint);
    // Has to come before the folder is removed, since Windows keeps the file of a loaded library
    // locked, and before the next dll_init, which is refused while a library is bound.
    dll_close();
    fs::remove_all(folder);

    // Without a database beside it the library still answers with its estimates.
    ASSERT_EQ(dll_init(SKELVANE_TESMADIN_LIBRARY), 1);
    // A second stream, because the first was read to its end by the earlier post.
    std::ifstream again(SKELVANE_PROPINTERFACE_MOLFILE, std::ios::binary);
    ASSERT_EQ(QP_PostRequest_full(&again, &handle), 0);
    ASSERT_EQ(QP_QueryRequest_full(handle, &results), 0);
    // A lower bound only, so the test does not depend on the exact number of estimates.
    EXPECT_GT(Records(results).size(), 20u);
    dll_close();
}

// The other tests call the functions directly; this one loads the built shared library and looks
// them up by name, as a client that binds at run time does. A name that is mangled or not exported
// fails here.
TEST(PropertyInterfaceLibrary, SharedLibraryExportsItsFunctions) {
    void* module = host::LoadDynamicLibrary(SKELVANE_VH_INTER_LIBRARY);
    // Fatal, because the lookups below need a loaded module.
    ASSERT_TRUE(module) << SKELVANE_VH_INTER_LIBRARY;
    for (const char* name :
         {"dll_init2", "dll_init", "dll_close", "dll_pointer_DB", "QP_PostRequest_full",
          "QP_PostRequest_short", "QP_QueryRequest_full", "QP_QueryRequest_short", "QP_CancelRequest",
          "QP_isRequestValid", "QP_NrHandles", "QP_CalculateProperty", "QP_GenerateFullReport_from_mol",
          "QP_GenerateFullReport_from_handle", "QP_Catalog_short", "QP_Catalog_full",
          "QP_Catalog_short_from_handle", "QP_Catalog_full_from_handle"})
        EXPECT_TRUE(host::FindDynamicSymbol(module, name)) << name;
    host::FreeDynamicLibrary(module);
}
