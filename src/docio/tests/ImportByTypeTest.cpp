// Data imported by its type code: the text check and line ends of the structure formats, the
// types that change on their content, large native data without a known start, the scaling to
// the document's bond length, short metafiles, reader errors with their messages, chemical names
// (with OPSIN's formulas as the reference) and rings of delocalised bonds from molfiles RDKit
// wrote (with RDKit's count of aromatic rings as the reference).
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/ChemicalAnalysis.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/ImportByType.h"
#include "clipboard/ExportByType.h"
#include "clipboard/PastePicture.h"
#include "docio/tests/portable/TreeBytes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "drawing/BondGeometry.h"
#include "editing/tools/GraphicTool.h"
#include "graphics/RingCircle.h"
#include "framework/FileSpec.h"
#include "framework/FontManager.h"
#include "framework/TestSeams.h"
#include "framework/portable/Stream.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/Preferences.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/tests/portable/LabelTestSource.h"

namespace {

using docio_test::ReadFile;

// Rows "name <TAB> value" of a stored reference file, comment lines left out.
std::map<std::string, std::string> References(const std::string& path) {
    std::map<std::string, std::string> rows;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        rows[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return rows;
}

// Ethanol as a molfile of the given title, its lines ending in the given way.
std::string Ethanol(const std::string& title, const std::string& end = "\n") {
    std::string text = title + end + "  test" + end + end + "  3  2  0  0  0  0  0  0  0  0999 V2000" + end +
                       "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0" + end +
                       "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0" + end +
                       "    1.5000    0.8660    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0" + end +
                       "  1  2  1  0" + end + "  2  3  1  0" + end + "M  END" + end;
    return text;
}

class ImportByType : public ::testing::Test {
protected:
    void SetUp() override {
        savedLabels_ = Objects_LabelServices();
        savedItems_ = Prefs_App().itemsPath;
        Selections_Install();
        Analysis_Install();
        BondGeometry_Install();
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Graphics_RegisterTypes();
        savedCircles_ = Ring_CircleServices();
        savedGraphicType_ = Selection_Services().graphicType;
        GraphicTools_Install(); // the ring circles of the editing layer
        Font_Init();
        kvIsotopeTableHost host;
        host.readIfNewer = labeltest::ReadShippedTable;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        kvCore_Init();
        document_ = NewDocument(30);
        recorder_ = std::make_unique<ScopedUiRecorder>(ui_);
    }
    void TearDown() override {
        recorder_.reset();
        document_.reset();
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Objects_LabelServices() = savedLabels_;
        Prefs_App().itemsPath = savedItems_;
        Ring_CircleServices() = savedCircles_;
        Selection_Services().graphicType = savedGraphicType_;
    }

    static std::unique_ptr<Document> NewDocument(double bondLength) {
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(bondLength));
        return document;
    }
    SVDrawing& Drawing() { return *document_->CurrentDrawing(); }
    OSErr Import(const std::string& data, const char* type, int mode = 0) {
        return Document_ImportStream(&Drawing(), data, "item", TypeCode_FromText(type), false, mode);
    }
    size_t Atoms() { return Drawing().KindList(SVObjectKind::Atom).size(); }
    std::string Formula() {
        SvSetSelection all(&Drawing(), 0, Drawing().CountObjects());
        ChemicalAnalysis analysis(all, false);
        std::string text, faces;
        analysis.GetFormula(text, faces);
        return text;
    }
    size_t Circles() {
        size_t n = 0;
        for (SVObject* object : Drawing().KindList(SVObjectKind::Graphic))
            if (auto* graphic = dynamic_cast<SVArrow*>(object); graphic && graphic->code == 46) ++n;
        return n;
    }

    std::unique_ptr<Document> document_;
    UiRecorder ui_;

private:
    std::unique_ptr<ScopedUiRecorder> recorder_;
    SVLabelServices savedLabels_;
    std::string savedItems_;
    RingCircleServices savedCircles_;
    decltype(SelectionServices::graphicType) savedGraphicType_ = nullptr;
};

} // namespace

TEST_F(ImportByType, TextFormatsAreRefusedOnlyForControlBytes) {
    struct Case {
        const char* what;
        std::string data;
        OSErr status;
    };
    const Case cases[] = {
        {"line feeds", Ethanol("ethanol"), noErr},
        {"CR LF", Ethanol("ethanol", "\r\n"), noErr},
        {"lone CR", Ethanol("ethanol", "\r"), noErr},
        {"a TAB in the title", Ethanol("eth\tanol"), noErr},
        {"a title beyond ASCII", Ethanol("Caf\xE9"), noErr},
        {"a NUL in the title", Ethanol(std::string("eth\0anol", 8)), kMsgStored},
        {"a control byte in the title",
         Ethanol("eth\x01"
                 "anol"),
         kMsgStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document_ = NewDocument(30);
        Err_SetMessageText("");
        EXPECT_EQ(Import(c.data, "mMOL"), c.status);
        if (c.status == noErr) {
            EXPECT_EQ(Atoms(), 3u);
            EXPECT_EQ(Formula(), "C2H6O");
        } else {
            EXPECT_EQ(Atoms(), 0u);
            EXPECT_NE(Err_GetStoredMessage().find("could not be read"), std::string::npos)
                << Err_GetStoredMessage();
        }
    }
}

TEST_F(ImportByType, ContentDecidesTheReaderOfSomeTypes) {
    // A reaction file given as a molfile is read as a reaction.
    const std::string reaction =
        "$RXN\n\n  test\n\n  1  1\n$MOL\n" + Ethanol("ethanol") + "$MOL\n" + Ethanol("ethanol");
    ASSERT_EQ(Import(reaction, "mMOL"), noErr);
    EXPECT_EQ(Atoms(), 6u);
    EXPECT_FALSE(Drawing().KindList(SVObjectKind::Graphic).empty()) << "the reaction's arrow";

    // An older native document that is XML is read as interchange XML.
    document_ = NewDocument(30);
    const std::string xml = ReadFile(std::string(SKELVANE_DOCIO_TEST_DATA) + "/structure.svxml");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(Import(xml, "SK35"), noErr);
    EXPECT_GT(Atoms(), 0u);
    EXPECT_EQ(Import("plain words", "SK35"), 526);

    // Large native data starting neither with a version code nor the interchange magic.
    document_ = NewDocument(30);
    Err_SetMessageText("");
    EXPECT_EQ(Import("Vd" + std::string(100000, 'x'), "SKLS"), kMsgStored);
    EXPECT_NE(Err_GetStoredMessage().find("does not appear to be"), std::string::npos)
        << Err_GetStoredMessage();
    EXPECT_NE(Import("Vc" + std::string(100000, 'x'), "SKLS"), kMsgStored) << "a version code is passed on";
    EXPECT_EQ(Atoms(), 0u);
    EXPECT_EQ(Import("abc", "zzzz"), 536);
}

TEST_F(ImportByType, StructuresTakeTheDocumentsBondLength) {
    // The molfile's bonds are 600 twips long in the interchange tree; pasted into a drawing that
    // holds something already, whose bond length is 30, they become 30 long.
    Drawing().CreateAtom(DPoint{9000, 9000}, nullptr, -1);
    ASSERT_EQ(Import(Ethanol("ethanol"), "mMOL"), noErr);
    const auto& atoms = Drawing().KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 4u);
    const DPoint a = static_cast<SVAtom*>(atoms[1])->position, b = static_cast<SVAtom*>(atoms[2])->position;
    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 30.0, 0.01);

    // A structure whose median bond is 15 pasted into a document of 30 doubles.
    auto small = NewDocument(15);
    small->CurrentDrawing()->CreateAtom(DPoint{9000, 9000}, nullptr, -1);
    ASSERT_EQ(Document_ImportStream(small->CurrentDrawing(), Ethanol("ethanol"), "item",
                                    TypeCode_Make("mMOL"), false, 0),
              noErr);
    std::string bytes;
    {
        SvSetSelection ethanol(small->CurrentDrawing(), 1, small->CurrentDrawing()->CountObjects());
        VwOutStreamString stream(bytes);
        ASSERT_EQ(Document_WriteSVXStream(&ethanol, &stream, nullptr), noErr);
    }
    document_ = NewDocument(30);
    Drawing().CreateAtom(DPoint{9000, 9000}, nullptr, -1);
    ASSERT_EQ(Import(bytes, "SKLS"), noErr);
    const auto& pasted = Drawing().KindList(SVObjectKind::Atom);
    ASSERT_EQ(pasted.size(), 4u);
    const DPoint c = static_cast<SVAtom*>(pasted[1])->position, d = static_cast<SVAtom*>(pasted[2])->position;
    EXPECT_NEAR(std::hypot(c.x - d.x, c.y - d.y), 30.0, 0.01);
}

TEST_F(ImportByType, ReaderErrorsComeBackWithTheirMessages) {
    Err_SetMessageText("");
    EXPECT_EQ(Import("C1CC(", "SMI~"), kMsgStored);
    EXPECT_EQ(Err_GetStoredMessage().rfind("Sorry, an error occurred while parsing SMILES string: ", 0), 0u)
        << Err_GetStoredMessage();
    EXPECT_EQ(Atoms(), 0u);
    // A paste of a chain longer than the reader's limit says which limit it passed, at once,
    // instead of reading on until the document's reader ran out of objects ("Out of Memory.").
    EXPECT_EQ(Import(std::string(5000000, 'C'), "SMI~"), kMsgStored);
    EXPECT_EQ(Err_GetStoredMessage(), "Sorry, an error occurred while parsing SMILES string: The SMILES has 5,000,000 "
                                      "atoms; at most 1,000,000 can be read.");
    EXPECT_EQ(Atoms(), 0u);

    // A file that ends where a line was wanted has no line to show: the message shows none, not
    // its unfilled marker.
    EXPECT_EQ(Import("empty\n\n", "mMOL"), kMsgStored);
    EXPECT_EQ(Err_GetStoredMessage().find('^'), std::string::npos) << Err_GetStoredMessage();
    EXPECT_NE(Err_GetStoredMessage().find("Unexpected end of file"), std::string::npos) << Err_GetStoredMessage();

    // A metafile file of 32 bytes or less is not opened.
    const std::string path = (std::filesystem::temp_directory_path() / "short.wmf").string();
    std::ofstream(path, std::ios::binary) << std::string(32, '\x01');
    VwFileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(Document_OpenMetafile(&Drawing(), spec), eofErr);
    std::remove(path.c_str());
}

TEST_F(ImportByType, NamesBecomeTheStructuresOPSINMakes) {
    Prefs_App().itemsPath = std::string(SKELVANE_STAGED_ITEMS) + "/";
    const auto expected = References(std::string(SKELVANE_DOCIO_TEST_DATA) + "/import_names_opsin.txt");
    ASSERT_GE(expected.size(), 2u);
    for (const auto& [name, formula] : expected) {
        SCOPED_TRACE(name);
        document_ = NewDocument(30);
        EXPECT_EQ(Import(name, "nAme"), noErr);
        EXPECT_EQ(Formula(), formula);
    }
    // A name the converter cannot read is a failure the caller hears of.
    document_ = NewDocument(30);
    EXPECT_EQ(Import("notachemicalnameatall", "nAme"), kMsgStored);
    EXPECT_EQ(Atoms(), 0u);
}

TEST_F(ImportByType, RingsOfDelocalisedBondsGetTheirCircles) {
    const std::string folder = std::string(SKELVANE_DOCIO_TEST_DATA) + "/rings/";
    const auto expected = References(folder + "aromatic_rings_rdkit.txt");
    ASSERT_EQ(expected.size(), 4u);
    for (const auto& [name, count] : expected) {
        SCOPED_TRACE(name);
        document_ = NewDocument(30);
        ASSERT_EQ(Import(ReadFile(folder + name + ".mol"), "mMOL"), noErr);
        EXPECT_EQ(Circles(), size_t(std::stoi(count)));

        // The bonds of a circled ring are single now.
        if (Circles() > 0) {
            for (SVObject* object : Drawing().KindList(SVObjectKind::Bond))
                EXPECT_NE(static_cast<SVBond*>(object)->order, 2) << "a delocalised bond left";
        }
    }

    // A lone delocalised bond outside any ring stays as it is.
    document_ = NewDocument(30);
    const std::string lone = "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "  1  2  4  0\nM  END\n";
    ASSERT_EQ(Import(lone, "mMOL"), noErr);
    EXPECT_EQ(Circles(), 0u);
    ASSERT_EQ(Drawing().KindList(SVObjectKind::Bond).size(), 1u);
    EXPECT_EQ(static_cast<SVBond*>(Drawing().KindList(SVObjectKind::Bond)[0])->order, 2);
}

// Indole with aromatic bonds: the ring nitrogen that has no double bond in the Kekule form keeps
// the hydrogen the molfile's reader gives it, in the label and in the formula.
TEST_F(ImportByType, AnAromaticRingNitrogenKeepsItsHydrogen) {
    ASSERT_EQ(Import(ReadFile(std::string(SKELVANE_DOCIO_TEST_DATA) + "/indole_aromatic.mol"), "mMOL"), noErr);
    EXPECT_EQ(Formula(), "C8H7N");
    const SVAtom* nitrogen = nullptr;
    for (SVObject* object : Drawing().KindList(SVObjectKind::Atom))
        if (auto* atom = static_cast<SVAtom*>(object); SVAtom::HasLabelText(atom)) nitrogen = atom;
    ASSERT_NE(nitrogen, nullptr);
    EXPECT_EQ(nitrogen->Label()->Text(), "NH");
    EXPECT_EQ(Circles(), 2u);
    // The NH holds its valence with the hydrogen: no warning on it.
    for (const SVCheckEntry& entry : Analysis_CheckEntries(Drawing()))
        ADD_FAILURE() << "a structure warning: " << entry.text;
}

// Caffeine as RDKit writes it with aromatic bonds: the ring nitrogens that carry a methyl have
// their three bonds and no hydrogen (RDKit's formula C8H10N4O2), and nothing is flagged.
TEST_F(ImportByType, AromaticRingNitrogensWithAMethylHaveNoHydrogen) {
    ASSERT_EQ(Import(ReadFile(std::string(SKELVANE_DOCIO_TEST_DATA) + "/caffeine_aromatic.mol"), "mMOL"), noErr);
    EXPECT_EQ(Formula(), "C8H10N4O2");
    for (SVObject* object : Drawing().KindList(SVObjectKind::Atom))
        if (auto* atom = static_cast<SVAtom*>(object); SVAtom::HasLabelText(atom))
            EXPECT_NE(atom->Label()->Text(), "NH") << "a nitrogen with " << atom->bonds.size() << " bonds";
    for (const SVCheckEntry& entry : Analysis_CheckEntries(Drawing()))
        ADD_FAILURE() << "a structure warning: " << entry.text;
}

namespace {

// A molfile of three carbons in a chain whose middle one carries the mass difference and the
// charge code of the atom block (3 is +1, 5 is -1), and no valence field: the file leaves its
// hydrogens to the reader.
std::string MarkedPropane(int massDifference, int chargeCode) {
    return "propyl\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.0000    0.5000    0.0000 C  " + std::to_string(massDifference) + "  " + std::to_string(chargeCode) +
           "  0  0  0  0  0  0  0  0  0  0\n"
           "    2.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0\n  2  3  1  0\nM  END\n";
}

} // namespace

// A charged or labelled carbon read from a molfile, on a page without charge symbols, shows its
// charge or mass number in a label, and the label keeps the carbon's hydrogens: "C+" would be a
// carbon without any (the isopropyl cation read as C3H6+).
TEST_F(ImportByType, AMarkedCarbonsLabelKeepsItsHydrogens) {
    const struct {
        int massDifference, chargeCode;
        const char* label;
        const char* formula;
    } cases[] = {
        {0, 3, "CH+", "C3H7+"},
        {0, 5, "CH-", "C3H7-"},
        {1, 0, "13CH2", "C213CH8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        document_ = NewDocument(30);
        ASSERT_EQ(Import(MarkedPropane(c.massDifference, c.chargeCode), "mMOL"), noErr);
        std::vector<std::string> labels;
        for (SVObject* object : Drawing().KindList(SVObjectKind::Atom))
            if (auto* atom = static_cast<SVAtom*>(object); atom->Label()) labels.push_back(atom->Label()->Text());
        EXPECT_EQ(labels, std::vector<std::string>{c.label});
        EXPECT_EQ(Formula(), c.formula);
    }
}

// The charge a molfile gives a heteroatom is shown in its label with the sign raised: in the
// formula face alone a sign is raised only after a symbol, and a label drawn to the left of its
// atom reads with the sign first ("+H3N", "-O"), where it would drop to full size on the baseline.
TEST_F(ImportByType, AChargeReadIntoALabelKeepsItsSignRaised) {
    const std::string file = "salt\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "   -1.0000    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
                             "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    2.0000    0.5000    0.0000 O   0  5  0  0  0  0  0  0  0  0  0  0\n"
                             "  1  2  1  0\n  1  3  1  0\n  3  4  1  0\nM  END\n";
    document_ = NewDocument(30);
    ASSERT_EQ(Import(file, "mMOL"), noErr);
    std::map<std::string, uint8_t> signFaces; // label text -> face of its last character
    for (SVObject* object : Drawing().KindList(SVObjectKind::Atom)) {
        auto* atom = static_cast<SVAtom*>(object);
        if (!atom->Label()) continue;
        const std::string& text = atom->Label()->Text();
        uint8_t face = 0;
        for (const SVLabelRun& run : atom->Label()->Runs())
            if (run.start < static_cast<int32_t>(text.size())) face = run.face;
        signFaces[text] = static_cast<uint8_t>(face & 0x60);
    }
    EXPECT_EQ(signFaces, (std::map<std::string, uint8_t>{{"NH3+", 0x40}, {"O-", 0x40}}));
    EXPECT_EQ(Formula(), "C2H7NO");
}

// An SMD file of the kind this program writes: the atom lines carry the charge, the radical and
// the isotope, and the label block names the labels the drawing shows, without their signs (the
// page drew the charges as symbols beside the labels).
std::string SmdFile(const std::string& atoms, int bonds, const std::string& bondLines, int atomCount,
                    const std::string& coordinates, const std::string& labels, int labelCount) {
    return ">STRT item\n>DTCR Skelvane       0 31-DEC-26 13:51:54\n>CT  " + std::to_string(atomCount + bonds + 1) +
           "\n" + std::to_string(atomCount) + " " + std::to_string(bonds) + " (A2,5I2) (2I4,4I2)\n" + atoms +
           bondLines + ">CO   Points " + std::to_string(atomCount + 1) + "\n4 (2I8)\n" + coordinates +
           ">LB " + std::to_string(labelCount + 1) + "\n" + std::to_string(labelCount) + " (I3,X,A)\n" + labels;
}

// Charges, radicals and isotopes of an SMD file survive the labels of its label block, on opening
// and on a save as SMD opened again: methoxide's "O" and methylammonium's "NH3" were read as the
// neutral labels they spell, the charges of the atom lines lost.
TEST_F(ImportByType, SmdChargesRadicalsAndIsotopesOutliveTheirLabels) {
    const struct {
        const char* name;
        std::string file;
        const char* formula;
        int radicals;
    } cases[] = {
        {"methoxide", SmdFile("C  3 0 0 0 0\nO  0 0-1 0 0\n", 1, "   1   2 1\n", 2,
                              "       0       0       0\n   15000       0       0\n", "  2:O\n", 1),
         "CH3O-", 0},
        {"methylammonium", SmdFile("C  3 0 0 0 0\nN  3 0 1 0 0\n", 1, "   1   2 1\n", 2,
                                   "       0       0       0\n   15000       0       0\n", "  2:NH3\n", 1),
         "CH6N+", 0},
        {"methoxyl radical of carbon 13", SmdFile("C  3 0 0 0 1\nO  0 0 0 1 0\n", 1, "   1   2 1\n", 2,
                                   "       0       0       0\n   15000       0       0\n", "  2:O\n", 1),
         "13CH3O\x95", 1},
    };
    Export_InstallServices(); // the writers of the exports, as the program starts
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document_ = NewDocument(30);
        ASSERT_EQ(Import(c.file, "cSmd"), noErr);
        EXPECT_EQ(Formula(), c.formula) << "opened";
        const auto radicals = [&] {
            int n = 0;
            for (SVObject* object : Drawing().KindList(SVObjectKind::Atom)) {
                const auto* atom = static_cast<SVAtom*>(object);
                n += atom->radical != 0 ||
                     (atom->Label() && atom->Label()->Text().find('\x95') != std::string::npos);
            }
            return n;
        };
        EXPECT_EQ(radicals(), c.radicals) << "opened";

        std::string written;
        {
            VwOutStreamString stream(written);
            ASSERT_EQ(Document_ExportByType(TypeCode_FromText("cSmd"), Drawing_AllObjects(&Drawing(), false), stream,
                                            0, 0),
                      noErr);
        }
        document_ = NewDocument(30);
        ASSERT_EQ(Import(written, "cSmd"), noErr) << written;
        EXPECT_EQ(Formula(), c.formula) << "saved and opened again:\n" << written;
        EXPECT_EQ(radicals(), c.radicals) << "saved and opened again:\n" << written;
    }
}

// Atoms of a molfile whose symbol names no element ("Xx") keep the symbol as their label; the
// analysis cannot read that label and says so on each of those atoms, and the drawing's warning
// list, which marks them on the page, keeps those entries: it dropped every unreadable label's,
// so the page showed "Xx" unmarked while the formula left those atoms out.
TEST_F(ImportByType, AnUnknownElementSymbolIsMarkedAsAnUnreadableLabel) {
    const std::string file = "unknown\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                             "    1.5000    1.2990    0.0000 Xx  0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    0.7500    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    1.5000   -1.2990    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "   -0.7500   -0.0000    0.0000 Xx  0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "  2  1  1  0\n  2  3  1  0\n  2  4  1  0\nM  END\n";
    document_ = NewDocument(30);
    ASSERT_EQ(Import(file, "mMOL"), noErr);
    std::vector<std::string> labels;
    for (SVObject* object : Drawing().KindList(SVObjectKind::Atom))
        if (auto* atom = static_cast<SVAtom*>(object); atom->Label()) labels.push_back(atom->Label()->Text());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"NH2", "Xx", "Xx"}));
    const auto onUnknown = [](const auto& entries) {
        int n = 0;
        for (const auto& entry : entries) {
            auto* text = dynamic_cast<SVText*>(entry.object);
            n += entry.kind == 2 && text && text->Text() == "Xx" &&
                 entry.text.find("can't interpret this label") != std::string::npos;
        }
        return n;
    };
    SvSetSelection all(&Drawing(), 0, Drawing().CountObjects());
    ChemicalAnalysis analysis(all, true);
    EXPECT_EQ(onUnknown(analysis.Problems()), 2);
    Drawing().RebuildCheckErrors();
    EXPECT_EQ(onUnknown(Drawing().CheckList()), 2) << "the page marks both";
}

// Damaged files opened as a user opens them (by name, the content deciding the reader): each
// says what is wrong with it, in its reader's words where the file is of a kind the program
// reads; none opens as an empty document or with a bare error number.
TEST_F(ImportByType, DamagedFilesSayWhatIsWrong) {
    const std::string ct = "aspirin\n3 2\n    0.0000    0.0000    0.0000 C\n    1.5000    0.0000    0.0000 O\n"
                           "    3.0000    0.0000    0.0000 C\n1 2  1  1\n2 3  1  1\n";
    std::string noise; // bytes of no format, NULs among them
    uint32_t x = 12345;
    for (int i = 0; i < 600; ++i) {
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 24);
    }
    const std::string damaged = "Sorry, this file appears to be damaged.";
    struct Case {
        const char* name;
        std::string data;
        std::string message; // a part of the message
    } cases[] = {
        {"cut in the atoms.ct", ct.substr(0, 60), "at line 4:"},
        {"cut in the atoms.ct", ct.substr(0, 60), "Unexpected end of file."},
        {"cut in the last atom.ct", ct.substr(0, 90), "at line 5:"},
        {"noise.skc", noise, damaged},
        {"noise.tgf", noise, damaged},
        {"noise.svx", noise, "does not appear to be"},
        {"noise.mol", noise, "Problem reading"},
        {"noise.f1d", noise, "Unexpected end of file."},
        {"no spectrum.jdx", "##TITLE= nothing\n##JCAMP-DX= 4.24\n##END=\n", "contains no spectra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_ = NewDocument(30);
        Err_SetMessageText("");
        const std::string path = (std::filesystem::temp_directory_path() / c.name).string();
        std::ofstream(path, std::ios::binary) << c.data;
        VwFileSpec spec;
        spec.SetPath(path);
        const OSErr status = Document_OpenFile(document_.get(), spec, true, 0, true);
        std::remove(path.c_str());
        EXPECT_NE(status, noErr);
        EXPECT_EQ(Drawing().CountObjects(), 0);
        const std::string message = Err_GetMessageText(status);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.find("unexpected error"), std::string::npos) << message;
    }
    // Bytes of no text (a control byte before any line end) opened as a text format chosen by its
    // type (the Open dialog's type list): not a file of that type, not an error number.
    for (const char* type : {"mMOL", "SvCt", "msiM"}) {
        SCOPED_TRACE(type);
        document_ = NewDocument(30);
        const std::string path = (std::filesystem::temp_directory_path() / "noise.dat").string();
        std::ofstream(path, std::ios::binary) << "\x01" + noise;
        VwFileSpec spec;
        spec.SetPath(path);
        const OSErr status = Document_OpenFile(document_.get(), spec, true, TypeCode_FromText(type), true);
        std::remove(path.c_str());
        const std::string message = Err_GetMessageText(status);
        EXPECT_NE(message.find("not understood"), std::string::npos) << message;
        EXPECT_EQ(message.find('#'), std::string::npos) << message;
        EXPECT_EQ(Drawing().CountObjects(), 0);
    }
    // The file whole opens.
    document_ = NewDocument(30);
    const std::string path = (std::filesystem::temp_directory_path() / "whole.ct").string();
    std::ofstream(path, std::ios::binary) << ct;
    VwFileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(Document_OpenFile(document_.get(), spec, true, 0, true), noErr);
    std::remove(path.c_str());
    EXPECT_EQ(Atoms(), 3u);
}
