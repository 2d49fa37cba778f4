// A reaction file of another program (RDKit wrote esterification.rxn: acetic acid + ethanol ->
// ethyl acetate + water, no charges) opened into a document: the "+" signs laid out between the
// components belong to no atom, so the reaction stays neutral in its formula, its SMILES and the
// reaction file and molfile written from it, after each further round trip through the reaction
// file, and through the sketch and transportable graph formats. tools/refs/reaction_rdkit.py
// stores what RDKit reads from the written files (SKELVANE_UPDATE_CLIPBOARD_REFS=1 writes them
// instead of comparing).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/ExportByType.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "docio/ImportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/selection/DrawingSelections.h"
#include "drawing/BondGeometry.h"
#include "framework/FontManager.h"
#include "framework/portable/Stream.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "document/SVAtom.h"
#include "graphics/ChargeSymbolMap.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/SettingsRecord.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int16_t ReadTable(bool* force, std::string* text) {
    *text = ReadFile(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return 0;
}

std::string DataPath(const std::string& name) {
    return std::string(SKELVANE_CLIPBOARD_TEST_DATA) + "/" + name;
}

// The text with the date left out of each molfile header's program line ("  Skelvane" and the
// date and time).
std::string WithoutDates(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("  Skelvane", 0) == 0) line = "  Skelvane";
        out += line + "\n";
    }
    return out;
}

class ReactionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        Elements_SetHost(host);
        Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0);
        kvCore_Init();
        Selections_Install();
        Analysis_Install();
        BondGeometry_Install();
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Graphics_RegisterTypes();
        Font_Init();
        Export_InstallServices();
        ExportOptions_SetEOL(2);
        Settings_InstallDocumentDefaults();
    }
    void TearDown() override {
        document_.reset();
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    // A fresh document holding the reaction file's reaction, pasted (mode 0) or opened as a whole
    // document that takes the file's bond length (as File > Open does).
    void Open(const std::string& rxn, int mode = 0) {
        document_ = std::make_unique<Document>();
        document_->SuspendUndo();
        ASSERT_EQ(Document_ImportStream(document_->CurrentDrawing(), rxn, "item", TypeCode_Make("mRXN"),
                                        false, mode),
                  noErr);
    }
    SvSelection& All() { return *Drawing_AllObjects(document_->CurrentDrawing(), true); }
    std::string Formula() {
        ChemicalAnalysis analysis(All(), false);
        std::string text, faces;
        analysis.GetFormula(text, faces);
        return text;
    }
    // The atoms the charge-symbol map gives a charge.
    int ChargedAtoms() {
        SVChargeSymbolMap* map = Selection_ChargeSymbolMap(All());
        int n = 0;
        if (map)
            for (SVObject* atom : document_->CurrentDrawing()->KindList(SVObjectKind::Atom))
                n += map->TotalCharge(atom) != 0;
        return n;
    }
    std::string Export(const char* code) {
        std::string out;
        VwOutStreamString stream(out);
        EXPECT_EQ(Document_ExportByType(TypeCode_FromText(code),
                                        Drawing_AllObjects(document_->CurrentDrawing(), false), stream, 0, 0),
                  noErr)
            << code;
        return out;
    }

    std::unique_ptr<Document> document_;
};

// RDKit's answers: name <TAB> reaction or molecule SMILES.
std::map<std::string, std::string> RDKitAnswers() {
    std::map<std::string, std::string> answers;
    std::istringstream in(ReadFile(DataPath("reaction_rdkit.txt")));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        answers[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return answers;
}

TEST_F(ReactionFileTest, TheReactionsPlusSignsChargeNoAtomThroughEveryRoundTrip) {
    const std::string source = ReadFile(DataPath("esterification.rxn"));
    ASSERT_FALSE(source.empty());
    const bool update = std::getenv("SKELVANE_UPDATE_CLIPBOARD_REFS") != nullptr;
    std::string rxn = source;
    for (int round = 0; round < 3; ++round) {
        Open(rxn);
        SCOPED_TRACE("round " + std::to_string(round));
        size_t pluses = 0;
        for (SVObject* object : document_->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* text = dynamic_cast<SVText*>(object);
                text && !text->OwnerAtom() && text->Characters() == "+")
                ++pluses;
        EXPECT_EQ(pluses, 2u) << "a plus between the reactants and one between the products";
        EXPECT_EQ(ChargedAtoms(), 0);
        EXPECT_EQ(Formula(), "C8H20O6");
        const std::string smiles = All().SmilesText();
        EXPECT_EQ(smiles.find('+'), std::string::npos) << smiles;
        const std::string mol = Export("mMOL");
        EXPECT_EQ(mol.find("M  CHG"), std::string::npos) << mol;
        const std::string written = Export("mRXN");
        ASSERT_EQ(written.rfind("$RXN", 0), 0u) << written;
        EXPECT_EQ(written.find("M  CHG"), std::string::npos) << written;
        if (round == 0) {
            if (update) {
                std::ofstream(DataPath("reaction_export.rxn"), std::ios::binary) << WithoutDates(written);
                std::ofstream(DataPath("reaction_export.mol"), std::ios::binary) << WithoutDates(mol);
            } else {
                EXPECT_EQ(WithoutDates(written), ReadFile(DataPath("reaction_export.rxn")))
                    << "the written reaction file is the one RDKit read";
                EXPECT_EQ(WithoutDates(mol), ReadFile(DataPath("reaction_export.mol")));
            }
        }
        rxn = written;
    }
    // What RDKit read from the written files: the source's reaction, no atom charged.
    const auto answers = RDKitAnswers();
    ASSERT_EQ(answers.count("source") + answers.count("source_molecules"), 2u);
    EXPECT_EQ(answers.at("source"), "CC(=O)O.CCO>>CCOC(C)=O.O");
    EXPECT_EQ(answers.at("reaction_export.rxn"), answers.at("source"));
    EXPECT_EQ(answers.at("reaction_export.mol"), answers.at("source_molecules"));
}

// Opened as a whole document the drawing takes the file's own bond length, twice the default
// here: the pluses stand beyond the reach that bond length gives.
TEST_F(ReactionFileTest, OpenedWholeTheReactionTakesTheFilesBondLengthAndStaysNeutral) {
    Open(ReadFile(DataPath("esterification.rxn")), kImportWholeDocument | kImportKeepPosition);
    EXPECT_GT(document_->CurrentDrawing()->Setting(SVSettingId::BondLength).doubleValue, 800);
    EXPECT_EQ(ChargedAtoms(), 0);
    EXPECT_EQ(Formula(), "C8H20O6");
}

// The reaction opened from the reaction file, saved as a sketch and as a transportable graph and
// opened from those again and again, stays neutral: its "+" signs keep their places.
TEST_F(ReactionFileTest, SketchAndGraphRoundTripsKeepTheReactionNeutral) {
    for (const char* type : {"mSKC", "mTGF"}) {
        SCOPED_TRACE(type);
        Open(ReadFile(DataPath("esterification.rxn")));
        for (int round = 0; round < 2; ++round) {
            const std::string bytes = Export(type);
            ASSERT_FALSE(bytes.empty());
            document_ = std::make_unique<Document>();
            document_->SuspendUndo();
            ASSERT_EQ(Document_ImportStream(document_->CurrentDrawing(), bytes, "item",
                                            TypeCode_FromText(type), false, 0),
                      noErr);
            EXPECT_EQ(ChargedAtoms(), 0) << "round " << round;
            EXPECT_EQ(Formula(), "C8H20O6") << "round " << round;
        }
    }
}

// A solvent drawn under the arrow of the opened reaction (a cyclohexane below the shaft, between
// its two ends) is a condition of the reaction: the reaction file keeps two reactants and two
// products, and RDKit reads the source's reaction, not the ring as a further product.
TEST_F(ReactionFileTest, AStructureUnderTheArrowIsNeitherReactantNorProduct) {
    Open(ReadFile(DataPath("esterification.rxn")));
    SVDrawing* drawing = document_->CurrentDrawing();
    SVArrow* arrow = nullptr;
    for (SVObject* object : drawing->KindList(SVObjectKind::Graphic))
        if (auto* a = dynamic_cast<SVArrow*>(object)) arrow = a;
    ASSERT_NE(arrow, nullptr);
    std::set<SVObject*> before;
    for (SVObject* atom : drawing->KindList(SVObjectKind::Atom)) before.insert(atom);
    const std::string ring = "\n  test\n\n  6  6  0  0  0  0  0  0  0  0999 V2000\n"
                             "    0.8660    0.5000    0.0000 C   0  0\n    0.0000    1.0000    0.0000 C   0  0\n"
                             "   -0.8660    0.5000    0.0000 C   0  0\n   -0.8660   -0.5000    0.0000 C   0  0\n"
                             "    0.0000   -1.0000    0.0000 C   0  0\n    0.8660   -0.5000    0.0000 C   0  0\n"
                             "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\n  4  5  1  0\n  5  6  1  0\n  6  1  1  0\n"
                             "M  END\n";
    ASSERT_EQ(Document_ImportStream(drawing, ring, "item", TypeCode_Make("mMOL"), false, 0), noErr);
    std::vector<SVAtom*> added;
    double top = 1e300, bottom = -1e300, y = 0, x = 0;
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom))
        if (!before.count(object)) {
            auto* atom = static_cast<SVAtom*>(object);
            added.push_back(atom);
            top = std::min(top, atom->position.y);
            bottom = std::max(bottom, atom->position.y);
            y += atom->position.y / 6;
            x += atom->position.x / 6;
        }
    ASSERT_EQ(added.size(), 6u);
    // Its centre one ring height below the shaft's middle.
    const double toY = (arrow->first.y + arrow->second.y) / 2 + (bottom - top) - y;
    const double toX = (arrow->first.x + arrow->second.x) / 2 - x;
    for (SVAtom* atom : added) atom->MoveTo(DPoint{atom->position.y + toY, atom->position.x + toX});
    const std::string written = Export("mRXN");
    ASSERT_EQ(written.rfind("$RXN", 0), 0u) << written;
    std::istringstream lines(written);
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 6), "  2  2") << written;
    if (std::getenv("SKELVANE_UPDATE_CLIPBOARD_REFS") != nullptr)
        std::ofstream(DataPath("reaction_agent.rxn"), std::ios::binary) << WithoutDates(written);
    else
        EXPECT_EQ(WithoutDates(written), ReadFile(DataPath("reaction_agent.rxn")));
    const auto answers = RDKitAnswers();
    EXPECT_EQ(answers.at("reaction_agent.rxn"), answers.at("source"));
}

} // namespace
