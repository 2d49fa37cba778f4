// A spectrum file opened the way a user opens one (File > Open, the dialog answered with the
// file), shown in its document window; a band of the spectrum clicked with the selection tool,
// the atoms of a drawn bond added with Shift-clicks, and the Structure menu's assignment command
// chosen; then Edit > Undo and Redo; double clicks on peaks, with and without Shift. The document
// (tags on the atoms and the spectrum), its undo stack and the window's pixels are checked; the
// pictures are saved under the build folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVObjectTag.h"
#include "graphics/spectra/tests/SpcFixture.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "graphics/spectra/win/SpectrumAssignment.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/MenuState.h"
#include "app/Messages.h"

namespace {

constexpr WPARAM kMenuOpen = 17;

// An infrared transmittance spectrum from 4000 to 400 per cm in steps of 20 with two bands, at
// 2900 and at 1700, written in the plain number form of the format.
std::string TwoBandSpectrum() {
    // The header has to agree with the values below: 181 points in steps of 20 down from 4000 end
    // at 4000 - 180 * 20 = 400.
    std::string text = "##TITLE=two bands\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n"
                       "##XUNITS=1/CM\n##YUNITS=TRANSMITTANCE\n##XFACTOR=1\n##YFACTOR=1\n"
                       "##FIRSTX=4000\n##LASTX=400\n##NPOINTS=181\n##XYDATA=(X++(Y..Y))\n";
    // Each line starts with the x of its first value and holds ten values. The last one, for i =
    // 180, holds the single value at 400.
    for (int i = 0; i < 181; i += 10) {
        text += std::to_string(4000 - 20 * i);
        for (int k = i; k < std::min(i + 10, 181); ++k) {
            const double x = 4000 - 20.0 * k;
            // The level is 95 with a dip of 60 at 2900 and one of 75 at 1700, so the lowest values
            // are 35 and 20. Both centres fall on a sample (k = 55 and k = 115), which gives each
            // band one clear lowest point.
            const double y = 95 - 60 * std::exp(-std::pow((x - 2900) / 60, 2)) - 75 * std::exp(-std::pow((x - 1700) / 40, 2));
            text += " " + std::to_string(static_cast<int>(std::lround(y)));
        }
        text += "\n";
    }
    return text + "##END=\n";
}

// Kept outside the fixture because the dialog's answer is a plain function that cannot reach the
// fixture's members. A test may change the path before it opens the file, and TearDown deletes the
// file the path names at that time.
std::string& ChosenPath() {
    static std::string path;
    return path;
}

OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    // The file's type comes from its extension, so the name under which a test writes its file
    // decides how it is read.
    return chosen.SetTypeFromExtension();
}

// The pixel (0xRRGGBB) is the colour, or the colour laid at least half over the white page (the
// inner part of a smooth line): each channel the same share of the way from white.
bool MostlyColour(uint32_t pixel, uint32_t rgb) {
    // Negative until a channel has given a share, so the first one is taken without a comparison.
    double share = -1;
    for (int shift : {16, 8, 0}) {
        const int p = int(pixel >> shift & 0xFF), c = int(rgb >> shift & 0xFF);
        // Mixing a full channel with white leaves it full. It tells nothing about the share and
        // only has to be nearly 255 in the pixel.
        if (c == 255) {
            if (p < 248) return false;
            continue;
        }
        const double s = (255.0 - p) / (255 - c);
        // For red, 0xFF6060 gives 0.62 in both green and blue and passes. 0xFF0040 gives 1.0 and
        // 0.75, more than 0.08 apart, so it is another hue and fails.
        if (share >= 0 && std::fabs(s - share) > 0.08) return false;
        share = s;
    }
    // At least half: 0xFF9090 gives 0.44 for red and fails. White as the wanted colour gives no
    // share at all, so the answer is false.
    return share >= 0.5;
}

// A captured window with two kinds of colour check: Near accepts the blended pixels of smooth
// lines, while CountIn counts exact matches and so leaves blended edges out.
struct Shot {
    WindowPixels pixels;
    // No range check here; both callers keep x and y inside the picture first.
    uint32_t At(int x, int y) const { return pixels.pixels[static_cast<size_t>(y) * pixels.width + x]; }
    bool Near(int x, int y, uint32_t rgb, int radius = 1) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = x + dx, py = y + dy;
                // Places outside the picture are skipped, so a point far outside gives false
                // instead of a read past the pixels.
                if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) continue;
                if (MostlyColour(At(px, py) & 0xFFFFFF, rgb)) return true;
            }
        return false;
    }
    int CountIn(const RECT& r, uint32_t rgb) const {
        int n = 0;
        // The rectangle is cut to the picture, with its right and bottom edges left out. One that
        // lies wholly outside counts 0.
        for (int y = std::max(0L, r.top); y < std::min<long>(r.bottom, pixels.height); ++y)
            for (int x = std::max(0L, r.left); x < std::min<long>(r.right, pixels.width); ++x)
                n += (At(x, y) & 0xFFFFFF) == rgb ? 1 : 0;
        return n;
    }
};

constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000;

// The frame window and the menus are made once and shared by the tests; the document, the
// recorder, the dialog's answer and the file belong to one test. A test opens the file, sets
// document and calls Show, and after that the mouse and capture helpers can be used.
class SpectrumWindowTest : public ::testing::Test {
protected:
    // Taken down in the reverse order of SetUp: the menus go before the frame.
    static void TearDownTestSuite() {
        Menus_Uninstall();
        docwin::DestroyFrame();
    }
    void SetUp() override {
        docwin::EnsureFrame();
        // The menus stay installed between tests, so just the first SetUp installs them.
        if (!Menus_Get(kMenuFile)) {
            ASSERT_TRUE(Menus_Install());
        }
        SpectrumCommands_Register();
        Ui_SetRecorder(&recorder);
        // Tool and preferences are shared by the whole process. They are set here so that a test
        // does not depend on what ran before it.
        ToolState_Reset();
        Prefs_App().fixedLengths = 1;
        Prefs_App().fixedAngles = 1;
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        ChosenPath() = std::string(folder) + "two-bands.jdx";
        // Binary mode keeps the line ends as written. The stream is a temporary that closes at the
        // end of the statement, so the file is complete before it is opened.
        std::ofstream(ChosenPath(), std::ios::binary) << TwoBandSpectrum();
        previousOpenDialog_ = DocWindow_OpenDialog();
        DocWindow_OpenDialog() = AnswerOpenDialog;
    }
    void TearDown() override {
        // The scripts are locals of the helpers, so no pointer to one may be left while the
        // documents close. The recorder is a member of the fixture and is taken out before the
        // fixture goes, but after the documents are closed.
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        DocWindow_OpenDialog() = previousOpenDialog_;
        Ui_SetRecorder(nullptr);
        DeleteFileA(ChosenPath().c_str());
        docwin::Pump();
    }
    static HWND Frame() { return App_FramePort()->window; }
    // SendMessage returns when the command has been handled; the pump then works off the messages
    // it posted.
    static void Menu(WPARAM command) {
        SendMessageA(Frame(), WM_COMMAND, command, 0);
        docwin::Pump();
    }
    // Needs document to be set. The origin is read after the scale and the scroll bars are in
    // place because ClientOf subtracts it; after a later scroll or change of scale Show has to run
    // again.
    void Show() {
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        Repaint();
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
    }
    // The offscreen port goes first so that the picture is drawn anew and not taken from a kept
    // image. UpdateWindow then paints at once, before the caller captures.
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(document->Port()->window, nullptr, FALSE);
        UpdateWindow(document->Port()->window);
        docwin::Pump();
    }
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    RECT ClientRectOf(const DRect& r) const {
        // DPoint takes the vertical value first, so the corners are written top, left and bottom,
        // right, while the client points come out as x, y.
        const POINT a = ClientOf(DPoint{r.top, r.left}), b = ClientOf(DPoint{r.bottom, r.right});
        return RECT{a.x, a.y, b.x, b.y};
    }
    // A press at from that moves in steps to to (a drag), or a click when from is to.
    void Mouse(POINT from, POINT to, std::vector<int> keys = {}) {
        std::vector<POINT> path;
        // A click has 0 steps and so a path of one point. The divisions below are skipped in that
        // case.
        const int steps = from.x == to.x && from.y == to.y ? 0 : 12;
        for (int i = 0; i <= steps; ++i) {
            // Whole-number steps that still end exactly at the target: for a drag of 90 pixels the
            // offsets are 7, 15, 22 and so on up to 90.
            POINT p{from.x + (steps ? (to.x - from.x) * i / steps : 0), from.y + (steps ? (to.y - from.y) * i / steps : 0)};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        // Puts the end point right after the start as well, so the first movement covers the whole
        // distance and not just a twelfth of it.
        if (steps) path.insert(path.begin() + 1, path.back());
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        for (int key : keys) script.SetKeyDown(key, true);
        // The whole gesture must be in the script before the press is sent, because the moves and
        // the release are read while SendMessage is still running.
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        // The script ends with this function, so the source must not point to it any longer.
        Event_SetSource(nullptr);
        // Ends the gesture's undo record, so that the next gesture does not join it and the tests
        // can read the undo code at once.
        document->CommitPendingUndo();
        docwin::Pump();
    }
    // Two clicks at a client point in quick succession, the keys held.
    void DoubleClick(POINT at, std::vector<int> keys = {}) {
        POINT screen = at;
        ClientToScreen(window, &screen);
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        for (int key : keys) script.SetKeyDown(key, true);
        script.SetCursorPos(screen);
        // The first press goes straight to the window below. Its release and the whole second
        // click wait in the script, with the second press 80 ms after the first release.
        script.Post(WM_LBUTTONUP, window, screen, 5020);
        script.Post(WM_LBUTTONDOWN, window, screen, 5100);
        script.Post(WM_LBUTTONUP, window, screen, 5120);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo();
        docwin::Pump();
    }
    // The pointer moved to a client point of the window, no button or key down.
    void Move(POINT at) {
        ScriptedEventSource keys;
        POINT screen = at;
        ClientToScreen(window, &screen);
        keys.SetCursorPos(screen);
        // The real pointer is moved along with the scripted one, so code that asks either of them
        // gets the same place.
        SetCursorPos(screen.x, screen.y);
        // Declared after keys, so it is destroyed first and the source is put back while keys
        // still exists.
        ScopedEventSource scope(keys);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    Shot Capture(const std::string& name) {
        // Repaints before it captures, which wipes marks drawn straight onto the window. Checks of
        // such marks call Window_CapturePixels themselves.
        Repaint();
        Shot shot{Window_CapturePixels(window)};
        Window_SavePng(shot.pixels, SKELVANE_GRAPHICS_SHOTS, name);
        return shot;
    }
    SVSpectrum* OnlySpectrum() const {
        const auto& list = document->CurrentDrawing()->KindList(SVObjectKind::PictureLike);
        // Null for no object, for more than one and for an object that is no spectrum. The eraser
        // test uses the null as its sign that the spectrum is gone.
        return list.size() == 1 ? dynamic_cast<SVSpectrum*>(list[0]) : nullptr;
    }
    // The client point of the trace's lowest point within a peak range.
    POINT TraceBottomOf(const SVSpectrum& spectrum, int32_t peak) const {
        const Spectrum& model = *spectrum.GetSpectrum();
        const PeakRange& range = model.PeakRanges()[static_cast<size_t>(peak)];
        // Stays -1 until a point lies inside the range. The peak must have at least one such
        // point, since best is used as an index below.
        int32_t best = -1;
        for (int32_t i = 0; i < static_cast<int32_t>(model.Points().size()); ++i) {
            const double x = model.XLow() + i * model.XSpacing();
            // The ends of a range may come in either order, hence min and max. Points exactly on
            // an end are left out, and of equally low points the first is kept.
            if (x > std::min(range.low, range.high) && x < std::max(range.low, range.high) &&
                (best < 0 || model.Points()[i] < model.Points()[best]))
                best = i;
        }
        const SpectrumView& view = *spectrum.Display();
        const DRect frame = spectrum.Frame();
        // The scales map to places relative to the frame, so its top and left are added before the
        // change to client pixels.
        return ClientOf(DPoint{frame.top + view.YScale().Map(model.Points()[best]),
                               frame.left + view.XScale().Map(model.XLow() + best * model.XSpacing())});
    }
    static std::vector<std::string> AssignmentValues(const SVObject* object) {
        std::vector<std::string> values;
        for (SVObject* tag : object->Attached())
            if (tag->AsTag() && tag->AsTag()->TagKind() == kAssignmentTagKind) values.push_back(SVObjectTag::ValueText(tag));
        return values;
    }

    UiRecorder recorder;
    OpenDialogFunction previousOpenDialog_ = nullptr;
    // Set by each test after it has opened the file; the helpers use it without a check for null.
    Document* document = nullptr;
    HWND window = nullptr;
    Rect page{};
    Point origin{};
};

// One long run in which each stage builds on the tool, selection, tags and undo stack left by the
// stage before. A step added in the middle changes what the later checks see.
TEST_F(SpectrumWindowTest, OpenedSpectrumIsDrawnAndABandIsAssignedToAtomsWithUndo) {
    Menu(kMenuOpen);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    document = Document_First();
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    Show();
    SVSpectrum* spectrum = OnlySpectrum();
    ASSERT_NE(spectrum, nullptr) << "one spectrum object";
    ASSERT_NE(spectrum->GetSpectrum(), nullptr);
    ASSERT_EQ(spectrum->GetSpectrum()->PeakRanges().size(), 2u) << "the two bands";
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->CanUndo()) << "an open is no step of the undo list";

    // The trace runs through its lowest point in each band, and the bottom axis is drawn.
    const RECT frame = ClientRectOf(spectrum->Frame());
    Shot shot = Capture("spectrum-opened");
    const POINT band1 = TraceBottomOf(*spectrum, 1);
    // A radius of 2 leaves room for the rounding from document units to pixels and for the
    // smoothing of the line.
    EXPECT_TRUE(shot.Near(TraceBottomOf(*spectrum, 0).x, TraceBottomOf(*spectrum, 0).y, kBlack, 2));
    EXPECT_TRUE(shot.Near(band1.x, band1.y, kBlack, 2));
    const DRect plot = spectrum->Display()->Plot();
    // The plot's rectangle is relative to the frame, so the frame's corner is added. The point is
    // the middle of the plot's bottom edge.
    const POINT axisMid = ClientOf(DPoint{spectrum->Frame().top + plot.bottom, spectrum->Frame().left + (plot.left + plot.right) / 2});
    EXPECT_TRUE(shot.Near(axisMid.x, axisMid.y, kBlack, 1)) << "the bottom axis line";
    // This zero is the base for the later counts: red found inside the frame after this comes from
    // selecting.
    EXPECT_EQ(shot.CountIn(frame, kRed), 0) << "nothing selected yet";

    // A spectrum opened from its file comes unselected, as every opened structure does. A click
    // beside it selects nothing; a click on the second band with the selection tool then selects
    // that peak only.
    EXPECT_TRUE(spectrum->SelectedParts().IsEmpty());
    Document_SetTool(document, TypeToolLasso, 0);
    // A spot 40 pixels right of the frame that hits nothing. Clicks there are used further down to
    // drop the selection.
    const POINT beside{frame.right + 40, frame.top + 20};
    Mouse(beside, beside);
    EXPECT_TRUE(spectrum->SelectedParts().IsEmpty());
    Mouse(band1, band1);
    EXPECT_EQ(spectrum->SelectedParts().parts, std::set<int32_t>{1});
    EXPECT_FALSE(spectrum->SelectedParts().all);
    shot = Capture("spectrum-peak-selected");
    EXPECT_GT(shot.CountIn(frame, kRed), 10) << "the current peak's frame";
    EXPECT_TRUE(shot.Near(band1.x, band1.y, kRed, 1)) << "the selected band's trace in the highlight colour";
    const POINT band0 = TraceBottomOf(*spectrum, 0);
    EXPECT_TRUE(shot.Near(band0.x, band0.y, kBlack, 1)) << "the other band as before";

    // A bond drawn below the spectrum; its two atoms are added with Shift-clicks.
    Document_SetTool(document, TypeToolBond, 1);
    // Drawn 60 pixels below the frame, so that the marks of the bond and its atoms do not enter
    // the colour counts taken inside the frame.
    const POINT from{frame.left + 60, frame.bottom + 60}, to{frame.left + 150, frame.bottom + 60};
    Mouse(from, to);
    const auto& atoms = document->CurrentDrawing()->KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    Document_SetTool(document, TypeToolLasso, 0);
    // A plain click makes the peak the whole selection again, whatever drawing the bond left
    // selected. The atoms must then be added with Shift, as a plain click would drop the peak.
    Mouse(band1, band1);
    for (SVObject* atom : atoms) {
        const POINT at = ClientOf(static_cast<SVAtom*>(atom)->position);
        Mouse(at, at, {VK_SHIFT});
    }
    for (SVObject* atom : atoms) EXPECT_FALSE(atom->SelectedParts().IsEmpty());
    ASSERT_EQ(spectrum->SelectedParts().parts, std::set<int32_t>{1}) << "the peak stays selected";

    // Texts and enabled states are brought up to date by this call, so it has to come after the
    // selection and before the items are read.
    Menus_Update(document);
    const auto* structure = Menus_Get(kMenuStructure);
    EXPECT_EQ(Menu_GetItemText(structure, kCmdSpectrumAssignment), "Make Spectrum-Structure &Assignment");
    EXPECT_TRUE(Menu_IsItemEnabled(structure, kCmdSpectrumAssignment));

    Menu(kCmdSpectrumAssignment);
    document->CommitPendingUndo();
    const std::string value = spectrum->SelectedRangesText();
    ASSERT_FALSE(value.empty());
    EXPECT_EQ(value.back(), ',');
    EXPECT_EQ(AssignmentValues(spectrum), std::vector<std::string>{value});
    for (SVObject* atom : atoms) EXPECT_EQ(AssignmentValues(atom), std::vector<std::string>{value});
    EXPECT_EQ(document->UndoCode(), kUndoMakeAssignment);
    EXPECT_TRUE(document->IsModified());
    const auto ranges = Spectrum_ParseRanges(value);
    ASSERT_EQ(ranges.size(), 1u);
    // The range must contain 1700, the centre of the clicked band. This tells it from the range of
    // the band at 2900.
    EXPECT_TRUE(ranges[0].first < 1700 && 1700 < ranges[0].second) << value;

    Menus_Update(document);
    EXPECT_EQ(Menu_GetItemText(structure, kCmdSpectrumAssignment), "Clear Spectrum-Structure &Assignment");
    EXPECT_EQ(Menu_GetItemText(Menus_Get(kMenuEdit), 48), "Un&do Make Spectrum Structure Assignment");

    // The current peak's assigned objects are framed in green.
    spectrum->HotParts() = SVPartSet{{1}, 0};
    // Painted before the marks are drawn, so that the green counted below comes from
    // ShowCurrentPeak alone.
    Repaint();
    spectrum->ShowCurrentPeak();
    // Captured directly because Capture would repaint and take the green frame away.
    shot = Shot{Window_CapturePixels(window)};
    Window_SavePng(shot.pixels, SKELVANE_GRAPHICS_SHOTS, "spectrum-assigned");
    EXPECT_GT(shot.CountIn(frame, 0x00FF00), 10) << "the assignment's range framed in green";
    const int redBefore = shot.CountIn(frame, kRed);
    spectrum->RedrawCurrentPeak();
    shot = Shot{Window_CapturePixels(window)};
    // Compared with the count before and not with 0, because the selected peak's trace is red
    // already.
    EXPECT_GT(shot.CountIn(frame, kRed), redBefore + 10) << "the current peak framed in red again";

    document->Undo();
    EXPECT_TRUE(AssignmentValues(spectrum).empty());
    for (SVObject* atom : atoms) EXPECT_TRUE(AssignmentValues(atom).empty());
    EXPECT_EQ(document->RedoCode(), kUndoMakeAssignment);
    document->Redo();
    EXPECT_EQ(AssignmentValues(spectrum), std::vector<std::string>{value});
    for (SVObject* atom : atoms) EXPECT_EQ(AssignmentValues(atom), std::vector<std::string>{value});

    // With nothing selected, the pointer over an assigned atom with the bond tool frames the
    // assignment's range on the spectrum; moving off takes the frame away again.
    Document_SetTool(document, TypeToolLasso, 0);
    Mouse(beside, beside);
    Document_SetTool(document, TypeToolBond, 1);
    // Puts the pointer on an empty spot first, so that the move onto the atom is a real change of
    // the object under it.
    Move(beside);
    shot = Capture("spectrum-atom-unhovered");
    EXPECT_EQ(shot.CountIn(frame, 0x00FF00), 0) << "no assignment framed without a hover";
    const POINT over = ClientOf(static_cast<SVAtom*>(atoms[1])->position);
    Move(over);
    ASSERT_EQ(document->HoverObject(), atoms[1]);
    shot = Shot{Window_CapturePixels(window)};
    Window_SavePng(shot.pixels, SKELVANE_GRAPHICS_SHOTS, "spectrum-atom-hovered");
    EXPECT_GT(shot.CountIn(frame, 0x00FF00), 10) << "the hovered atom's assigned range framed in green";
    Move(beside);
    EXPECT_EQ(document->HoverObject(), nullptr);
    docwin::Pump();
    // Taken before Capture repaints, so it shows what the hover code itself left on the window.
    // The comparison below is pixel by pixel: a single leftover dot fails it.
    const Shot away{Window_CapturePixels(window)};
    EXPECT_EQ(away.CountIn(frame, 0x00FF00), 0) << "the frame went with the hover";
    const Shot fresh = Capture("spectrum-atom-left");
    EXPECT_EQ(away.pixels.pixels, fresh.pixels.pixels) << "the window is as a fresh redraw";

    // Only the atoms selected, the command clears the assignment everywhere; undo brings it back.
    Document_SetTool(document, TypeToolLasso, 0);
    const POINT first = ClientOf(static_cast<SVAtom*>(atoms[0])->position);
    Mouse(beside, beside);
    // One atom is enough: the command takes the value from its tag and removes it from the other
    // atom and from the spectrum as well.
    Mouse(first, first);
    ASSERT_TRUE(spectrum->SelectedParts().IsEmpty());
    Menu(kCmdSpectrumAssignment);
    document->CommitPendingUndo();
    EXPECT_TRUE(AssignmentValues(spectrum).empty());
    for (SVObject* atom : atoms) EXPECT_TRUE(AssignmentValues(atom).empty());
    EXPECT_EQ(document->UndoCode(), kUndoClearAssignment);
    document->Undo();
    EXPECT_EQ(AssignmentValues(spectrum), std::vector<std::string>{value});
    for (SVObject* atom : atoms) EXPECT_EQ(AssignmentValues(atom), std::vector<std::string>{value});
}

TEST_F(SpectrumWindowTest, ADoubleClickOnAPeakSelectsItAloneAndWithShiftAddsIt) {
    Menu(kMenuOpen);
    document = Document_First();
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    Show();
    SVSpectrum* spectrum = OnlySpectrum();
    ASSERT_NE(spectrum, nullptr);
    ASSERT_EQ(spectrum->GetSpectrum()->PeakRanges().size(), 2u);
    Document_SetTool(document, TypeToolLasso, 0);
    const RECT frame = ClientRectOf(spectrum->Frame());
    const POINT band0 = TraceBottomOf(*spectrum, 0), band1 = TraceBottomOf(*spectrum, 1);

    // Selected whole, a click on a peak keeps the whole spectrum (so that a drag moves it); a
    // double click takes the peak alone.
    spectrum->SetSelected(true);
    ASSERT_TRUE(spectrum->SelectedParts().all);
    Mouse(band1, band1);
    EXPECT_TRUE(spectrum->SelectedParts().all) << "a click keeps the whole selection";
    DoubleClick(band0);
    EXPECT_EQ(spectrum->SelectedParts().parts, std::set<int32_t>{0});
    EXPECT_FALSE(spectrum->SelectedParts().all) << "a double click takes the peak alone";
    DoubleClick(band1);
    EXPECT_EQ(spectrum->SelectedParts().parts, std::set<int32_t>{1}) << "the other peak alone";
    DoubleClick(band0, {VK_SHIFT});
    EXPECT_EQ(spectrum->SelectedParts().parts, (std::set<int32_t>{0, 1})) << "Shift adds the peak";
    EXPECT_FALSE(spectrum->SelectedParts().all);
    // Mouse and DoubleClick commit after every gesture, so this also shows that a commit with
    // nothing pending adds no step.
    EXPECT_FALSE(document->CanUndo()) << "selecting is no step of the undo list";

    UpdateWindow(window);
    docwin::Pump();
    // Captured without a forced repaint, to see what the double clicks themselves made the window
    // draw. The fresh picture taken after it is the measure.
    const Shot shown{Window_CapturePixels(window)};
    EXPECT_TRUE(shown.Near(band0.x, band0.y, kRed, 1)) << "both bands in the highlight colour";
    EXPECT_TRUE(shown.Near(band1.x, band1.y, kRed, 1));
    const Shot fresh = Capture("spectrum-peaks-double-clicked");
    EXPECT_EQ(shown.CountIn(frame, kRed), fresh.CountIn(frame, kRed)) << "the window is as a fresh redraw";
}

TEST_F(SpectrumWindowTest, EraserTakesTheSpectrumAwayAndUndoBringsItBack) {
    Menu(kMenuOpen);
    document = Document_First();
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    Show();
    SVSpectrum* spectrum = OnlySpectrum();
    ASSERT_NE(spectrum, nullptr);
    const RECT frame = ClientRectOf(spectrum->Frame());
    const POINT band = TraceBottomOf(*spectrum, 1);
    // Shows that the trace is there before the erasing; without it the later count of 0 would
    // prove little.
    ASSERT_TRUE(Capture("spectrum-before-eraser").Near(band.x, band.y, kBlack, 2));

    Document_SetTool(document, TypeToolDelete, 0);
    Mouse(band, band);
    EXPECT_EQ(OnlySpectrum(), nullptr);
    EXPECT_EQ(Capture("spectrum-erased").CountIn(frame, kBlack), 0) << "nothing left of the plot";
    EXPECT_EQ(document->UndoCode(), UndoCode::Delete);

    document->Undo();
    // The same object returns in the same place, so the band's point worked out before the erasing
    // can be used again.
    ASSERT_EQ(OnlySpectrum(), spectrum);
    EXPECT_TRUE(Capture("spectrum-erase-undone").Near(band.x, band.y, kBlack, 2)) << "drawn again";
}

TEST_F(SpectrumWindowTest, MassSpectrumFromAnSpcFileShowsItsSticksAndAStickIsSelected) {
    // A mass spectrum (experiment type 9) of 41 raw 16-bit values, zero but for three sticks.
    std::vector<uint8_t> spc = NewerSpc(9, 0, 41, 0.0, 40.0);
    const std::pair<int, int> sticks[] = {{10, 50}, {20, 100}, {30, 70}};
    for (const auto& [i, value] : sticks) {
        // The values start at byte 512 + 32 = 544 with two bytes each, the low byte first. The
        // stick at 10 is at bytes 564 and 565, and a value up to 255 fits in the low byte.
        spc[512 + 32 + 2 * i] = static_cast<uint8_t>(value);
        spc[512 + 32 + 2 * i + 1] = 0;
    }
    // Clears the other points, so that whatever the fixture wrote there cannot show up as further
    // peaks.
    for (int i = 0; i < 41; ++i)
        if (i != 10 && i != 20 && i != 30) spc[512 + 32 + 2 * i] = spc[512 + 32 + 2 * i + 1] = 0;
    // The file from SetUp is deleted here because TearDown deletes just the one ChosenPath names
    // at the end, which is the new file. Cutting four characters takes off ".jdx".
    DeleteFileA(ChosenPath().c_str());
    ChosenPath() = ChosenPath().substr(0, ChosenPath().size() - 4) + ".spc";
    std::ofstream(ChosenPath(), std::ios::binary).write(reinterpret_cast<const char*>(spc.data()),
                                                       static_cast<std::streamsize>(spc.size()));
    Menu(kMenuOpen);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    document = Document_First();
    ASSERT_NE(document, nullptr);
    DocWindow_Select(document->Port());
    Show();
    SVSpectrum* spectrum = OnlySpectrum();
    ASSERT_NE(spectrum, nullptr);
    ASSERT_EQ(spectrum->GetSpectrum()->PeakRanges().size(), 3u) << "one range per stick";

    // Each stick is a vertical line from the zero line up to its value.
    const Shot shot = Capture("spectrum-mass-sticks");
    const SpectrumView& view = *spectrum->Display();
    const DRect f = spectrum->Frame();
    for (const auto& [i, value] : sticks) {
        const POINT top = ClientOf(DPoint{f.top + view.YScale().Map(value), f.left + view.XScale().Map(i)});
        const POINT zero = ClientOf(DPoint{f.top + view.YScale().Map(0), f.left + view.XScale().Map(i)});
        int dark = 0, rows = 0;
        // Starts 2 pixels below the top and stops short of the zero line, so that neither end
        // decides the count. Radius 0 asks for a dark pixel in the stick's own column on each row.
        for (int y = top.y + 2; y < zero.y - 1; ++y, ++rows) dark += shot.Near(top.x, y, kBlack, 0) ? 1 : 0;
        // With no rows the equality below would hold for a stick that was never drawn.
        EXPECT_GT(rows, 5) << i;
        EXPECT_EQ(dark, rows) << "the stick at " << i;
    }

    Document_SetTool(document, TypeToolLasso, 0);
    const RECT frame = ClientRectOf(f);
    const POINT beside{frame.right + 40, frame.top + 20};
    Mouse(beside, beside);
    // A click on the stick a little below its top (the range ends at the top itself).
    POINT onStick = ClientOf(DPoint{f.top + view.YScale().Map(100), f.left + view.XScale().Map(20)});
    onStick.y += 3;
    Mouse(onStick, onStick);
    EXPECT_EQ(spectrum->SelectedParts().parts, std::set<int32_t>{1}) << "the stick at 20";
    // The range runs from 20 - 1.5 = 18.5 up to the stick at 20.
    EXPECT_EQ(spectrum->SelectedRangesText(), "18.5-20,");
}

} // namespace
