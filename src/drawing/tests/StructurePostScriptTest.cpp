// Bonds and atoms written to a PostScript sink: every kind of bond as closed paths of its pieces
// (filled, a hollow wedge stroked, a wave for the curve operator) in its colour, the rank numbers
// at labelled atoms, the marks of the special node types, and a whole picture through the
// pipeline's brackets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/AtomDrawing.h"
#include "drawing/BondDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ObjectPostScript.h"
#include "drawing/tests/DrawingFixture.h"
#include "framework/portable/Stream.h"

using drawfix::DrawingTest;
using standin::GiveLabel;

namespace {

// Each structure test builds atoms and bonds on the fixture's page, passes one object to Written
// and searches the returned text for operator words. Written runs the object's own drawing and
// then its attached drawing into a sink that gathers the text in a string, and brings all white
// space down to single spaces, so a test can look for whole words without caring where lines
// break. The last test leaves this path: it draws the page through Drawing_DrawAll into a stream
// sink and reads the raw text with its line ends.
class TextSink : public PostScriptSink {
public:
    void WriteText(const std::string& text) override { out += text; }
    void WriteProlog() override {}
    bool DrawsAttachedObjects() const override { return true; }
    // Keeps the size and writes nothing, so a font change leaves no words in the text. Written
    // does not clear this list; its last entry belongs to the latest run drawn.
    void SelectFont(const PostScriptRun& run) override { fontSizes.push_back(run.size); }
    std::string out;
    std::vector<double> fontSizes;
};

// Scale 1 with the origin at (0, 0), as an export writes: pixels are document units.
class StructurePostScriptTest : public DrawingTest {
protected:
    // At scale 1 an atom at 300, 600 is written as "300 600", so the tests can search for document
    // coordinates directly.
    StructurePostScriptTest() {
        page()->View()->scale = 1;
        // Colours are picked by index into this table, with 65535 as a full component. Entry 4 is
        // the red that the colour test sets on its bond, so the table needs at least five entries
        // in this order.
        sink.SetColorTable({RGBColor{0, 0, 0}, RGBColor{65535, 65535, 65535}, RGBColor{65535, 65535, 65535},
                            RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}});
    }
    // What the object writes itself and attached, lines joined by single spaces.
    std::string Written(SVObject* object) {
        // Tests change fields such as colorIndex and nodeType directly and then call this, so the
        // object is updated before it is drawn.
        object->Update();
        sink.out.clear();
        Object_DrawToPostScript(object, &sink);
        Object_DrawAttachedToPostScript(object, &sink);
        sink.FlushLine();
        // The leading space gives the first word a space on its left like the others, which the
        // searches rely on: "cp\r\nf\r" comes out as " cp f ".
        std::string squeezed = " ";
        for (char c : sink.out) {
            if (c == '\r' || c == '\n') c = ' ';
            if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
        }
        // Nothing but white space counts as nothing written, so a test can compare with "".
        return squeezed == " " ? "" : squeezed;
    }
    // Counts whole words, or runs of words such as "cp f". The search moves on by one character,
    // not by the length of the match, because neighbours share a space: in " np np " the matches
    // start at 0 and 3, and the count is 2.
    static size_t Count(const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(" " + word + " "); at != std::string::npos; at = text.find(" " + word + " ", at + 1))
            ++n;
        return n;
    }
    TextSink sink;
};

// The expected counts come from Bond_Pieces itself, so the test holds the writer to the geometry
// without fixing how many pieces a kind of bond has. The two numbers in each row are the bond's
// order and display.
TEST_F(StructurePostScriptTest, EveryKindOfBondWritesEachPieceAsAClosedPath) {
    const struct {
        const char* kind;
        int8_t order;
        int8_t display;
        const char* paint; // how each outline is painted
        size_t curves;
    } cases[] = {
        {"single", 1, 1, "f", 0},         {"dashed", 1, 2, "f", 0},         {"hashed", 1, 3, "f", 0},
        {"hashed wedge", 1, 4, "f", 0},   {"bold", 1, 6, "f", 0},           {"wedge", 1, 7, "f", 0},
        {"wavy", 1, 9, "f", 1},           {"hollow wedge", 1, 10, "st", 0}, {"reverse hollow", 1, 11, "st", 0},
        {"dative", 1, 12, "f", 0},        {"double", 2, 0x02, "f", 0},      {"double, left", 2, 0x00, "f", 0},
        {"bold double", 2, 0x12, "f", 0}, {"aromatic", 2, 0x42, "f", 0},    {"triple", 3, 1, "f", 0},
    };
    for (const auto& c : cases) {
        SVBond* bond = Bond(Atom(0, 0), Atom(900, 0), c.order, c.display);
        bond->Update();
        const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
        size_t outlines = 0;
        // A curved piece is written with Sp and has no np ... cp path, so it is left out here and
        // checked against the curves column: the wavy bond expects one.
        for (const BondPiece& piece : pieces) outlines += piece.curve ? 0 : 1;
        // Without pieces the outline counts would agree at zero and the case would pass with
        // nothing drawn.
        ASSERT_FALSE(pieces.empty()) << c.kind;
        const std::string text = Written(bond);
        EXPECT_EQ(Count(text, "np"), outlines) << c.kind << ": " << text;
        EXPECT_EQ(Count(text, std::string("cp ") + c.paint), outlines) << c.kind << ": " << text;
        EXPECT_EQ(Count(text, "Sp"), c.curves) << c.kind;
        // An unmatched gs would let one piece's graphics state leak into whatever is drawn next.
        EXPECT_EQ(Count(text, "gs"), Count(text, "gr")) << c.kind << ": every piece in a saved state";
        bond->Delete();
    }
}

TEST_F(StructurePostScriptTest, APlainBondIsItsOutlineInPixelsInTheBondsColour) {
    SVBond* bond = Bond(Atom(0, 0), Atom(900, 0));
    bond->colorIndex = 4; // red
    const std::string text = Written(bond);
    // Taken after Written, which has updated the bond, so these are the pieces that were just
    // drawn.
    const BondPiece piece = Bond_Pieces(*bond).at(0);
    // The whole path is built as one string, so the search also proves the order of the points and
    // that nothing stands between them: np, the first point with M, the others with l, then cp f.
    // The horizontal value goes first in each pair.
    std::string path = " np ";
    for (size_t i = 0; i < piece.outline.size(); ++i) {
        const Point p = PostScript_Pixel(*bond, piece.outline[i]);
        path += std::to_string(p.h) + " " + std::to_string(p.v) + (i == 0 ? " M " : " l ");
    }
    EXPECT_NE(text.find(path + "cp f"), std::string::npos) << text;
    // The colour is written as cyan, magenta, yellow and black: red 65535, 0, 0 becomes 0, 1, 1,
    // 0.
    EXPECT_NE(text.find("0.0000 1.0000 1.0000 0.0000 sk np"), std::string::npos) << "red, then the path: " << text;
}

TEST_F(StructurePostScriptTest, ABondWhoseGeometryCannotBeMadeWritesNothing) {
    SVAtom* a = Atom(0, 0);
    SVBond* bond = Bond(a, Atom(0, 0)); // both ends on one point
    bond->order = 5;
    // The order was set directly on a bond that already exists, so the bond is invalidated for
    // Written's update to work on the new value.
    bond->Invalidate();
    EXPECT_EQ(Written(bond), "");
}

TEST_F(StructurePostScriptTest, RankNumbersAtLabelledAtomsFollowThePreference) {
    SVAtom* o = Atom(0, 0);
    GiveLabel(o, "O", NodeType::LabelCentre);
    SVBond* first = Bond(o, Atom(900, 0));
    // Made after the other bond at the same label, which is why its number is 2.
    SVBond* second = Bond(o, Atom(0, 900));
    Drawing_Preferences().showAttachmentRankIndicators = 0;
    EXPECT_EQ(Written(second).find("dT"), std::string::npos) << "hidden while the preference is off";
    Drawing_Preferences().showAttachmentRankIndicators = 1;
    // The size check at the end rests on this value: 200 goes down to 150 for the rank numbers.
    doc.MutableSettings()[SVSettingId::LabelSize] = SVSettingValue::FromDouble(200);
    const std::string text = Written(second);
    EXPECT_NE(text.find("(2)dT gr"), std::string::npos) << "the second bond at the label: " << text;
    EXPECT_NE(text.find(" ts "), std::string::npos) << text;
    EXPECT_NE(Written(first).find("(1)dT gr"), std::string::npos);
    ASSERT_FALSE(sink.fontSizes.empty());
    EXPECT_EQ(sink.fontSizes.back(), 150.0) << "two size steps below the label size of 200, as on the screen";
}

TEST_F(StructurePostScriptTest, SpecialNodeTypesWriteTheirMarks) {
    const struct {
        int32_t type;
        bool bonded;
        const char* mark; // the last words inside the bracket
    } cases[] = {
        {NodeType::HydrogenDot, true, "np 0 360 arc fill"},
        {NodeType::HydrogenDash, true, "Ha"},
        {NodeType::ConnectionPoint, true, "1 gs dD gr"},
        {NodeType::AttachmentPoint, false, "dM"},
    };
    for (const auto& c : cases) {
        // The first coordinate is horizontal, so the text must hold "300 600". Later passes put
        // further atoms on the same spot, which does no harm as Written draws just the one it is
        // given.
        SVAtom* atom = Atom(300, 600);
        if (c.bonded) Bond(atom, Atom(1200, 600));
        atom->nodeType = c.type;
        const std::string text = Written(atom);
        EXPECT_NE(text.find("300 600 "), std::string::npos) << c.type << ": the position first: " << text;
        EXPECT_NE(text.find(std::string(c.mark) + " gr"), std::string::npos) << c.type << ": " << text;
    }
    SVAtom* bonded = Atom(0, 0);
    Bond(bonded, Atom(900, 0));
    bonded->nodeType = NodeType::AttachmentPoint;
    EXPECT_EQ(Written(bonded).find("dM"), std::string::npos) << "a bonded attachment point has no asterisk";
    EXPECT_EQ(Written(Atom(50, 50)), "") << "a plain vertex writes nothing";
}

// A mapped atom writes its map highlight after its own mark, through the analysis layer's hook;
// an atom without a shown map number writes none.
TEST_F(StructurePostScriptTest, MappedAtomsWriteTheirMapHighlightAfterTheirMark) {
    // Static, so that the hook below can read it without a capture, and the test can change which
    // atom counts as mapped between two calls.
    static const SVAtom* mapped = nullptr;
    Drawing_Services().showsMapNumber = [](const SVAtom& atom) { return &atom == mapped; };
    Drawing_Services().writeMapHighlight = [](const SVAtom&, PostScriptSink* out) {
        // The hook writes straight to the sink, so a line still being gathered has to go out first
        // to keep the mark ahead of the highlight.
        out->FlushLine();
        out->WriteText("%map\r");
    };
    SVAtom* point = Atom(300, 600);
    point->nodeType = NodeType::HydrogenDot;
    Bond(point, Atom(1200, 600));
    SVAtom* plain = Atom(0, 0);
    mapped = point;
    const std::string text = Written(point);
    // Must stop the test here: a missing "%map" gives npos, the largest value, and the comparison
    // below would pass.
    ASSERT_NE(text.find("%map"), std::string::npos) << text;
    EXPECT_LT(text.find("arc fill"), text.find("%map")) << "after the mark";
    mapped = plain;
    EXPECT_EQ(Written(plain), " %map ") << "a plain vertex writes only its highlight";
    // No atom has a null address, so from here on the hook reports no map number.
    mapped = nullptr;
    EXPECT_EQ(Written(plain), "");
}

TEST_F(StructurePostScriptTest, APictureOfAStructureHasTheSetupTheBondsAndTheTrailer) {
    std::string out;
    VwOutStreamString stream(out);
    PostScriptStreamSink stream_sink(stream, true);
    PostScript_InstallPictureBrackets();
    SVAtom* a = Atom(0, 0);
    Bond(a, Atom(900, 0), 2, 0x02);
    Bond(a, Atom(0, 900));
    const DRect clip{-100, -100, 1000, 1000};
    ASSERT_EQ(Drawing_DrawAll(page(), nullptr, &stream_sink, &clip, nullptr, 0), noErr);
    EXPECT_NE(out.find("skeldict30 begin"), std::string::npos);
    EXPECT_NE(out.find("-100 -100 M"), std::string::npos) << "clipped to the rectangle";
    size_t fills = 0;
    // The fills are counted from behind the prolog, so that its own text cannot add to them. If
    // the marker were missing, a search from npos would find nothing.
    const size_t prolog = out.find("%%EndProlog");
    ASSERT_NE(prolog, std::string::npos);
    // The stream keeps its line ends, so the pattern holds "\r\n" where the other tests look for a
    // space.
    for (size_t at = out.find("cp\r\nf", prolog); at != std::string::npos; at = out.find("cp\r\nf", at + 1)) ++fills;
    EXPECT_EQ(fills, 3u) << "two lines of the double bond and the single one: " << out;
    EXPECT_NE(out.rfind("%%Trailer"), std::string::npos);
    EXPECT_LT(out.find("skeldict30 begin", prolog), out.find("cp\r\nf", prolog));
    EXPECT_LT(out.rfind("cp\r\nf"), out.rfind("%%Trailer"));
}

} // namespace
