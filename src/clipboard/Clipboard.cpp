/*
 * Reads and writes the Windows clipboard through one VwClipboard object, which maps type codes to
 * format numbers and counts nested opens. A put runs Clipboard_Open, then PutData for each format,
 * then Clipboard_Close. GetData and GetPicture open the clipboard themselves only while that count
 * is 0. Pasting starts at CurrentPasteContext, which picks a source and hands the caller a
 * reference to release. Clipboard_Install connects all this to the scrap code and arranges for the
 * program's OLE data to outlive it.
 */
#include "clipboard/Clipboard.h"

#include <windows.h>
#include <ole2.h>

#include <cctype>
#include <cstring>
#include <new>

#include "clipboard/PictureScrap.h"
#include "framework/AppFrame.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "framework/portable/ExitProcs.h"

namespace {

HWND FrontWindow() {
    VwPort* port = Wind_Front();
    return port ? port->window : nullptr;
}

// The CLIPBOARDNAMES resource of a type code: its name is the code in capitals, without a
// trailing space.
std::string ResourceNameOf(TypeCode type) {
    std::string name = TypeCode_ToText(type);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // have.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

// These three have format numbers predefined by Windows, so FormatOf finds them without looking
// for a resource.
VwClipboard::VwClipboard() {
    formats_[TypeCode_Make("TEXT")] = CF_TEXT;
    formats_[TypeCode_Make("PICT")] = CF_METAFILEPICT;
    formats_[TypeCode_Make("ENMF")] = CF_ENHMETAFILE;
}

VwClipboard& VwClipboard::Instance() {
    // No destructor runs for it at exit, so the exit procedure added by Clipboard_Install can
    // still use it.
    static VwClipboard* clipboard = new VwClipboard; // lives for the whole run
    return *clipboard;
}

unsigned VwClipboard::FormatOf(TypeCode type) {
    const auto known = formats_.find(type);
    if (known != formats_.end()) return known->second;
    const std::string name = ResourceNameOf(type);
    // The names are resources of the module that holds the program (the control library when
    // the engine runs inside a container).
    HMODULE module = App_Instance();
    HRSRC found = FindResourceA(module, name.c_str(), "CLIPBOARDNAMES");
    if (!found) {
        OSErr_FromLastError(209);
        return 0;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!text) {
        OSErr_FromLastError(213);
        return 0;
    }
    // Resource data need not end in a zero, so the length is bounded by the resource's size.
    const std::string registered(text, strnlen(text, SizeofResource(module, found)));
    // Windows gives the same number to each program that registers the same name, which is how
    // programs share a private format.
    const UINT format = RegisterClipboardFormatA(registered.c_str());
    if (!format) {
        OSErr_FromLastError(217);
        return 0;
    }
    formats_[type] = format;
    return format;
}

bool VwClipboard::HasFormat(TypeCode type) {
    const unsigned format = FormatOf(type);
    // This query does not need the clipboard to be open, so the open count plays no part here.
    return format && IsClipboardFormatAvailable(format);
}

std::string VwClipboard::GetData(TypeCode type) {
    const unsigned format = FormatOf(type);
    if (!format) return {};
    // Inside a Clipboard_Open the clipboard is already ours: opening is skipped, and so is the
    // closing below, which would otherwise end the outer use early.
    const bool opened = openCount_ == 0;
    if (opened && !OpenClipboard(FrontWindow())) {
        OSErr_FromLastError(520);
        return {};
    }
    std::string bytes;
    if (IsClipboardFormatAvailable(format)) {
        // The block remains the clipboard's: it is copied before the clipboard closes, then
        // unlocked but not freed.
        HANDLE block = GetClipboardData(format);
        const void* data = block ? GlobalLock(block) : nullptr;
        if (data) {
            const size_t size = GlobalSize(block);
            const char* chars = static_cast<const char*>(data);
            // GlobalSize may exceed what was written. Text is therefore cut at its first zero,
            // while other formats come back as the whole block, possibly with extra bytes at the
            // end.
            bytes.assign(chars, format == CF_TEXT ? strnlen(chars, size) : size);
            GlobalUnlock(block);
        } else {
            OSErr_FromLastError(527);
        }
    }
    if (opened && !CloseClipboard()) OSErr_FromLastError(546);
    return bytes;
}

VwPict* VwClipboard::GetPicture() {
    const bool opened = openCount_ == 0;
    if (opened && !OpenClipboard(FrontWindow())) OSErr_FromLastError(579);
    VwPict* picture = nullptr;
    // Also true when only an enhanced metafile was put, since Windows converts between the two on
    // request.
    if (IsClipboardFormatAvailable(CF_METAFILEPICT)) {
        if (HANDLE block = GetClipboardData(CF_METAFILEPICT))
            picture = Clipboard_GetPicture(Port_FromWindow(FrontWindow()), block);
        else OSErr_FromLastError(587);
    }
    if (opened && !CloseClipboard()) OSErr_FromLastError(594);
    return picture;
}

VwPasteContext* VwClipboard::CurrentPasteContext() {
    VwPasteContext* context = this;
    if (!pushed_.empty()) {
        context = pushed_.back();
    } else if (owned_ && owned_->IsCurrentClipboard()) {
        context = owned_; // the program reads its own data object directly
    } else if (Clipboard_Ole().context) {
        IDataObject* data = nullptr;
        if (SUCCEEDED(OleGetClipboard(&data)) && data) {
            VwPasteContext* made = Clipboard_Ole().context(data);
            // The new context holds its own reference to the data object, so the one from
            // OleGetClipboard is given back whether or not a context was made.
            data->Release();
            if (made) return made; // the new context's own reference goes to the caller
        }
    }
    // The other choices are borrowed pointers and need a reference for the caller; the made
    // context returned above already carries one.
    VwReference::Retain(context);
    return context;
}

OSErr VwClipboard::SetAsClipboard() {
    VwPasteContext* owned = owned_;
    // Cleared before the release, so that code run by the release no longer finds the old object
    // here.
    owned_ = nullptr;
    VwReference::Release(owned);
    return noErr;
}

OSErr VwClipboard::SetOleClipboardObject(VwPasteContext* context) {
    if (!context) return paramErr;
    // Retained before the earlier object is released, so passing the object already owned does not
    // destroy it.
    VwReference::Retain(context);
    VwPasteContext* previous = owned_;
    owned_ = context;
    VwReference::Release(previous);
    context->SetAsClipboard(); // a refusal leaves the Windows clipboard as it was
    return noErr;
}

void VwClipboard::FlushOleClipboard() {
    // Flushing makes OLE render the data from the object, so it comes before the release. It is
    // skipped once another program has taken the clipboard.
    if (owned_ && owned_->IsCurrentClipboard()) OleFlushClipboard();
    SetAsClipboard();
}

// Unlike FlushOleClipboard this discards the data. Without an object of our own it does nothing,
// which leaves another program's OLE data alone.
void VwClipboard::ForgetOleClipboardObject() {
    if (!owned_) return;
    SetAsClipboard();
    OleSetClipboard(nullptr);
}

ClipboardOle& Clipboard_Ole() {
    static ClipboardOle ole;
    return ole;
}

OSErr VwClipboard::PushPasteContext(VwPasteContext* context) {
    if (!context || context == this) return noErr;
    try {
        // Stored before it is retained: if memory runs out, the context's reference count is
        // unchanged.
        pushed_.push_back(context);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    VwReference::Retain(context);
    return noErr;
}

// Gives back the reference taken by PushPasteContext; with nothing pushed it does nothing.
OSErr VwClipboard::PopPasteContext() {
    if (pushed_.empty()) return noErr;
    VwPasteContext* top = pushed_.back();
    pushed_.pop_back();
    VwReference::Release(top);
    return noErr;
}

OSErr Clipboard_Open() {
    VwClipboard& clipboard = VwClipboard::Instance();
    // Only the outermost open takes the clipboard over and empties it: a nested open during a
    // put of several formats must not erase the formats put before it.
    if (clipboard.OpenCount() == 0) {
        // Comes before OpenClipboard because OleSetClipboard opens the clipboard itself.
        clipboard.ForgetOleClipboardObject();
        if (!OpenClipboard(FrontWindow())) return OSErr_FromLastError(352);
        if (!EmptyClipboard()) {
            const OSErr status = OSErr_FromLastError(356);
            // The count has not been raised yet, so Clipboard_Close would do nothing; the
            // clipboard is closed directly.
            CloseClipboard();
            return status;
        }
    }
    // Raised only on success: each successful open needs one Clipboard_Close, a failed one needs
    // none.
    clipboard.SetOpenCount(clipboard.OpenCount() + 1);
    return noErr;
}

OSErr Clipboard_Close() {
    VwClipboard& clipboard = VwClipboard::Instance();
    if (clipboard.OpenCount() == 0) return noErr;
    // Lowered before the clipboard is closed, so even when closing fails the next open counts as
    // an outermost one.
    clipboard.SetOpenCount(clipboard.OpenCount() - 1);
    if (clipboard.OpenCount() == 0 && !CloseClipboard()) return OSErr_FromLastError(316);
    return noErr;
}

namespace {

// SetClipboardData needs an open clipboard, so this runs between Clipboard_Open and
// Clipboard_Close.
OSErr PutData(const std::string& bytes, TypeCode type) {
    const unsigned format = VwClipboard::Instance().FormatOf(type);
    if (!format) return -102;
    // Text needs a closing zero, which GMEM_ZEROINIT supplies: "abc" takes 4 bytes. Empty data of
    // another format still gets 1 byte, as a movable block of size 0 cannot be locked.
    const size_t size = bytes.size() + (format == CF_TEXT ? 1 : 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    if (!block) return memFullErr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return memFullErr;
    }
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    // On success the block belongs to Windows and must not be freed or written again; on failure
    // it is still ours to free.
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return OSErr_FromLastError(413);
    }
    return noErr;
}

} // namespace

void Clipboard_Install() {
    ClipboardAccess& access = Clipboard_Access();
    access.currentContext = [] { return VwClipboard::Instance().CurrentPasteContext(); };
    access.putData = PutData;
    PictureScrap_Install();
    // At exit what the program put on the OLE clipboard stays there without it.
    static bool exitProc = false;
    // The flag keeps a second install from adding the exit procedure again.
    if (!exitProc) App_AddExitProc([] { VwClipboard::Instance().FlushOleClipboard(); });
    exitProc = true;
}
