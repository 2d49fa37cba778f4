// Atoms from interchange nodes: labels, label display codes, pending labels, query data, child
// texts and contracted labels.
#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "text/UndoAssignObjectsToParser.h"
#include "docio/tests/ReadStandIns.h"
#include "text/LabelParser.h"

using docio_test::Bytes;
using standin::Begin;
using standin::End;
using standin::PointAt;

namespace {

// The tests build an interchange stream in memory, run it through ConvertPage and look the results
// up by the object IDs written into the stream, as in Atom(3) or Bond(14). What the conversion
// puts off until later is read from context_: pending labels, label owners and parser assignments.
class NodeConversion : public standin::ReadFixture {
protected:
    // The element table is loaded on top of the base set-up, since labels are written with element
    // symbols. Tests that convert several streams call TearDown and SetUp themselves between them,
    // so this has to work repeatedly within one test.
    void SetUp() override {
        ReadFixture::SetUp();
        ASSERT_EQ(docio_test::LoadShippedElements(), 0);
    }

    // One fragment holding one node with the given properties (and children), ID 3.
    OSErr ConvertNodeWith(const std::string& properties) {
        Bytes b = Begin();
        // raw() inserts properties that are already encoded, so a caller can join several of them
        // with +. The two end() calls close the node first and then the fragment.
        b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).raw(properties).end().end();
        return ConvertPage(End(b));
    }
};

// The count is passed separately and not taken from the numbers, because its sign has a meaning:
// List(-2, {7, 8}) writes -2 as 0xFFFE and then 7 and 8, and the label reads NOT [N, O].
std::string List(int16_t count, std::initializer_list<unsigned> numbers) {
    Bytes b;
    b.u16(static_cast<uint16_t>(count));
    for (unsigned n : numbers) b.u16(n);
    return b.str();
}

// The leading 16-bit zero says that no 10-byte records stand before the characters. The AtomNumber
// value in PositionsValuesAndQueryData shows the other form, with a count of 1 and one such
// record.
std::string Nickname(const std::string& text) {
    return Bytes().u16(0).raw(text).str();
}

} // namespace

// The numbers in the list are atomic numbers, so 7 and 8 give N and O, and 17 gives Cl. A negative
// count turns the list into an exclusion. The label is made during the conversion itself, which is
// why pendingLabels stays empty.
TEST_F(NodeConversion, ElementListLabels) {
    const std::string type = Bytes().prop16(SVXProp::NodeType, 2).str();
    ASSERT_EQ(ConvertNodeWith(type + Bytes().prop(SVXProp::ElementList, List(-2, {7, 8})).str()), 0);
    EXPECT_EQ(LabelText(3), "NOT [N, O]");
    // The second stream uses ID 3 again. Rebuilding the fixture by hand keeps the first conversion
    // out of the checks that follow.
    TearDown();
    SetUp();
    ASSERT_EQ(ConvertNodeWith(type + Bytes().prop(SVXProp::ElementList, List(1, {17})).str()), 0);
    EXPECT_EQ(LabelText(3), "[Cl]");
    EXPECT_TRUE(context_->pendingLabels.empty());
}

// Unequal link counts put the name in brackets and add the range, so Alk with 1 and 4 becomes
// [Alk]1-4. With 2 and 2 there is no range to show and the name stays without brackets.
TEST_F(NodeConversion, GenericNicknameWithLinkCounts) {
    const std::string nickname = Bytes().prop16(SVXProp::NodeType, 7).prop(SVXProp::GenericNickname, Nickname("Alk")).str();
    ASSERT_EQ(ConvertNodeWith(nickname + Bytes().prop16(SVXProp::LinkCountLow, 1).prop16(SVXProp::LinkCountHigh, 4).str()), 0);
    EXPECT_EQ(LabelText(3), "[Alk]1-4");
    const auto& runs = static_cast<standin::Label*>(Atom(3)->Label())->runs;
    ASSERT_EQ(runs.size(), 2u);
    // The text [Alk] takes up characters 0 to 4, so the second run starts at 5.
    EXPECT_EQ(runs[1].start, 5) << "the counts after the bracket";
    EXPECT_EQ(runs[1].face, 0x20) << "lowered and smaller";
    TearDown();
    SetUp();
    ASSERT_EQ(ConvertNodeWith(nickname + Bytes().prop16(SVXProp::LinkCountLow, 2).prop16(SVXProp::LinkCountHigh, 2).str()), 0);
    EXPECT_EQ(LabelText(3), "Alk") << "equal counts leave the text alone";
}

// The rows fix an order of precedence as well as the plain mapping: LabelDisplay is taken before a
// hydrogen mark, and HDot before HDash when a node has both. Display value 6 gives the same code
// as 0.
TEST_F(NodeConversion, LabelDisplayCodes) {
    struct Case {
        const char* name;
        std::string properties;
        int32_t code;
    };
    const std::string none;
    const Case cases[] = {
        {"plain", none, NodeType::Vertex},
        {"Auto", Bytes().prop16(SVXProp::LabelDisplay, 0).str(), NodeType::LabelAuto},
        {"Left", Bytes().prop16(SVXProp::LabelDisplay, 1).str(), NodeType::LabelLeft},
        {"Below", Bytes().prop16(SVXProp::LabelDisplay, 5).str(), NodeType::LabelBelow},
        {"Best", Bytes().prop16(SVXProp::LabelDisplay, 6).str(), NodeType::LabelAuto},
        {"HDot and HDash", Bytes().prop(SVXProp::HDot, "").prop(SVXProp::HDash, "").str(), NodeType::HydrogenDot},
        {"HDash", Bytes().prop(SVXProp::HDash, "").str(), NodeType::HydrogenDash},
        {"LabelDisplay wins over HDot", Bytes().prop16(SVXProp::LabelDisplay, 3).prop(SVXProp::HDot, "").str(),
         NodeType::LabelRight},
        {"external connection point", Bytes().prop16(SVXProp::NodeType, 12).str(), NodeType::ConnectionPoint},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp before the body and calls TearDown again after
        // it. The first pass therefore sets up twice in a row and the last is followed by a second
        // tear-down, and both must bear the repetition.
        SetUp();
        ASSERT_EQ(ConvertNodeWith(c.properties), 0) << c.name;
        EXPECT_EQ(Atom(3)->nodeType, c.code) << c.name;
        TearDown();
    }
}

// Element data does not make a label at once. The atom is left without one and an entry is queued
// in pendingLabels when the node differs from a plain carbon, be it by element, charge, hydrogens
// or link counts. A carbon with such data is queued as element 6, while element 0 queues nothing.
TEST_F(NodeConversion, PendingLabelsFromElementData) {
    struct Case {
        const char* name;
        std::string properties;
        bool pending;
        // hydrogenCode is 0 when the stream gives no hydrogen count and otherwise minus the count
        // less one, so 0 hydrogens give -1 and 2 give -3. The link counts are 1 and 1 by default,
        // and a high count below the low one is raised to it: 3 and 2 become 3 and 3.
        int32_t element, hydrogenCode, low, high;
    };
    const Case cases[] = {
        {"carbon", "", false, 0, 0, 0, 0},
        {"oxygen", Bytes().prop16(SVXProp::Element, 8).str(), true, 8, 0, 1, 1},
        {"no hydrogens", Bytes().prop16(SVXProp::NumHydrogens, 0).str(), true, 6, -1, 1, 1},
        {"two hydrogens", Bytes().prop16(SVXProp::Element, 7).prop16(SVXProp::NumHydrogens, 2).str(), true, 7, -3, 1, 1},
        {"element 0", Bytes().prop16(SVXProp::Element, 0).str(), false, 0, 0, 0, 0},
        {"charged carbon", Bytes().prop16(SVXProp::Charge, 0xFF).str(), true, 6, 0, 1, 1},
        {"link counts", Bytes().prop16(SVXProp::LinkCountLow, 3).prop16(SVXProp::LinkCountHigh, 2).str(), true, 6, 0, 3,
         3},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(ConvertNodeWith(c.properties), 0) << c.name;
        // This has to stop the test on a mismatch, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(context_->pendingLabels.size(), c.pending ? 1u : 0u) << c.name;
        EXPECT_FALSE(Atom(3)->Label()) << c.name;
        if (c.pending) {
            const SVXPendingLabel& label = context_->pendingLabels.front();
            EXPECT_EQ(label.atom, Atom(3)) << c.name;
            EXPECT_EQ(label.element, c.element) << c.name;
            EXPECT_EQ(label.hydrogenCode, c.hydrogenCode) << c.name;
            EXPECT_EQ(label.linkLow, c.low) << c.name;
            EXPECT_EQ(label.linkHigh, c.high) << c.name;
        }
        TearDown();
    }
}

TEST_F(NodeConversion, PositionsValuesAndQueryData) {
    // With the identity flag off, stored positions go through positionTransform. The translation
    // moves by 1000 horizontally and 2000 vertically, the reverse of the order in DPoint, which
    // has the vertical value first.
    context_->positionIsIdentity = false;
    Transform_Translate(context_->positionTransform, 1000.0, 2000.0);
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2);
    b.object(SVXObj::Node, 3).end(); // no position: the origin, whatever the transform
    b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(10, 20)).prop32(SVXProp::Charge, 0xFF000000u);
    // RingBondCount 9 and Translation 7 in the next line are values the conversion does not
    // accept. They leave the fields at -1 and 0 and do not end the conversion, which still returns
    // 0.
    b.prop16(SVXProp::Isotope, 13).prop16(SVXProp::Radical, 2).prop16(SVXProp::RingBondCount, 9);
    b.prop16(SVXProp::Translation, 7).prop16(SVXProp::SubstituentsUpTo, 3).prop(SVXProp::ImplicitHydrogens, "");
    b.prop(SVXProp::RxnChange, "").prop16(SVXProp::AS, 2);
    // The value holds a count of 1, one 10-byte record and then the characters, so 12 bytes have
    // to be passed over before the text "12" is reached.
    b.prop(SVXProp::AtomNumber, Bytes().u16(1).raw(std::string(10, 'r')).raw("12").str()).end();
    b.end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    EXPECT_EQ(Atom(3)->position, (DPoint{0, 0}));
    // Stored coordinates are multiplied by 20 before the translation: 10 becomes 200 + 2000
    // vertically and 20 becomes 400 + 1000 horizontally.
    EXPECT_EQ(Atom(4)->position, (DPoint{200 + 2000.0, 400 + 1000.0}));
    EXPECT_TRUE(context_->nodesSeen);
    EXPECT_TRUE(context_->positionsSeen);
    SVAtom* atom = Atom(4);
    EXPECT_EQ(atom->charge, -1) << "the top byte of a 4-byte charge";
    EXPECT_EQ(atom->isotope, 13);
    EXPECT_EQ(atom->radical, 2);
    EXPECT_EQ(atom->ringBondCount, -1) << "out of range";
    EXPECT_EQ(atom->translation, 0) << "out of range";
    // One property fills two fields: SubstituentsUpTo 3 selects mode 2 and supplies the count 3.
    EXPECT_EQ(atom->substituentMode, 2);
    EXPECT_EQ(atom->substituentCount, 3);
    // ImplicitHydrogens and RxnChange were written with empty values. Their presence alone sets
    // the fields, to 0 and to 1.
    EXPECT_EQ(atom->implicitHydrogens, 0);
    EXPECT_EQ(atom->reactionChange, 1);
    EXPECT_EQ(atom->stereoDescriptor, 2);
    EXPECT_EQ(atom->numberText, "12");
}

// A node with its own text objects takes its label from them. Element 8 alone would have queued a
// pending label, as the oxygen row of PendingLabelsFromElementData shows, but here nothing is
// queued.
TEST_F(NodeConversion, ChildTextsBecomeTheLabelAndKeepElementValues) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop16(SVXProp::Charge, 1).prop16(SVXProp::Element, 8);
    b.object(SVXObj::Text, 5).end().object(SVXObj::Text, 4).end().end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    // Text 5 stands before text 4 in the stream, yet 4 is expected first.
    EXPECT_EQ(standin::Seen().texts, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(standin::Seen().textOwners, (std::vector<SVObject*>{Atom(3), Atom(3)}));
    EXPECT_EQ(Atom(3)->charge, 0) << "the label's, not the record's";
    EXPECT_EQ(Atom(3)->nodeType, NodeType::LabelAuto);
    EXPECT_TRUE(context_->pendingLabels.empty());
}

// A node of type 7 with a nickname and an inner fragment becomes one visible atom whose label
// parser holds the inner structure. The test follows this through the parser's objects, the owner
// map, the recorded assignment and the undo record.
TEST_F(NodeConversion, ContractedLabelConvertsItsStructure) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0));
    b.prop16(SVXProp::NodeType, 7).prop(SVXProp::GenericNickname, Nickname("Ph"));
    // The first entry here pairs with the first entry of ConnectionOrder in the inner fragment.
    // Number 40 thus goes with atom 11, which is the map {11, 40} checked below.
    b.prop(SVXProp::BondOrdering, Bytes().u32(40).str());
    b.object(SVXObj::Fragment, 10).prop(SVXProp::ConnectionOrder, Bytes().u32(11).str());
    b.object(SVXObj::Node, 11).prop(SVXProp::p, PointAt(5, 5)).end();
    b.object(SVXObj::Node, 12).prop(SVXProp::p, PointAt(5, 35)).end();
    b.object(SVXObj::Node, 13).prop16(SVXProp::NodeType, 12).end(); // no position: a connection point
    b.object(SVXObj::Bond, 14).prop32(SVXProp::B, 11).prop32(SVXProp::E, 12).end();
    b.end().end().end();
    document_->ResumeUndo(); // recording on, so that the parser's record is kept
    ASSERT_EQ(ConvertPage(End(b)), 0);
    SVAtom* atom = Atom(3);
    ASSERT_TRUE(atom->Label());
    auto* parser = dynamic_cast<standin::ContractedParser*>(atom->Label()->Parser());
    ASSERT_TRUE(parser);
    EXPECT_EQ(parser->objects.size(), 4u) << "three atoms and one bond; not the fragment";
    // labelOwners leads from a hidden atom or bond back to the atom whose label holds it. at()
    // throws for an object that was not entered, so a missing owner fails the test as well.
    EXPECT_EQ(context_->labelOwners.at(Atom(11)), atom);
    EXPECT_EQ(context_->labelOwners.at(Bond(14)), atom);
    ASSERT_EQ(context_->parserAssignments.size(), 1u);
    EXPECT_EQ(context_->parserAssignments[0].labelText, "Ph");
    EXPECT_EQ(context_->parserAssignments[0].connections, (std::map<int32_t, int32_t>{{11, 40}}));
    EXPECT_EQ(Atom(13)->nodeType, NodeType::ConnectionPoint);
    ASSERT_TRUE(document_->PendingUndo());
    // The loop does not stop at the first match, so this ends as the last record of its type.
    const UndoAssignObjectsToParser* record = nullptr;
    for (const auto& r : document_->PendingUndo()->records)
        if (auto* assign = dynamic_cast<const UndoAssignObjectsToParser*>(r.get())) record = assign;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Code(), 214);
    EXPECT_EQ(record->Parser(), parser);
    EXPECT_EQ(record->Objects().size(), 4u);
    document_->SuspendUndo();
}

// With the text layer's contracted parser the hidden structure leaves the drawing and belongs to
// the label; its fragment has the hidden atoms with their hydrogens, and the bond to the
// connection point is a bond to the outside. The reader asks for the label to be expanded.
TEST_F(NodeConversion, ContractedLabelGetsTheTextLayersParser) {
    // Both functions must be set before ConvertPage, which makes the parser through them, and they
    // have to be exchanged together so that the check recognises what the maker produces.
    Docio_ReadServices().makeContractedParser = Text_MakeContractedParser;
    Docio_ReadServices().isContractedParser = Text_IsContractedParser;
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0));
    b.prop16(SVXProp::NodeType, 7).prop(SVXProp::GenericNickname, Nickname("Et"));
    b.object(SVXObj::Fragment, 10).prop(SVXProp::ConnectionOrder, Bytes().u32(11).str());
    b.object(SVXObj::Node, 11).prop(SVXProp::p, PointAt(5, 5)).end();
    b.object(SVXObj::Node, 12).prop(SVXProp::p, PointAt(5, 35)).end();
    b.object(SVXObj::Node, 13).prop16(SVXProp::NodeType, 12).end();
    b.object(SVXObj::Bond, 14).prop32(SVXProp::B, 11).prop32(SVXProp::E, 12).end();
    // Atom 13 is a connection point, so this bond has just one end among the hidden atoms and
    // appears in the label's fragment with -1 as its first atom.
    b.object(SVXObj::Bond, 15).prop32(SVXProp::B, 13).prop32(SVXProp::E, 11).end();
    b.end().end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    SVAtom* atom = Atom(3);
    ASSERT_TRUE(atom && atom->Label());
    auto* parser = dynamic_cast<LabelParserContracted*>(atom->Label()->Parser());
    ASSERT_TRUE(parser);
    EXPECT_TRUE(Text_IsContractedParser(parser));
    EXPECT_EQ(parser->Classify(), 5);
    EXPECT_EQ(parser->GetStatus(), 0);
    EXPECT_FALSE(parser->KeepContracted()) << "read from a file: expanded by the clean-up command";
    SVObjectSet held;
    parser->GetObjects(held);
    // Three atoms and two bonds are held, the connection point among them, while the fragment
    // below counts two atoms because the connection point is left out there.
    EXPECT_EQ(held.size(), 5u);
    for (SVObject* object : held)
        EXPECT_FALSE(Drawing().Contains(object)) << "hidden objects belong to the parser alone";
    EXPECT_TRUE(Drawing().Contains(atom));

    const LabelFragment& f = parser->Fragment();
    ASSERT_EQ(f.atoms.size(), 2u);
    for (const LabelAtom& a : f.atoms) {
        EXPECT_EQ(a.symbol, "C");
        // Carbon has four valences: atom 12 has one bond and so 3 hydrogens, atom 11 has two,
        // counting the one that leads outside, and so 2.
        EXPECT_EQ(a.hydrogens, 2 + (a.bonds.size() == 1 ? 1 : 0));
    }
    ASSERT_EQ(f.bonds.size(), 2u);
    EXPECT_GE(f.bonds[0].first, 0);
    EXPECT_EQ(f.bonds[1].first, -1) << "the connection point's bond leads outside";
    // The second member of the bond is an index into f.atoms, here that of atom 11.
    EXPECT_EQ(f.atoms[size_t(f.bonds[1].second)].hydrogens, 2);
}

// Node 11 has no position and, unlike node 13 in the tests above, is not a connection point. The
// inner structure is then given up as a whole, without an atom, a parser or an assignment, while
// the page still converts and atom 3 keeps its label.
TEST_F(NodeConversion, IncompleteContractedStructureIsNotConverted) {
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0));
    b.prop16(SVXProp::NodeType, 7).prop(SVXProp::GenericNickname, Nickname("Ph"));
    b.object(SVXObj::Fragment, 10).object(SVXObj::Node, 11).end().end(); // positionless, not a connection point
    b.end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    EXPECT_FALSE(Atom(11));
    EXPECT_FALSE(Atom(3)->Label()->Parser());
    EXPECT_TRUE(context_->parserAssignments.empty());
}
