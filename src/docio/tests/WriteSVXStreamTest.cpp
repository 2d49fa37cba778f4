// Writing a document as a stream: the document level, settings, atoms, bonds and fragments,
// and the round trip through the reader's converters.
#include <cmath>

#include <gtest/gtest.h>

#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/tests/ReadStandIns.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

using docio_test::ReadTree;

namespace {

// Gives a property's data back as stream bytes, whichever way the reader holds it: as 32-bit
// values, as a byte array, or packed in one word. Tests can then compare it with a literal string.
std::string Payload(const CSVXProperty* property) {
    // A missing property gives a readable marker, so a comparison fails with a message instead of
    // following a null pointer.
    if (!property) return "<none>";
    std::string bytes;
    if (const auto* values = dynamic_cast<const CSVXINT32Array*>(property)) {
        for (int32_t v : values->Values()) bytes += docio_test::Le32(static_cast<uint32_t>(v));
        return bytes;
    }
    // A property with no byte array and at most 4 bytes long falls through to the payload word
    // below.
    if (!property->Bytes().empty() || property->Length() > 4)
        return std::string(property->Bytes().begin(), property->Bytes().end());
    // The low byte comes first: a length of 2 and a word of 0x0102 give the bytes 02 01.
    for (int32_t i = 0; i < property->Length(); ++i) bytes.push_back(static_cast<char>(property->PayloadWord() >> (8 * i)));
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Reading each character as unsigned keeps c >> 4 between 0 and 15. A signed char such as 0xFF
    // would give a negative index into the digits.
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15], ' '};
    return out;
}

// A caption of the stand-in text layer: a text object with a position.
class Caption : public standin::Label {
public:
    using standin::Label::Label;
    DPoint& GetPosition(DPoint& out) const override { return out = where; }
    DPoint where;
};

// Installed as the host's writeObject hook, so the text objects of these tests reach the stream
// with an ID, a position and the common properties. Other kinds are left alone.
void WriteCaption(SVXDocumentWriter& writer, SVObject& object) {
    if (object.Kind() != SVObjectKind::Text) return;
    DPoint p;
    object.GetPosition(p);
    writer.Records().BeginObject(SVXObj::Text, static_cast<uint32_t>(object.ID()));
    writer.Records().WritePosition(SVXProp::p, p);
    writer.WriteCommonProperties(object);
    writer.Records().EndObject();
}

// Compares up to the first difference, so a failure prints a short window of bytes instead of two
// whole streams.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    // The index reaches expected.size() when expected is a prefix of actual; the size check below
    // then catches extra bytes at the end. The window starts 8 bytes ahead of the difference, so
    // one at 30 prints from 22, and one at 8 or less prints from 0, which keeps the unsigned
    // subtraction from wrapping.
    EXPECT_EQ(at, expected.size()) << "first difference near " << Hex(actual.substr(at > 8 ? at - 8 : 0, 24))
                                   << " / " << Hex(expected.substr(at > 8 ? at - 8 : 0, 24));
    EXPECT_EQ(actual.size(), expected.size());
}

// Holds a source document that the tests fill and save, next to the drawing that the base
// fixture's ConvertPage reads into. The parsed tree of the latest read is kept in tree_, which
// Page, Record and several tests replace.
class StreamWriting : public standin::ReadFixture {
protected:
    void SetUp() override {
        standin::ReadFixture::SetUp();
        // Tests overwrite single hooks of this shared host, so the whole struct is copied here and
        // put back in TearDown. Without that, one test's hooks would still be set in the next.
        savedHost_ = Docio_WriterHost();
        Docio_WriterHost().writeObject = WriteCaption;
        source_ = std::make_unique<Document>();
        Document_ComputeExtent(source_.get()); // as its window gives it the page
        source_->SuspendUndo();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the document goes first, and the base
        // fixture, which was set up before it, goes last.
        source_.reset();
        Docio_WriterHost() = savedHost_;
        standin::ReadFixture::TearDown();
    }

    SVDrawing& Source() { return *source_->CurrentDrawing(); }

    // Writes the selection to a string and expects success. A null last argument gives the
    // document form; a pointer gives the clipboard form, which has no template grid. A failed
    // write is reported but still returns the bytes written so far.
    std::string Save(SvSelection& selection, const void* noTemplateGrid = nullptr) {
        std::string bytes;
        VwOutStreamString stream(bytes);
        EXPECT_EQ(Document_WriteSVXStream(&selection, &stream, noTemplateGrid), 0);
        return bytes;
    }
    std::string SaveAll() {
        SvAllObjects all(&Source(), true);
        return Save(all);
    }
    // The first page of a saved stream.
    const CSVXObject& Page(const std::string& bytes) {
        // Parsing replaces tree_, so references and pointers from an earlier Page or Record call
        // end here. The stream must hold at least one page.
        OSErr status = 0;
        tree_ = ReadTree(bytes, &status);
        EXPECT_EQ(status, 0);
        return *tree_->ChildrenOfTag(SVXObj::Page).begin()->second;
    }
    // Reads the whole stream again at each call, so a record stays valid until the next call of
    // Record or Page. To hold two records at once, call Page once and then Find for each.
    const CSVXObject* Record(const std::string& bytes, uint16_t tag, int32_t id) {
        const CSVXObject& page = Page(bytes);
        return Find(page, tag, id);
    }
    // Looks among the direct children first and then goes down into each child in turn, so a
    // record nested at any depth is found. Gives null when nothing matches both the tag and the
    // ID.
    static const CSVXObject* Find(const CSVXObject& in, uint16_t tag, int32_t id) {
        if (const CSVXObject* found = in.FindChild(tag, id)) return found;
        for (const auto& child : in.GetChildren())
            if (const CSVXObject* found = Find(*child.second, tag, id)) return found;
        return nullptr;
    }

    // A benzene ring of bond length 300 centred at (1000, 1000).
    std::vector<SVAtom*> Benzene() {
        std::vector<SVAtom*> atoms;
        SVObject* fragment = nullptr;
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees. The side of a regular hexagon equals its radius, so a radius of
            // 300 gives bonds of length 300. For i = 1 the offsets are about 259.8 and 150.
            const double a = i * 3.14159265358979 / 3.0;
            atoms.push_back(Source().CreateAtom(DPoint{1000 + 300 * std::sin(a), 1000 + 300 * std::cos(a)}, fragment, 0));
            // The first atom is created with a null fragment; its parent is then passed for the
            // other five, which puts the ring in one fragment.
            fragment = atoms.back()->Parent();
        }
        // The modulo joins atom 5 back to atom 0. Even i gives a double bond and odd i a single
        // one, so the orders alternate around the ring: 2, 1, 2, 1, 2, 1.
        for (int i = 0; i < 6; ++i)
            Source().CreateBond(atoms[i], atoms[(i + 1) % 6], static_cast<int8_t>(i % 2 ? 1 : 2), 1, -1, -1, 0);
        return atoms;
    }

    std::unique_ptr<Document> source_;
    SVXWriterHost savedHost_;
};

} // namespace

TEST_F(StreamWriting, AnEmptySelectionWritesTheFrameAndOneBarePage) {
    SvSetSelection none(&Source(), true, SVObjectSet{});
    const std::string bytes = Save(none);
    const CSVXObject& page = Page(bytes);
    EXPECT_TRUE(tree_->HasProperty(SVXProp::CreationProgram));
    EXPECT_TRUE(tree_->HasProperty(SVXProp::BoundingBox));
    EXPECT_TRUE(tree_->HasProperty(SVXProp::PrintMargins));
    EXPECT_FALSE(tree_->HasProperty(SVXProp::Name)) << "no window: no name";
    EXPECT_FALSE(tree_->HasProperty(SVXProp::Magnification));
    EXPECT_FALSE(tree_->HasProperty(SVXProp::MacPrintInfo));
    const std::string colors = Payload(tree_->FindProperty(SVXProp::ColorTable));
    EXPECT_EQ(colors, std::string(2, '\0'));
    // The fonts the selection reports (its drawing's label and caption fonts), without names here.
    const std::string fonts = Payload(tree_->FindProperty(SVXProp::FontTable));
    // Stops the test here if the table is too short, because byte 2 is read next.
    ASSERT_GE(fonts.size(), 4u);
    // The low byte of the font count is at offset 2. The table takes 4 bytes ahead of the fonts
    // and 6 for each font without a name, so two fonts would take 4 + 6 * 2 = 16 bytes.
    EXPECT_EQ(static_cast<size_t>(static_cast<uint8_t>(fonts[2])), none.FontIds().size());
    EXPECT_EQ(fonts.size(), 4 + 6 * none.FontIds().size());
    EXPECT_TRUE(page.GetChildren().empty());
    EXPECT_TRUE(page.HasProperty(SVXProp::WidthPages));
    // A page takes an ID above those of the document's objects, so the two cannot clash in the
    // stream.
    EXPECT_GT(page.ID(), source_->GetMaxObjectID());
}

TEST_F(StreamWriting, WindowScaleNameAndPrintRecord) {
    Docio_WriterHost().windowKind = [](const Document&) { return 12; };
    // Magnification is the scale over the default, in thousandths: 7.5 / 15 * 1000 = 500.
    Docio_WriterHost().viewScale = [](const SVDrawing&, double& scale, double& def) {
        scale = 7.5, def = 15.0;
        return true;
    };
    // One byte short of the 120 that the property holds, so nothing is written. The 130 bytes
    // further down are cut to 120.
    Docio_WriterHost().printRecord = [](const Document&) { return std::string(119, 'x'); };
    source_->SetTitle("Ring");
    std::string bytes = SaveAll();
    Page(bytes);
    EXPECT_FALSE(tree_->HasProperty(SVXProp::Name)) << "invisible window";
    EXPECT_EQ(tree_->GetPropertyValue(SVXProp::Magnification), 500u);
    EXPECT_FALSE(tree_->HasProperty(SVXProp::MacPrintInfo)) << "a short print record";

    // The second round turns each condition around: a window kind that gives a name, a scale equal
    // to its default, and a print record that is long enough.
    Docio_WriterHost().windowKind = [](const Document&) { return 1; };
    Docio_WriterHost().viewScale = [](const SVDrawing&, double& scale, double& def) {
        scale = def = 15.0;
        return true;
    };
    Docio_WriterHost().printRecord = [](const Document&) { return std::string(130, 'x'); };
    bytes = SaveAll();
    Page(bytes);
    EXPECT_TRUE(tree_->HasProperty(SVXProp::Name));
    EXPECT_FALSE(tree_->HasProperty(SVXProp::Magnification)) << "the default scale";
    EXPECT_EQ(tree_->FindProperty(SVXProp::MacPrintInfo)->Length(), 120);
}

TEST_F(StreamWriting, SettingsOfTheDocumentAndOfObjects) {
    // The tag is the property looked for in the stream, which can differ from the setting's key:
    // LabelFace is written within LabelStyle, and a negative BondSpacing also gives
    // BondSpacingAbs.
    struct Case {
        const char* name;
        SVSettingsMap settings;
        uint16_t tag;
        std::string payload;
    };
    auto d = SVSettingValue::FromDouble;
    auto i = SVSettingValue::FromInt;
    // Lengths are written as value * 65536 / 20, so 300 gives 983040 and -30 gives -98304. A
    // positive spacing is a ratio in thousandths, 0.18 giving 180. A negative one is an absolute
    // distance, written both as such and as a ratio to the bond length: 30 / 300 gives 100. In the
    // label style the font and size that were not set are 0xFFFF. ShowAtomStereo is a flag, so 5
    // is written as 1.
    const Case cases[] = {
        {"relative spacing", {{SVXProp::BondSpacing, d(0.18)}}, SVXProp::BondSpacing, docio_test::Le16(180)},
        {"absolute spacing", {{SVXProp::BondSpacing, d(-30)}, {SVXProp::BondLength, d(300)}}, SVXProp::BondSpacingAbs,
         docio_test::Le32(static_cast<uint32_t>(-98304))},
        {"spacing beside it", {{SVXProp::BondSpacing, d(-30)}, {SVXProp::BondLength, d(300)}}, SVXProp::BondSpacing,
         docio_test::Le16(100)},
        {"label face only", {{SVXProp::LabelFace, i(1)}}, SVXProp::LabelStyle,
         docio_test::Le16(0xFFFF) + docio_test::Le16(1) + docio_test::Le16(0xFFFF) + docio_test::Le16(3)},
        {"chain angle", {{SVXProp::ChainAngle, d(120)}}, SVXProp::ChainAngle, docio_test::Le32(120 * 65536)},
        {"bond length", {{SVXProp::BondLength, d(300)}}, SVXProp::BondLength, docio_test::Le32(983040)},
        {"show stereo", {{SVXProp::ShowAtomStereo, i(5)}}, SVXProp::ShowAtomStereo, std::string(1, '\1')},
    };
    for (const Case& c : cases) {
        // Assigning the whole map drops the settings of the previous case, which could otherwise
        // change this one.
        source_->MutableSettings() = c.settings;
        const std::string bytes = SaveAll();
        // Searches the raw bytes for 16-bit tag, 16-bit length and payload together, so a wrong
        // length fails as well as a wrong value.
        const std::string property =
            docio_test::Le16(c.tag) + docio_test::Le16(static_cast<unsigned>(c.payload.size())) + c.payload;
        EXPECT_NE(bytes.find(property), std::string::npos) << c.name;
    }
}

TEST_F(StreamWriting, AtomsWriteOnlyWhatDiffersFromACarbon) {
    SVAtom* plain = Source().CreateAtom(DPoint{100, 200}, nullptr, 0);
    SVAtom* charged = Source().CreateAtom(DPoint{100, 500}, nullptr, 0);
    charged->charge = -1;
    charged->isotope = 13;
    const std::string bytes = SaveAll();
    const CSVXObject* p = Record(bytes, SVXObj::Node, plain->ID());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->HasProperty(SVXProp::p));
    EXPECT_TRUE(p->HasProperty(SVXProp::AS));
    // The position and AS are written even for a plain carbon; these five are left out while they
    // hold their defaults.
    for (uint16_t tag : {SVXProp::Element, SVXProp::NodeType, SVXProp::NumHydrogens, SVXProp::Charge, SVXProp::Isotope})
        EXPECT_FALSE(p->HasProperty(tag)) << tag;
    // This call reads the stream again and frees the tree that p points into, so p must not be
    // used after it.
    const CSVXObject* c = Record(bytes, SVXObj::Node, charged->ID());
    ASSERT_TRUE(c);
    // The charge is one signed byte, so -1 is 0xFF.
    EXPECT_EQ(Payload(c->FindProperty(SVXProp::Charge)), std::string(1, '\xFF'));
    EXPECT_EQ(c->GetPropertyValue(SVXProp::Isotope), 13u);
}

// The warning lookup's text travels with the object that has one; the others carry no property.
TEST_F(StreamWriting, OnlyObjectsWithAWarningWriteOne) {
    // Static storage lets the lambda below use the pointer without a capture.
    static SVAtom* warned = nullptr;
    warned = Source().CreateAtom(DPoint{100, 200}, nullptr, 0);
    SVAtom* quiet = Source().CreateAtom(DPoint{100, 500}, nullptr, 0);
    Docio_WriterHost().warning = [](const SVObject& object) -> std::string {
        return &object == warned ? "This atom is very close to another atom or bond." : "";
    };
    const std::string bytes = SaveAll();
    // Both from one read: a second Record would read the stream again and free the first tree.
    const CSVXObject& page = Page(bytes);
    const CSVXObject* w = Find(page, SVXObj::Node, warned->ID());
    const CSVXObject* q = Find(page, SVXObj::Node, quiet->ID());
    ASSERT_TRUE(w && q);
    EXPECT_NE(Payload(w->FindProperty(SVXProp::Warning)).find("close to another atom"), std::string::npos)
        << Payload(w->FindProperty(SVXProp::Warning));
    EXPECT_FALSE(q->HasProperty(SVXProp::Warning));
}

TEST_F(StreamWriting, LabelElementsAndBondKinds) {
    std::string bytes;
    {
        // Writes bare node records straight through the writer, so that label elements can be
        // tested without building a label in the drawing.
        std::string out;
        SvOutStorageString storage(out, false);
        SvAllObjects all(&Source(), true);
        SVXDocumentWriter writer(storage, all, true);
        SVXLabelElement carbon;
        carbon.hydrogens = 3;
        SVXLabelElement deuterium;
        // This element number has no Element value of its own in the stream: it is written as
        // element 1 with isotope 2, as checked below.
        deuterium.element = 108;
        deuterium.hydrogens = 0;
        writer.Records().BeginObject(SVXObj::Node, 1);
        writer.WriteElementProperties(carbon);
        writer.Records().EndObject();
        writer.Records().BeginObject(SVXObj::Node, 2);
        writer.WriteElementProperties(deuterium);
        writer.Records().EndObject();
        // The records alone cannot be read as a document, so the header goes in front and two zero
        // bytes close it.
        bytes = docio_test::Bytes().header().str() + out + std::string(2, '\0');
    }
    OSErr status = 0;
    tree_ = ReadTree(bytes, &status);
    ASSERT_EQ(status, 0);
    const CSVXObject* c = tree_->FindChild(SVXObj::Node, 1);
    const CSVXObject* d = tree_->FindChild(SVXObj::Node, 2);
    ASSERT_TRUE(c && d);
    EXPECT_FALSE(c->HasProperty(SVXProp::Element));
    EXPECT_EQ(c->GetPropertyValue(SVXProp::NumHydrogens), 3u);
    EXPECT_EQ(d->GetPropertyValue(SVXProp::Element), 1u);
    EXPECT_EQ(d->GetPropertyValue(SVXProp::Isotope), 2u);

    // A dative bond drawn from its second atom swaps its ends; a delocalised ring's bonds.
    std::vector<SVAtom*> ring = Benzene();
    SVAtom* outer = Source().CreateAtom(DPoint{0, 0}, nullptr, 0);
    // The attachment 2 belongs to ring[0], the first atom. When the ends are swapped it moves
    // along with its atom and becomes EndAttach, and the outer atom's -1 writes no BeginAttach.
    SVBond* dative = Source().CreateBond(ring[0], outer, 1, 13, 2, -1, 0);
    // The ring's coordinates are 700 or more, while the outer atom is at 0. The test on atom2
    // therefore takes in the ring's bonds and leaves the dative bond out.
    Docio_WriterHost().isDelocalised = [](const SVBond& b) { return b.atom2 && b.atom2->position.y > 0 && b.order <= 2; };
    bytes = SaveAll();
    const CSVXObject* rec = Record(bytes, SVXObj::Bond, dative->ID());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->GetPropertyValue(SVXProp::B), static_cast<uint32_t>(outer->ID()));
    EXPECT_EQ(rec->GetPropertyValue(SVXProp::E), static_cast<uint32_t>(ring[0]->ID()));
    EXPECT_EQ(rec->GetPropertyValue(SVXProp::EndAttach), 2u);
    EXPECT_FALSE(rec->HasProperty(SVXProp::BeginAttach));
    for (SVBond* bond : ring[1]->bonds) {
        if (bond == dative) continue;
        const CSVXObject* r = Record(bytes, SVXObj::Bond, bond->ID());
        ASSERT_TRUE(r);
        // A delocalised bond still tells its drawn order: 256 for a double bond and 128 for a
        // single one.
        EXPECT_EQ(r->GetPropertyValue(SVXProp::Order), bond->order == 2 ? 256u : 128u);
    }
}

TEST_F(StreamWriting, BenzeneWithACaptionComesBackTheSame) {
    std::vector<SVAtom*> ring = Benzene();
    ring[0]->charge = 1;
    ring[2]->isotope = 13;
    ring[4]->radical = 2;
    ring[3]->bonds.front()->SetTypeAndOrder(7, 1); // a wedge
    ring[5]->SetColor(5);
    auto caption = std::make_unique<Caption>(&Source());
    caption->where = DPoint{1500, 1000};
    // The plain pointer is taken before release() hands the caption to the drawing, because its ID
    // is needed after the read.
    Caption* captionObject = caption.get();
    Source().AddObject(caption.release());
    const std::string first = SaveAll();
    ASSERT_EQ(ConvertPage(first), 0);

    EXPECT_EQ(standin::Seen().texts, std::vector<int32_t>{captionObject->ID()});
    for (SVAtom* atom : ring) {
        SVAtom* back = Atom(atom->ID());
        ASSERT_TRUE(back) << atom->ID();
        // One unit in the stream is 20 / 65536 of a drawing unit, or 1 / 3276.8, so a position may
        // be off by no more than one stream unit.
        EXPECT_NEAR(back->position.y, atom->position.y, 1 / 3276.8);
        EXPECT_NEAR(back->position.x, atom->position.x, 1 / 3276.8);
        EXPECT_EQ(back->charge, atom->charge);
        EXPECT_EQ(back->isotope, atom->isotope);
        EXPECT_EQ(back->radical, atom->radical);
        // Compares just whether the colour is 3, not the index itself, so the 5 of ring[5] has to
        // come back as something other than 3.
        EXPECT_EQ(back->GetColor() == 3, atom->GetColor() == 3);
    }
    int bonds = 0;
    for (SVObject* object : Source().Objects()) {
        if (object->Kind() != SVObjectKind::Bond) continue;
        auto* bond = static_cast<SVBond*>(object);
        SVBond* back = Bond(bond->ID());
        ASSERT_TRUE(back);
        ++bonds;
        EXPECT_EQ(back->order, bond->order);
        EXPECT_EQ(back->displayType, bond->displayType);
        // Compares pointers: the bond read back must join the very atoms that the target drawing
        // finds under these IDs.
        EXPECT_EQ(back->atom1, Atom(bond->atom1->ID()));
        EXPECT_EQ(back->atom2, Atom(bond->atom2->ID()));
    }
    // The count proves that the loop really met the six bonds; with none it would have passed
    // without checking anything.
    EXPECT_EQ(bonds, 6);
    EXPECT_EQ(Atom(ring[0]->ID())->Parent(), Atom(ring[5]->ID())->Parent()) << "one fragment";

    // The second save is byte-identical.
    EXPECT_EQ(SaveAll(), first);
}

// A bond cannot be read back without its ends, so the writer adds both atoms and their fragment
// although just the bond is selected.
TEST_F(StreamWriting, APartialSelectionTakesTheEndAtomsOfItsBonds) {
    std::vector<SVAtom*> ring = Benzene();
    SVBond* bond = ring[0]->bonds.front();
    SvSetSelection one(&Source(), true, SVObjectSet{bond});
    const std::string bytes = Save(one);
    EXPECT_TRUE(Record(bytes, SVXObj::Bond, bond->ID()));
    EXPECT_TRUE(Record(bytes, SVXObj::Node, bond->atom1->ID()));
    EXPECT_TRUE(Record(bytes, SVXObj::Node, bond->atom2->ID()));
    EXPECT_TRUE(Record(bytes, SVXObj::Fragment, ring[0]->Parent()->ID()));
    int nodes = 0;
    // Counts the ring's atoms that have a record. Two means that the other four stayed out, which
    // the checks above would not notice.
    for (SVAtom* atom : ring) nodes += Record(bytes, SVXObj::Node, atom->ID()) != nullptr;
    EXPECT_EQ(nodes, 2);
}

TEST_F(StreamWriting, AFailingStreamReturnsItsStatus) {
    Benzene();
    // Takes writes until their total would pass 200 bytes, then refuses, so the error comes up in
    // the middle of the document. A refused write is not counted.
    class Full : public VwOutStreamString {
    public:
        using VwOutStreamString::VwOutStreamString;
        OSErr Write(const void* source, uint32_t count) override {
            if (written_ + count > 200) return dskFulErr;
            written_ += count;
            return VwOutStreamString::Write(source, count);
        }

    private:
        uint32_t written_ = 0;
    };
    std::string bytes;
    Full stream(bytes);
    SvAllObjects all(&Source(), true);
    EXPECT_EQ(Document_WriteSVXStream(&all, &stream, nullptr), dskFulErr);
    // The stream is a local of this test, so the shared storage must not keep pointing at it after
    // the failure.
    EXPECT_EQ(WriteStorage().Stream() == &stream, false) << "the storage's stream is put back";
}

TEST_F(StreamWriting, SavedAndOpenedIsTheSameDocumentAndSavesTheSameBytes) {
    std::vector<SVAtom*> ring = Benzene();
    ring[0]->charge = -1;
    ring[1]->isotope = 2;
    ring[3]->bonds.back()->SetTypeAndOrder(8, 1); // a wedge from the second atom
    ring[4]->stereoDescriptor = 2;
    source_->MutableSettings()[SVXProp::BondLength] = SVSettingValue::FromDouble(300);
    const std::string first = SaveAll();

    Document reopened;
    reopened.SuspendUndo();
    VwInStreamPtr in(first.data(), static_cast<uint32_t>(first.size()));
    ASSERT_EQ(Document_ReadSVXStream(reopened.CurrentDrawing(), &in, kReadWholeDocument, 0), 0);
    SVDrawing& back = *reopened.CurrentDrawing();
    // With equal counts, and each source object found by its ID below, the reopened drawing cannot
    // hold any extra object.
    EXPECT_EQ(back.CountObjects(), Source().CountObjects());
    for (SVObject* object : Source().Objects()) {
        SVObject* copy = back.FindObjectByID(object->ID());
        ASSERT_TRUE(copy) << object->ID();
        // An assertion rather than an expectation, because the casts below rely on both objects
        // being of the same kind.
        ASSERT_EQ(copy->Kind(), object->Kind()) << object->ID();
        if (object->Kind() == SVObjectKind::Atom) {
            auto* a = static_cast<SVAtom*>(object);
            auto* b = static_cast<SVAtom*>(copy);
            EXPECT_NEAR(b->position.y, a->position.y, 1 / 3276.8) << a->ID();
            EXPECT_NEAR(b->position.x, a->position.x, 1 / 3276.8) << a->ID();
            EXPECT_EQ(b->charge, a->charge) << a->ID();
            EXPECT_EQ(b->isotope, a->isotope) << a->ID();
            EXPECT_EQ(b->stereoDescriptor, a->stereoDescriptor) << a->ID();
        } else if (object->Kind() == SVObjectKind::Bond) {
            auto* a = static_cast<SVBond*>(object);
            auto* b = static_cast<SVBond*>(copy);
            EXPECT_EQ(b->order, a->order) << a->ID();
            EXPECT_EQ(b->displayType, a->displayType) << a->ID();
            // The two documents own separate atoms, so the ends are compared by ID and not by
            // pointer.
            EXPECT_EQ(b->atom1->ID(), a->atom1->ID()) << a->ID();
            EXPECT_EQ(b->atom2->ID(), a->atom2->ID()) << a->ID();
        }
    }
    EXPECT_DOUBLE_EQ(reopened.Setting(SVXProp::BondLength).doubleValue, 300.0);

    // Fragments carry no drawing order and the reader puts each ahead of its members; the
    // drawing order is written counted over the objects that carry one, so the reopened
    // document saves the same bytes, and so does the one opened from those.
    SvAllObjects all(&back, true);
    const std::string second = Save(all);
    ExpectSameBytes(second, first);
    Document again;
    again.SuspendUndo();
    VwInStreamPtr in2(second.data(), static_cast<uint32_t>(second.size()));
    ASSERT_EQ(Document_ReadSVXStream(again.CurrentDrawing(), &in2, kReadWholeDocument, 0), 0);
    SvAllObjects allAgain(again.CurrentDrawing(), true);
    ExpectSameBytes(Save(allAgain), second);
}

TEST_F(StreamWriting, CaptionsWriteRunsLinesJustificationAndVisibility) {
    using docio_test::Le16;
    auto* text = new SVText(&Source());
    Source().AddObject(text);
    text->SetText("one two three");
    text->SetStyleRuns({TextStyleRun{0, 4, 180.0, 1, 3}}); // 12 points at 96 dots per inch
    // Offsets of the first character of each line: "one " starts at 0, "two " at 4 and "three" at
    // 8.
    text->SetLineStarts({0, 4, 8});
    text->SetSetting(SVXProp::CaptionJustification, SVSettingValue::FromInt(-1)); // Right
    text->SetPositionNoUndo(DPoint{500, 600});
    text->ApplyVisibility(false);
    const std::string bytes = SaveAll();
    // One run: start 0, font 4, face 1, size 240 and colour 3, followed by the characters. The
    // size is in twentieths of a point: 180 / 15 = 12 points, and 12 * 20 = 240.
    const std::string run = Le16(1) + Le16(0) + Le16(4) + Le16(1) + Le16(240) + Le16(3) + "one two three";
    EXPECT_NE(bytes.find(Le16(SVXProp::Text) + Le16(static_cast<unsigned>(run.size())) + run), std::string::npos);
    // The length of 8 covers a 16-bit count of 3 and three 16-bit offsets.
    EXPECT_NE(bytes.find(Le16(SVXProp::LineStarts) + Le16(8) + Le16(3) + Le16(0) + Le16(4) + Le16(8)), std::string::npos);
    EXPECT_NE(bytes.find(Le16(SVXProp::Justification) + Le16(1) + "\xFF"), std::string::npos);
    const CSVXObject* record = Record(bytes, SVXObj::Text, text->ID());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetPropertyValue(SVXProp::Visible), 0u);
    // Makes sure that the 0 above comes from a property that was written.
    EXPECT_TRUE(record->HasProperty(SVXProp::Visible));

    // A single line start and left justification are the defaults, so both properties disappear
    // from the next save.
    text->SetLineStarts({0});
    text->SetSetting(SVXProp::CaptionJustification, SVSettingValue::FromInt(0)); // Left
    const std::string plain = SaveAll();
    const CSVXObject* again = Record(plain, SVXObj::Text, text->ID());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->HasProperty(SVXProp::LineStarts)) << "one line";
    EXPECT_FALSE(again->HasProperty(SVXProp::Justification)) << "left";
}

namespace {

// A template document of 2 rows and 3 columns: a templategrid record with ID 0 and a page for
// every cell, with consecutive IDs above the highest object ID; the clipboard form writes the
// selection's page alone. Opened again, it has its six cells, and saving it once more keeps them.
TEST_F(StreamWriting, TemplateGridWritesEveryCellAndKeepsItsRowsThroughAnOpen) {
    Selections_Install(); // each drawing's own all-objects selection, as in the program
    source_->Template() = {100, 2, 3, 150, 90}; // pane height, rows, columns, cell width and height
    // The document already has its first drawing, so five more make the 2 * 3 cells.
    for (int i = 1; i < 6; ++i) {
        auto cell = std::make_unique<SVDrawing>(source_.get(), nullptr);
        cell->SetExtent(Source().Extent());
        source_->Drawings().push_back(std::move(cell));
    }
    Source().CreateAtom(DPoint{100, 200}, nullptr, 0);
    // Marks the fifth cell, so that the reopened document can show that its content came back in
    // the same place.
    source_->Drawings()[4]->CreateAtom(DPoint{300, 400}, nullptr, 0);
    // Taken after the last object is created, since the page IDs are counted from it.
    const int32_t highest = source_->GetMaxObjectID();

    // The assertions return from this lambda and not from the test, so the steps after a failed
    // check still run.
    auto checkGrid = [](const CSVXObject& root, int32_t above) {
        ASSERT_EQ(root.CountChildren(SVXObj::TemplateGrid), 1);
        const CSVXObject& record = *root.ChildrenOfTag(SVXObj::TemplateGrid).begin()->second;
        EXPECT_EQ(record.ID(), 0);
        EXPECT_EQ(record.GetPropertyValue(SVXProp::NumRows), 2u);
        EXPECT_EQ(record.GetPropertyValue(SVXProp::NumColumns), 3u);
        const auto* extent = record.FindPropertyAs<CSVXPoint>(SVXProp::extent);
        ASSERT_NE(extent, nullptr);
        // Cell sizes use the same scale as lengths: 90 gives 294912 and 150 gives 491520.
        EXPECT_EQ(extent->Values(), (std::vector<int32_t>{90 * 65536 / 20, 150 * 65536 / 20})) << "height first";
        ASSERT_EQ(root.CountChildren(SVXObj::Page), 6);
        int32_t expected = above + 1;
        // Page IDs must follow on without a gap: above a highest ID of 9 the six pages would be 10
        // to 15.
        for (const auto& page : root.ChildrenOfTag(SVXObj::Page)) EXPECT_EQ(page.second->ID(), expected++);
    };
    // The document writer's selection: every object of the drawing (IsEverything).
    const std::string saved = Save(*Drawing_AllObjects(&Source(), false));
    OSErr status = 0;
    tree_ = ReadTree(saved, &status);
    ASSERT_EQ(status, 0);
    checkGrid(*tree_, highest);

    // Passing the address of this variable is what asks for the clipboard form.
    const int clipboard = 1;
    tree_ = ReadTree(Save(*Drawing_AllObjects(&Source(), false), &clipboard), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(tree_->CountChildren(SVXObj::TemplateGrid), 0);
    EXPECT_EQ(tree_->CountChildren(SVXObj::Page), 1);

    Document reopened;
    reopened.SuspendUndo();
    VwInStreamPtr in(saved.data(), static_cast<uint32_t>(saved.size()));
    ASSERT_EQ(Document_ReadSVXStream(reopened.CurrentDrawing(), &in, kReadWholeDocument, 0), 0);
    // Stops here if cells are missing, because the fifth one is indexed next.
    ASSERT_EQ(reopened.Drawings().size(), 6u);
    EXPECT_EQ(reopened.Drawings()[4]->KindList(SVObjectKind::Atom).size(), 1u);
    const Document::TemplateGrid& grid = reopened.Template();
    EXPECT_EQ((std::vector<int>{grid.paneHeight, grid.rows, grid.columns, grid.cellWidth, grid.cellHeight}),
              (std::vector<int>{100, 2, 3, 150, 90}));
    tree_ = ReadTree(Save(*Drawing_AllObjects(reopened.CurrentDrawing(), false)), &status);
    ASSERT_EQ(status, 0);
    // The second save numbers its pages from the reopened document's own highest ID, which need
    // not equal the first one's.
    checkGrid(*tree_, reopened.GetMaxObjectID());
}

} // namespace
