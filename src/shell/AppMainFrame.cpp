// The window classes, the frame window at its saved placement, and the message windows.
#include "shell/AppMain.h"

#include "drawing/portable/ViewMath.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "framework/portable/Status.h"
#include "settings/Preferences.h"
#include "settings/portable/PreferenceText.h"
#include "shell/AppState.h"
#include "shell/DocWindow.h"
#include "shell/FrameWindow.h"

#include <windows.h>

#include <commctrl.h>


namespace {

constexpr int32_t kFrameIconId = 400;
constexpr int32_t kDocumentIconId = 401;
constexpr int32_t kPlacementMargin = 20;
constexpr int32_t kPlacementInset = 10;

// Site codes of the failing system calls of this file.
enum : int16_t {
    // The values run on from the first, so kSiteStatusBar is 6110. A new code goes at the end,
    // since one put in between would renumber those after it.
    kSiteRegisterFrame = 6101,
    kSiteRegisterDocument,
    kSiteRegisterMessage,
    kSiteRegisterInvisible,
    kSiteSmallIcon,
    kSiteRegisterEx,
    kSiteFrameWorkArea,
    kSiteCreateFrame,
    kSiteUpdateFrame,
    kSiteStatusBar,
};

// Multiplies before dividing, because 2 / 3 alone is 0 in integers. The result is rounded down:
// 1040 gives 2080 / 3 = 693.
int32_t TwoThirds(int32_t size) {
    return (size * 2) / 3;
}

// The bar is created with no size because the control works out its own place along the parent's
// bottom edge. A failure is only recorded: statusBar stays null and the frame still comes up.
void CreateStatusBar(HWND frame, HINSTANCE instance) {
    HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | SBARS_SIZEGRIP, 0,
                               0, 0, 0, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                               instance, nullptr);
    if (!bar) {
        OSErr_FromLastError(kSiteStatusBar);
        return;
    }
    SendMessageA(bar, SB_SIMPLE, TRUE, 0);
    AppState().statusBar = bar;
}

// The scale is twips per pixel, 1440 twips being an inch: 96 pixels per inch give 15.0 and 144
// give 10.0. Without a device context perInch is 0, and the scale already in AppState is kept and
// passed on.
void ComputeScreenScale(VwPort* port) {
    VwPortDC dc(port);
    Port_UpdateDepth(port);
    const int perInch = dc.Get() ? GetDeviceCaps(dc.Get(), LOGPIXELSX) : 0;
    if (perInch > 0) AppState().screenScale = 1440.0 / perInch;
    // The drawing layer and the framework's text measures use the same scale.
    Drawing_ScreenScale() = AppState().screenScale;
    App_SetTwipsPerPixel(AppState().screenScale);
}

} // namespace

Rect App_WorkArea(int16_t siteCode) {
    RECT r{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) {
        OSErr_FromLastError(siteCode);
        return Rect{};
    }
    // Rect holds top, left, bottom, right, while the system's RECT begins with left.
    return Rect{r.top, r.left, r.bottom, r.right};
}

// Works on its input alone, without asking the system or the preferences. Without four readable
// saved numbers the frame gets two thirds of the work area: for 1920 by 1040 at the origin, left
// and top are 10, right is 1290 and bottom 703.
Rect App_ComputeFramePlacement(const FramePlacementInput& input) {
    const Rect& wa = input.workArea;
    const int32_t waWidth = wa.right - wa.left;
    const int32_t waHeight = wa.bottom - wa.top;
    int32_t saved[4];
    if (!Prefs_ParseFourIntegers(input.savedPosition, saved)) {
        const int32_t left = wa.left + kPlacementInset;
        const int32_t top = wa.top + kPlacementInset;
        return Rect{top, left, top + TwoThirds(waHeight), left + TwoThirds(waWidth)};
    }
    // The saved text is in the order left, top, right, bottom, unlike Rect. Right and bottom serve
    // only for the size and the visibility tests; the final edges are computed again from left,
    // top, width and height.
    int32_t left = saved[0], top = saved[1];
    const int32_t right = saved[2], bottom = saved[3];
    int32_t width = right - left;
    int32_t height = bottom - top;
    // A height too small for the borders, menu and caption makes the saved size useless, so the
    // width is replaced with it even if it was usable.
    if (height < input.minimumHeight) {
        width = TwoThirds(waWidth);
        height = TwoThirds(waHeight);
    }
    // At least 20 pixels must stay within reach on each axis. In a work area from 0 to 1920, a
    // saved left of 1905 is past 1900 and becomes 10. The width was taken earlier, so the window
    // moves and does not stretch.
    if (left > wa.right - kPlacementMargin || right < wa.left + kPlacementMargin)
        left = wa.left + kPlacementInset;
    if (top > wa.bottom - kPlacementMargin || bottom < wa.top + kPlacementMargin)
        top = wa.top + kPlacementInset;
    // Limits the size only. A frame that starts well to the right may still reach past the edge of
    // the work area.
    if (width > waWidth) width = waWidth;
    if (height > waHeight) height = waHeight;
    left += wa.left;
    top += wa.top;
    return Rect{top, left, top + height, left + width};
}

// Works on a copy, so the icons loaded here do not reach the caller's description. Answers 0 when
// both ways of registering fail; the caller then records the last error.
ATOM App_RegisterClassWithSmallIcon(const WNDCLASSEXA& description, int32_t iconId) {
    WNDCLASSEXA ex = description;
    ex.cbSize = sizeof(ex);
    ex.hIcon = LoadIconA(ex.hInstance, MAKEINTRESOURCEA(iconId));
    ex.hIconSm =
        static_cast<HICON>(LoadImageA(ex.hInstance, MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    // Not fatal: with a null small icon Windows derives one from hIcon.
    if (!ex.hIconSm) OSErr_FromLastError(kSiteSmallIcon);
    ATOM atom = RegisterClassExA(&ex);
    if (atom) return atom;
    OSErr_FromLastError(kSiteRegisterEx);
    // Second try with the older structure, which has no small icon field; everything else is
    // carried over.
    WNDCLASSA plain{};
    plain.style = ex.style;
    plain.lpfnWndProc = ex.lpfnWndProc;
    plain.cbClsExtra = ex.cbClsExtra;
    plain.cbWndExtra = ex.cbWndExtra;
    plain.hInstance = ex.hInstance;
    plain.hIcon = ex.hIcon;
    plain.hCursor = ex.hCursor;
    plain.hbrBackground = ex.hbrBackground;
    plain.lpszMenuName = ex.lpszMenuName;
    plain.lpszClassName = ex.lpszClassName;
    return RegisterClassA(&plain);
}

// Must succeed before App_CreateFrameWindow, which names the frame class. Each description starts
// as a copy of the one before, so a change to one field reaches the later classes unless they set
// it again. The first failure ends the work and leaves the classes registered so far in place.
bool App_RegisterWindowClasses(HINSTANCE instance) {
    DocWindow_InstallServices();
    App_StatusBarQuery() = App_StatusBar;
    App_BackgroundQuery() = App_InBackground;
    WNDCLASSEXA frame{};
    frame.cbSize = sizeof(frame);
    frame.style = CS_HREDRAW | CS_VREDRAW;
    frame.lpfnWndProc = FrameWindow_Proc;
    frame.cbWndExtra = 4;
    frame.hInstance = instance;
    frame.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kFrameIconId));
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frame.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(1));
    frame.lpszClassName = kFrameWindowClass;
    if (!RegisterClassExA(&frame)) {
        OSErr_FromLastError(kSiteRegisterFrame);
        return false;
    }

    WNDCLASSEXA document = frame;
    document.lpfnWndProc = DocWindow_Proc;
    document.hIcon = nullptr;
    // A system colour given as a class brush is its index plus one.
    document.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    document.lpszClassName = kDocumentWindowClass;
    if (!App_RegisterClassWithSmallIcon(document, kDocumentIconId)) {
        OSErr_FromLastError(kSiteRegisterDocument);
        return false;
    }
    // The registration above filled in only its own copy, so hIcon is still null here. It is set
    // for the two classes copied from this description.
    document.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kDocumentIconId));

    WNDCLASSEXA message = document;
    message.style = CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE;
    message.lpfnWndProc = MessageWindow_Proc;
    message.lpszClassName = kMessageWindowClass;
    if (!RegisterClassExA(&message)) {
        OSErr_FromLastError(kSiteRegisterMessage);
        return false;
    }

    WNDCLASSEXA invisible = message;
    invisible.lpfnWndProc = InvisibleWindow_Proc;
    invisible.lpszClassName = kInvisibleWindowClass;
    if (!RegisterClassExA(&invisible)) {
        // The error is tested before anything else can replace it. A class that already exists
        // counts as success, and the error is cleared so that it is not reported later.
        if (GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
            OSErr_ClearLastError();
            return true;
        }
        OSErr_FromLastError(kSiteRegisterInvisible);
        return false;
    }
    return true;
}

// Needs the window classes registered. The preferences settle place and style first; the ports,
// the window, the scale and the status bar follow, and the frame is shown last.
bool App_CreateFrameWindow(HINSTANCE instance, int showCommand) {
    AppStateRecord& state = AppState();
    state.helpMessage = RegisterWindowMessageA("commdlg_help");
    state.skipPrinterCheck = Prefs_GetBool("NoPrinterCheckAtStart", false, "General");

    FramePlacementInput input;
    input.workArea = App_WorkArea(kSiteFrameWorkArea);
    input.savedPosition = Prefs_GetString("WindowPosition", "", kWindowSection);
    // The height of a frame with no room inside: both borders, the menu and the caption.
    input.minimumHeight =
        2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
    const Rect place = App_ComputeFramePlacement(input);

    const bool maximized = Prefs_GetBool("WindowMaximized", true, kWindowSection);
    const bool iconic = Prefs_GetBool("WindowIconic", false, kWindowSection);
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Maximized wins over iconic when both are saved. With nothing saved, the defaults give a
    // maximized frame.
    if (!maximized && iconic) style |= WS_MINIMIZE;
    state.maximizeAtFirstShow = maximized;

    // AppState owns this port, and App_SetFramePort gets a plain pointer to it. Both are in place
    // before the window is created, because creation already sends messages to FrameWindow_Proc.
    state.framePort = std::make_unique<VwPort>();
    state.mdiClientPort = new VwPort;
    App_SetFramePort(state.framePort.get());
    HWND frame = CreateWindowExA(0, kFrameWindowClass, kFrameWindowTitle, style, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                 instance, nullptr);
    if (!frame) {
        OSErr_FromLastError(kSiteCreateFrame);
        return false;
    }
    // The port must know its window before the screen scale is measured through it.
    state.framePort->window = frame;
    ComputeScreenScale(state.framePort.get());
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.framePort.get()));
    App_SetDocumentMaximized(Prefs_GetBool("DocumentMaximized", false, kWindowSection));

    CreateStatusBar(frame, instance);
    App_HelpCursor = LoadCursorA(instance, "HelpCursor");
    // The palette collection of the frame is made here once the palettes exist.

    // A frame that is to come up maximized is maximized as it is first shown, before start-up
    // makes the first document window, which takes its size from the room in the frame.
    const bool plainShow = showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW || showCommand == SW_SHOWDEFAULT;
    // Only a plain show is turned into a maximized one. A start that asks for a minimized or
    // hidden window gets that, and maximizeAtFirstShow still holds the wish.
    ShowWindow(frame, maximized && plainShow ? SW_SHOWMAXIMIZED : showCommand);
    if (!UpdateWindow(frame)) OSErr_FromLastError(kSiteUpdateFrame);
    return true;
}

// The message shown is the window's own title, so setting the title sets the message.
LRESULT CALLBACK MessageWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT r{};
        // Room for 400 characters and the closing zero; longer titles are cut.
        char text[401] = {};
        if (dc && GetClientRect(window, &r) && GetWindowTextA(window, text, sizeof text) >= 0) {
            // The margin is a sixth of the height on all four sides: 10 pixels for a height of 60.
            const int inset = (r.bottom - r.top) / 6;
            InflateRect(&r, -inset, -inset);
            HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // DT_NOPREFIX keeps an ampersand in the message, such as one in a file name, from
            // becoming an underline.
            DrawTextA(dc, text, -1, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
        }
        EndPaint(window, &paint);
    }
    // Painting goes on to here as well; EndPaint has already validated the window, so the default
    // handling finds nothing left to draw.
    return DefWindowProcA(window, message, wParam, lParam);
}
