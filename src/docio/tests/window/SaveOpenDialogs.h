// The Save and Open dialogs of the docio window tests, answered with the path a test chooses, the
// temporary files they read and write, menu commands and the window's pixels. Not part of the
// program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clipboard/ExportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "settings/Preferences.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "text/SVText.h"
#include "framework/portable/Status.h"
#include "framework/tests/WindowShot.h"
#include "shell/DocWindow.h"
#include "shell/SaveAs.h"

namespace docio_window {

// The frame's menu commands the tests send, and the bond length of the structures they draw.
constexpr WPARAM kMenuOpen = 17, kMenuSave = 21, kMenuSaveAs = 22, kMenuUndo = 48, kMenuRedo = 49, kMenuCopy = 51,
                 kMenuPaste = 52, kMenuSelectAll = 54;
constexpr double kBond = 420;

inline bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string& ChosenPath() {
    static std::string path;
    return path;
}

inline OSErr AnswerSaveDialog(const std::string&, const std::string&, VwFileSpec& spec, bool& readOnly) {
    spec.SetPath(ChosenPath());
    readOnly = false;
    return spec.SetTypeFromExtension();
}

inline OSErr AnswerOpenDialog(const std::string&, bool, VwFileSpec& chosen, bool& readOnly) {
    chosen.SetPath(ChosenPath());
    readOnly = false;
    return chosen.SetTypeFromExtension();
}

inline std::string TempPath(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// The temporary files a test writes; they are removed with it.
class WrittenFiles {
public:
    WrittenFiles() = default;
    ~WrittenFiles() {
        for (const std::string& path : paths_) DeleteFileA(path.c_str());
    }
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    // The path of a temporary file of the name, none there yet.
    std::string Path(const std::string& name) {
        const std::string path = TempPath(name);
        DeleteFileA(path.c_str());
        paths_.push_back(path);
        return path;
    }

private:
    std::vector<std::string> paths_;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs the answering Save and Open dialogs for its life and puts the earlier ones back.
class AnsweredFileDialogs {
public:
    AnsweredFileDialogs() : previousOpen_(DocWindow_OpenDialog()) {
        SaveAs_Services() = SaveAsServices{};
        SaveAs_Services().saveDialog = AnswerSaveDialog;
        DocWindow_OpenDialog() = AnswerOpenDialog;
    }
    ~AnsweredFileDialogs() {
        SaveAs_Services() = SaveAsServices{};
        DocWindow_OpenDialog() = previousOpen_;
    }
    AnsweredFileDialogs(const AnsweredFileDialogs&) = delete;
    AnsweredFileDialogs& operator=(const AnsweredFileDialogs&) = delete;

private:
    OpenDialogFunction previousOpen_;
};

// Closes every document without the question about its changes.
inline void CloseUnasked() {
    while (Document* d = Document_First()) {
        d->ClearModified();
        DocWindow_Close(d);
    }
}

// The document's window drawn afresh at full size, 600 by 500 pixels, and its pixels.
inline WindowPixels RedrawnPixels(Document& document) {
    document.CurrentDrawing()->SetScale(15.0);
    DocWindow_PageChanged(&document);
    DocWindow_LayoutScrollBars(&document, 600, 500);
    HWND window = document.Port()->window;
    document.DropOffscreenPort();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    return Window_CapturePixels(window);
}

// Dark pixels of the shot inside the document rectangle: black, or grey darker than half way to
// white (the inner part of a smooth line or glyph).
inline int InkIn(const WindowPixels& shot, Document& document, const DRect& area) {
    const Rect r = document.CurrentDrawing()->View()->DocRectToPixels(area);
    const Point origin = Port_GetOrigin(document.Port());
    int ink = 0;
    for (int y = r.top - origin.v; y < r.bottom - origin.v; ++y)
        for (int x = r.left - origin.h; x < r.right - origin.h; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const uint32_t c = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            ink += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x80;
        }
    return ink;
}

// A menu command chosen in the program's frame.
inline void FrameCommand(WPARAM command) {
    SendMessageA(App_FramePort()->window, WM_COMMAND, command, 0);
    docwin::Pump();
}

// File > Close of the only document, then File > Open of the chosen file: the document opened,
// none when the close left a document or the open made none.
inline Document* CloseAndOpenAgain() {
    constexpr WPARAM kOpen = 17, kClose = 19;
    FrameCommand(kClose);
    if (Document_First()) return nullptr;
    FrameCommand(kOpen);
    return Document_First();
}

// File > Save As of the document to the path, then File > Close and File > Open of the file: the
// document opened, none when the file was not written or the open made none.
inline Document* SaveAsAndOpenAgain(Document* document, const std::string& path) {
    constexpr WPARAM kSaveAs = 22;
    DocWindow_Select(document->Port());
    ChosenPath() = path;
    DeleteFileA(path.c_str());
    FrameCommand(kSaveAs);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    return CloseAndOpenAgain();
}

// A document window test that saves and opens through the program's frame: its menus, the
// SVXML writer and the text layout installed, alerts recorded, no questions about comments or
// structures, the file dialogs answered; every document is closed and every file it wrote
// removed afterwards.
class SaveOpenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        docwin::EnsureFrame();
        if (!Menus_Get(kMenuFile)) {
            ASSERT_TRUE(Menus_Install());
        }
        Export_InstallServices();
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        Prefs_App().promptForComment = 0;
        Prefs_App().checkStructure = 0;
        dialogs_ = std::make_unique<AnsweredFileDialogs>();
    }
    void TearDown() override {
        CloseUnasked();
        dialogs_.reset();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }

    UiRecorder recorder;
    WrittenFiles files;

private:
    std::unique_ptr<AnsweredFileDialogs> dialogs_;
};

} // namespace docio_window
