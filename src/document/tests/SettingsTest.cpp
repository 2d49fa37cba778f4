// Setting values and the object's own settings: comparison, text form, the fall-back to the
// document, the undoable setter and which kinds keep which ids.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"

using standin::Box;
using standin::Make;

namespace {

// The two ways of making the integer differ. A double is rounded, halves away from zero, while a
// text is read up to its first unusable character and its integer part is kept: 12.75abc gives 12,
// where rounding would give 13. A text without a number leaves 0.
TEST(SettingValueTest, Construction) {
    const SVSettingValue half = SVSettingValue::FromDouble(-2.5);
    EXPECT_EQ(half.intValue, -3) << "rounded half away from zero";
    EXPECT_EQ(SVSettingValue::FromDouble(2.5).intValue, 3);
    const SVSettingValue text("12.75abc");
    EXPECT_EQ(text.intValue, 12);
    EXPECT_DOUBLE_EQ(text.doubleValue, 12.75);
    EXPECT_TRUE(text.isString && text.textValid);
    const SVSettingValue word("Arial");
    EXPECT_EQ(word.intValue, 0) << "a failing read leaves the number as it was";
    EXPECT_EQ(SVSettingValue::FromBool(true).doubleValue, 1.0);
}

// Text is compared as text only when both sides are strings. As soon as one side is a number the
// doubles decide, so 10 and 10.0 as strings differ from each other although each matches the
// number 10. The integers are not consulted: 10.4 and 10 differ in spite of equal integer values.
TEST(SettingValueTest, Equality) {
    struct Case {
        SVSettingValue a, b;
        bool equal;
        const char* name;
    } cases[] = {
        {SVSettingValue("10"), SVSettingValue("10.0"), false, "two strings compare as text"},
        {SVSettingValue("10"), SVSettingValue::FromInt(10), true, "string and number by double"},
        {SVSettingValue::FromDouble(10.4), SVSettingValue::FromInt(10), false, "doubles differ"},
        {SVSettingValue::FromDouble(10.0), SVSettingValue::FromInt(10), true, "same double"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.name;
    EXPECT_TRUE(SVSettingValue("abc") < SVSettingValue("abd"));
    // As text, 9 would sort behind 10; the numeric comparison puts it first.
    EXPECT_TRUE(SVSettingValue::FromInt(9) < SVSettingValue("10")) << "mixed: by double";
}

// The first call of Text builds the string, with six significant digits, and keeps it. Later calls
// return the kept string, so code that changes the number has to go through SetDouble, or the text
// goes stale.
TEST(SettingValueTest, TextFormIsMadeOnceAndDroppedBySetDouble) {
    SVSettingValue v = SVSettingValue::FromDouble(1.0 / 3.0);
    EXPECT_EQ(v.Text(), "0.333333");
    EXPECT_TRUE(v.textValid);
    v.doubleValue = 2.0; // a direct change of the number keeps the kept text
    EXPECT_EQ(v.Text(), "0.333333");
    v.SetDouble(2.0);
    EXPECT_EQ(v.Text(), "2");
    SVSettingValue copy;
    copy.Assign(SVSettingValue("x"));
    EXPECT_TRUE(copy.isString) << "assignment copies the flags";
}

// Which ids an object may keep depends on its kind and, for the line width of atoms, on the node
// type as well: type 1 refuses it, types 10 and 17 take it. The other rows pass 0 as node type.
TEST(SettingKindTest, AcceptedIds) {
    struct Case {
        SVSettingsKind kind;
        int32_t id;
        int32_t nodeType;
        bool accepted;
        const char* name;
    } cases[] = {
        {SVSettingsKind::Atom, SVSettingId::LineWidth, 1, false, "atom of node type 1: no LineWidth"},
        {SVSettingsKind::Atom, SVSettingId::LineWidth, 10, true, "atom of node type 10"},
        {SVSettingsKind::Atom, SVSettingId::LineWidth, 17, true, "atom of node type 17"},
        {SVSettingsKind::Atom, SVSettingId::ShowAtomNumber, 0, true, "atom indicator"},
        {SVSettingsKind::Atom, SVSettingId::BondSpacing, 0, false, "atom: no bond spacing"},
        {SVSettingsKind::Bond, SVSettingId::HashSpacing, 0, true, "bond hash spacing"},
        {SVSettingsKind::Bond, SVSettingId::CaptionFont, 0, false, "bond: no caption font"},
        {SVSettingsKind::Graphic, SVSettingId::CaptionFace, 0, true, "graphic caption face"},
        {SVSettingsKind::Curve, SVSettingId::MarginWidth, 0, false, "curve: no margin width"},
        {SVSettingsKind::TableOrSpectrum, SVSettingId::LabelFace, 0, true, "table label face"},
        {SVSettingsKind::Text, SVSettingId::LabelJustification, 0, true, "text justification"},
        {SVSettingsKind::Text, SVSettingId::LineWidth, 0, false, "text: no line width"},
        {SVSettingsKind::AltGroup, SVSettingId::LineWidth, 0, true, "alternative group line width"},
        {SVSettingsKind::None, SVSettingId::ChainAngle, 0, false, "groups keep nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings_KindAccepts(c.kind, c.id, c.nodeType), c.accepted) << c.name;
}

class ObjectSettingsTest : public ::testing::Test {
protected:
    // The document's line width of 15 is the value the box inherits. Update leaves the box valid,
    // so a later invalid state can only come from a setter.
    ObjectSettingsTest() {
        doc.MutableSettings()[SVSettingId::LineWidth] = SVSettingValue::FromDouble(15.0);
        box = Make<Box>(doc.Drawings()[0].get(), -1);
        box->accepted = {SVSettingId::LineWidth, SVSettingId::LabelFont};
        box->Update();
    }
    // Counts the records of the step still open; without an open step the count is 0.
    size_t Records() const { return doc.PendingUndo() ? doc.PendingUndo()->records.size() : 0; }

    Document doc;
    Box* box = nullptr;
};

// An entry exists only while it differs from the document. Setting 30 stores it; setting 15, the
// document's value, erases it instead of storing 15. That is why the later change of the document
// to 20 reaches the box, which an own entry of 15 would have hidden.
TEST_F(ObjectSettingsTest, OwnValueShadowsTheDocumentUntilItEqualsIt) {
    box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(30.0));
    EXPECT_EQ(box->GetLineWidth(), 30.0);
    EXPECT_EQ(doc.UndoCode(), UndoCode::SettingsChange);
    box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(15.0));
    EXPECT_TRUE(box->OwnSettings().empty()) << "the document's value removes the own entry";
    doc.MutableSettings()[SVSettingId::LineWidth] = SVSettingValue::FromDouble(20.0);
    EXPECT_EQ(box->GetLineWidth(), 20.0) << "a later document change shows through";
    EXPECT_EQ(box->GetSetting(4242).doubleValue, 0.0) << "an unknown id gives the empty value";
}

TEST_F(ObjectSettingsTest, RefusedIdsChangeNothing) {
    // The box accepts only the two ids given to it in the fixture. A refused id returns before
    // anything happens: no entry, no undo record, no invalidation.
    box->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromDouble(90.0));
    EXPECT_TRUE(box->OwnSettings().empty());
    EXPECT_EQ(Records(), 0u);
    EXPECT_TRUE(box->IsValid());
}

TEST_F(ObjectSettingsTest, SameValueTwicePostsTwiceInvalidatesOnce) {
    box->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(4));
    EXPECT_FALSE(box->IsValid());
    // Makes the box valid again, so the check after the second call sees only what that call did.
    // The undo record is posted before the values are compared or regardless of the result, hence
    // two records in the open step.
    box->Update();
    box->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(4));
    EXPECT_TRUE(box->IsValid()) << "an equal stored value does not invalidate";
    EXPECT_EQ(Records(), 2u);
}

TEST_F(ObjectSettingsTest, UndoRestoresTheValueInForce) {
    box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(30.0));
    // Each commit closes one step, so the two Undo calls go from 45 to 30 and then to no entry at
    // all. The record has to remember that the value was inherited, not just that it was 15.
    doc.CommitPendingUndo();
    box->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(45.0));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(box->GetLineWidth(), 30.0);
    doc.Undo();
    EXPECT_TRUE(box->OwnSettings().empty()) << "the inherited value comes back as inherited";
}

TEST_F(ObjectSettingsTest, SetAllSettingsFiltersThroughTheSetter) {
    SVSettingsMap incoming;
    // Three incoming ids leave one entry. The line width equals the document's and is not kept but
    // still posts a record, the font is stored with a record, and the refused angle leaves
    // neither.
    incoming[SVSettingId::LineWidth] = SVSettingValue::FromDouble(15.0); // the document's
    incoming[SVSettingId::LabelFont] = SVSettingValue::FromInt(7);
    incoming[SVSettingId::ChainAngle] = SVSettingValue::FromDouble(90.0); // refused
    box->SetAllSettings(incoming);
    ASSERT_EQ(box->OwnSettings().size(), 1u);
    EXPECT_EQ(box->OwnSettings().begin()->first, SVSettingId::LabelFont);
    EXPECT_EQ(Records(), 2u) << "one record per accepted id";
    // Handing the box its own settings must not lose the entry, even though the setter may erase
    // or rewrite entries of the map it is working on.
    box->SetAllSettings(box->OwnSettings()); // its own map as the argument
    EXPECT_EQ(box->OwnSettings().size(), 1u);
}

} // namespace
