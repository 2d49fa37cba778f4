// Aspirin with its name caption, drawn in a document window and saved by File > Save As under a
// name ending in ".eps", rendered by a PostScript interpreter (Ghostscript, started from the test
// as another program) and compared with the window: every bond the window shows, horizontal,
// vertical and slanted, single and double, is inked at its middle in the rendered picture too, and
// the caption is set in its own font and shown whole. The window's pixels, the PostScript and its
// rendering are saved under the build folder (clipboard-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/FontManager.h"
#include "framework/tests/HostPrograms.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "settings/Preferences.h"
#include "text/SVText.h"

namespace {

using docio_window::ChosenPath;
using docio_window::FileText;
using hostprog::GreyPicture;
using hostprog::HostPath;
using hostprog::kInterpreterHost;
using hostprog::ReadPgm;
using hostprog::RunHostScript;

constexpr WPARAM kMenuSaveAs = 22;
constexpr int kDpi = 96; // the interpreter's pixels: the window's at its scale of 15 twips

uint32_t Little(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

// Renders the PostScript file into a grey picture file with the interpreter, a program of the
// host system. The interpreter's bounding-box device measures the ink too, into the file bbox.
// The exit code of the grey rendering, or -1.
int RenderPostScript(const std::string& eps, const std::string& pgm, const std::string& png, const std::string& bbox) {
    const std::string in = HostPath(eps), out = HostPath(pgm), picture = HostPath(png);
    DeleteFileA(pgm.c_str());
    const std::string options = std::string(kInterpreterHost) + " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r" +
                                std::to_string(kDpi) + " ";
    return RunHostScript(std::string(kInterpreterHost) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + in +
                             "' 2>'" + HostPath(bbox) + "'; " + options + "-sDEVICE=png16m -sOutputFile='" + picture +
                             "' '" + in + "'; " + options + "-sDEVICE=pgmraw -sOutputFile='" + out + "' '" + in + "'",
                         pgm + ".status");
}

// The text the interpreter puts on the pages of a PostScript file (its text-extracting device),
// with its messages after it.
std::string PrintedText(const std::string& ps, const std::string& text) {
    RunHostScript(std::string(kInterpreterHost) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile='" +
                      HostPath(text) + "' '" + HostPath(ps) + "' >'" + HostPath(text) + ".log' 2>&1",
                  text + ".status");
    return FileText(text) + FileText(text + ".log");
}

// The bounding box comment: left and top in points.
bool BoundingBoxOrigin(const std::string& ps, int& left, int& top) {
    const size_t at = ps.find("%%BoundingBox: ");
    return at != std::string::npos && std::sscanf(ps.c_str() + at, "%%%%BoundingBox: %d %d", &left, &top) == 2;
}

// All four numbers of the first bounding box comment of a text.
bool BoundingBox(const std::string& text, int box[4]) {
    const size_t at = text.find("%%BoundingBox: ");
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]) == 4;
}

class EpsRenderWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        saved_ = Prefs_App();
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        Prefs_App().putPostScriptHeader = 1; // the procedure set travels with the picture
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
    }
    void TearDown() override {
        dialogs_.reset();
        DeleteFileA(saved_file_.c_str());
        Prefs_App() = saved_;
        AnalysisWindowTest::TearDown();
    }
    SVAtom* Atom(double y, double x, const char* label = nullptr) {
        SVAtom* atom = document->CurrentDrawing()->CreateAtom(DPoint{y, x}, nullptr, -1);
        if (label && atom->CreateLabel(nullptr)) atom->Label()->SetText(label);
        atom->MarkChanged();
        return atom;
    }
    void Bond(SVAtom* a, SVAtom* b, int8_t order = 1) { document->CurrentDrawing()->CreateBond(a, b, order, order, -1, -1, -1); }

    // Aspirin with a ring of two horizontal edges, its ester and acid groups off the ring by a
    // horizontal and a vertical bond, and the name caption below it.
    SVText* DrawAspirin() {
        const double r = 420, cy = 3000, cx = 2600, h = r * std::sqrt(3.0) / 2;
        SVAtom* ring[6];
        for (int i = 0; i < 6; ++i) {
            const double angle = i * 3.14159265358979323846 / 3; // 0: the right corner, then clockwise on the page
            ring[i] = Atom(cy + r * std::sin(angle), cx + r * std::cos(angle));
        }
        for (int i = 0; i < 6; ++i) Bond(ring[i], ring[(i + 1) % 6], i % 2 == 0 ? 2 : 1);
        // The acid: C(=O)OH off the right corner, to the right.
        SVAtom* acid = Atom(cy, cx + 2 * r);
        Bond(ring[0], acid);
        Bond(acid, Atom(cy - h, cx + 2.5 * r, "O"), 2);
        Bond(acid, Atom(cy + h, cx + 2.5 * r, "OH"));
        // The ester: O straight up from the top right corner, then C(=O)CH3.
        SVAtom* top = ring[5];
        SVAtom* oxygen = Atom(top->position.y - r, top->position.x, "O");
        Bond(top, oxygen);
        SVAtom* carbonyl = Atom(oxygen->position.y - r / 2, oxygen->position.x - h);
        Bond(oxygen, carbonyl);
        Bond(carbonyl, Atom(carbonyl->position.y, carbonyl->position.x - r, "O"), 2);
        Bond(carbonyl, Atom(carbonyl->position.y - r, carbonyl->position.x, "CH3"));
        SVText* caption = Drawing_AddResultCaption(document->CurrentDrawing(), "2-acetoxybenzoic acid", {},
                                                   DPoint{cy + r, cx - r});
        document->CommitPendingUndo();
        document->UnselectAllQuietly();
        Repaint();
        return caption;
    }
    // The document point as a pixel of the rendered picture.
    static POINT RenderedPixel(const DPoint& p, int left, int top) {
        return POINT{static_cast<LONG>(std::lround((p.x / 20 - left) * kDpi / 72.0)),
                     static_cast<LONG>(std::lround((p.y / 20 - top) * kDpi / 72.0))};
    }
    // The columns, first and last, of the dark pixels of the rows of the rectangle of a picture.
    template <typename Dark>
    static std::pair<int, int> InkColumns(const RECT& r, Dark dark) {
        int first = INT32_MAX, last = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (dark(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    AppPreferences saved_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
    std::string saved_file_;
};

TEST_F(EpsRenderWindowTest, EveryBondAndTheCaptionOfTheWindowAreInTheRenderedPostScript) {
    if (!hostprog::InterpreterAvailable())
        GTEST_SKIP() << "no PostScript interpreter of the host system";
    SVText* caption = DrawAspirin();
    ASSERT_NE(caption, nullptr);
    const WindowPixels screen = Window_CapturePixels(window);
    ASSERT_TRUE(Window_SavePng(screen, SKELVANE_CLIPBOARD_SHOTS, "eps-aspirin-window"));
    const auto screenDark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < screen.width && y < screen.height &&
               (screen.pixels[size_t(y) * size_t(screen.width) + size_t(x)] & 0xFF) < 0x80;
    };

    ChosenPath() = saved_file_ = docio_window::TempPath("eps-aspirin.eps");
    DeleteFileA(ChosenPath().c_str());
    docio_window::FrameCommand(kMenuSaveAs);
    const std::string file = FileText(ChosenPath());
    ASSERT_GE(file.size(), 32u) << "Save As wrote the file";
    ASSERT_EQ(file.substr(0, 4), "\xC5\xD0\xD3\xC6");
    const std::string ps = file.substr(32, Little(file, 8));
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    std::ofstream(shots + "/eps-aspirin.eps", std::ios::binary) << ps;
    int left = 0, top = 0;
    ASSERT_TRUE(BoundingBoxOrigin(ps, left, top)) << ps.substr(0, 400);

    // The caption's own font, by its PostScript name, in the comments and the font list.
    ASSERT_FALSE(caption->StyleRuns().empty());
    std::string fontName;
    Font_GetPostScriptName(fontName, caption->StyleRuns().front().font, caption->StyleRuns().front().face & 3);
    EXPECT_NE(ps.find("%%DocumentFonts:"), std::string::npos);
    EXPECT_NE(ps.find("/" + fontName), std::string::npos) << "the caption's font " << fontName << " is defined";
    EXPECT_NE(ps.find("(2-acetoxybenzoic acid)"), std::string::npos);

    ASSERT_EQ(RenderPostScript(shots + "/eps-aspirin.eps", shots + "/eps-aspirin.pgm",
                               shots + "/eps-aspirin-rendered.png", shots + "/eps-aspirin.bbox"),
              0);
    // The ink the interpreter measures lies within the box the comments state (the comment's
    // numbers are whole points, rounded outward).
    int stated[4] = {}, inked[4] = {};
    ASSERT_TRUE(BoundingBox(ps, stated));
    const std::string measured = FileText(shots + "/eps-aspirin.bbox");
    EXPECT_EQ(measured.find("Error"), std::string::npos) << measured;
    ASSERT_TRUE(BoundingBox(measured, inked)) << measured;
    EXPECT_GE(inked[0], stated[0]) << measured;
    EXPECT_GE(inked[1], stated[1]) << measured;
    EXPECT_LE(inked[2], stated[2]) << measured;
    EXPECT_LE(inked[3], stated[3]) << measured;
    EXPECT_LT(inked[0], inked[2]) << "the interpreter found ink: " << measured;
    GreyPicture rendered;
    ASSERT_TRUE(ReadPgm(FileText(shots + "/eps-aspirin.pgm"), rendered));

    // Every bond: inked at its middle in the window and in the rendering.
    for (SVBond* bond : Bonds()) {
        const DPoint middle{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                            (bond->atom1->position.x + bond->atom2->position.x) / 2};
        const POINT s = ClientOf(middle), e = RenderedPixel(middle, left, top);
        int onScreen = 0, inRendering = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                onScreen += screenDark(s.x + dx, s.y + dy);
                inRendering += rendered.Dark(e.x + dx, e.y + dy);
            }
        const double run = bond->atom2->position.x - bond->atom1->position.x;
        const double rise = bond->atom2->position.y - bond->atom1->position.y;
        const char* direction = std::fabs(rise) < 1 ? "horizontal" : std::fabs(run) < 1 ? "vertical" : "slanted";
        EXPECT_GT(onScreen, 0) << direction << " bond of order " << int(bond->order) << " at " << middle.x << ","
                               << middle.y << " in the window";
        EXPECT_GT(inRendering, 0) << direction << " bond of order " << int(bond->order) << " at " << middle.x << ","
                                  << middle.y << " in the rendered PostScript";
    }

    // The caption: its ink spans as much of its box as in the window (nothing cut off), to the
    // pixel or two that another font's widths make.
    DRect box;
    caption->GetBounds(box);
    const POINT s1 = ClientOf(DPoint{box.top, box.left}), s2 = ClientOf(DPoint{box.bottom, box.right});
    const POINT e1 = RenderedPixel(DPoint{box.top, box.left}, left, top);
    const POINT e2 = RenderedPixel(DPoint{box.bottom, box.right}, left, top);
    const auto [screenFirst, screenLast] = InkColumns(RECT{s1.x - 4, s1.y, s2.x + 40, s2.y}, screenDark);
    const auto [renderedFirst, renderedLast] =
        InkColumns(RECT{e1.x - 4, e1.y, e2.x + 40, e2.y}, [&](int x, int y) { return rendered.Dark(x, y); });
    ASSERT_GE(screenLast, screenFirst) << "the window shows the caption";
    ASSERT_GE(renderedLast, renderedFirst) << "the rendering shows the caption";
    const int screenWidth = screenLast - screenFirst, renderedWidth = renderedLast - renderedFirst;
    EXPECT_GE(renderedWidth, screenWidth * 9 / 10) << "window " << screenWidth << " pixels, rendering " << renderedWidth;
    EXPECT_LE(renderedWidth, screenWidth * 11 / 10 + 2) << "window " << screenWidth << " pixels, rendering "
                                                        << renderedWidth;
    EXPECT_LT(renderedLast, rendered.width - 1) << "the caption ends inside the picture";
}

// Every arrow, straight, curved, outline, resonance and equilibrium, and curves with heads at
// either end, drawn slanted in a window and saved as EPS: the rendering inks where the window
// does, so each head sits at the end the window shows it at and each arc bulges to the same side
// (the window's dark pixels near rendered ink and the rendered ones near the window's, each to
// two pixels).
TEST_F(EpsRenderWindowTest, EveryArrowPointsTheWayTheWindowShowsIt) {
    if (!hostprog::InterpreterAvailable()) GTEST_SKIP() << "no PostScript interpreter of the host system";
    std::vector<int32_t> codes;
    for (int32_t code = 0; code <= 34; ++code)
        codes.push_back(code);
    for (int32_t code = 68; code <= 73; ++code)
        codes.push_back(code);
    constexpr double kCell = 1100, kLength = 400;
    constexpr int kColumns = 8;
    SVDrawing* page = document->CurrentDrawing();
    std::vector<DPoint> centres;
    std::vector<std::string> names;
    for (size_t i = 0; i < codes.size(); ++i) {
        SVArrow* arrow = Drawing_CreateGraphic(page, codes[i]);
        ASSERT_NE(arrow, nullptr) << codes[i];
        const DPoint centre{550 + kCell * double(i / kColumns), 550 + kCell * double(i % kColumns)};
        // The head up and to the right of the tail (an arc's centre is its second point).
        arrow->SetPoints(DPoint{centre.y - kLength * 0.6, centre.x + kLength * 0.8}, centre);
        centres.push_back(centre);
        names.push_back("code " + std::to_string(codes[i]));
    }
    // Curves with arrowheads at either end, whole and half.
    const struct {
        uint16_t style;
        const char* name;
    } curves[] = {{CurveStyle::ArrowAtEnd, "curve with a head at its end"},
                  {CurveStyle::ArrowAtStart, "curve with a head at its start"},
                  {CurveStyle::HalfArrowAtEnd, "curve with a half head at its end"},
                  {CurveStyle::HalfArrowAtStart, "curve with a half head at its start"}};
    for (const auto& c : curves) {
        const size_t i = centres.size();
        const DPoint centre{550 + kCell * double(i / kColumns), 550 + kCell * double(i % kColumns)};
        const DPoint a{centre.y + 250, centre.x - 350}, b{centre.y - 250, centre.x + 350};
        SVSpline* curve = Drawing_CreateSpline(page);
        curve->SetPoints(
            {{a.y, a.x - 150}, a, {a.y - 300, a.x + 150}, {b.y + 300, b.x - 150}, b, {b.y, b.x + 150}});
        curve->style = c.style;
        centres.push_back(centre);
        names.push_back(c.name);
    }
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    Repaint();
    const WindowPixels screen = Window_CapturePixels(window);
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    ASSERT_TRUE(Window_SavePng(screen, shots, "eps-arrows-window"));
    const auto screenDark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < screen.width && y < screen.height &&
               (screen.pixels[size_t(y) * size_t(screen.width) + size_t(x)] & 0xFF) < 0x80;
    };

    ChosenPath() = saved_file_ = docio_window::TempPath("eps-arrows.eps");
    DeleteFileA(ChosenPath().c_str());
    docio_window::FrameCommand(kMenuSaveAs);
    const std::string file = FileText(ChosenPath());
    ASSERT_GE(file.size(), 32u) << "Save As wrote the file";
    const std::string ps = file.substr(32, Little(file, 8));
    std::ofstream(shots + "/eps-arrows.eps", std::ios::binary) << ps;
    int left = 0, top = 0;
    ASSERT_TRUE(BoundingBoxOrigin(ps, left, top)) << ps.substr(0, 400);
    ASSERT_EQ(RenderPostScript(shots + "/eps-arrows.eps", shots + "/eps-arrows.pgm",
                               shots + "/eps-arrows-rendered.png", shots + "/eps-arrows.bbox"),
              0);
    GreyPicture rendered;
    ASSERT_TRUE(ReadPgm(FileText(shots + "/eps-arrows.pgm"), rendered));

    // The share of the dark pixels of one picture in the cell that have a dark pixel of the other
    // within two pixels.
    const auto hasInkNear = [](auto dark, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dark(x + dx, y + dy)) return true;
        return false;
    };
    for (size_t i = 0; i < centres.size(); ++i) {
        const DPoint centre = centres[i];
        const POINT s = ClientOf(centre), e = RenderedPixel(centre, left, top);
        const int half = int(kCell / 15 / 2) - 2;
        int screenInk = 0, screenMatched = 0, renderedInk = 0, renderedMatched = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                const auto onRendering = [&](int x, int y) { return rendered.Dark(x, y); };
                if (screenDark(s.x + dx, s.y + dy)) {
                    ++screenInk;
                    screenMatched += hasInkNear(onRendering, e.x + dx, e.y + dy);
                }
                if (rendered.Dark(e.x + dx, e.y + dy)) {
                    ++renderedInk;
                    renderedMatched += hasInkNear(screenDark, s.x + dx, s.y + dy);
                }
            }
        ASSERT_GT(screenInk, 10) << names[i] << " is drawn in the window";
        ASSERT_GT(renderedInk, 10) << names[i] << " is rendered";
        const int share = 90;
        EXPECT_GE(screenMatched * 100, screenInk * share)
            << names[i] << ": " << screenMatched << " of the window's " << screenInk
            << " dark pixels are inked in the rendering";
        EXPECT_GE(renderedMatched * 100, renderedInk * share)
            << names[i] << ": " << renderedMatched << " of the rendering's " << renderedInk
            << " dark pixels are dark in the window";
    }
}

// The small signs of the charge and radical tools, each centred on its first point and as large as
// the distance to its second says, drawn in a window and saved as EPS: the rendering inks the same
// box as the window, to two pixels each way (a circled charge was drawn two and a quarter times as
// wide, round its second point, covering the label and bonds beside it).
TEST_F(EpsRenderWindowTest, EverySignIsAsLargeAndWhereTheWindowShowsIt) {
    if (!hostprog::InterpreterAvailable()) GTEST_SKIP() << "no PostScript interpreter of the host system";
    const struct {
        int32_t code;
        const char* name;
    } signs[] = {{64, "dot with plus"},  {65, "dot with minus"}, {66, "circled plus"}, {67, "circled minus"},
                 {75, "dagger"},         {76, "double dagger"},  {77, "plus"},         {78, "minus"}};
    constexpr double kCell = 900;
    const double distances[] = {150, 300}; // a label's charge, and one of twice the size
    SVDrawing* page = document->CurrentDrawing();
    struct Drawn {
        DPoint centre;
        std::string name;
    };
    std::vector<Drawn> drawn;
    for (size_t row = 0; row < std::size(distances); ++row)
        for (size_t i = 0; i < std::size(signs); ++i) {
            SVArrow* sign = Drawing_CreateGraphic(page, signs[i].code);
            ASSERT_NE(sign, nullptr) << signs[i].code;
            const DPoint centre{600 + kCell * double(row), 600 + kCell * double(i)};
            sign->SetPoints(centre, DPoint{centre.y, centre.x - distances[row]});
            drawn.push_back({centre, std::string(signs[i].name) + " at distance " +
                                         std::to_string(int(distances[row]))});
        }
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    Repaint();
    const WindowPixels screen = Window_CapturePixels(window);
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    ASSERT_TRUE(Window_SavePng(screen, shots, "eps-signs-window"));
    const auto screenDark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < screen.width && y < screen.height &&
               (screen.pixels[size_t(y) * size_t(screen.width) + size_t(x)] & 0xFF) < 0x80;
    };

    ChosenPath() = saved_file_ = docio_window::TempPath("eps-signs.eps");
    DeleteFileA(ChosenPath().c_str());
    docio_window::FrameCommand(kMenuSaveAs);
    const std::string file = FileText(ChosenPath());
    ASSERT_GE(file.size(), 32u) << "Save As wrote the file";
    const std::string ps = file.substr(32, Little(file, 8));
    std::ofstream(shots + "/eps-signs.eps", std::ios::binary) << ps;
    int left = 0, top = 0;
    ASSERT_TRUE(BoundingBoxOrigin(ps, left, top)) << ps.substr(0, 400);
    ASSERT_EQ(RenderPostScript(shots + "/eps-signs.eps", shots + "/eps-signs.pgm", shots + "/eps-signs-rendered.png",
                               shots + "/eps-signs.bbox"),
              0);
    GreyPicture rendered;
    ASSERT_TRUE(ReadPgm(FileText(shots + "/eps-signs.pgm"), rendered));

    // The box of the dark pixels within a cell round a pixel.
    const auto inkBox = [](auto dark, POINT at, int half) {
        RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                if (dark(at.x + dx, at.y + dy)) {
                    box.left = std::min<LONG>(box.left, dx);
                    box.top = std::min<LONG>(box.top, dy);
                    box.right = std::max<LONG>(box.right, dx);
                    box.bottom = std::max<LONG>(box.bottom, dy);
                }
        return box;
    };
    const int half = int(kCell / 15 / 2) - 2;
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.name);
        const RECT s = inkBox(screenDark, ClientOf(d.centre), half);
        const RECT e = inkBox([&](int x, int y) { return rendered.Dark(x, y); }, RenderedPixel(d.centre, left, top),
                              half);
        ASSERT_LE(s.left, s.right) << "drawn in the window";
        ASSERT_LE(e.left, e.right) << "rendered";
        const auto text = [](const RECT& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        };
        EXPECT_LE(std::abs(e.left - s.left), 2) << "window " << text(s) << ", rendering " << text(e);
        EXPECT_LE(std::abs(e.right - s.right), 2) << "window " << text(s) << ", rendering " << text(e);
        EXPECT_LE(std::abs(e.top - s.top), 2) << "window " << text(s) << ", rendering " << text(e);
        EXPECT_LE(std::abs(e.bottom - s.bottom), 2) << "window " << text(s) << ", rendering " << text(e);
    }
}

// A drawing of every kind of PostScript the program writes: bonds of every display type, every
// graphic code from 0 to 127, a caption and a shaded curve. Saved as EPS with the procedure set
// it runs in the interpreter without an error and inks only inside its stated bounding box;
// saved without the procedure set, the file alone prints the page that says the set is missing.
TEST_F(EpsRenderWindowTest, EveryKindOfObjectRunsInTheInterpreterInsideItsBoundingBox) {
    if (!hostprog::InterpreterAvailable())
        GTEST_SKIP() << "no PostScript interpreter of the host system";
    SVDrawing* page = document->CurrentDrawing();
    const struct {
        int8_t order, display;
    } bonds[] = {{1, 1}, {1, 2},    {1, 3},    {1, 4},    {1, 6}, {1, 7}, {1, 9}, {1, 10},
                 {1, 11}, {1, 12}, {2, 0x02}, {2, 0x00}, {2, 0x12}, {2, 0x42}, {3, 1}};
    for (size_t i = 0; i < std::size(bonds); ++i) {
        const double x = 400 + 450.0 * double(i);
        page->CreateBond(Atom(500, x), Atom(1000, x + 250), bonds[i].order, bonds[i].display, -1, -1, -1);
    }
    for (int32_t code = 0; code <= 127; ++code) {
        SVArrow* graphic = Drawing_CreateGraphic(page, code);
        ASSERT_NE(graphic, nullptr) << code;
        const double x = 400 + 450.0 * (code % 16), y = 1500 + 450.0 * (code / 16);
        graphic->SetPoints(DPoint{y, x}, DPoint{y + 300, x + 350});
    }
    ASSERT_NE(Drawing_AddResultCaption(page, "Every kind (caf\xe9)", {}, DPoint{5400, 400}), nullptr);
    SVSpline* curve = Drawing_CreateSpline(page);
    const double t = 5900, l = 400, b = 6900, r = 1900;
    curve->SetPoints({{t, l}, {t, l}, {t, l}, {t, r}, {t, r}, {t, r}, {b, r}, {b, r}, {b, r}, {b, l}, {b, l}, {b, l}});
    curve->style = CurveStyle::Closed | CurveStyle::Shaded;
    curve->colorIndex = 4;
    document->CommitPendingUndo();
    document->UnselectAllQuietly();
    Repaint();

    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    const auto saveEps = [&](const char* name) {
        ChosenPath() = docio_window::TempPath(name);
        DeleteFileA(ChosenPath().c_str());
        docio_window::FrameCommand(kMenuSaveAs);
        const std::string file = FileText(ChosenPath());
        DeleteFileA(ChosenPath().c_str());
        if (file.size() < 32 || file.substr(0, 4) != "\xC5\xD0\xD3\xC6") return std::string();
        const std::string ps = file.substr(32, Little(file, 8));
        std::ofstream(shots + "/" + name, std::ios::binary) << ps;
        return ps;
    };
    const std::string ps = saveEps("eps-every-kind.eps");
    ASSERT_FALSE(ps.empty()) << "Save As wrote the file";
    for (int32_t code : {39, 42, 97})
        EXPECT_NE(ps.find(" " + std::to_string(code) + " Ar"), std::string::npos) << code;
    EXPECT_NE(ps.find("Sp"), std::string::npos) << "the curve";
    ASSERT_EQ(RenderPostScript(shots + "/eps-every-kind.eps", shots + "/eps-every-kind.pgm",
                               shots + "/eps-every-kind-rendered.png", shots + "/eps-every-kind.bbox"),
              0);
    // The measured box, to a hundredth of a point, within the stated one: the interpreter's own
    // pixel rule may ink part of a device pixel (a fiftieth of a point) across the clip.
    int stated[4] = {};
    double inked[4] = {};
    ASSERT_TRUE(BoundingBox(ps, stated));
    const std::string measured = FileText(shots + "/eps-every-kind.bbox");
    EXPECT_EQ(measured.find("Error"), std::string::npos) << measured;
    const size_t hires = measured.find("%%HiResBoundingBox: ");
    ASSERT_NE(hires, std::string::npos) << measured;
    ASSERT_EQ(std::sscanf(measured.c_str() + hires, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &inked[0], &inked[1],
                          &inked[2], &inked[3]),
              4)
        << measured;
    constexpr double kDevicePixel = 72.0 / 4000;
    EXPECT_GE(inked[0], stated[0] - kDevicePixel) << measured;
    EXPECT_GE(inked[1], stated[1] - kDevicePixel) << measured;
    EXPECT_LE(inked[2], stated[2] + kDevicePixel) << measured;
    EXPECT_LE(inked[3], stated[3] + kDevicePixel) << measured;
    EXPECT_GT(inked[2] - inked[0], 300) << "the ink spans the grid of graphics: " << measured;

    Prefs_App().putPostScriptHeader = 0;
    const std::string bare = saveEps("eps-without-procedure-set.eps");
    ASSERT_FALSE(bare.empty());
    EXPECT_EQ(bare.find("/skeldict30 210 dict"), std::string::npos) << "no procedure set";
    EXPECT_NE(bare.find("%%IncludeProcSet: skeldict30 24 13"), std::string::npos);
    EXPECT_NE(bare.find("Wrong Skelvane Laser Prep version"), std::string::npos) << "the version check";
    const std::string printed = PrintedText(shots + "/eps-without-procedure-set.eps", shots + "/eps-without-procedure-set.txt");
    EXPECT_EQ(printed.rfind("Skelvane Laser Prep not loaded", 0), 0u) << "the page says so first: " << printed;
}

} // namespace
