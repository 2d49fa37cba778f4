// Ethanol with a red "OH" label and a blue caption, drawn in a document window and saved by File >
// Save As under names ending in ".png", ".gif", ".bmp", ".tif" and ".wmf", then read by programs
// of the host system that nobody here wrote (pngcheck, ImageMagick, libtiff's tiffinfo, giflib's
// giftext, libwmf's wmf2svg). The files are kept under the build folder (clipboard-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportRaster.h"
#include "document/selection/DrawingSelections.h"
#include "framework/portable/Stream.h"
#include "docio/tests/window/SaveOpenDialogs.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/tests/HostPrograms.h"
#include "framework/tests/WindowShot.h"
#include "settings/Preferences.h"
#include "text/SVText.h"
#include "text/portable/TextStyleMaps.h"

namespace {

using docio_window::ChosenPath;
using docio_window::FileText;
using hostprog::HostPath;
using hostprog::RunHostScript;

constexpr WPARAM kMenuSaveAs = 22;

class PictureExportWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        saved_ = Prefs_App();
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        Prefs_App().warnAboutDataLoss = 0;
        dialogs_ = std::make_unique<docio_window::AnsweredFileDialogs>();
        CreateDirectoryA(SKELVANE_CLIPBOARD_SHOTS, nullptr); // where the host programs read the files
    }
    void TearDown() override {
        dialogs_.reset();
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

    // Ethanol drawn with its H3C label (a subscript 3), its OH red, and the caption "acetic acid" in blue below it (black when not
    // coloured).
    SVText* DrawEthanol(bool colouredCaption = true) {
        SVAtom* c1 = Atom(1500, 1200, "H3C");
        // In the formula face, as the label tool sets it: the 3 a subscript.
        if (auto* methyl = c1->Label() ? dynamic_cast<SVText*>(c1->Label()->Object()) : nullptr) {
            std::vector<TextStyleRun> runs = methyl->StyleRuns();
            for (TextStyleRun& run : runs) run.face |= TextFace::Formula;
            methyl->SetStyleRuns(runs);
            c1->MarkChanged();
        }
        SVAtom* c2 = Atom(1290, 1564);
        SVAtom* o = Atom(1500, 1928, "OH");
        Bond(c1, c2);
        Bond(c2, o);

        if (o->Label()) o->Label()->Object()->SetColor(4);
        SVText* caption = Drawing_AddResultCaption(document->CurrentDrawing(), "acetic acid", {}, DPoint{1900, 1200});
        if (caption && colouredCaption) caption->SetColor(8);
        document->CommitPendingUndo();
        document->UnselectAllQuietly();
        Repaint();
        return caption;
    }
    std::string SaveAs(const std::string& name) {
        ChosenPath() = docio_window::TempPath(name);
        DeleteFileA(ChosenPath().c_str());
        docio_window::FrameCommand(kMenuSaveAs);
        const std::string file = FileText(ChosenPath());
        DeleteFileA(ChosenPath().c_str());
        std::ofstream(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/" + name, std::ios::binary) << file;
        return file;
    }

    AppPreferences saved_;
    std::unique_ptr<docio_window::AnsweredFileDialogs> dialogs_;
};

// A colour picture as ImageMagick reads it (its PPM form), and what its readers say of the file.
struct ReadPicture {
    int width = 0, height = 0;
    std::string rgb; // three bytes a pixel, rows top down
    uint32_t At(int x, int y) const {
        const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
        return uint32_t(uint8_t(rgb[i])) << 16 | uint32_t(uint8_t(rgb[i + 1])) << 8 | uint8_t(rgb[i + 2]);
    }
};

bool ReadPpm(const std::string& bytes, ReadPicture& out) {
    std::istringstream in(bytes);
    std::string magic;
    int maximum = 0;
    in >> magic >> out.width >> out.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || out.width <= 0 || out.height <= 0) return false;
    out.rgb.assign(3 * size_t(out.width) * size_t(out.height), '\0');
    in.read(out.rgb.data(), static_cast<std::streamsize>(out.rgb.size()));
    return in.gcount() == static_cast<std::streamsize>(out.rgb.size());
}

constexpr const char* kConvert = "/usr/bin/convert";

bool HostTool(const char* path) {
    return GetFileAttributesA((std::string("Z:") + path).c_str()) != INVALID_FILE_ATTRIBUTES && !HostPath(".").empty();
}

// The host program's output (standard output and error) for a file of the shots folder.
std::string HostAnswer(const std::string& command, const std::string& name) {
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    const std::string answer = shots + "/" + name;
    RunHostScript(command + " >'" + HostPath(answer) + "' 2>&1", answer + ".status");
    return FileText(answer);
}

int CountPixels(const ReadPicture& picture, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) n += picture.At(x, y) == colour ? 1 : 0;
    return n;
}

// The grey levels of a picture: how many pixels have each grey (red, green and blue alike).
std::vector<int> GreyLevels(const ReadPicture& picture) {
    std::vector<int> levels(256, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.At(x, y);
            if ((c >> 16) == (c & 0xFF) && (c >> 8 & 0xFF) == (c & 0xFF)) ++levels[c & 0xFF];
        }
    return levels;
}

// Saved as PNG, GIF (anti-aliased asked), BMP and TIFF (RGB Indexed) at 300 pixels per inch, each
// picture reads in another program as the drawing at that resolution in its colours, drawn
// smoothly: the same size and the same pixels in all four (the GIF's and BMP's glyphs as whole as the PNG's), red
// where the label is and blue where the caption is, and the resolution stated in the file.
TEST_F(PictureExportWindowTest, EveryBitmapTypeIsTheColourDrawingAtTheChosenResolution) {
    if (!HostTool(kConvert) || !HostTool("/usr/bin/pngcheck") || !HostTool("/usr/bin/tiffinfo"))
        GTEST_SKIP() << "ImageMagick, pngcheck or libtiff's tools are missing on the host system";
    ASSERT_NE(DrawEthanol(), nullptr);
    Prefs_App().bitmapResolution = 300;
    Prefs_App().antialiasedGifs = 1;
    Prefs_App().transparentGifs = 0;
    Prefs_App().tiffResolution = 300;
    Prefs_App().tiffColors = 2; // RGB Indexed
    Prefs_App().tiffCompression = 2;
    SVDrawing* drawing = document->CurrentDrawing();
    const double scale = drawing->View()->scale;
    Rect frame;
    {
        ScaleKeeper keeper(drawing);
        drawing->SetScale(4.8); // 300 pixels per inch
        Drawing_AllObjects(drawing, false)->RecomputeMembers();
        frame = Export_PictureBounds(*Drawing_AllObjects(drawing, false), *drawing);
    }
    Drawing_AllObjects(drawing, false)->RecomputeMembers();
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    std::vector<ReadPicture> read;
    for (const char* type : {"png", "gif", "bmp", "tif"}) {
        SCOPED_TRACE(type);
        const std::string name = std::string("picture-ethanol.") + type;
        ASSERT_FALSE(SaveAs(name).empty()) << "Save As wrote the file";
        EXPECT_EQ(drawing->View()->scale, scale) << "the window's scale is as before";
        const std::string file = HostPath(shots + "/" + name);
        RunHostScript(std::string(kConvert) + " '" + file + "' -depth 8 ppm:'" + file + ".ppm'", shots + "/" + name + ".status");
        ReadPicture picture;
        ASSERT_TRUE(ReadPpm(FileText(shots + "/" + name + ".ppm"), picture)) << "ImageMagick read the file";
        EXPECT_EQ(picture.width, frame.right - frame.left);
        EXPECT_EQ(picture.height, frame.bottom - frame.top);
        EXPECT_GT(CountPixels(picture, 0xFF0000), 40) << "the red label";
        EXPECT_GT(CountPixels(picture, 0x0000FF), 40) << "the blue caption";
        EXPECT_GT(CountPixels(picture, 0x000000), 40) << "the black bonds";
        const std::string units = HostAnswer(std::string(kConvert) + " '" + file + "' -units PixelsPerInch -format '%x %y' info:",
                                             name + ".resolution");
        if (std::string(type) != "gif") {
            EXPECT_EQ(units.substr(0, 7), "300 300") << units; // a GIF states no resolution
        }
        read.push_back(picture);
    }
    ASSERT_EQ(read.size(), 4u);
    const std::vector<int> greys = GreyLevels(read[0]);
    EXPECT_GE(std::count_if(greys.begin() + 1, greys.end() - 1, [](int n) { return n > 0; }), 32)
        << "drawn smoothly: grey levels on the bonds' edges";
    for (size_t i = 1; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(read[i].width, read[0].width);
        ASSERT_EQ(read[i].height, read[0].height);
        int differ = 0;
        for (int y = 0; y < read[0].height; ++y)
            for (int x = 0; x < read[0].width; ++x) differ += read[i].At(x, y) != read[0].At(x, y) ? 1 : 0;
        EXPECT_EQ(differ, 0) << "pixels unlike the PNG's";
    }
    const std::string pngcheck = HostAnswer("/usr/bin/pngcheck -v '" + HostPath(shots + "/picture-ethanol.png") + "'",
                                            "picture-ethanol.pngcheck");
    EXPECT_NE(pngcheck.find("No errors detected"), std::string::npos) << pngcheck;
    EXPECT_NE(pngcheck.find("11811 pixels/meter (300 dpi)"), std::string::npos) << pngcheck;
    const std::string tiffinfo = HostAnswer("/usr/bin/tiffinfo '" + HostPath(shots + "/picture-ethanol.tif") + "'",
                                            "picture-ethanol.tiffinfo");
    EXPECT_NE(tiffinfo.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << tiffinfo;
    EXPECT_NE(tiffinfo.find("Bits/Sample: 8"), std::string::npos) << tiffinfo;
    EXPECT_NE(tiffinfo.find("Photometric Interpretation: palette color (RGB from colormap)"), std::string::npos) << tiffinfo;
    if (HostTool("/usr/bin/giftext")) {
        const std::string giftext = HostAnswer("/usr/bin/giftext '" + HostPath(shots + "/picture-ethanol.gif") + "'",
                                               "picture-ethanol.giftext");
        EXPECT_NE(giftext.find("Screen Size - Width = " + std::to_string(read[0].width)), std::string::npos) << giftext;
        EXPECT_NE(giftext.find("GIF file terminated normally."), std::string::npos) << giftext;
    }
}

// The GIF option "Anti-aliased": on, the GIF's edges have grey levels between the black bonds and
// the white ground, and tints of the label's red and the caption's blue, the inks themselves kept;
// off, it holds only the drawing's own colours, as crisp as the drawing by GDI. Either way the
// picture reads in ImageMagick at the same size.
TEST_F(PictureExportWindowTest, TheGifOptionAntiAliasedSmoothsTheEdges) {
    if (!HostTool(kConvert)) GTEST_SKIP() << "ImageMagick is missing on the host system";
    ASSERT_NE(DrawEthanol(), nullptr);
    Prefs_App().bitmapResolution = 300;
    Prefs_App().transparentGifs = 1;
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    ReadPicture smooth, crisp;
    for (const bool antialiased : {true, false}) {
        SCOPED_TRACE(antialiased ? "anti-aliased" : "crisp");
        Prefs_App().antialiasedGifs = antialiased;
        const std::string name = std::string("picture-ethanol-") + (antialiased ? "smooth" : "crisp") + ".gif";
        ASSERT_FALSE(SaveAs(name).empty()) << "Save As wrote the file";
        const std::string file = HostPath(shots + "/" + name);
        RunHostScript(std::string(kConvert) + " '" + file + "' -depth 8 ppm:'" + file + ".ppm'", shots + "/" + name + ".status");
        ReadPicture& picture = antialiased ? smooth : crisp;
        ASSERT_TRUE(ReadPpm(FileText(shots + "/" + name + ".ppm"), picture)) << "ImageMagick read the file";
        EXPECT_GT(CountPixels(picture, 0x000000), 40) << "the black bonds";
        EXPECT_GT(CountPixels(picture, 0xFF0000), 40) << "the red label";
        EXPECT_GT(CountPixels(picture, 0x0000FF), 40) << "the blue caption";
    }
    ASSERT_EQ(smooth.width, crisp.width);
    ASSERT_EQ(smooth.height, crisp.height);
    const std::vector<int> greys = GreyLevels(smooth);
    int levels = 0, edge = 0;
    for (int level = 1; level < 255; ++level) {
        levels += greys[size_t(level)] > 0 ? 1 : 0;
        edge += greys[size_t(level)];
    }
    EXPECT_GE(levels, 32) << "grey levels on the bonds' edges";
    EXPECT_GT(edge, 200);
    int pinks = 0;
    for (int y = 0; y < smooth.height; ++y)
        for (int x = 0; x < smooth.width; ++x) {
            const uint32_t c = smooth.At(x, y);
            pinks += (c >> 16) == 0xFF && (c >> 8 & 0xFF) == (c & 0xFF) && (c & 0xFF) > 0 && (c & 0xFF) < 0xFF ? 1 : 0;
        }
    EXPECT_GT(pinks, 20) << "tints of the label's red on its edges";
    std::vector<uint32_t> colours;
    for (int y = 0; y < crisp.height; ++y)
        for (int x = 0; x < crisp.width; ++x)
            if (std::find(colours.begin(), colours.end(), crisp.At(x, y)) == colours.end()) colours.push_back(crisp.At(x, y));
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x000000, 0x0000FF, 0xFF0000, 0xFFFFFF})) << "the drawing's own colours";
}

// The characters of a Windows metafile's text records (TEXTOUT and EXTTEXTOUT), in order, and the
// y of each record's reference point.
std::string MetafileText(const std::string& file, std::vector<int>* ys = nullptr) {
    const auto word = [&](size_t at) { return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8; };
    size_t at = file.compare(0, 4, "\xD7\xCD\xC6\x9A") == 0 ? 22 : 0;
    at += 18; // the metafile header
    std::string text;
    while (at + 6 <= file.size()) {
        const size_t size = 2 * (word(at) | word(at + 2) << 16);
        const uint32_t function = word(at + 4);
        if (size < 6 || at + size > file.size()) break;
        if (function == 0x0521) { // TEXTOUT: count, characters, y, x
            const uint32_t count = word(at + 6);
            text.append(file, at + 8, count);
            if (ys) ys->insert(ys->end(), count, int16_t(word(at + 8 + (count + 1) / 2 * 2)));
        } else if (function == 0x0A32) { // EXTTEXTOUT: y, x, count, options[, rectangle], characters
            const uint32_t count = word(at + 10), options = word(at + 12);
            text.append(file, at + 14 + ((options & 6) ? 8 : 0), count);
            if (ys) ys->insert(ys->end(), count, int16_t(word(at + 6)));
        }
        at += size;
    }
    return text;
}

// Saved as a Windows metafile, the labels and the caption are text records in their colours, a
// subscript smaller and lower, and another program (libwmf's wmf2svg) shows them as text; the
// bonds are there as shapes.
TEST_F(PictureExportWindowTest, MetafileHoldsTheLabelAndCaptionAsTextAnotherProgramShows) {
    ASSERT_NE(DrawEthanol(), nullptr);
    const std::string file = SaveAs("picture-ethanol.wmf");
    ASSERT_GT(file.size(), 40u) << "Save As wrote the file";
    EXPECT_EQ(file.substr(0, 4), "\xD7\xCD\xC6\x9A") << "the placeable header";
    std::vector<int> ys;
    const std::string text = MetafileText(file, &ys);
    ASSERT_EQ(ys.size(), text.size());
    EXPECT_NE(text.find("OH"), std::string::npos) << text;
    const size_t methyl = text.find("H3C");
    ASSERT_NE(methyl, std::string::npos) << text;
    EXPECT_GT(ys[methyl + 1], ys[methyl]) << "the subscript 3 sits below the baseline of its H";
    EXPECT_EQ(ys[methyl + 2], ys[methyl]) << "C on the baseline again";
    EXPECT_NE(text.find("acetic acid"), std::string::npos) << text;
    if (!HostTool("/usr/bin/wmf2svg")) GTEST_SKIP() << "libwmf's wmf2svg is missing on the host system";
    const std::string shots = SKELVANE_CLIPBOARD_SHOTS;
    const std::string svg = HostAnswer("/usr/bin/wmf2svg -o /dev/stdout '" + HostPath(shots + "/picture-ethanol.wmf") + "'",
                                       "picture-ethanol.svg");
    // The characters the reader sets as text, and their colours.
    std::string shown;
    std::vector<double> sizes; // the font size of each character shown
    int red = 0, blue = 0, shapes = 0;
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const size_t end = svg.find("</text>", at);
        ASSERT_NE(end, std::string::npos) << svg;
        const std::string element = svg.substr(at, end - at);
        shown += element.substr(element.rfind('>') + 1);
        const size_t size = element.find("font-size:");
        sizes.push_back(size == std::string::npos ? 0 : std::atof(element.c_str() + size + 10));
        red += element.find("fill:red") != std::string::npos ? 1 : 0;
        blue += element.find("fill:blue") != std::string::npos ? 1 : 0;
    }
    for (const char* shape : {"<polygon", "<polyline", "<line", "<path"})
        for (size_t at = svg.find(shape); at != std::string::npos; at = svg.find(shape, at + 1)) ++shapes;
    EXPECT_NE(shown.find("OH"), std::string::npos) << svg.substr(0, 2000);
    EXPECT_NE(shown.find("acetic"), std::string::npos) << svg.substr(0, 2000);
    const size_t shownMethyl = shown.find("H3C");
    ASSERT_NE(shownMethyl, std::string::npos) << shown;
    ASSERT_EQ(sizes.size(), shown.size());
    EXPECT_LT(sizes[shownMethyl + 1], sizes[shownMethyl] * 0.9) << "the subscript in a smaller font";
    EXPECT_EQ(red, 2) << "O and H in red";
    EXPECT_GE(blue, 10) << "the caption's letters in blue";
    EXPECT_GE(shapes, 2) << "the two bonds";
}

// A drawing whose only colour is a label's is a colour drawing: RGB Indexed TIFF is a palette
// picture, not one bit a pixel.
TEST_F(PictureExportWindowTest, ALabelsColourAloneMakesAColourTiff) {
    ASSERT_NE(DrawEthanol(false), nullptr);
    SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false);
    EXPECT_TRUE(all->UsesColor());
    Prefs_App().tiffResolution = 300;
    Prefs_App().tiffColors = 2; // RGB Indexed
    Prefs_App().tiffCompression = 2;
    std::string out;
    {
        VwOutStreamString stream(out);
        ASSERT_EQ(Document_ExportByType(TypeCode_FromText("TIFF"), all, stream, 0, 0), noErr);
    }
    std::ofstream(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/picture-red-label.tif", std::ios::binary) << out;
    const auto little = [&](size_t at, int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= uint32_t(uint8_t(out[at + size_t(i)])) << (8 * i);
        return value;
    };
    ASSERT_GT(out.size(), 8u);
    const uint32_t directory = little(4, 4);
    uint32_t bits = 0, photometric = 99;
    for (uint32_t i = 0, n = little(directory, 2); i < n; ++i) {
        const size_t entry = directory + 2 + 12 * i;
        if (little(entry, 2) == 258) bits = little(entry + 8, 2);
        if (little(entry, 2) == 262) photometric = little(entry + 8, 2);
    }
    EXPECT_EQ(bits, 8u);
    EXPECT_EQ(photometric, 3u) << "a palette picture";
}

} // namespace
