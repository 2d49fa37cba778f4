/*
 * Carries a drag through both of its ends. DoDrag runs the modal OLE loop with a drop source,
 * while the target turns the loop's enter, over, leave and drop calls into feedback, an effect and
 * finally a paste by the document. The two ends meet in the document's flags: dragging tells the
 * target that the data comes from its own window, and droppedHere tells the source where it
 * landed. The drawing on the screen is done by inversion, so whatever is drawn has to be drawn
 * once more at the same place to remove it.
 */
#include "ole/OleDragDrop.h"

#include <new>
#include <string>

#include "framework/Port.h"
#include "ole/portable/ObjectDescriptor.h"

namespace {

constexpr OSErr kNotDropped = -128;
constexpr OSErr kNoMemory = -108;
constexpr int32_t kDropFrameThickness = 3;

CLIPFORMAT ObjectDescriptorFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor"));
}

void InvertRect(VwPort* port, const Rect& r) {
    Window_InvertFrame(port, r.top, r.left, r.bottom, r.right, 1);
}

} // namespace

DWORD DragDrop_Effect(DWORD keyState, bool fromHere) {
    if (keyState & MK_CONTROL) return DROPEFFECT_COPY;
    if (keyState & MK_ALT) return DROPEFFECT_MOVE;
    return fromHere ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

bool DragDrop_ObjectDescriptor(IDataObject* data, SIZEL& size, POINTL& point) {
    if (!data) return false;
    FORMATETC format{ObjectDescriptorFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) != S_OK) return false;
    std::string bytes;
    // Only global memory is read; for another medium, or a failed lock, the byte string stays
    // empty and goes to the parser like that.
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        if (const void* at = GlobalLock(medium.hGlobal)) {
            bytes.assign(static_cast<const char*>(at), GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
    }
    // The bytes are a copy by now, so the medium can be released before they are parsed, whatever
    // the parser answers.
    ReleaseStgMedium(&medium);
    ObjectDescriptorPlace place;
    if (!ObjectDescriptor_Read(bytes, place)) return false;
    size = SIZEL{place.cx, place.cy};
    point = POINTL{place.x, place.y};
    return true;
}

// --- Feedback -------------------------------------------------------------------------------

DragFeedback::DragFeedback(VwOleDragDropDocument* o, IDataObject* data) : owner(o) {
    SIZEL size{};
    POINTL grabbed{};
    if (!DragDrop_ObjectDescriptor(data, size, grabbed)) return;
    // The object's extent placed so that the point where it was grabbed is at the origin.
    const Rect himetric{-grabbed.y, -grabbed.x, size.cy - grabbed.y, size.cx - grabbed.x};
    // An object 2000 wide and 1000 high, grabbed at x 500 and y 200, gives left -500, top -200,
    // right 1500 and bottom 800. An empty or reversed extent is not converted to pixels.
    hasExtent = himetric.left < himetric.right && himetric.top < himetric.bottom;
    if (hasExtent && owner) owner->ExtentToPixels(extent, himetric);
}

VwOleDragDropDocument::~VwOleDragDropDocument() {
    delete feedback;
}

void VwOleDragDropDocument::FeedbackStart(IDataObject* data) {
    delete feedback;
    // When memory runs out feedback is null, and FeedbackMove and FeedbackEnd then do nothing: the
    // drag goes on without a rectangle.
    feedback = new (std::nothrow) DragFeedback(this, data);
}

void VwOleDragDropDocument::FeedbackMove(const Point& point) {
    if (!feedback) return;
    // The old rectangle is inverted back before drawn is overwritten, since drawn is the sole
    // record of what is on the screen. The first move has nothing to erase.
    if (feedback->isDrawn) InvertRect(Port(), feedback->drawn);
    feedback->drawn = Rect{feedback->extent.top + point.v, feedback->extent.left + point.h,
                           feedback->extent.bottom + point.v, feedback->extent.right + point.h};
    InvertRect(Port(), feedback->drawn);
    feedback->isDrawn = true;
}

void VwOleDragDropDocument::FeedbackEnd() {
    if (!feedback) return;
    if (feedback->isDrawn) InvertRect(Port(), feedback->drawn);
    delete feedback;
    feedback = nullptr;
}

OSErr VwOleDragDropDocument::DoDrag(const Point& point, bool& here) {
    // Set before Run because DoDragDrop calls the targets while it runs. When the pointer is over
    // this same document, its target reads the flag to prefer a move and to leave out the frame.
    dragging = true;
    droppedHere = false;
    // This status stays when either the source or the data object cannot be made.
    OSErr status = kNoMemory;
    if (auto* source = new (std::nothrow) VwOleDropSource) {
        // The source is created with count 0, so this makes the one reference that the Release
        // below gives back; whatever OLE takes in between is counted on top.
        source->AddRef();
        if (IDataObject* data = MakeDataObject(point)) {
            status = source->Run(data);
            data->Release();
        }
        source->Release();
    }
    here = droppedHere;
    dragging = false;
    return status;
}

// --- Drop source ------------------------------------------------------------------------------

HRESULT VwOleDropSource::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropSource) {
        *out = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG VwOleDropSource::Release() {
    const int32_t left = --count_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT VwOleDropSource::QueryContinueDrag(BOOL escape, DWORD keyState) {
    // Escape is tested before the button, so it cancels even if the button was let go at the same
    // moment. While the left button is down, S_OK keeps the drag going.
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

OSErr VwOleDropSource::Run(IDataObject* data) {
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data, this, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    // Both tests are needed: DoDragDrop can report a drop although the target carried out none,
    // and the effect is then DROPEFFECT_NONE.
    return result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE ? noErr : kNotDropped;
}

// --- Drop target ------------------------------------------------------------------------------

HRESULT VwOleDropTarget::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG VwOleDropTarget::Release() {
    const int32_t left = --count_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

Point VwOleDropTarget::Local(POINTL point) const {
    Point local{};
    if (!owner_) return local;
    // The vertical coordinate comes first here, the reverse of POINTL.
    const ShortPoint screen{static_cast<int16_t>(point.y), static_cast<int16_t>(point.x)};
    return Port_GlobalToLocal(owner_->Port(), local, screen);
}

bool VwOleDropTarget::InDropArea(const Point& point) {
    Rect area;
    owner_->DropArea(area);
    // The bottom and right edges are outside: an area from 0 to 100 takes 99 but not 100.
    return point.v >= area.top && point.v < area.bottom && point.h >= area.left && point.h < area.right;
}

void VwOleDropTarget::InvertDropArea() {
    VwPort* port = owner_->Port();
    // A drag from this document shows no frame. DoDrag keeps the flag unchanged until the loop
    // returns, so entering and leaving agree on whether there is a frame to invert.
    if (!port || !port->window || owner_->dragging) return;
    Rect area;
    owner_->DropArea(area);
    Window_InvertFrame(port, area.top, area.left, area.bottom, area.right, kDropFrameThickness);
}

HRESULT VwOleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    try {
        accepting_ = owner_ && data && owner_->CanAccept(data);
        if (accepting_) {
            InvertDropArea();
            owner_->FeedbackStart(data);
        }
    } catch (...) {
        accepting_ = false;
        return S_OK;
    }
    // Entering ends as a first DragOver, so the rectangle and the effect are there before the
    // mouse moves again.
    return DragOver(keyState, point, effect);
}

HRESULT VwOleDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    if (!owner_) return S_OK;
    try {
        const Point local = Local(point);
        if (accepting_) {
            // The rectangle follows the mouse over the whole window; outside the drop area just
            // the effect stays DROPEFFECT_NONE.
            owner_->FeedbackMove(local);
            if (InDropArea(local)) *effect = DragDrop_Effect(keyState, owner_->dragging);
        }
    } catch (...) {
        *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

HRESULT VwOleDropTarget::DragLeave() {
    if (!accepting_ || !owner_) return S_OK;
    try {
        owner_->FeedbackEnd();
        InvertDropArea();
    } catch (...) {
    }
    // Cleared so that a second call returns early; inverting the frame again would bring it back.
    accepting_ = false;
    return S_OK;
}

HRESULT VwOleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    if (!accepting_ || !owner_) return E_FAIL;
    try {
        Point local = Local(point);
        owner_->droppedHere = true;
        // The rectangle and the frame are removed before the document pastes and changes the
        // window under them. This also clears accepting_, which is why that is tested further up.
        DragLeave();
        if (!InDropArea(local) || !data) return E_FAIL;
        // With an object descriptor, the point moves to where the centre of the dragged object goes.
        SIZEL size{};
        POINTL grabbed{};
        if (DragDrop_ObjectDescriptor(data, size, grabbed)) {
            Rect pixels;
            // The Rect carries two points rather than a real rectangle: the grab point in top and
            // left, the size in bottom and right. If the object is 100 pixels high and was grabbed
            // 20 below its top, v moves by 50 - 20 = 30, down to the centre.
            owner_->ExtentToPixels(pixels, Rect{grabbed.y, grabbed.x, size.cy, size.cx});
            local.v += pixels.bottom / 2 - pixels.top;
            local.h += pixels.right / 2 - pixels.left;
        }
        // The effect is reported only when the document took the data; otherwise it stays
        // DROPEFFECT_NONE, which Run turns into -128.
        if (owner_->Drop(data, local)) *effect = DragDrop_Effect(keyState, owner_->dragging);
    } catch (...) {
        *effect = DROPEFFECT_NONE;
    }
    return S_OK;
}

void Window_InvertFrame(VwPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t thickness) {
    if (!port || !port->window) return;
    HDC dc = GetDC(port->window);
    if (!dc) return;
    const Point origin = Port_GetOrigin(port);
    top -= origin.v;
    bottom -= origin.v;
    left -= origin.h;
    right -= origin.h;
    const int32_t width = right - left, height = bottom - top;
    PatBlt(dc, left, top, width, thickness, DSTINVERT);
    PatBlt(dc, left, bottom - thickness, width, thickness, DSTINVERT);
    // The side strips leave out the corners, which the top and bottom strips have already inverted
    // and a second pass would restore. With height 20 and thickness 3 they start 3 down and are 14
    // high.
    PatBlt(dc, left, top + thickness, thickness, height - 2 * thickness, DSTINVERT);
    PatBlt(dc, right - thickness, top + thickness, thickness, height - 2 * thickness, DSTINVERT);
    ReleaseDC(port->window, dc);
}
