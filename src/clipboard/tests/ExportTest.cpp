// Export by type code over a document's selection, the document writer's safe save and binding
// rules, the Save command of foreign documents, and the export option dialogs, on real files in
// a temporary folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/StructureToNameLibrary.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "clipboard/ExportEPS.h"
#include "clipboard/ExportOptions.h"
#include "clipboard/ExportRaster.h"
#include "clipboard/ExportTIFF.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "clipboard/portable/SharedExportTree.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentWriting.h"
#include "docio/ImportByType.h"
#include "formats/DarcF1File.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/TestSeams.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/Stream.h"
#include "drawing/portable/PostScriptSink.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "framework/tests/WindowShot.h"
#include "app/ProgressWindow.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int16_t ReadTable(bool* force, std::string* text) {
    *text = ReadFile(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return 0;
}

// The files of a folder whose names start with a prefix.
int CountFiles(const std::string& folder, const std::string& prefix) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do ++n;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return n;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        Elements_SetHost(host);
        Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0);
        Selections_Install();
        Analysis_Install(); // the structure checks and names of the exports, as the program starts
        BondGeometry_Install();
        Export_InstallServices();
        ExportOptions_SetEOL(2);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "sv-export-tests\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        Clean();
        DocumentWriter_Services() = DocumentWriterServices{};
        Settings_InstallDocumentDefaults(); // as the program's start-up does, whatever ran before
        document = new Document;
        Document_Link(document);
        SVDrawing* page = document->Drawings()[0].get();
        SVAtom* a = page->CreateAtom(DPoint{30, 30}, nullptr, -1);
        SVAtom* b = page->CreateAtom(DPoint{0, 450}, nullptr, -1);
        SVAtom* c = page->CreateAtom(DPoint{300, 700}, nullptr, -1);
        page->CreateBond(a, b, 1, 1, -1, -1, -1);
        page->CreateBond(b, c, 2, 1, -1, -1, -1);
        document->SetModified();
    }
    void TearDown() override {
        DocumentWriter_Services() = DocumentWriterServices{};
        while (Document* d = Document_First()) {
            if (d->FileSpec() && d->FileSpec()->IsOpen()) d->FileSpec()->Close();
            Document_ForgetBinding(d);
            Document_Unlink(d);
            delete d;
        }
        Clean();
        RemoveDirectoryA(folder.c_str());
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
    void Clean() {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA((folder + name).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SvSelection* All() { return Drawing_AllObjects(document->CurrentDrawing(), false); }
    OSErr Export(const char* code, std::string& out) {
        VwOutStreamString stream(out);
        return Document_ExportByType(TypeCode_FromText(code), All(), stream, 0, 0);
    }
    OSErr Write(const char* code, const std::string& name) {
        VwFileSpec spec;
        spec.SetPath(folder + name);
        return Doc_WriteFile(document, All(), TypeCode_FromText(code), spec, false, 0, 0);
    }
    void Bind(const std::string& name, const char* type) {
        VwFileSpec spec;
        spec.SetPath(folder + name);
        Document_SetFileSpec(document, &spec);
        document->SetFileType(TypeCode_FromText(type));
    }

    std::string folder;
    Document* document = nullptr;
};

TEST_F(ExportTest, DispatchWritesEachFormatAndKeepsTheViewScale) {
    const AppPreferences saved = Prefs_App();
    Prefs_App().transparentGifs = 0;
    Prefs_App().tiffResolution = 300;
    document->CurrentDrawing()->SetScale(7.5);
    struct Case {
        const char* code;
        OSErr status;
        const char* starts; // nullptr: nothing written
    };
    const Case cases[] = {
        {"SKLS", 0, "VjSV0100"}, {"sKLS", 0, "VjSV0100"}, {"mMOL", 0, "\r\n"}, {"SMI~", 0, "C"},
        {"SvxM", 0, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE SVXML"},
        // A drawing without an arrow has no reaction: nothing is written.
        {"mRXN", 561, nullptr},
        // Encapsulated PostScript: the text alone, or behind the binary header.
        {"EPSI", 0, "%!PS-Adobe-2.0 EPSF-1.2\r\n"}, {"EPST", 0, "%!PS-Adobe-2.0 EPSF-1.2\r\n"},
        {"EPSF", 0, "\xC5\xD0\xD3\xC6\x20"},
        // Pictures of the selection.
        {"GIFf", 0, "GIF87a"}, {"BMP ", 0, "BM"}, {"PNGf", 0, "\x89PNG\r\n\x1a\n"}, {"TIFF", 0, "II*"},
        // The older native document, in its plain version.
        {"SK35", 0, "VY"},
        // A code that names no format fails and writes nothing.
        {"XXXX", paramErr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string out;
        EXPECT_EQ(Export(c.code, out), c.status);
        if (c.starts)
            EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out.substr(0, 80);
        else
            EXPECT_TRUE(out.empty());
        EXPECT_EQ(document->CurrentDrawing()->View()->scale, 7.5);
    }
    std::string molfile;
    ASSERT_EQ(Export("mMOL", molfile), noErr);
    EXPECT_NE(molfile.find("  3  2  0  0  0  0  0  0  0  0999 V2000\r\n"), std::string::npos) << molfile;
    Prefs_App() = saved;
}

// Every row of the format table that names a writer writes the selection; a row without one
// writes nothing and fails.
TEST_F(ExportTest, EveryFormatTableRowWithAWriterWritesTheSelection) {
    const AppPreferences saved = Prefs_App();
    Prefs_App().tiffResolution = 300;
    size_t written = 0;
    for (const FormatRow& row : Format_Rows()) {
        // A metafile is recorded through the document's window, which this fixture has not:
        // PictureExportWindowTest writes them.
        if (row.writer == FormatWriter::Metafile) continue;
        const std::string code = TypeCode_ToText(row.code);
        SCOPED_TRACE(code);
        std::string out;
        VwOutStreamString stream(out);
        const OSErr status = Document_ExportByType(row.code, All(), stream, 0, 0);
        if (!Format_CanSave(row.code)) {
            if (row.writer == FormatWriter::None) EXPECT_EQ(status, paramErr);
            EXPECT_TRUE(out.empty());
            continue;
        }
        if (code == "mRXN") {
            EXPECT_EQ(status, 561) << "a drawing without an arrow has no reaction";
            continue;
        }
        EXPECT_EQ(status, noErr);
        EXPECT_FALSE(out.empty());
        ++written;
    }
    EXPECT_GE(written, 20u);
    Prefs_App() = saved;
}

// The picture exports: the frame of the selection at the resolution asked or the preference's
// (the bitmap one for GIF, BMP and PNG, the TIFF one for TIFF), coarser in proportion to a fitted
// resolution (GIF, BMP and PNG), transparent as the preferences ask, the resolution stated in the
// file; the view scale as before after each.
TEST_F(ExportTest, PicturesHaveTheSelectionsFrameAtTheirScale) {
    const AppPreferences saved = Prefs_App();
    SVDrawing* drawing = document->CurrentDrawing();
    drawing->SetScale(7.5);
    const auto SizeAt = [&](double scale) {
        ScaleKeeper keeper(drawing);
        drawing->SetScale(scale);
        const Rect r = Export_PictureBounds(*All(), *drawing);
        return std::pair<uint32_t, uint32_t>(r.right - r.left, r.bottom - r.top);
    };
    const auto Little = [](const std::string& bytes, size_t at, int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
        return value;
    };
    const auto Big = [](const std::string& bytes, size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    // The value of a one-number entry of a TIFF file's first directory.
    const auto TiffTag = [&](const std::string& file, uint32_t wanted) -> uint32_t {
        const uint32_t directory = Little(file, 4, 4);
        for (uint32_t i = 0, n = Little(file, directory, 2); i < n; ++i) {
            const size_t entry = directory + 2 + 12 * i;
            if (Little(file, entry, 2) == wanted) return Little(file, entry + 8, Little(file, entry + 2, 2) == 3 ? 2 : 4);
        }
        return 0xFFFFFFFF;
    };
    // The value of a one-fraction entry of a TIFF file's first directory (the fraction lies where
    // the entry points).
    const auto TiffFraction = [&](const std::string& file, uint32_t wanted) -> double {
        const uint32_t directory = Little(file, 4, 4);
        for (uint32_t i = 0, n = Little(file, directory, 2); i < n; ++i) {
            const size_t entry = directory + 2 + 12 * i;
            if (Little(file, entry, 2) != wanted) continue;
            const uint32_t at = Little(file, entry + 8, 4);
            return double(Little(file, at, 4)) / Little(file, at + 4, 4);
        }
        return -1;
    };
    // The picture's width and height as its file states them.
    const auto SizeOf = [&](const char* code, const std::string& file) -> std::pair<uint32_t, uint32_t> {
        const std::string type = code;
        if (type == "GIFf") return {Little(file, 6, 2), Little(file, 8, 2)};
        if (type == "BMP ") return {Little(file, 18, 4), Little(file, 22, 4)};
        if (type == "PNGf") return {Big(file, 16), Big(file, 20)};
        return {TiffTag(file, 256), TiffTag(file, 257)};
    };
    const double screen = Export_ScreenScale();
    struct Case {
        const char* what;
        const char* code;
        double fitted, resolution;
        bool transparent, antialiased;
        std::pair<uint32_t, uint32_t> size;
        const char* starts;
    };
    const Case cases[] = {
        {"GIF at the bitmap resolution preference", "GIFf", 0, 0, false, false, SizeAt(4.8), "GIF87a"},
        {"GIF fitted at 72", "GIFf", 72, 0, false, false, SizeAt(screen), "GIF87a"},
        {"GIF fitted at 144: half as many pixels", "GIFf", 144, 0, false, false, SizeAt(2 * screen), "GIF87a"},
        // A size asked at a resolution: the pixels asked for, whatever the resolution (a higher
        // one gave fewer pixels).
        {"BMP fitted into its size at a requested 300", "BMP ", 300, 300, false, false, SizeAt(screen), "BM"},
        {"PNG shrunk by half to fit at a requested 300", "PNGf", 600, 300, false, false, SizeAt(2 * screen), "\x89PNG"},
        {"transparent GIF", "GIFf", 0, 0, true, false, SizeAt(4.8), "GIF89a"},
        // Drawn smoothly, at the same size.
        {"anti-aliased GIF", "GIFf", 0, 0, false, true, SizeAt(4.8), "GIF87a"},
        {"BMP: the picture's own width", "BMP ", 0, 0, false, false, SizeAt(4.8), "BM"},
        {"BMP at a requested 1200", "BMP ", 0, 1200, false, false, SizeAt(1.2), "BM"},
        {"PNG at the bitmap resolution preference", "PNGf", 0, 0, false, false, SizeAt(4.8), "\x89PNG"},
        {"PNG at a requested 600", "PNGf", 0, 600, false, false, SizeAt(2.4), "\x89PNG"},
        {"TIFF at the preference's 300", "TIFF", 0, 0, false, false, SizeAt(4.8), "II*"},
        {"TIFF at a requested 20: the coarsest scale", "TIFF", 0, 20, false, false, SizeAt(40), "II*"},
        {"TIFF at the fitted 150 when none is asked", "TIFF", 150, 0, false, false, SizeAt(9.6), "II*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs_App().transparentGifs = c.transparent;
        Prefs_App().antialiasedGifs = c.antialiased;
        Prefs_App().tiffResolution = 300;
        Prefs_App().tiffColors = 2;
        Prefs_App().bitmapResolution = 300;
        std::string out;
        {
            VwOutStreamString stream(out);
            ASSERT_EQ(Document_ExportByType(TypeCode_FromText(c.code), All(), stream, c.fitted, c.resolution), noErr);
        }
        EXPECT_EQ(out.rfind(c.starts, 0), 0u);
        EXPECT_EQ(SizeOf(c.code, out), c.size);
        // Kept under the build folder for a look at them.
        CreateDirectoryA(SKELVANE_CLIPBOARD_SHOTS, nullptr);
        const char* extension = c.code[0] == 'G' ? "gif" : c.code[0] == 'B' ? "bmp" : c.code[0] == 'P' ? "png" : "tif";
        WriteFile(std::string(SKELVANE_CLIPBOARD_SHOTS) + "/picture-" + std::to_string(&c - cases) + "." + extension, out);
        EXPECT_EQ(drawing->View()->scale, 7.5);
        EXPECT_EQ(Prefs_App().tiffResolution, 300) << "the preference is as before";
        // The resolution drawn at, as the file states it (pixels per metre).
        const double drawnAt = c.fitted != 0   ? 1440 / (screen * c.fitted / (c.resolution != 0 ? c.resolution : 72))
                               : c.resolution != 0 ? c.resolution
                                                   : 300;
        const uint32_t perMetre = static_cast<uint32_t>(std::lround(drawnAt / 0.0254));
        if (std::string(c.code) == "BMP ") {
            EXPECT_EQ(Little(out, 38, 4), perMetre);
            EXPECT_EQ(Little(out, 42, 4), perMetre);
        }
        if (std::string(c.code) == "PNGf") {
            const size_t chunk = out.find("pHYs");
            ASSERT_NE(chunk, std::string::npos);
            EXPECT_EQ(Big(out, chunk + 4), perMetre);
            EXPECT_EQ(Big(out, chunk + 8), perMetre);
        }
        if (std::string(c.code) == "TIFF") {
            EXPECT_EQ(TiffTag(out, 258), 1u) << "palette colours asked, but a black structure: one bit a pixel";
            EXPECT_EQ(TiffTag(out, 262), 0u) << "white is zero";
            EXPECT_EQ(TiffTag(out, 296), 2u) << "resolution in inches";
            // The resolution of the pixels drawn: 20 asked, but drawn at the coarsest 36.
            const double drawnAt = c.resolution == 20 ? 36 : c.fitted == 150 ? 150 : 300;
            EXPECT_DOUBLE_EQ(TiffFraction(out, 282), drawnAt);
            EXPECT_DOUBLE_EQ(TiffFraction(out, 283), drawnAt);
        }
    }
    // A file of a picture: a failed write keeps the earlier file.
    const std::string target = folder + "Kept.gif";
    WriteFile(target, "earlier");
    DocumentWriter_Services().replaceFile = +[](const std::string&, const std::string&) { return ioErr; };
    EXPECT_EQ(Write("GIFf", "Kept.gif"), kMsgStored);
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(CountFiles(folder, "SV"), 0);
    Prefs_App() = saved;
}

// The TIFF layout follows the "Colors" option once the selection uses colour: palette, CMYK in
// planes or interleaved; Monochrome stays one bit; fax compression of a colour picture is PackBits.
TEST_F(ExportTest, TiffOfAColouredBondFollowsTheColourOption) {
    const AppPreferences saved = Prefs_App();
    SVDrawing* drawing = document->CurrentDrawing();
    drawing->KindList(SVObjectKind::Bond)[0]->SetColor(5);
    ASSERT_TRUE(All()->UsesColor());
    const auto Tag = [](const std::string& file, uint32_t wanted) -> uint32_t {
        const auto little = [&](size_t at, int count) {
            uint32_t value = 0;
            for (int i = 0; i < count; ++i) value |= uint32_t(uint8_t(file[at + size_t(i)])) << (8 * i);
            return value;
        };
        const uint32_t directory = little(4, 4);
        for (uint32_t i = 0, n = little(directory, 2); i < n; ++i) {
            const size_t entry = directory + 2 + 12 * i;
            if (little(entry, 2) != wanted) continue;
            const int size = little(entry + 2, 2) == 3 ? 2 : 4;
            // The first of several values lies where the entry points.
            const size_t at = size * little(entry + 4, 4) > 4 ? little(entry + 8, 4) : entry + 8;
            return little(at, size);
        }
        return 0xFFFFFFFF;
    };
    struct Case {
        int8_t colors, compression;
        uint32_t bits, photometric, samples, planar, compressionTag;
    };
    const Case cases[] = {
        {1, 4, 1, 0, 1, 1, 4},     // Monochrome: one bit, fax group 4
        {2, 4, 8, 3, 1, 1, 32773}, // RGB Indexed: a palette, fax refused for colour
        {3, 1, 8, 5, 4, 2, 1},     // CMYK Planar
        {4, 5, 8, 5, 4, 1, 32946}, // CMYK Contiguous, Deflate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.colors));
        Prefs_App().tiffColors = c.colors;
        Prefs_App().tiffCompression = c.compression;
        Prefs_App().tiffResolution = 150;
        std::string out;
        {
            VwOutStreamString stream(out);
            ASSERT_EQ(Document_ExportByType(TypeCode_FromText("TIFF"), All(), stream, 0, 0), noErr);
        }
        EXPECT_EQ(Tag(out, 258), c.bits);
        EXPECT_EQ(Tag(out, 262), c.photometric);
        EXPECT_EQ(Tag(out, 277), c.samples);
        EXPECT_EQ(Tag(out, 284), c.planar);
        EXPECT_EQ(Tag(out, 259), c.compressionTag);
    }
    Prefs_App() = saved;
}

// The TIFF renderer: at 1440 / resolution (1 to 40) while it lives; with a budget of three rows it
// draws the picture band by band, and every row is the row of the picture drawn at once.
TEST_F(ExportTest, TiffBandsGiveTheRowsOfTheWholePicture) {
    SVDrawing* drawing = document->CurrentDrawing();
    drawing->SetScale(7.5);
    for (const auto& [resolution, scale] : {std::pair{300, 4.8}, std::pair{20, 40.0}, std::pair{2000, 1.0}}) {
        TiffBandRenderer renderer(nullptr, resolution, 0x200000, false, *All());
        EXPECT_DOUBLE_EQ(drawing->View()->scale, scale) << resolution;
    }
    EXPECT_EQ(drawing->View()->scale, 7.5);
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "black and white");
        std::vector<std::string> whole;
        int32_t rowBytes = 0;
        size_t used = 0;
        {
            TiffBandRenderer once(nullptr, 300, 0x200000, colour, *All());
            EXPECT_EQ(once.ColourCount(), colour ? 256 : 2);
            EXPECT_EQ(once.BandHeight(), once.Height());
            rowBytes = once.RowBytes();
            used = colour ? size_t(once.Width()) : size_t(once.Width() + 7) / 8;
            for (int32_t row = 0; row < once.Height(); ++row)
                whole.emplace_back(reinterpret_cast<const char*>(once.Row(row)), used);
            EXPECT_EQ(once.BandsDrawn(), 1);
        }
        EXPECT_EQ(drawing->View()->scale, 7.5);
        const char ground = colour ? whole[0][0] : '\0';
        int inked = 0;
        for (const std::string& row : whole) inked += row.find_first_not_of(ground) != std::string::npos ? 1 : 0;
        EXPECT_GT(inked, int(whole.size()) / 2) << "the bonds cross most rows";
        TiffBandRenderer bands(nullptr, 300, 3 * rowBytes, colour, *All());
        ASSERT_EQ(bands.BandHeight(), 3);
        for (int32_t row = 0; row < bands.Height(); ++row)
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(bands.Row(row)), used), whole[size_t(row)]) << row;
        // A colour picture's bands are each drawn once more beforehand to count its colours, the
        // first band last so that it is kept.
        const int32_t bandCount = (bands.Height() + 2) / 3;
        EXPECT_EQ(bands.BandsDrawn(), colour ? 2 * bandCount - 1 : bandCount);
    }
}

// The name export asks the structure-to-name library for the selection's name and writes it; a
// library that cannot be loaded, or a name it cannot make, is its status, with nothing written.
TEST_F(ExportTest, NameExportWritesTheNamingLibrarysAnswer) {
    NamingSearchFolders nowhere;
    nowhere.programFolder = folder + "no-library\\";
    nowhere.itemsFolder = folder + "no-items\\";
    StructureToName_SetSearchFoldersForTests(&nowhere);
    std::string out;
    EXPECT_EQ(Export("nAme", out), 741);
    EXPECT_NE(Err_GetMessageText(741).find("tavlex.dll"), std::string::npos) << Err_GetMessageText(741);
    EXPECT_TRUE(out.empty());

    NamingSearchFolders stub;
    stub.programFolder = std::string(SKELVANE_TAVLEX_STUB) + "\\";
    stub.itemsFolder = nowhere.itemsFolder;
    StructureToName_SetSearchFoldersForTests(&stub);
    ASSERT_EQ(StructureToName_LoadLibrary(), 0);
    using SetAnswer = void (*)(const char*, const char*, const char*, const char*);
    auto set = reinterpret_cast<SetAnswer>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("tavlex.dll"), "TavlexStub_SetAnswer")));
    ASSERT_NE(set, nullptr);
    set("prop-1-ene", "", "", "");
    EXPECT_EQ(Export("nAme", out), noErr);
    EXPECT_EQ(out, "prop-1-ene");
    set("ERR-250 = ring system too complex", "", "", "");
    out.clear();
    EXPECT_EQ(Export("nAme", out), 741);
    EXPECT_EQ(Err_GetMessageText(741), "Ring system(s) too complex");
    EXPECT_TRUE(out.empty());
    StructureToName_SetSearchFoldersForTests(nullptr);
}

// The document's XML form, made through the whole chain (document, interchange stream, XML),
// is the stored file, and xmllint found that file well-formed (tools/refs/export_xmllint.sh
// stores its verdict). SKELVANE_UPDATE_CLIPBOARD_REFS=1 writes the file again.
// A DARC-F1 file with a salt's ratio opened and written again as DARC-F1 keeps every structure
// and the ratio (the reader hangs the ratio label on the structure; the writer took ratios only
// from groups, whose structures it left out).
TEST_F(ExportTest, ADarcF1SaltWrittenAgainKeepsItsRatio) {
    auto tree = std::make_unique<SVXDocument>(0);
    uint32_t id = 0;
    SVXObject* page = tree->AddChild(std::make_unique<SVXPage>(++id));
    const auto structure = [&](int16_t element, int32_t x) {
        SVXObject* fragment = page->AddChild(std::make_unique<SVXFragment>(++id));
        auto* node = static_cast<SVXNode*>(fragment->AddChild(std::make_unique<SVXNode>(++id)));
        node->Element = element;
        node->SetPosition(x * 65536, 0);
        return fragment;
    };
    structure(7, 0);
    structure(17, 60)->AddChild(std::make_unique<SVXText>(++id, "2/1"));
    const std::string file = F1File(*tree).Serialize(0);
    std::istringstream written(file);
    ASSERT_EQ(F1File(written).main.ratios, (std::vector<int32_t>{1, 2}));

    Document* opened = new Document;
    Document_Link(opened);
    SVDrawing* drawing = opened->Drawings()[0].get();
    ASSERT_EQ(Document_ImportStream(drawing, file, "salt.f1d", TypeCode_FromText("SKF1"), false, 3), noErr);
    std::string out;
    {
        VwOutStreamString stream(out);
        ASSERT_EQ(Document_ExportByType(TypeCode_FromText("SKF1"), Drawing_AllObjects(drawing, false), stream, 0, 0),
                  noErr);
    }
    std::istringstream in(out);
    const F1File back(in);
    EXPECT_EQ(back.main.atoms.size(), 2u) << "both structures";
    std::vector<int32_t> ratios = back.main.ratios;
    std::sort(ratios.begin(), ratios.end());
    EXPECT_EQ(ratios, (std::vector<int32_t>{1, 2}));
}

TEST_F(ExportTest, XmlFormOfADocumentIsTheStoredWellFormedFile) {
    // The fonts unnamed, whether or not the font manager has listed the system's families.
    const SVXWriterHost saved = Docio_WriterHost();
    Docio_WriterHost().fontName = [](int16_t) { return std::string(); };
    std::string xml;
    const OSErr status = Export("SvxM", xml);
    Docio_WriterHost() = saved;
    ASSERT_EQ(status, noErr);
    const std::string stored = std::string(SKELVANE_CLIPBOARD_TEST_DATA) + "/propene_document.svxml";
    if (std::getenv("SKELVANE_UPDATE_CLIPBOARD_REFS")) WriteFile(stored, xml);
    EXPECT_EQ(xml, ReadFile(stored));
    EXPECT_NE(ReadFile(std::string(SKELVANE_CLIPBOARD_TEST_DATA) + "/xmllint.txt").find("propene_document.svxml: ok\n"),
              std::string::npos);
}

TEST_F(ExportTest, OneHoldConvertsTheSelectionOnce) {
    SharedExportTree& shared = SharedExportTree::Instance();
    const uint32_t before = shared.ReadCount();
    std::string smiles, molfile;
    {
        ExportTreeHold hold;
        ASSERT_EQ(Export("SMI~", smiles), noErr);
        ASSERT_EQ(Export("mMOL", molfile), noErr);
        EXPECT_EQ(shared.ReadCount() - before, 1u);
    }
    EXPECT_FALSE(shared.HoldsTree());
    EXPECT_EQ(smiles, "CC=C");
    // Without a holder each export reads its own tree, and a changed selection is read afresh.
    std::string again;
    ASSERT_EQ(Export("SMI~", again), noErr);
    EXPECT_EQ(shared.ReadCount() - before, 2u);
}

TEST_F(ExportTest, SafeSaveReplacesTheEarlierFileThroughAFreeTemporaryName) {
    const std::string target = folder + "Drawing.svx";
    WriteFile(target, "earlier");
    WriteFile(folder + "SV_Temp.0", "taken");
    WriteFile(folder + "SV_Temp.1", "taken too");
    static std::string written;
    written.clear();
    DocumentWriter_Services().replaceFile = [](const std::string& from, const std::string& to) {
        written = from;
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? noErr : ioErr;
    };
    ASSERT_EQ(Write("SKLS", "Drawing.svx"), noErr);
    EXPECT_EQ(written, folder + "SV_Temp.2");
    EXPECT_EQ(ReadFile(target).substr(0, 8), "VjSV0100");
    EXPECT_EQ(ReadFile(folder + "SV_Temp.0"), "taken");
    EXPECT_EQ(ReadFile(folder + "SV_Temp.1"), "taken too");
    EXPECT_FALSE(Exists(folder + "SV_Temp.2"));
    EXPECT_EQ(document->FileSpec()->GetFullPath(), target);
    EXPECT_EQ(document->FileType(), TypeCode_Make("SKLS"));
    EXPECT_FALSE(document->IsModified());

    // The program's own replacement, with no temporary file left.
    DocumentWriter_Services() = DocumentWriterServices{};
    DeleteFileA((folder + "SV_Temp.0").c_str());
    DeleteFileA((folder + "SV_Temp.1").c_str());
    WriteFile(target, "earlier");
    ASSERT_EQ(Write("SKLS", "Drawing.svx"), noErr);
    EXPECT_EQ(ReadFile(target).substr(0, 8), "VjSV0100");
    EXPECT_EQ(CountFiles(folder, "SV"), 0);
}

TEST_F(ExportTest, FailedWriteOrReplacementKeepsTheEarlierFile) {
    const std::string target = folder + "Kept.mol";
    const std::string earlier = "earlier\r\nbytes\0with a zero";
    struct Case {
        const char* what;
        const char* code;
        bool failReplace;
        OSErr status;
    };
    const Case cases[] = {
        {"the export fails", "mRXN", false, 561},
        {"the replacement fails", "mMOL", true, kMsgStored},
        {"the code names no format", "XXXX", false, paramErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(target, earlier);
        DocumentWriter_Services().replaceFile =
            c.failReplace ? +[](const std::string&, const std::string&) { return ioErr; } : nullptr;
        EXPECT_EQ(Write(c.code, "Kept.mol"), c.status);
        EXPECT_EQ(ReadFile(target), earlier);
        EXPECT_EQ(CountFiles(folder, "SV"), 0) << "no temporary file remains";
        EXPECT_FALSE(Document_HasFileSpec(document)) << "a failed save binds nothing";
        EXPECT_TRUE(document->IsModified());
    }
    // A new file that fails is not left behind.
    DocumentWriter_Services() = DocumentWriterServices{};
    EXPECT_EQ(Write("mRXN", "New.rxn"), 561);
    EXPECT_FALSE(Exists(folder + "New.rxn"));
}

TEST_F(ExportTest, BindingFollowsTheFormat) {
    struct Case {
        const char* code;
        const char* name;
        OSErr status;
        bool binds, clearsModified;
    };
    const Case cases[] = {
        {"SLN~", "a.sln", 0, false, false},  // not a document format
        {"GIFf", "a.gif", 0, false, false},   // a picture: binds nothing
        {"mMOL", "a.mol", 0, true, false},   // a document format that may lose data
        {"SvxM", "a.xml", 0, true, true},    // complete
        {"EPSI", "a.epi", 0, false, false},  // Encapsulated PostScript: a picture
        {"EPSP", "a.eps", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Document_SetFileSpec(document, nullptr);
        document->SetFileType(0);
        document->SetModified();
        EXPECT_EQ(Write(c.code, c.name), c.status);
        EXPECT_EQ(Document_HasFileSpec(document), c.binds);
        EXPECT_EQ(document->FileType(), c.binds ? TypeCode_FromText(c.code) : 0u);
        EXPECT_EQ(document->IsModified(), !c.clearsModified);
        EXPECT_EQ(Exists(folder + c.name), c.status == noErr);
    }
}

// The EPS header: the bounding box in whole points around the bounds, the fonts named once each,
// and the procedure set in the file or only asked for, as the preference says.
TEST_F(ExportTest, EpsCommentsNameTheBoxTheFontsAndTheProcedureSet) {
    DRect rounded;
    EXPECT_EQ(EPS_BoundingBoxLine(DRect{50, 100, 410, 1030}, rounded), "%%BoundingBox: 5 2 52 21");
    EXPECT_EQ(rounded.left, 100);
    EXPECT_EQ(rounded.top, 40);
    EXPECT_EQ(rounded.right, 1040);
    EXPECT_EQ(rounded.bottom, 420);

    std::string text;
    VwOutStreamString stream(text);
    PostScriptStreamSink sink(stream, false);
    std::string line = "%%DocumentFonts:";
    EPS_AddFont(sink, line, 3, 0);
    EPS_AddFont(sink, line, 3, 1);
    EPS_AddFont(sink, line, 3, 0x20); // the style is the face's two low bits: plain again
    ASSERT_EQ(sink.Fonts().size(), 2u);
    EXPECT_EQ(line, "%%DocumentFonts: " + sink.Fonts()[0].postScriptName + " " + sink.Fonts()[1].postScriptName);
    EXPECT_NE(sink.Fonts()[0].postScriptName, sink.Fonts()[1].postScriptName);

    const struct {
        uint8_t header;
        const char* comment;
        const char* present;
        const char* absent;
    } cases[] = {
        {1, "%%DocumentSuppliedProcSets: skeldict30 24 13\r\n", "%%BeginProcSet: skeldict30 24 13", "errstp"},
        {0, "%%DocumentNeededProcSets: skeldict30 24 13\r\n", "Skelvane Laser Prep not loaded", "%%BeginProcSet"},
    };
    for (const auto& c : cases) {
        Prefs_App().putPostScriptHeader = c.header;
        std::string out;
        ASSERT_EQ(Export("EPSI", out), noErr);
        EXPECT_NE(out.find(c.comment), std::string::npos) << out.substr(0, 400);
        EXPECT_NE(out.find(c.present), std::string::npos);
        EXPECT_EQ(out.find(c.absent), std::string::npos);
        EXPECT_LT(out.find("%%EndComments\r\n"), out.find("skeldict30 begin"));
        EXPECT_NE(out.find("%%Trailer"), std::string::npos);
    }
    Prefs_App().putPostScriptHeader = 0;
}

// The binary form: the 32-byte header with the PostScript text's place and length, then the
// text; the view's scale and scroll position are as before the export.
TEST_F(ExportTest, EpsBinaryFormHasItsHeaderAndTheViewIsKept) {
    SVViewTransform& view = *document->CurrentDrawing()->View();
    document->CurrentDrawing()->SetScale(7.5);
    view.originX = 300;
    view.originY = -120;
    std::string out;
    ASSERT_EQ(Export("EPSF", out), noErr);
    EXPECT_EQ(view.scale, 7.5);
    EXPECT_EQ(view.originX, 300);
    EXPECT_EQ(view.originY, -120);
    const std::string header = EPS_BinaryHeader(static_cast<uint32_t>(out.size() - 32), 0);
    ASSERT_EQ(header.size(), 32u);
    EXPECT_EQ(out.substr(0, 32), header);
    EXPECT_EQ(out.substr(28, 4), std::string("\xFF\xFF\0\0", 4)) << "no checksum";
    EXPECT_EQ(out.compare(32, 23, "%!PS-Adobe-2.0 EPSF-1.2"), 0);
    // Drawn without the scroll offset: the bonds lie inside the bounding box (output units are
    // twentieths of a point).
    const size_t box = out.find("%%BoundingBox: ");
    ASSERT_NE(box, std::string::npos);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + box, "%%%%BoundingBox: %d %d %d %d", &left, &top, &right, &bottom), 4);
    const size_t path = out.find("\r\nnp\r\n", out.find("%%EndProlog"));
    ASSERT_NE(path, std::string::npos) << out.substr(out.find("%%EndProlog"));
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + path + 6, "%d %d", &x, &y), 2);
    EXPECT_GE(x, left * 20);
    EXPECT_LE(x, right * 20);
    EXPECT_GE(y, top * 20);
    EXPECT_LE(y, bottom * 20);
}

TEST_F(ExportTest, NativeSavesOfStyleSheetsAndReadOnlyDocuments) {
    // An untitled document made from a style sheet, saved as another one: it stays untitled
    // with its title, and now comes from the sheet just saved.
    VwFileSpec stationery;
    stationery.SetPath(folder + "Old.svs");
    Document_SetStationerySpec(document, &stationery);
    document->SetTitle("Untitled 7");
    ASSERT_EQ(Write("sKLS", "Sheet.svs"), noErr);
    EXPECT_FALSE(Document_HasFileSpec(document));
    EXPECT_EQ(document->GetTitle(), "Untitled 7");
    ASSERT_NE(Document_StationerySpec(document), nullptr);
    EXPECT_EQ(Document_StationerySpec(document)->GetFullPath(), folder + "Sheet.svs");
    EXPECT_EQ(Document_GetStorageState(document), kStorageStationery);
    EXPECT_FALSE(document->IsModified());
    Document_SetStationerySpec(document, nullptr);

    // A document with its own file keeps it when a style sheet is saved from it.
    Bind("Bound.svx", "SKLS");
    document->SetModified();
    ASSERT_EQ(Write("sKLS", "Sheet2.svs"), noErr);
    ASSERT_TRUE(Document_HasFileSpec(document));
    EXPECT_EQ(document->FileSpec()->GetFullPath(), folder + "Bound.svx");
    EXPECT_EQ(document->FileType(), TypeCode_Make("SKLS"));
    EXPECT_TRUE(Exists(folder + "Sheet2.svs"));

    // A read-only document written under a new name: bound to it, and the file is read-only.
    Document_SetReadOnly(document, true);
    ASSERT_EQ(Write("SKLS", "Copy.svx"), noErr);
    ASSERT_TRUE(Document_HasFileSpec(document));
    EXPECT_EQ(document->FileSpec()->GetFullPath(), folder + "Copy.svx");
    const DWORD attributes = GetFileAttributesA((folder + "Copy.svx").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(GetFileAttributesA((folder + "Sheet2.svs").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    Document_SetReadOnly(document, false);
}

// The replacement of a save, noting whether the progress window was open meanwhile.
bool g_progressOpenDuringReplace = false;
int32_t g_progressDuringReplace = -1;
OSErr ReplaceNotingProgress(const std::string& written, const std::string& target) {
    g_progressOpenDuringReplace = Progress_Window() != nullptr;
    g_progressDuringReplace = Progress_Done();
    return MoveFileExA(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? noErr : ioErr;
}

TEST_F(ExportTest, ProgressWindowIsOpenWhileTheFileIsWritten) {
    App_SetInstance(GetModuleHandleA(nullptr));
    DocumentWriter_Services().replaceFile = ReplaceNotingProgress;
    WriteFile(folder + "Shown.svx", "earlier");
    g_progressOpenDuringReplace = false;
    ASSERT_EQ(Write("SKLS", "Shown.svx"), noErr);
    EXPECT_TRUE(g_progressOpenDuringReplace);
    EXPECT_GT(g_progressDuringReplace, 0) << "the writer stepped it over the objects written";
    EXPECT_EQ(Progress_Window(), nullptr) << "closed when the save ends";
    EXPECT_EQ(Write("XXXX", "Shown.svx"), paramErr);
    EXPECT_EQ(Progress_Window(), nullptr);
}

// What the warnings walk was shown, and how the user answers it.
struct WarningsWalk {
    int walks = 0;
    int32_t dialog = 0;
    std::vector<std::string> texts;
    bool stop = false;
};
WarningsWalk& Walk() {
    static WarningsWalk walk;
    return walk;
}
bool RecordWalk(ChemicalAnalysis& analysis, int32_t dialog) {
    ++Walk().walks;
    Walk().dialog = dialog;
    for (const AnalysisProblem& problem : analysis.Problems()) Walk().texts.push_back(problem.text);
    return Walk().stop;
}

TEST_F(ExportTest, StructureWarningsAreWalkedBeforeAnythingIsWritten) {
    Selection_Services().analysis = [](SvSelection& selection, int32_t option) -> std::unique_ptr<SelectionRecord> {
        return std::make_unique<ChemicalAnalysis>(selection, option != 0);
    };
    DocumentWriter_Services().showWarnings = RecordWalk;
    struct Case {
        const char* label;
        bool warn, stop, withProblem;
        int walks;
        OSErr status;
    };
    const Case cases[] = {
        {"nothing to warn of", true, true, false, 0, noErr},
        {"not asked to warn", false, true, true, 0, noErr},
        {"Stop", true, true, true, 1, userCanceledErr},
        {"Ignore", true, false, true, 1, noErr},
    };
    SVDrawing* page = document->CurrentDrawing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.withProblem && page->KindList(SVObjectKind::Bond).size() == 2) {
            // A lone bond beside the structure: a likely drawing error.
            page->CreateBond(page->CreateAtom(DPoint{3000, 3000}, nullptr, -1),
                             page->CreateAtom(DPoint{3000, 3500}, nullptr, -1), 1, 1, -1, -1, -1);
        }
        Walk() = WarningsWalk{};
        Walk().stop = c.stop;
        Document_SetFileSpec(document, nullptr); // lets go of the file a save before kept open
        WriteFile(folder + "Earlier.svx", "earlier");
        document->SetModified();
        VwFileSpec spec;
        spec.SetPath(folder + "Earlier.svx");
        EXPECT_EQ(Doc_WriteFile(document, All(), TypeCode_Make("SKLS"), spec, c.warn, 0, 0), c.status);
        EXPECT_EQ(Walk().walks, c.walks);
        if (c.walks) {
            EXPECT_EQ(Walk().dialog, 284);
            ASSERT_EQ(Walk().texts.size(), 1u);
            EXPECT_EQ(Walk().texts[0], "This isolated bond is probably not intended to have chemical significance.");
        }
        const bool written = c.status == noErr;
        EXPECT_EQ(ReadFile(folder + "Earlier.svx") == "earlier", !written);
        EXPECT_EQ(Document_HasFileSpec(document), written);
        EXPECT_EQ(document->IsModified(), !written);
        EXPECT_EQ(CountFiles(folder, "SV"), 0) << "no temporary file";
    }
    Selection_Services().analysis = nullptr;
}

TEST_F(ExportTest, SaveToPathTakesTheTypeFromTheExtension) {
    ASSERT_EQ(Doc_SaveToPath(document, folder + "Path.mol", 0, 0, 0, 0), noErr);
    EXPECT_NE(ReadFile(folder + "Path.mol").find("  3  2  0  0"), std::string::npos);
    EXPECT_EQ(document->FileType(), TypeCode_Make("mMOL"));
    // A requested size writes the objects meeting the fitted rectangle: here all of them.
    ASSERT_EQ(Doc_SaveToPath(document, folder + "Sized.smi", TypeCode_Make("SMI~"), 72, 400, 400), noErr);
    EXPECT_EQ(ReadFile(folder + "Sized.smi"), "CC=C");
    // A picture of a requested size: at 72 pixels per inch, the wider side fills the 160 pixels
    // asked for (the frame adds its margin of a line width).
    document->CurrentDrawing()->SetScale(Export_ScreenScale());
    ASSERT_EQ(Doc_SaveToPath(document, folder + "Sized.gif", 0, 72, 160, 160), noErr);
    const std::string gif = ReadFile(folder + "Sized.gif");
    ASSERT_GE(gif.size(), 10u);
    const int width = uint8_t(gif[6]) | uint8_t(gif[7]) << 8;
    EXPECT_GE(width, 160);
    EXPECT_LE(width, 164);
    // An extension the table does not know: its status, nothing written.
    EXPECT_NE(Doc_SaveToPath(document, folder + "Odd.qqq", 0, 0, 0, 0), noErr);
    EXPECT_FALSE(Exists(folder + "Odd.qqq"));
}

// Types the program reads or knows but has no writer for are refused with the reason, nothing
// written and the document left bound to its file.
TEST_F(ExportTest, SaveToPathRefusesTheTypesItCannotWrite) {
    ASSERT_EQ(Doc_SaveToPath(document, folder + "Bound.mol", 0, 0, 0, 0), noErr);
    for (const char* name : {"Spectrum.jdx", "Spectrum.dx", "Spectrum.spc", "Model.t3d", "Picture.pct"}) {
        SCOPED_TRACE(name);
        Err_SetMessageText("");
        EXPECT_EQ(Doc_SaveToPath(document, folder + name, 0, 0, 0, 0), kMsgStored);
        const std::string message = Err_GetStoredMessage();
        EXPECT_NE(message.find("cannot write files of that type"), std::string::npos) << message;
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_FALSE(Exists(folder + name));
        EXPECT_EQ(document->FileType(), TypeCode_Make("mMOL"));
    }
}

// The texts of dialog 305 and which of its buttons is enabled, then a click.
struct SaveFormatScript {
    std::string message, prompt;
    bool originalEnabled = false;
    int click = 0;
    std::string shot;
    bool shotSaved = false;
    void operator()(HWND dialog) {
        char text[512] = {};
        GetDlgItemTextA(dialog, 4, text, sizeof text);
        message = text;
        GetDlgItemTextA(dialog, 5, text, sizeof text);
        prompt = text;
        originalEnabled = IsWindowEnabled(GetDlgItem(dialog, 1)) != 0;
        if (!shot.empty()) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            shotSaved = Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, shot);
        }
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(click), 0);
    }
};

TEST_F(ExportTest, SaveOfAForeignDocumentOffersTheNativeFormat) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    const std::string molfile = folder + "Propene.mol";
    WriteFile(molfile, "earlier molfile");
    Bind("Propene.mol", "mMOL");

    // Cancel touches nothing.
    SaveFormatScript cancel;
    cancel.click = kItemSaveCancel;
    cancel.shot = "save-format-305";
    recorder.modalScripts.push_back(std::ref(cancel));
    EXPECT_EQ(Doc_SaveCommand(document), userCanceledErr);
    EXPECT_EQ(cancel.message, "\"Propene.mol\" is not a Skelvane Quellon SVX file.  Saving your changes in the original format "
                              "will result in the loss of objects and/or attributes that are not supported by that format.");
    EXPECT_EQ(cancel.prompt, "Save \"Propene\" as");
    EXPECT_TRUE(cancel.originalEnabled);
    EXPECT_TRUE(cancel.shotSaved);
    EXPECT_EQ(ReadFile(molfile), "earlier molfile");

    // SVX over an existing file asks; No gives -128 and touches nothing.
    WriteFile(folder + "Propene.svx", "earlier svx");
    SaveFormatScript svx;
    svx.click = kItemSaveSvx;
    recorder.modalScripts.push_back(std::ref(svx));
    recorder.answers.push_back(2);
    EXPECT_EQ(Doc_SaveCommand(document), userCanceledErr);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text.rfind("\"Propene.svx\" already exists.\r\nDo you want to replace it?", 0), 0u);
    EXPECT_EQ(ReadFile(folder + "Propene.svx"), "earlier svx");
    EXPECT_EQ(document->FileSpec()->GetFileName(), "Propene.mol");

    // Yes, but the write fails: the document keeps its own file and type.
    recorder.modalScripts.push_back(std::ref(svx));
    recorder.answers.push_back(1);
    DocumentWriter_Services().replaceFile = [](const std::string&, const std::string&) { return ioErr; };
    EXPECT_EQ(Doc_SaveCommand(document), kMsgStored);
    DocumentWriter_Services() = DocumentWriterServices{};
    EXPECT_EQ(ReadFile(folder + "Propene.svx"), "earlier svx");
    EXPECT_EQ(document->FileSpec()->GetFileName(), "Propene.mol");
    EXPECT_EQ(document->FileType(), TypeCode_Make("mMOL"));
    EXPECT_TRUE(document->IsModified());

    // Yes: the native file is written beside the molfile, and the document becomes native.
    recorder.modalScripts.push_back(std::ref(svx));
    recorder.answers.push_back(1);
    ASSERT_EQ(Doc_SaveCommand(document), noErr);
    EXPECT_EQ(ReadFile(folder + "Propene.svx").substr(0, 8), "VjSV0100");
    EXPECT_EQ(ReadFile(molfile), "earlier molfile");
    EXPECT_EQ(document->FileSpec()->GetFileName(), "Propene.svx");
    EXPECT_EQ(document->FileType(), TypeCode_Make("SKLS"));
    EXPECT_FALSE(document->IsModified());

    // A native document is saved without asking.
    document->SetModified();
    const size_t modals = recorder.modalScripts.size();
    ASSERT_EQ(Doc_SaveCommand(document), noErr);
    EXPECT_EQ(recorder.modalScripts.size(), modals);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(ExportTest, SaveWritesTheOriginalFormatOnlyWhenItCan) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    // Original on a molfile writes the molfile.
    WriteFile(folder + "Propene.mol", "earlier molfile");
    Bind("Propene.mol", "mMOL");
    SaveFormatScript original;
    original.click = kItemSaveOriginal;
    recorder.modalScripts.push_back(std::ref(original));
    ASSERT_EQ(Doc_SaveCommand(document), noErr);
    EXPECT_NE(ReadFile(folder + "Propene.mol").find("M  END\r\n"), std::string::npos);
    EXPECT_TRUE(document->IsModified()) << "a molfile may lose data: the flag stays";

    // A format without a writer is not offered, and nothing is written.
    WriteFile(folder + "Old.stru", "earlier data");
    Bind("Old.stru", "STRU");
    SaveFormatScript unwritable;
    unwritable.click = kItemSaveOriginal; // a disabled button's command is refused too
    recorder.modalScripts.push_back(std::ref(unwritable));
    EXPECT_NE(Doc_SaveCommand(document), noErr);
    EXPECT_FALSE(unwritable.originalEnabled);
    EXPECT_EQ(ReadFile(folder + "Old.stru"), "earlier data");

    // An XML document is saved in its own form.
    Bind("Doc.xml", "SvxM");
    document->SetModified();
    ASSERT_EQ(Doc_SaveCommand(document), noErr);
    EXPECT_EQ(ReadFile(folder + "Doc.xml").rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", 0), 0u);
    EXPECT_FALSE(document->IsModified());
}

// The dialog's pixels as the user sees them, saved under the build folder.
void ShootDialog(HWND dialog, const std::string& name) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    Window_SaveShot(dialog, SKELVANE_CLIPBOARD_SHOTS, name);
}

TEST_F(ExportTest, OptionDialogsStoreOnOkOnly) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    AppPreferences& p = Prefs_App();
    const AppPreferences saved = p;

    // Text: the chosen line end becomes the preference and the export's line end.
    p.textFileEol = 2;
    recorder.modalScripts.push_back([](HWND dialog) {
        CheckRadioButton(dialog, 4, 6, 5);
        ShootDialog(dialog, "text-file-options");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(ExportOptions_Text(), 1);
    EXPECT_EQ(p.textFileEol, 1);
    EXPECT_EQ(ExportOptions_EOL(), "\n");
    recorder.modalScripts.push_back([](HWND dialog) {
        CheckRadioButton(dialog, 4, 6, 4);
        PostMessageA(dialog, WM_COMMAND, 2, 0);
    });
    EXPECT_EQ(ExportOptions_Text(), 2);
    EXPECT_EQ(p.textFileEol, 1);
    EXPECT_EQ(ExportOptions_EOL(), "\n");

    // TIFF: a resolution outside the list preselects its nearest end; OK stores the choice.
    struct Case {
        int16_t stored;
        const char* shown;
    };
    for (const Case& c : {Case{100, "72"}, Case{2400, "1440"}, Case{600, "600"}}) {
        SCOPED_TRACE(c.stored);
        p.tiffResolution = c.stored;
        p.tiffColors = 2;
        p.tiffCompression = 5;
        std::string shown, colors, compression;
        recorder.modalScripts.push_back([&](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, 3, text, sizeof text);
            shown = text;
            GetDlgItemTextA(dialog, 4, text, sizeof text);
            colors = text;
            GetDlgItemTextA(dialog, 5, text, sizeof text);
            compression = text;
            ShootDialog(dialog, "tiff-options-" + std::to_string(c.stored));
            PostMessageA(dialog, WM_COMMAND, 2, 0);
        });
        EXPECT_EQ(ExportOptions_TIFF(), 2);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(colors, "RGB Indexed");
        EXPECT_EQ(compression, "Deflate");
        EXPECT_EQ(p.tiffResolution, c.stored) << "Cancel changes nothing";
    }
    recorder.modalScripts.push_back([](HWND dialog) {
        SendDlgItemMessageA(dialog, 3, CB_SETCURSEL, 8, 0); // "300"
        SendDlgItemMessageA(dialog, 4, CB_SETCURSEL, 0, 0);
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(ExportOptions_TIFF(), 1);
    EXPECT_EQ(p.tiffResolution, 300);
    EXPECT_EQ(p.tiffColors, 1);
    EXPECT_EQ(p.tiffCompression, 5);

    // EPS and GIF.
    p.epsResolution = 2400;
    recorder.modalScripts.push_back([](HWND dialog) {
        ShootDialog(dialog, "eps-options");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(ExportOptions_EPS(), 1);
    EXPECT_EQ(p.epsResolution, 1440);
    p.antialiasedGifs = 0;
    p.transparentGifs = 1;
    p.bitmapResolution = 100;
    std::string gifShown;
    recorder.modalScripts.push_back([&](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, 5, text, sizeof text);
        gifShown = text;
        CheckDlgButton(dialog, 3, BST_CHECKED);
        CheckDlgButton(dialog, 4, BST_UNCHECKED);
        SendDlgItemMessageA(dialog, 5, CB_SETCURSEL, 11, 0); // "600"
        ShootDialog(dialog, "gif-options");
        PostMessageA(dialog, WM_COMMAND, 1, 0);
    });
    EXPECT_EQ(ExportOptions_GIF(), 1);
    EXPECT_EQ(gifShown, "72") << "a resolution outside the list preselects its nearest end";
    EXPECT_EQ(p.antialiasedGifs, 1);
    EXPECT_EQ(p.transparentGifs, 0);
    EXPECT_EQ(p.bitmapResolution, 600);

    // PNG and BMP: the same resolution, in a dialog of its own.
    for (const auto& [button, stored] : {std::pair{2, 600}, std::pair{1, 1200}}) {
        SCOPED_TRACE(button);
        std::string shown;
        recorder.modalScripts.push_back([&, button = button](HWND dialog) {
            char text[64] = {};
            GetDlgItemTextA(dialog, 3, text, sizeof text);
            shown = text;
            SendDlgItemMessageA(dialog, 3, CB_SETCURSEL, 13, 0); // "1200"
            ShootDialog(dialog, "bitmap-options");
            PostMessageA(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        EXPECT_EQ(ExportOptions_Bitmap(), button);
        EXPECT_EQ(shown, "600");
        EXPECT_EQ(p.bitmapResolution, stored);
    }
    p = saved;
    ExportOptions_SetEOL(2);
}

} // namespace

namespace {

// The file layer's system calls as a failing disk answers them, for one test.
struct DiskFaults {
    static inline uint32_t writtenBefore = 0; // bytes written before the fault
    static inline uint32_t written = 0;
    static inline DWORD error = ERROR_DISK_FULL;
    static inline int flushes = 0, flushesAtRename = -1;
    static inline bool targetSeenWhileWriting = false;
    static inline std::string target;

    static BOOL Write(HANDLE file, const void* bytes, DWORD count, DWORD* done) {
        if (!target.empty() && GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            targetSeenWhileWriting = true;
        const DWORD room = written >= writtenBefore ? 0 : writtenBefore - written;
        const DWORD now = count < room ? count : room;
        if (now > 0 && !::WriteFile(file, bytes, now, done, nullptr)) return FALSE;
        written += now;
        *done = now;
        if (now == count) return TRUE;
        SetLastError(error);
        return FALSE;
    }
    static BOOL Flush(HANDLE file) {
        ++flushes;
        return FlushFileBuffers(file);
    }
    static BOOL FailFlush(HANDLE) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
};

class ScopedDiskFaults {
public:
    ScopedDiskFaults() : saved_(FileSpec_SystemCalls()) {}
    ~ScopedDiskFaults() { FileSpec_SystemCalls() = saved_; }
    ScopedDiskFaults(const ScopedDiskFaults&) = delete;
    ScopedDiskFaults& operator=(const ScopedDiskFaults&) = delete;

private:
    FileSystemCalls saved_;
};

} // namespace

// Every fault of the disk or the file system during a save, to an existing file and to a new one:
// the earlier file stays byte for byte (a new name stays free), no temporary file is left, the
// document stays unbound and modified, and the message says that it was not saved and why.
TEST_F(ExportTest, EveryFaultOfASaveKeepsTheEarlierFileAndSaysWhy) {
    ScopedDiskFaults restore;
    std::string earlier = "earlier\r\nbytes";
    earlier.push_back('\0');
    earlier += std::string(9000, 'x'); // longer than what a failing write leaves
    struct Case {
        const char* what;
        const char* name;
        bool existing;
        void (*inject)();
        const char* reason;
    };
    const Case cases[] = {
        {"a full disk", "Full.svx", true,
         [] {
             DiskFaults::writtenBefore = 0;
             DiskFaults::error = ERROR_DISK_FULL;
             FileSpec_SystemCalls().write = DiskFaults::Write;
         },
         "there is not enough free space left on the disk"},
        {"a write that fails part-way", "Partly.svx", true,
         [] {
             DiskFaults::writtenBefore = 100;
             DiskFaults::error = ERROR_IO_DEVICE;
             FileSpec_SystemCalls().write = DiskFaults::Write;
         },
         "the disk could not be written (a hard input/output error)"},
        {"the disk fills part-way into a new file", "New.svx", false,
         [] {
             DiskFaults::writtenBefore = 100;
             DiskFaults::error = ERROR_DISK_FULL;
             FileSpec_SystemCalls().write = DiskFaults::Write;
         },
         "there is not enough free space left on the disk"},
        {"the flush fails", "Flush.svx", true, [] { FileSpec_SystemCalls().flush = DiskFaults::FailFlush; },
         "there is not enough free space left on the disk"},
        {"the rename is refused", "Refused.svx", true,
         [] {
             DocumentWriter_Services().replaceFile = [](const std::string&, const std::string&) -> OSErr {
                 SetLastError(ERROR_ACCESS_DENIED);
                 return permErr;
             };
         },
         "you do not have permission to write to that file"},
        {"the file is in use", "InUse.svx", true,
         [] {
             DocumentWriter_Services().replaceFile = [](const std::string&, const std::string&) { return opWrErr; };
         },
         "that file is in use by another program"},
        {"another program holds the file", "Held.svx", true, nullptr, "that file is in use by another program"},
        {"the file was made read-only", "ReadOnly.svx", true, nullptr, "that file is read only"},
        {"a device name", "nul.svx", false, nullptr, "that is not a legal name for a file"},
        {"another device name", "Com1.mol", false, nullptr, "that is not a legal name for a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder + c.name;
        FileSpec_SystemCalls() = FileSystemCalls{};
        DocumentWriter_Services() = DocumentWriterServices{};
        DiskFaults::written = 0;
        DiskFaults::target = target;
        DiskFaults::targetSeenWhileWriting = false;
        if (c.existing) WriteFile(target, earlier);
        if (std::string(c.what) == "the file was made read-only") SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
        if (c.inject) c.inject();
        // Another program's handle, shared for reading only, held over the save.
        const HANDLE held = std::string(c.name) == "Held.svx"
                                ? CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                                : INVALID_HANDLE_VALUE;
        const char* code = std::string(c.name).find(".mol") != std::string::npos ? "mMOL" : "SKLS";
        EXPECT_EQ(Write(code, c.name), kMsgStored);
        FileSpec_SystemCalls() = FileSystemCalls{};
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(Err_GetStoredMessage(), "The document was not saved because " + std::string(c.reason) + ":\r\n" + target);
        if (c.existing) {
            EXPECT_EQ(ReadFile(target), earlier) << "the earlier file, byte for byte";
        } else if (std::string(c.name).rfind("New", 0) == 0) {
            EXPECT_FALSE(Exists(target)) << "a new name stays free";
        }
        if (!c.existing) {
            EXPECT_FALSE(DiskFaults::targetSeenWhileWriting) << "a new file is written under a temporary name";
        }
        EXPECT_EQ(CountFiles(folder, "SV_Temp"), 0) << "no temporary file remains";
        EXPECT_TRUE(Document_IsOpen(document));
        EXPECT_FALSE(Document_HasFileSpec(document)) << "a failed save binds nothing";
        EXPECT_TRUE(document->IsModified());
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A save flushes its temporary file before the rename, also of a new file; the temporary files a
// killed save left (the writer's names, older than the program) go, anything else stays.
TEST_F(ExportTest, ASaveFlushesBeforeTheRenameAndRemovesWhatAKilledSaveLeft) {
    ScopedDiskFaults restore;
    const auto Age = [](const std::string& path) {
        const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        SYSTEMTIME then{2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME old{};
        SystemTimeToFileTime(&then, &old);
        SetFileTime(file, &old, &old, &old);
        CloseHandle(file);
    };
    for (const char* left : {"SV_Temp.3", "SV_Temp.12", "SV_Temp.x", "SV_Temp.4.svx", "SV_Tempo.5"}) {
        WriteFile(folder + left, "left by a killed save");
        Age(folder + left);
    }
    WriteFile(folder + "SV_Temp.7", "a save of another copy of the program, running now");
    DiskFaults::flushes = 0;
    DiskFaults::flushesAtRename = -1;
    FileSpec_SystemCalls().flush = DiskFaults::Flush;
    DocumentWriter_Services().replaceFile = [](const std::string& from, const std::string& to) {
        DiskFaults::flushesAtRename = DiskFaults::flushes;
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? noErr : ioErr;
    };
    ASSERT_EQ(Write("SKLS", "Fresh.svx"), noErr);
    EXPECT_EQ(DiskFaults::flushesAtRename, 1) << "the new file is on the disk before it takes its name";
    EXPECT_EQ(ReadFile(folder + "Fresh.svx").substr(0, 8), "VjSV0100");
    for (const char* gone : {"SV_Temp.3", "SV_Temp.12"}) EXPECT_FALSE(Exists(folder + gone)) << gone;
    for (const char* kept : {"SV_Temp.x", "SV_Temp.4.svx", "SV_Tempo.5", "SV_Temp.7"})
        EXPECT_TRUE(Exists(folder + kept)) << kept;
    EXPECT_EQ(ReadFile(folder + "SV_Temp.7"), "a save of another copy of the program, running now");
}
