// The shipped database of measured values (data/propdb): every record cites its
// source, every structure is found again however its atoms are numbered, and
// the built files keep the orders the search relies on.
#include "propengine/AtomTypes.h"
#include "propengine/PropertyDatabase.h"
#include "propengine/tests/PerceptionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace propengine;
using namespace propengine_test;
namespace fs = std::filesystem;

namespace {

std::string SourceText(const std::string& relative) {
    return FileText(std::string(SKELVANE_PROPDB_SOURCES) + "/" + relative);
}

// Empty columns in the middle are kept as empty strings, but a separator at the very end adds no
// part: "a\tb\t" gives two. A carriage return is dropped from the end of each part, so files with
// either line ending split alike.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty() && part.back() == '\r') part.pop_back();
        parts.push_back(part);
    }
    return parts;
}

// One structure of the table with the number of value rows that belong to it.
struct TableStructure {
    std::string molfile;
    std::string name;
    int values = 0;
};

// A "name" or "value" row belongs to the latest "structure" row above it, and rows before the
// first structure are skipped. The order of the table is kept, because the lookup test expects the
// position in this vector to be the structure number in the database.
std::vector<TableStructure> TableStructures(const std::string& table) {
    std::vector<TableStructure> structures;
    for (const std::string& line : Split(table, '\n')) {
        const std::vector<std::string> columns = Split(line, '\t');
        // Two columns imply at least one tab, so line[0] is read only from a line that is not
        // empty.
        if (columns.size() < 2 || line[0] == '#') continue;
        if (columns[0] == "structure") structures.push_back({columns[1], {}, 0});
        if (structures.empty()) continue;
        if (columns[0] == "name") structures.back().name = columns[1];
        if (columns[0] == "value") ++structures.back().values;
    }
    return structures;
}

// The molfile with its atoms renumbered: atom i of the text becomes atom
// order[i] + 1; bonds and the atom lists of "M  CHG", "M  RAD" and "M  ISO" follow.
std::string Renumbered(const std::string& molfile, const std::vector<int>& order) {
    // A molfile has three header lines, then the counts line with atoms and bonds in two fields of
    // three characters, then the atom lines from index 4 and the bond lines after them.
    std::vector<std::string> lines = Split(molfile, '\n');
    const int atoms = std::stoi(lines[3].substr(0, 3));
    const int bonds = std::stoi(lines[3].substr(3, 3));
    std::vector<std::string> atomLines(static_cast<size_t>(atoms));
    // With order {2, 0, 1} the first atom line moves to slot 2 and becomes atom 3. The order must
    // be a permutation of 0 to atoms - 1; otherwise slots would stay empty or be overwritten.
    for (int i = 0; i < atoms; ++i) atomLines[static_cast<size_t>(order[static_cast<size_t>(i)])] = lines[4 + static_cast<size_t>(i)];
    // Atom numbers in the text count from 1 and order counts from 0, hence the - 1 and + 1: with
    // {2, 0, 1} the field "  1" becomes "  3". The width of three keeps the later columns in
    // place.
    auto renumber = [&](const std::string& field) {
        char text[16];
        std::snprintf(text, sizeof text, "%3d", order[static_cast<size_t>(std::stoi(field) - 1)] + 1);
        return std::string(text);
    };
    std::string out = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n";
    for (const std::string& line : atomLines) out += line + "\n";
    for (int b = 0; b < bonds; ++b) {
        const std::string& line = lines[4 + static_cast<size_t>(atoms + b)];
        // Only the first two fields of a bond line are atom numbers; the bond type and whatever
        // follows are copied unchanged.
        out += renumber(line.substr(0, 3)) + renumber(line.substr(3, 3)) + line.substr(6) + "\n";
    }
    for (size_t k = 4 + static_cast<size_t>(atoms + bonds); k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.rfind("M  CHG", 0) == 0 || line.rfind("M  RAD", 0) == 0 || line.rfind("M  ISO", 0) == 0) {
            std::string renumbered = line.substr(0, 9);
            const int entries = std::stoi(line.substr(6, 3));
            // The first nine characters hold the keyword and the entry count. Each entry then
            // takes eight: a blank, a three-character atom number and a four-character value.
            // Entry 0 has its atom at column 10 and its value at 13, entry 1 at 18 and 21.
            for (int e = 0; e < entries; ++e)
                renumbered += " " + renumber(line.substr(10 + 8 * static_cast<size_t>(e), 3)) +
                              line.substr(13 + 8 * static_cast<size_t>(e), 4);
            out += renumbered + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// The database as the build staged it beside the library.
class ShippedDatabase : public testing::Test {
protected:
    // Runs once before the tests of this suite, so the type tables are loaded before a structure
    // is read. A missing database is recorded in Built, and each test asserts it before opening
    // the staged folder.
    static void SetUpTestSuite() {
        LoadTypeTables();
        Built = fs::exists(fs::path(Folder) / "property.COD");
        EXPECT_TRUE(Built) << "the build stages the database in " << Folder;
    }
    static inline const std::string Folder = SKELVANE_PROPDB_STAGED;
    static inline bool Built = false;
};

TEST_F(ShippedDatabase, EveryValueCitesAPublicSourceAndNoTextHoldsTheRecordMark) {
    const std::string table = SourceText("table.txt");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.find('\x1e'), std::string::npos);
    int values = 0;
    for (const std::string& line : Split(table, '\n')) {
        const std::vector<std::string> columns = Split(line, '\t');
        if (columns.empty() || columns[0] != "value") continue;
        ++values;
        // Columns count from 0, so the source is the seventh of eight. Since Split drops an empty
        // last part, a row that ends in a tab counts one column too few and fails here.
        ASSERT_EQ(columns.size(), 8u) << line;
        EXPECT_GT(columns[6].size(), 20u) << "no source: " << line;
    }
    const std::vector<TableStructure> structures = TableStructures(table);
    // These floors keep the loops from passing on a table that parsed to almost nothing. More
    // values than structures means that at least one structure has several.
    EXPECT_GE(structures.size(), 300u);
    EXPECT_GT(values, static_cast<int>(structures.size()));
    for (const TableStructure& s : structures) {
        EXPECT_FALSE(s.name.empty()) << s.molfile;
        EXPECT_GE(s.values, 1) << s.name;
        EXPECT_LE(s.values, 6) << s.name;
    }
    ASSERT_TRUE(Built);
    // The staged text files are searched as well, so a mark that entered during the build is also
    // caught.
    for (const fs::directory_entry& e : fs::directory_iterator(Folder)) {
        const std::string bytes = FileText(e.path().string());
        const std::string extension = e.path().extension().string();
        if (extension == ".LIT" || extension == ".NOT") {
            EXPECT_EQ(bytes.find('\x1e'), std::string::npos) << e.path();
        }
    }
}

TEST_F(ShippedDatabase, EveryStructureIsFoundFromThreeDrawingOrders) {
    ASSERT_TRUE(Built);
    CDBBaseProc db(Folder, "property");
    const std::vector<TableStructure> structures = TableStructures(SourceText("table.txt"));
    // The counts must agree first, because n is used below both as the position in the table and
    // as the expected structure number.
    ASSERT_EQ(db.StructureCount, static_cast<int32_t>(structures.size()));
    for (size_t n = 0; n < structures.size(); ++n) {
        const std::string molfile = SourceText(structures[n].molfile);
        const int atoms = std::stoi(Split(molfile, '\n')[3].substr(0, 3));
        // Each order maps an atom's old position to its new one. For five atoms reversed is 4, 3,
        // 2, 1, 0 and rotated is 2, 3, 4, 0, 1, so the first atom becomes atom 5 or atom 3.
        std::vector<int> asDrawn(static_cast<size_t>(atoms)), reversed, rotated;
        for (int i = 0; i < atoms; ++i) asDrawn[static_cast<size_t>(i)] = i;
        reversed.assign(asDrawn.rbegin(), asDrawn.rend());
        rotated = asDrawn;
        std::rotate(rotated.begin(), rotated.begin() + atoms / 2, rotated.end());
        for (const std::vector<int>* order : {&asDrawn, &reversed, &rotated}) {
            CDrawAction molecule;
            ASSERT_TRUE(ReadOne(molecule, Renumbered(molfile, *order))) << structures[n].name;
            // Starts at a value that no table position can equal, so a lookup that leaves it
            // untouched fails.
            int32_t found = -2;
            LookUpStructure(db, molecule, 1, found);
            EXPECT_EQ(found, static_cast<int32_t>(n)) << structures[n].name;
        }
    }
}

TEST_F(ShippedDatabase, CodeIndexAndFieldIndexAreSorted) {
    ASSERT_TRUE(Built);
    CDBBaseProc db(Folder, "property");
    ASSERT_TRUE(db.HasCodeIndex);
    ASSERT_EQ(db.CodeIndexCount, db.StructureCount);
    std::vector<uint8_t> previous, code;
    for (int32_t n = 0; n < db.CodeIndexCount; ++n) {
        int32_t structure = -1, length = 0;
        db.ReadCodeAt(db.ReadCodeIndexEntry(n), structure, code, length);
        if (n > 0) {
            // Codes are read through the index, not in structure order, and each is compared with
            // its predecessor. Only the result 3 counts as out of order.
            EXPECT_NE(CompareCodes(previous, code), 3) << "code index entry " << n;
        }
        previous = code;
    }
    ASSERT_GT(db.IndexRecordCount, db.StructureCount);
    int32_t lastStructure = -1, lastField = -1;
    for (int32_t n = 0; n < db.IndexRecordCount; ++n) {
        const int32_t structure = db.ReadIndexStructure(n), field = db.ReadIndexField(n);
        // Records are ordered by structure first and by field within a structure, and a field may
        // repeat. (4,2), (4,2), (4,5), (5,1) passes; (5,1) followed by (4,9) fails.
        EXPECT_TRUE(structure > lastStructure || (structure == lastStructure && field >= lastField))
            << "field index record " << n;
        lastStructure = structure;
        lastField = field;
    }
}

} // namespace
