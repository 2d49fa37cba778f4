// The structure-warning marks: which check entries are marked, and where the marks lie.
#include <gtest/gtest.h>

#include "drawing/ErrorHighlighter.h"
#include "drawing/tests/DrawingFixture.h"

using drawfix::DrawingTest;
using drawfix::Probe;
using standin::GiveLabel;

namespace {

// Feeds hand-made check entries to Document_HighlightCheckEntry and reads its bool answer, true
// when the entry's object was marked. The answer depends on the preference mask, on the object's
// own flags, on label editing and on the document's new selection, so each test changes one of
// these between two calls. The last test leaves entries aside and drives ErrorHighlighter
// directly, then reads pixels back from the port.
class HighlighterTest : public DrawingTest {};

// The warning red (65535, 16384, 16384) as the port shows it.
bool IsMarkRed(ColorRef c) {
    // A ColorRef holds red in the low byte, then green, then blue. 16384 of 65535 comes out near
    // 64 in eight bits, so 49 to 79 is accepted.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r > 240 && g > 48 && g < 80 && b > 48 && b < 80;
}

TEST_F(HighlighterTest, WarningsToShowMaskDecidesByKind) {
    Probe* probe = AddProbe(DRect{0, 0, 10, 10});
    Drawing_Preferences().warningsToShow = 0;
    for (int32_t kind = 0; kind <= 15; ++kind)
        EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{probe, kind, ""})) << "mask 0, kind " << kind;
    // 0x1FF is the union of the bits in the table below, 0x1 up to 0x100, so here no kind is
    // refused because of the mask.
    Drawing_Preferences().warningsToShow = 0x1FF;
    for (int32_t kind = 0; kind <= 15; ++kind) {
        const bool marked = Document_HighlightCheckEntry(doc, port(), SVCheckEntry{probe, kind, ""});
        EXPECT_EQ(marked, kind != 0 && kind != 13) << "kind " << kind;
    }
    // Kinds 0 to 15 are sixteen, less 0 and 13. The sixteen calls under mask 0 must add nothing,
    // so a refused entry never reaches the object.
    EXPECT_EQ(probe->visits, 14);
    // Some kinds share a bit, so one preference switches them together, and 99, far outside the
    // loop's range, still gets 0x100.
    const struct {
        int32_t kind;
        uint32_t bit;
    } bits[] = {{1, 0x1}, {4, 0x1}, {3, 0x2}, {6, 0x4}, {7, 0x8}, {8, 0x10}, {9, 0x10}, {10, 0x20},
                {11, 0x40}, {12, 0x80}, {2, 0x100}, {5, 0x100}, {14, 0x100}, {99, 0x100}};
    for (const auto& b : bits) EXPECT_EQ(Warning_ShowBit(b.kind), b.bit) << "kind " << b.kind;
    // The mask is still 0x1FF and kind 1 was marked above, so only the object's own flag can
    // refuse it now.
    probe->SetIgnoreWarnings(true);
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{probe, 1, ""}));
}

TEST_F(HighlighterTest, EditedLabelsAndTheBondBeingDrawnAreNotMarked) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(300, 0);
    SVBond* bond = Bond(a, b);
    // Without this the bond would still count as being drawn and be refused, as the second bond is
    // further down.
    doc.ClearNewSelection();
    EXPECT_TRUE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{bond, 1, ""}));
    auto* label = GiveLabel(a, "OH", NodeType::LabelAuto);
    EXPECT_TRUE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{label, 1, ""})) << "a label of an atom";
    // One flag on the label has to silence the label, its atom and the bond that ends there.
    label->edited = true;
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{a, 1, ""}));
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{label, 1, ""}));
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{bond, 1, ""})) << "a bond of that atom";
    label->edited = false;
    SVAtom* c = Atom(0, 300);
    SVBond* drawn = Bond(b, c); // the newest object, still in the new selection
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{drawn, 1, ""}));
    doc.ClearNewSelection();
    EXPECT_TRUE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{drawn, 1, ""}));
    Probe* caption = AddProbe(DRect{0, 0, 10, 10}, SVObjectKind::Text);
    EXPECT_FALSE(Document_HighlightCheckEntry(doc, port(), SVCheckEntry{caption, 1, ""})) << "a caption";
}

TEST_F(HighlighterTest, OutlineMarksLieThreePixelsOutside) {
    // The highlighter is given a drawing and a rectangle but no port, so the document has to carry
    // one.
    doc.SetPort(port());
    Clear();
    ErrorHighlighter marks;
    marks.HighlightRectOutline(page(), Rect{50, 50, 80, 80});
    EXPECT_TRUE(IsMarkRed(PixelAt(port(), 65, 47))) << "top edge 3 pixels above the box";
    EXPECT_EQ(PixelAt(port(), 65, 50), kColorRefWhite) << "the box's own edge stays clear";
    // The outline's mark at height 47 has to go before that pixel is expected to be white.
    Clear();
    marks.HighlightRectArea(page(), Rect{50, 50, 80, 80});
    EXPECT_TRUE(IsMarkRed(PixelAt(port(), 65, 50))) << "area marks lie on the box";
    EXPECT_EQ(PixelAt(port(), 65, 47), kColorRefWhite);
    EXPECT_EQ(port()->penRecord.elpWidth, 1u) << "the pen state is put back";
    doc.SetPort(nullptr);
}

} // namespace
