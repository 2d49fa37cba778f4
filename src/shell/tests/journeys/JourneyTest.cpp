// Journeys through the program as a user takes them: the staged Skelvane.exe started, the real
// pointer moved and the real keys typed into it (SendInput), one journey for each area: drawing
// and labelling a structure; a name converted to a structure and the structure named back;
// deleting everything and undoing it; saving, closing and opening again in both document
// formats; exporting every picture type. Each ends by comparing what the window shows with the
// program's own fresh redraw (View > Actual Size) and what the saved files hold, read back with
// the program's readers, with what was drawn. A shot of the frame at the end of each journey is
// saved under the build folder (shell-shots/journey-*.png).
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>
#include <wincodec.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/tests/journeys/SavedDocument.h"
#include "shell/tests/start/RunningProgram.h"

namespace {

using namespace running;
using journey::Contents;
using journey::ContentsOf;
using journey::OpenSaved;

// Items of the tool palette by their control ids.
constexpr int kToolLasso = 1066, kToolSolidBond = 1068, kToolText = 1071;

std::string TempFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    DeleteFileA(path.c_str());
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

double AngleOf(double dx, double dy) { return std::atan2(dy, dx) * 180.0 / 3.14159265358979323846; }

double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// A picture file decoded by the system's imaging component (PNG, GIF, TIFF, BMP); empty when it
// cannot be read.
WindowPixels DecodePicture(const std::string& path) {
    WindowPixels out;
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return out;
    std::wstring wide(path.begin(), path.end());
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0, height = 0;
    if (SUCCEEDED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                        0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&width, &height)) && width > 0 && height > 0) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                            reinterpret_cast<BYTE*>(pixels.data())))) {
            // Transparent pixels are the white page.
            for (uint32_t& p : pixels)
                if ((p >> 24) == 0) p = 0xFFFFFF;
            out.width = static_cast<int>(width);
            out.height = static_cast<int>(height);
            out.pixels = std::move(pixels);
        }
    }
    if (converter) converter->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    factory->Release();
    return out;
}

// A Windows metafile (placeable or plain) played into a white bitmap of its own proportions,
// 400 pixels wide; empty when it cannot be read.
WindowPixels PlayMetafile(const std::string& path) {
    WindowPixels out;
    std::string bytes = journey::FileBytes(path);
    int width = 400, height = 400;
    if (bytes.size() > 22 && static_cast<unsigned char>(bytes[0]) == 0xD7 && static_cast<unsigned char>(bytes[1]) == 0xCD) {
        auto word = [&](size_t at) {
            return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
        };
        const int w = word(10) - word(6), h = word(12) - word(8);
        if (w > 0 && h > 0) height = std::max(1, width * h / w);
        bytes.erase(0, 22);
    }
    HENHMETAFILE picture = SetWinMetaFileBits(static_cast<UINT>(bytes.size()),
                                              reinterpret_cast<const BYTE*>(bytes.data()), nullptr, nullptr);
    if (!picture) return out;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, picture, &all);
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    out.width = width;
    out.height = height;
    out.pixels.assign(px, px + static_cast<size_t>(width) * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteEnhMetaFile(picture);
    return out;
}

// The host's path of a file of the prefix, for a program of the host.
std::string UnixPath(const std::string& path) {
    using ToUnix = char* (*)(const WCHAR*);
    const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(found));
    if (!toUnix) return {};
    const std::wstring wide(path.begin(), path.end());
    char* unix = toUnix(wide.c_str());
    if (!unix) return {};
    std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Ghostscript of the host renders the PostScript file to a PNG file at the resolution; false
// when it is not installed or wrote nothing.
bool RenderPostScript(const std::string& eps, const std::string& png, int dpi) {
    const char* gs = "Z:\\usr\\bin\\gs";
    if (!Exists(gs)) return false;
    std::string command = "\"" + std::string(gs) + "\" -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r" +
                          std::to_string(dpi) + " -sOutputFile=" + UnixPath(png) + " " + UnixPath(eps);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    WaitForSingleObject(pi.hProcess, kStepTimeoutMs);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return WaitUntil([&] { return Exists(png); }, 5000);
}

// The cells of a grid over the ink of a picture that hold ink, as a row of 0 and 1, for
// comparing two pictures of the same drawing made at different resolutions.
std::string InkGrid(const WindowPixels& picture, int cells) {
    const RECT box = InkBounds(picture);
    std::string grid;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            const RECT cell{box.left + (box.right - box.left) * column / cells, box.top + (box.bottom - box.top) * row / cells,
                            box.left + (box.right - box.left) * (column + 1) / cells,
                            box.top + (box.bottom - box.top) * (row + 1) / cells};
            grid += InkCount(picture, cell) > 0 ? '1' : '0';
        }
    return grid;
}

double Aspect(const RECT& r) { return r.bottom > r.top ? double(r.right - r.left) / double(r.bottom - r.top) : 0.0; }

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        // Each journey starts as a new user does: the window test programs that ran before in
        // this Wine prefix leave preferences behind (palettes shown over the page, another tool).
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        ASSERT_TRUE(SaveRestoredPlacement("0,0,1000,760"));
        const std::string program = ProgramPath();
        ASSERT_TRUE(Exists(program)) << program;
        std::string commandLine = "\"" + program + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        const std::string folder = program.substr(0, program.find_last_of('\\'));
        ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.c_str(), &si, &pi_));
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND w : TopWindows(pi_.dwProcessId))
                    if (ClassOf(w) == "VHWFrame" && TitleOf(w) == "Skelvane Quellon") frame_ = w;
                return frame_ != nullptr;
            },
            kStartTimeoutMs))
            << "no frame window";
        client_ = FindWindowExA(frame_, nullptr, "MDIClient", nullptr);
        ASSERT_NE(client_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return DocumentWindow("Untitled Document-1") != nullptr; }, kDocumentTimeoutMs))
            << "no untitled document" << AlertNote();
        document_ = DocumentWindow("Untitled Document-1");
        SetWindowPos(frame_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_TRUE(WaitUntilKeysReach(pi_.hProcess, frame_)) << "the frame never had the keyboard" << WindowsNote();
        // The palettes are laid out once start-up has gone idle.
        ASSERT_TRUE(WaitUntil([&] { return ToolItem(kToolText) != nullptr; }, kDocumentTimeoutMs)) << "no tool palette";
        SettledPixels(document_);
    }

    void TearDown() override {
        if (HasFailure())
            Window_SavePng(ScreenPixels(GetDesktopWindow()), SKELVANE_SHELL_SHOTS,
                           std::string("journey-failed-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (pi_.hProcess) {
            Quit();
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        // The files of a failed journey stay in the prefix's temporary folder to be looked at.
        if (!HasFailure())
            for (const std::string& path : files_) DeleteFileA(path.c_str());
        CoUninitialize();
    }

    // File > Exit; every question about unsaved changes is answered No, and the program ends by
    // itself with code 0.
    void Quit() {
        PostMessageA(frame_, WM_CLOSE, 0, 0);
        const bool ended = WaitUntil(
            [&] {
                if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0) return true;
                for (HWND w : Dialogs(pi_.dwProcessId)) {
                    const Dialog d = DialogOf(w);
                    HWND answer = d.Button("No") ? d.Button("No") : d.Button("Don't Save");
                    if (!answer) answer = d.Button("Cancel"); // a file dialog left open
                    if (answer) PostMessageA(answer, BM_CLICK, 0, 0);
                }
                return false;
            },
            kExitTimeoutMs);
        EXPECT_TRUE(ended) << "the program did not end" << WindowsNote();
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        EXPECT_EQ(code, 0u);
    }

    HWND DocumentWindow(const std::string& title) const {
        return FindWindowExA(client_, nullptr, "VHWDocument", title.c_str());
    }

    // An item of the tool palette, wherever the palette lies (docked in the frame or floating).
    HWND ToolItem(int id) const {
        for (HWND top : TopWindows(pi_.dwProcessId)) {
            HWND item = FindDescendant(top, [id](HWND w) { return GetDlgCtrlID(w) == id && ClassOf(w) == "Static"; });
            if (item && IsWindowVisible(item)) return item;
        }
        return nullptr;
    }

    void ChooseTool(int id) {
        HWND item = ToolItem(id);
        ASSERT_NE(item, nullptr) << "tool " << id;
        Click(CentreOf(item));
        // A selection the tool is chosen over stays, and its frame's dashes march on.
        SettleAroundSelection();
    }

    // A point of the document window's client area on the screen.
    POINT At(int x, int y) const { return OnScreen(document_, x, y); }
    POINT ClientPoint(POINT screen) const {
        ScreenToClient(document_, &screen);
        return screen;
    }

    // The text of an alert of the program in front (a dialog with an OK button), or nothing.
    std::string AlertNote() const {
        for (HWND w : Dialogs(pi_.dwProcessId)) {
            const Dialog d = DialogOf(w);
            if (d.Button("OK")) return "; an alert says: " + d.text;
        }
        return {};
    }

    // The program's visible windows and their children, for a failure's message.
    std::string WindowsNote() const {
        std::string note = "; windows:";
        for (HWND w : TopWindows(pi_.dwProcessId)) {
            note += "\n  " + ClassOf(w) + " \"" + TitleOf(w) + "\"";
            FindDescendant(w, [&](HWND c) {
                if (IsWindowVisible(c) && ClassOf(c) != "Static")
                    note += " [" + ClassOf(c) + " " + std::to_string(GetDlgCtrlID(c)) + " \"" + TitleOf(c) + "\"]";
                return false;
            });
        }
        HWND focus = nullptr;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(0, &info)) focus = info.hwndFocus;
        note += "\n  focus: " + (focus ? ClassOf(focus) + " \"" + TitleOf(focus) + "\"" : std::string("none"));
        Window_SavePng(ScreenPixels(GetDesktopWindow()), SKELVANE_SHELL_SHOTS, "journey-failure-screen");
        return note;
    }

    // A menu of the menu bar and an item of it chosen by their underlined letters (Alt, the
    // menu's letter, the item's letter), as the keyboard reaches the menus.
    void ChooseFromMenu(char menu, char item) {
        PressKey(static_cast<WORD>(menu), {VK_MENU});
        Sleep(300);
        PressKey(static_cast<WORD>(item));
        SettleAroundSelection();
    }

    // Waits until the document window has painted the last input.
    WindowPixels Settle() { return SettledPixels(document_); }

    // The same with a selection shown: its frame's dashes march on while the window is still.
    WindowPixels SettleAroundSelection() { return SettledPixels(document_, kStepTimeoutMs, 600); }

    // What the window shows is what the program draws afresh of the document: the pixels before
    // and after View > Actual Size (F5, which redraws the whole window from the document) agree.
    // The pointer rests on the status bar.
    void PointerOffThePage() {
        HWND bar = FindWindowExA(frame_, nullptr, "msctls_statusbar32", nullptr);
        GlideTo(bar ? CentreOf(bar) : POINT{5, 5});
    }

    // The pointer is taken off the page first, so that no object under it is highlighted.
    void ExpectShowsItsRedraw(const std::string& step) {
        PointerOffThePage();
        const WindowPixels shown = Settle();
        PressKey(VK_F5);
        const WindowPixels redrawn = Settle();
        const int differ = DifferentPixels(shown, redrawn);
        EXPECT_EQ(differ, 0) << step << ": the window showed something other than the document's redraw";
        if (differ) {
            Window_SavePng(shown, SKELVANE_SHELL_SHOTS, "journey-" + step + "-shown");
            Window_SavePng(redrawn, SKELVANE_SHELL_SHOTS, "journey-" + step + "-redrawn");
        }
    }

    void EndShot(const std::string& name) {
        SettledPixels(document_);
        EXPECT_TRUE(Window_SavePng(ScreenPixels(frame_), SKELVANE_SHELL_SHOTS, "journey-" + name));
    }

    // The file-name box of a file dialog: the edit of its name combo box (cmb13) or its plain
    // name edit (edt1).
    static bool IsFileNameBox(HWND c) {
        return ClassOf(c) == "Edit" && (GetDlgCtrlID(c) == 0x47c || GetDlgCtrlID(c) == 0x480) && IsWindowVisible(c);
    }

    // The file dialog in front, found by its file-name box; none within the time.
    HWND WaitForFileDialog() {
        HWND found = nullptr;
        WaitUntil([&] {
            for (HWND w : Dialogs(pi_.dwProcessId))
                if (FindDescendant(w, [](HWND c) { return IsFileNameBox(c); })) {
                    found = w;
                    return true;
                }
            return false;
        });
        return found;
    }

    // Types the path into the file dialog's name box, replacing what it proposes (Save As
    // proposes a name, Open none), and presses Return.
    void AnswerFileDialog(HWND dialog, const std::string& path, bool proposesName) {
        HWND name = FindDescendant(dialog, IsFileNameBox);
        ASSERT_NE(name, nullptr);
        char text[MAX_PATH] = {};
        const auto nameText = [&] {
            DWORD_PTR length = 0; // an edit of another process answers its text only when asked
            text[0] = '\0';
            SendMessageTimeoutA(name, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                                &length);
            return std::string(text);
        };
        // The dialog puts its proposed name into the box as it starts (and the program again once
        // it has chosen the type): keys typed before then land beside the proposal, which then
        // takes the place of the selection. The user types once the dialog waits for them.
        WaitForInputIdle(pi_.hProcess, kStepTimeoutMs);
        std::string proposed;
        WaitUntil([&] {
            const std::string now = nameText();
            const bool settled = (!proposesName || !now.empty()) && now == proposed;
            proposed = now;
            return settled;
        });
        Click(CentreOf(name));
        PressKey(VK_END);
        PressKey(VK_HOME, {VK_SHIFT});
        TypeText(path);
        ASSERT_TRUE(WaitUntil([&] { return nameText() == path; }))
            << "the name box holds \"" << text << "\", not what was typed" << WindowsNote();
        PressKey(VK_RETURN);
    }

    // File > Save As (Shift+Ctrl+S) to the path; the alerts shown on the way (the warning that a
    // picture keeps no chemistry) are answered OK and their texts answered. Fails when no file
    // is written.
    std::vector<std::string> SaveAs(const std::string& path) {
        files_.push_back(path);
        DeleteFileA(path.c_str());
        PressKey('S', {VK_CONTROL, VK_SHIFT});
        HWND dialog = WaitForFileDialog();
        EXPECT_NE(dialog, nullptr) << "no Save As dialog" << WindowsNote();
        if (!dialog) return {};
        AnswerFileDialog(dialog, path, true);
        std::vector<std::string> alerts;
        const bool written = WaitUntil([&] {
            for (HWND w : Dialogs(pi_.dwProcessId)) {
                const Dialog d = DialogOf(w);
                if (HWND ok = d.Button("OK"); ok && w != dialog) {
                    alerts.push_back(d.text);
                    Click(CentreOf(ok));
                    WaitUntil([&] { return !IsWindow(w) || !IsWindowVisible(w); }, 5000);
                }
            }
            return Exists(path) && Dialogs(pi_.dwProcessId).empty();
        });
        EXPECT_TRUE(written) << "Save As wrote no " << path << AlertNote();
        Settle();
        return alerts;
    }

    // File > Open (Ctrl+O) of the path: the document window it opens, none within the time.
    HWND Open(const std::string& path) {
        PressKey('O', {VK_CONTROL});
        HWND dialog = WaitForFileDialog();
        EXPECT_NE(dialog, nullptr) << "no Open dialog" << WindowsNote();
        if (!dialog) return nullptr;
        AnswerFileDialog(dialog, path, false);
        HWND opened = nullptr;
        WaitUntil([&] { return (opened = DocumentWindow(FileName(path))) != nullptr; }, kDocumentTimeoutMs);
        EXPECT_NE(opened, nullptr) << "no window for " << path << AlertNote();
        if (opened) {
            document_ = opened;
            Settle();
        }
        return opened;
    }

    // File > Close (Ctrl+W) of the front document, which holds no unsaved changes.
    void CloseFront() {
        HWND closing = document_;
        PressKey('W', {VK_CONTROL});
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(closing); })) << "Ctrl+W left the document open" << AlertNote();
    }

    // The end of the bond ink that leaves from along the direction, in client pixels of the
    // document window: where the bond tool put the bond's other atom.
    POINT InkEnd(const WindowPixels& shot, POINT from, double dx, double dy, int within = 200) const {
        const double length = std::hypot(dx, dy);
        dx /= length, dy /= length;
        POINT last = from;
        int gap = 0;
        for (int step = 4; step < within && gap < 4; ++step) {
            const POINT p{from.x + static_cast<LONG>(std::lround(dx * step)), from.y + static_cast<LONG>(std::lround(dy * step))};
            if (InkNear(shot, p, 1) > 0) {
                last = p;
                gap = 0;
            } else {
                ++gap;
            }
        }
        return last;
    }

    // Draws a bond with the bond tool by dragging from the client point along the direction, and
    // answers where its other atom is drawn.
    POINT DrawBond(POINT from, double dx, double dy) {
        Drag(At(from.x, from.y), At(from.x + static_cast<int>(dx), from.y + static_cast<int>(dy)));
        PointerOffThePage(); // an atom under the pointer is highlighted
        const WindowPixels shot = Settle();
        return InkEnd(shot, from, dx, dy);
    }

    // Hovers the pointer over the client point and types the key, as a user labels an atom.
    void TypeOver(POINT at, const std::string& keys) {
        GlideTo(At(at.x, at.y));
        Settle();
        TypeText(keys);
        Settle();
    }

    // Three carbons in a chain, the last labelled by typing "o" over it: ethanol. The atoms'
    // client points, in drawing order.
    std::vector<POINT> DrawEthanol() {
        ChooseTool(kToolSolidBond);
        const POINT a{260, 220};
        const POINT b = DrawBond(a, 60, -35);
        const POINT c = DrawBond(b, 60, 35);
        const int unlabelled = InkNear(Settle(), c, 12);
        TypeOver(c, "o");
        PointerOffThePage();
        EXPECT_GT(InkNear(Settle(), c, 12), unlabelled + 10) << "the label is drawn at the chain's end";
        return {a, b, c};
    }

    // The screen shows a bond between each pair of points and ink at the label.
    void ExpectInkAlong(const WindowPixels& shot, const std::vector<std::pair<POINT, POINT>>& bonds) const {
        for (const auto& [p, q] : bonds) {
            const POINT middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
            EXPECT_GT(InkNear(shot, middle, 2), 0) << "a bond is drawn through " << middle.x << "," << middle.y;
        }
    }

    // The saved structure has the drawn geometry: the angle of every bond in the file is the one
    // on the screen (the document's y grows downwards as the window's does).
    static void ExpectBondAngles(const Contents& saved, const std::vector<POINT>& atoms) {
        ASSERT_EQ(saved.atomPositions.size(), atoms.size());
        for (size_t i = 1; i < atoms.size(); ++i) {
            const DPoint& p = saved.atomPositions[i - 1];
            const DPoint& q = saved.atomPositions[i];
            const double file = AngleOf(q.x - p.x, q.y - p.y);
            const double screen = AngleOf(atoms[i].x - atoms[i - 1].x, atoms[i].y - atoms[i - 1].y);
            EXPECT_LT(AngleBetween(file, screen), 6.0) << "bond " << i << ": " << file << " in the file, " << screen
                                                       << " on the screen";
        }
    }

    PROCESS_INFORMATION pi_{};
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    HWND document_ = nullptr;
    std::vector<std::string> files_;
};

// Two bonds dragged with the bond tool and "o" typed over the chain's end: the window shows the
// chain and its OH label as the program redraws it, and the saved file holds ethanol with the
// drawn angles.
TEST_F(Journey, DrawsAndLabelsAStructure) {
    const std::vector<POINT> atoms = DrawEthanol();
    const WindowPixels shot = Settle();
    ExpectInkAlong(shot, {{atoms[0], atoms[1]}, {atoms[1], atoms[2]}});
    ExpectShowsItsRedraw("draw");

    const std::string path = TempFile("journey-draw.svx");
    EXPECT_TRUE(SaveAs(path).empty()) << "a native save asks nothing";
    EXPECT_NE(DocumentWindow("journey-draw.svx"), nullptr) << "the window takes the file's name";
    auto saved = OpenSaved(path);
    ASSERT_NE(saved, nullptr);
    const Contents contents = ContentsOf(*saved);
    EXPECT_EQ(contents.labels, (std::vector<std::string>{"", "", "OH"}));
    EXPECT_EQ(contents.bondOrders, (std::vector<int>{1, 1}));
    EXPECT_EQ(contents.formula, "C2H6O");
    ExpectBondAngles(contents, atoms);
    EndShot("draw-and-label");
}

// A name typed as a caption with the text tool, the caption clicked with the lasso, Structure >
// Convert Name to Structure and then Convert Structure to Name on what the first left selected
// (the new structure), each chosen from the menus with the keyboard: the structure is drawn, its
// name comes back as a caption, no alert is shown, and the saved SVXML file holds cyclohexanol,
// the typed caption and the name given back.
TEST_F(Journey, ConvertsANameAndNamesItBack) {
    ChooseTool(kToolText);
    Click(At(120, 90));
    Settle();
    TypeText("cyclohexanol");
    const WindowPixels typed = Settle();
    EXPECT_GT(InkNear(typed, POINT{160, 90}, 40), 20) << "the typed caption is drawn";
    // The lasso ends the typing; a click on the caption selects it in the document window.
    ChooseTool(kToolLasso);
    Click(At(135, 92));
    const int before = InkCount(Settle());
    ChooseFromMenu('S', 'C'); // Structure > Convert Name to Structure
    ASSERT_TRUE(WaitUntil([&] { return InkCount(SettleAroundSelection()) > before + 100 || !AlertNote().empty(); }))
        << "no structure was drawn";
    ASSERT_EQ(AlertNote(), "") << "Convert Name to Structure";
    const int converted = InkCount(SettleAroundSelection());
    ChooseFromMenu('S', 'S'); // Structure > Convert Structure to Name
    // The naming engine's notice stands over the window for two seconds on the first naming of a
    // run, and its text is ink too: the name counts once the notice has gone.
    const auto noticeShown = [&] {
        for (HWND w : TopWindows(pi_.dwProcessId))
            if (TitleOf(w).rfind("Systematic names are generated", 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] {
        return (!noticeShown() && InkCount(SettleAroundSelection()) > converted + 20) || !AlertNote().empty();
    })) << "no name was drawn";
    ASSERT_EQ(AlertNote(), "") << "Convert Structure to Name warns about nothing in a structure it made";
    // A click on empty paper ends the selection, whose marching frame no two shots would agree on.
    Click(At(600, 480));
    ExpectShowsItsRedraw("name");

    const std::string path = TempFile("journey-name.svxml");
    EXPECT_TRUE(SaveAs(path).empty());
    auto saved = OpenSaved(path);
    ASSERT_NE(saved, nullptr);
    const Contents contents = ContentsOf(*saved);
    EXPECT_EQ(journey::Sorted(contents.labels), (std::vector<std::string>{"", "", "", "", "", "", "OH"}));
    EXPECT_EQ(contents.bondOrders, (std::vector<int>(7, 1)));
    // The namer starts the name it gives with a capital.
    EXPECT_EQ(journey::Sorted(contents.captions), (std::vector<std::string>{"Cyclohexanol", "cyclohexanol"}));
    EXPECT_EQ(journey::FileBytes(path).find("Warning="), std::string::npos) << "no object carries a warning";
    EndShot("name-and-back");
}

// Acetone drawn (a bond made double by typing "2" over it, "o" typed over its end), then Edit >
// Select All, Delete and Edit > Undo: the page is empty after the delete, the structure is drawn
// again after the undo, and the file saved after the undo holds what the file saved before the
// delete held, atom by atom.
TEST_F(Journey, DeletesEverythingAndUndoesIt) {
    ChooseTool(kToolSolidBond);
    const POINT a{240, 250};
    const POINT b = DrawBond(a, 55, -32);
    const POINT c = DrawBond(b, 55, 32);
    const POINT d = DrawBond(b, 0, -64);
    TypeOver(POINT{(b.x + d.x) / 2, (b.y + d.y) / 2}, "2");
    TypeOver(d, "o");
    const WindowPixels drawn = Settle();
    const std::vector<std::pair<POINT, POINT>> bonds{{a, b}, {b, c}, {b, d}};
    ExpectInkAlong(drawn, bonds);
    const std::string beforePath = TempFile("journey-before-delete.svx");
    SaveAs(beforePath);
    auto before = OpenSaved(beforePath);
    ASSERT_NE(before, nullptr);
    const Contents expected = ContentsOf(*before);
    ASSERT_EQ(expected.formula, "C3H6O");

    PressKey('A', {VK_CONTROL});
    SettleAroundSelection();
    PressKey(VK_DELETE);
    const RECT around{a.x - 20, d.y - 20, c.x + 20, a.y + 20};
    EXPECT_TRUE(WaitUntil([&] { return InkCount(Settle(), around) == 0; })) << "the deleted structure stays drawn";
    ExpectShowsItsRedraw("delete");

    PressKey('Z', {VK_CONTROL});
    EXPECT_TRUE(WaitUntil([&] { return InkCount(SettleAroundSelection(), around) > 0; }))
        << "the undone delete is not drawn";
    ExpectInkAlong(SettleAroundSelection(), bonds);
    // The undo gives the selection back; a click with the lasso on empty paper ends it and its
    // marching frame.
    ChooseTool(kToolLasso);
    Click(At(600, 480));
    ExpectShowsItsRedraw("undo");

    const std::string afterPath = TempFile("journey-after-undo.svx");
    SaveAs(afterPath);
    auto after = OpenSaved(afterPath);
    ASSERT_NE(after, nullptr);
    const Contents restored = ContentsOf(*after);
    EXPECT_EQ(restored.labels, expected.labels);
    EXPECT_EQ(restored.bondOrders, expected.bondOrders);
    EXPECT_EQ(restored.formula, expected.formula);
    ASSERT_EQ(restored.atomPositions.size(), expected.atomPositions.size());
    for (size_t i = 0; i < expected.atomPositions.size(); ++i) {
        EXPECT_NEAR(restored.atomPositions[i].x, expected.atomPositions[i].x, 1e-6) << "atom " << i;
        EXPECT_NEAR(restored.atomPositions[i].y, expected.atomPositions[i].y, 1e-6) << "atom " << i;
    }
    EndShot("delete-and-undo");
}

// Ethanol drawn, saved with File > Save As as SVX and then as SVXML, closed with File > Close and
// each file opened with File > Open: both windows show the drawing as it was (the same ink, the
// same size) and as the program redraws it, and both files hold the drawing.
TEST_F(Journey, SavesClosesAndOpensBothFormats) {
    const std::vector<POINT> atoms = DrawEthanol();
    PointerOffThePage();
    const WindowPixels drawn = Settle();
    const RECT around{atoms[0].x - 40, atoms[1].y - 40, atoms[2].x + 40, atoms[0].y + 40};
    const RECT drawnInk = InkBounds(drawn, around);
    ASSERT_GT(drawnInk.right, drawnInk.left);
    const int drawnCount = InkCount(drawn, drawnInk);

    const std::vector<std::string> paths{TempFile("journey-saved.svx"), TempFile("journey-saved.svxml")};
    for (const std::string& path : paths) EXPECT_TRUE(SaveAs(path).empty()) << path;
    EXPECT_NE(DocumentWindow(FileName(paths.back())), nullptr) << "the window takes the last file's name";
    CloseFront();

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto saved = OpenSaved(path);
        ASSERT_NE(saved, nullptr);
        const Contents contents = ContentsOf(*saved);
        EXPECT_EQ(contents.labels, (std::vector<std::string>{"", "", "OH"}));
        EXPECT_EQ(contents.formula, "C2H6O");
        ExpectBondAngles(contents, atoms);

        ASSERT_NE(Open(path), nullptr);
        PointerOffThePage();
        const WindowPixels shown = Settle();
        // The document opens where it was drawn in its window.
        const RECT ink = InkBounds(shown, around);
        EXPECT_EQ(ink.left, drawnInk.left);
        EXPECT_EQ(ink.top, drawnInk.top);
        EXPECT_EQ(ink.right, drawnInk.right);
        EXPECT_EQ(ink.bottom, drawnInk.bottom);
        EXPECT_NEAR(InkCount(shown, ink), drawnCount, drawnCount / 10 + 2) << "the drawing's ink";
        ExpectShowsItsRedraw("open-" + FileName(path));
        if (path != paths.back()) CloseFront();
    }
    EndShot("save-close-open");
}

// Three bonds (one horizontal) and an OH label, saved with File > Save As as every picture type
// the dialog offers: each asks once whether to go on without the chemistry, and each picture
// holds the drawing as the window shows it (its proportions and where its ink lies).
class PictureJourney : public Journey {
protected:
    // The drawing on the screen: its atoms and the part of the window around it.
    void Draw() {
        ChooseTool(kToolSolidBond);
        const POINT a{240, 240};
        const POINT b = DrawBond(a, 60, 0);
        // Bonds are drawn at fixed angles (steps of 30 degrees) and lengths.
        const POINT c = DrawBond(b, 30, -52);
        const POINT d = DrawBond(b, 30, 52);
        const int unlabelled = InkNear(Settle(), c, 12);
        TypeOver(c, "o");
        PointerOffThePage();
        EXPECT_GT(InkNear(Settle(), c, 12), unlabelled + 10) << "the label is drawn";
        area_ = RECT{a.x - 30, c.y - 30, std::max(c.x, d.x) + 40, d.y + 30};
        screen_ = Settle();
        screenInk_ = InkBounds(screen_, area_, kEdgeInk);
        ASSERT_GT(screenInk_.right, screenInk_.left);
    }
    // The picture shows the drawing of the screen.
    void ExpectPictureOfTheScreen(const WindowPixels& picture, const std::string& what) const {
        ASSERT_FALSE(picture.pixels.empty()) << what << " could not be read";
        const RECT ink = InkBounds(picture, RECT{}, kEdgeInk);
        ASSERT_GT(ink.right, ink.left) << what << " holds no ink";
        EXPECT_NEAR(Aspect(ink), Aspect(screenInk_), Aspect(screenInk_) * 0.12) << what << ": proportions";
        WindowPixels crop;
        crop.width = screen_.width;
        crop.height = screen_.height;
        crop.pixels.assign(screen_.pixels.size(), 0xFFFFFF);
        for (int y = screenInk_.top; y < screenInk_.bottom; ++y)
            for (int x = screenInk_.left; x < screenInk_.right; ++x)
                crop.pixels[size_t(y) * crop.width + x] = screen_.pixels[size_t(y) * screen_.width + x];
        // A cell the ink only touches at its edge may go either way at another resolution; a
        // missing bond or label empties more.
        const std::string inPicture = InkGrid(picture, 3), onScreen = InkGrid(crop, 3);
        int differ = 0;
        for (size_t i = 0; i < inPicture.size(); ++i) differ += inPicture[i] != onScreen[i];
        EXPECT_LE(differ, 2) << what << ": where the ink lies, " << inPicture << " in the picture, " << onScreen
                             << " on the screen";
    }

    // The proportions take in the grey of smooth edges: at the screen's size a pixel more or less
    // at one side changes them by some 2 %.
    static constexpr uint32_t kEdgeInk = 0xC0;
    RECT area_{};
    WindowPixels screen_;
    RECT screenInk_{};
};

TEST_F(PictureJourney, ExportsEachPictureType) {
    Draw();
    for (const char* extension : {"png", "gif", "tif", "bmp"}) {
        SCOPED_TRACE(extension);
        const std::string path = TempFile(std::string("journey-picture.") + extension);
        const std::vector<std::string> alerts = SaveAs(path);
        EXPECT_EQ(alerts.size(), 1u) << "one warning that the picture keeps no chemistry";
        const WindowPixels picture = DecodePicture(path);
        ExpectPictureOfTheScreen(picture, extension);
        Window_SavePng(picture, SKELVANE_SHELL_SHOTS, std::string("journey-export-") + extension);
    }
    EXPECT_EQ(TitleOf(document_).rfind("Untitled Document-1", 0), 0u)
        << "an export leaves the document's name: " << TitleOf(document_);
    // A metafile keeps the whole drawing: no warning, and the document takes its name.
    const std::string metafile = TempFile("journey-picture.wmf");
    EXPECT_TRUE(SaveAs(metafile).empty());
    const WindowPixels played = PlayMetafile(metafile);
    ExpectPictureOfTheScreen(played, "wmf");
    Window_SavePng(played, SKELVANE_SHELL_SHOTS, "journey-export-wmf");
    EXPECT_EQ(TitleOf(document_).rfind("journey-picture.wmf", 0), 0u) << TitleOf(document_);
    ExpectShowsItsRedraw("export");
    EndShot("export");
}

TEST_F(PictureJourney, ExportsPostScriptWithEveryBond) {
    Draw();
    const std::string path = TempFile("journey-picture.eps");
    EXPECT_EQ(SaveAs(path).size(), 1u);
    const std::string bytes = journey::FileBytes(path);
    EXPECT_TRUE(bytes.rfind("%!PS-Adobe", 0) == 0 || bytes.rfind("\xC5\xD0\xD3\xC6", 0) == 0)
        << "PostScript, plain or with its binary header";
    const std::string rendered = TempFile("journey-picture-eps.png");
    files_.push_back(rendered);
    if (!RenderPostScript(path, rendered, 96)) GTEST_SKIP() << "no Ghostscript to render the PostScript";
    const WindowPixels picture = DecodePicture(rendered);
    ExpectPictureOfTheScreen(picture, "eps");
    Window_SavePng(picture, SKELVANE_SHELL_SHOTS, "journey-export-eps-rendered");
    EndShot("export-eps");
}

} // namespace

// Ethanol drawn, Edit > Select All and Copy (Ctrl+A, Ctrl+C): another program (this test) finds
// the program's data object on the OLE clipboard offering the interchange data, the embedding
// source, the object descriptor and a metafile picture, and the interchange data holds ethanol.
// A new document (Ctrl+N) and Paste (Ctrl+V) then show the structure, as the program redraws it.
class ClipboardJourney : public Journey {
protected:
    // The formats and their bytes (global memory) or storage as another program reads them.
    static std::string GlobalBytes(IDataObject* data, CLIPFORMAT format) {
        FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&asked, &medium) != S_OK) return std::string();
        std::string bytes;
        if (medium.tymed == TYMED_HGLOBAL)
            if (const char* at = static_cast<const char*>(GlobalLock(medium.hGlobal))) {
                bytes.assign(at, GlobalSize(medium.hGlobal));
                GlobalUnlock(medium.hGlobal);
            }
        ReleaseStgMedium(&medium);
        return bytes;
    }
};

TEST_F(ClipboardJourney, CopiesToAnotherProgramAndPastesInAnotherWindow) {
    DrawEthanol();
    PressKey('A', {VK_CONTROL});
    SettleAroundSelection();
    PressKey('C', {VK_CONTROL});
    SettleAroundSelection(); // the copied selection stays

    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        IDataObject* data = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            if (data) data->Release();
            data = nullptr;
            return SUCCEEDED(OleGetClipboard(&data)) && data &&
                   !GlobalBytes(data, static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format")))
                        .empty();
        })) << "the copy put no interchange data on the clipboard";
        const CLIPFORMAT native = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format"));
        const CLIPFORMAT embed = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source"));
        const CLIPFORMAT descriptor = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor"));
        for (const auto& [format, medium] : {std::pair<CLIPFORMAT, DWORD>{native, TYMED_HGLOBAL}, {embed, TYMED_ISTORAGE},
                                             {descriptor, TYMED_HGLOBAL}, {CF_METAFILEPICT, TYMED_MFPICT}}) {
            FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, medium};
            EXPECT_EQ(data->QueryGetData(&asked), S_OK) << "format " << format;
        }
        // The interchange data is the copied ethanol.
        const std::string bytes = GlobalBytes(data, native);
        EXPECT_EQ(bytes.substr(0, 8), "VjSV0100");
        const std::string path = TempFile("journey-clipboard.svx");
        files_.push_back(path);
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        auto copied = OpenSaved(path);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(ContentsOf(*copied).formula, "C2H6O");
        // The object descriptor names the drawing's class and user type.
        const std::string block = GlobalBytes(data, descriptor);
        ASSERT_GE(block.size(), 52u);
        EXPECT_NE(block.find(std::string("V\0H\0 \0S\0k\0e\0l\0v\0a\0n\0e\0 \0D\0r\0a\0w\0i\0n\0g\0", 38)), std::string::npos);
        // The picture is a metafile picture with something drawn in it.
        FORMATETC picture{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
        STGMEDIUM medium{};
        ASSERT_EQ(data->GetData(&picture, &medium), S_OK);
        const auto* header = static_cast<const METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
        ASSERT_NE(header, nullptr);
        EXPECT_GT(header->xExt, 0);
        EXPECT_GT(GetMetaFileBitsEx(header->hMF, 0, nullptr), 100u);
        GlobalUnlock(medium.hMetaFilePict);
        ReleaseStgMedium(&medium);
        data->Release();
    }
    OleUninitialize();

    PressKey('N', {VK_CONTROL});
    // The copy's own document takes no number of the user's untitled documents.
    HWND second = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (second = DocumentWindow("Untitled Document-2")) != nullptr; }, kDocumentTimeoutMs))
        << "Ctrl+N made no second untitled document" << AlertNote();
    document_ = second;
    const int empty = InkCount(Settle());
    PressKey('V', {VK_CONTROL});
    ASSERT_TRUE(WaitUntil([&] { return InkCount(SettleAroundSelection()) > empty + 50 || !AlertNote().empty(); }))
        << "nothing was pasted";
    EXPECT_EQ(AlertNote(), "");
    ChooseTool(kToolLasso);
    Click(At(600, 480));
    ExpectShowsItsRedraw("paste");
    const std::string path = TempFile("journey-pasted.svx");
    EXPECT_TRUE(SaveAs(path).empty());
    auto saved = OpenSaved(path);
    ASSERT_NE(saved, nullptr);
    const Contents contents = ContentsOf(*saved);
    EXPECT_EQ(contents.formula, "C2H6O");
    EXPECT_EQ(journey::Sorted(contents.labels), (std::vector<std::string>{"", "", "OH"}));
    EndShot("copied-and-pasted");
}
