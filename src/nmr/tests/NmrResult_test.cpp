// The entry point with the compiled data folder, the protocol and the result
// document read back with the interchange library.
#include "NmrPredictionSupport.h"

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>

using namespace nmrtest;
namespace fs = std::filesystem;

namespace {

// The text is cut at 31 characters, and the format must take exactly one double, since snprintf
// cannot check it here.
std::string Fixed(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Ends in a separator, because the tests append file names to it directly and EntryFolderForms
// strips it with pop_back.
const std::string kStaged = std::string(SKELVANE_NMR_STAGED) + "/";

class NmrResult : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadElements(); }
    // The message is state shared between tests in the process, so it is emptied before each one;
    // otherwise a warning left by an earlier run could show up in a later result.
    void SetUp() override { NMR_ClearMessage(); }
};

// Only the heavy atoms are drawn, so the hydrogens are implied and the carbon is the one atom that
// gets a shift label. Bonds number their atoms from 1.
std::string Chloromethane() {
    return Molfile({{"C", 0, 0}, {"Cl", 1.5, 0}}, {{1, 2, 1}});
}

// Callers assert on the returned pointer before using it, so an unreadable document fails the test
// instead of crashing it.
std::unique_ptr<SVXDocument> Decode(const std::string& bytes) {
    SVXMemorySource source(bytes.data(), bytes.size());
    return SVXReadDocument(source, false);
}

// Walks depth first and records each child before its own children. The id of the object passed in
// is not recorded, so a call on the document starts with its pages.
void CollectIds(const SVXObject& object, std::vector<uint32_t>& ids) {
    for (const auto& [tag, child] : object.ChildRange()) {
        ids.push_back(child->GetObjectID());
        CollectIds(*child, ids);
    }
}

// ---- entry ----

TEST_F(NmrResult, EntryMessagesAndDocuments) {
    // The first four cases end with a message and no document, the last three with a document and
    // no message. Flags 0 and 2 both select H-1, flag 1 selects C-13.
    const struct {
        std::string molfile;
        int flag;
        const char* message;
        bool document;
        const char* caption;
    } cases[] = {
        {"", 0, "Not possible to read input molecule!", false, nullptr},
        {Molfile({{"H", 0, 0}, {"H", 0.7, 0}}, {{1, 2, 1}}), 0, "Estimation not possible!", false, nullptr},
        {Molfile({{"L", 0, 0}}, {}), 0,
         "Ravlen cannot calculate shifts for structures containing atom lists!", false, nullptr},
        {Molfile({{"Xx", 0, 0}}, {}), 0, "Unknown atom label 'Xx' encountered in molecule!", false, nullptr},
        {Chloromethane(), 0, "", true, "Ravlen H-1 Estimation"},
        {Chloromethane(), 2, "", true, "Ravlen H-1 Estimation"},
        {Chloromethane(), 1, "", true, "Ravlen C-13 Estimation"},
    };
    for (const auto& c : cases) {
        // The string starts out non-empty so that a failing call has to clear it; a call that
        // merely left it alone would fail the check below.
        std::string document = "stale";
        const std::string message = NMR_PredictShifts(c.molfile, kStaged, c.flag, document);
        EXPECT_EQ(message, c.message) << c.flag;
        EXPECT_EQ(!document.empty(), c.document) << c.message;
        if (c.caption) {
            EXPECT_NE(document.find(c.caption), std::string::npos) << c.caption;
        }
    }
}

TEST_F(NmrResult, EntryFolderForms) {
    std::string document;
    // Without its separator the folder is still found.
    std::string folder = kStaged;
    folder.pop_back();
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), folder, 0, document), "");
    EXPECT_FALSE(document.empty());
    // A folder too long for the engine is no folder.
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), std::string(300, 'x') + "/", 0, document),
              "The file 'sub.h1' must be in the 'Ravlen' directory!");
    EXPECT_TRUE(document.empty());
}

// The data files are read on the first call and kept while they stay
// unchanged: a file whose bytes changed behind an unchanged size and time is
// not read again; a changed or removed file is.
TEST_F(NmrResult, DataAreReadOnceWhileTheirFilesStayUnchanged) {
    // In the build's own folder, as the other data-folder tests do: a folder
    // under the system's temporary one is shared with every other build whose
    // tests run at the same time, which removed it under this one.
    const fs::path folder = fs::current_path() / "nmr-entry-data";
    // Clears what an interrupted run may have left, since copy_file throws when its target already
    // exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"sub.h1", "inc.h1", "sub.c13", "inc.c13"})
        fs::copy_file(kStaged + name, folder / name);
    const std::string path = folder.string() + "/";
    std::string document;
    // One call per nucleus, so that both pairs of files have been read before any of them is
    // altered.
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), path, 0, document), "");
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), path, 1, document), "");

    const fs::path sub = folder / "sub.h1";
    const auto size = fs::file_size(sub);
    const auto time = fs::last_write_time(sub);
    // The temporary stream is closed at the end of this statement, before the old time is put
    // back; a later flush would move the time again. The size stays the same because exactly as
    // many bytes are written as were there.
    std::ofstream(sub, std::ios::binary | std::ios::trunc) << std::string(size_t(size), '\xff');
    fs::last_write_time(sub, time);
    // Success here can only come from the kept data: the same bytes make the call fail as soon as
    // the file is read again, two steps further down.
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), path, 0, document), "");
    EXPECT_FALSE(document.empty());
    // Two whole seconds remain visible on file systems that store times coarsely.
    fs::last_write_time(sub, time + std::chrono::seconds(2));
    EXPECT_NE(NMR_PredictShifts(Chloromethane(), path, 0, document), "");
    EXPECT_TRUE(document.empty());

    fs::remove(sub);
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), path, 0, document),
              "The file 'sub.h1' must be in the 'Ravlen' directory!");
    EXPECT_TRUE(document.empty());
    // The C-13 data were kept since the second call above, so this shows that kept data are given
    // up when either file of the pair is gone. The message names inc.c13 although sub.h1 is
    // missing too: a run checks only the files of its own nucleus.
    fs::remove(folder / "inc.c13");
    EXPECT_EQ(NMR_PredictShifts(Chloromethane(), path, 1, document),
              "The file 'inc.c13' must be in the 'Ravlen' directory!");
    fs::remove_all(folder);
}

TEST_F(NmrResult, WarningOfACompletedRunIsReturned) {
    // Text data in the current folder, with 2-butene drawn on a line.
    const fs::path folder = fs::current_path() / "nmr-entry-text";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "substr.h1") << "ethylene\n2 2 0 cis-trans\nC a525\nC b525 3\n1 2 2\n0 1 1\n-\n";
    std::ofstream(folder / "increm.h1") << "ethylene\n3\nC 45 -22 -28\n*\n";
    // The current folder and the text-data switch both belong to the whole process. They are put
    // back before the results are checked, and the folder is left before it is deleted, because
    // some systems refuse to remove the current folder.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    NMR_SetTextDataFromCurrentFolder(true);
    std::string document;
    // All four carbons have y = 0, so the methyl groups lie on neither side of the double bond and
    // cis cannot be told from trans. The folder argument names nothing usable, which shows that it
    // is not consulted in text mode.
    const std::string message = NMR_PredictShifts(
        Molfile({{"C", 0, 0}, {"C", 1.5, 0}, {"C", 3, 0}, {"C", 4.5, 0}}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}}),
        "/none/", 0, document);
    NMR_SetTextDataFromCurrentFolder(false);
    fs::current_path(previous);
    fs::remove_all(folder);
    EXPECT_EQ(message, "The configuration at the double bond is not clear! The result may be wrong!");
    EXPECT_FALSE(document.empty());
}

TEST_F(NmrResult, ManySymmetryClassesGiveTheNote) {
    // A chain of 220 carbons has 110 classes.
    std::vector<MolAtom> atoms;
    std::vector<MolBond> bonds;
    // Atom k is equivalent to atom 221 - k, which gives the 110 pairs. At i = 1 the first bond
    // joins atoms 1 and 2, as molfile numbering starts at 1.
    for (int i = 0; i < 220; ++i) {
        atoms.push_back({"C", 1.3 * i, (i % 2) * 0.75});
        if (i > 0) bonds.push_back({i, i + 1, 1});
    }
    std::string document;
    EXPECT_EQ(NMR_PredictShifts(Molfile(atoms, bonds), kStaged, 0, document),
              "Note that it was not possible to determine topological symmetry!");
    EXPECT_FALSE(document.empty());
}

// ---- document ----

TEST_F(NmrResult, DocumentHeaderAndObjects) {
    std::string document;
    ASSERT_EQ(NMR_PredictShifts(Chloromethane(), kStaged, 0, document), "");
    // Guards the substr calls: 12 bytes of signature and 16 zero bytes make 28, and substr throws
    // when its start lies beyond the end.
    ASSERT_GE(document.size(), 28u);
    EXPECT_EQ(document.substr(0, 12), std::string("VjSV0100\x04\x03\x02\x01", 12));
    EXPECT_EQ(document.substr(12, 16), std::string(16, '\0'));
    auto doc = Decode(document);
    ASSERT_TRUE(doc);
    // FindChild looks up an object id, while FindChildrenByTag looks up the kind of object; 1000
    // and 1001 are ids, the 0x80xx values are kinds.
    const SVXObject* page = doc->FindChild(1000);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetTag(), 0x8001);
    const SVXObject* fragment = page->FindChild(1001);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->GetTag(), 0x8003);
    EXPECT_EQ(fragment->FindChildrenByTag(0x8004).size(), 2u);
    EXPECT_EQ(fragment->FindChildrenByTag(0x8005).size(), 1u);
    EXPECT_EQ(fragment->FindChildrenByTag(0x8006).size(), 1u) << "one shift label";
    // Only direct children are counted. The shift label has the same tag as these three texts but
    // hangs below the fragment, so it does not appear here.
    EXPECT_EQ(page->FindChildrenByTag(0x8006).size(), 3u) << "caption, legend, protocol";
    EXPECT_EQ(page->FindChildrenByTag(0x8010).size(), 1u);
    EXPECT_NE(document.find("3.03-3.07,"), std::string::npos) << "the tag's range";
}

// A molecule of n atoms in a row, each showing an estimate.
NmrMolecule Row(int n, int16_t quality = 0) {
    NmrMolecule molecule;
    for (int i = 0; i < n; ++i) {
        NmrAtom atom;
        atom.number = int16_t(i + 1);
        std::strcpy(atom.label, "C");
        atom.x = float(i);
        atom.element = 6;
        atom.shift = 1.5f;
        atom.quality = quality;
        atom.protonCount = 1;
        atom.hydrogenCount = 2;
        atom.protocol = "        1.50      row";
        molecule.atoms.push_back(atom);
        if (i > 0) molecule.bonds.push_back({int16_t(i - 1), int16_t(i), 1, 0});
    }
    return molecule;
}

TEST_F(NmrResult, ObjectIdsStayUniqueInLargeMolecules) {
    const NmrMolecule molecule = Row(600);
    std::string document;
    NMR_BuildResultDocument(molecule, document, kNmrNucleusH1);
    auto doc = Decode(document);
    ASSERT_TRUE(doc);
    std::vector<uint32_t> ids;
    CollectIds(*doc, ids);
    // The sum is 3005. Checking it first proves that the walk reached the whole tree; ids that are
    // unique in part of the tree would prove little.
    EXPECT_EQ(ids.size(), 2u + 600 + 600 + 599 + 600 + 3 + 1 + 600) << "page, fragment, nodes, tags, bonds, "
                                                                       "labels, texts, spectrum and its tags";
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
}

// The bytes of a text property of one style run.
std::string TextProperty(const std::string& text, uint16_t colour, uint16_t font = 1, uint16_t size = 9) {
    std::string bytes;
    // Writes the low byte first, so 0x0700 becomes 00 07 whatever the byte order of the machine.
    auto u16 = [&](uint16_t v) {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char(v >> 8));
    };
    u16(0x0700);
    // The length covers the six 16-bit values that follow, 12 bytes, plus the text: "7.26" gives
    // 16. The size is stored times 20, so 9 becomes 180.
    u16(uint16_t(text.size() + 12));
    for (uint16_t v : {uint16_t(1), uint16_t(0), font, uint16_t(0), uint16_t(size * 20), colour})
        u16(v);
    return bytes + text;
}

TEST_F(NmrResult, ShiftLabelsByQuality) {
    // Quality decides the precision. At 0 a proton shift keeps two decimals and a carbon shift
    // one; a rougher class drops one decimal, so 7.26 becomes 7.3 and 128.4 becomes 128. At 4 the
    // label is a question mark whatever the shift holds.
    const struct {
        int16_t nucleus;
        float shift;
        int16_t quality;
        const char* text;
        uint16_t colour;
    } cases[] = {
        {kNmrNucleusH1, 7.26f, 0, "7.26", 8},  {kNmrNucleusH1, 7.26f, 2, "7.3", 4},
        {kNmrNucleusH1, 7.26f, 3, "7.3", 4},   {kNmrNucleusH1, 7.26f, 4, "?", 4},
        {kNmrNucleusC13, 128.4f, 1, "128", 9}, {kNmrNucleusC13, 128.4f, 0, "128.4", 8},
        {kNmrNucleusC13, 0.0f, 4, "?", 4},
    };
    for (const auto& c : cases) {
        NmrMolecule molecule = Row(1, c.quality);
        molecule.atoms[0].shift = c.shift;
        std::string document;
        NMR_BuildResultDocument(molecule, document, c.nucleus);
        // Searching for the whole property ties the text to its colour and length; the digits
        // alone could also match elsewhere in the document.
        EXPECT_NE(document.find(TextProperty(c.text, c.colour)), std::string::npos)
            << c.text << " " << c.quality;
    }
}

TEST_F(NmrResult, Protocol) {
    {
        auto p = PredictWith(Molfile({{"C", 0, 0}, {"C", 1.5, 0}}, {{1, 2, 1}}), ShippedData(kNmrNucleusC13));
        ASSERT_EQ(p->status, kNmrOk);
        int lines = 0;
        const std::string protocol = NMR_BuildProtocol(p->molecule, kNmrNucleusC13, lines);
        EXPECT_EQ(
            protocol.find("Protocol of the C-13 NMR Prediction:\r\rNode   Shift    Base + Inc.   Comment "
                          "(ppm rel. to TMS)\r"),
            0u);
        // The line of a methyl carbon: node, shift, base value and name,
        // then the increment, with the values the tables give.
        const NmrEstimate& e = p->EstimateOf(0);
        char line[160];
        // The second line starts with a field 24 wide, the sum of the 4, 8 and 12 above it, so the
        // increment stands right under the base value.
        std::snprintf(line, sizeof line, "\r%4s%8s%12s%6s%s\r%24s%6s%s", "CH3",
                      Fixed(e.sum / 10.0, "%0.1f").c_str(), Fixed(e.entries[0].value / 10.0, "%4.1f").c_str(),
                      " ", "alkane carbon", Fixed(e.entries[1].value / 10.0, "%4.1f").c_str(), " ",
                      "1 alpha C");
        const std::string methyl = line;
        EXPECT_NE(protocol.find(methyl), std::string::npos) << protocol;
        EXPECT_EQ(protocol.find('\n'), std::string::npos);
        EXPECT_EQ(lines, int(std::count(protocol.begin(), protocol.end(), '\r')));
    }
    {
        NmrMolecule empty = Row(1);
        empty.atoms[0].protonCount = 0;
        int lines = 0;
        EXPECT_EQ(NMR_BuildProtocol(empty, kNmrNucleusH1, lines),
                  "Protocol of the H-1 NMR Prediction:\r\rNo such nuclei found in structure.\r");
        std::string document;
        // A molecule without observed nuclei must still give a document that can be read back.
        NMR_BuildResultDocument(empty, document, kNmrNucleusH1);
        auto doc = Decode(document);
        ASSERT_TRUE(doc);
    }
    {
        const NmrMolecule large = Row(1200);
        int lines = 0;
        const std::string protocol = NMR_BuildProtocol(large, kNmrNucleusH1, lines);
        const std::string cut = " - protocol has to be cut here!";
        EXPECT_EQ(protocol.size(), 32700 + cut.size());
        EXPECT_EQ(protocol.substr(32700), cut);
        // The count is that of the full protocol, one line per atom and three for the heading,
        // even though the text itself was cut before the last atoms.
        EXPECT_EQ(lines, 1200 + 3);
    }
}

} // namespace
