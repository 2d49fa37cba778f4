// The substructure and increment files: text and binary readers, the
// binary writers of the data compiler, and the loading from the data folder.
#include "NmrPredictionSupport.h"

#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"

#include <algorithm>
#include <filesystem>

using namespace nmrtest;
namespace fs = std::filesystem;

namespace {

// The pending message and the text-data switch outlive a single test. The message is cleared
// before each case, as many compare it with an exact text, and the switch is turned off afterwards
// even when an assertion ended the case early.
class NmrData : public ::testing::Test {
protected:
    void SetUp() override { NMR_ClearMessage(); }
    void TearDown() override { NMR_SetTextDataFromCurrentFolder(false); }
};

// A definition of one atom with a counts-line keyword.
std::string OneAtom(const std::string& name, const std::string& counts = "1 0 0",
                    const std::string& atom = "C a100") {
    // The four lines are name, counts (atoms, bonds, related names), the atom and the closing
    // dash. The default atom is a carbon in column a with base value 100. Cases that count lines
    // rely on there being exactly four.
    return name + "\n" + counts + "\n" + atom + "\n-\n";
}

// Reads the definitions first, since increment tables attach to them by name. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
// caller still gets what was read.
NmrDataSet ReadText(const std::string& substructures, const std::string& increments = "") {
    NmrDataSet data;
    EXPECT_EQ(NMR_ReadSubstructureText(substructures, data), kNmrOk) << NMR_PendingMessage();
    EXPECT_EQ(NMR_ReadIncrementText(increments, data), kNmrOk) << NMR_PendingMessage();
    return data;
}

// The shipped sources are read once for the program (NmrPredictionSupport.h);
// the cases below check that reading.
const NmrDataSet& ShippedRead(int16_t nucleus) {
    EXPECT_EQ(ShippedSourcesOf(nucleus).message, "") << NMR_NucleusSuffix(nucleus);
    return ShippedData(nucleus);
}

TEST_F(NmrData, ShippedProtonSourceReads) {
    const NmrDataSet& data = ShippedRead(kNmrNucleusH1);
    ASSERT_GE(data.definitions.size(), 2u);
    // The environment definitions stand first; the increment definitions
    // begin with benzene.
    const int first = data.Find("benzene");
    ASSERT_GE(first, 0);
    const NmrSubstructure& benzene = data.definitions[size_t(first)];
    EXPECT_EQ(benzene.ringCount, 1);
    EXPECT_EQ(benzene.attachment, 0);
    EXPECT_EQ(benzene.model, kNmrModelStandard);
    // Atom 0 is the attachment and has no column. The five other places share three columns by
    // symmetry: atoms 1 and 5 use a, 2 and 4 use b, and 3 uses c, which is why the increment table
    // below has three columns.
    const char columns[] = {0, 'a', 'b', 'c', 'b', 'a'};
    for (int i = 0; i < 6; ++i) {
        const NmrSubstructureAtom& atom = benzene.atoms[size_t(i)];
        EXPECT_EQ(atom.code, kNmrCodeC);
        EXPECT_EQ(atom.conjugation, 400);
        EXPECT_EQ(atom.neighbourCount, 2);
        EXPECT_EQ(atom.smallestRing, 6);
        // The attachment takes up the one free valence of atom 0, so 0 is left there and 1 on each
        // of the other ring atoms.
        EXPECT_EQ(atom.valence, i == 0 ? 0 : 1) << i;
        EXPECT_EQ(atom.column, columns[i]) << i;
        EXPECT_EQ(atom.base, i == 0 ? kNmrNoValue : 726) << i;
    }
    const int chloroform = data.Find("chloroform");
    ASSERT_GT(chloroform, first);
    EXPECT_EQ(data.definitions[size_t(chloroform)].ringCount, 0);
    // Together with the check before it, this pins chloroform as the place where ring definitions
    // end: it has no ring and its predecessor has one.
    EXPECT_NE(data.definitions[size_t(chloroform - 1)].ringCount, 0) << "the first ring-free increment definition";
    ASSERT_TRUE(benzene.increments);
    EXPECT_EQ(benzene.increments->columns, 3);
    EXPECT_EQ(benzene.increments->rows.front().name, "N(=O)=O");
    EXPECT_EQ(benzene.increments->rows.front().values[0], 95);
    const auto methyl = std::find_if(data.definitions.begin(), data.definitions.end(),
                                     [](const NmrSubstructure& d) { return d.name == "methyl"; });
    ASSERT_NE(methyl, data.definitions.end());
    ASSERT_TRUE(methyl->increments);
    EXPECT_EQ(methyl->increments->rows.back().name, "C");
}

// Both shipped data sets load without a message; every definition has its
// increment table when it has substitution positions; the names the models
// look for exist, the ring definitions precede the first ring-free one, and the
// correction tables follow the alpha-to-delta definition.
TEST_F(NmrData, ShippedSourcesHoldTheNamedDefinitionsInOrder) {
    const struct {
        int16_t code;
        const char* nucleus;
        std::vector<std::string> names; // in the order they must stand
    } cases[] = {
        {kNmrNucleusH1,
         "h1",
         {"benzene", "chair cyclohexane", "cyclohexane", "1-ethylene", "methyl", "methylene", "methine"}},
        {kNmrNucleusC13,
         "c13",
         {"benzene carbon", "ketone carbon", "alkane carbon", "steric corrections", "gamma corrections",
          "alpha corrections"}},
    };
    for (const auto& c : cases) {
        const NmrDataSet& data = ShippedRead(c.code);
        int previous = -1;
        for (const std::string& name : c.names) {
            // The loop runs to the end, so the last definition of a name counts. A name that is
            // not found leaves -1, which can never be greater than previous, so a missing name
            // fails the same check as a wrong order.
            int at = -1;
            for (size_t i = 0; i < data.definitions.size(); ++i)
                if (data.definitions[i].name == name) at = int(i);
            EXPECT_GT(at, previous) << c.nucleus << " " << name;
            previous = at;
        }
        for (size_t i = 0; i < data.definitions.size(); ++i) {
            const NmrSubstructure& d = data.definitions[i];
            // firstRingFree splits the list: each definition before it must have a ring. Nothing
            // is asked of those after it.
            if (int(i) < data.firstRingFree) {
                EXPECT_GT(d.ringCount, 0) << c.nucleus << " " << d.name;
            }
            if (d.attachment >= 0) {
                EXPECT_TRUE(d.increments) << c.nucleus << " " << d.name;
            }
        }
    }
    for (const NmrSubstructure& d : ShippedRead(kNmrNucleusC13).definitions) {
        if (d.name != "steric corrections") continue;
        ASSERT_TRUE(d.increments);
        EXPECT_EQ(d.increments->rows.size(), 20u);
        // All four columns of each of the 20 rows must hold a real number. An underscore in the
        // source would read as kNmrNoValue and fail here.
        for (const NmrIncrementRow& row : d.increments->rows)
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(row.values[size_t(k)], kNmrNoValue) << row.name;
    }
}

TEST_F(NmrData, CountsLineKeywordsChooseTheModel) {
    // Several words lead to one model, such as alpha and beta or cis and trans. No word gives the
    // standard model, and so does an opening brace, since the rest of the line is then a comment.
    const struct {
        const char* counts;
        int16_t model;
    } cases[] = {
        {"1 0 0", kNmrModelStandard},
        {"1 0 0 standard", kNmrModelStandard},
        {"1 0 0 { note", kNmrModelStandard},
        {"1 0 0 alpha", kNmrModelAlphaBeta},
        {"1 0 0 beta", kNmrModelAlphaBeta},
        {"1 0 0 axial", kNmrModelCyclohexane},
        {"1 0 0 equatorial", kNmrModelCyclohexane},
        {"1 0 0 cis", kNmrModelEthylene},
        {"1 0 0 trans", kNmrModelEthylene},
        {"1 0 0 ,delta", kNmrModelAlphaDelta},
    };
    for (const auto& c : cases) {
        NmrDataSet data;
        ASSERT_EQ(NMR_ReadSubstructureText(OneAtom("x", c.counts), data), kNmrOk) << c.counts;
        EXPECT_EQ(data.definitions[0].model, c.model) << c.counts;
    }
    NmrDataSet data;
    // The word begins with the same letter as alpha and axial, so this also shows that a first
    // letter is not enough to choose a model; an unknown word fails the reading.
    EXPECT_EQ(NMR_ReadSubstructureText(OneAtom("x", "1 0 0 avocado"), data), kNmrSubTextError);
}

TEST_F(NmrData, AtomLinesCarryColumnBaseValuesAndValence) {
    // The counts 2 2 1 mean two atoms, two bonds and one related name, whose leading exclamation
    // mark is dropped. The carbon has column a, base values 150 and 120 and valence 3. Bond 0 1 1
    // joins atom 1 to the attachment, and bond 1 2 1 joins it to the oxygen.
    const NmrDataSet data = ReadText("ring\n2 2 1 axial\n!methyl\nC a150 120 3\nO\n0 1 1\n1 2 1\n-\n"
                                     "methyl\n1 0 0\nN b-5 2\n-\n");
    const NmrSubstructure& ring = data.definitions[0];
    EXPECT_EQ(ring.relatedNames, (std::vector<std::string>{"methyl"}));
    EXPECT_EQ(ring.atoms[0].base, 150);
    EXPECT_EQ(ring.atoms[0].base2, 120);
    EXPECT_EQ(ring.atoms[0].valence, 1); // 3 given, minus the attachment and the O
    EXPECT_EQ(ring.atoms[1].column, 0);
    EXPECT_EQ(ring.atoms[1].base, kNmrNoValue);
    // Nothing is given for the oxygen, so its usual valence of 2 counts, less the one bond to
    // carbon.
    EXPECT_EQ(ring.atoms[1].valence, 1);
    const NmrSubstructureAtom& n = data.definitions[1].atoms[0];
    EXPECT_EQ(n.column, 'b');
    EXPECT_EQ(n.base, -5);
    // A single number after the column value is the valence, not a second base value. This atom
    // has no bonds, so the 2 stays whole.
    EXPECT_EQ(n.valence, 2);
    // No bond line names atom 0, so the definition has no attachment, which is marked by -1.
    EXPECT_EQ(data.definitions[1].attachment, -1);
}

TEST_F(NmrData, LongNamesAreCut) {
    // 31 characters are the most that a name keeps. In the binary form the name field has 32 bytes
    // and must end in a zero byte, as the unterminated name in CorruptBinaryFilesFail shows; row
    // names likewise keep 47 of 48.
    const std::string name31(31, 'n'), name32 = name31 + "x";
    NmrDataSet data;
    ASSERT_EQ(NMR_ReadSubstructureText(OneAtom(name31), data), kNmrOk);
    EXPECT_EQ(NMR_PendingMessage(), "");
    ASSERT_EQ(NMR_ReadSubstructureText(OneAtom(name32), data), kNmrOk);
    // The definition is at index 1 because a second reading into the same data adds to the list
    // instead of replacing it.
    EXPECT_EQ(data.definitions[1].name, name31);
    EXPECT_EQ(NMR_PendingMessage(), "Substructure name has been truncated to: " + name31 + "!");

    // Row names: 47 characters stay as they are, a 48th is cut with a message.
    NMR_ClearMessage();
    const std::string row47(47, 'C');
    ASSERT_EQ(NMR_ReadIncrementText(name31 + "\n1\n" + row47 + " 5\n*\n", data), kNmrOk);
    EXPECT_EQ(NMR_PendingMessage(), "");
    ASSERT_EQ(NMR_ReadIncrementText(name31 + "\n1\n" + row47 + "O 5\n*\n", data), kNmrOk);
    EXPECT_EQ(NMR_PendingMessage(), "Substituent name has been truncated to: " + row47 + "!");
}

TEST_F(NmrData, MalformedSubstructureTextsFail) {
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"no atoms", "x\n0 0 0\n-\n", ""},
        {"name line at the end", "a name", ""},
        {"atom line missing", "x\n2 0 0\nC\n", ""},
        {"bond line missing", "x\n2 1 0\nC\nC\n", ""},
        {"bond beyond the atoms", "x\n2 1 0\nC\nC\n1 3 1\n-\n", ""},
        {"bond order 5", "x\n2 1 0\nC\nC\n1 2 5\n-\n", ""},
        {"related line missing", "x\n1 0 2\nother\n", ""},
        {"related name of 52 characters", "x\n1 0 1\n" + std::string(52, 'r') + "\nC\n-\n", ""},
        {"label of 9 characters", "x\n1 0 0\nCccccccccc\n-\n", ""},
        {"column without value", "x\n1 0 0\nC a\n-\n", ""},
        {"hydrogen atom", "x\n1 0 0\nH\n-\n", "Do not write H atoms in substructures!"},
        {"unknown element", "x\n1 0 0\nQq a10\n-\n", "Unknown element 'Qq' encountered in substructure x!"},
        {"seven neighbours",
         "x\n8 7 0\nC\nC\nC\nC\nC\nC\nC\nC\n1 2 1\n1 3 1\n1 4 1\n1 5 1\n1 6 1\n1 7 1\n1 8 1\n-\n", ""},
    };
    for (const auto& c : cases) {
        // Most cases fail with a status and no message, so what an earlier case left must be
        // cleared for the comparison with an empty text to mean anything.
        NMR_ClearMessage();
        NmrDataSet data;
        EXPECT_EQ(NMR_ReadSubstructureText(c.text, data), kNmrSubTextError) << c.name;
        EXPECT_EQ(NMR_PendingMessage(), c.message) << c.name;
    }
}

TEST_F(NmrData, TextReadersTellTheLineWhereTheyStopped) {
    NmrDataSet data;
    EXPECT_EQ(
        NMR_ReadSubstructureText(OneAtom("one") + "\n{ a comment line\ntwo\n2 1 0\nC\nC\n1 3 1\n-\n", data),
        kNmrSubTextError);
    EXPECT_EQ(data.errorLine, 11);
    EXPECT_EQ(data.definitions.size(), 1u);
    EXPECT_EQ(NMR_ReadIncrementText("one\n1\nC 1\n*\none\n1\nC x\n*\n", data), kNmrIncTextError);
    EXPECT_EQ(data.errorLine, 7);
}

TEST_F(NmrData, IncrementRowsAndTables) {
    // A table whose definition is unknown leaves a message but does not fail the reading, and the
    // table after it is still attached. The second table also shows that a tab separates the
    // fields.
    NmrDataSet data = ReadText(OneAtom("first") + OneAtom("second"), "first\n3\nC 0 _ -12 { rest ignored\n*\n"
                                                                     "missing\n1\nC 1\n*\n"
                                                                     "second\n1\nO\t7\n*\n");
    EXPECT_EQ(NMR_PendingMessage(), "Substructure definition of increment table 'missing' not found!");
    ASSERT_TRUE(data.definitions[0].increments);
    const NmrIncrementRow& row = data.definitions[0].increments->rows[0];
    // Zero is a value of its own and must stay apart from the underscore, which means that no
    // value is given.
    EXPECT_EQ(row.values[0], 0);
    EXPECT_EQ(row.values[1], kNmrNoValue);
    EXPECT_EQ(row.values[2], -12);
    ASSERT_TRUE(data.definitions[1].increments);
    EXPECT_EQ(data.definitions[1].increments->rows[0].name, "O");
    EXPECT_EQ(data.definitions[1].increments->rows[0].values[0], 7);

    const struct {
        const char* name;
        const char* text;
    } bad[] = {
        {"letter value", "first\n1\nC x\n*\n"}, {"value missing", "first\n2\nC 1\n*\n"},
        {"no column count", "first\nC 1\n*\n"}, {"zero columns", "first\n0\n*\n"},
        {"sixteen columns", "first\n16\n*\n"},  {"row beginning with a star", "first\n1\n*C 1\n*\n"},
        {"no closing star", "first\n1\nC 1\n"},
    };
    for (const auto& c : bad) {
        // The definition named first exists each time, so a failure comes from the table itself
        // and not from its name.
        NmrDataSet fresh = ReadText(OneAtom("first"));
        EXPECT_EQ(NMR_ReadIncrementText(c.text, fresh), kNmrIncTextError) << c.name;
    }
}

TEST_F(NmrData, BinaryFormRoundTrips) {
    const NmrDataSet text =
        ReadText("three\n3 3 1 cis\nnext\nC a10\nC b20\nO\n0 1 1\n1 2 2\n2 3 1\n-\n" + OneAtom("next"),
                 "three\n2\nC 1 _\nO -3 4\n*\n");
    std::string sub, inc, error;
    ASSERT_TRUE(NMR_WriteSubstructureBinary(text, sub, error)) << error;
    ASSERT_TRUE(NMR_WriteIncrementBinary(text, inc, error)) << error;
    // A three-atom definition holds four atom entries; so does a one-atom one two.
    EXPECT_EQ(sub.size(), kNmrSubHeaderSize + 4 * kNmrSubAtomSize + kNmrSubHeaderSize + 2 * kNmrSubAtomSize);
    // Only the definition with a table takes room in the increment file: one header and its two
    // rows. The definition next has no table and adds no bytes.
    EXPECT_EQ(inc.size(), kNmrIncHeaderSize + 2 * kNmrIncRowSize);
    EXPECT_EQ(sub[36 + 0], 0);                   // ring count of "three"
    EXPECT_EQ(sub[44], 1);                       // related: one place after the first
    EXPECT_EQ(sub[kNmrSubHeaderSize + 36], 'a'); // column letter of atom 0
    NmrDataSet binary;
    ASSERT_EQ(NMR_ReadSubstructureBinary(sub, binary), kNmrOk);
    ASSERT_EQ(NMR_ReadIncrementBinary(inc, binary), kNmrOk);
    std::string difference;
    EXPECT_TRUE(NMR_SameData(text, binary, &difference)) << difference;
    // The binary form keeps a place in the list instead of the name, so RelatedNames has to find
    // the name again through the definitions.
    EXPECT_EQ(binary.RelatedNames(binary.definitions[0]), (std::vector<std::string>{"next"}));

    // A related name that names no later definition cannot be written.
    const NmrDataSet orphan = ReadText("x\n1 0 1\nnowhere\nC\n-\n");
    EXPECT_FALSE(NMR_WriteSubstructureBinary(orphan, sub, error));
}

TEST_F(NmrData, CorruptBinaryFilesFail) {
    const NmrDataSet text = ReadText(OneAtom("one") + OneAtom("two"), "one\n2\nC 1 2\n*\n");
    std::string sub, inc, error;
    ASSERT_TRUE(NMR_WriteSubstructureBinary(text, sub, error));
    ASSERT_TRUE(NMR_WriteIncrementBinary(text, inc, error));
    // Overwrites bytes without changing the length, so the fields behind the patch keep their
    // offsets and each case spoils only what it names.
    const auto patched = [](std::string bytes, size_t at, std::string with) {
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    const size_t atom0 = kNmrSubHeaderSize;
    const struct {
        const char* name;
        std::string bytes;
        int16_t status;
    } subCases[] = {
        {"cut header", sub.substr(0, 40), kNmrSubBinaryError},
        {"cut atoms", sub.substr(0, kNmrSubHeaderSize + kNmrSubAtomSize), kNmrSubBinaryError},
        {"no atoms", patched(sub, 32, std::string(2, '\0')), kNmrAlignment},
        {"unterminated name", patched(sub, 0, std::string(32, 'n')), kNmrSubBinaryError},
        {"attachment beyond the atoms", patched(sub, 42, "\x05\x00"), kNmrSubBinaryError},
        {"related beyond the list", patched(sub, 44, "\x09\x00"), kNmrSubBinaryError},
        {"seven neighbours", patched(sub, atom0 + 4, "\x07\x00"), kNmrSubBinaryError},
        {"neighbour beyond the atoms", patched(patched(sub, atom0 + 4, "\x01\x00"), atom0 + 6, "\x04\x00"),
         kNmrSubBinaryError},
        {"code beyond the table", patched(sub, atom0, "\x70\x00"), kNmrSubBinaryError},
    };
    // A definition without atoms has its own status, kNmrAlignment; the other cases share
    // kNmrSubBinaryError. The atom cut fails because a one-atom definition holds two atom entries
    // and only one is left.
    for (const auto& c : subCases) {
        NmrDataSet data;
        EXPECT_EQ(NMR_ReadSubstructureBinary(c.bytes, data), c.status) << c.name;
    }
    const struct {
        const char* name;
        std::string bytes;
    } incCases[] = {
        {"cut header", inc.substr(0, 50)},
        {"cut row", inc.substr(0, kNmrIncHeaderSize + 10)},
        {"sixteen columns", patched(inc, 32, "\x10\x00")},
        {"negative rows", patched(inc, 34, "\xff\xff")},
        {"more rows than bytes", patched(inc, 34, "\x02\x00")},
        {"unterminated row name", patched(inc, kNmrIncHeaderSize, std::string(48, 'C'))},
    };
    for (const auto& c : incCases) {
        // Each case starts from a copy that has the definition one, so the table could be attached
        // if its bytes were sound.
        NmrDataSet data = text;
        EXPECT_EQ(NMR_ReadIncrementBinary(c.bytes, data), kNmrIncBinaryError) << c.name;
    }
    NmrDataSet data = text;
    // The new name is as long as the old one, so the zero byte behind it still ends it. The file
    // stays well formed, and the unknown name gives a message and not an error, as in the text
    // form.
    ASSERT_EQ(NMR_ReadIncrementBinary(patched(inc, 0, "ten"), data), kNmrOk);
    EXPECT_EQ(NMR_PendingMessage(), "Substructure definition of increment table 'ten' not found!");
}

TEST_F(NmrData, CompiledDataMatchTheirSources) {
    // The staged files are compared with the sources read directly, so a source changed without
    // compiling it again fails here. The empty message shows that each increment table found its
    // definition.
    for (const int16_t code : {kNmrNucleusH1, kNmrNucleusC13}) {
        const char* nucleus = NMR_NucleusSuffix(code);
        const NmrDataSet& text = ShippedRead(code);
        NmrDataSet binary;
        const std::string staged = SKELVANE_NMR_STAGED;
        ASSERT_EQ(NMR_ReadSubstructureBinary(ReadFile(staged + "/sub." + nucleus), binary), kNmrOk)
            << nucleus;
        ASSERT_EQ(NMR_ReadIncrementBinary(ReadFile(staged + "/inc." + nucleus), binary), kNmrOk) << nucleus;
        EXPECT_EQ(NMR_PendingMessage(), "") << nucleus;
        std::string difference;
        EXPECT_TRUE(NMR_SameData(text, binary, &difference)) << nucleus << ": " << difference;
    }
}

// Loading from a data folder, with text forms in the current folder.
class NmrDataLoad : public NmrData {
protected:
    // The binary files and the text files hold definitions of different names, binary and text, so
    // a test can tell from a name which form was read. Only proton files are written.
    void SetUp() override {
        NmrData::SetUp();
        m_previous = fs::current_path();
        m_work = m_previous / "nmr-load-test";
        // Clears what a run that was broken off may have left, so that each test starts from these
        // four files alone.
        fs::remove_all(m_work);
        fs::create_directories(m_work / "Ravlen");
        const NmrDataSet data = ReadText(OneAtom("binary"), "binary\n1\nC 1\n*\n");
        std::string sub, inc, error;
        ASSERT_TRUE(NMR_WriteSubstructureBinary(data, sub, error));
        ASSERT_TRUE(NMR_WriteIncrementBinary(data, inc, error));
        Write("Ravlen/sub.h1", sub);
        Write("Ravlen/inc.h1", inc);
        Write("substr.h1", OneAtom("text"));
        Write("increm.h1", "text\n1\nO 2\n*\n");
        fs::current_path(m_work);
        // The folder ends in a slash because the loader puts the file name straight behind it, as
        // the source name checked in the first test shows.
        m_folder = (m_work / "Ravlen").string() + "/";
    }
    void TearDown() override {
        // The current folder is left before it is removed, as some systems refuse to delete a
        // folder that is in use. The steps of the base class come last.
        fs::current_path(m_previous);
        fs::remove_all(m_work);
        NmrData::TearDown();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(m_work / name, std::ios::binary);
        out << bytes;
    }

    fs::path m_previous, m_work;
    std::string m_folder;
};

TEST_F(NmrDataLoad, BinaryFilesUnlessTheTextSwitchIsOn) {
    NmrDataSet data;
    ASSERT_EQ(NMR_LoadData(m_folder, kNmrNucleusH1, data), kNmrOk);
    ASSERT_EQ(data.definitions.size(), 1u);
    EXPECT_EQ(data.definitions[0].name, "binary");
    ASSERT_TRUE(data.definitions[0].increments);
    EXPECT_EQ(data.substructureSource, m_folder + "sub.h1");

    NMR_SetTextDataFromCurrentFolder(true);
    // The same data object is loaded again, and its first definition is now the text one: a load
    // replaces the contents, unlike the readers, which add to them.
    ASSERT_EQ(NMR_LoadData(m_folder, kNmrNucleusH1, data), kNmrOk);
    EXPECT_EQ(data.definitions[0].name, "text");
    ASSERT_TRUE(data.definitions[0].increments);
    EXPECT_EQ(data.definitions[0].increments->rows[0].name, "O");
    EXPECT_EQ(data.substructureSource, "substr.h1 (current folder)");

    // The increments are chosen on their own: without their text form the binary is read.
    fs::remove("increm.h1");
    // The definitions now come from the text file and the increments from the binary one. Their
    // names do not match, so the load succeeds with a message and the definition stays without a
    // table.
    ASSERT_EQ(NMR_LoadData(m_folder, kNmrNucleusH1, data), kNmrOk);
    EXPECT_EQ(data.definitions[0].name, "text");
    EXPECT_FALSE(data.definitions[0].increments);
    EXPECT_EQ(NMR_PendingMessage(), "Substructure definition of increment table 'binary' not found!");
}

// A prediction on text data of the current folder says so at the end of its protocol.
TEST_F(NmrDataLoad, ProtocolNamesDataOfTheCurrentFolder) {
    for (bool textData : {false, true}) {
        NMR_SetTextDataFromCurrentFolder(textData);
        NmrMolecule molecule;
        molecule.nucleus = kNmrNucleusH1;
        molecule.folder = m_folder;
        ASSERT_EQ(NMR_ReadMolfile(molecule, Molfile({{"C"}, {"O", 1.5, 0}}, {{1, 2, 1}})), kNmrOk);
        // No data set is given to the run, so the prediction has to load its own from
        // molecule.folder and thus follows the switch set above.
        NmrRun run;
        NMR_Predict(molecule, run);
        int lines = 0;
        const std::string protocol = NMR_BuildProtocol(molecule, kNmrNucleusH1, lines);
        const std::string note = "\r\rData read from substr.h1 (current folder), increm.h1 (current folder).\r";
        // Checked both ways: the note must be there with text data and must be absent without it.
        // The check below then makes sure that nothing follows it.
        EXPECT_EQ(protocol.find(note) != std::string::npos, textData) << protocol;
        if (textData) {
            EXPECT_EQ(protocol.substr(protocol.size() - note.size()), note);
        }
    }
}

TEST_F(NmrDataLoad, MissingFilesAndOverlongFolders) {
    NmrDataSet data;
    // Only proton files exist in the folder, so the carbon load fails at its first file. Once the
    // proton increment file is removed, its definitions still read, and the status names the
    // second file instead.
    EXPECT_EQ(NMR_LoadData(m_folder, kNmrNucleusC13, data), kNmrSubBinaryMissing);
    EXPECT_EQ(NMR_ErrorString(kNmrSubBinaryMissing, kNmrNucleusC13),
              "The file 'sub.c13' must be in the 'Ravlen' directory");
    fs::remove(m_work / "Ravlen/inc.h1");
    EXPECT_EQ(NMR_LoadData(m_folder, kNmrNucleusH1, data), kNmrIncBinaryMissing);
    EXPECT_EQ(NMR_LoadData(std::string(250, 'd') + "/", kNmrNucleusH1, data), kNmrSubBinaryMissing);
    // Folder names of 251 and 301 characters, slash included, must both end in the ordinary status
    // for a missing file.
    EXPECT_EQ(NMR_LoadData(std::string(300, 'd') + "/", kNmrNucleusH1, data), kNmrSubBinaryMissing);
}

} // namespace
