// Picture objects without a window: the frame's hit edges, transforms that move its centre and
// scale it about its corner, placement at the paste point inside the extent, deletion with undo,
// and the PostScript image that stands for the picture in each EPS colour mode, rendered by the
// host's PostScript interpreter.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/ExportEPS.h"
#include "docio/DocumentReading.h"
#include "document/tests/StructureStandIns.h"
#include "drawing/ObjectPostScript.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/PostScriptSink.h"
#include "editing/undo/UndoReplay.h"
#include "framework/Picture.h"
#include "framework/tests/HostPrograms.h"
#include "framework/portable/Stream.h"
#include "graphics/SVPictDesc.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"
#include "settings/Preferences.h"
#include "clipboard/ExportTIFF.h"
#include "docio/PastePlacement.h"
#include "graphics/PictureServices.h"

namespace {

// A metafile of a black square of the pixel size with a white inner half.
VwPict* SquarePicture(int32_t side) {
    // The white rectangle spans side / 4 to side * 3 / 4, so a side of 40 gives a black 40 x 40
    // square with white from 10 to 30. The rendering test relies on these same quarters when it
    // decides which pixels should be white.
    HDC dc = CreateMetaFileW(nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, side, side);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, side / 4, side / 4, side * 3 / 4, side * 3 / 4);
    auto* picture = new VwPict;
    // CloseMetaFile ends the recording and the device context with it, so nothing can be drawn
    // through dc after this line.
    picture->metafile = CloseMetaFile(dc);
    picture->frame = Rect{0, 0, side, side};
    return picture;
}

// The drop hook is a free function and cannot reach the fixture, so the pixel lives in a
// function-local static: the paste test writes it and DropAtPixel reads it.
Point& DropPixel() {
    static Point pixel;
    return pixel;
}

bool DropAtPixel(Point& out) {
    out = DropPixel();
    return true;
}

// Splits at CR LF pairs and keeps empty lines. Text after the last pair is dropped, so
// "a\r\nb\r\nc" gives two lines, a and b.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Each test starts with one picture of known frame on the page, its creation already closed as an
// undo step. The tests change global preferences and the global reader host, so the destructor
// puts those back for whatever runs next; the installed services stay in place.
class PictureObjectTest : public standin::StructureTest {
protected:
    PictureObjectTest() {
        // The paste centre and the band rendering of the layers above, as the program installs them.
        Picture_Services().pasteCenter = Document_GetPasteCenter;
        Picture_Services().renderRows = Picture_RenderRows;
        Selections_Install();
        Editing_InstallUndo();
        // The export test checks that the view still has this scale after the EPS is written.
        page()->View()->scale = 15;
        picture = Drawing_CreatePictDesc(page(), -1);
        picture->SetPicture(SquarePicture(40));
        picture->SetFrame(kFrame);
        // Closes the creation into a step of its own. Without it a test's first Undo could take
        // back the picture's creation together with the change under test.
        doc.CommitPendingUndo();
        savedColors_ = Prefs_App().epsColors;
        savedResolution_ = Prefs_App().epsResolution;
    }
    ~PictureObjectTest() override {
        Prefs_App().epsColors = savedColors_;
        Prefs_App().epsResolution = savedResolution_;
        Docio_ReaderHost().dropPoint = nullptr;
    }
    // Draws the picture through a sink that writes into a string. It sets the global preferences
    // and leaves them set; the fixture's destructor restores them.
    std::string PostScriptOf(int8_t colors, int16_t resolution) {
        Prefs_App().epsColors = colors;
        Prefs_App().epsResolution = resolution;
        std::string text;
        VwOutStreamString stream(text);
        PostScriptStreamSink sink(stream, false);
        picture->DrawToPostScript(&sink);
        // The sink gathers text by the line, so the last line must be flushed before the string is
        // read.
        sink.FlushLine();
        return text;
    }

    // The order is top, left, bottom, right: 900 wide and 600 high, with its centre at y 1300, x
    // 2450.
    static constexpr DRect kFrame{1000, 2000, 1600, 2900};
    SVPictDesc* picture = nullptr;
    int8_t savedColors_ = 0;
    int16_t savedResolution_ = 0;
};

TEST_F(PictureObjectTest, FrameHitsReachOutByTheToleranceOnTheLeftAndTopOnly) {
    const double t = picture->GetHitTolerance();
    // With a tolerance of zero the widened edges would coincide with the frame, and the cases
    // below would prove nothing about widening.
    ASSERT_GT(t, 0);
    const struct {
        const char* name;
        // A DPoint holds y first. At y 1300 the hits run from x = 2000 - t, which still counts, up
        // to x = 2900 + t, which no longer does; the vertical range treats its two ends the same
        // way.
        DPoint at;
        bool hits;
    } cases[] = {
        {"left edge widened", {1300, 2000 - t}, true},
        {"top edge widened", {1000 - t, 2400}, true},
        {"right edge widened", {1300, 2900 + t}, false},
        {"bottom edge widened", {1600 + t, 2400}, false},
        {"just inside the right edge widened", {1300, 2900 + t - 1}, true},
        {"beyond the left edge widened", {1300, 2000 - t - 1}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(picture->HitTest(c.at), c.hits) << c.name;
    DRect bounds;
    // The tolerance belongs to hit testing alone: bounds and position give the bare frame.
    EXPECT_EQ(picture->GetBounds(bounds), kFrame);
    DPoint at;
    EXPECT_EQ(picture->GetPosition(at), (DPoint{1000, 2000}));
    EXPECT_FALSE(picture->CanFlip());
    EXPECT_FALSE(picture->CanRotate());
    EXPECT_EQ(picture->Open(0), 0) << "a double click has nothing to edit";
}

TEST_F(PictureObjectTest, TransformsMoveTheCentreKeepTheFrameUprightAndUndoAsOneStep) {
    // A quarter turn about the origin takes the centre (1300, 2450) to (2450, -1300).
    VwTransform turn;
    // Transform_SetIdentity hands back the transform it has reset, so the rotation is applied to a
    // known start.
    Transform_Rotate(Transform_SetIdentity(turn), 3.14159265358979323846 / 2);
    DPoint centre;
    // The expected centre comes from the mapping itself, so the checks compare Transform with
    // Transform_MapPoint and do not depend on which way a positive angle turns.
    Transform_MapPoint(turn, centre, DPoint{1300, 2450});
    picture->Transform(turn);
    const DRect& f = picture->Frame();
    EXPECT_NEAR((f.top + f.bottom) / 2, centre.y, 1e-6);
    EXPECT_NEAR((f.left + f.right) / 2, centre.x, 1e-6);
    EXPECT_NEAR(f.right - f.left, 900, 1e-6) << "the frame is not rotated";
    EXPECT_NEAR(f.bottom - f.top, 600, 1e-6);
    // The change must be committed before Undo, so that the whole transform is one step to take
    // back.
    doc.CommitPendingUndo();
    doc.Undo();
    // Exact equality, where the turn was checked only to 1e-6: the turn goes through sine and
    // cosine and may round, but undo has to bring back the very same frame.
    EXPECT_EQ(picture->Frame(), kFrame);

    // Scaling by 2 about the origin: the centre goes to (2600, 4900), the frame of the old size is
    // put around it and then doubled about its top-left corner.
    VwTransform twice;
    Transform_Scale(Transform_SetIdentity(twice), 2);
    picture->Transform(twice);
    // Around the centre (2600, 4900) the old 600 x 900 frame has its top at 2300 and its left at
    // 4450. Doubling from that corner gives 1200 x 1800, hence bottom 3500 and right 6250. The
    // final centre is therefore (2900, 5350), not the mapped one.
    EXPECT_EQ(picture->Frame(), (DRect{2300, 4450, 3500, 6250}));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(picture->Frame(), kFrame);
    doc.Redo();
    EXPECT_EQ(picture->Frame(), (DRect{2300, 4450, 3500, 6250}));
}

TEST_F(PictureObjectTest, PastePointNearAnEdgeKeepsTheFrameInsideTheExtent) {
    Docio_ReaderHost().dropPoint = DropAtPixel;
    constexpr double kWidth = 12240, kHeight = 15840;
    // Height comes before width here because the rectangle ends with bottom, right.
    page()->SetExtentRect(DRect{0, 0, kHeight, kWidth});
    const SVViewTransform& view = *page()->View();
    enum Edge { None, Left, Top, Right, Bottom };
    const struct {
        const char* name;
        DPoint at;
        Edge edge;
    } cases[] = {
        {"free", {3000, 3000}, None},
        {"near the left edge", {3000, 150}, Left},
        {"near the top edge", {90, 3000}, Top},
        {"near the right edge", {3000, kWidth - 30}, Right},
        {"near the bottom edge", {kHeight - 10, 3000}, Bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropPixel() = Point{View_DocToPixelY(view, c.at.y), View_DocToPixelX(view, c.at.x)};
        // Pixels are whole numbers, so the way to pixels and back may shift the point. The frame
        // is compared with the point that the pixel stands for, not with the one in the table.
        const DPoint dropped{View_PixelToDocY(view, DropPixel().v), View_PixelToDocX(view, DropPixel().h)};
        // The case before has moved the picture, so each starts again from the same frame.
        picture->SetFrame(kFrame);
        picture->CentreAtPastePoint();
        const DRect& f = picture->Frame();
        // A frame near an edge is shifted, not cropped or shrunk.
        EXPECT_DOUBLE_EQ(f.right - f.left, 900);
        EXPECT_DOUBLE_EQ(f.bottom - f.top, 600);
        // The axes are checked separately: an edge that stops the frame in one direction must
        // leave it centred on the drop in the other.
        if (c.edge == Left) EXPECT_DOUBLE_EQ(f.left, 0);
        else if (c.edge == Right) EXPECT_DOUBLE_EQ(f.right, kWidth);
        else EXPECT_DOUBLE_EQ((f.left + f.right) / 2, dropped.x);
        if (c.edge == Top) EXPECT_DOUBLE_EQ(f.top, 0);
        else if (c.edge == Bottom) EXPECT_DOUBLE_EQ(f.bottom, kHeight);
        else EXPECT_DOUBLE_EQ((f.top + f.bottom) / 2, dropped.y);
    }
}

TEST_F(PictureObjectTest, DeletionUndoesIntoTheDrawingAndRedoesOut) {
    picture->Delete();
    doc.CommitPendingUndo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::PictureLike).empty());
    EXPECT_FALSE(page()->Contains(picture));
    doc.Undo();
    // An assertion that ends the test, because the next line reads element 0.
    ASSERT_EQ(page()->KindList(SVObjectKind::PictureLike).size(), 1u);
    // Undo puts back the same object, not a copy, so pointers held to the picture from before the
    // deletion are good again.
    EXPECT_EQ(page()->KindList(SVObjectKind::PictureLike)[0], picture);
    EXPECT_FALSE(picture->IsDeleted());
    EXPECT_EQ(picture->Frame(), kFrame);
    EXPECT_NE(picture->Picture(), nullptr) << "the picture comes back with its metafile";
    doc.Redo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::PictureLike).empty()) << "redo deletes it again";
}

TEST_F(PictureObjectTest, PostScriptImageFollowsTheEpsColourModeAndResolution) {
    const struct {
        const char* name;
        int8_t colors;
        // A resolution of 0 stands for none stored. The last case shows that it overrides the
        // colour mode too: mode 4 then gives one bit at 300 dots per inch.
        int16_t resolution;
        int32_t components;
        const char* imageOperator;
    } cases[] = {
        {"one bit", 1, 144, 1, "image"},
        {"grey", 2, 144, 1, "image"},
        {"rgb", 3, 144, 3, "colorimage"},
        {"cmyk", 4, 144, 4, "colorimage"},
        {"no stored resolution: one bit at 300", 4, 0, 1, "image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Lines(PostScriptOf(c.colors, c.resolution));
        ASSERT_GT(lines.size(), 8u);
        // The frame of 900 x 600 twips at 144 (or 300) dots per inch and the line widths around it.
        const int32_t dpi = c.resolution ? c.resolution : 300;
        // The first line that begins with three integers holds the image's width, height and bits
        // per component. The rest of the test works from this width and height, not from computed
        // ones.
        int32_t w = 0, h = 0, bits = 0;
        size_t at = 0;
        while (at < lines.size() && std::sscanf(lines[at].c_str(), "%d %d %d", &w, &h, &bits) != 3) ++at;
        ASSERT_LT(at, lines.size());
        // At 144 dots per inch 900 twips make 90 pixels and 600 make 60; the slack of 6 leaves
        // room for the line widths.
        EXPECT_NEAR(w, 900 * dpi / 1440, 6);
        EXPECT_NEAR(h, 600 * dpi / 1440, 6);
        const bool oneBit = c.colors == 1 || !c.resolution;
        EXPECT_EQ(bits, oneBit ? 1 : 8);
        // One-bit rows are filled up to whole bytes: 90 pixels take (90 + 7) / 8 = 12 bytes. The
        // other modes use a byte per component, so the same width takes 270 bytes in rgb and 360
        // in cmyk.
        const int32_t rowBytes = oneBit ? (w + 7) / 8 : w * c.components;
        const std::string text = PostScriptOf(c.colors, c.resolution);
        EXPECT_NE(text.find("/picstr " + std::to_string(rowBytes) + " string def"), std::string::npos);
        EXPECT_NE(text.find("900 600 scale"), std::string::npos) << "the frame's size in document units";
        EXPECT_NE(text.find("{currentfile picstr readhexstring pop}"), std::string::npos);
        EXPECT_NE(text.find(c.imageOperator), std::string::npos);
        // Every row's digits, in lines of at most 48, the last of a row shorter when it must be.
        size_t digits = 0;
        // The filter goes by characters alone: a line with nothing but "def" on it would count as
        // three digits and upset the total.
        for (const std::string& line : lines)
            if (!line.empty() && line.size() <= 48 && line.find_first_not_of("0123456789abcdef") == std::string::npos)
                digits += line.size();
        // Two hex digits per byte: a one-bit image of 90 x 60 has 2 * 12 * 60 = 1440. A missing or
        // doubled row shows up here.
        EXPECT_EQ(digits, static_cast<size_t>(2 * rowBytes * h));
    }
}

// The EPS export of the picture writes its image inside the picture's own PostScript, and the
// drawing keeps its scale.
TEST_F(PictureObjectTest, EpsExportCarriesThePictureAsAnImage) {
    Prefs_App().epsColors = 3;
    Prefs_App().epsResolution = 72;
    // A selection holding just this picture, which is what gets exported.
    SvSpecificObject alone(picture);
    std::string text;
    VwOutStreamString stream(text);
    ASSERT_EQ(Export_WriteEPS(TypeCode_Make("EPST"), alone, 0, stream), noErr);
    EXPECT_EQ(page()->View()->scale, 15);
    const size_t box = text.find("%%BoundingBox:"), image = text.find("colorimage");
    ASSERT_NE(box, std::string::npos);
    ASSERT_NE(image, std::string::npos);
    // The bounding box belongs to the header comments, so it has to come before the image data.
    EXPECT_LT(box, image);
    EXPECT_NE(text.find("{currentfile picstr readhexstring pop}"), std::string::npos);
}

// The EPS of the picture, rendered by the PostScript interpreter (Ghostscript, a program of the
// host system) at the image's own resolution, runs without an error and shows the picture: a
// black frame around a white middle half, stretched to the object's 900 x 600 twips.
TEST_F(PictureObjectTest, TheInterpreterRendersTheEpsAsThePicture) {
    if (!hostprog::InterpreterAvailable()) GTEST_SKIP() << "no PostScript interpreter of the host system";
    PostScript_InstallPictureBrackets(); // the prolog and the picture's bracket, as the program has them
    const std::string folder = SKELVANE_GRAPHICS_SHOTS;
    CreateDirectoryA(folder.c_str(), nullptr);
    // The fixture saves only the two EPS preferences, so this one is kept here and put back after
    // the loop.
    const int8_t header = Prefs_App().putPostScriptHeader;
    Prefs_App().putPostScriptHeader = 1; // the file alone: the procedure set in it
    for (const int8_t colors : {1, 2, 3, 4}) {
        SCOPED_TRACE(static_cast<int>(colors));
        Prefs_App().epsColors = colors;
        // The same 72 dots per inch as the interpreter's -r72, so an image pixel falls on about
        // one rendered pixel.
        Prefs_App().epsResolution = 72;
        SvSpecificObject alone(picture);
        std::string text;
        VwOutStreamString stream(text);
        ASSERT_EQ(Export_WriteEPS(TypeCode_Make("EPST"), alone, 0, stream), noErr);
        const std::string base = folder + "/picture-eps-" + std::to_string(colors);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the interpreter opens it. Binary mode keeps the line ends as written.
        std::ofstream(base + ".eps", std::ios::binary) << text;
        const std::string in = hostprog::HostPath(base + ".eps"), gs = std::string(hostprog::kInterpreterHost) +
                                                                      " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 ";
        // Two runs joined by &&: the PNG is for looking at and is not read back, the greyscale PGM
        // is what gets measured. Only the second run's error output goes to the log.
        const int status = hostprog::RunHostScript(
            gs + "-sDEVICE=png16m -sOutputFile='" + hostprog::HostPath(base + ".png") + "' '" + in + "' && " + gs +
                "-sDEVICE=pgmraw -sOutputFile='" + hostprog::HostPath(base + ".pgm") + "' '" + in + "' 2>'" +
                hostprog::HostPath(base + ".log") + "'",
            base + ".status");
        ASSERT_EQ(status, 0);
        std::stringstream log, pgm;
        log << std::ifstream(base + ".log").rdbuf();
        EXPECT_EQ(log.str().find("Error"), std::string::npos) << log.str();
        pgm << std::ifstream(base + ".pgm", std::ios::binary).rdbuf();
        hostprog::GreyPicture rendered;
        ASSERT_TRUE(hostprog::ReadPgm(pgm.str(), rendered));

        // The ink's box is the frame at 72 dots per inch: 45 x 30 pixels.
        int left = rendered.width, top = rendered.height, right = -1, bottom = -1;
        for (int y = 0; y < rendered.height; ++y)
            for (int x = 0; x < rendered.width; ++x)
                if (rendered.Dark(x, y)) {
                    // The box starts inverted and grows with each dark pixel. Right and bottom are
                    // one past the last dark pixel, so plain differences give the sizes.
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        // On a blank rendering right is still -1, so the test stops here before it divides by the
        // box's size.
        ASSERT_GT(right, left);
        EXPECT_NEAR(right - left, 45, 2);
        EXPECT_NEAR(bottom - top, 30, 2);
        // Pixel by pixel against the source, the picture's own quarters; edges may round either way.
        int wrong = 0, inside = 0;
        const double w = right - left, h = bottom - top;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                // Half a pixel is added to sample at pixel centres: in a box 45 wide the first
                // column has u = 0.5 / 45, about 0.011.
                const double u = (x + 0.5 - left) / w, v = (y + 0.5 - top) / h;
                // The skipped bands reach about 1.8 pixels to either side of a vertical edge and
                // 1.5 of a horizontal one.
                const bool edge = std::abs(u - 0.25) < 0.04 || std::abs(u - 0.75) < 0.04 ||
                                  std::abs(v - 0.25) < 0.05 || std::abs(v - 0.75) < 0.05;
                if (edge) continue;
                const bool white = u > 0.25 && u < 0.75 && v > 0.25 && v < 0.75;
                ++inside;
                // Dark where white is expected, or light where black is: either way the two flags
                // are equal and the pixel counts as wrong.
                wrong += rendered.Dark(x, y) == white ? 1 : 0;
            }
        // A box of exactly 45 x 30 loses 8 columns and 6 rows to the bands, leaving 37 * 24 = 888
        // pixels. The limit guards against a comparison that passes because it skipped nearly
        // everything.
        EXPECT_GT(inside, 800) << "most of the frame is compared";
        EXPECT_EQ(wrong, 0) << "pixels unlike the picture";
    }
    Prefs_App().putPostScriptHeader = header;
}

TEST_F(PictureObjectTest, OnlyASinkThatWritesAFileTakesTheImage) {
    // Collects whatever text reaches it, so an empty string at the end proves that the picture
    // wrote nothing to this kind of sink.
    class CountingSink : public PostScriptSink {
    public:
        void WriteText(const std::string& text) override { out += text; }
        void WriteProlog() override {}
        bool DrawsAttachedObjects() const override { return true; }
        std::string out;
    } sink;
    picture->DrawToPostScript(&sink);
    // Flushed first, so that an unfinished line would show up too.
    sink.FlushLine();
    EXPECT_EQ(sink.out, "");
    // Drawing without a sink must simply return; there is nothing to compare afterwards.
    picture->DrawToPostScript(nullptr);
}

} // namespace
