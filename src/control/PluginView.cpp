/*
 * Shows a document that lives behind a hidden window inside a window of the host, and loads the
 * data it holds. SetWindow() attaches the view by subclassing the host's window; ViewProc then
 * finds the view through a window property and hands it paints, presses and keys. Queued addresses
 * and arrived files wait in the loader until the view has a document, then pass through
 * Plugin_PutData(), Plugin_ReplaceData() or Plugin_LoadFile() to Plugin_LayoutView(). The layout
 * sets the drawing's scale and the view offset, and painting, overlays and mouse presses must all
 * apply that offset alike.
 */
#include "control/PluginView.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "clipboard/ExportRaster.h"
#include "clipboard/portable/ExportBitmap.h"
#include "control/ControlLock.h"
#include "control/PluginInstance.h"
#include "control/portable/ControlData.h"
#include "docio/DocumentReading.h"
#include "docio/ImportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "drawing/SelectionFrame.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "framework/Event.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "shell/DocWindow.h"

#include <shellapi.h>

namespace {

// Attach() sets this property on the host's window and Detach() removes it; while it is there,
// Plugin_ViewOfWindow() leads from the window to its view.
constexpr const char* kLookupProperty = "SVPLookup";
// Pixels kept free on each side of the picture: a client area 416 wide leaves 400 for the drawing.
constexpr int kMargin = 8;

// The program's message loop ends the undo step in progress after every message it dispatches.
// Here the host runs the loop, so the view ends the step around each press and key it hands to
// the document, and on the idle message: what a press or a key changes is a step of its own,
// apart from what came before it and from what comes after.
void EndUndoStep(const CSVPluginView* view) {
    if (Document* document = view->GetDocument()) document->CommitPendingUndo();
}

// Runs in place of the host's own window procedure. Messages that break out of the switch, and
// those of a window without a view, go on to Plugin_DefWindowProc(). No exception may leave a
// window procedure, since its caller is Windows, so the catch turns each into a result of 0.
LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSVPluginView* view = Plugin_ViewOfWindow(window);
    try {
        if (view) {
            switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(window, &ps);
                RECT client;
                GetClientRect(window, &client);
                {
                    // The lock is held for the drawing only and is let go before EndPaint().
                    CSVSync sync;
                    view->Paint(dc, client);
                }
                EndPaint(window, &ps);
                return 0;
            }
            case WM_ERASEBKGND:
                // Claims the background as erased: Paint() fills the whole client area white
                // itself, and an erase before it would flicker.
                return 1;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                EndUndoStep(view);
                view->MouseDown(message, wParam, lParam);
                EndUndoStep(view);
                return 0;
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_CHAR:
            case WM_IME_CHAR:
                EndUndoStep(view);
                view->Key(message, wParam, lParam);
                EndUndoStep(view);
                return 0;
            case kPluginIdleMessage:
                EndUndoStep(view);
                return 0;
            case WM_SIZE:
                // The new size changes both the fitted scale and the centring, so the layout runs
                // again. The break afterwards lets the host's own procedure see the message too.
                if (Document* d = view->GetDocument()) {
                    CSVPlugin* p = view->Instance();
                    Plugin_LayoutView(d, p ? p->shrinkToFit : true);
                }
                break;
            default:
                break;
            }
        }
    } catch (...) {
        return 0;
    }
    return Plugin_DefWindowProc(window, message, wParam, lParam);
}

SVDrawing* CurrentDrawing(Document* document) { return document ? document->CurrentDrawing() : nullptr; }

CSVPluginView* ViewOfDocument(Document* document) {
    CSVPlugin* p = Plugin_OfDocument(document);
    return p ? static_cast<CSVPluginView*>(p->View()) : nullptr;
}

// The drawing's objects, drawn at its view scale: the picture's bounds in pixels, or an empty
// rectangle for an empty page.
Rect PictureBounds(SVDrawing* drawing) {
    SvSelection* all = Drawing_AllObjects(drawing, false);
    if (!all || all->CountMembers() == 0) return Rect{};
    return Export_PictureBounds(*all, *drawing);
}

// The array reference takes a literal of exactly four characters and its terminator; a code of
// another length does not compile.
bool Is(TypeCode code, const char (&text)[5]) { return code == TypeCode_Make(text); }

} // namespace

// --- The view -------------------------------------------------------------------------------

CSVPluginView::CSVPluginView(CSVPlugin* plugin) : CPluginView(plugin) {}

CSVPluginView::~CSVPluginView() {
    // Without this the host's window would keep a property and a procedure that lead to a
    // destroyed view.
    if (IsAttached()) Detach();
}

CSVPlugin* CSVPluginView::Instance() const { return static_cast<CSVPlugin*>(plugin_); }

CSVPluginView* Plugin_ViewOfWindow(HWND window) {
    return window ? static_cast<CSVPluginView*>(GetPropA(window, kLookupProperty)) : nullptr;
}

// Forwards to the procedure the window had before Attach() replaced it, or to the system's default
// when no view or no earlier procedure is known.
LRESULT CALLBACK Plugin_DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CSVPluginView* view = Plugin_ViewOfWindow(window);
    if (view && view->PreviousProc()) return CallWindowProcA(view->PreviousProc(), window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Three cases while attached: no window detaches, the same window only refreshes the record and
// repaints, another window detaches and then attaches anew. A call without a window on a view not
// attached is no error.
PlError CSVPluginView::SetWindow(PlWindow* record) {
    HWND window = record ? static_cast<HWND>(record->window) : nullptr;
    if (IsAttached()) {
        if (!window) return Detach();
        if (window == hostWindow_) {
            record_ = *record;
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
            return kPlNoError;
        }
        Detach();
    }
    if (!window) return kPlNoError;
    if (!Plugin_ApplicationInitialised()) return kPlNoError;
    const PlError result = Attach(record);
    // Addresses queued before the view had a document are still waiting, because ProcessNext()
    // returns at once without one; this call starts them.
    if (result == kPlNoError) Instance()->loader.ProcessNext();
    return result;
}

// Members are set only after the document exists and the window is subclassed, so the error
// returns leave the view as it was.
PlError CSVPluginView::Attach(PlWindow* record) {
    if (IsAttached()) return kPlGenericError;
    HWND window = static_cast<HWND>(record->window);
    if (!IsWindow(window)) return kPlGenericError;
    CSVPlugin* p = Instance();
    // The document lives behind a hidden window of its own; the view paints it into the host.
    Document* document = nullptr;
    RECT client{};
    GetClientRect(window, &client);
    // The bounds are 16-bit, so the client size is limited to 1 to 32000 before the narrowing: a
    // height of 0 becomes 1, and 40000 becomes 32000. The order is top, left, bottom, right.
    const ShortRect bounds{0, 0, static_cast<int16_t>(std::clamp<LONG>(client.bottom, 1, 32000)),
                           static_cast<int16_t>(std::clamp<LONG>(client.right, 1, 32000))};
    if (DocWindow_NewDocument(document, &bounds, kWindowInvisible, 0) != noErr || !document) return kPlGenericError;
    if (SVDrawing* drawing = document->CurrentDrawing()) drawing->SetScale(Plugin_ScreenScale());
    // Setting the scale must not make a new, empty document count as modified.
    document->ClearModified();
    // SetWindowLongPtrA() returns 0 both on failure and when the previous value was 0. Clearing
    // the error first lets the test below tell the two apart.
    SetLastError(0);
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ViewProc)));
    if (!previous && GetLastError() != 0) {
        DocWindow_Close(document);
        return kPlGenericError;
    }
    // Stored before the property is set: as soon as ViewProc can find the view,
    // Plugin_DefWindowProc() needs the earlier procedure to forward to.
    previousProc_ = previous;
    record_ = *record;
    SetPropA(window, kLookupProperty, this);
    hostWindow_ = window;
    document_ = document;
    if (!p->viewOnly) {
        p->CreateTools(nullptr);
        p->ShowTools(p->showToolsWhenVisible);
    }
    InvalidateRect(window, nullptr, TRUE);
    return kPlNoError;
}

PlError CSVPluginView::Detach() {
    if (!IsAttached()) return kPlNoError;
    if (Document* document = document_) {
        // Cleared before the document is closed, so that whatever asks the view for its document
        // during the closing gets null and not one being destroyed.
        document_ = nullptr;
        // Marked unmodified first, so the document is closed as one without changes to keep.
        document->ClearModified();
        DocWindow_Close(document);
    }
    HWND window = hostWindow_;
    RemovePropA(window, kLookupProperty);
    hostWindow_ = nullptr;
    record_ = PlWindow{};
    // The host may have destroyed its window already; only one that still exists gets its
    // procedure back.
    if (previousProc_ && IsWindow(window))
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    previousProc_ = nullptr;
    return kPlNoError;
}

// Renders the objects into an 8-bit bitmap at the view's scale, copies it to the host's context at
// the view offset, and draws text being edited and the selection frame over it. An empty page or a
// failed rendering still gets its white background and the overlays.
void CSVPluginView::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SVDrawing* drawing = CurrentDrawing(document_);
    if (!drawing) return;
    SvSelection* all = Drawing_AllObjects(drawing, false);
    ExportBitmap bitmap;
    if (!all || all->CountMembers() == 0 || Export_RenderBitmap(*all, bitmap, drawing->View()->scale) != noErr ||
        bitmap.width <= 0 || bitmap.height <= 0) {
        // A caption just begun is not yet among the objects the picture shows.
        PaintOverlays(dc);
        return;
    }
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = bitmap.width;
    // A negative height declares the rows top-down, the order in which they are copied below.
    info.header.biHeight = -bitmap.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
        info.colours[i] = RGBQUAD{bitmap.palette[i].blue, bitmap.palette[i].green, bitmap.palette[i].red, 0};
    // Rows of a device-independent bitmap are padded to four bytes.
    const int32_t stride = (bitmap.width + 3) & ~3;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * bitmap.height, 0);
    for (int32_t y = 0; y < bitmap.height; ++y)
        std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(y) * bitmap.rowBytes, bitmap.width,
                    rows.begin() + static_cast<ptrdiff_t>(y) * stride);
    const Rect bounds = PictureBounds(drawing);
    // The bitmap covers only the picture, so its corner goes to the offset plus the picture's
    // bounds: an offset of 78 and a left bound of 30 put it 108 pixels from the client's left
    // edge.
    SetDIBitsToDevice(dc, client.left + viewOffset_.x + bounds.left, client.top + viewOffset_.y + bounds.top,
                      bitmap.width, bitmap.height,
                      0, 0, 0, bitmap.height, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    PaintOverlays(dc);
}

void CSVPluginView::PaintOverlays(HDC dc) {
    Document* document = document_;
    VwPort* port = document ? document->Port() : nullptr;
    SVDrawing* drawing = CurrentDrawing(document);
    if (!port || !drawing) return;
    // The document's port draws into the host's context for the while, its origin placed so
    // that a view pixel lands where the objects were painted; as the document window's paint
    // does, the context the port held is set up again afterwards.
    if (port->dc) Port_ReleaseGdiObjects(port->dc);
    HDC savedDC = port->dc;
    const uint8_t savedFetched = port->fetched;
    const Point savedOrigin = port->origin;
    port->dc = dc;
    port->fetched = 0;
    // The origin is the negated offset, vertical part first: with a horizontal offset of 78 it is
    // -78, and view pixel 30 lands at 30 + 78 = 108, as in Paint().
    port->origin = Point{-viewOffset_.y, -viewOffset_.x};
    Port_SetupDC(port);
    if (document->ActiveText() && WindowUpdate_Services().redrawEditedText) {
        // The text as it is being typed replaces what the objects' picture showed of it.
        if (WindowUpdate_Services().editedTextArea) {
            const Rect area = WindowUpdate_Services().editedTextArea(*document);
            const RECT r{area.left, area.top, area.right, area.bottom};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        WindowUpdate_Services().redrawEditedText(*document, port);
    }
    Drawing_RecomputeSelectionFrame(drawing);
    Drawing_DrawSelectionFrame(drawing, port);
    // The port's objects leave the host's context and its clip region is dropped before the port's
    // saved state returns, because the context belongs to the paint in progress.
    Port_ReleaseGdiObjects(dc);
    SelectClipRgn(dc, nullptr);
    port->dc = savedDC;
    port->fetched = savedFetched;
    port->origin = savedOrigin;
    if (savedDC) Port_SetupDC(port);
}

// Passes a press in the host's window to the document's hidden window, which is first moved under
// the host's so that screen positions agree for both.
void CSVPluginView::MouseDown(UINT message, WPARAM wParam, LPARAM lParam) {
    Document* document = document_;
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window || !hostWindow_) return;
    // The hidden window moves so that its client point of each view pixel lies on the host's
    // pixel showing it: the press, and the pointer a tool tracks, read in the view's coordinates.
    POINT host{0, 0}, hidden{0, 0};
    ClientToScreen(hostWindow_, &host);
    ClientToScreen(port->window, &hidden);
    const Point origin = Port_GetOrigin(port);
    // Example for x: host client at 100, offset 8, origin 0 and hidden client at 500 give dx = 108
    // - 500 = -392. The hidden client then starts at 108, and a press at host pixel 58, screen
    // 158, reads as view pixel 50.
    const int dx = host.x + viewOffset_.x + origin.h - hidden.x, dy = host.y + viewOffset_.y + origin.v - hidden.y;
    if (dx || dy) {
        RECT r{};
        GetWindowRect(port->window, &r);
        SetWindowPos(port->window, nullptr, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // The coordinates are signed 16-bit values; without the casts -1 would read as 65535.
    POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    MapWindowPoints(hostWindow_, port->window, &at, 1);
    // The document window's press handling (clicks counted, the tool's press, the capture let go)
    // takes a second press of a double click as a press too.
    (void)message;
    DocWindow_Proc(port->window, WM_LBUTTONDOWN, wParam, MAKELPARAM(at.x, at.y));
    // A press that ended before its button came up (a sink cancelled the click) leaves the
    // capture with the hidden window, where later presses would go unseen.
    Event_ReleaseCapture(port);
    // If the view was detached while the press was handled, document_ is null and the old document
    // closed, so the local pointer is used only while both still agree.
    if (document_ == document) {
        SVDrawing* drawing = CurrentDrawing(document);
        if (SvSelection* all = drawing ? Drawing_AllObjects(drawing, false) : nullptr) all->RecomputeMembers();
    }
    InvalidateRect(hostWindow_, nullptr, TRUE);
}

void CSVPluginView::Key(UINT message, WPARAM wParam, LPARAM lParam) {
    Document* document = document_;
    VwPort* port = document ? document->Port() : nullptr;
    if (!port || !port->window || !hostWindow_) return;
    DocWindow_Proc(port->window, message, wParam, lParam);
    // What the key changed shows in the host, which paints the document.
    if (message != WM_KEYUP && document_ == document) InvalidateRect(hostWindow_, nullptr, TRUE);
}

// --- Streams --------------------------------------------------------------------------------

CSVPluginStream::CSVPluginStream(CSVPlugin* plugin, const char* type, PlStream* stream, bool seekable)
    : CNetscapeStream(type, stream, seekable, kPlAsFile), plugin_(plugin),
      noAddress_(!stream || !stream->url || !*stream->url) {}

int32_t CSVPluginStream::Write(int32_t offset, int32_t length, const void* buffer) {
    if (noAddress_ && bytes_.empty() && buffer && length > 0 && offset >= 0)
        bytes_.assign(static_cast<const char*>(buffer) + offset, static_cast<size_t>(length));
    // The whole block is reported as taken whatever was kept of it; loading works from the file
    // the host names in StreamAsFile().
    return length;
}

// Chooses the file's type and whether it is local, then gives it to the loader. A remote file goes
// by its MIME type first; a local one, or one of unknown MIME type, goes by its file name, and is
// dropped if that is unknown too.
void CSVPluginStream::StreamAsFile(const char* fileName) {
    CSVSync sync;
    // Only a file the host names is loaded: the bytes of a stream are data, never a path to read.
    if (!fileName || !*fileName) return;
    auto spec = std::make_unique<VwFileSpec>();
    spec->SetPath(fileName);
    const std::string address = stream_ && stream_->url ? stream_->url : "";
    const std::string lower = Plugin_LowerCase(address);
    // Local means no address, a file address, or one without a scheme part such as "plan.dat". The
    // flag matters later: LoadPending() may delete a file that is not local.
    bool local = noAddress_ || lower.rfind("file://", 0) == 0 || lower.find("://") == std::string::npos;
    const std::string name = Plugin_LowerCase(spec->GetFileName());
    if (local && !address.empty() && lower.size() >= name.size())
        local = lower.compare(lower.size() - name.size(), name.size(), name) == 0;
    const TypeCode code = FileType_FromMimeType(type_);
    spec->SetTypeCode(code);
    if (!local && code) {
        plugin_->loader.TakePending(std::move(spec), local);
        return;
    }
    const FileTypeInfo byName = FileType_FromFileName(spec->GetFileName());
    if (!byName.typeCode) return;
    spec->SetTypeCode(byName.typeCode);
    plugin_->loader.TakePending(std::move(spec), local);
}

// --- The loader -----------------------------------------------------------------------------

void CSVPluginLoader::QueueSource(const std::string& address) {
    if (address.empty()) return;
    queue_.push_back(Entry{true, address});
    ProcessNext();
}

void CSVPluginLoader::QueueData(const std::string& address) {
    if (address.empty()) return;
    queue_.push_back(Entry{false, address});
    ProcessNext();
}

void CSVPluginLoader::Clear() {
    queue_.clear();
    pending_.reset();
}

// A file not yet loaded is replaced by the new one. Without a document LoadPending() does nothing
// and the file stays here until ProcessNext() reaches a source entry.
void CSVPluginLoader::TakePending(std::unique_ptr<VwFileSpec> spec, bool local) {
    pending_ = std::move(spec);
    pendingLocal_ = local;
    LoadPending();
}

void CSVPluginLoader::SourceReady() {
    if (plugin_->GetDocument()) {
        busy_ = false;
        Continue();
    } else {
        // The signal came before the view had a document. It is remembered, so that ProcessNext()
        // does not wait for it again when it reaches the source.
        deferred_ = true;
    }
}

void CSVPluginLoader::LoadDataAddress(const std::string& type, const std::string& contents, bool base64) {
    Document* document = plugin_->GetDocument();
    const TypeCode code = FileType_FromMimeType(type);
    if (!code) return;
    // Only "SKLS" data can replace the page, and only as the first load or as a source; the same
    // type from a later data address is added to what is there, as other types are.
    if (!Is(code, "SKLS") || (state_ != 0 && !currentIsSource_)) {
        Plugin_PutData(document, code, contents, base64, 0);
    } else {
        // Decoded here because Plugin_ReplaceData() takes plain bytes, while Plugin_PutData()
        // decodes by its own flag.
        const std::string bytes = base64 ? Data_DecodeText(contents) : contents;
        document->DropOffscreenPort();
        Plugin_ReplaceData(document, code, bytes, 0);
    }
    if (state_ == 0) state_ = 1;
}

// Takes one entry and ends in Continue(), which calls back here until the queue is empty or a load
// is outstanding. Inline data are loaded on the spot; other addresses set busy_ and wait for the
// host's stream.
void CSVPluginLoader::ProcessNext() {
    Document* document = plugin_->GetDocument();
    if (!document || queue_.empty()) return;
    // A copy, since pop_front() destroys the entry in the queue.
    const Entry entry = queue_.front();
    queue_.pop_front();
    currentIsSource_ = entry.isSource;
    if (entry.address.empty()) return;
    DataAddress data;
    if (DataAddress_Parse(entry.address, data)) {
        LoadDataAddress(data.type, data.contents, data.base64);
    } else {
        // Set before the host is asked, so that a delivery made within the call can clear it
        // again. A refused request clears it below, and the queue moves on.
        busy_ = true;
        if (entry.isSource) {
            // The host delivers the source's data by itself, as a stream.
            if (pending_) {
                LoadPending();
                busy_ = false;
            } else if (deferred_) {
                busy_ = deferred_ = false;
            }
        } else if (plugin_->Navigator().GetURL(entry.address.c_str(), nullptr, nullptr) != kPlNoError) {
            busy_ = false;
        }
    }
    Continue();
}

void CSVPluginLoader::LoadPending() {
    Document* document = plugin_->GetDocument();
    if (!document || !pending_) return;
    // Moved out first, so a nested call finds nothing pending and cannot load the same file twice.
    std::unique_ptr<VwFileSpec> spec = std::move(pending_);
    const TypeCode code = spec->GetTypeCode();
    // The same choice between adding and replacing as in LoadDataAddress().
    if (!Is(code, "SKLS") || (state_ != 0 && !currentIsSource_)) {
        std::string text;
        if (File_ReadAll(*spec, text) == noErr) Plugin_PutData(document, code, text, false, 0);
    } else {
        Plugin_LoadFile(document, *spec, 0);
    }
    // Runs after the file has been read, and only for a copy that is not local; a file judged
    // local in StreamAsFile() is kept even with dontCache set.
    if (!pendingLocal_ && plugin_->dontCache) DeleteFileA(spec->GetFullPath().c_str());
    busy_ = false;
    if (state_ == 0) state_ = 1;
    Continue();
}

// The common end of each load: nothing while one is outstanding, the next entry if there is one,
// otherwise the layout of the finished page.
void CSVPluginLoader::Continue() {
    if (busy_) return;
    if (!queue_.empty()) {
        ProcessNext();
        return;
    }
    Document* document = plugin_->GetDocument();
    if (!document) return;
    Plugin_LayoutView(document, plugin_->shrinkToFit);
    // The first time the queue runs empty, what was loaded counts as the document's initial state
    // and not as a change. From then on state_ is 2 and later data leave the modified mark alone.
    if (state_ < 2) {
        document->ClearModified();
        state_ = 2;
    }
}

// --- Document services ----------------------------------------------------------------------

void Plugin_LayoutView(Document* document, bool shrink) {
    CSVPluginView* view = ViewOfDocument(document);
    SVDrawing* drawing = CurrentDrawing(document);
    if (!view || !drawing || !view->HostWindow()) return;
    RECT client{};
    GetClientRect(view->HostWindow(), &client);
    // At least 1, because the fitting below divides by it and a window can be smaller than its
    // margins.
    const int32_t width = std::max<int32_t>(client.right - client.left - 2 * kMargin, 1);
    const int32_t height = std::max<int32_t>(client.bottom - client.top - 2 * kMargin, 1);
    Rect b = PictureBounds(drawing);
    if (shrink && b.right > b.left) {
        const double u = drawing->View()->scale, s = Plugin_ScreenScale();
        // A larger scale means a smaller picture. Multiplying by u / s gives the size at normal
        // scale, whatever the current one: with s = 15, a picture 800 pixels wide at u = 15 in a
        // width of 400 gives fx = 2 and scale 30. Run again at u = 30 with 400 pixels, it gives 2
        // once more and changes nothing.
        const double fx = u * (b.right - b.left) / (width * s), fy = u * (b.bottom - b.top) / (height * s);
        // The 1.0 keeps a small picture at normal scale; it is never enlarged to fill the window.
        const double scale = s * std::max({fx, fy, 1.0});
        if (scale != u) {
            drawing->SetScale(scale);
            b = PictureBounds(drawing);
        }
    }
    // The picture is centred; one larger than the window starts at the margin.
    const int32_t pw = b.right - b.left, ph = b.bottom - b.top;
    if (pw <= 0 || ph <= 0) {
        // An empty page: the view's top left corner at the margin, where the user starts drawing.
        view->SetViewOffset(POINT{kMargin, kMargin});
    } else {
        // Subtracting the bounds' corner cancels where the picture lies on the page: 200 pixels in
        // a width of 400 with a left bound of 30 give 8 + 100 - 30 = 78, and the picture starts at
        // 108.
        view->SetViewOffset(POINT{kMargin + std::max<int32_t>((width - pw) / 2, 0) - b.left,
                                  kMargin + std::max<int32_t>((height - ph) / 2, 0) - b.top});
    }
    document->DropOffscreenPort();
    InvalidateRect(view->HostWindow(), nullptr, TRUE);
}

OSErr Plugin_LoadFile(Document* document, const VwFileSpec& spec, int32_t) {
    if (!document) return paramErr;
    document->DropOffscreenPort();
    const OSErr status = Document_OpenFile(document, spec, true, 0, true);
    if (status == noErr) {
        CSVPlugin* p = Plugin_OfDocument(document);
        Plugin_LayoutView(document, p ? p->shrinkToFit : true);
    }
    return status;
}

// Adds the data to the page without emptying it. The document must belong to a listed instance.
// Modes 2 and 3 skip the layout; in other modes it runs even if the import failed.
OSErr Plugin_PutData(Document* document, TypeCode type, const std::string& text, bool decode, int32_t mode) {
    CSVPlugin* p = Plugin_OfDocument(document);
    if (!p) return paramErr;
    SVDrawing* drawing = CurrentDrawing(document);
    if (!drawing) return paramErr;
    const std::string bytes = decode ? Data_DecodeText(text) : text;
    const OSErr status = Document_ImportStream(drawing, bytes, "<put_data>", type, false, mode);
    if (mode != 2 && mode != 3) Plugin_LayoutView(document, p->shrinkToFit);
    return status;
}

OSErr Plugin_ReplaceData(Document* document, TypeCode type, const std::string& bytes, int32_t mode) {
    SVDrawing* drawing = CurrentDrawing(document);
    if (!drawing) return paramErr;
    // The data are read into a scratch document first: the page is emptied only for data that
    // import.
    Document* scratch = nullptr;
    const ShortRect bounds{0, 0, 100, 100};
    if (DocWindow_NewDocument(scratch, &bounds, kWindowInvisible, 0) != noErr || !scratch) return memFullErr;
    OSErr status = Document_ImportStream(scratch->CurrentDrawing(), bytes, "<put_data>", type, false, mode);
    scratch->ClearModified();
    DocWindow_Close(scratch);
    // Data that failed in the scratch document end here, with the page, its undo record and its
    // modified mark untouched.
    if (status != noErr) return status;
    const bool wasModified = document->IsModified();
    // Undo is suspended across both the emptying and the second import, so neither is recorded as
    // a step; each path from here reaches ResumeUndo() below.
    document->SuspendUndo();
    drawing->DeleteAllObjects();
    status = Document_ImportStream(drawing, bytes, "<put_data>", type, false, mode);
    document->ResumeUndo();
    // Keeps the mark of a document that had changes before, should the replacement have cleared
    // it.
    if (wasModified) document->SetModified();
    CSVPlugin* p = Plugin_OfDocument(document);
    if (mode != 2 && mode != 3) Plugin_LayoutView(document, p ? p->shrinkToFit : true);
    return status;
}

void Plugin_RepaintView(Document* document) {
    if (CSVPluginView* view = document ? ViewOfDocument(document) : nullptr)
        InvalidateRect(view->HostWindow(), nullptr, TRUE);
}

void Plugin_ClearDocument(Document* document) {
    if (!document) return;
    if (CSVPlugin* p = Plugin_OfDocument(document)) p->Activate();
    Doc_DeleteContents(document);
    document->DropOffscreenPort();
    if (CSVPluginView* view = ViewOfDocument(document)) InvalidateRect(view->HostWindow(), nullptr, TRUE);
}

// Command 6 opens the page on the plugin, any other command the general documentation.
void Plugin_OpenHelp(int16_t commandId) {
    // The documentation opens in the user's own browser; nothing is fetched into the engine.
    const char* address = commandId == 6 ? "https://support.vornhalt.example/skelvane/plugin/"
                                         : "https://docs.vornhalt.example/skelvane/";
    ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
