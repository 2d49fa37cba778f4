/*
 * Checks the property database from building its files to answering queries through the exported
 * functions. Tests build a small database from a text table into a folder of their own, open it
 * with CDBBaseProc, and look up fixture molecules by their structure code. The structure number
 * found leads to the stored values, which come back as items in a CDBVector slot and as report
 * text. Other tests damage single bytes or remove files and expect EDBError with nothing added or
 * written. Structures are numbered from 0 in the order of the table.
 */
#include "propengine/AnswerTexts.h"
#include "propengine/AtomTypes.h"
#include "propengine/DatabaseBuilder.h"
#include "propengine/EngineErrors.h"
#include "propengine/LibraryState.h"
#include "propengine/PropertyDatabase.h"
#include "propengine/QueryResults.h"
#include "propengine/RequestFlow.h"
#include "propengine/Tesmadin.h"
#include "propengine/TextUtilities.h"
#include "propengine/tests/FakeEstimators.h"
#include "propengine/tests/MolfileText.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

using namespace propengine;
using namespace propengine_test;
namespace fs = std::filesystem;

namespace {

// The test database, built from tests/data/database/table.txt into a fresh
// folder of the working directory (the library's form of it ends in "\").
std::string BuildTestDatabase(const std::string& folder) {
    // Files left by an earlier run must go first, since several tests compare folder listings or
    // change files in place.
    fs::remove_all(folder);
    fs::create_directories(folder);
    LoadTypeTables();
    std::string message;
    // FixtureText is handed over as the function that turns the molfile names in the table into
    // their text. A failed build is reported with the builder's message, and the caller still gets
    // the path.
    EXPECT_TRUE(BuildPropertyDatabase(FixtureText("database/table.txt"), FixtureText, folder, message))
        << message;
    return folder + "\\";
}

// The file is read in binary so that offsets into the vector equal offsets in the file. A missing
// file gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole file is replaced, so a shortened vector also shortens the file.
void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each entry joins name and size, so a file that is added, removed or resized changes the set. A
// change that keeps the size does not show.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            names.insert(e.path().filename().string() + ":" + std::to_string(fs::file_size(e.path())));
    return names;
}

// The low byte comes first: D0 07 00 00 gives 2000. The top byte is made unsigned before the
// shift, so it is not shifted into the sign bit of an int. The caller must make sure that four
// bytes follow at.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

// A fixture molecule read as the request flow reads it.
struct Query {
    CDrawAction molecule;
    explicit Query(const std::string& fixture) {
        EXPECT_TRUE(ReadOne(molecule, FixtureText(fixture))) << fixture;
    }
};

// The number starts at -2, a value that is neither a structure (0 and up) nor the -1 for not
// found, so a lookup that sets nothing is noticed.
int32_t StructureOf(CDBBaseProc& db, const std::string& fixture) {
    Query q(fixture);
    int32_t number = -2;
    LookUpStructure(db, q.molecule, 1, number);
    return number;
}

// Carriage returns are dropped, so reports can be compared without regard to their line ends.
std::vector<std::string> TextLines(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The whole line must match, including the leading blanks, so the indentation of the report is
// tested too.
bool HasLine(const std::string& report, const std::string& wanted) {
    for (const std::string& line : TextLines(report))
        if (line == wanted) return true;
    return false;
}

// This finds text anywhere, which makes it the stricter choice for checking that something is
// absent.
bool HasText(const std::string& report, const std::string& wanted) {
    return report.find(wanted) != std::string::npos;
}

// Holds the result of one search: a vector with a slot of its own, and the report text. NewSlot
// returns 0 on success and puts the slot number into slot, which the search and the item calls
// then need.
struct Search {
    CDBVector found;
    int32_t slot = -1;
    std::string report;
    Search() { EXPECT_EQ(found.NewSlot(slot), 0); }
    std::vector<CAllProperties> Items() const {
        std::vector<CAllProperties> items;
        for (int32_t i = 0; i < found.GetItemCount(slot); ++i) {
            CAllProperties item;
            EXPECT_FALSE(found.GetItem(slot, i, item)); // false: read
            items.push_back(item);
        }
        return items;
    }
};

} // namespace

TEST(DatabaseFiles, StructuresOnlyFolderFindsStructuresWithoutValues) {
    const std::string full = BuildTestDatabase("propengine_db_full");
    const fs::path folder = "propengine_db_structures";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only the files with the structure codes are copied. Without the value files the database
    // still opens, but as StructuresOnly and with no fields.
    for (const char* extension : {"COD", "COS", "0"})
        fs::copy_file(fs::path("propengine_db_full") / (std::string("property.") + extension),
                      folder / (std::string("property.") + extension));
    CDBBaseProc db(folder.string(), "property");
    EXPECT_TRUE(db.StructuresOnly);
    // The folder was given without a closing backslash; the constructor adds it.
    EXPECT_EQ(db.DataPath, folder.string() + "\\");
    EXPECT_EQ(db.StructureCount, 6);
    EXPECT_EQ(db.FieldCount, 0);
    // Without the value files the lookup adds no hydrogens: a molecule drawn
    // with its hydrogens is found, and no value comes with it.
    Query ethanol("estimation/ethanol.mol");
    // Adding hydrogens by hand brings the molecule to the form whose code is stored, which the
    // lookup would otherwise do itself.
    ASSERT_GE(ethanol.molecule.AddHydrogens_2D(1), 0);
    int32_t number = -1;
    LookUpStructure(db, ethanol.molecule, 1, number);
    EXPECT_EQ(number, 0);
    Search s;
    // Lookup flag 0 makes the search use the number passed in. It succeeds because the structure
    // is known, even though there are no values to add.
    EXPECT_TRUE(SearchDatabaseRecords(db, 0, ethanol.molecule, s.found, s.report, s.slot, 13310, number, 1));
    EXPECT_EQ(s.found.GetItemCount(s.slot), 0);
    std::string report;
    EXPECT_TRUE(BuildDatabaseReport(db, 0, ethanol.molecule, report, 13310, number, 1));
    // The formula does not depend on the value files, so it is still reported, while the name is
    // missing.
    EXPECT_TRUE(HasLine(report, "      C2 H6 O"));
    EXPECT_FALSE(HasText(report, "<Name of molecule>"));
    EXPECT_EQ(StructureOf(db, "estimation/toluene.mol"), -1);
}

TEST(DatabaseFiles, MissingFilesAreNamed) {
    BuildTestDatabase("propengine_db_nodai");
    fs::remove("propengine_db_nodai/property.DAI");
    try {
        CDBBaseProc db("propengine_db_nodai", "property");
        ADD_FAILURE() << "opened without its field index";
    } catch (const EDBError& e) {
        // The message holds the full path with a backslash, whatever separator the platform uses.
        EXPECT_STREQ(e.what(), "Database file was not found propengine_db_nodai\\property.DAI");
    }
    LoadTypeTables();
    // The library takes its database folder from its own path. A failed opening gives a nonzero
    // result and leaves no database object behind.
    EXPECT_NE(Vorel_DLLInit("propengine_db_nodai/Tesmadin.dll"), 0);
    EXPECT_FALSE(PropertyDatabase);
    Vorel_DLLDestroy();
    fs::remove("propengine_db_nodai/property.COS");
    // A missing structure file fails the constructor, and so does an empty folder or an empty
    // database name.
    EXPECT_THROW(CDBBaseProc("propengine_db_nodai", "property"), EDBError);
    EXPECT_THROW(CDBBaseProc("", "property"), EDBError);
    EXPECT_THROW(CDBBaseProc("propengine_db_nodai", ""), EDBError);
}

TEST(DatabaseFiles, TextRecordsFollowTheirZeroBytes) {
    const std::string path = BuildTestDatabase("propengine_db_text");
    // Header naming the index, zero bytes at 20, 35 and 50, CR LF in record 2.
    std::vector<uint8_t> text(13, 0);
    const std::string index = "property.TXX";
    text[0] = static_cast<uint8_t>(index.size());
    std::copy(index.begin(), index.end(), text.begin() + 1);
    // Filling with a makes the extent of each record visible. A record runs from behind its zero
    // byte to the next one: record 1 covers bytes 21 to 34, which is rec1 and ten letters.
    text.resize(60, 'a');
    text[20] = text[35] = text[50] = 0;
    std::copy_n("rec1", 4, text.begin() + 21);
    std::copy_n("x\r\ny", 4, text.begin() + 36);
    std::copy_n("tail", 4, text.begin() + 51);
    Write("propengine_db_text/property.TXT", text);
    const std::set<std::string> before = Listing("propengine_db_text");
    CDBBaseProc db("propengine_db_text", "property");
    std::string record;
    // The result 2 means a record was read and 1 that there is none. Record 3 has no zero byte
    // after it and runs to the end of the file, bytes 51 to 59.
    EXPECT_EQ(db.ReadTextRecord("TXT", 3, record), 2);
    EXPECT_EQ(record, "tailaaaaa");
    EXPECT_EQ(db.ReadTextRecord("TXT", 2, record), 2);
    // The line feed of the pair is dropped and the carriage return stays, so 14 stored bytes give
    // 13 characters.
    EXPECT_EQ(record, "x\ryaaaaaaaaaa");
    EXPECT_EQ(db.ReadTextRecord("TXT", 1, record), 2);
    EXPECT_EQ(record, "rec1aaaaaaaaaa");
    // Records count from 1, so 0 and 4 both lie outside the three; the text is then emptied rather
    // than left from the last call.
    EXPECT_EQ(db.ReadTextRecord("TXT", 4, record), 1);
    EXPECT_EQ(record, "");
    EXPECT_EQ(db.ReadTextRecord("TXT", 0, record), 1);
    // An extension without a file, or one that is not a plain extension, also gives 1 and raises
    // nothing.
    EXPECT_EQ(db.ReadTextRecord("ZZZ", 1, record), 1);
    EXPECT_EQ(db.ReadTextRecord("..", 1, record), 1);
    // The index is kept in memory: the folder is as it was.
    EXPECT_EQ(Listing("propengine_db_text"), before);
    (void)path;
}

TEST(DatabaseFiles, HostileFilesAreRefused) {
    BuildTestDatabase("propengine_db_good");
    const fs::path good = "propengine_db_good";
    const std::vector<uint8_t> cos = Bytes(good / "property.COS");
    struct Case {
        const char* what;
        const char* file;
        size_t at;
        uint8_t value;
    } cases[] = {
        // Structure 2's code length becomes 2000 (0x07D0).
        {"code length 2000", "COD", static_cast<size_t>(Int32At(cos, 2 * 83 + 3)) + 2, 0xD0},
        {"60 fields", "DAT", 1, 60},
        {"11 subfields", "DAT", 2 + 618 + 51, 11},
        {"code record offset past the end", "COS", 83 + 6, 0x7F},
        {"code index entry past the end", "0", 8 + 7, 0x7F},
    };
    for (const Case& c : cases) {
        const fs::path folder = "propengine_db_hostile";
        fs::remove_all(folder);
        // Each case starts from a new copy of the good files, so only one thing is wrong at a
        // time.
        fs::copy(good, folder);
        std::vector<uint8_t> bytes = Bytes(folder / (std::string("property.") + c.file));
        // The offsets depend on the layout of the files; this stops the test before it writes
        // outside the vector if that layout changes.
        ASSERT_LT(c.at, bytes.size()) << c.what;
        bytes[c.at] = c.value;
        if (std::string(c.what) == "code length 2000") bytes[c.at + 1] = 0x07;
        Write(folder / (std::string("property.") + c.file), bytes);
        EXPECT_THROW(CDBBaseProc(folder.string(), "property"), EDBError) << c.what;
        LoadTypeTables();
        // The exported start function turns the exception into the result 2, so nothing is thrown
        // at the caller.
        EXPECT_EQ(Vorel_DLLInit("propengine_db_hostile/Tesmadin.dll"), 2) << c.what;
        Vorel_DLLDestroy();
    }
}

TEST(DatabaseFiles, DamagedValueFilesAddNothingAndWriteNothing) {
    BuildTestDatabase("propengine_db_damaged");
    const fs::path folder = "propengine_db_damaged";
    // The literature file names an index outside its folder.
    std::vector<uint8_t> literature = Bytes(folder / "property.LIT");
    const std::string hostile = "..\\x";
    // The length byte has to match the new name, and the rest of the 12 name bytes is zeroed so
    // that nothing of the old name remains.
    literature[0] = static_cast<uint8_t>(hostile.size());
    std::fill(literature.begin() + 1, literature.begin() + 13, 0);
    std::copy(hostile.begin(), hostile.end(), literature.begin() + 1);
    Write(folder / "property.LIT", literature);
    const std::set<std::string> before = Listing(folder);
    // The parent folder is listed as well, because the index name points one level up and a file
    // created there would not show in the database folder.
    const std::set<std::string> parent = Listing(".");
    {
        // The block closes this database before the folder is listed and its value file is
        // rewritten.
        CDBBaseProc db(folder.string(), "property");
        Query ethanol("estimation/ethanol.mol");
        const int32_t number = StructureOf(db, "estimation/ethanol.mol");
        ASSERT_EQ(number, 0);
        Search s;
        ASSERT_TRUE(
            SearchDatabaseRecords(db, 0, ethanol.molecule, s.found, s.report, s.slot, 13310, number, 1));
        ASSERT_GT(s.found.GetItemCount(s.slot), 0);
        // The literature is not shown, so the value counts as unpublished.
        EXPECT_EQ(s.Items()[0].Reference, "");
        EXPECT_TRUE(HasLine(s.report, "      -0.310 at 25 C (Unpublished data)")) << s.report;
    }
    EXPECT_EQ(Listing(folder), before);
    EXPECT_EQ(Listing("."), parent);

    // A value file cut short inside acetone's log P, the last record but one
    // (41 bytes each): the search raises EDBError and adds nothing.
    std::vector<uint8_t> dat = Bytes(folder / "property.DAT");
    // Taking off the last record of 41 bytes and 20 more leaves 21 bytes of the record before it,
    // so the read starts inside the file and runs past its end.
    dat.resize(dat.size() - 41 - 20);
    Write(folder / "property.DAT", dat);
    CDBBaseProc db(folder.string(), "property");
    Query acetone("estimation/acetone.mol");
    const int32_t number = StructureOf(db, "estimation/acetone.mol");
    // Acetone is the sixth structure of the table, hence number 5.
    ASSERT_EQ(number, 5);
    Search s;
    // Text already in the report shows whether a failed search adds to it or clears it; it must do
    // neither.
    s.report = "before\n";
    EXPECT_THROW(SearchDatabaseRecords(db, 0, acetone.molecule, s.found, s.report, s.slot, 13310, number, 1),
                 EDBError);
    EXPECT_EQ(s.found.GetItemCount(s.slot), 0);
    EXPECT_EQ(s.report, "before\n");
    std::string report = "before\n";
    EXPECT_THROW(BuildDatabaseReport(db, 0, acetone.molecule, report, 13310, number, 1), EDBError);
    EXPECT_EQ(report, "before\n");
}

TEST(DatabaseSearch, CodesCompareWithoutTheChargedTypeFlag) {
    std::vector<uint8_t> a(1500, 0), b(1500, 0);
    a[0] = b[0] = 3;
    a[28] = 1;
    // The results are 1 for a match, 2 when the first code is the lower one and 3 when it is the
    // higher one. Position 28 is left out of the comparison, so a[28] = 1 does not count.
    EXPECT_EQ(CompareCodes(a, b), 1);
    b[5] = 1;
    EXPECT_EQ(CompareCodes(a, b), 2);
    EXPECT_EQ(CompareCodes(b, a), 3);
    // A query that ends where the stored code goes on with section 253.
    a[5] = 1;
    a[40] = 255;
    b[40] = 253;
    EXPECT_EQ(CompareCodes(a, b), 1);
    // The order of the arguments matters: 255 in the first code matches 253 in the second, but
    // swapped, 253 counts as lower than 255 and gives 2. The query must come first.
    EXPECT_EQ(CompareCodes(b, a), 2);

    // A stored code that differs from the query only at position 28 is found.
    BuildTestDatabase("propengine_db_flag");
    const fs::path folder = "propengine_db_flag";
    const std::vector<uint8_t> cos = Bytes(folder / "property.COS");
    std::vector<uint8_t> cod = Bytes(folder / "property.COD");
    // The offset comes from index record 0. The code begins 4 bytes into its record, so position
    // 28 of the code lies at offset + 4 + 28.
    const size_t at = static_cast<size_t>(Int32At(cos, 3)) + 4 + 28;
    EXPECT_EQ(cod[at], 0);
    cod[at] = 1;
    Write(folder / "property.COD", cod);
    CDBBaseProc db(folder.string(), "property");
    EXPECT_EQ(StructureOf(db, "estimation/ethanol.mol"), 0);
    std::vector<uint8_t> code;
    int32_t length = 0;
    db.ReadStructureRecord(0, code, length);
    // The code is delivered at its full size of 1500 bytes, and the flag is passed on as stored
    // although the comparison ignores it.
    EXPECT_EQ(code.size(), 1500u);
    EXPECT_EQ(code[28], 1);
}

TEST(DatabaseSearch, EveryStructureOfTheTableIsFound) {
    BuildTestDatabase("propengine_db_all");
    CDBBaseProc db("propengine_db_all", "property");
    EXPECT_FALSE(db.StructuresOnly);
    EXPECT_EQ(db.FieldCount, 13);
    // The order must be that of the table, since the position in this array is the expected
    // structure number.
    const char* fixtures[] = {"ethanol", "methanol", "acetic_acid", "benzene", "phenol", "acetone"};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(StructureOf(db, std::string("estimation/") + fixtures[n] + ".mol"), n) << fixtures[n];
    // The same structures drawn with their hydrogens, and structures not in the table.
    EXPECT_EQ(StructureOf(db, "perception/ethanol.mol"), 0);
    EXPECT_EQ(StructureOf(db, "perception/benzene.mol"), 3);
    for (const char* absent : {"estimation/toluene.mol", "estimation/propane.mol", "perception/pyridine.mol"})
        EXPECT_EQ(StructureOf(db, absent), -1) << absent;
}

TEST(DatabaseSearch, ItemsAndValueLines) {
    BuildTestDatabase("propengine_db_search");
    CDBBaseProc db("propengine_db_search", "property");

    // Two log P values: two measured items, then their mean as method 9.
    {
        Query methanol("estimation/methanol.mol");
        Search s;
        // With lookup flag 1 the search finds the structure itself, so -1 is passed as the number.
        ASSERT_TRUE(SearchDatabaseRecords(db, 1, methanol.molecule, s.found, s.report, s.slot, 13310, -1, 1));
        std::vector<CAllProperties> items = s.Items();
        ASSERT_EQ(items.size(), 2u);
        for (const CAllProperties& item : items) {
            EXPECT_EQ(item.Method, 10);
            EXPECT_EQ(item.Property, 1);
            EXPECT_EQ(item.Caption, "Log(Partition coefficient n-octanol/water)");
        }
        EXPECT_NEAR(items[0].Value, -0.77, 1e-6);
        EXPECT_NEAR(items[1].Value, -0.71, 1e-6);
        // Each item has its own reference.
        EXPECT_EQ(items[0].Reference, "Sangster J. J. Phys. Chem. Ref. Data 18 (1989) 1111.");
        EXPECT_EQ(items[1].Reference,
                  "Hansch C, Leo A, Hoekman D. Exploring QSAR. American Chemical Society, 1995.");
        // Means are not part of the search; this call appends them behind the measured items. Here
        // (-0.77 - 0.71) / 2 = -0.74.
        AddDatabaseAverages(s.found, s.slot);
        items = s.Items();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[2].Method, 9);
        EXPECT_NEAR(items[2].Value, -0.74, 1e-6);
        double value = 0, error = 0;
        // Two measured values exist for property 1, so there is no single one to answer with and
        // the result is 8.
        EXPECT_EQ(FindDatabaseValue(s.found, s.slot, 1, value, error), 8);
    }
    // Henry's law constant stored in atm m3/mol: shown and answered as log(1/H).
    {
        Query ethanol("estimation/ethanol.mol");
        Search s;
        ASSERT_TRUE(SearchDatabaseRecords(db, 1, ethanol.molecule, s.found, s.report, s.slot, 13310, -1, 1));
        const std::vector<CAllProperties> items = s.Items();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].Property, 1);
        EXPECT_EQ(items[0].Condition, "25 [C]");
        EXPECT_EQ(items[1].Property, 3);
        Real6 expected;
        // The stored number is passed in single precision, as rounding would otherwise differ. By
        // hand, 5.0e-6 / (8.206e-5 x 298.15) = 2.04e-4, and the log of its reciprocal is 3.69.
        ConvertStoredUnits(4, 3, Real6::From(5.0e-6f), Real6::From(46.069L), expected);
        EXPECT_NEAR(items[1].Value, static_cast<double>(expected.Value()), 1e-4);
        EXPECT_NEAR(items[1].Value, 3.69, 0.01);
        // The converted value is a logarithm, so the item carries no unit, unlike the heat of
        // formation below.
        EXPECT_EQ(items[1].Units, "");
        EXPECT_EQ(items[2].Property, 9);
        EXPECT_NEAR(items[2].Value, -56.12, 1e-4);
        EXPECT_EQ(items[2].Units, "[kcal/mol]");
        EXPECT_TRUE(HasLine(s.report, "<Henry`s Law constant>"));
        // The expected line goes through the same formatter as the report, so the number of
        // decimals is not fixed here.
        EXPECT_TRUE(HasLine(s.report, "      " + FormatValueText(false, expected) + " at 25 C"));
        // Only log P, molar refractivity, Henry and heat of formation are searched.
        EXPECT_FALSE(HasText(s.report, "Entropy"));
    }
    // A deviation of 0.0500, a hidden note, a deviation written with E.
    {
        Query acid("estimation/acetic_acid.mol");
        Search s;
        ASSERT_TRUE(SearchDatabaseRecords(db, 1, acid.molecule, s.found, s.report, s.slot, 13310, -1, 1));
        ASSERT_EQ(s.found.GetItemCount(s.slot), 1);
        const CAllProperties item = s.Items()[0];
        // Trailing zeros go only in the printed text: a stored 0.0500 is the number 0.05 in the
        // item and +-0.05 in the line.
        EXPECT_NEAR(item.StdError, 0.05, 1e-12);
        // A note that starts with XXXX is kept whole in the item but left out of the report.
        EXPECT_EQ(item.Note, "XXXX checked against the second source");
        EXPECT_TRUE(HasLine(s.report, "      -0.170 +-0.05")) << s.report;
        EXPECT_FALSE(HasText(s.report, "XXXX"));
        // The full report covers more fields than the search, so the pKa appears here although it
        // is not among the items.
        std::string report;
        ASSERT_TRUE(BuildDatabaseReport(db, 1, acid.molecule, report, 13310, -1, 1));
        EXPECT_TRUE(HasLine(report, "      4.760 at 25 C")) << report;
        EXPECT_TRUE(HasLine(report, "         Thermodynamic pKa at zero ionic strength."));
        EXPECT_FALSE(HasText(report, "+-0.01"));
    }
    // A deviation is read in full: 0.0123 stays 0.0123.
    {
        Query benzene("estimation/benzene.mol");
        Search s;
        ASSERT_TRUE(SearchDatabaseRecords(db, 1, benzene.molecule, s.found, s.report, s.slot, 13310, -1, 1));
        const std::vector<CAllProperties> items = s.Items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_NEAR(items[0].StdError, 0.0123, 1e-12);
        EXPECT_TRUE(HasLine(s.report, "      2.130 +-0.0123")) << s.report;
        // References split at "*" for the item, in one text.
        EXPECT_EQ(items[0].Reference,
                  "Hansch C, Leo A, Hoekman D. Exploring QSAR. American Chemical Society, "
                  "1995.Sangster J. J. Phys. Chem. Ref. Data 18 (1989) 1111.");
        // The Henry item after it has its own, empty, deviation.
        EXPECT_EQ(items[1].StdError, 0.0);
    }
}

TEST(DatabaseReport, HeaderFormulaWeightAndFields) {
    BuildTestDatabase("propengine_db_report");
    CDBBaseProc db("propengine_db_report", "property");
    const std::string stars(72, '*');
    {
        Query ethanol("estimation/ethanol.mol");
        std::string report;
        ASSERT_TRUE(BuildDatabaseReport(db, 1, ethanol.molecule, report, 13310, -1, 1));
        const std::vector<std::string> lines = TextLines(report);
        // The first 16 lines are compared as a block, which fixes the order of the sections and
        // their blank lines as well as the texts.
        const std::vector<std::string> head = {"",
                                               stars,
                                               "            Data from database",
                                               stars,
                                               "",
                                               "<Name of molecule>",
                                               "   ethanol",
                                               "",
                                               "<Molecular formula>",
                                               "      C2 H6 O",
                                               "",
                                               "<CAS>",
                                               "   64-17-5",
                                               "",
                                               "<Molecular weight>",
                                               "      46.0690"};
        // This must hold before the next check, which takes head.size() lines from the start of
        // the report.
        ASSERT_GE(lines.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())),
                  head);
        EXPECT_TRUE(HasLine(report, "<Entropy [cal/mol/K]>"));
        EXPECT_TRUE(HasLine(report, "<Heat of Formation [Kcal/mol]>"));
        EXPECT_TRUE(HasLine(report, "      <Reference>"));
        EXPECT_TRUE(HasLine(report, "         NIST Chemistry WebBook, SRD 69: ethanol, gas phase."));
    }
    // Miscible, unpublished, converted vapour pressure, references split at "*" only for items.
    {
        Query methanol("estimation/methanol.mol");
        std::string report;
        ASSERT_TRUE(BuildDatabaseReport(db, 1, methanol.molecule, report, 13310, -1, 1));
        EXPECT_TRUE(HasLine(report, "<Water Solubility [mg/L]>"));
        // The word miscible replaces the number, while the temperature and the unpublished remark
        // are still added behind it.
        EXPECT_TRUE(HasLine(report, "      miscible at 25 C (Unpublished data)")) << report;
        Query phenol("estimation/phenol.mol");
        report.clear();
        ASSERT_TRUE(BuildDatabaseReport(db, 1, phenol.molecule, report, 13310, -1, 1));
        EXPECT_TRUE(HasLine(report, "      82800.0 at 25 C")) << report;
        Query benzene("estimation/benzene.mol");
        report.clear();
        ASSERT_TRUE(BuildDatabaseReport(db, 1, benzene.molecule, report, 13310, -1, 1));
        Real6 pascal;
        // The stored 95.2 becomes pascal: 95.2 x 133.322 = 12692.3. The molecular weight is passed
        // as well, since the same function serves conversions that need it.
        ConvertStoredUnits(1, 6, Real6::From(95.2f), Real6::From(78.11L), pascal);
        EXPECT_NEAR(static_cast<double>(pascal.Value()), 12692.3, 0.1);
        EXPECT_TRUE(HasLine(report, "      " + FormatValueText(false, pascal) + " at 25 C")) << report;
        EXPECT_TRUE(HasLine(report, "      C6 H6"));
    }
    // Only a solubility of exactly 1000000 is miscible.
    {
        Query acetone("estimation/acetone.mol");
        std::string report;
        ASSERT_TRUE(BuildDatabaseReport(db, 1, acetone.molecule, report, 13310, -1, 1));
        // This value lies above 1000000 and is still printed as a number, so the test for miscible
        // is equality and not a threshold.
        EXPECT_TRUE(HasText(report, "      21000000")) << report;
        EXPECT_FALSE(HasText(report, "miscible"));
    }
    // The field set leaves fields out; the formula and the weight stay.
    {
        Query ethanol("estimation/ethanol.mol");
        std::string report;
        // An empty field set drops the name and the other stored fields. Formula and weight do not
        // depend on it.
        ASSERT_TRUE(BuildDatabaseReport(db, 1, ethanol.molecule, report, 0, -1, 1));
        EXPECT_FALSE(HasText(report, "<Name of molecule>"));
        EXPECT_TRUE(HasLine(report, "<Molecular weight>"));
    }
    // No match with lookup flag 1: the not-found lines only.
    {
        Query toluene("estimation/toluene.mol");
        std::string report;
        Search s;
        EXPECT_FALSE(BuildDatabaseReport(db, 1, toluene.molecule, report, 13310, -1, 1));
        EXPECT_EQ(TextLines(report),
                  (std::vector<std::string>{"", stars, std::string(GetMessageText(61)), stars}));
        EXPECT_FALSE(SearchDatabaseRecords(db, 1, toluene.molecule, s.found, s.report, s.slot, 13310, -1, 1));
        // Search and report write the same not-found text, so callers may use either one.
        EXPECT_EQ(s.report, report);
        EXPECT_EQ(s.found.GetItemCount(s.slot), 0);
        report.clear();
        // With lookup flag 0 and no structure number nothing is searched: the result is false and
        // the report stays empty.
        EXPECT_FALSE(BuildDatabaseReport(db, 0, toluene.molecule, report, 13310, -1, 1));
        EXPECT_EQ(report, "");
    }
}

TEST(DatabaseReport, FormulaTextOfCodes) {
    struct Case {
        const char* fixture;
        const char* formula;
    } cases[] = {{"perception/ethanol.mol", "C2 H6 O"},
                 {"perception/methanethiol.mol", "C H4 S"},
                 {"perception/pyridine.mol", "C5 H5 N"},
                 {"perception/benzonitrile.mol", "C7 H5 N"},
                 {"estimation/triphenylphosphine.mol", "C18 H15 P"}};
    for (const Case& c : cases) {
        Query q(c.fixture);
        std::vector<uint8_t> code;
        ASSERT_TRUE(CodeForLookup(q.molecule, 1, false, code)) << c.fixture;
        EXPECT_EQ(FormulaText(code), c.formula) << c.fixture;
    }
    // Without carbon the formula starts with a space.
    CDrawAction water;
    // The molfile holds a lone oxygen; the two hydrogens in the formula are added on the way to
    // the code.
    ASSERT_TRUE(ReadOne(water, MolfileText(Atoms({"O"}), {})));
    std::vector<uint8_t> code;
    ASSERT_TRUE(CodeForLookup(water, 1, false, code));
    EXPECT_EQ(FormulaText(code), " H2 O");
    // The weight is computed from the code alone, without the molecule: 2 x 1.00794 + 15.9994 =
    // 18.01528.
    EXPECT_NEAR(static_cast<double>(MolecularWeightOfCode(code).Value()), 18.01528, 1e-4);
}

// The exported functions with the test database beside the library.
TEST(DatabaseEntryPoints, QueriesAnswerStoredValues) {
    BuildTestDatabase("propengine_db_exports");
    LoadTypeTables();
    ASSERT_EQ(Vorel_DLLInit("propengine_db_exports/Tesmadin.dll"), 0);
    ASSERT_TRUE(PropertyDatabase);
    // The estimators are replaced by one that delivers a single item and one section of text, so
    // estimated and stored results can be told apart in the answer.
    FakeEstimation fake;
    CAllProperties estimated;
    estimated.RecordTag = 0;
    estimated.Property = 1;
    estimated.Method = 11;
    estimated.Value = 0.5;
    Fake().items = {estimated};
    Fake().section = "Estimated.\n";
    const std::string ethanol = FixtureText("estimation/ethanol.mol");
    // The functions write into buffers owned by the caller, which must hold kAnswerBufferSize
    // characters, and take the address of a pointer to each.
    std::vector<char> records(kAnswerBufferSize), report(kAnswerBufferSize);
    char* recordsPointer = records.data();
    char* reportPointer = report.data();
    ASSERT_EQ(Vorel_QP_QueryRequest_Full_FromMolecule(ethanol.c_str(), &recordsPointer, &reportPointer), 0);
    // N, then ten fields per item: tag, property, method, ...
    std::vector<std::string> fields;
    std::string field;
    for (const char* p = records.data(); *p; ++p) {
        if (*p == '\x1E') {
            fields.push_back(field);
            field.clear();
        } else {
            field += *p;
        }
    }
    // The separator stands between fields, so the last field has none after it and is added here.
    fields.push_back(field);
    ASSERT_EQ(fields[0], "4");
    // One count field and ten fields for each of the four items make 41.
    ASSERT_GE(fields.size(), 41u);
    const std::pair<const char*, const char*> expected[] = {
        {"1", "10"}, {"3", "10"}, {"9", "10"}, {"1", "11"}};
    for (size_t i = 0; i < 4; ++i) {
        // Item i starts at field 1 + 10 * i with its tag; property and method follow. For i = 3
        // they are fields 32 and 33, and they belong to the estimated item, which comes after the
        // stored ones.
        EXPECT_EQ(fields[1 + 10 * i + 1], expected[i].first) << i;
        EXPECT_EQ(fields[1 + 10 * i + 2], expected[i].second) << i;
    }
    EXPECT_EQ(fields[1 + 3], "-0.31");
    const std::string reportText(report.data());
    EXPECT_TRUE(HasLine(reportText, "            Data from database"));
    EXPECT_NE(reportText.find("Estimated."), std::string::npos);

    double value = 0, error = 0;
    EXPECT_EQ(Vorel_QP_CalculateProperty(ethanol.c_str(), 1, 10, &value, &error), 0);
    EXPECT_NEAR(value, -0.31, 1e-6);
    EXPECT_EQ(Vorel_QP_CalculateProperty(ethanol.c_str(), 9, 10, &value, &error), 0);
    EXPECT_NEAR(value, -56.12, 1e-4);
    const std::string methanol = FixtureText("estimation/methanol.mol");
    // The mean counts as method 9 and the measured value as method 10. Methanol has two log P
    // values, so method 9 answers -0.74 while method 10 gives 8.
    EXPECT_EQ(Vorel_QP_CalculateProperty(methanol.c_str(), 1, 9, &value, &error), 0);
    EXPECT_NEAR(value, -0.74, 1e-6);
    EXPECT_EQ(Vorel_QP_CalculateProperty(methanol.c_str(), 1, 10, &value, &error), 8);
    const std::string toluene = FixtureText("estimation/toluene.mol");
    // A structure that is not in the database gives 6 for both methods, which keeps it apart from
    // the 8 for several values.
    EXPECT_EQ(Vorel_QP_CalculateProperty(toluene.c_str(), 1, 10, &value, &error), 6);
    EXPECT_EQ(Vorel_QP_CalculateProperty(toluene.c_str(), 1, 9, &value, &error), 6);

    ASSERT_EQ(Vorel_QP_GenerateFullReport_FromMolecule(ethanol.c_str(), &reportPointer), 0);
    EXPECT_TRUE(HasLine(report.data(), "      46.0690"));
    // The queries must have given back the result sets they took, otherwise the sets would pile up
    // over repeated calls.
    EXPECT_EQ(FoundRecords->Sets.Count(), 0);
    Vorel_DLLDestroy();
}

TEST(DatabaseBuilder, TablesThatCannotBeBuiltNameTheirLine) {
    const fs::path folder = "propengine_db_refused";
    fs::remove_all(folder);
    fs::create_directories(folder);
    LoadTypeTables();
    struct Case {
        const char* table;
        const char* message;
    } cases[] = {
        {"value\t2\t1.0\t3\n", "line 1: a value before the first structure"},
        {"structure\testimation/ethanol.mol\nstructure\tperception/ethanol.mol\n",
         "line 2: the structure is already in the table"},
        {"structure\tnone.mol\n", "line 1: molfile does not read"},
        {"# comment\nstructure\testimation/ethanol.mol\nvalue\t9\t1.0\t3\n", "line 3: no such number field"},
        {"structure\testimation/ethanol.mol\nvalue\t2\tx\t3\n", "line 2: a number does not read"},
        {"structure\testimation/ethanol.mol\nsomething\n", "line 2: unknown line"},
        {"", "line 0: no structures or too many"},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(BuildPropertyDatabase(c.table, FixtureText, folder.string(), message)) << c.table;
        EXPECT_EQ(message, c.message);
        // A refused table must leave no files behind, not even those for the structures before the
        // bad line. The next case relies on this, as the folder is shared.
        EXPECT_TRUE(fs::is_empty(folder)) << c.table;
    }
}

namespace {

// Element counts of a formula text, ours ("C2 H6 O", symbols in any case) or
// RDKit's ("C2H6O").
std::map<std::string, int> FormulaCounts(const std::string& text) {
    // Ours separates the elements by spaces and may write symbols in capitals;
    // RDKit's starts every element with a capital.
    const bool spaced = text.find(' ') != std::string::npos;
    // The list starts with one empty item. In an RDKit formula the first capital opens another, so
    // that item stays empty and is skipped below.
    std::vector<std::string> items(1);
    for (char c : text) {
        // In the spaced form capitals do not start an item, so BR stays one element. Without
        // spaces each capital does: C2H6O becomes C2, H6 and O.
        if (c == ' ' || (!spaced && std::isupper(static_cast<unsigned char>(c)))) items.emplace_back();
        if (c != ' ') items.back() += c;
    }
    std::map<std::string, int> counts;
    for (const std::string& item : items) {
        if (item.empty()) continue;
        std::string symbol;
        int count = 0;
        for (char c : item) {
            if (std::isdigit(static_cast<unsigned char>(c)))
                count = count * 10 + (c - '0');
            else
                symbol += static_cast<char>(symbol.empty() ? std::toupper(static_cast<unsigned char>(c))
                                                           : std::tolower(static_cast<unsigned char>(c)));
        }
        // An element without digits counts once, and counts of a repeated element add up.
        counts[symbol] += count == 0 ? 1 : count;
    }
    return counts;
}

} // namespace

// RDKit's CalcMolFormula of the canonical-code fixtures: the formula read back
// from each record's code (hydrogens added as a lookup adds them) has the same counts.
TEST(DatabaseReport, FormulaCountsMatchRdkit) {
    std::map<std::string, std::string> rdkit;
    std::istringstream answers(FixtureText("canonical_formula_rdkit.txt"));
    std::string line;
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Each answer is a name, a tab and the formula.
        const size_t tab = line.find('\t');
        rdkit[line.substr(0, tab)] = line.substr(tab + 1);
    }
    const std::string sdf = FixtureText("canonical.sdf");
    size_t start = 0, compared = 0;
    while (true) {
        // Records end at a line of four dollar signs; the next one starts behind that line, and
        // text after the last mark is not read.
        const size_t end = sdf.find("$$$$", start);
        if (end == std::string::npos) break;
        const std::string record = sdf.substr(start, end - start);
        start = sdf.find('\n', end) + 1;
        const std::string name = record.substr(0, record.find('\n'));
        // The name has to be known before rdkit[name] is used below, because that would insert an
        // empty entry and change the size compared at the end.
        ASSERT_EQ(rdkit.count(name), 1u) << name;
        CDrawAction m;
        ASSERT_TRUE(ReadOne(m, record)) << name;
        std::vector<uint8_t> code;
        ASSERT_TRUE(CodeForLookup(m, 1, false, code)) << name;
        EXPECT_EQ(FormulaCounts(FormulaText(code)), FormulaCounts(rdkit[name]))
            << name << ": " << FormulaText(code);
        ++compared;
    }
    // Equal numbers show that no answer was left without a record in the structure file.
    EXPECT_EQ(compared, rdkit.size());
    // These two check the counting helper itself, which could otherwise hide a difference by
    // reading both forms wrongly in the same way.
    EXPECT_EQ(FormulaCounts("C2 H6 O"), FormulaCounts("C2H6O"));
    EXPECT_EQ(FormulaCounts("C H3 BR"), (std::map<std::string, int>{{"Br", 1}, {"C", 1}, {"H", 3}}));
    // With both files empty the comparison above would hold at 0, so a minimum is required.
    EXPECT_GE(compared, 150u);
}
