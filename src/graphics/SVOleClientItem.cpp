/*
 * Holds a linked, embedded or static OLE object in a drawing, with its storage in memory, its
 * frame and a picture of it. Each way of creating or loading leaves its result in made_ and goes
 * through FinishCreate, which takes the object over or drops it. Bytes from a document are only
 * opened as storage until LoadObject is needed; until then the saved picture is drawn and the same
 * bytes are written back. Notifications arrive in OnChange, which drops the stale picture and
 * refits the frame. Close undoes the connections before it releases object and storage.
 */
#include "graphics/SVOleClientItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "document/Document.h"
#include "document/OleTextCalls.h"
#include "document/SVDrawing.h"
#include "framework/Picture.h"
#include "framework/Port.h"

namespace {

constexpr int32_t kSelectionTools = 6;
// Extents come in hundredths of a millimetre, 2540 to the inch, so at 96 pixels per inch 2540
// becomes 96.
constexpr double kPixelsPerHimetric = 96.0 / 2540.0;
constexpr int32_t kHatchStep = 5;

// The format asked for in the medium it travels in (the object's cache takes no other).
FORMATETC FormatEtc_ForClipboardFormat(CLIPFORMAT format) {
    // Any format not singled out below is asked for in global memory.
    DWORD medium = TYMED_HGLOBAL;
    if (format == CF_METAFILEPICT) medium = TYMED_MFPICT;
    if (format == CF_ENHMETAFILE) medium = TYMED_ENHMF;
    if (format == CF_BITMAP || format == CF_PALETTE) medium = TYMED_GDI;
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, medium};
}

// The classes of the system's static pictures (metafile, device-independent bitmap, enhanced
// metafile), which not every system reports as static through the object's status.
bool IsStaticPictureClass(const CLSID& c) {
    static const CLSID kMetafile = {0x00000315, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    static const CLSID kDib = {0x00000316, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    static const CLSID kEnhMetafile = {0x00000319, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    return IsEqualCLSID(c, kMetafile) || IsEqualCLSID(c, kDib) || IsEqualCLSID(c, kEnhMetafile);
}

// A structure given by the caller wins over the format. Otherwise the result points into made,
// which must outlive the OLE call; with neither, null leaves the choice of format to OLE.
FORMATETC* FormatFor(FORMATETC* given, CLIPFORMAT format, FORMATETC& made) {
    if (given || format == 0) return given;
    made = FormatEtc_ForClipboardFormat(format);
    return &made;
}

std::wstring Wide(const std::string& text) {
    // The length -1 makes the count include the terminator: "ab" gives 3, and the resize at the
    // end brings the string back to 2. A failed conversion gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// Only failure codes throw; other success codes such as S_FALSE pass.
void Check(HRESULT result) {
    if (FAILED(result)) throw SVExceptionOleClientItem(result);
}

RECT RectOf(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// A screen-compatible memory context holding a white bitmap of the size, the object drawn on it.
class WhiteBitmap {
public:
    WhiteBitmap(int32_t width, int32_t height) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and would give another one. Sides below 1 are raised to 1.
        bitmap_ = CreateCompatibleBitmap(screen, std::max(width, 1), std::max(height, 1));
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        const RECT all{0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~WhiteBitmap() {
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same handles twice.
    WhiteBitmap(const WhiteBitmap&) = delete;
    WhiteBitmap& operator=(const WhiteBitmap&) = delete;
    HDC Context() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Lines at 45 degrees, down to the right, 5 pixels apart along the top edge, inside the rectangle.
void Hatch(HDC dc, const RECT& r) {
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    const int saved = SaveDC(dc);
    // Intersecting keeps whatever clip the context already had.
    ExtSelectClipRgn(dc, clip, RGN_AND);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // Lines start as far as h left of the rectangle, so that the lower left corner is covered too.
    // For 20 by 10 the offsets run 0, 5 and on to 25, the first line starting 10 to the left.
    for (int32_t offset = 0; offset < w + h; offset += kHatchStep) {
        MoveToEx(dc, r.left + offset - h, r.top, nullptr);
        LineTo(dc, r.left + offset, r.bottom);
    }
    // Restoring brings back both the clip and the pen. The context works on a copy of the region,
    // so the region itself is still ours to delete.
    RestoreDC(dc, saved);
    DeleteObject(clip);
}

// Code 203 with the frame's record: the item's scales before a transform, so that undoing a
// resize also gives the object's next extent update its old size.
class UndoScaleOleClientItem : public UndoCommand {
public:
    // Reads the scales when it is made, so it must be posted before they change.
    explicit UndoScaleOleClientItem(SVOleClientItem* item)
        : UndoCommand(item->GetDocument(), UndoCode::Move), item_(item), h_(item->HorizontalScale()),
          v_(item->VerticalScale()) {}
    void Undo() override {
        // Records the present scales before the old ones return, which makes the step reversible
        // in turn.
        Post(std::make_unique<UndoScaleOleClientItem>(item_));
        item_->SetScale(h_, v_);
    }

private:
    SVOleClientItem* item_;
    double h_, v_;
};

} // namespace

void SVOleClientItem::PictureDisposer::operator()(VwPict* picture) const {
    Picture_Dispose(picture);
}

SVOleClientItem::SVOleClientItem(SVDrawing* drawing) : SVPictLikeThing(drawing) {
    // OLE must be running before the first call on an object or a storage.
    Ole_EnsureInitialized();
}

SVOleClientItem::~SVOleClientItem() {
    Close(OLECLOSE_NOSAVE);
    // The server may still hold counted references to the site and the sink, so they can outlive
    // the item and have to be cut off from it.
    if (clientSite_) clientSite_->Detach();
    if (adviseSink_) adviseSink_->Detach();
}

// Made on first use and kept, so that each call hands out the same site.
IOleClientSite* SVOleClientItem::GetClientSite() {
    if (!clientSite_) clientSite_ = OleRef<VwOleClientSite>(new VwOleClientSite(this));
    return clientSite_.Get();
}

IAdviseSink* SVOleClientItem::GetAdviseSink() {
    if (!adviseSink_) adviseSink_ = OleRef<OleItemAdviseSink>(new OleItemAdviseSink(this));
    return adviseSink_.Get();
}

// --- Storage ---------------------------------------------------------------------------------

void SVOleClientItem::NewStorage() {
    ReleaseStorage();
    // TRUE lets the byte array free its memory when it is released, so dropping the references is
    // enough clean-up.
    Check(CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes_.Out()));
    const HRESULT made = StgCreateDocfileOnILockBytes(
        lockBytes_.Get(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, storage_.Out());
    if (FAILED(made)) {
        // Without a storage on top the byte array is of no use; both are empty again when the
        // error leaves.
        lockBytes_.Reset();
        throw SVExceptionOleClientItem(made);
    }
}

void SVOleClientItem::ReleaseStorage() {
    // The storage lies on the byte array and is released before it.
    storage_.Reset();
    lockBytes_.Reset();
}

void SVOleClientItem::OpenStorage(const std::vector<uint8_t>& bytes) {
    unloadedBytes_ = bytes; // written back as they are while no object is loaded from them
    ReleaseStorage();
    static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Unsuitable bytes are refused before any memory is taken; the copy made above still lets the
    // document write them back.
    if (bytes.size() < 512 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        throw SVExceptionOleClientItem(STG_E_INVALIDHEADER);
    // The byte array needs a movable block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    if (!memory) throw SVExceptionOleClientItem(E_OUTOFMEMORY);
    if (void* at = GlobalLock(memory)) {
        std::memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    const HRESULT locked = CreateILockBytesOnHGlobal(memory, TRUE, lockBytes_.Out());
    if (FAILED(locked)) {
        // On failure the block was not taken over and must be freed here. After success it belongs
        // to the byte array, and freeing it again would be a double free.
        GlobalFree(memory);
        throw SVExceptionOleClientItem(locked);
    }
    const HRESULT opened = StgOpenStorageOnILockBytes(
        lockBytes_.Get(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, storage_.Out());
    if (FAILED(opened)) {
        ReleaseStorage();
        throw SVExceptionOleClientItem(opened);
    }
    STATSTG about{};
    // The class is known from here on although no object is loaded yet.
    if (SUCCEEDED(storage_->Stat(&about, STATFLAG_NONAME))) classID_ = about.clsid;
}

// Answers 1 at once when the object is there and 0 without a storage or when loading fails, so
// callers can use it as their guard.
int32_t SVOleClientItem::LoadObject() {
    if (object_) return 1;
    if (!storage_) return 0;
    const HRESULT loaded = OleLoad(storage_.Get(), IID_IUnknown, GetClientSite(), made_.OutVoid());
    if (FAILED(loaded)) return 0;
    // Kept because the scales are worked out from it below: a frame 200 wide round an object of
    // natural width 100 gives a horizontal scale of 2.
    const DRect frame = Frame();
    // No refresh and no change mark, since loading alone does not alter the document.
    if (!FinishCreate(S_OK, false, false)) return 0;
    double w = 0, h = 0;
    if (NaturalSize(w, h) && w > 0 && h > 0)
        SetScale((frame.right - frame.left) / w, (frame.bottom - frame.top) / h);
    UpdateClassID();
    return 1;
}

// A bad storage or a failed load throws, while an object that FinishCreate turns down gives 0. The
// scales are left alone.
int32_t SVOleClientItem::LoadFromBytes(const std::vector<uint8_t>& bytes) {
    OpenStorage(bytes);
    const HRESULT loaded = OleLoad(storage_.Get(), IID_IUnknown, GetClientSite(), made_.OutVoid());
    if (FAILED(loaded)) throw SVExceptionOleClientItem(loaded);
    return FinishCreate(S_OK, false, false);
}

void SVOleClientItem::SaveToBytes(std::vector<uint8_t>& bytes) {
    // While no object is loaded, the bytes last read go out unchanged.
    if (!object_ || !storage_) {
        bytes = unloadedBytes_;
        return;
    }
    // A save or commit that fails fails the write: bytes of the storage as it stood before would
    // be stale, and the document would be written as if the object had been saved.
    if (auto persist = object_.As<IPersistStorage>(IID_IPersistStorage);
        persist && persist->IsDirty() == S_OK) {
        const HRESULT saved = OleSave(persist.Get(), storage_.Get(), TRUE);
        persist->SaveCompleted(nullptr); // the object may write again, whatever the save gave
        Check(saved);
    }
    // The commit has to come before the memory is read, so that the bytes hold everything the
    // object wrote.
    Check(storage_->Commit(STGC_OVERWRITE));
    HGLOBAL memory = nullptr;
    // The handle still belongs to the byte array: it is locked for the copy but never freed here.
    Check(GetHGlobalFromILockBytes(lockBytes_.Get(), &memory));
    STATSTG about{};
    Check(lockBytes_->Stat(&about, STATFLAG_NONAME));
    const size_t size = static_cast<size_t>(about.cbSize.QuadPart);
    // The block may be larger than the data, as allocations are rounded up, but a size beyond the
    // block would make the copy read past its end.
    if (size > GlobalSize(memory)) throw SVExceptionOleClientItem(STG_E_INVALIDHEADER);
    bytes.resize(size);
    if (const void* at = GlobalLock(memory)) {
        std::memcpy(bytes.data(), at, size);
        GlobalUnlock(memory);
    }
}

// The document is marked modified even when the object had nothing to save or the save failed; the
// result tells the caller which.
HRESULT SVOleClientItem::SaveObject() {
    auto persist = object_.As<IPersistStorage>(IID_IPersistStorage);
    if (!persist || !storage_) return E_UNEXPECTED;
    HRESULT result = S_OK;
    if (persist->IsDirty() == S_OK) {
        result = OleSave(persist.Get(), storage_.Get(), TRUE);
        if (SUCCEEDED(result)) persist->SaveCompleted(nullptr);
    }
    if (Document* document = GetDocument()) document->SetModified();
    return result;
}

// --- Creation --------------------------------------------------------------------------------

int32_t SVOleClientItem::CreateNew(REFCLSID classID, DWORD render, CLIPFORMAT format, FORMATETC* formatEtc) {
    // This can throw, while a failure of the creation itself comes back as 0.
    NewStorage();
    FORMATETC made{};
    classID_ = classID;
    const HRESULT result = OleCreate(classID, IID_IUnknown, render, FormatFor(formatEtc, format, made),
                                     GetClientSite(), storage_.Get(), made_.OutVoid());
    return FinishCreate(result, true, true);
}

int32_t SVOleClientItem::CreateFromFile(const std::string& path, REFCLSID classID, DWORD render,
                                        CLIPFORMAT format, FORMATETC* formatEtc) {
    NewStorage();
    FORMATETC made{};
    const HRESULT result =
        Ole_CreateFromFileA(classID, path.c_str(), IID_IUnknown, render, FormatFor(formatEtc, format, made),
                            GetClientSite(), storage_.Get(), made_.OutVoid());
    return FinishCreate(result, true, true);
}

int32_t SVOleClientItem::CreateFromClipboard(DWORD render, CLIPFORMAT format, FORMATETC* formatEtc) {
    OleRef<IDataObject> data;
    Check(OleGetClipboard(data.Out()));
    return CreateFromData(data.Get(), render, format, formatEtc);
}

// Tries an object that can be edited first, then a static picture of the same data. Only if both
// fail is the answer 0.
int32_t SVOleClientItem::CreateFromData(IDataObject* data, DWORD render, CLIPFORMAT format,
                                        FORMATETC* formatEtc) {
    FORMATETC made{};
    FORMATETC* wanted = FormatFor(formatEtc, format, made);
    NewStorage();
    if (FinishCreate(OleCreateFromData(data, IID_IUnknown, render, wanted, GetClientSite(), storage_.Get(),
                                       made_.OutVoid()),
                     true, true))
        return 1;
    // The failed attempt may have written into its storage, so the second one starts with a new
    // one.
    NewStorage();
    return FinishCreate(OleCreateStaticFromData(data, IID_IUnknown, render, wanted, GetClientSite(),
                                                storage_.Get(), made_.OutVoid()),
                        true, true);
}

// Turns made_ into the object and its view and connects the notifications. The
// SVExceptionOleClientItem errors thrown inside end here as 0, with both references dropped. The
// two flags decide whether the frame is refitted and the item marked changed.
int32_t SVOleClientItem::FinishCreate(HRESULT result, bool invalidate, bool redraw) {
    try {
        // Handled before the result is checked, so that a pointer delivered along with an error is
        // released too.
        if (made_) {
            object_ = made_.As<IOleObject>(IID_IOleObject);
            made_.Reset();
            if (!object_) throw SVExceptionOleClientItem(E_OUTOFMEMORY);
        }
        Check(result);
        if (!object_) throw SVExceptionOleClientItem(E_UNEXPECTED);
        // An object of no class holds nothing that can be shown, run or loaded again.
        CLSID objectClass = GUID_NULL;
        if (SUCCEEDED(object_->GetUserClassID(&objectClass)) && IsEqualCLSID(objectClass, GUID_NULL))
            throw SVExceptionOleClientItem(OLE_E_BLANK);
        // The type must be known before the notifications are set up, because static pictures are
        // left out of them.
        UpdateItemType();
        view_ = object_.As<IViewObject2>(IID_IViewObject2);
        if (!view_) throw SVExceptionOleClientItem(E_NOINTERFACE);
        if (itemType_ != Static) {
            Check(object_->Advise(GetAdviseSink(), &adviseConnection_));
            view_->SetAdvise(DVASPECT_CONTENT, 0, GetAdviseSink());
            const Document* document = GetDocument();
            const std::wstring title = Wide(document ? document->GetTitle() : std::string());
            // The server can show these names in its own window.
            object_->SetHostNames(L"Skelvane Quellon", title.c_str());
        }
    } catch (const SVExceptionOleClientItem&) {
        view_.Reset();
        object_.Reset();
        return 0;
    }
    // Tells the object that a container holds it, so that its server does not stay running on the
    // container's reference alone.
    OleSetContainedObject(object_.Get(), TRUE);
    state_ = 1;
    presentation_.reset(); // drawn from the object from now on
    // Creation refits the frame to the new object's natural size; loading passes false and keeps
    // the frame it had.
    if (invalidate) Refresh();
    if (redraw) MarkChanged();
    return 1;
}

void SVOleClientItem::UpdateItemType() {
    if (!object_) return;
    DWORD misc = 0;
    CLSID objectClass = GUID_NULL;
    const bool picture =
        SUCCEEDED(object_->GetUserClassID(&objectClass)) && IsStaticPictureClass(objectClass);
    // The link test comes first, so a linked object stays a link even if its status says static.
    // An object whose status cannot be read counts as static.
    if (object_.As<IOleLink>(IID_IOleLink))
        itemType_ = Link;
    else if (picture || FAILED(object_->GetMiscStatus(DVASPECT_CONTENT, &misc)) || (misc & OLEMISC_STATIC))
        itemType_ = Static;
    else
        itemType_ = Embedded;
}

void SVOleClientItem::UpdateClassID() {
    // An object that cannot name its class leaves the ID as it was.
    if (auto persist = object_.As<IPersist>(IID_IPersist)) persist->GetClassID(&classID_);
}

// --- Frame -----------------------------------------------------------------------------------

bool SVOleClientItem::NaturalSize(double& width, double& height) const {
    SIZEL extent{};
    if (!object_ || FAILED(object_->GetExtent(DVASPECT_CONTENT, &extent))) return false;
    const double p = Screen_TwipsPerPixel();
    width = std::trunc(extent.cx * p * kPixelsPerHimetric + 0.5);
    height = std::trunc(extent.cy * p * kPixelsPerHimetric + 0.5);
    return true;
}

// The top left corner is the fixed point; the size is worked out anew from the natural size and
// the scales. An unloaded object keeps its frame.
void SVOleClientItem::UpdateFrame() {
    double w = 0, h = 0;
    if (!NaturalSize(w, h)) return;
    DRect f = Frame();
    f.right = f.left + w * scaleH_;
    f.bottom = f.top + h * scaleV_;
    const SVDrawing* drawing = GetDrawing();
    const DRect e = drawing ? drawing->Extent() : DRect{};
    const double ew = e.right - e.left, eh = e.bottom - e.top;
    // The limit is skipped without a drawing or with an empty extent, which would mean dividing by
    // zero.
    if (ew > 0 && eh > 0 && (f.right - f.left > ew || f.bottom - f.top > eh)) {
        // Too large for the drawing: centred on the extent, then every coordinate divided down.
        const double k = std::max((f.right - f.left) / ew, (f.bottom - f.top) / eh);
        const double dv = std::trunc((std::trunc(e.bottom + e.top) - std::trunc(f.bottom + f.top)) / 2);
        const double dh = std::trunc((std::trunc(e.right + e.left) - std::trunc(f.right + f.left)) / 2);
        f = DRect{(f.top + dv) / k, (f.left + dh) / k, (f.bottom + dv) / k, (f.right + dh) / k};
    }
    SetFrame(f);
}

void SVOleClientItem::Transform(const VwTransform& t) {
    // Posted before anything changes, and only for a scaling, since moves leave the scales alone.
    if (Transform_IsScaling(t)) PostUndo(std::make_unique<UndoScaleOleClientItem>(this));
    SVPictLikeThing::Transform(t);
    if (!Transform_IsScaling(t)) return;
    double sx = 1, sy = 1;
    Transform_GetScaleFactors(t, sx, sy);
    // The next UpdateFrame multiplies the natural size by these, so without this step it would
    // take the resize back. A scale of 1.5 doubled becomes 3.
    scaleH_ *= sx;
    scaleV_ *= sy;
}

void SVOleClientItem::Refresh() {
    // Called on both sides of the change, so that the old area and the new one are repainted.
    InvalidateView();
    UpdateFrame();
    InvalidateView();
}

// --- Pictures --------------------------------------------------------------------------------

void SVOleClientItem::DrawObject(HDC dc, const RECT& bounds) const {
    const RECTL r{bounds.left, bounds.top, bounds.right, bounds.bottom};
    // The object draws with the default alignment, and the port's own setting comes back
    // afterwards. Callers must have checked that there is a view object.
    const UINT align = SetTextAlign(dc, TA_LEFT);
    view_->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &r, nullptr, nullptr, 0);
    SetTextAlign(dc, align);
}

// The caller owns the picture returned; null means that no object is loaded or no metafile could
// be opened.
VwPict* SVOleClientItem::RenderToPicture() {
    if (!view_) return nullptr;
    const double p = Screen_TwipsPerPixel();
    // Without a view the size comes from the frame: 72 units at 0.75 per pixel make 96 pixels.
    const Rect pixels = View() ? GetPixelBounds()
                               : Rect{0, 0, static_cast<int32_t>((Frame().bottom - Frame().top) / p),
                                      static_cast<int32_t>((Frame().right - Frame().left) / p)};
    const int32_t w = std::max(pixels.right - pixels.left, 1), h = std::max(pixels.bottom - pixels.top, 1);
    WhiteBitmap bitmap(w, h);
    // Drawn on a bitmap first, so that the metafile holds a single image and not the object's own
    // drawing calls.
    DrawObject(bitmap.Context(), RECT{0, 0, w, h});
    HDC recording = CreateMetaFileW(nullptr);
    if (!recording) return nullptr;
    // The metafile names its own window, as pictures of other programs do: it plays into any
    // frame it is given.
    SetWindowOrgEx(recording, 0, 0, nullptr);
    SetWindowExtEx(recording, w, h, nullptr);
    BitBlt(recording, 0, 0, w, h, bitmap.Context(), 0, 0, SRCCOPY);
    auto* picture = new VwPict;
    // Closing ends the recording context and yields the handle that the picture keeps.
    picture->metafile = CloseMetaFile(recording);
    picture->frame = Rect{0, 0, h, w};
    return picture;
}

// Rendered on demand and kept until a change drops it. With no object loaded it answers the saved
// picture, or null if there is none.
const VwPict* SVOleClientItem::Presentation() {
    if (view_ && !presentation_) presentation_.reset(RenderToPicture());
    return presentation_.get();
}

// Takes ownership of the picture and disposes of the one before.
void SVOleClientItem::SetPresentation(VwPict* picture) {
    presentation_.reset(picture);
}

void SVOleClientItem::DrawToPort(VwPort* port, int32_t) {
    if (!port || !IsVisible()) return;
    const Rect pixels = GetPixelBounds();
    // An object not loaded yet is shown by its saved picture, so drawing never starts a server.
    if (!view_) {
        if (presentation_) Picture_Draw(presentation_.get(), port, pixels);
        return;
    }
    VwPortDC scope(port);
    HDC dc = scope.Get();
    if (!dc) return;
    const RECT r = RectOf(pixels);
    // A picture being recorded gets a finished bitmap, for the same reason as in RenderToPicture.
    if (Port_IsRecordingPicture(port)) {
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        WhiteBitmap bitmap(w, h);
        DrawObject(bitmap.Context(), RECT{0, 0, w, h});
        BitBlt(dc, r.left, r.top, w, h, bitmap.Context(), 0, 0, SRCCOPY);
    } else {
        DrawObject(dc, r);
    }
    if (state_ == 2) Hatch(dc, r);
}

// Marks the area for repainting, so that whatever lies behind the item is drawn again.
void SVOleClientItem::Erase(VwPort* port) {
    if (Document* document = GetDocument()) document->InvalidateRect(GetPixelBounds());
    EraseAttached(port);
}

// --- Verbs and notifications -----------------------------------------------------------------

RECT SVOleClientItem::WindowRect() const {
    return RectOf(GetPixelBounds());
}

// Other tools get -128. With the selection tools the answer is 0 whether or not the verb could
// run.
OSErr SVOleClientItem::Open(int32_t toolType) {
    if (toolType != kSelectionTools) return -128;
    SetSelected(true);
    DoVerb(OLEIVERB_PRIMARY);
    return 0;
}

void SVOleClientItem::DoVerb(LONG verb) {
    // An object read from a file is loaded only now, when the user asks for it.
    if (!LoadObject()) return;
    const Document* document = GetDocument();
    // Without a document or port the verb still runs, with no parent window.
    HWND window = document && document->Port() ? document->Port()->window : nullptr;
    const RECT r = WindowRect();
    object_->DoVerb(verb, nullptr, GetClientSite(), -1, window, &r);
    SetSelected(false);
    InvalidateView();
}

// The index counts places in the object's list, not verb numbers: with verbs 0 and 5, index 1 runs
// verb 5. An index past the end does nothing.
void SVOleClientItem::DoVerbByIndex(int32_t index) {
    if (!LoadObject()) return;
    OleRef<IEnumOLEVERB> verbs;
    if (FAILED(object_->EnumVerbs(verbs.Out())) || !verbs) return;
    OLEVERB verb{};
    for (int32_t i = 0; verbs->Next(1, &verb, nullptr) == S_OK; ++i) {
        const LONG number = verb.lVerb;
        // The name was allocated for the caller, so it is freed on every turn, the matching one
        // included.
        CoTaskMemFree(verb.lpszVerbName);
        if (i == index) return DoVerb(number);
    }
}

void SVOleClientItem::OnChange(int32_t kind, int32_t value) {
    Document* document = GetDocument();
    switch (kind) {
    case 0: // the view changed: the saved picture is stale
        // The next call of Presentation draws a new one.
        presentation_.reset();
        Refresh();
        if (document) document->SetModified();
        break;
    // The data changed but not the look, so the picture and the frame stay.
    case 1:
        if (document) document->SetModified();
        break;
    // Besides dropping the picture and refitting the frame, this selects the item and puts the
    // state back to 1, which ends the hatching.
    case 2:
        presentation_.reset();
        Refresh();
        SetSelected(true);
        state_ = 1;
        break;
    case 4:
        state_ = value;
        InvalidateView(); // the hatching comes and goes with the server's window
        break;
    default:
        break;
    }
}

// Can be called again at any time: each part is skipped once it is gone, so the destructor may
// follow an earlier close.
void SVOleClientItem::Close(DWORD option) {
    if (view_) {
        DWORD aspects = 0;
        OleRef<IAdviseSink> sink;
        // Notifications are cut before the object closes, so that closing does not call back into
        // an item being taken apart.
        if (SUCCEEDED(view_->GetAdvise(&aspects, nullptr, sink.Out()))) view_->SetAdvise(aspects, 0, nullptr);
        view_.Reset();
    }
    if (object_) {
        // The exchange clears the number, so that the same connection is not ended twice.
        if (adviseConnection_) object_->Unadvise(std::exchange(adviseConnection_, 0));
        object_->Close(option);
        object_.Reset();
    }
    made_.Reset();
    // Released last, because the object may still use its storage until it is closed.
    ReleaseStorage();
}

SVOleClientItem* Drawing_CreateOleClientItem(SVDrawing* drawing, int32_t requestedID) {
    return Drawing_NewPictLike<SVOleClientItem>(drawing, requestedID);
}
