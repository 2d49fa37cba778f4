// The nickname file and table: the record layout, its edge cases and corrupt files, the
// longest-prefix lookup, and the shipped default nicknames read through the label parser.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "settings/portable/NicknameFile.h"
#include "settings/portable/NicknameStore.h"
#include "settings/tools/NicknameSource.h"
#include "text/tests/portable/LabelTestSource.h"

namespace {

// The last argument is the bond length of the layout; the ring test at the end of the file
// measures its bonds against the same 20.
Nickname Fragment(const std::string& name, const std::string& notation) {
    return NicknameSource_Fragment(name, notation, 20.0);
}

// The name is copied before the entry is moved, so the key does not depend on a definition that
// may already have given up its string.
NicknameMap TableOf(std::vector<Nickname> entries) {
    NicknameMap table;
    for (Nickname& n : entries) {
        const std::string name = n.definition.name;
        table.emplace(name, std::move(n));
    }
    return table;
}

// The table is not cleared first. What it already holds takes part in the read, and the duplicate
// tests depend on that.
NicknameReadResult Read(const std::string& bytes, NicknameMap& table) {
    return NicknameFile_Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table);
}

// The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise be
// extended with one bits and overwrite the bytes already collected. Up to four bytes fit the
// result.
uint32_t BigEndian(const std::string& bytes, size_t at, size_t size) {
    uint32_t v = 0;
    for (size_t i = 0; i < size; ++i)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

// Writes the high byte first and drops anything above 16 bits; 25, for example, becomes 00 19 in
// hexadecimal.
void Put16(std::string& bytes, size_t at, uint32_t v) {
    bytes[at] = char(v >> 8);
    bytes[at + 1] = char(v);
}

// Offsets in a one-record file.
constexpr size_t kRecord = 12;
// The 12 bytes before the first record are the 8-byte signature and a 4-byte record count. The
// name field takes 64 bytes, so the four 2-byte counts start at 76 and the first atom at 84.
constexpr size_t kCounts = kRecord + 64; // A, A, B, K
constexpr size_t kFirstAtom = kCounts + 8;

// Symbols of label elements come from the element table.
class NicknameFile : public labeltest::LabelTest {};

// A nickname whose one atom carries the label "OH2+" of two label elements and one label bond,
// bonded by an outside bond (-1) to a plain carbon.
Nickname Labelled() {
    // The notation gives two carbons. The second is rebuilt by hand below, while the first stays
    // as the plain carbon at the other end.
    Nickname n = Fragment("Lab", "CC");
    NicknameItem& item = n.definition.items[1];
    item.label = "OH2";
    item.element = 8;
    item.charge = 1;
    // Drops the label elements that came with the carbon, so only the oxygen and the two hydrogens
    // set below remain.
    item.fragment = {};
    LabelAtom o;
    o.atomicNumber = 8;
    o.symbol = "O";
    o.charge = 1;
    LabelAtom h;
    h.atomicNumber = 1;
    h.symbol = "H";
    item.fragment.atoms = {o, h, h};
    item.fragment.bonds = {LabelBond{0, 1, 1, 1}, LabelBond{0, 2, 1, 1}, LabelBond{-1, 0, 1, 1}};
    // These are indices into the fragment's bonds. The oxygen takes part in all three, with the
    // outside bond 2 listed first; each hydrogen has only its own bond to the oxygen.
    item.fragment.atoms[0].bonds = {2, 0, 1};
    item.fragment.atoms[1].bonds = {0};
    item.fragment.atoms[2].bonds = {1};
    n.nodeTypes = {1, 15};
    return n;
}

TEST_F(NicknameFile, RecordsRoundTripWithLabelsLabelBondsAndOutsideBonds) {
    const NicknameMap written = TableOf({Fragment("Ph", "C1=CC=CC=C1"), Labelled()});
    const std::string bytes = NicknameFile_Write(written);
    EXPECT_EQ(bytes.substr(0, 8), "SKLVSCAB");
    EXPECT_EQ(BigEndian(bytes, 8, 4), 2u);
    NicknameMap read;
    const NicknameReadResult result = Read(bytes, read);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(read.size(), 2u);
    const NicknameDefinition& ph = read.at("Ph").definition;
    ASSERT_EQ(ph.items.size(), 6u);
    ASSERT_EQ(ph.links.size(), 6u);
    // Neighbouring ring bonds are one single and one double, so their orders add up to 3 whichever
    // of the two comes first.
    EXPECT_EQ(ph.links[0].order + ph.links[1].order, 3) << "alternating bond orders kept";
    EXPECT_EQ(ph.items[0].fragment.atoms.size(), 0u) << "the attachment carbon has no hydrogen";
    EXPECT_EQ(ph.items[1].fragment.atoms.size(), 1u);
    EXPECT_EQ(ph.attachmentCount, 1);
    // The comparison is exact: the coordinate has to pass through the file without any rounding.
    EXPECT_EQ(ph.items[3].x, written.at("Ph").definition.items[3].x);
    const Nickname& lab = read.at("Lab");
    EXPECT_EQ(lab.nodeTypes, (std::vector<int8_t>{1, 15}));
    const NicknameItem& item = lab.definition.items[1];
    EXPECT_EQ(item.label, "OH2");
    EXPECT_EQ(item.charge, 1);
    ASSERT_EQ(item.fragment.atoms.size(), 3u);
    EXPECT_EQ(item.fragment.atoms[0].symbol, "O");
    EXPECT_EQ(item.fragment.atoms[0].charge, 1);
    ASSERT_EQ(item.fragment.bonds.size(), 3u);
    EXPECT_EQ(item.fragment.bonds[2].first, -1) << "the -1 reference comes back as an outside bond";
    EXPECT_EQ(item.fragment.atoms[0].bonds.size(), 3u);
    // Written again, the file is the same bytes.
    EXPECT_EQ(NicknameFile_Write(read), bytes);
}

TEST_F(NicknameFile, LabelLengthFieldAndTextOnlyForLabelledAtoms) {
    const NicknameMap table = TableOf({Labelled()});
    const std::string bytes = NicknameFile_Write(table);
    EXPECT_EQ(BigEndian(bytes, kFirstAtom + 10, 4), 0u) << "plain atom: no label";
    // Atom records are 76 bytes long, so this is the same field in the second atom. The 3 is the
    // length of "OH2".
    EXPECT_EQ(BigEndian(bytes, kFirstAtom + 76 + 10, 4), 3u);
    EXPECT_EQ(BigEndian(bytes, kFirstAtom + 76 + 66, 4), 3u) << "labelled atom: E again";
    EXPECT_EQ(BigEndian(bytes, kFirstAtom + 66, 4), 0u) << "plain atom: 0";
    // Variable part: the plain carbon has two hydrogen elements and no text; then the label.
    const size_t second = kFirstAtom + 2 * 76 + 2 * 58; // after the carbon's two hydrogens
    EXPECT_EQ(BigEndian(bytes, second, 2), 3u);
    EXPECT_EQ(bytes.substr(second + 2, 3), "OH2");
}

TEST_F(NicknameFile, EmptyFileOldFormatNamesAndDuplicates) {
    NicknameMap table;
    // No bytes at all is a valid file without nicknames; it is not reported as a bad header.
    NicknameReadResult r = Read("", table);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.badHeader);
    EXPECT_TRUE(table.empty());

    std::string old = NicknameFile_Write(TableOf({Fragment("Me", "C")}));
    // Only the second half of the signature changes, so a file marked as the old format is read
    // with the same record layout.
    old.replace(4, 4, "SCAA");
    EXPECT_EQ(Read(old, table).status, 0);
    EXPECT_EQ(table.count("Me"), 1u);

    // The two names use different letters, so the longer one, once cut to 63, does not collide
    // with the other.
    const std::string n63(63, 'x'), n64(64, 'y');
    table.clear();
    ASSERT_EQ(Read(NicknameFile_Write(TableOf({Fragment(n63, "C"), Fragment(n64, "C")})), table).status, 0);
    EXPECT_EQ(table.count(n63), 1u) << "63 bytes come back whole";
    EXPECT_EQ(table.count(n64.substr(0, 63)), 1u) << "longer names are cut to 63";

    // Two records of one name: the first wins; a name already in the table keeps its entry.
    const std::string one = NicknameFile_Write(TableOf({Fragment("Et", "CC")}));
    const std::string other = NicknameFile_Write(TableOf({Fragment("Et", "CCO")}));
    // Appends the second file without its 12-byte header. The count occupies bytes 8 to 11, so
    // setting its low half at offset 10 to 2 makes the header match the two records.
    std::string twice = one + other.substr(kRecord);
    Put16(twice, 10, 2);
    table.clear();
    r = Read(twice, table);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.added, 1u);
    // "CC" has two atoms and "CCO" three, so the number of items tells which record was kept.
    EXPECT_EQ(table.at("Et").definition.items.size(), 2u);
    Read(other, table);
    EXPECT_EQ(table.at("Et").definition.items.size(), 2u) << "reading merges, never replaces";
}

TEST_F(NicknameFile, CorruptOrCutFilesStopWithTheirStatusAndKeepEarlierRecords) {
    const std::string good = NicknameFile_Write(TableOf({Fragment("Aa", "CO"), Fragment("Bb", "CS")}));
    // Dividing the bytes after the header by two gives the start of the second record. Damage is
    // placed from there on, so that the first record stays readable.
    const size_t second = kRecord + (good.size() - kRecord) / 2; // both records are the same size
    // The offsets lead to the counts at 64 and 70 of the second record, a field of its first atom,
    // the second number of its bond, and the attachment in the last four bytes. Each record has
    // only two atoms, so references to atoms 7 and 9 point outside it.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        int16_t status;
    } cases[] = {
        {"no atoms", second + 64, 0, 657},
        {"no attachment", second + 70, 0, 657},
        {"three attachments", second + 70, 3, 657},
        {"25 bond references", second + 72 + 8, 25, 657},
        {"bond to atom 9", good.size() - 4 - 8 + 2, 9, 657},
        {"attachment at atom 7", good.size() - 4, 7, 657},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        Put16(bytes, c.offset, c.value);
        NicknameMap table;
        const NicknameReadResult r = Read(bytes, table);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(r.badHeader) << c.what;
        EXPECT_EQ(table.count("Aa"), 1u) << c.what << ": the first record stays";
        EXPECT_EQ(table.count("Bb"), 0u) << c.what;
    }
    NicknameMap table;
    // A file that is one byte short ends with a status of its own, different from the 657 that
    // stands for impossible values.
    EXPECT_EQ(Read(good.substr(0, good.size() - 1), table).status, kNicknameFileEnd);
    EXPECT_EQ(Read("SKLV", table).status, kNicknameFileEnd);
    // A wrong signature gives 657 just as a corrupt record does; only badHeader tells the two
    // apart.
    for (const std::string header : {"SKLVSCAC", "XKLVSCAB"}) {
        const NicknameReadResult r = Read(header + good.substr(8), table);
        EXPECT_EQ(r.status, 657);
        EXPECT_TRUE(r.badHeader);
    }
}

TEST(NicknameTable, LongestNameThatBeginsTheTextCaseMatters) {
    NicknameStore store;
    store.Insert(Fragment("Me", "C"));
    store.Insert(Fragment("MeO", "CO"));
    EXPECT_FALSE(store.Insert(Fragment("Me", "CC"))) << "insert never replaces";
    NicknameDefinition found;
    // Both "Me" and "MeO" begin this text, and the longer one has to win whatever the order of
    // insertion.
    ASSERT_TRUE(store.FindLongestPrefix("MeOH", 4, &found));
    EXPECT_EQ(found.name, "MeO");
    ASSERT_TRUE(store.FindLongestPrefix("MeOH", 2, &found)) << "only the given length is looked at";
    EXPECT_EQ(found.name, "Me");
    // One item means the entry made from "C" is still there; the rejected insert from "CC" would
    // have two.
    EXPECT_EQ(found.items.size(), 1u);
    EXPECT_FALSE(store.FindLongestPrefix("meo", 3, nullptr));
    // The whole name has to fit into the text. A text that is merely the beginning of a name does
    // not match.
    EXPECT_FALSE(store.FindLongestPrefix("M", 1, nullptr));
    found.items.clear();
    EXPECT_EQ(store.Find("Me")->definition.items.size(), 1u) << "the copy is independent";
    EXPECT_TRUE(store.Erase("Me"));
    EXPECT_EQ(store.Count(), 1u);
}

class DefaultNicknames : public labeltest::LabelTest {
protected:
    // One store serves all tests of the suite, so the nickname file is read only once.
    static NicknameStore& Store() {
        static NicknameStore store;
        return store;
    }
    static void SetUpTestSuite() {
        // This function hides the one of the base class, which therefore has to be called
        // explicitly.
        labeltest::LabelTest::SetUpTestSuite();
        std::ifstream in(SKELVANE_NICKNAME_FILE, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string bytes = all.str();
        // The store lives as long as the process. Reading merges and never replaces, so entries of
        // an earlier run of the suite would otherwise stay.
        Store().Clear();
        ASSERT_EQ(NicknameFile_Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    Store().MutableEntries())
                      .status,
                  0);
    }
    // Parses the text as a label with a single outside bond. A parser failure is returned as text,
    // so a failed comparison shows the status instead of an empty composition.
    std::string Expand(const std::string& text) {
        labeltest::Source source(text);
        source.Bonds({1});
        source.nicknames = &Store();
        LabelParserCore parser(source);
        if (parser.GetStatus() != 0) return "status " + std::to_string(parser.GetStatus());
        return labeltest::Composition(parser.Fragment());
    }
};

TEST_F(DefaultNicknames, LabelsWithShippedNicknamesExpandToTheirGroups) {
    // A nickname file that cannot be opened yields no bytes, and an empty file reads with status
    // 0. This count is what notices it.
    EXPECT_GE(Store().Count(), 30u);
    // The counts add up over the whole label: in "NHBoc" the 9 hydrogens of Boc and the one at the
    // nitrogen make H10, and in "NMe2" the group is taken twice, giving C2 H6.
    const std::pair<const char*, const char*> cases[] = {
        {"Ph", "C6 H5"},
        {"NMe2", "N1 C2 H6"},
        {"OMe", "O1 C1 H3"},
        {"tBu", "C4 H9"},
        {"Boc", "C5 O2 H9"},
        {"NHBoc", "N1 H10 C5 O2"},
        {"Ts", "S1 O2 C7 H7"},
        {"OTf", "O3 S1 C1 F3"},
        {"OTBS", "O1 Si1 C6 H15"},
        {"TIPS", "Si1 C9 H21"},
        {"Fmoc", "C15 O2 H11"},
        {"CO2Bn", "C8 O2 H7"},
        {"OAc", "O2 C2 H3"},
        {"Bpin", "B1 O2 C6 H12"},
    };
    for (const auto& [label, formula] : cases)
        EXPECT_EQ(Expand(label), formula) << label;
}

// Element counts in symbol order ("C6H5"), as the reference file writes them.
std::string Counts(const LabelFragment& f) {
    // The map keeps its keys sorted, which gives the symbol order of the reference file.
    std::map<std::string, int> counts;
    for (const LabelAtom& a : f.atoms) {
        ++counts[a.symbol];
        // The condition keeps a zero out of the map: adding 0 would still create an entry and
        // print "H0" for a group without hydrogen.
        if (a.hydrogens) counts["H"] += a.hydrogens;
    }
    std::string out;
    for (const auto& [symbol, n] : counts)
        out += symbol + std::to_string(n);
    return out;
}

TEST_F(DefaultNicknames, EveryShippedNicknameExpandsToItsReferenceFormula) {
    std::ifstream in(SKELVANE_SETTINGS_TEST_DATA "/nickname-formulas.txt");
    std::string line;
    size_t checked = 0;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # do not count as checked.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, formula;
        fields >> name >> formula;
        labeltest::Source source(name);
        source.Bonds({1});
        source.nicknames = &Store();
        LabelParserCore parser(source);
        ASSERT_EQ(parser.GetStatus(), 0) << name;
        EXPECT_EQ(Counts(parser.Fragment()), formula) << name;
        ++checked;
    }
    // Also catches a reference file that could not be opened: the loop would then not run at all
    // and leave the count at 0.
    EXPECT_EQ(checked, Store().Count()) << "every nickname of the file has a reference formula";
}

TEST(NicknameSource, LinesNameTheirErrors) {
    try {
        NicknameSource_Read("# comment\nMe C\nXx C(C\n", 20.0);
        ADD_FAILURE() << "unclosed branch accepted";
    } catch (const NicknameSourceError& e) {
        EXPECT_EQ(e.line, 3);
    }
    // The first carbon has four neighbours in the notation, and the bond to the outside makes the
    // fifth.
    EXPECT_THROW(NicknameSource_Fragment("Q", "C(C)(C)(C)C", 20.0), NicknameSourceError)
        << "five bonds at carbon";
    const Nickname ph = Fragment("Ph", "C1=CC=CC=C1");
    // Covers all the ring's links, including the one that closes it, which would come out too long
    // or too short if the ring were laid out as an open chain.
    for (const NicknameLink& link : ph.definition.links) {
        const NicknameItem& a = ph.definition.items[size_t(link.first)];
        const NicknameItem& b = ph.definition.items[size_t(link.second)];
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 20.0, 1.5) << "ring laid out with even bonds";
    }
}

} // namespace
