// A document drawn with the program's own objects (the text layer's captions and labels, every
// bond kind of the document model) saved, opened and saved again, as a binary stream and as
// SVXML: the reopened document is the drawn one and the second save writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/ContractedLabelKinds.h"
#include "docio/ReactionMap.h"
#include "analysis/portable/ConnTable.h"
#include "clipboard/portable/ExportText.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "docio/tests/ReadStandIns.h"
#include "docio/tests/portable/TreeBytes.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/ImportByType.h"
#include "docio/SVXReadContext.h"
#include "docio/SpectrumImport.h"
#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "drawing/BondGeometry.h"
#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/TestSeams.h"
#include "document/ObjectServices.h"
#include "document/SVSettings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/AtomNumbers.h"
#include "graphics/Indicators.h"
#include "graphics/SVArrow.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVObjectTag.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSequence.h"
#include "graphics/SVSpline.h"
#include "graphics/SVTable.h"
#include "graphics/portable/GraphicTypes.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "layout/SDG_Run.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"
#include "shell/DocWindow.h"
#include "shell/TextStyleMenus.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
// The system headers name a function of their own AddAtom; the core's molecule means its own.
#undef AddAtom
#include "perception/kvCIPLabeler.h"
#include "perception/tests/kvCIPFixtures.h"

namespace {

int16_t ReadIsotopes(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

std::string Hex(const std::string& bytes, size_t at) {
    std::ostringstream out;
    for (size_t i = at > 8 ? at - 8 : 0; i < std::min(bytes.size(), at + 16); ++i)
        out << std::hex << std::setw(2) << std::setfill('0') << (static_cast<unsigned>(bytes[i]) & 0xFF) << ' ';
    return out.str();
}

void ExpectSameBytes(const std::string& actual, const std::string& expected, const char* what) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << what << ": first difference near " << Hex(actual, at) << "/ "
                                   << Hex(expected, at);
    EXPECT_EQ(actual.size(), expected.size()) << what;
}

// One line for every object of the drawing in drawing order, with what a user sees of it:
// positions to 1/16 twip (the stream keeps 1/3276.8), labels and captions with their runs, bond
// kinds and ends (a dative bond drawn from its second atom as the same bond from its first), the
// atom values.
// Double bonds with the side of their second line, chosen by the user (bit 0x08) or
// automatically (0x01 left, 0x02 centred), which both forms keep.
std::string Describe(SVDrawing& drawing) {
    std::ostringstream out;
    auto at = [](double v) { return std::llround(v * 16); };
    for (SVObject* object : drawing.Objects()) {
        if (object->Kind() == SVObjectKind::Group) continue;
        out << object->ID() << ' ';
        if (object->Kind() == SVObjectKind::Atom) {
            auto* a = static_cast<SVAtom*>(object);
            out << "atom " << at(a->position.y) << ',' << at(a->position.x) << " q" << int(a->charge) << " i"
                << a->isotope << " r" << int(a->radical) << " s" << a->stereoDescriptor << " n" << a->nodeType;
            if (a->Label()) out << " \"" << a->Label()->Text() << '"';
        } else if (object->Kind() == SVObjectKind::Bond) {
            auto* b = static_cast<SVBond*>(object);
            const bool reversed = b->order == 1 && b->displayType == 13;
            int32_t display = reversed ? 12 : b->displayType;
            out << "bond " << (reversed ? b->atom2 : b->atom1)->ID() << '-' << (reversed ? b->atom1 : b->atom2)->ID()
                << " o" << int(b->order) << " d" << display << " s"
                << b->stereoDescriptor;
            std::vector<int32_t> crossed;
            for (const SVBond* other : b->crossings) crossed.push_back(other->ID());
            std::sort(crossed.begin(), crossed.end());
            for (int32_t id : crossed) out << " crosses " << id;
        } else if (auto* text = dynamic_cast<SVText*>(object)) {
            out << "text \"" << text->Characters() << "\" " << at(text->Position().y) << ','
                << at(text->Position().x) << " j" << text->JustificationSetting();
            for (const TextStyleRun& run : text->StyleRuns())
                out << " [" << run.start << ' ' << run.font << ' ' << int(run.face) << ' ' << run.size << ']';
        } else if (auto* g = dynamic_cast<SVArrow*>(object)) {
            out << "graphic " << g->code << ' ' << at(g->first.y) << ',' << at(g->first.x) << ' ' << at(g->second.y)
                << ',' << at(g->second.x) << " u" << g->bracketUsage << " p" << g->repeatPattern << " f"
                << g->flipType << " c" << g->colorIndex;
        } else if (auto* curve = dynamic_cast<SVSpline*>(object)) {
            out << "curve " << curve->style << " c" << curve->colorIndex;
            for (const DPoint& p : curve->UsedPoints()) out << ' ' << at(p.y) << ',' << at(p.x);
        } else if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) {
            // The y values are compared on their own (SVXML keeps about four digits of them).
            const Spectrum& m = *spectrum->GetSpectrum();
            const DRect f = spectrum->Frame();
            out << "spectrum " << m.SpectrumClass() << ' ' << std::setprecision(17) << m.XSpacing() << ' ' << m.XLow()
                << " x" << m.XType() << " y" << m.YType() << " \"" << m.XUnitName() << "\" \"" << m.YUnitName()
                << "\" n" << m.PointCount() << " peaks " << m.PeakRanges().size() << ' ' << at(f.top) << ','
                << at(f.left) << ' ' << at(f.bottom) << ',' << at(f.right) << " c" << spectrum->GetColor();
        } else if (auto* picture = dynamic_cast<SVPictDesc*>(object)) {
            const DRect f = picture->Frame();
            const std::string bits = Picture_GetBits(picture->Picture());
            out << "picture " << bits.size() << " bytes " << std::hash<std::string>()(bits) << ' ' << at(f.top) << ','
                << at(f.left) << ' ' << at(f.bottom) << ',' << at(f.right);
        } else {
            out << "other";
        }
        for (SVObject* attached : Docio_AttachedInWriteOrder(*object))
            if (const SVObjectTag* tag = SVObjectTag::Of(attached))
                out << " tag \"" << tag->TagKind() << "\" " << tag->TagType() << " \"" << tag->StringValue() << "\" "
                    << tag->IntegerValue() << ' ' << tag->DoubleValue() << " t" << tag->Tracking() << " p"
                    << tag->Persistent() << " v" << tag->IsVisible();
        // The user group the object lies in (an atom or bond through its fragment).
        for (const SVObject* p = object->Parent(); p; p = p->Parent())
            if (p->IsGroup()) {
                out << " in group " << p->ID() << (p->IsFlaggedGroup() ? " integral" : "");
                break;
            }
        out << " visible " << object->IsVisible() << '\n';
    }
    return out.str();
}

class DrawnDocumentRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        savedRead_ = Docio_ReadServices();
        savedWriter_ = Docio_WriterHost();
        savedLabels_ = Objects_LabelServices();
        // What the program installs at start-up for reading and writing documents.
        Selections_Install();
        Analysis_Install();
        BondGeometry_Install();
        savedStyleFonts_ = Selection_Services().styleFonts;
        Selection_Services().styleFonts = TextStyle_StyleFonts; // as the menus install it
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Docio_ReadServices().makeContractedParser = Text_MakeContractedParser;
        Docio_ReadServices().isContractedParser = Text_IsContractedParser;
        Docio_ReadServices().analysisKinds = Analysis_ComponentKinds;
        kvIsotopeTableHost host;
        host.readIfNewer = ReadIsotopes;
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        kvCore_Init(); // the core's periodic table, as the program's start-up loads it
        SDG_InstallForStructRecords(); // structures read without positions are laid out
        drawn_ = std::make_unique<Document>();
        Document_ComputeExtent(drawn_.get()); // as its window gives it the page
        drawn_->SuspendUndo();
    }
    void TearDown() override {
        drawn_.reset();
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Docio_ReadServices() = savedRead_;
        Docio_WriterHost() = savedWriter_;
        Objects_LabelServices() = savedLabels_;
        Selection_Services().styleFonts = savedStyleFonts_;
    }

    SVDrawing& Drawn() { return *drawn_->CurrentDrawing(); }

    static std::string Save(Document& document) {
        std::string bytes;
        VwOutStreamString stream(bytes);
        EXPECT_EQ(Document_WriteSVXStream(Drawing_AllObjects(document.CurrentDrawing(), false), &stream, nullptr), 0);
        return bytes;
    }
    // Opened as the Open command does: by content, SVXML or binary.
    static std::unique_ptr<Document> Open(const std::string& bytes) {
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(ReadDocumentFromStream(document->CurrentDrawing(), &in, 0), 0);
        return document;
    }
    static std::string AsSVXML(const std::string& bytes) {
        SVXMemorySource source(bytes.data(), bytes.size());
        std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, true);
        std::string xml;
        EXPECT_TRUE(tree);
        if (tree) {
            EXPECT_EQ(Export_TreeText(TypeCode_Make("SvxM"), *tree, xml), 0);
        }
        return xml;
    }

    // Opens `rounds` copies of the stream with one to three bytes changed (at from + a place below
    // span, or anywhere when span is 0). Some open and some fail; a failed open leaves an empty
    // drawing when emptyOnFailure is set, and every opened document goes to check.
    static void ExpectMutatedStreamsOpenOrFail(const std::string& saved, uint32_t seed, int rounds, size_t from,
                                               size_t span, bool emptyOnFailure,
                                               const std::function<void(Document&, int)>& check = nullptr) {
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
        int opened = 0, failed = 0;
        for (int round = 0; round < rounds; ++round) {
            std::string bytes = saved;
            for (int k = 0, n = 1 + static_cast<int>(next() % 3); k < n; ++k)
                bytes[span ? from + next() % span : next() % bytes.size()] = static_cast<char>(next() & 0xFF);
            auto document = std::make_unique<Document>();
            document->SuspendUndo();
            VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
            const OSErr status = ReadDocumentFromStream(document->CurrentDrawing(), &in, 0);
            if (status != 0) {
                ++failed;
                if (emptyOnFailure) {
                    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0) << round << " status " << status;
                }
                continue;
            }
            ++opened;
            if (check) check(*document, round);
        }
        EXPECT_GT(opened, 0);
        EXPECT_GT(failed, 0);
    }

    SVAtom* Atom(double y, double x, SVObject* fragment = nullptr) {
        return Drawn().CreateAtom(DPoint{y, x}, fragment, -1);
    }
    // A label typed on the atom, placed automatically or by the alignment chosen.
    SVAtom* Labelled(SVAtom* atom, const std::string& characters, int32_t placement = NodeType::LabelAuto) {
        auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
        EXPECT_TRUE(label) << characters;
        if (label) label->SetText(characters);
        atom->nodeType = placement;
        return atom;
    }
    // A ring of six with alternating double bonds and labelled atoms on it (element labels with
    // hydrogens and charges), a chain of every single-bond style, every double-bond form and a
    // triple bond, and a caption of two lines and two runs grouped with the chain.
    void DrawAll() {
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i) {
            const double a = i * 3.14159265358979 / 3.0;
            ring.push_back(Atom(2000 + 300 * std::sin(a), 2000 + 300 * std::cos(a), ring.empty() ? nullptr : ring[0]->Parent()));
        }
        for (int i = 0; i < 6; ++i) Drawn().CreateBond(ring[i], ring[(i + 1) % 6], int8_t(i % 2 ? 1 : 2), 1, -1, -1, 0);
        ring_ = ring;
        SVAtom* hydroxy = Labelled(Atom(1700, 1700), "OH");
        hydroxy_ = hydroxy;
        Drawn().CreateBond(ring[2], hydroxy, 1, 7, -1, -1, 0);
        SVAtom* amine = Labelled(Atom(2300, 1700), "NH2", NodeType::LabelLeft);
        Drawn().CreateBond(ring[4], amine, 1, 1, -1, -1, 0);
        SVAtom* ammonium = Labelled(Atom(2000, 2600), "NH3+");
        Drawn().CreateBond(ring[0], ammonium, 1, 1, -1, -1, 0);
        SVAtom* oxide = Labelled(Atom(1700, 2300), "O-");
        Drawn().CreateBond(ring[1], oxide, 1, 1, -1, -1, 0);

        SVAtom* previous = Atom(4000, 500);
        const int8_t kinds[][2] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10},
                                   {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}, {1, 16}, {1, 17}, {2, 0},
                                   {2, 1}, {2, 2}, {2, 8}, {2, 9}, {2, 10}, {2, 0x12}, {2, 0x20},
                                   {2, 0x04}, {2, 0x40}, {3, 1}, {4, 1}};
        int step = 0;
        for (const auto& kind : kinds) {
            ++step;
            SVAtom* next = Atom(4000 + (step % 2) * 150, 500 + 260 * step, previous->Parent());
            Drawn().CreateBond(previous, next, kind[0], kind[1], -1, -1, 0);
            previous = next;
        }

        SVText* caption = Drawing_CreateText(&Drawn(), nullptr, -1);
        ASSERT_TRUE(caption);
        // The chain and the caption grouped, as integral.
        SVGroup* group = Drawn().CreateGroup(-1);
        ASSERT_TRUE(group);
        group->integral = 1;
        previous->Parent()->SetParentNoUndo(group);
        caption->SetParentNoUndo(group);
        caption->SetText("Compound 12\rfrom the amine");
        caption->SetPositionNoUndo(DPoint{3000, 2000});
        std::vector<TextStyleRun> runs = caption->StyleRuns();
        ASSERT_FALSE(runs.empty());
        TextStyleRun bold = runs.front();
        bold.start = 9;
        bold.face = 1;
        runs.push_back(bold);
        caption->SetStyleRuns(runs);
    }

    std::unique_ptr<Document> drawn_;
    std::vector<SVAtom*> ring_;
    SVAtom* hydroxy_ = nullptr;

private:
    SVXReadServices savedRead_;
    SVXWriterHost savedWriter_;
    SVLabelServices savedLabels_;
    void (*savedStyleFonts_)(SVObject*, std::set<int16_t>&) = nullptr;
};

TEST_F(DrawnDocumentRoundTrip, BinaryStreamGivesTheDrawingBackAndTheSameBytes) {
    DrawAll();
    const std::string drawn = Describe(Drawn());
    const std::string first = Save(*drawn_);
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    ExpectSameBytes(Save(*reopened), first, "second save");
}

// Through SVXML positions keep 1/100 point; the rest comes back as drawn, the sides of double
// bonds too (chosen automatically or by the user), and the reopened document saves the same SVXML.
// The text is the stored file that xmllint found well-formed (tools/refs/docio-svxml-wellformed.sh
// writes both again).
TEST_F(DrawnDocumentRoundTrip, SVXMLGivesTheDrawingBackAndTheSameText) {
    DrawAll();
    const std::string drawn = Describe(Drawn());
    const std::string xml = AsSVXML(Save(*drawn_));
    ASSERT_EQ(xml.compare(0, 5, "<?xml"), 0) << xml.substr(0, 40);
    const std::string stored = docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "drawn_document.svxml");
    if (const char* folder = std::getenv("SKELVANE_WRITE_DOCIO_REFS")) {
        std::ofstream(std::string(folder) + "/drawn_document.svxml", std::ios::binary) << xml;
    }
    EXPECT_EQ(xml, docio_test::ReadFile(stored));
    EXPECT_NE(docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "xmllint.txt"))
                  .find("drawn_document.svxml: ok\n"),
              std::string::npos);
    std::unique_ptr<Document> reopened = Open(xml);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    EXPECT_EQ(AsSVXML(Save(*reopened)), xml);
}

// A double bond with two neighbours at each end on both sides leaves its side to the one it
// was drawn with; opened from SVXML the second line stays on that side, as from the binary form
// (the automatic side was not written, and the bond came back centred and then turned over).
TEST_F(DrawnDocumentRoundTrip, ATiedDoubleBondKeepsItsSideThroughSVXML) {
    std::vector<SVBond*> doubles;
    for (const int8_t side : {0, 1}) {
        const double y = 1000 + 1000 * side;
        SVAtom* a = Atom(y, 1000);
        SVAtom* b = Atom(y, 1420, a->Parent());
        doubles.push_back(Drawn().CreateBond(a, b, 2, side, -1, -1, 0));
        for (const double dy : {-300.0, 300.0}) {
            Drawn().CreateBond(a, Atom(y + dy, 700, a->Parent()), 1, 1, -1, -1, 0);
            Drawn().CreateBond(b, Atom(y + dy, 1720, a->Parent()), 1, 1, -1, -1, 0);
        }
    }
    std::vector<int32_t> drawn;
    for (SVBond* bond : doubles) drawn.push_back(Bond_DrawnPlacement(*bond));
    ASSERT_EQ(drawn, (std::vector<int32_t>{0, 1})) << "each keeps the side it was drawn with";
    const std::string binary = Save(*drawn_);
    for (const std::string& saved : {binary, AsSVXML(binary)}) {
        std::unique_ptr<Document> reopened = Open(saved);
        std::vector<int32_t> opened;
        for (const int32_t id : {doubles[0]->ID(), doubles[1]->ID()}) {
            auto* bond = dynamic_cast<SVBond*>(reopened->CurrentDrawing()->FindObjectByID(id));
            ASSERT_TRUE(bond) << id;
            opened.push_back(Bond_DrawnPlacement(*bond));
        }
        EXPECT_EQ(opened, drawn) << saved.substr(0, 5);
    }
}

} // namespace

namespace {

const CSVXObject* FindRecord(const CSVXObject& in, uint16_t tag, int32_t id) {
    if (const CSVXObject* found = in.FindChild(tag, id)) return found;
    for (const auto& child : in.GetChildren())
        if (const CSVXObject* found = FindRecord(*child.second, tag, id)) return found;
    return nullptr;
}

// A formula label is written with the structure it stands for inside its node: a node for
// each of its atoms, its inner bonds, and a connection point with its bond for each bond drawn
// to the label, the connections in order; the inner IDs lie above the document's and are the
// same in two saves. Opened again, the drawing is the drawn one, the label holding its atoms,
// and so it is after one more save and open, which writes the same bytes again.
TEST_F(DrawnDocumentRoundTrip, FormulaLabelsAreWrittenWithTheirStructure) {
    DrawAll();
    SVAtom* carboxyl = Labelled(Atom(1000, 2300), "CO2H");
    Drawn().CreateBond(ring_[1], carboxyl, 1, 1, -1, -1, 0);
    SVAtom* methyl = Atom(700, 2600, carboxyl->Parent());
    Drawn().CreateBond(carboxyl, methyl, 2, 1, -1, -1, 0);
    const std::string drawn = Describe(Drawn());
    const std::string first = Save(*drawn_);
    EXPECT_EQ(Save(*drawn_), first);

    OSErr status = 0;
    std::unique_ptr<CSVXObject> tree = docio_test::ReadTree(first, &status);
    ASSERT_EQ(status, 0);
    // An element label writes the element and hydrogens it reads as.
    const CSVXObject* oxygen = FindRecord(*tree, SVXObj::Node, hydroxy_->ID());
    ASSERT_TRUE(oxygen);
    EXPECT_EQ(oxygen->GetPropertyValue(SVXProp::Element), 8u);
    EXPECT_EQ(oxygen->GetPropertyValue(SVXProp::NumHydrogens), 1u);
    const CSVXObject* node = FindRecord(*tree, SVXObj::Node, carboxyl->ID());
    ASSERT_TRUE(node);
    const auto inner = node->ChildrenOfTag(SVXObj::Fragment);
    ASSERT_EQ(std::distance(inner.begin(), inner.end()), 1);
    const CSVXObject& fragment = *inner.begin()->second;
    EXPECT_GT(fragment.ID(), drawn_->GetMaxObjectID());
    std::vector<int32_t> elements, connections;
    for (const auto& n : fragment.ChildrenOfTag(SVXObj::Node)) {
        if (n.second->GetPropertyValue(SVXProp::NodeType) == 12) {
            connections.push_back(n.second->ID());
            EXPECT_FALSE(n.second->HasProperty(SVXProp::p));
        } else {
            elements.push_back(n.second->HasProperty(SVXProp::Element)
                                   ? static_cast<int32_t>(n.second->GetPropertyValue(SVXProp::Element)) : 6);
            EXPECT_TRUE(n.second->HasProperty(SVXProp::p));
        }
    }
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, (std::vector<int32_t>{6, 8, 8}));
    EXPECT_EQ(connections.size(), 2u) << "one for each bond drawn to the label";
    const auto* order = fragment.FindPropertyAs<CSVXINT32Array>(SVXProp::ConnectionOrder);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->Values(), connections);
    int connectionBonds = 0, doubles = 0;
    for (const auto& b : fragment.ChildrenOfTag(SVXObj::Bond)) {
        const auto begin = static_cast<int32_t>(b.second->GetPropertyValue(SVXProp::B));
        if (std::find(connections.begin(), connections.end(), begin) == connections.end()) continue;
        ++connectionBonds;
        doubles += b.second->HasProperty(SVXProp::Order) && b.second->GetPropertyValue(SVXProp::Order) == 2;
    }
    EXPECT_EQ(connectionBonds, 2);
    EXPECT_EQ(doubles, 1) << "the double bond drawn to the label is written on its connection bond";

    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    SVAtom* back = dynamic_cast<SVAtom*>(reopened->CurrentDrawing()->FindObjectByID(carboxyl->ID()));
    ASSERT_TRUE(back && back->Label());
    auto* parser = dynamic_cast<LabelParser*>(back->Label()->Parser());
    ASSERT_TRUE(parser);
    EXPECT_EQ(parser->Fragment().atoms.size(), 3u);
    // Each bond drawn to the label is tied to the connection point it stands for: the one whose
    // inner atom is bonded the same way (the double bond to the methyl).
    auto* contracted = dynamic_cast<LabelParserContracted*>(parser);
    ASSERT_TRUE(contracted);
    ASSERT_EQ(contracted->AttachmentMap().size(), 2u);
    for (const auto& [point, crossing] : contracted->AttachmentMap()) {
        ASSERT_TRUE(point && crossing && !point->bonds.empty());
        EXPECT_EQ(point->bonds.front()->order, crossing->order) << "connection point " << point->ID();
    }
    const auto* firstOrdering = FindRecord(*tree, SVXObj::Node, carboxyl->ID())->FindPropertyAs<CSVXINT32Array>(SVXProp::BondOrdering);
    ASSERT_TRUE(firstOrdering);

    // Saved again, the label writes the structure it holds, and the drawing still comes back;
    // from the reopened document on the bytes stay the same (the first save gave the label's
    // structure fresh IDs, which the reopened document keeps).
    const std::string second = Save(*reopened);
    std::unique_ptr<CSVXObject> secondTree = docio_test::ReadTree(second, &status);
    ASSERT_EQ(status, 0);
    const auto* secondOrdering =
        FindRecord(*secondTree, SVXObj::Node, carboxyl->ID())->FindPropertyAs<CSVXINT32Array>(SVXProp::BondOrdering);
    ASSERT_TRUE(secondOrdering) << "the held structure writes the order of the bonds drawn to it";
    EXPECT_EQ(secondOrdering->Values(), firstOrdering->Values());
    std::unique_ptr<Document> again = Open(second);
    EXPECT_EQ(Describe(*again->CurrentDrawing()), drawn);
    ExpectSameBytes(Save(*again), second, "saved after the second open");
    auto* held = dynamic_cast<LabelParserContracted*>(back->Label()->Parser());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetStatus(), 0) << "the carboxyl's analysis finds nothing wrong";
}

// A contracted label read from another program's file takes as its parser's kind the first
// problem that the analysis finds in the structure it holds: a carbon with five bonds among the
// label's atoms is a valence problem (kind 1), which the drawing's structure warnings then show
// on the label; a sound structure gives 0 and no warning.
TEST_F(DrawnDocumentRoundTrip, AContractedLabelTakesTheKindOfTheProblemsInItsStructure) {
    struct Case {
        const char* name;
        int extraCarbons; // bonded to the inner carbon besides its neighbour and the connection
        int32_t kind;
    };
    const Case cases[] = {{"ethyl", 0, 0}, {"carbon with five bonds", 3, AnalysisKind::Valence}};
    for (const Case& c : cases) {
        docio_test::Bytes b = standin::Begin();
        b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, standin::PointAt(100, 100));
        b.prop16(SVXProp::NodeType, 7).prop(SVXProp::GenericNickname, docio_test::Bytes().u16(0).raw("Et").str());
        b.object(SVXObj::Fragment, 10).prop(SVXProp::ConnectionOrder, docio_test::Bytes().u32(11).str());
        b.object(SVXObj::Node, 11).prop(SVXProp::p, standin::PointAt(105, 105)).end();
        b.object(SVXObj::Node, 12).prop(SVXProp::p, standin::PointAt(105, 125)).end();
        b.object(SVXObj::Node, 13).prop16(SVXProp::NodeType, 12).end();
        b.object(SVXObj::Bond, 14).prop32(SVXProp::B, 11).prop32(SVXProp::E, 12).end();
        b.object(SVXObj::Bond, 15).prop32(SVXProp::B, 13).prop32(SVXProp::E, 11).end();
        for (int i = 0; i < c.extraCarbons; ++i) {
            const auto id = static_cast<uint32_t>(20 + 2 * i);
            b.object(SVXObj::Node, id).prop(SVXProp::p, standin::PointAt(90 + 10 * i, 95)).end();
            b.object(SVXObj::Bond, id + 1).prop32(SVXProp::B, 11).prop32(SVXProp::E, id).end();
        }
        b.end().end();
        std::unique_ptr<Document> read = Open(standin::End(b));
        auto* atom = dynamic_cast<SVAtom*>(read->CurrentDrawing()->FindObjectByID(3));
        ASSERT_TRUE(atom && atom->Label()) << c.name;
        auto* parser = dynamic_cast<LabelParserContracted*>(atom->Label()->Parser());
        ASSERT_TRUE(parser) << c.name;
        EXPECT_EQ(parser->GetStatus(), c.kind) << c.name;
        // The structure warnings of the opened drawing show the label's problem.
        ChemicalAnalysis* analysis = Analysis_OfDrawing(read->CurrentDrawing());
        ASSERT_TRUE(analysis) << c.name;
        const AnalysisProblem* problem = analysis->FirstProblemOf(atom->LabelObject());
        EXPECT_EQ(problem ? problem->kind : 0, c.kind) << c.name;
    }
}

} // namespace

namespace {

// A stream whose font table names one font (stored as number 77) and whose caption uses it.
std::string CaptionInNamedFont(const std::string& name) {
    docio_test::Bytes table;
    table.u16(0).u16(1).u16(77).u16(1252).u16(static_cast<unsigned>(name.size()));
    const std::string fonts = table.str() + name;
    docio_test::Bytes text;
    text.u16(1).u16(0).u16(77).u16(0).u16(240).u16(3);
    docio_test::Bytes b;
    b.header().object(SVXObj::Document, 0).prop(SVXProp::FontTable, fonts).object(SVXObj::Page, 1);
    b.object(SVXObj::Text, 2).prop(SVXProp::Text, text.str() + "Named").prop(SVXProp::p, standin::PointAt(100, 100));
    return b.end().end().end().str();
}

// Fonts are saved by their family names and found by them on opening, so a text keeps its font
// where the families are numbered otherwise; a name not known here gives font 5, and a font
// stored without a name keeps its number.
TEST_F(DrawnDocumentRoundTrip, FontsAreSavedAndFoundByTheirNames) {
    if (Font_FamilyNumbers().size() < 3) {
        ASSERT_EQ(Font_Init(), noErr);
    }
    int16_t family = -1;
    std::string name;
    for (int16_t number : Font_FamilyNumbers()) {
        std::string n;
        Font_GetFontName(n, number);
        if (number >= kFirstEnumeratedFont && number != kFontInterface && !n.empty() &&
            Font_GetFontNumber(n, -1) == number) {
            family = number;
            name = n;
            break;
        }
    }
    ASSERT_NE(family, -1) << "Wine enumerates families beyond the fixed ones";

    SVText* caption = Drawing_CreateText(&Drawn(), nullptr, -1);
    ASSERT_TRUE(caption);
    caption->SetText("In a family");
    std::vector<TextStyleRun> runs = caption->StyleRuns();
    ASSERT_FALSE(runs.empty());
    runs.front().font = family;
    caption->SetStyleRuns(runs);
    const std::string saved = Save(*drawn_);
    EXPECT_NE(saved.find(name), std::string::npos) << "the font table names the family";
    std::unique_ptr<Document> reopened = Open(saved);
    const auto texts = reopened->CurrentDrawing()->KindList(SVObjectKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(static_cast<SVText*>(texts.front())->StyleRuns().front().font, family);

    struct Case {
        std::string name;
        int16_t font;
    } cases[] = {{name, family}, {"No Such Family Here", 5}, {"", 77}};
    for (const Case& c : cases) {
        std::unique_ptr<Document> opened = Open(CaptionInNamedFont(c.name));
        const auto found = opened->CurrentDrawing()->KindList(SVObjectKind::Text);
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(static_cast<SVText*>(found.front())->StyleRuns().front().font, c.font) << c.name;
    }
}

} // namespace

namespace {

// A node of element data alone (another program's file) opens as a label that the label reader
// reads back as the node's element, mass number and charge; one with its hydrogens recorded is
// parsed on open. The label is in the drawing's label style (font, size, formula face; the mass
// number raised before it). Its text is saved, and opens again the same.
TEST_F(DrawnDocumentRoundTrip, LabelsMadeFromElementDataReadBackAsTheirValues) {
    struct Case {
        const char* name;
        std::string properties;
        int32_t element, isotope, charge;
        bool parsedOnOpen;
        const char* text;
    } cases[] = {
        {"ammonium", docio_test::Bytes().prop16(SVXProp::Element, 7).prop16(SVXProp::NumHydrogens, 4)
                         .prop(SVXProp::Charge, "\x01").str(), 7, 0, 1, true, "NH4+"},
        {"sulfide", docio_test::Bytes().prop16(SVXProp::Element, 16).prop(SVXProp::Charge, "\xFE").str(), 16, 0, -2,
         false, "S2-"},
        {"oxygen-18 hydroxide", docio_test::Bytes().prop16(SVXProp::Element, 8).prop16(SVXProp::Isotope, 18)
                                    .prop16(SVXProp::NumHydrogens, 1).prop(SVXProp::Charge, "\xFF").str(), 8, 18, -1, true,
         "18OH-"},
        {"oxygen-18 oxide", docio_test::Bytes().prop16(SVXProp::Element, 8).prop16(SVXProp::Isotope, 18)
                                .prop(SVXProp::Charge, "\xFE").str(), 8, 18, -2, false, "18O2-"},
        {"carbon-13 methane", docio_test::Bytes().prop16(SVXProp::Element, 6).prop16(SVXProp::Isotope, 13)
                                  .prop16(SVXProp::NumHydrogens, 4).str(), 6, 13, 0, true, "13CH4"},
        {"nitrogen-15 amide", docio_test::Bytes().prop16(SVXProp::Element, 7).prop16(SVXProp::Isotope, 15)
                                  .prop16(SVXProp::NumHydrogens, 2).prop(SVXProp::Charge, "\xFF").str(), 7, 15, -1, true,
         "15NH2-"},
        {"oxygen-18 water", docio_test::Bytes().prop16(SVXProp::Element, 8).prop16(SVXProp::Isotope, 18)
                                .prop16(SVXProp::NumHydrogens, 2).str(), 8, 18, 0, true, "18OH2"},
    };
    for (const Case& c : cases) {
        docio_test::Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
        b.object(SVXObj::Node, 3).prop(SVXProp::p, standin::PointAt(10, 10)).raw(c.properties).end();
        std::unique_ptr<Document> opened = Open(b.end().end().end().str());
        auto* atom = dynamic_cast<SVAtom*>(opened->CurrentDrawing()->FindObjectByID(3));
        ASSERT_TRUE(atom && atom->Label()) << c.name;
        EXPECT_EQ(atom->Label()->Text(), c.text) << c.name;
        EXPECT_EQ(atom->isotope, 0) << c.name << ": the label carries the mass number";
        const auto* text = dynamic_cast<const SVText*>(atom->Label()->Object());
        ASSERT_TRUE(text && !text->StyleRuns().empty()) << c.name;
        const SVDrawing& drawing = *opened->CurrentDrawing();
        const size_t body = c.isotope == 0 ? 0 : std::to_string(c.isotope).size();
        for (const TextStyleRun& run : text->StyleRuns()) {
            EXPECT_EQ(run.font, drawing.Setting(SVXProp::LabelFont).intValue) << c.name;
            EXPECT_EQ(run.size, drawing.Setting(SVXProp::LabelSize).doubleValue) << c.name;
            const uint8_t script = run.face & 0x60;
            if (size_t(run.start) == body) {
                EXPECT_EQ(script, 0x60) << c.name << ": the symbol and counts in the formula face";
            } else {
                EXPECT_EQ(script, 0x40) << c.name << ": mass number and counted charge raised";
            }
        }
        auto* parser = dynamic_cast<LabelParserDerived*>(atom->Label()->Parser());
        EXPECT_EQ(parser != nullptr, c.parsedOnOpen) << c.name;
        if (!parser) {
            atom->Label()->SetParser(Objects_LabelServices().makeParser(atom));
            parser = dynamic_cast<LabelParserDerived*>(atom->Label()->Parser());
        }
        ASSERT_TRUE(parser) << c.name;
        EXPECT_EQ(parser->GetStatus(), 0) << c.name << " \"" << atom->Label()->Text() << '"';
        ASSERT_EQ(parser->Fragment().atoms.size(), 1u) << c.name;
        const LabelAtom& read = parser->Fragment().atoms[0];
        EXPECT_EQ(read.atomicNumber, c.element) << c.name;
        EXPECT_EQ(read.charge, c.charge) << c.name;
        if (c.isotope != 0) {
            EXPECT_EQ(read.isotope, c.isotope) << c.name;
        }
        const std::string saved = Save(*opened);
        std::unique_ptr<Document> again = Open(saved);
        auto* reread = dynamic_cast<SVAtom*>(again->CurrentDrawing()->FindObjectByID(3));
        ASSERT_TRUE(reread && reread->Label()) << c.name;
        EXPECT_EQ(reread->Label()->Text(), c.text) << c.name;
        ExpectSameBytes(Save(*again), saved, c.name);
    }
}

} // namespace

namespace {

// Every graphic type code (but the bracket pairs, which a reader splits) on a page of its own
// place, a bracket with its polymer settings, and two curves: an open dashed one with an
// arrowhead and a closed filled one; the first arrow and the first curve grouped. The dashed bold
// arcs (121 to 124) carry two line types, which SVXML names in one attribute.
void DrawGraphics(SVDrawing& drawing) {
    Graphics_RegisterTypes();
    for (int32_t code = 0; code <= 128; ++code) {
        if (code >= 39 && code <= 41) continue;
        const double y = 200 + 300 * (code / 12), x = 200 + 400 * (code % 12);
        SVArrow* graphic = Drawing_CreateGraphic(&drawing, code);
        ASSERT_TRUE(graphic) << code;
        graphic->SetPoints(DPoint{y, x}, DPoint{y + 150, x + 250});
        if (code == 74) {
            graphic->bracketUsage = 3;
            graphic->repeatPattern = 1;
            graphic->flipType = 2;
        }
    }
    const struct {
        uint16_t style;
        std::vector<DPoint> points;
    } curves[] = {
        {CurveStyle::Dashed | CurveStyle::ArrowAtEnd,
         {{4000, 100}, {4000, 200}, {3900, 300}, {4100, 500}, {4300, 700}, {4200, 800}, {4200, 900}}},
        {CurveStyle::Closed | CurveStyle::Filled,
         {{5000, 1000}, {5000, 1100}, {4800, 1300}, {5200, 1500}, {5400, 1700}, {5300, 1800}, {5300, 1900}}},
    };
    SVGroup* group = drawing.CreateGroup(-1);
    ASSERT_TRUE(group);
    drawing.KindList(SVObjectKind::Graphic).front()->SetParentNoUndo(group);
    for (const auto& c : curves) {
        SVSpline* curve = Drawing_CreateSpline(&drawing);
        ASSERT_TRUE(curve);
        curve->style = c.style;
        curve->SetPoints(c.points);
        if (&c == &curves[0]) curve->SetParentNoUndo(group);
    }
}

// Graphics and curves saved and opened are the drawn ones, with their codes, points, bracket
// settings, curve types, colours and order, and the second save writes the same bytes.
TEST_F(DrawnDocumentRoundTrip, GraphicsAndCurvesComeBackAsDrawn) {
    DrawGraphics(Drawn());
    // Saved first: the save brings the drawing up to date, the SRU bracket's indicator tags too.
    const std::string first = Save(*drawn_);
    const std::string drawn = Describe(Drawn());
    ASSERT_EQ(Drawn().KindList(SVObjectKind::Graphic).size(), 126u);
    ASSERT_NE(drawn.find("curve 10 c3 64000,1600 64000,3200 62400,4800 65600,8000 68800,11200 67200,12800 "
                         "67200,14400 in group"),
              std::string::npos)
        << drawn;
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    // The bracket's automatic tags are placed again once opened, by the bounds of their read
    // text, which may move them by a unit: from then on every save is the same.
    const std::string second = Save(*reopened);
    ExpectSameBytes(Save(*Open(second)), second, "third save");
}

TEST_F(DrawnDocumentRoundTrip, GraphicsAndCurvesComeBackThroughSVXML) {
    DrawGraphics(Drawn());
    const std::string xml = AsSVXML(Save(*drawn_));
    const std::string drawn = Describe(Drawn());
    std::unique_ptr<Document> reopened = Open(xml);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    const std::string second = AsSVXML(Save(*reopened));
    EXPECT_EQ(AsSVXML(Save(*Open(second))), second) << "placed again once opened, the tags stay";
}

// A reaction arrow and a plus sign drawn between structures keep their places in the drawing
// order among the atoms, bonds and texts.
TEST_F(DrawnDocumentRoundTrip, ArrowsAmongStructuresKeepTheirOrder) {
    DrawAll();
    Graphics_RegisterTypes();
    SVArrow* arrow = Drawing_CreateGraphic(&Drawn(), 0);
    ASSERT_TRUE(arrow);
    arrow->SetPoints(DPoint{2000, 3400}, DPoint{2000, 2800});
    SVArrow* plus = Drawing_CreateGraphic(&Drawn(), 77);
    ASSERT_TRUE(plus);
    plus->SetPoints(DPoint{2000, 1300}, DPoint{2100, 1400});
    SVAtom* product = Atom(2000, 3700);
    Drawn().CreateBond(product, Atom(2150, 3960, product->Parent()), 1, 1, -1, -1, 0);
    const std::string drawn = Describe(Drawn());
    const std::string first = Save(*drawn_);
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    ExpectSameBytes(Save(*reopened), first, "second save");
}

// Streams of graphics and curves with a few bytes changed open or fail with a status; none
// crashes, and a failed open leaves an empty drawing.
TEST_F(DrawnDocumentRoundTrip, MutatedGraphicStreamsOpenOrFail) {
    DrawGraphics(Drawn());
    ExpectMutatedStreamsOpenOrFail(Save(*drawn_), 12345, 300, 0, 0, true);
}

// The written record of a graphic: its kind and style properties, its points in its own order
// (the head first) and its colour; a curve's type and points, y before x.
TEST_F(DrawnDocumentRoundTrip, GraphicRecordsCarryTheirTypeRow) {
    Graphics_RegisterTypes();
    SVArrow* arrow = Drawing_CreateGraphic(&Drawn(), 1);
    ASSERT_TRUE(arrow);
    arrow->SetPoints(DPoint{300, 200}, DPoint{100, 400});
    arrow->SetColor(5);
    SVArrow* box = Drawing_CreateGraphic(&Drawn(), 42);
    ASSERT_TRUE(box);
    box->SetPoints(DPoint{10, 10}, DPoint{50, 90});
    SVSpline* curve = Drawing_CreateSpline(&Drawn());
    ASSERT_TRUE(curve);
    curve->style = 0;
    curve->SetPoints({{20, 10}, {40, 30}, {60, 50}, {80, 70}});
    OSErr status = 0;
    std::unique_ptr<CSVXObject> tree = docio_test::ReadTree(Save(*drawn_), &status);
    ASSERT_EQ(status, 0);

    const CSVXObject* a = FindRecord(*tree, SVXObj::Graphic, arrow->ID());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetPropertyValue(SVXProp::GraphicType), 1u);
    EXPECT_EQ(a->GetPropertyValue(SVXProp::ArrowType), 2u);
    EXPECT_EQ(a->GetPropertyValue(SVXProp::HeadSize), 1500u);
    EXPECT_EQ(a->GetPropertyValue(SVXProp::color), 5u);
    const auto* bounds = a->FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->Values(), (std::vector<int32_t>{15 * 65536, 10 * 65536, 5 * 65536, 20 * 65536}));

    const CSVXObject* b = FindRecord(*tree, SVXObj::Graphic, box->ID());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetPropertyValue(SVXProp::GraphicType), 3u);
    EXPECT_TRUE(b->HasProperty(SVXProp::RectangleType));
    EXPECT_FALSE(b->HasProperty(SVXProp::LineType));
    EXPECT_FALSE(b->HasProperty(SVXProp::color));

    const CSVXObject* c = FindRecord(*tree, SVXObj::Curve, curve->ID());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->HasProperty(SVXProp::CurveType)) << "written also when 0";
    const auto* points = c->FindPropertyAs<CSVXSplinePoints>(SVXProp::CurvePoints);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->Values(), (std::vector<int32_t>{65536, 32768, 2 * 65536, 98304, 3 * 65536, 163840,
                                                      4 * 65536, 229376}));
}

// A bracket pair opens as its two single brackets, both at the pair's place in the order; a curve
// record without points is refused.
TEST_F(DrawnDocumentRoundTrip, BracketPairsOpenAsTwoBrackets) {
    Graphics_RegisterTypes();
    const struct {
        int32_t pair, single;
    } cases[] = {{39, 74}, {40, 61}, {41, 125}};
    for (const auto& c : cases) {
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        SVArrow* pair = Drawing_CreateGraphic(document->CurrentDrawing(), c.pair);
        ASSERT_TRUE(pair);
        pair->SetPoints(DPoint{100, 100}, DPoint{400, 600});
        std::unique_ptr<Document> opened = Open(Save(*document));
        const auto graphics = opened->CurrentDrawing()->KindList(SVObjectKind::Graphic);
        ASSERT_EQ(graphics.size(), 2u) << c.pair;
        for (SVObject* g : graphics) EXPECT_EQ(static_cast<SVArrow*>(g)->code, c.single) << c.pair;
    }

    docio_test::Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Curve, 2).prop16(SVXProp::CurveType, 0);
    const std::string bytes = b.end().end().end().str();
    auto document = std::make_unique<Document>();
    document->SuspendUndo();
    VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(ReadDocumentFromStream(document->CurrentDrawing(), &in, 0), -50);
}

// A structure pasted from a document of twice the bond length is drawn at half the size, its
// labels with it; a paste at the same bond length leaves the label as it was. A label made from
// element data is in the drawing's label size already and stays so.
TEST_F(DrawnDocumentRoundTrip, PastedLabelsAreScaledWithTheirStructure) {
    constexpr double own = 600;
    for (const double factor : {2.0, 1.0}) {
        SCOPED_TRACE(factor);
        auto source = std::make_unique<Document>();
        source->SuspendUndo();
        source->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(own * factor));
        SVDrawing& drawing = *source->CurrentDrawing();
        SVAtom* carbon = drawing.CreateAtom(DPoint{2000, 2000}, nullptr, -1);
        SVAtom* oxygen = drawing.CreateAtom(DPoint{2000, 2000 + own * factor}, carbon->Parent(), -1);
        drawing.CreateBond(carbon, oxygen, 1, 1, -1, -1, 0);
        auto* label = dynamic_cast<SVText*>(oxygen->CreateLabel(nullptr));
        ASSERT_TRUE(label);
        label->SetText("OH");
        TextStyleRun run = label->StyleRuns().front();
        run.size = 240;
        run.face = 0x60;
        label->SetStyleRuns({run});
        const std::string copied = Save(*source);

        auto target = std::make_unique<Document>();
        target->SuspendUndo();
        target->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(own));
        // A drawing that holds something keeps its settings; what comes in is scaled to them.
        SVAtom* before = target->CurrentDrawing()->CreateAtom(DPoint{500, 500}, nullptr, -1);
        VwInStreamPtr in(copied.data(), static_cast<uint32_t>(copied.size()));
        ASSERT_EQ(Document_ReadSVXStream(target->CurrentDrawing(), &in, kReadInsert, kReadAdoptBondLength), 0);
        SVAtom* pasted = nullptr;
        SVAtom* other = nullptr;
        for (SVObject* object : target->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
            auto* atom = static_cast<SVAtom*>(object);
            if (atom != before) (atom->Label() ? pasted : other) = atom;
        }
        ASSERT_TRUE(pasted && other);
        auto* text = dynamic_cast<SVText*>(pasted->LabelObject());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), "OH");
        EXPECT_NEAR(std::abs(pasted->position.x - other->position.x), own, 1e-6) << "the structure at the bond length";
        for (const TextStyleRun& r : text->StyleRuns()) EXPECT_NEAR(r.size, 240 / factor, 1e-6);
    }

    auto target = std::make_unique<Document>();
    target->SuspendUndo();
    target->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(own));
    target->SetSetting(SVXProp::LabelSize, SVSettingValue::FromDouble(240));
    target->CurrentDrawing()->CreateAtom(DPoint{500, 500}, nullptr, -1);
    docio_test::Bytes b;
    b.header().object(SVXObj::Document, 0).prop32(SVXProp::BondLength, static_cast<uint32_t>(own * 2 / 20 * 65536));
    b.object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
    b.object(SVXObj::Node, 3).prop(SVXProp::p, standin::PointAt(10, 10)).prop16(SVXProp::Element, 7);
    b.prop16(SVXProp::NumHydrogens, 3).end();
    const std::string ammonia = b.end().end().end().str();
    VwInStreamPtr in(ammonia.data(), static_cast<uint32_t>(ammonia.size()));
    ASSERT_EQ(Document_ReadSVXStream(target->CurrentDrawing(), &in, kReadInsert, kReadAdoptBondLength), 0);
    SVText* label = nullptr;
    for (SVObject* atom : target->CurrentDrawing()->KindList(SVObjectKind::Atom))
        if (!label) label = dynamic_cast<SVText*>(static_cast<SVAtom*>(atom)->LabelObject());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text(), "NH3");
    for (const TextStyleRun& r : label->StyleRuns()) EXPECT_EQ(r.size, 240);
}

// The document's comment is saved with it and comes back on open, in both forms; an empty one is
// not written; a paste keeps the comment of the document it goes into.
TEST_F(DrawnDocumentRoundTrip, CommentIsSavedAndReadBack) {
    const char* comments[] = {"Batch 7, recrystallised", "first line\rsecond line", "caf\xC3\xA9 \xE2\x80\x94 note"};
    for (const char* comment : comments) {
        SCOPED_TRACE(comment);
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        document->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
        document->SetComment(comment);
        const std::string saved = Save(*document);
        EXPECT_EQ(Open(saved)->GetComment(), comment);
        EXPECT_EQ(Open(AsSVXML(saved))->GetComment(), comment);
    }
    auto plain = std::make_unique<Document>();
    plain->SuspendUndo();
    plain->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
    const std::string uncommented = Save(*plain);
    EXPECT_EQ(Open(uncommented)->GetComment(), "");
    EXPECT_EQ(AsSVXML(uncommented).find("Comment"), std::string::npos);

    auto other = std::make_unique<Document>();
    other->SuspendUndo();
    other->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
    other->SetComment("from the other document");
    const std::string pasted = Save(*other);
    plain->SetComment("kept");
    VwInStreamPtr in(pasted.data(), static_cast<uint32_t>(pasted.size()));
    ASSERT_EQ(Document_ReadSVXStream(plain->CurrentDrawing(), &in, kReadInsert, kReadAdoptBondLength), 0);
    EXPECT_EQ(plain->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 2u);
    EXPECT_EQ(plain->GetComment(), "kept");
}

// The extent an in-place container fixed is saved with the document and comes back on open, in
// both forms; a document without one writes none; a paste leaves the target's as it was.
TEST_F(DrawnDocumentRoundTrip, FixInPlaceExtentIsSavedAndReadBack) {
    auto document = std::make_unique<Document>();
    document->SuspendUndo();
    document->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
    document->SetFixInPlaceExtent(2880.0, 4320.0);
    const std::string saved = Save(*document);
    for (const std::unique_ptr<Document>& opened : {Open(saved), Open(AsSVXML(saved))}) {
        EXPECT_DOUBLE_EQ(opened->FixInPlaceExtent()[0], 2880.0);
        EXPECT_DOUBLE_EQ(opened->FixInPlaceExtent()[1], 4320.0);
    }
    auto plain = std::make_unique<Document>();
    plain->SuspendUndo();
    plain->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
    EXPECT_EQ(AsSVXML(Save(*plain)).find("FixInPlaceExtent"), std::string::npos);
    VwInStreamPtr in(saved.data(), static_cast<uint32_t>(saved.size()));
    ASSERT_EQ(Document_ReadSVXStream(plain->CurrentDrawing(), &in, kReadInsert, kReadAdoptBondLength), 0);
    EXPECT_EQ(plain->FixInPlaceExtent()[0], 0.0);
    EXPECT_EQ(plain->FixInPlaceExtent()[1], 0.0);
}

// An opened document's extent is that of the pages its file lays out, also without a window to
// compute it afterwards (an embedded or invisible document); a paste leaves the target's extent.
TEST_F(DrawnDocumentRoundTrip, OpenedDocumentSpansThePagesOfItsFile) {
    auto document = std::make_unique<Document>();
    document->SuspendUndo();
    document->CurrentDrawing()->CreateAtom(DPoint{100, 100}, nullptr, -1);
    document->Page().widthPages = 3;
    document->Page().heightPages = 2;
    Document_ComputeExtent(document.get());
    const DRect pages = document->CurrentDrawing()->Extent();
    ASSERT_GT(pages.right - pages.left, 0.0);
    const std::string saved = Save(*document);
    for (const std::unique_ptr<Document>& opened : {Open(saved), Open(AsSVXML(saved))}) {
        const DRect extent = opened->CurrentDrawing()->Extent();
        EXPECT_DOUBLE_EQ(extent.right - extent.left, pages.right - pages.left);
        EXPECT_DOUBLE_EQ(extent.bottom - extent.top, pages.bottom - pages.top);
        EXPECT_EQ(opened->Page().widthPages, 3);
    }
    const DRect onePage = Drawn().Extent();
    EXPECT_LT(onePage.right - onePage.left, pages.right - pages.left);
    VwInStreamPtr in(saved.data(), static_cast<uint32_t>(saved.size()));
    Drawn().CreateAtom(DPoint{200, 200}, nullptr, -1);
    ASSERT_EQ(Document_ReadSVXStream(&Drawn(), &in, kReadInsert, kReadAdoptBondLength), 0);
    EXPECT_DOUBLE_EQ(Drawn().Extent().right - Drawn().Extent().left, onePage.right - onePage.left);
}

// A spectrum opened from a JCAMP-DX file, moved, with its second band assigned to the two atoms
// of a bond as the assignment command does it (the same value tag on the spectrum and on each
// atom), beside a caption.
SVSpectrum* DrawAssignedSpectrum(Document& document) {
    SVDrawing& drawing = *document.CurrentDrawing();
    EXPECT_EQ(ImportSpectra(&drawing, docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "two-bands.jdx"))),
              0);
    auto* spectrum = dynamic_cast<SVSpectrum*>(drawing.KindList(SVObjectKind::PictureLike).front());
    EXPECT_TRUE(spectrum && spectrum->GetSpectrum());
    if (!spectrum || !spectrum->GetSpectrum()) return nullptr;
    // Moved off the import's place, on the 1/100 point grid that SVXML keeps.
    spectrum->SetFrame(DRect{2500.4, 700.6, 5600.4, 5300.6});
    SVAtom* a = drawing.CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* b = drawing.CreateAtom(DPoint{1000, 1300}, a->Parent(), -1);
    drawing.CreateBond(a, b, 1, 1, -1, -1, 0);
    SVText* caption = Drawing_CreateText(&drawing, nullptr, -1);
    caption->SetText("IR of the ketone");
    caption->SetPositionNoUndo(DPoint{2300, 700});
    spectrum->SelectPart(1);
    const std::string value = spectrum->SelectedRangesText();
    EXPECT_FALSE(value.empty());
    for (SVObject* object : std::vector<SVObject*>{spectrum, a, b})
        object->AttachTag(kAssignmentTagKind, SVObjectTag::MakeStringTag(&drawing, kAssignmentTagKind, value), true);
    spectrum->UnselectPart(1);
    return spectrum;
}

std::vector<std::vector<double>> SpectrumPoints(SVDrawing& drawing) {
    std::vector<std::vector<double>> points;
    for (SVObject* object : drawing.Objects())
        if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) points.push_back(spectrum->GetSpectrum()->Points());
    return points;
}

// Saved and opened, the spectrum is the imported one - its values, axes, titles, frame and colour -
// and the assignment tags are on the spectrum and both atoms; the second save writes the same
// bytes, and the library reads the stream.
TEST_F(DrawnDocumentRoundTrip, SpectraAndTheirAssignmentsComeBackAsSaved) {
    ASSERT_TRUE(DrawAssignedSpectrum(*drawn_));
    const std::string drawn = Describe(Drawn());
    ASSERT_NE(drawn.find("spectrum 2 20 400 x1 y2 \"Wavenumbers\""), std::string::npos) << drawn;
    ASSERT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 5) << drawn;
    size_t tags = 0;
    for (size_t at = drawn.find("tag \"/VH/SV/assign\" 3 \""); at != std::string::npos;
         at = drawn.find("tag \"/VH/SV/assign\" 3 \"", at + 1))
        ++tags;
    EXPECT_EQ(tags, 3u) << drawn;
    const std::string first = Save(*drawn_);
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    EXPECT_EQ(SpectrumPoints(*reopened->CurrentDrawing()), SpectrumPoints(Drawn()));
    ExpectSameBytes(Save(*reopened), first, "second save");
    EXPECT_FALSE(AsSVXML(first).empty());
}

// Through SVXML the y values keep what the XML form stores of them: integers over a ten-thousandth
// of their range; everything else comes back as saved, and the reopened document writes the same
// SVXML.
TEST_F(DrawnDocumentRoundTrip, SpectraAndTheirAssignmentsComeBackThroughSVXML) {
    ASSERT_TRUE(DrawAssignedSpectrum(*drawn_));
    const std::string drawn = Describe(Drawn());
    const std::string xml = AsSVXML(Save(*drawn_));
    ASSERT_NE(xml.find("<spectrum"), std::string::npos) << xml;
    std::unique_ptr<Document> reopened = Open(xml);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    const std::vector<double> saved = SpectrumPoints(Drawn()).at(0);
    const std::vector<std::vector<double>> read = SpectrumPoints(*reopened->CurrentDrawing());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].size(), saved.size());
    const auto [low, high] = std::minmax_element(saved.begin(), saved.end());
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_NEAR(read[0][i], saved[i], (*high - *low) * 0.00005 + 1e-12) << i;
    EXPECT_EQ(AsSVXML(Save(*reopened)), xml);
}

// A damaged spectrum record is left out with a warning that says what was wrong; the structure,
// the caption, the tags of the atoms and the document's other objects open as saved.
TEST_F(DrawnDocumentRoundTrip, DamagedSpectrumRecordsAreLeftOutWithAWarning) {
    ASSERT_TRUE(DrawAssignedSpectrum(*drawn_));
    std::string kept;
    std::istringstream lines(Describe(Drawn()));
    for (std::string line; std::getline(lines, line);)
        if (line.find(" spectrum ") == std::string::npos) kept += line + '\n';
    const std::string saved = Save(*drawn_);
    auto at = [&saved](uint16_t tag) {
        const std::string key{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8)};
        const size_t found = saved.find(key + std::string("\x08\x00", 2));
        EXPECT_NE(found, std::string::npos) << tag;
        return found;
    };
    const double nan = std::nan("");
    std::string nanBytes(reinterpret_cast<const char*>(&nan), 8);
    const struct {
        const char* name;
        size_t at;
        std::string bytes;
        const char* warning;
    } cases[] = {
        {"spacing renamed", at(SVXProp::XSpacing), std::string("\xFE\x0A", 2), "the spectrum has no x spacing"},
        {"first x not a number", at(SVXProp::XLow) + 4, nanBytes, "the spectrum's first x is not a finite number"},
        {"values renamed", saved.find(std::string("\x86\x0A", 2)), std::string("\xFE\x0A", 2),
         "the spectrum has no y values"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.at, std::string::npos) << c.name;
        std::string bytes = saved;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        UiRecorder recorder;
        ScopedUiRecorder scope(recorder);
        std::unique_ptr<Document> reopened = Open(bytes);
        EXPECT_EQ(Describe(*reopened->CurrentDrawing()), kept) << c.name;
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u) << c.name;
        for (const UiEvent& e : recorder.events) {
            if (e.kind == UiEvent::kAlert) {
                EXPECT_EQ(e.text, std::string("Warning: A damaged spectrum was left out: ") + c.warning + ".") << c.name;
            }
        }
    }
}

// Streams of a spectrum with a few bytes changed open or fail with a status; none crashes, and
// what opens holds only whole spectra.
TEST_F(DrawnDocumentRoundTrip, MutatedSpectrumStreamsOpenOrFail) {
    ASSERT_TRUE(DrawAssignedSpectrum(*drawn_));
    const std::string saved = Save(*drawn_);
    const size_t from = saved.find(std::string("\x10\x80", 2));
    ASSERT_NE(from, std::string::npos);
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    // Changes inside the spectrum's record, its header and properties before the values.
    ExpectMutatedStreamsOpenOrFail(saved, 4242, 200, from, 200, false, [](Document& document, int round) {
        for (SVObject* object : document.CurrentDrawing()->Objects())
            if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) {
                EXPECT_TRUE(spectrum->GetSpectrum()) << round;
                DRect bounds;
                spectrum->GetBounds(bounds);
                EXPECT_LE(bounds.top, bounds.bottom) << round;
            }
    });
}

// --- Pictures ----------------------------------------------------------------------------

// A metafile of a framed disc and a line, its frame in pixels.
VwPict* DiscPicture() {
    HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 120, 80);
    Ellipse(dc, 20, 10, 100, 70);
    MoveToEx(dc, 0, 80, nullptr);
    LineTo(dc, 120, 0);
    auto* picture = new VwPict;
    picture->metafile = CloseMetaFile(dc);
    picture->frame = Rect{0, 0, 80, 120};
    return picture;
}

// A bond and a picture beside it, on the 1/100 point grid that SVXML keeps.
SVPictDesc* DrawPictureBesideABond(SVDrawing& drawing) {
    SVAtom* a = drawing.CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtom* b = drawing.CreateAtom(DPoint{1000, 1300}, a->Parent(), -1);
    drawing.CreateBond(a, b, 1, 1, -1, -1, 0);
    SVPictDesc* picture = Drawing_CreatePictDesc(&drawing, -1);
    picture->SetPicture(DiscPicture());
    picture->SetFrame(DRect{1500.4, 700.6, 2700.4, 2500.6});
    return picture;
}

// The picture's record in a saved stream: where its tag starts.
size_t PictureRecordAt(const std::string& saved) { return saved.find(std::string("\x09\x80", 2)); }

// Saved and opened, binary and SVXML, the picture is the drawn one: its metafile bytes, its frame
// and its place in the drawing order; the second save writes the same bytes (the same text).
TEST_F(DrawnDocumentRoundTrip, PicturesComeBackAsSavedThroughBothForms) {
    ASSERT_TRUE(DrawPictureBesideABond(Drawn()));
    const std::string drawn = Describe(Drawn());
    ASSERT_NE(drawn.find(" picture "), std::string::npos) << drawn;
    const std::string first = Save(*drawn_);
    ASSERT_NE(PictureRecordAt(first), std::string::npos);
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn);
    ExpectSameBytes(Save(*reopened), first, "second save");

    const std::string xml = AsSVXML(first);
    ASSERT_NE(xml.find("<embeddedobject"), std::string::npos) << xml;
    std::unique_ptr<Document> fromXml = Open(xml);
    EXPECT_EQ(Describe(*fromXml->CurrentDrawing()), drawn);
    EXPECT_EQ(AsSVXML(Save(*fromXml)), xml);
}

// Records of other programs: without a bounding box the picture gets a square of 300 at the
// origin, a box given upside down is stored the right way up, and a record whose metafile is
// missing or unreadable is left out while the rest opens.
TEST_F(DrawnDocumentRoundTrip, PictureRecordsWithoutBoxOrMetafileOpenSoundly) {
    ASSERT_TRUE(DrawPictureBesideABond(Drawn()));
    const std::string saved = Save(*drawn_);
    const size_t record = PictureRecordAt(saved);
    ASSERT_NE(record, std::string::npos);
    const auto property = [&](uint16_t tag) {
        return saved.find(std::string{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8)}, record + 6);
    };
    const size_t box = property(SVXProp::BoundingBox), metafile = property(SVXProp::WindowsMetafile);
    ASSERT_NE(box, std::string::npos);
    ASSERT_NE(metafile, std::string::npos);
    std::string upsideDown = saved;
    upsideDown.replace(box + 4, 16, saved.substr(box + 12, 8) + saved.substr(box + 4, 8)); // bottom, right first
    std::string garbled = saved;
    garbled.replace(metafile + 4, 8, "not a metafile", 8);
    const struct {
        const char* name;
        std::string bytes;
        bool kept;
        DRect frame;
    } cases[] = {
        {"no bounding box", std::string(saved).replace(box, 2, "\xFE\x0A", 2), true, {0, 0, 300, 300}},
        {"box upside down", upsideDown, true, {1500.4, 700.6, 2700.4, 2500.6}},
        {"no metafile", std::string(saved).replace(metafile, 2, "\xFE\x0A", 2), false, {}},
        {"metafile unreadable", garbled, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Document> opened = Open(c.bytes);
        SVDrawing& drawing = *opened->CurrentDrawing();
        EXPECT_EQ(drawing.KindList(SVObjectKind::Bond).size(), 1u) << "the rest of the page opens";
        ASSERT_EQ(drawing.KindList(SVObjectKind::PictureLike).size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const DRect f = static_cast<SVPictDesc*>(drawing.KindList(SVObjectKind::PictureLike)[0])->Frame();
        EXPECT_NEAR(f.top, c.frame.top, 0.01);
        EXPECT_NEAR(f.left, c.frame.left, 0.01);
        EXPECT_NEAR(f.bottom, c.frame.bottom, 0.01);
        EXPECT_NEAR(f.right, c.frame.right, 0.01);
    }
}

// Streams of a picture with a few bytes changed in its record open or fail with a status; what
// opens holds pictures with a metafile and a frame the right way up.
TEST_F(DrawnDocumentRoundTrip, MutatedPictureStreamsOpenOrFail) {
    ASSERT_TRUE(DrawPictureBesideABond(Drawn()));
    const std::string saved = Save(*drawn_);
    const size_t from = PictureRecordAt(saved);
    ASSERT_NE(from, std::string::npos);
    fprintf(stderr, "\n");
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    ExpectMutatedStreamsOpenOrFail(saved, 1789, 300, from, saved.size() - from, false, [](Document& document, int round) {
        for (SVObject* object : document.CurrentDrawing()->KindList(SVObjectKind::PictureLike)) {
            auto* picture = dynamic_cast<SVPictDesc*>(object);
            ASSERT_TRUE(picture) << round;
            EXPECT_TRUE(picture->Picture() && picture->Picture()->metafile) << round;
            EXPECT_LE(picture->Frame().top, picture->Frame().bottom) << round;
            EXPECT_LE(picture->Frame().left, picture->Frame().right) << round;
        }
    });
}

// --- Tables ------------------------------------------------------------------------------

// Each table of the drawing: origin, boundaries, and every cell with its extent, fill colour,
// borders (style, width, colour; left, top, right, bottom) and its objects as Describe sees them.
std::string DescribeTables(SVDrawing& drawing) {
    std::ostringstream out;
    for (SVObject* object : drawing.KindList(SVObjectKind::Table)) {
        auto* table = dynamic_cast<SVTable*>(object);
        if (!table) continue;
        out << "table " << table->ID() << " at " << table->Origin().y << ',' << table->Origin().x << " rows";
        for (double b : table->RowBoundaries()) out << ' ' << b;
        out << " columns";
        for (double b : table->ColumnBoundaries()) out << ' ' << b;
        out << '\n';
        for (SVDrawing* cell : table->CellDrawings()) {
            const DRect& e = cell->Extent();
            out << " cell " << e.top << ',' << e.left << ' ' << e.bottom << ',' << e.right << " bg"
                << cell->BackgroundColor();
            for (const SVCellBorder& border : cell->Borders())
                out << " [" << border.lineType << ' ' << border.width << ' ' << border.colorIndex << ']';
            out << '\n' << Describe(*cell);
        }
    }
    return out.str();
}

// A table of two rows and three columns on the page with a line, a caption and a bond in three
// of its cells and one shared border dashed and wider; with crossing, a second bond drawn across
// the first. (Colours beyond the first four need the window's palette, which this document has
// not.)
SVTable* DrawTable(SVDrawing& drawing, bool crossing = false) {
    Graphics_RegisterTypes();
    SVTable* table = Drawing_CreateTable(&drawing, -1);
    table->AddColumn(2, 1);
    table->SetBoundaries({0, 400, 1000}, {0, 900, 1500, 2400});
    table->MoveTo(DPoint{3000, 500});
    SVArrow* line = Drawing_CreateGraphic(table->Cell(0), 58);
    line->SetPoints(DPoint{100, 100}, DPoint{300, 700});
    SVText* caption = Drawing_CreateText(table->Cell(4), nullptr, -1);
    caption->SetText("Yield 92%");
    caption->SetPositionNoUndo(DPoint{250, 100});
    SVDrawing& right = *table->Cell(2);
    right.CreateBond(right.CreateAtom(DPoint{200, 200}, nullptr, -1), right.CreateAtom(DPoint{200, 600}, nullptr, -1), 2, 1,
                     -1, -1, 0);
    if (crossing)
        right.CreateBond(right.CreateAtom(DPoint{50, 400}, nullptr, -1), right.CreateAtom(DPoint{350, 400}, nullptr, -1), 1,
                         1, -1, -1, 0);
    SVCellBorder dashed;
    dashed.lineType = 0;
    dashed.width = 45;
    dashed.colorIndex = 3;
    table->SetCellBorder(1, kCellRight, dashed);
    return table;
}

// A caption in a table cell set in a font of its own: the font goes into the font table with the
// table, so the SVXML form opens again and gives the cell's caption back in that font.
TEST_F(DrawnDocumentRoundTrip, ACellCaptionsOwnFontGoesIntoTheFontTable) {
    SVTable* table = DrawTable(Drawn());
    auto* caption = dynamic_cast<SVText*>(table->Cell(4)->KindList(SVObjectKind::Text).front());
    ASSERT_TRUE(caption);
    std::vector<TextStyleRun> runs = caption->StyleRuns();
    runs.front().font = 23;
    caption->SetStyleRuns(runs);
    const std::string drawn = DescribeTables(Drawn());
    const std::string xml = AsSVXML(Save(*drawn_));
    EXPECT_NE(xml.find("<font id=\"23\""), std::string::npos);
    std::unique_ptr<Document> reopened = Open(xml);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(DescribeTables(*reopened->CurrentDrawing()), drawn);
}

TEST_F(DrawnDocumentRoundTrip, TablesComeBackWithTheirCellsBordersAndContents) {
    DrawTable(Drawn());
    const std::string drawn = DescribeTables(Drawn());
    ASSERT_NE(drawn.find("at 3000,500 rows 0 400 1000 columns 0 900 1500 2400"), std::string::npos) << drawn;
    ASSERT_NE(drawn.find(" cell 3000,2000 3400,2900 bg2 [0 45 3]"), std::string::npos) << "the right cell's left border";
    const std::string first = Save(*drawn_);
    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(DescribeTables(*reopened->CurrentDrawing()), drawn);
    EXPECT_EQ(reopened->CurrentDrawing()->CountObjects(), 1) << "the cells' objects stay in their cells";
    // The IDs of the records that exist only in the stream count from the document's highest ID,
    // which the cells a reader makes raise: from the reopened document on, saves are alike.
    const std::string second = Save(*reopened);
    std::unique_ptr<Document> again = Open(second);
    EXPECT_EQ(DescribeTables(*again->CurrentDrawing()), drawn);
    ExpectSameBytes(Save(*again), second, "third save");
    if (const char* folder = std::getenv("SKELVANE_WRITE_DOCIO_REFS")) {
        std::ofstream(std::string(folder) + "/table.svx", std::ios::binary) << first;
        std::ofstream(std::string(folder) + "/table.svxml", std::ios::binary) << AsSVXML(first);
    }
}

// --- Structures without positions ------------------------------------------------------------

// A label for a heteroatom of the reference drawings: its symbol with the hydrogens its usual
// valence leaves; none for a carbon.
std::string HeteroatomLabel(int element, int bondOrders) {
    static const struct {
        int element;
        const char* symbol;
        int valence;
    } kElements[] = {{7, "N", 3}, {8, "O", 2}, {9, "F", 1}, {16, "S", 2}, {17, "Cl", 1}, {35, "Br", 1}, {53, "I", 1}};
    for (const auto& e : kElements) {
        if (e.element != element) continue;
        const int h = e.valence - bondOrders;
        return std::string(e.symbol) + (h > 0 ? "H" : "") + (h > 1 ? std::to_string(h) : "");
    }
    return {};
}

// Our CIP labels of the drawing's structure by object ID (R, S, r, s and E, Z): the core molecule
// of its atoms, elements from their labels with the hydrogens their valences leave, and of its
// bonds with their wedges as drawn.
std::map<int32_t, std::string> Descriptors(SVDrawing& drawing) {
    ConnTable table;
    std::map<const SVAtom*, int16_t> index;
    std::vector<const SVObject*> atoms, bonds;
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
        const auto* atom = static_cast<const SVAtom*>(object);
        AtomRecord record;
        record.element = 6;
        if (SVAtom::HasLabelText(atom)) {
            record.symbol = atom->Label()->Text();
            record.element = static_cast<int16_t>(Elements_FromSymbolString(record.symbol, nullptr, false));
        }
        record.y = atom->position.y;
        record.x = atom->position.x;
        record.hydrogens = -1;
        index[atom] = static_cast<int16_t>(table.atoms.size());
        table.atoms.push_back(record);
        atoms.push_back(atom);
    }
    for (SVObject* object : drawing.KindList(SVObjectKind::Bond)) {
        const auto* bond = static_cast<const SVBond*>(object);
        BondRecord record;
        record.begin = index.at(bond->atom1);
        record.end = index.at(bond->atom2);
        record.order = bond->order;
        record.style = bond->order == 1 ? bond->displayType : int8_t(1);
        table.bonds.push_back(record);
        bonds.push_back(bond);
    }
    kvMolecule molecule;
    ConnTable_ToMolecule(table, molecule, nullptr);
    const kvCIPLabeler labeler(&molecule, false, true);
    std::map<int32_t, std::string> out;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const int code = labeler.AtomCode(static_cast<int16_t>(i));
        if (code >= 2 && code <= 5) out[atoms[i]->ID()] = std::string(1, "RSrs"[code - 2]);
    }
    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    for (size_t i = 0; i < bonds.size(); ++i) {
        const int code = core[i] >= 0 ? labeler.BondCode(static_cast<int16_t>(core[i])) : 0;
        if (code == 2 || code == 3 || code == 6) out[bonds[i]->ID()] = code == 2 ? "E" : "Z";
    }
    return out;
}

// Reference molecules drawn with RDKit's coordinates and wedges (tools/refs/cip_rdkit.py) are
// saved, their positions taken out of the saved file, and opened: the structure is laid out
// afresh from the neighbour orders the file keeps, and every configuration keeps the CIP label
// RDKit gives the drawing.
TEST_F(DrawnDocumentRoundTrip, StructuresWithoutPositionsKeepTheirConfigurations) {
    const std::set<std::string> names = {
        "butan2ol_R", "butan2ol_S", "alanine_L", "lactic_acid", "bromochlorofluoromethane", "glyceraldehyde",
        "threonine", "tartaric_meso", "dibromobutane_RR", "ephedrine", "methylcyclohexanone", "menthol",
        "butene_E", "butene_Z", "crotonic_acid", "chlorofluoroethene_E", "maleic_acid", "fumaric_acid",
        "hexenol"}; // not ez_branches: the layout gives its centre between two double bonds no wedge
    std::map<std::string, std::string> smiles;
    std::ifstream fixtures(SKELVANE_PERCEPTION_TEST_DATA "/cip/cip_fixtures.smi");
    for (std::string line; std::getline(fixtures, line);)
        if (const size_t tab = line.find('\t'); line[0] != '#' && tab != std::string::npos)
            smiles[line.substr(0, tab)] = line.substr(tab + 1);
    kvCore_Init(); // as the program starts
    const double bondLength = 432; // 0.3 inch
    drawn_->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(bondLength));
    int checked = 0;
    for (kvtest::CIPReference& ref : kvtest::ReadCIPReferences().refs) {
        if (!names.count(ref.name)) continue;
        ++checked;
        Drawn().DeleteAllObjects();
        const auto atomFields = kvtest::CIPRecords(ref.fields["atoms"], ';');
        const auto bondFields = kvtest::CIPRecords(ref.fields["bonds"], ';');
        std::vector<int> orders(atomFields.size(), 0);
        for (const auto& b : bondFields) {
            orders[size_t(std::stoi(b[0]))] += std::stoi(b[2]);
            orders[size_t(std::stoi(b[1]))] += std::stoi(b[2]);
        }
        std::vector<SVAtom*> atoms;
        for (size_t i = 0; i < atomFields.size(); ++i) {
            const auto& a = atomFields[i];
            SVAtom* atom = Atom(3000 - std::stod(a[2]) * bondLength / 1.5, 3000 + std::stod(a[1]) * bondLength / 1.5,
                                atoms.empty() ? nullptr : atoms.front()->Parent());
            const std::string label = HeteroatomLabel(std::stoi(a[0]), orders[i]);
            if (!label.empty()) Labelled(atom, label);
            atoms.push_back(atom);
        }
        std::vector<SVBond*> bonds;
        for (const auto& b : bondFields) {
            static const int8_t kWedges[] = {1, 7, 4, 9}; // plain, wedge, hashed wedge, wavy; narrow at the first atom
            const int order = std::stoi(b[2]), wedge = std::stoi(b[3]);
            bonds.push_back(Drawn().CreateBond(atoms[size_t(std::stoi(b[0]))], atoms[size_t(std::stoi(b[1]))],
                                               int8_t(order), order == 1 ? kWedges[wedge & 3] : int8_t(0), -1, -1, -1));
        }
        std::map<int32_t, std::string> expected;
        for (const auto& [atom, label] : ref.atoms) expected[atoms[size_t(atom)]->ID()] = label;
        for (const auto& [bond, label] : ref.bonds) expected[bonds[size_t(bond)]->ID()] = label;
        ASSERT_EQ(Descriptors(Drawn()), expected) << ref.name << " as drawn";

        const std::regex nodePosition("(<n\\s[^>]*?)\\sp=\"[^\"]*\"");
        const std::string xml = std::regex_replace(AsSVXML(Save(*drawn_)), nodePosition, "$1");
        ASSERT_FALSE(std::regex_search(xml, nodePosition)) << ref.name;
        std::unique_ptr<Document> reopened = Open(xml);
        SVDrawing& laidOut = *reopened->CurrentDrawing();
        ASSERT_EQ(laidOut.KindList(SVObjectKind::Atom).size(), atoms.size()) << ref.name;
        const SVAtom* first = static_cast<SVAtom*>(laidOut.KindList(SVObjectKind::Atom).front());
        const SVAtom* second = static_cast<SVAtom*>(laidOut.KindList(SVObjectKind::Atom).back());
        EXPECT_NE(first->position, second->position) << ref.name << " is laid out";
        EXPECT_EQ(Descriptors(laidOut), expected) << ref.name << " laid out from the file's orders";

        // The same molecule opened from its SMILES (no positions either) has the same labels.
        auto imported = std::make_unique<Document>();
        imported->SuspendUndo();
        imported->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(bondLength));
        ASSERT_EQ(Document_ImportStream(imported->CurrentDrawing(), smiles.at(ref.name), ref.name, TypeCode_Make("SMI~"),
                                        false, 0),
                  noErr)
            << ref.name;
        std::multiset<std::string> fromSmiles, fromReference;
        for (const auto& entry : Descriptors(*imported->CurrentDrawing())) fromSmiles.insert(entry.second);
        for (const auto& entry : expected) fromReference.insert(entry.second);
        EXPECT_EQ(fromSmiles, fromReference) << ref.name << " from " << smiles.at(ref.name);
    }
    EXPECT_EQ(checked, static_cast<int>(names.size()));
}

// The query values of every atom and bond of the drawing by ID, and the atoms' number texts.
std::string DescribeQueries(SVDrawing& drawing) {
    std::ostringstream out;
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
        const auto* a = static_cast<const SVAtom*>(object);
        out << a->ID() << " substituents " << a->substituentMode << ':' << int(a->substituentCount) << " H"
            << int(a->implicitHydrogens) << " ring " << int(a->ringBondCount) << " unsaturated " << int(a->unsaturation)
            << " change " << int(a->reactionChange) << " stereo " << int(a->reactionStereo) << " translation "
            << int(a->translation) << " abnormal " << int(a->abnormalValence) << " number \"" << a->numberText << "\"\n";
    }
    for (SVObject* object : drawing.KindList(SVObjectKind::Bond)) {
        const auto* b = static_cast<const SVBond*>(object);
        out << b->ID() << " topology " << int(b->topology) << " participation " << int(b->reactionParticipation) << '\n';
    }
    return out.str();
}

// Atom and bond queries set on a chain (each substituent mode, ring bond count, unsaturation,
// reaction change and stereo, translation, no implicit hydrogens, abnormal valence, atom numbers,
// bond topologies and reaction participation) come back as set through both forms.
TEST_F(DrawnDocumentRoundTrip, AtomAndBondQueriesComeBackAsSet) {
    struct AtomQuery {
        int32_t substituentMode;
        int8_t substituentCount, implicitHydrogens, ringBondCount, unsaturation, change, stereo, translation, abnormal;
        const char* number;
    };
    const AtomQuery atoms[] = {{0, 0, 1, -1, 0, 0, 0, 0, 0, ""},  {1, 2, 1, -1, 0, 0, 0, 0, 0, "1"},
                               {2, 3, 0, 2, 1, 1, 1, 1, 1, "2"},  {3, 1, 1, 0, 0, 0, 2, 2, 0, "12"},
                               {0, 0, 1, 4, 1, 1, 0, 3, 0, ""}};
    const int8_t bonds[][2] = {{1, 0}, {2, 1}, {0, 3}, {1, 7}};
    std::vector<SVAtom*> chain;
    for (size_t i = 0; i < std::size(atoms); ++i) {
        SVAtom* atom = Atom(1000 + 150 * double(i % 2), 1000 + 260 * double(i), chain.empty() ? nullptr : chain[0]->Parent());
        const AtomQuery& q = atoms[i];
        atom->substituentMode = q.substituentMode;
        atom->substituentCount = q.substituentCount;
        atom->implicitHydrogens = q.implicitHydrogens;
        atom->ringBondCount = q.ringBondCount;
        atom->unsaturation = q.unsaturation;
        atom->reactionChange = q.change;
        atom->reactionStereo = q.stereo;
        atom->translation = q.translation;
        atom->abnormalValence = q.abnormal;
        if (*q.number) atom->SetNumberText(q.number);
        if (!chain.empty()) {
            SVBond* bond = Drawn().CreateBond(chain.back(), atom, 1, 1, -1, -1, -1);
            bond->topology = bonds[i - 1][0];
            bond->reactionParticipation = bonds[i - 1][1];
        }
        chain.push_back(atom);
    }
    const std::string drawn = DescribeQueries(Drawn());
    ASSERT_NE(drawn.find("substituents 2:3 H0 ring 2 unsaturated 1 change 1 stereo 1 translation 1 abnormal 1 number \"2\""),
              std::string::npos)
        << drawn;
    const std::string binary = Save(*drawn_);
    for (const std::string& saved : {binary, AsSVXML(binary)}) {
        std::unique_ptr<Document> reopened = Open(saved);
        EXPECT_EQ(DescribeQueries(*reopened->CurrentDrawing()), drawn) << saved.substr(0, 5);
    }
    ExpectSameBytes(Save(*Open(binary)), binary, "second save");
}

// Bonds drawn across each other cross again in the opened document (the later one is drawn
// above, with a gap in the earlier), on the page and in a table cell, through both forms.
TEST_F(DrawnDocumentRoundTrip, CrossingBondsCrossAgainWhenOpened) {
    SVBond* under = Drawn().CreateBond(Atom(1000, 500), Atom(1000, 1500), 1, 1, -1, -1, 0);
    SVBond* over = Drawn().CreateBond(Atom(500, 1000), Atom(1500, 1000), 2, 0x0A, -1, -1, 0);
    Drawn().CreateBond(Atom(500, 1600), Atom(1500, 1600), 1, 1, -1, -1, 0); // beside them, crossing nothing
    ASSERT_EQ(under->crossings.count(over), 1u) << "the drawn bonds cross";
    SVTable* table = DrawTable(Drawn(), true);
    ASSERT_EQ(static_cast<SVBond*>(table->Cell(2)->KindList(SVObjectKind::Bond).front())->crossings.size(), 1u);
    const std::string drawn = Describe(Drawn()) + DescribeTables(Drawn());
    const std::string binary = Save(*drawn_);
    for (const std::string& saved : {binary, AsSVXML(binary)}) {
        std::unique_ptr<Document> reopened = Open(saved);
        EXPECT_EQ(Describe(*reopened->CurrentDrawing()) + DescribeTables(*reopened->CurrentDrawing()),
                  drawn)
            << saved.substr(0, 5);
    }
}

TEST_F(DrawnDocumentRoundTrip, TablesComeBackThroughSVXML) {
    DrawTable(Drawn());
    const std::string drawn = DescribeTables(Drawn());
    const std::string xml = AsSVXML(Save(*drawn_));
    std::unique_ptr<Document> reopened = Open(xml);
    EXPECT_EQ(DescribeTables(*reopened->CurrentDrawing()), drawn);
    const std::string second = AsSVXML(Save(*reopened));
    EXPECT_EQ(AsSVXML(Save(*Open(second))), second);
}

// The reader builds the grid from where the cell pages lie, fills a grid with empty cells where
// pages are missing, keeps a new table's cells without pages, and takes a border only with a side.
TEST_F(DrawnDocumentRoundTrip, TableGridIsRebuiltFromItsCellPages) {
    const auto open = [](const std::string& table) {
        return Open("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SVXML BoundingBox=\"0 0 300 300\"><page id=\"1\" "
                    "BoundingBox=\"0 0 300 300\">" + table + "</page></SVXML>");
    };
    const struct {
        const char* table;
        const char* grid;
        int32_t cells;
    } cases[] = { // rectangles in the SVXML order: left, top, right, bottom, in points
        {"<table id=\"9\"><page id=\"10\" BoundsInParent=\"20 10 40 30\"/><page id=\"11\" BoundsInParent=\"40 10 70 30\"/>"
         "<page id=\"12\" BoundsInParent=\"70 10 80 30\"/><page id=\"13\" BoundsInParent=\"20 30 40 35\"/>"
         "<page id=\"14\" BoundsInParent=\"40 30 70 35\"/><page id=\"15\" BoundsInParent=\"70 30 80 35\"/></table>",
         "at 200,400 rows 0 400 500 columns 0 400 1000 1200", 6},
        {"<table id=\"9\"><page id=\"10\" BoundsInParent=\"20 10 40 30\"/><page id=\"11\" BoundsInParent=\"40 30 60 50\"/>"
         "</table>",
         "at 200,400 rows 0 400 800 columns 0 400 800", 4},
        {"<table id=\"9\"/>", "at 0,0 rows 0 1 2 columns 0 1 2", 4},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Document> document = open(c.table);
        const std::vector<SVObject*>& tables = document->CurrentDrawing()->KindList(SVObjectKind::Table);
        ASSERT_EQ(tables.size(), 1u) << c.table;
        EXPECT_NE(DescribeTables(*document->CurrentDrawing()).find(c.grid), std::string::npos)
            << DescribeTables(*document->CurrentDrawing());
        EXPECT_EQ(static_cast<SVTable*>(tables[0])->CellCount(), c.cells) << c.table;
    }
    std::unique_ptr<Document> borders = open(
        "<table id=\"9\"><page id=\"10\" BoundsInParent=\"20 10 40 30\" bgcolor=\"3\"><border id=\"20\" Side=\"right\" "
        "LineType=\"Dashed\" LineWidth=\"2\"/><border id=\"21\" LineWidth=\"5\"/></page></table>");
    auto* table = static_cast<SVTable*>(borders->CurrentDrawing()->KindList(SVObjectKind::Table).at(0));
    const SVCellBorder right = table->GetCellBorder(0, kCellRight);
    EXPECT_EQ(right.lineType, 0);
    EXPECT_EQ(right.width, 40);
    EXPECT_EQ(table->GetCellBorder(0, kCellLeft).width, table->Cell(0)->Setting(SVSettingId::LineWidth).doubleValue)
        << "a border without a side is left out";
    EXPECT_EQ(table->Cell(0)->BackgroundColor(), 3) << "the fill colour is read back";
}

// Streams of a table with a few bytes changed open or fail with a status; none crashes, and every
// table that opens has at least the cells of its grid.
TEST_F(DrawnDocumentRoundTrip, MutatedTableStreamsOpenOrFail) {
    DrawTable(Drawn());
    const std::string saved = Save(*drawn_);
    const size_t from = saved.find(std::string("\x16\x80", 2));
    ASSERT_NE(from, std::string::npos);
    ExpectMutatedStreamsOpenOrFail(saved, 8086, 300, from, saved.size() - from - 2, false, [](Document& document, int round) {
        for (SVObject* object : document.CurrentDrawing()->KindList(SVObjectKind::Table)) {
            auto* table = static_cast<SVTable*>(object);
            EXPECT_GE(table->CellCount(), table->RowCount() * table->ColumnCount()) << round;
            EXPECT_GE(table->RowCount(), 1) << round;
            EXPECT_GE(table->ColumnCount(), 1) << round;
        }
    });
}

// --- Reactions ---------------------------------------------------------------------------

// The atom pairs of the drawing's reaction map by number, as object IDs, and the reaction marks of
// the bonds.
std::string DescribeReactionMap(const SVDrawing& drawing) {
    std::ostringstream out;
    for (int32_t k = 1; k <= ReactionMap_PairCount(drawing); ++k) {
        SVAtom* first = ReactionMap_AtomWithNumber(drawing, k);
        SVAtom* partner = first ? ReactionMap_PartnerOf(*first) : nullptr;
        out << k << ": " << (first ? first->ID() : 0) << '-' << (partner ? partner->ID() : 0) << '\n';
    }
    for (const SVObject* object : drawing.KindList(SVObjectKind::Bond))
        out << "bond " << object->ID() << " r" << int(static_cast<const SVBond*>(object)->reactionParticipation) << '\n';
    return out.str();
}

// The IDs of one list property of the page's reaction step ("none" without a step).
std::string StepList(const std::string& bytes, uint16_t tag) {
    std::unique_ptr<CSVXObject> tree = docio_test::ReadTree(bytes);
    if (!tree) return "unreadable";
    for (const auto& page : tree->ChildrenOfTag(SVXObj::Page))
        for (const auto& step : page.second->ChildrenOfTag(SVXObj::ReactionStep)) {
            const auto* list = step.second->FindPropertyAs<CSVXINT32Array>(tag);
            std::string ids;
            for (int32_t id : list ? list->Values().ToVector() : std::vector<int32_t>{}) ids += std::to_string(id) + ' ';
            return ids;
        }
    return "none";
}

class ReactionRoundTrip : public DrawnDocumentRoundTrip {
protected:
    // Propene left of a straight arrow, propane right of it; the first pair set by the user, the
    // other two found by the mapping, and the double bond marked as changed.
    void DrawReaction() {
        Graphics_RegisterTypes();
        for (int i = 0; i < 3; ++i) {
            reactant_.push_back(Atom(3000 + (i % 2) * 150, 1000 + 260 * i, reactant_.empty() ? nullptr : reactant_[0]->Parent()));
            product_.push_back(Atom(3000 + (i % 2) * 150, 4000 + 260 * i, product_.empty() ? nullptr : product_[0]->Parent()));
        }
        Drawn().CreateBond(reactant_[0], reactant_[1], 1, 1, -1, -1, 0);
        SVBond* changed = Drawn().CreateBond(reactant_[1], reactant_[2], 2, 2, -1, -1, 0);
        changed->reactionParticipation = 3;
        Drawn().CreateBond(product_[0], product_[1], 1, 1, -1, -1, 0);
        Drawn().CreateBond(product_[1], product_[2], 1, 1, -1, -1, 0);
        arrow_ = Drawing_CreateGraphic(&Drawn(), 0);
        ASSERT_TRUE(arrow_);
        ASSERT_TRUE(GraphicType_Flags(arrow_->code) & GraphicFlag::StraightArrow);
        arrow_->SetPoints(DPoint{3075, 3500}, DPoint{3075, 2000}); // head, tail
        arrow_->BuildGeometry();
        ReactionMap_SetPartner(*reactant_[0], product_[0]);
        SVReactionMap& map = SVReactionMap::Ensure(Drawn());
        map.pairs.AddPair(reactant_[1], product_[1], true);
        map.pairs.AddPair(reactant_[2], product_[2], true);
    }
    std::vector<SVAtom*> reactant_, product_;
    SVArrow* arrow_ = nullptr;
};

// Saved and opened, as a binary stream and as SVXML, the reaction keeps its step (reactant,
// product, arrow), its numbered atom pairs and its bond marks; a second save writes the same.
TEST_F(ReactionRoundTrip, StepAndAtomMapComeBackAsSaved) {
    DrawReaction();
    const std::string map = DescribeReactionMap(Drawn());
    const std::string drawn = Describe(Drawn());
    ASSERT_EQ(ReactionMap_PairCount(Drawn()), 3);
    const std::string first = Save(*drawn_);
    EXPECT_EQ(StepList(first, SVXProp::ReactionStepReactants), std::to_string(reactant_[0]->Parent()->ID()) + " ");
    EXPECT_EQ(StepList(first, SVXProp::ReactionStepProducts), std::to_string(product_[0]->Parent()->ID()) + " ");
    EXPECT_EQ(StepList(first, SVXProp::ReactionStepArrows), std::to_string(arrow_->ID()) + " ");
    std::string pairs;
    for (int i = 0; i < 3; ++i) pairs += std::to_string(reactant_[i]->ID()) + ' ' + std::to_string(product_[i]->ID()) + ' ';
    EXPECT_EQ(StepList(first, SVXProp::ReactionStepAtomMap), pairs) << "in number order, reactant atom first";

    std::unique_ptr<Document> reopened = Open(first);
    EXPECT_EQ(DescribeReactionMap(*reopened->CurrentDrawing()), map);
    EXPECT_EQ(Describe(*reopened->CurrentDrawing()), drawn) << "the step moves nothing when an arrow is drawn";
    ExpectSameBytes(Save(*reopened), first, "second save");

    const std::string xml = AsSVXML(first);
    EXPECT_NE(xml.find("<step"), std::string::npos) << xml;
    // The fuzz seeds of a mapped reaction are these two streams.
    if (const char* folder = std::getenv("SKELVANE_WRITE_DOCIO_REFS")) {
        std::ofstream(std::string(folder) + "/mapped_reaction.svx", std::ios::binary) << first;
        std::ofstream(std::string(folder) + "/mapped_reaction.svxml", std::ios::binary) << xml;
    }
    std::unique_ptr<Document> fromXML = Open(xml);
    EXPECT_EQ(DescribeReactionMap(*fromXML->CurrentDrawing()), map);
    EXPECT_EQ(AsSVXML(Save(*fromXML)), xml);
}

// Only pairs whose two atoms are written go into the step: a copy of the reactant alone writes
// none, and a map without an arrow writes a step of its pairs only.
TEST_F(ReactionRoundTrip, OnlyPairsOfWrittenAtomsAreSaved) {
    DrawReaction();
    SVObjectSet reactant;
    for (SVObject* object : Drawn().Objects())
        if (object->Parent() == reactant_[0]->Parent()) reactant.insert(object);
    SvSetSelection reactantOnly(&Drawn(), true, reactant);
    std::string part;
    {
        VwOutStreamString stream(part);
        ASSERT_EQ(Document_WriteSVXStream(&reactantOnly, &stream, nullptr), 0);
    }
    EXPECT_EQ(StepList(part, SVXProp::ReactionStepAtomMap), "none");

    arrow_->Delete();
    const std::string unarrowed = Save(*drawn_);
    EXPECT_EQ(StepList(unarrowed, SVXProp::ReactionStepReactants), "");
    EXPECT_EQ(StepList(unarrowed, SVXProp::ReactionStepArrows), "");
    EXPECT_EQ(ReactionMap_PairCount(*Open(unarrowed)->CurrentDrawing()), 3);
}

// Reaction streams with a few bytes changed open or fail; whatever opens pairs only atoms of the
// drawing, each with another.
TEST_F(ReactionRoundTrip, MutatedReactionStreamsOpenOrFail) {
    DrawReaction();
    ExpectMutatedStreamsOpenOrFail(Save(*drawn_), 4242, 300, 0, 0, true, [](Document& document, int round) {
        const SVDrawing& drawing = *document.CurrentDrawing();
        for (int32_t k = 1; k <= ReactionMap_PairCount(drawing); ++k) {
            SVAtom* first = ReactionMap_AtomWithNumber(drawing, k);
            SVAtom* partner = first ? ReactionMap_PartnerOf(*first) : nullptr;
            ASSERT_TRUE(first && partner) << round;
            EXPECT_NE(first, partner) << round;
            EXPECT_EQ(first->GetDrawing(), &drawing) << round;
            EXPECT_EQ(partner->GetDrawing(), &drawing) << round;
        }
    });
}

// A mapped reaction inserted twice into one drawing (a paste, whose objects take new IDs) gives
// each copy's atoms the pairs of that copy: six pairs, none across the copies.
TEST_F(ReactionRoundTrip, InsertedTwiceEachCopyKeepsItsOwnPairs) {
    DrawReaction();
    const std::string saved = Save(*drawn_);
    Document target;
    target.SuspendUndo();
    SVDrawing& drawing = *target.CurrentDrawing();
    ASSERT_EQ(Document_ReadSVXBytes(&drawing, saved, 0), 0);
    const int32_t firstCopyEnd = drawing.GetMaxObjectID();
    ASSERT_EQ(Document_ReadSVXBytes(&drawing, saved, 0), 0);
    ASSERT_EQ(ReactionMap_PairCount(drawing), 6);
    for (int32_t k = 1; k <= 6; ++k) {
        SVAtom* first = ReactionMap_AtomWithNumber(drawing, k);
        SVAtom* partner = first ? ReactionMap_PartnerOf(*first) : nullptr;
        ASSERT_TRUE(first && partner) << k;
        EXPECT_EQ(first->ID() <= firstCopyEnd, partner->ID() <= firstCopyEnd) << k << ": pairs stay in their copy";
        EXPECT_LT(first->position.x, partner->position.x) << k << ": reactant atom to product atom";
    }
}

// A file that writes an atom label as a caption over its atom opens with the caption as that
// atom's label; a caption over no atom, a caption of two lines and one that reads as no label stay
// captions.
TEST_F(DrawnDocumentRoundTrip, CaptionsOverAtomsOpenAsTheirLabels) {
    struct Case {
        const char* text;
        bool overAtom;
        bool becomesLabel;
    };
    const Case cases[] = {{"OH", true, true}, {"NH2", true, true}, {"OH", false, false},
                          {"Me\rEt", true, false}, {"#%&", true, false}};
    std::vector<SVAtom*> atoms;
    double x = 1000;
    for (const Case& c : cases) {
        SVAtom* a = Atom(2000, x);
        SVAtom* b = Atom(2150, x + 260, a->Parent());
        Drawn().CreateBond(a, b, 1, 1, -1, -1, 0);
        atoms.push_back(b);
        SVText* caption = Drawing_CreateText(&Drawn(), nullptr, -1);
        ASSERT_TRUE(caption);
        caption->SetText(c.text);
        caption->SetPositionNoUndo(c.overAtom ? DPoint{b->position.y + 60, b->position.x - 60} : DPoint{3000, x});
        DRect box;
        caption->GetBounds(box);
        if (c.overAtom) {
            ASSERT_TRUE(box.top <= b->position.y && box.bottom >= b->position.y && box.left <= b->position.x &&
                        box.right >= b->position.x)
                << c.text << ": the caption covers the atom";
        }
        x += 1000;
    }
    const std::unique_ptr<Document> reopened = Open(Save(*drawn_));
    std::vector<std::string> labels, captions;
    for (SVObject* object : reopened->CurrentDrawing()->Objects()) {
        if (object->Kind() == SVObjectKind::Atom && static_cast<SVAtom*>(object)->Label())
            labels.push_back(static_cast<SVAtom*>(object)->Label()->Text());
        if (auto* text = dynamic_cast<SVText*>(object)) captions.push_back(text->Characters());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"OH", "NH2"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"OH", "Me\rEt", "#%&"}));
}

// A charge symbol and an electron drawn beside atoms name, in the stream, the atom and the
// property (charge, radical) each stands for; a symbol beside no atom names nothing.
TEST_F(DrawnDocumentRoundTrip, ChargeSymbolsNameTheAtomsTheyStandFor) {
    Graphics_RegisterTypes();
    drawn_->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(260)); // the search radius
    SVAtom* cation = Atom(2000, 2000);
    SVAtom* radical = Atom(2000, 2260, cation->Parent());
    Drawn().CreateBond(cation, radical, 1, 1, -1, -1, 0);
    struct Symbol {
        uint32_t flag;
        DPoint at;
        int32_t target;
        uint16_t tag;
    };
    const Symbol symbols[] = {{GraphicFlag::PlusSign, DPoint{1930, 1930}, cation->ID(), SVXProp::Charge},
                              {GraphicFlag::Electron, DPoint{1930, 2300}, radical->ID(), SVXProp::Radical},
                              {GraphicFlag::PlusSign, DPoint{6000, 6000}, 0, 0}};
    std::vector<SVArrow*> graphics;
    for (const Symbol& symbol : symbols) {
        // The first code that is only a plus sign (the ones before also carry an electron), and
        // the one-dot radical (the first code with an electron is the lone pair).
        const int32_t code = symbol.flag == GraphicFlag::PlusSign ? 77 : 63;
        ASSERT_TRUE(GraphicType_Flags(code) & symbol.flag);
        SVArrow* graphic = Drawing_CreateGraphic(&Drawn(), code);
        ASSERT_TRUE(graphic);
        graphic->SetPoints(symbol.at, DPoint{symbol.at.y + 30, symbol.at.x + 30});
        graphic->BuildGeometry();
        graphics.push_back(graphic);
    }
    SvSelection& all = *Drawing_AllObjects(&Drawn(), false);
    const SVChargeSymbolMap* map = Selection_ChargeSymbolMap(all);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Size(), 2u) << "the symbols beside atoms are mapped";
    OSErr status = 0;
    const std::unique_ptr<CSVXObject> tree = docio_test::ReadTree(Save(*drawn_), &status);
    ASSERT_EQ(status, 0);
    for (size_t k = 0; k < graphics.size(); ++k) {
        const CSVXObject* record = FindRecord(*tree, SVXObj::Graphic, graphics[k]->ID());
        ASSERT_TRUE(record) << k;
        const CSVXProperty* represents = record->FindProperty(SVXProp::RepresentsProperty);
        if (symbols[k].target == 0) {
            EXPECT_FALSE(represents) << k;
            continue;
        }
        ASSERT_TRUE(represents) << k;
        const CSVXValues<uint8_t> b = represents->Bytes();
        ASSERT_EQ(b.size(), 6u) << k;
        const int32_t id = b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
        const uint16_t tag = static_cast<uint16_t>(b[4] | b[5] << 8);
        EXPECT_EQ(id, symbols[k].target) << k;
        EXPECT_EQ(tag, symbols[k].tag) << k;
    }
    // The unlabelled cation's node carries the charge its symbol stands for, as the analysis
    // counts it, so that a molfile made from the stream has the cation too.
    const CSVXObject* node = FindRecord(*tree, SVXObj::Node, cation->ID());
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->HasProperty(SVXProp::Charge)) << "the drawn charge is written with its atom";
    EXPECT_EQ(node->GetPropertyValue(SVXProp::Charge), 1u);
    // So does the unpaired electron of the other atom: one dot, a doublet.
    const CSVXObject* other = FindRecord(*tree, SVXObj::Node, radical->ID());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->HasProperty(SVXProp::Radical)) << "the drawn electron is written with its atom";
    EXPECT_EQ(other->GetPropertyValue(SVXProp::Radical), 2u);
    EXPECT_FALSE(other->HasProperty(SVXProp::Charge));
}

// --- Named alternative groups ------------------------------------------------------------------

class AltGroupRoundTrip : public DrawnDocumentRoundTrip {
protected:
    // A chain of the given length whose first atom is a connection point bonded by the order.
    std::vector<SVAtom*> Alternative(double y, double x, int atoms, int8_t order = 1) {
        std::vector<SVAtom*> chain;
        for (int i = 0; i < atoms; ++i) {
            chain.push_back(Atom(y + (i % 2) * 150, x + 260 * i, chain.empty() ? nullptr : chain[0]->Parent()));
            if (i > 0) Drawn().CreateBond(chain[i - 1], chain[i], i == 1 ? order : 1, 1, -1, -1, 0);
        }
        chain[0]->nodeType = NodeType::ConnectionPoint;
        return chain;
    }
    SVAltGroup* Group(const std::string& title, const DRect& content) {
        SVAltGroup* group = Drawing_CreateAltGroupAt(&Drawn(), DPoint{content.top, content.left}, -1);
        EXPECT_TRUE(group);
        group->SetText(title);
        group->ContentBox() = content;
        group->FitFrame();
        return group;
    }
    // "R1" over a methyl and an ethyl (valence 1 each), and a ring atom labelled R1 beside it.
    void DrawGroupAndUser() {
        group_ = Group("R1", DRect{1000, 1000, 2400, 2400});
        Alternative(1300, 1200, 2);
        Alternative(1900, 1200, 3);
        SVAtom* a = Atom(1500, 4000);
        SVAtom* b = Atom(1650, 4260, a->Parent());
        Drawn().CreateBond(a, b, 1, 1, -1, -1, 0);
        user_ = Labelled(b, "R1");
        AltGroup_BindAllLabels(&Drawn());
    }
    static SVAltGroup* OnlyGroup(SVDrawing& drawing) {
        SVAltGroup* found = nullptr;
        int count = 0;
        for (SVObject* object : drawing.Objects())
            if (auto* group = dynamic_cast<SVAltGroup*>(object)) found = group, ++count;
        EXPECT_EQ(count, 1);
        return found;
    }
    static std::string Boxes(const SVAltGroup& group) {
        std::ostringstream out;
        auto at = [](double v) { return std::llround(v * 16); };
        const DRect& t = group.TitleBox();
        const DRect& c = group.ContentBox();
        out << '"' << group.Characters() << "\" title " << at(t.top) << ',' << at(t.left) << ',' << at(t.bottom) << ','
            << at(t.right) << " content " << at(c.top) << ',' << at(c.left) << ',' << at(c.bottom) << ',' << at(c.right);
        return out.str();
    }
    // The labelled atoms with the title of the group each is bound to.
    static std::string Bindings(SVDrawing& drawing) {
        std::ostringstream out;
        for (SVObject* object : drawing.Objects())
            if (object->Kind() == SVObjectKind::Atom && static_cast<SVAtom*>(object)->Label()) {
                auto* atom = static_cast<SVAtom*>(object);
                out << atom->Label()->Text() << "->" << (atom->altGroup ? atom->altGroup->Characters() : "-") << ' ';
            }
        return out.str();
    }
    SVAltGroup* group_ = nullptr;
    SVAtom* user_ = nullptr;
};

// The alternatives of a group are checked as the group's messages say: each case a content box
// with what the user drew into it.
TEST_F(AltGroupRoundTrip, MembersAreCheckedAsDrawn) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        int16_t status;
        size_t fragments;
    };
    const Case cases[] = {
        {"nothing inside", [] {}, 683, 0},
        {"two of valence 1",
         [this] { Alternative(1300, 1200, 2), Alternative(1900, 1200, 3); }, 0, 2},
        {"valences 1 and 2",
         [this] { Alternative(1300, 1200, 2), Alternative(1900, 1200, 3, 2); }, 682, 1},
        {"no attachment point",
         [this] {
             Alternative(1300, 1200, 2);
             SVAtom* a = Atom(1900, 1200);
             Drawn().CreateBond(a, Atom(1900, 1460, a->Parent()), 1, 1, -1, -1, 0);
         },
         681, 1},
        {"a molecule across the edge",
         [this] { Alternative(1300, 1200, 2), Alternative(1900, 1900, 4); }, 684, 1},
    };
    for (const Case& c : cases) {
        Drawn().DeleteAllObjects();
        SVAltGroup* group = Group("R1", DRect{1000, 1000, 2400, 2400});
        c.draw();
        const AltGroupMembers members(group);
        EXPECT_EQ(members.status, c.status) << c.what;
        EXPECT_EQ(members.fragments.size(), c.fragments) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(members.valence, 1) << c.what;
        }
    }
    EXPECT_EQ(AltGroupMembers(nullptr).status, -50);
}

// The group is hit on its title and on the band of its box outline, not inside the content area;
// a resize is undone to both boxes and the title's place.
TEST_F(AltGroupRoundTrip, HitsItsTitleAndOutlineAndUndoesAResize) {
    SVAltGroup* group = Group("R1", DRect{1000, 1000, 2400, 2400});
    const DRect title = group->TitleBox();
    const double t = group->GetHitTolerance();
    ASSERT_GT(t, 0);
    EXPECT_TRUE(group->HitTest(DPoint{(title.top + title.bottom) / 2, (title.left + title.right) / 2}));
    EXPECT_TRUE(group->HitTest(DPoint{1700, 1000 + t / 2})) << "left outline";
    EXPECT_TRUE(group->HitTest(DPoint{2400 - t / 2, 1700})) << "bottom outline";
    EXPECT_FALSE(group->HitTest(DPoint{1700, 1700})) << "inside the content area";
    EXPECT_FALSE(group->HitTest(DPoint{1700, 2400 + 3 * t})) << "outside";

    const std::string before = Boxes(*group);
    const DPoint position = group->Position();
    UndoResizeAltGroup record(group, UndoCode::Resize);
    group->SetTitleBox(DRect{title.top + 500, title.left + 300, title.bottom + 500, title.right + 300});
    EXPECT_EQ(group->ContentBox().left, 1300) << "the content box follows the title";
    EXPECT_EQ(group->Position().x, position.x + 300);
    record.Undo();
    EXPECT_EQ(Boxes(*group), before);
    EXPECT_EQ(group->Position().x, position.x);
    EXPECT_EQ(group->Position().y, position.y);
}

// Labels are bound to the group whose title is their text, case and all; renaming the group
// moves the binding, deleting it clears it; an ordinary caption is no group.
TEST_F(AltGroupRoundTrip, LabelsAreBoundToTheGroupOfTheirTitle) {
    SVAltGroup* group = Group("R1", DRect{1000, 1000, 2400, 2400});
    SVAtom* r1 = Labelled(Atom(3000, 3000), "R1");
    SVAtom* lower = Labelled(Atom(3000, 3500), "r1");
    SVAtom* r12 = Labelled(Atom(3000, 4000), "R12");
    SVAtom* r2 = Labelled(Atom(3000, 4500), "R2");
    SVAtom* unlabelled = Atom(3000, 5000);
    unlabelled->altGroup = group;
    AltGroup_BindAllLabels(&Drawn());
    EXPECT_EQ(Bindings(Drawn()), "R1->R1 r1->- R12->- R2->- ");
    AltGroup_BindAtom(unlabelled);
    EXPECT_EQ(unlabelled->altGroup, nullptr);

    // Renaming the group marks changed only the atoms whose binding changes.
    for (int i = 0; i < 100 && !Drawn().ChangedObjects().empty(); ++i) Drawn().FlushChanges();
    ASSERT_TRUE(Drawn().ChangedObjects().empty());
    group->SetText("R2");
    EXPECT_EQ(Bindings(Drawn()), "R1->- r1->- R12->- R2->R2 ");
    const std::set<SVObject*>& changed = Drawn().ChangedObjects();
    EXPECT_TRUE(changed.count(r1) && changed.count(r2)) << "unbound and bound";
    EXPECT_FALSE(changed.count(lower) || changed.count(r12)) << "left untouched";
    SVAtom* renamed = Labelled(Atom(3000, 5500), "R3");
    auto* renamedLabel = dynamic_cast<SVText*>(renamed->LabelObject());
    ASSERT_TRUE(renamedLabel);
    renamedLabel->SetText("R2");
    EXPECT_EQ(renamed->altGroup, group) << "a label renamed to the title binds at once";
    renamedLabel->SetText("R4");
    EXPECT_EQ(renamed->altGroup, nullptr) << "and renamed away, unbinds";
    renamed->Delete();
    SVText* caption = Drawing_CreateText(&Drawn(), nullptr, -1);
    ASSERT_TRUE(caption);
    caption->SetText("R1");
    AltGroup_FitIfGroup(caption); // nothing to fit
    AltGroup_BindAllLabels(&Drawn());
    EXPECT_EQ(Bindings(Drawn()), "R1->- r1->- R12->- R2->R2 ") << "a caption titles no group";
    group->Delete();
    EXPECT_EQ(Bindings(Drawn()), "R1->- r1->- R12->- R2->- ");
}

// Saved and opened as a binary stream and as SVXML, the group keeps its title, its boxes and its
// alternatives, the atom labelled with its title is bound to it again, and a second save writes
// the same.
TEST_F(AltGroupRoundTrip, GroupAndItsAlternativesComeBackAsSaved) {
    DrawGroupAndUser();
    ASSERT_EQ(user_->altGroup, group_);
    const std::string drawn = Describe(Drawn()) + Boxes(*group_);
    const std::string first = Save(*drawn_);
    OSErr status = 0;
    const std::unique_ptr<CSVXObject> tree = docio_test::ReadTree(first, &status);
    ASSERT_EQ(status, 0);
    const CSVXObject* page = tree->ChildrenOfTag(SVXObj::Page).empty() ? nullptr : tree->ChildrenOfTag(SVXObj::Page).begin()->second.get();
    ASSERT_TRUE(page);
    const auto groups = page->ChildrenOfTag(SVXObj::NamedAlternativeGroup);
    ASSERT_FALSE(groups.empty());
    const CSVXObject* record = groups.begin()->second.get();
    EXPECT_TRUE(record->HasProperty(SVXProp::GroupFrame));
    EXPECT_TRUE(record->HasProperty(SVXProp::TextFrame));
    EXPECT_EQ(record->CountChildren(SVXObj::Fragment), 2) << "the alternatives inside the group";
    EXPECT_EQ(static_cast<int16_t>(record->GetPropertyValue(SVXProp::Valence)), 1);
    const CSVXObject* node = FindRecord(*tree, SVXObj::Node, user_->ID());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetPropertyValue(SVXProp::NodeType), 9u);
    EXPECT_EQ(static_cast<int32_t>(node->GetPropertyValue(SVXProp::AltGroupID)), record->ID());
    // The fuzz seeds of an alternative group are these two streams.
    if (const char* folder = std::getenv("SKELVANE_WRITE_DOCIO_REFS")) {
        std::ofstream(std::string(folder) + "/alternative_group.svx", std::ios::binary) << first;
        std::ofstream(std::string(folder) + "/alternative_group.svxml", std::ios::binary) << AsSVXML(first);
    }

    for (bool xml : {false, true}) {
        const std::unique_ptr<Document> reopened = Open(xml ? AsSVXML(first) : first);
        SVDrawing& drawing = *reopened->CurrentDrawing();
        SVAltGroup* group = OnlyGroup(drawing);
        ASSERT_TRUE(group) << xml;
        EXPECT_EQ(Describe(drawing) + Boxes(*group), drawn) << xml;
        EXPECT_EQ(Bindings(drawing), "R1->R1 ") << xml;
        const AltGroupMembers members(group);
        EXPECT_EQ(members.status, 0) << xml;
        EXPECT_EQ(members.fragments.size(), 2u) << xml;
        if (xml) {
            EXPECT_EQ(AsSVXML(Save(*reopened)), AsSVXML(first));
        } else {
            ExpectSameBytes(Save(*reopened), first, "second save");
        }
    }
}

// A group read without its content box stacks its alternatives, draws its box around them and
// stands beside the page's objects; a group with a blank title is not kept.
TEST_F(AltGroupRoundTrip, GroupWithoutFramesStacksItsAlternatives) {
    DrawGroupAndUser();
    std::string xml = AsSVXML(Save(*drawn_));
    for (const char* attribute : {"GroupFrame=\"", "TextFrame=\""}) {
        const size_t at = xml.find(attribute);
        ASSERT_NE(at, std::string::npos) << attribute;
        xml.erase(at, xml.find('"', at + std::strlen(attribute)) + 2 - at);
    }
    const std::unique_ptr<Document> reopened = Open(xml);
    SVDrawing& drawing = *reopened->CurrentDrawing();
    SVAltGroup* group = OnlyGroup(drawing);
    ASSERT_TRUE(group);
    const AltGroupMembers members(group);
    EXPECT_EQ(members.status, 0);
    ASSERT_EQ(members.fragments.size(), 2u);
    DRect first, second, title = group->TitleBox();
    for (size_t k = 0; k < 2; ++k) {
        DRect& r = k ? second : first;
        std::vector<SVObject*> objects(members.fragments[k]->begin(), members.fragments[k]->end());
        objects[0]->GetBounds(r);
        for (SVObject* object : objects) {
            DRect b;
            object->GetBounds(b);
            r = DRect{std::min(r.top, b.top), std::min(r.left, b.left), std::max(r.bottom, b.bottom), std::max(r.right, b.right)};
        }
    }
    const DRect& upper = first.top < second.top ? first : second;
    const DRect& lower = first.top < second.top ? second : first;
    EXPECT_NEAR(lower.left, upper.left, 1.0) << "left edges aligned";
    EXPECT_GE(lower.top, upper.bottom) << "stacked";
    EXPECT_LE(title.bottom, group->ContentBox().top + 1) << "title above the box";
    EXPECT_GT(title.right, title.left);
    EXPECT_EQ(Bindings(drawing), "R1->R1 ");

    std::string blank = AsSVXML(Save(*drawn_));
    const size_t text = blank.rfind(">R1<"); // the title (the label comes first)
    ASSERT_NE(text, std::string::npos);
    blank.replace(text, 4, ">  <");
    const std::unique_ptr<Document> untitled = Open(blank);
    for (SVObject* object : untitled->CurrentDrawing()->Objects())
        EXPECT_FALSE(dynamic_cast<SVAltGroup*>(object)) << "a blank group is left out";
}

TEST_F(AltGroupRoundTrip, MutatedGroupStreamsOpenOrFail) {
    DrawGroupAndUser();
    const std::string saved = Save(*drawn_);
    ExpectMutatedStreamsOpenOrFail(saved, 73, 300, 0, 0, false, [](Document& document, int round) {
        for (SVObject* object : document.CurrentDrawing()->Objects())
            if (auto* group = dynamic_cast<SVAltGroup*>(object)) {
                const AltGroupMembers members(group);
                EXPECT_GE(members.fragments.size(), 0u) << round;
            }
    });
}

} // namespace

namespace {

// A structure with a bold sequence below it, a second sequence of another identifier and a
// cross-reference that repeats the first (with the two names it only carries).
class SequenceRoundTrip : public DrawnDocumentRoundTrip {
protected:
    void DrawSequences() {
        SVAtom* a = Atom(1000, 1000);
        Drawn().CreateBond(a, Atom(1000, 1300, a->Parent()), 1, 1, -1, -1, 0);
        SVSequence* first = Drawing_CreateSequence(&Drawn(), -1);
        first->ResetStyleToSettings(DPoint{1400, 1150});
        first->SetText("Compound 1");
        first->SetSequenceIdentifier("0012abcd-00ef-0a0b-0102-0c0d0e0fa0ff");
        SVSequence* scheme = Drawing_CreateSequence(&Drawn(), -1);
        scheme->ResetStyleToSettings(DPoint{1800, 1150});
        scheme->SetText("Scheme 4");
        scheme->SetSequenceIdentifier("s-2");
        SVCrossReference* reference = Drawing_CreateCrossReference(&Drawn(), -1);
        reference->ResetStyleToSettings(DPoint{400, 400});
        reference->SetText("Compound 1");
        reference->SetCrossReferenceContainer("Report");
        reference->SetCrossReferenceDocument("Chapter 2");
        reference->SetCrossReferenceIdentifier("r-1");
        reference->SetCrossReferenceSequence(first->SequenceIdentifier());
    }
    // The drawing as Describe sees it, and the keys of its sequences and cross-references.
    static std::string DescribeWithKeys(SVDrawing& drawing) {
        std::string out = Describe(drawing);
        for (SVObject* object : drawing.KindList(SVObjectKind::Sequence))
            out += "sequence " + std::to_string(object->ID()) + " " +
                   static_cast<SVSequence*>(object)->SequenceIdentifier() + "\n";
        for (SVObject* object : drawing.KindList(SVObjectKind::CrossReference)) {
            auto* r = static_cast<SVCrossReference*>(object);
            out += "reference " + std::to_string(r->ID()) + " " + r->CrossReferenceContainer() + "|" +
                   r->CrossReferenceDocument() + "|" + r->CrossReferenceIdentifier() + "|" +
                   r->CrossReferenceSequence() + "\n";
        }
        return out;
    }
};

TEST_F(SequenceRoundTrip, SequencesAndCrossReferencesComeBackWithTheirKeys) {
    DrawSequences();
    const std::string drawn = DescribeWithKeys(Drawn());
    ASSERT_NE(drawn.find("sequence"), std::string::npos);
    const std::string bytes = Save(*drawn_);
    // The fuzz seeds of the readers are these two files.
    if (const char* folder = std::getenv("SKELVANE_WRITE_DOCIO_REFS")) {
        std::ofstream(std::string(folder) + "/sequences.svx", std::ios::binary) << bytes;
        std::ofstream(std::string(folder) + "/sequences.svxml", std::ios::binary) << AsSVXML(bytes);
    }
    std::unique_ptr<Document> reopened = Open(bytes);
    SVDrawing& back = *reopened->CurrentDrawing();
    EXPECT_EQ(DescribeWithKeys(back), drawn);
    EXPECT_EQ(back.KindList(SVObjectKind::Sequence).size(), 2u);
    EXPECT_EQ(back.KindList(SVObjectKind::CrossReference).size(), 1u);
    EXPECT_EQ(back.KindList(SVObjectKind::Text).size(), 0u) << "no stray caption from the text children";
    ExpectSameBytes(Save(*reopened), bytes, "second save");

    const std::string xml = AsSVXML(bytes);
    EXPECT_NE(xml.find("<sequence"), std::string::npos);
    EXPECT_NE(xml.find("<crossreference"), std::string::npos);
    std::unique_ptr<Document> fromXml = Open(xml);
    EXPECT_EQ(DescribeWithKeys(*fromXml->CurrentDrawing()), drawn);
    EXPECT_EQ(AsSVXML(Save(*fromXml)), xml);
}

// A sequence and a cross-reference set in a font of their own: the font goes into the font table,
// so the SVXML form opens again (it was refused, the font missing from its table) and both forms
// give the texts back in that font.
TEST_F(SequenceRoundTrip, TheirOwnFontGoesIntoTheFontTable) {
    DrawSequences();
    constexpr int16_t kOwnFont = 21;
    for (SVObjectKind kind : {SVObjectKind::Sequence, SVObjectKind::CrossReference}) {
        auto* text = dynamic_cast<SVText*>(Drawn().KindList(kind).front());
        ASSERT_TRUE(text);
        std::vector<TextStyleRun> runs = text->StyleRuns();
        runs.front().font = kOwnFont;
        text->SetStyleRuns(runs);
    }
    const std::string bytes = Save(*drawn_);
    const std::string xml = AsSVXML(bytes);
    EXPECT_NE(xml.find("<font id=\"21\""), std::string::npos);
    for (const std::string& saved : {bytes, xml}) {
        std::unique_ptr<Document> reopened = Open(saved);
        ASSERT_TRUE(reopened) << saved.substr(0, 5);
        SVDrawing& back = *reopened->CurrentDrawing();
        ASSERT_EQ(back.KindList(SVObjectKind::Sequence).size(), 2u) << saved.substr(0, 5);
        ASSERT_EQ(back.KindList(SVObjectKind::CrossReference).size(), 1u) << saved.substr(0, 5);
        EXPECT_EQ(DescribeWithKeys(back), DescribeWithKeys(Drawn())) << saved.substr(0, 5);
    }
}

TEST_F(SequenceRoundTrip, BlankOnesAreNotKeptAndEmptyKeysAreNotWritten) {
    SVSequence* blank = Drawing_CreateSequence(&Drawn(), -1);
    blank->ResetStyleToSettings(DPoint{500, 500});
    blank->SetText(" \r");
    blank->SetSequenceIdentifier("gone");
    SVSequence* unkeyed = Drawing_CreateSequence(&Drawn(), -1);
    unkeyed->ResetStyleToSettings(DPoint{900, 500});
    unkeyed->SetText("A");
    SVCrossReference* reference = Drawing_CreateCrossReference(&Drawn(), -1);
    reference->ResetStyleToSettings(DPoint{1300, 500});
    reference->SetText(" ");
    const std::string xml = AsSVXML(Save(*drawn_));
    EXPECT_EQ(xml.find("SequenceIdentifier=\"\""), std::string::npos) << "an empty key is left out";
    std::unique_ptr<Document> reopened = Open(Save(*drawn_));
    const auto& sequences = reopened->CurrentDrawing()->KindList(SVObjectKind::Sequence);
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(static_cast<SVSequence*>(sequences[0])->Characters(), "A");
    EXPECT_EQ(static_cast<SVSequence*>(sequences[0])->SequenceIdentifier(), "");
    EXPECT_TRUE(reopened->CurrentDrawing()->KindList(SVObjectKind::CrossReference).empty());
    EXPECT_EQ(reopened->CurrentDrawing()->CountObjects(), 1);
}

TEST_F(SequenceRoundTrip, MutatedSequenceStreamsOpenOrFail) {
    DrawSequences();
    // What opens holds no blank sequence or cross-reference.
    ExpectMutatedStreamsOpenOrFail(Save(*drawn_), 4242, 300, 0, 0, false, [](Document& document, int round) {
        for (SVObjectKind kind : {SVObjectKind::Sequence, SVObjectKind::CrossReference})
            for (SVObject* object : document.CurrentDrawing()->KindList(kind))
                EXPECT_NE(static_cast<SVText*>(object)->Characters().find_first_not_of(" \r\n"), std::string::npos)
                    << round;
    });
}

// Indicator tags saved with their text and positioning: a numbered atom and a shown stereo
// descriptor dragged away from its atom open at the same places, binary and through SVXML.
class IndicatorTagRoundTrip : public DrawnDocumentRoundTrip {
protected:
    void SetUp() override {
        DrawnDocumentRoundTrip::SetUp();
        savedUpdater_ = Objects_IndicatorUpdater();
        savedIndicators_ = Indicators_Services();
        Objects_IndicatorUpdater() = Object_UpdateIndicators;
        Indicators_Services().atomStereoText = [](int32_t code) { return code == 2 ? std::string("(R)") : std::string(); };
    }
    void TearDown() override {
        Objects_IndicatorUpdater() = savedUpdater_;
        Indicators_Services() = savedIndicators_;
        DrawnDocumentRoundTrip::TearDown();
    }
    // Three atoms in a chain: the first numbered, the middle one a stereocentre whose descriptor
    // tag was dragged to an offset above and to the right; the third's tag placed by an angle.
    void DrawTagged() {
        SVAtom* first = Atom(2000, 2000);
        SVAtom* centre = Atom(1800, 2350, first->Parent());
        SVAtom* last = Atom(2000, 2700, first->Parent());
        Drawn().CreateBond(first, centre, 1, 1, -1, -1, 0);
        Drawn().CreateBond(centre, last, 1, 1, -1, -1, 0);
        ObjectTag_ShowAtomNumbers(SVObjectSet{first, last});
        centre->SetStereoDescriptor(2);
        centre->SetSetting(SVSettingId::ShowAtomStereo, SVSettingValue::FromInt(1));
        RecomputeAtoms(Drawn());
        SVObjectTag* stereo = SVObjectTag::Of(centre->FindTag("stereo"));
        ASSERT_TRUE(stereo && stereo->ShowsText());
        stereo->SetPositioning(SVObjectTag::kPlaceOffset, 0.0, DPoint{-410, 275});
        SVObjectTag* number = SVObjectTag::Of(last->FindTag("number"));
        ASSERT_TRUE(number && number->ShowsText());
        number->SetPositioning(SVObjectTag::kPlaceAngle, 3.14159265358979 / 2, DPoint{});
        centre->Invalidate();
        last->Invalidate();
        RecomputeAtoms(Drawn());
    }
    static void RecomputeAtoms(SVDrawing& drawing) {
        for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) object->Recompute();
    }
    // Every atom's tags: kind, text, visibility and positioning, and where each sits from its atom.
    struct TagPlace {
        std::string what;
        DPoint at;
    };
    static std::vector<TagPlace> Tags(SVDrawing& drawing) {
        RecomputeAtoms(drawing);
        std::vector<TagPlace> places;
        for (SVObject* object : drawing.KindList(SVObjectKind::Atom))
            for (SVObject* attached : Docio_AttachedInWriteOrder(*object))
                if (SVObjectTag* tag = SVObjectTag::Of(attached)) {
                    const auto* atom = static_cast<SVAtom*>(object);
                    std::ostringstream what;
                    what << atom->numberText << " \"" << tag->TagKind() << "\" \"" << tag->Characters() << "\" v"
                         << tag->IsVisible() << " type " << tag->PositioningType() << ' '
                         << std::llround(tag->PositioningAngle() * 1e6) << ' ' << tag->PositioningOffset().y << ','
                         << tag->PositioningOffset().x << " runs " << tag->StyleRuns().size();
                    DPoint p;
                    tag->GetPosition(p);
                    places.push_back({what.str(), DPoint{p.y - atom->position.y, p.x - atom->position.x}});
                }
        return places;
    }
    // The same tags within a quarter of a twip (SVXML keeps 1/100 point).
    static void ExpectSameTags(const std::vector<TagPlace>& actual, const std::vector<TagPlace>& expected,
                               const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].what, expected[i].what) << what;
            EXPECT_NEAR(actual[i].at.y, expected[i].at.y, 0.25) << what << ' ' << expected[i].what;
            EXPECT_NEAR(actual[i].at.x, expected[i].at.x, 0.25) << what << ' ' << expected[i].what;
        }
    }

private:
    IndicatorUpdater savedUpdater_ = nullptr;
    IndicatorServices savedIndicators_;
};

TEST_F(IndicatorTagRoundTrip, TagsComeBackWithTheirTextsAndPlaces) {
    DrawTagged();
    const std::vector<TagPlace> drawn = Tags(Drawn());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].what, "1 \"number\" \"1\" v1 type 0 0 0,0 runs 1");
    EXPECT_EQ(drawn[1].what, " \"stereo\" \"(R)\" v1 type 2 0 -410,275 runs 1");
    EXPECT_NEAR(drawn[1].at.y, -410, 1e-6) << "the dragged tag sits at its offset";
    EXPECT_NEAR(drawn[1].at.x, 275, 1e-6);
    EXPECT_EQ(drawn[2].what, "2 \"number\" \"2\" v1 type 1 1570796 0,0 runs 1");
    const std::string binary = Save(*drawn_);
    std::unique_ptr<Document> reopened = Open(binary);
    ExpectSameTags(Tags(*reopened->CurrentDrawing()), drawn, "binary");
    ExpectSameTags(Tags(*Open(AsSVXML(binary))->CurrentDrawing()), drawn, "SVXML");

    // The dragged tag keeps its offset when its atom moves in the reopened document.
    SVAtom* centre = nullptr;
    for (SVObject* object : reopened->CurrentDrawing()->KindList(SVObjectKind::Atom))
        if (object->FindTag("stereo")) centre = static_cast<SVAtom*>(object);
    ASSERT_TRUE(centre);
    centre->position.x += 500;
    centre->Invalidate();
    const std::vector<TagPlace> moved = Tags(*reopened->CurrentDrawing());
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[1].at.y, -410, 1e-3);
    EXPECT_NEAR(moved[1].at.x, 275, 1e-3);
}

TEST_F(IndicatorTagRoundTrip, MutatedTagStreamsOpenOrFail) {
    DrawTagged();
    ExpectMutatedStreamsOpenOrFail(Save(*drawn_), 8011, 300, 0, 0, false);
}

} // namespace

namespace {

// Objects brought to the front out of their creation order come back in the order they were
// drawn in, through both forms: every second atom and a bond raised over the rest. (The
// fragments, which are not drawn, are read ahead of their atoms, so their numbers differ.)
TEST_F(DrawnDocumentRoundTrip, ObjectsBroughtToTheFrontKeepTheirPlaceWhenOpened) {
    DrawAll();
    const std::vector<SVObject*> objects(Drawn().Objects().begin(), Drawn().Objects().end());
    int atoms = 0;
    for (SVObject* o : objects)
        if (o->Kind() == SVObjectKind::Atom && ++atoms % 2 == 1) o->BringToFront();
    Drawn().KindList(SVObjectKind::Bond).front()->BringToFront();
    const std::string first = Save(*drawn_);
    EXPECT_EQ(Describe(*Open(first)->CurrentDrawing()), Describe(Drawn()));
    EXPECT_EQ(Describe(*Open(AsSVXML(first))->CurrentDrawing()), Describe(Drawn()));
}

} // namespace
