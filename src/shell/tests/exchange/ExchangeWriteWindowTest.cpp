// The writing side of the exchange matrix: each document of the corpus is opened in a document
// window as a user opens it, then written in every format and picture type the program offers
// (Save As), and as SMILES (Copy As SMILES); what the window shows is kept beside the files.
// A file of a format that no outside reader knows is opened again by the program and written as a
// molfile, to be compared atom by atom with the first. tools/exchange/check.py then reads every
// file with outside readers. Not part of the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/FileSpec.h"
#include "framework/portable/Stream.h"
#include "framework/portable/FileType.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "settings/Preferences.h"
#include "text/SVText.h"
#include "text/TextStyleSummary.h"

namespace {

constexpr int32_t kBox = 42, kOval = 48; // graphic type codes

struct Format {
    const char* suffix; // the file's name after the document's
    TypeCode type;
    bool ownReaderOnly; // no outside reader knows it: read back by the program
};

// Every type of the Save As dialog, one row each.
const Format kFormats[] = {
    {"svx", TypeCode_Make("SKLS"), true},
    {"svxml", TypeCode_Make("SvxM"), true},
    {"skm", TypeCode_Make("SK35"), true},
    {"mol", TypeCode_Make("mMOL"), false},
    {"rxn", TypeCode_Make("mRXN"), false},
    {"ct", TypeCode_Make("SvCt"), false},
    {"f1d", TypeCode_Make("SKF1"), true},
    {"f1q", TypeCode_Make("SKFQ"), true},
    {"skc", TypeCode_Make("mSKC"), true},
    {"tgf", TypeCode_Make("mTGF"), true},
    {"msm", TypeCode_Make("msiM"), true},
    {"smd", TypeCode_Make("cSmd"), true},
    {"eps", TypeCode_Make("EPST"), false},
    {"preview.eps", TypeCode_Make("EPSP"), false},
    {"wmf", TypeCode_Make("WMFL"), false},
    {"png", TypeCode_Make("PNGf"), false},
    {"gif", TypeCode_Make("GIFf"), false},
    {"bmp", TypeCode_Make("BMP "), false},
    {"tif", TypeCode_Make("TIFF"), false},
};

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Local(const std::string& host) {
    if (host.empty() || host[0] != '/') return host;
    std::string path = "Z:" + host;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The screen's grey pixels of an area as binary PGM.
void WritePgm(const std::string& path, const WindowPixels& shot, RECT area) {
    area.left = std::max<LONG>(0, area.left);
    area.top = std::max<LONG>(0, area.top);
    area.right = std::min<LONG>(shot.width, area.right);
    area.bottom = std::min<LONG>(shot.height, area.bottom);
    std::string grey;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x) {
            const uint32_t p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
            grey += static_cast<char>((((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10);
        }
    WriteText(path, "P5\n" + std::to_string(area.right - area.left) + " " + std::to_string(area.bottom - area.top) +
                        "\n255\n" + grey);
}

class ExchangeWriteWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        // The program's element table and its commands and services, as it installs them at start;
        // alerts are recorded instead of shown.
        docwin::StartDrawingTest(recorder_);
        App_InstallCommands();
        // The settings a user starts with (the PostScript header in every EPS file, the TIFF
        // options), without the window furniture that would stand in the pictures of the screen.
        Prefs_SetDefaults(Prefs_App(), true);
        Prefs_App().showRulers = 0;
        Prefs_App().showXHair = 0;
        Prefs_App().slideGuides = 0;
        Prefs_App().showFooter = 0;
        Prefs_App().checkStructure = 0;
        out_ = Local(Env("SKELVANE_EXCHANGE_OUT"));
        ASSERT_FALSE(out_.empty()) << "SKELVANE_EXCHANGE_OUT names the folder of the written files";
        CreateDirectoryA(out_.c_str(), nullptr);
    }
    void TearDown() override {
        docwin::EndDrawingTest();
    }

    static Document* Open(const std::string& path) {
        Document* document = nullptr;
        if (DocWindow_NewDocument(document, nullptr, kWindowDocument, 0) != noErr || !document) return nullptr;
        VwFileSpec spec;
        spec.SetPath(path);
        spec.SetTypeFromExtension();
        if (Document_OpenFile(document, spec, false, FileType_FromFileName(path).typeCode, true) != noErr) {
            document->ClearModified();
            DocWindow_Close(document);
            return nullptr;
        }
        DocWindow_Select(document->Port());
        document->UnselectAllQuietly();
        ShowWhole(document);
        return document;
    }

    // Shows the drawing at the screen's scale (15 twips a pixel), or smaller where it would not fit
    // in the window (its 600 x 500 pixels less the page's offset, about 215 pixels on the left, and
    // the margin of the kept picture).
    static void ShowWhole(Document* document) {
        docwin::Show(document, 15.0);
        const DRect bounds = document->CurrentDrawing()->ObjectsBounds();
        const double scale = std::max({15.0, (bounds.right - bounds.left) / 340, (bounds.bottom - bounds.top) / 300});
        if (scale > 15.0) docwin::Show(document, scale);
    }

    // What the window shows of the drawing (its objects and a margin), and the box of the widest
    // graphic (the reaction's arrow) in the same pixels.
    void KeepScreen(Document* document, const std::string& name) {
        SVDrawing* drawing = document->CurrentDrawing();
        const DRect bounds = drawing->ObjectsBounds();
        const POINT a = docwin::ClientPoint(document, DPoint{.y = bounds.top, .x = bounds.left});
        const POINT b = docwin::ClientPoint(document, DPoint{.y = bounds.bottom, .x = bounds.right});
        const RECT area{std::min(a.x, b.x) - 12, std::min(a.y, b.y) - 12, std::max(a.x, b.x) + 12,
                        std::max(a.y, b.y) + 12};
        const WindowPixels shot = Window_CapturePixels(document->Port()->window);
        WritePgm(out_ + "\\" + name + ".screen.pgm", shot, area);
        Window_SavePng(shot, out_, name + ".window");
        std::string info;
        const SVObject* widest = nullptr;
        double width = 0;
        for (const SVObject* object : drawing->KindList(SVObjectKind::Graphic)) {
            DRect box;
            object->GetBounds(box);
            if (box.right - box.left > width) {
                width = box.right - box.left;
                widest = object;
            }
        }
        if (widest) {
            DRect box;
            widest->GetBounds(box);
            const POINT p = docwin::ClientPoint(document, DPoint{.y = box.top, .x = box.left});
            const POINT q = docwin::ClientPoint(document, DPoint{.y = box.bottom, .x = box.right});
            info += "graphic " + std::to_string(std::max<LONG>(0, std::min(p.x, q.x) - area.left)) + " " +
                    std::to_string(std::max<LONG>(0, std::min(p.y, q.y) - area.top)) + " " +
                    std::to_string(std::max(p.x, q.x) - area.left) + " " +
                    std::to_string(std::max(p.y, q.y) - area.top) + "\n";
        }
        // The boxes of the atoms' labels and of the captions, each with its text.
        const auto boxOf = [&](const SVObject* object, const std::string& text) {
            DRect box;
            object->GetBounds(box);
            const POINT p = docwin::ClientPoint(document, DPoint{.y = box.top, .x = box.left});
            const POINT q = docwin::ClientPoint(document, DPoint{.y = box.bottom, .x = box.right});
            std::string shown = text;
            std::replace(shown.begin(), shown.end(), ' ', '_');
            std::replace(shown.begin(), shown.end(), '\r', '_');
            info += "label " + std::to_string(std::min(p.x, q.x) - area.left) + " " +
                    std::to_string(std::min(p.y, q.y) - area.top) + " " + std::to_string(std::max(p.x, q.x) - area.left) +
                    " " + std::to_string(std::max(p.y, q.y) - area.top) + " " + shown + "\n";
        };
        for (const SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
            const auto* atom = static_cast<const SVAtom*>(object);
            if (SVAtom::HasLabelText(atom) && atom->Label() && atom->Label()->Object())
                boxOf(atom->Label()->Object(), atom->Label()->Text());
        }
        for (const SVObject* object : drawing->KindList(SVObjectKind::Text))
            boxOf(object, static_cast<const SVText*>(object)->Characters());
        WriteText(out_ + "\\" + name + ".info", info);
    }

    // Copy As SMILES of the whole drawing.
    void WriteSmiles(Document* document, const std::string& name) {
        DeleteFileA((out_ + "\\" + name + ".smi").c_str());
        DeleteFileA((out_ + "\\" + name + ".smi.error").c_str());
        std::string bytes;
        OSErr status = noErr;
        {
            VwOutStreamString stream(bytes);
            status = Document_ExportByType(TypeCode_Make("SMI~"), Drawing_AllObjects(document->CurrentDrawing(), true),
                                           stream, 0, 0);
        }
        if (status != noErr)
            WriteText(out_ + "\\" + name + ".smi.error", "status " + std::to_string(status) + "\n");
        else
            WriteText(out_ + "\\" + name + ".smi", bytes);
    }

    // Every format; a failed write leaves the status beside the file's name.
    void WriteAll(Document* document, const std::string& name) {
        KeepScreen(document, name);
        WriteSmiles(document, name);
        for (const Format& format : kFormats) {
            const std::string path = out_ + "\\" + name + "." + format.suffix;
            for (const char* left : {"", ".error", ".back.mol", ".back.error"}) DeleteFileA((path + left).c_str());
            const OSErr status = Doc_SaveToPath(document, path, format.type, 0, 0, 0);
            if (status != noErr) {
                WriteText(path + ".error", "status " + std::to_string(status) + "\n");
                continue;
            }
            if (!format.ownReaderOnly) continue;
            ReadBack(path, format);
        }
        document->ClearModified();
    }

    // The program's own reader on a file no outside reader knows; what it read, as a molfile.
    void ReadBack(const std::string& path, const Format& format) {
        Document* back = nullptr;
        if (DocWindow_NewDocument(back, nullptr, kWindowDocument, 0) != noErr || !back) return;
        VwFileSpec spec;
        spec.SetPath(path);
        spec.SetTypeFromExtension();
        const OSErr read = Document_OpenFile(back, spec, false, format.type, true);
        if (read != noErr) {
            WriteText(path + ".back.error", "status " + std::to_string(read) + " reading it back\n");
        } else {
            const OSErr written = Doc_SaveToPath(back, path + ".back.mol", TypeCode_Make("mMOL"), 0, 0, 0);
            if (written != noErr)
                WriteText(path + ".back.error", "status " + std::to_string(written) + " writing what was read\n");
        }
        back->ClearModified();
        DocWindow_Close(back);
    }

    UiRecorder recorder_;
    std::string out_;
};

const char* const kCorpus[] = {
    "aspirin.mol", "ibuprofen.mol", "nicotine.mol", "ephedrine.mol", "sodium_acetate.mol",
    "tetramethylammonium_chloride.mol", "tempo.mol", "indole_aromatic.mol", "indole_kekule.mol", "peptide100.mol",
};

TEST_F(ExchangeWriteWindowTest, EveryCorpusDocumentIsWrittenInEveryFormat) {
    for (const char* file : kCorpus) {
        SCOPED_TRACE(file);
        Document* document = Open(std::string(SKELVANE_EXCHANGE_CORPUS) + "/" + file);
        ASSERT_NE(document, nullptr) << file;
        std::string name = file;
        name.resize(name.rfind('.'));
        WriteAll(document, name);
        docwin::CloseDocuments();
    }
}

// The reaction with its conditions above the arrow, "H2SO4" with its figures set as subscripts,
// and a caption with a superscript charge below it.
TEST_F(ExchangeWriteWindowTest, TheReactionWithCaptionsIsWrittenInEveryFormat) {
    Document* document = Open(std::string(SKELVANE_EXCHANGE_CORPUS) + "/esterification.rxn");
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const SVObject* arrow = nullptr;
    for (const SVObject* object : drawing->KindList(SVObjectKind::Graphic))
        arrow = object;
    ASSERT_NE(arrow, nullptr) << "the reaction's arrow";
    DRect box;
    arrow->GetBounds(box);
    const auto caption = [drawing](const std::string& text, DPoint at, const std::vector<int>& scripted,
                                   uint8_t face) {
        SVText* made = Drawing_CreateText(drawing, nullptr, -1);
        made->SetText(text);
        for (int position : scripted) {
            TextStyleRun run = made->StyleRuns().empty() ? TextStyleRun{} : made->StyleRuns().front();
            run.start = static_cast<int16_t>(position);
            run.face = face;
            made->ApplyStyle(run, face);
            run.start = static_cast<int16_t>(position + 1);
            run.face = 0;
            if (position + 1 < static_cast<int>(text.size())) made->ApplyStyle(run, face);
        }
        made->MoveTo(at);
        return made;
    };
    ASSERT_NE(caption("H2SO4", DPoint{.y = box.top - 200, .x = (box.left + box.right) / 2 - 330}, {1, 4}, kFaceSubscript),
              nullptr);
    ASSERT_NE(caption("cat. H+", DPoint{.y = box.bottom + 420, .x = (box.left + box.right) / 2 - 330}, {6}, kFaceSuperscript),
              nullptr);
    document->CommitPendingUndo();
    ShowWhole(document);
    WriteAll(document, "esterification");
}

// The example document (benzene and its caption) with graphics about it: a box around both and
// an oval beside them.
TEST_F(ExchangeWriteWindowTest, TheExampleDocumentWithGraphicsIsWrittenInEveryFormat) {
    Document* document = Open(SKELVANE_EXAMPLE_DOCUMENT);
    ASSERT_NE(document, nullptr);
    SVDrawing* drawing = document->CurrentDrawing();
    const DRect b = drawing->ObjectsBounds();
    SVArrow* box = Drawing_CreateGraphic(drawing, kBox);
    ASSERT_NE(box, nullptr);
    box->SetPoints(DPoint{.y = b.top - 300, .x = b.left - 300}, DPoint{.y = b.bottom + 300, .x = b.right + 300});
    SVArrow* oval = Drawing_CreateGraphic(drawing, kOval);
    ASSERT_NE(oval, nullptr);
    const double middle = (b.top + b.bottom) / 2;
    oval->SetPoints(DPoint{.y = middle, .x = b.right + 1500}, DPoint{.y = middle, .x = b.right + 900});
    document->CommitPendingUndo();
    ShowWhole(document);
    WriteAll(document, "example");
}

} // namespace
