// The control's page exchanged in the program's clipboard formats through IDataObject: the whole
// current page is written in any format the program produces, and data in any format it reads
// replaces the page.
#include <fstream>
#include <memory>
#include <sstream>

#include "clipboard/Clipboard.h"
#include "clipboard/ScrapFormats.h"
#include "control/ControlClass.h"
#include "control/ControlLock.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "shell/DocWindow.h"

namespace {

// The cap is 67,108,864 bytes, or 1024 full pieces of 65,536. A stream of exactly that size is
// accepted and one more byte is refused.
constexpr size_t kMaxExchanged = 64u << 20; // bytes read from a stream medium

// The kind of a list whose clipboard format is the one asked for, retained; none without one.
SvScrapData* KindOfFormat(const ScrapList& list, CLIPFORMAT format) {
    for (SvScrapData* kind : list.Members())
        if (VwClipboard::Instance().FormatOf(kind->TypeCode()) == format) {
            VwReference::Retain(kind);
            return kind;
        }
    return nullptr;
}

// Takes over one reference and gives it back on every way out of the scope, including early
// returns and exceptions. The pointer may still be null when the holder goes, as both users start
// it that way.
struct ScrapHolder {
    SvScrapData* kind;
    ~ScrapHolder() {
        VwReference::Release(kind);
    }
};

// The bytes of a medium: global memory, a named file or a stream.
HRESULT MediumBytes(const STGMEDIUM& medium, std::string& out) {
    switch (medium.tymed) {
    case TYMED_HGLOBAL: {
        const void* block = medium.hGlobal ? GlobalLock(medium.hGlobal) : nullptr;
        if (!block) return E_OUTOFMEMORY;
        // GlobalSize gives the size of the block, which can be larger than what its owner asked
        // for, so the bytes may end in padding that the reader of the format has to tolerate.
        out.assign(static_cast<const char*>(block), GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        return S_OK;
    }
    case TYMED_FILE: {
        if (!medium.lpszFileName) return E_INVALIDARG;
        // Binary mode keeps line ends and control bytes as they are. An empty file gives an empty
        // string and S_OK, and the trial read in ReplaceFromScrap then decides.
        std::ifstream in(medium.lpszFileName, std::ios::binary);
        if (!in) return STG_E_FILENOTFOUND;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        out = bytes.str();
        return S_OK;
    }
    case TYMED_ISTREAM: {
        if (!medium.pstm) return E_INVALIDARG;
        char piece[65536];
        for (;;) {
            ULONG got = 0;
            const HRESULT hr = medium.pstm->Read(piece, sizeof piece, &got);
            if (FAILED(hr)) return hr;
            // A read may return fewer bytes than asked, so only a count of zero ends the loop.
            if (got == 0) break;
            if (out.size() + got > kMaxExchanged) return E_OUTOFMEMORY;
            out.append(piece, got);
        }
        return S_OK;
    }
    default: return DV_E_FORMATETC;
    }
}

} // namespace

HRESULT CSkelvaneCtl::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) {
    // The holder is created once and then shared by all advisory connections. Until then DUnadvise
    // and EnumDAdvise answer as having no connection.
    if (!dataAdvise_) {
        const HRESULT hr = CreateDataAdviseHolder(&dataAdvise_);
        if (FAILED(hr)) return hr;
    }
    return dataAdvise_->Advise(static_cast<IDataObject*>(this), format, flags, sink, cookie);
}

HRESULT CSkelvaneCtl::DUnadvise(DWORD cookie) {
    return dataAdvise_ ? dataAdvise_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

HRESULT CSkelvaneCtl::EnumDAdvise(IEnumSTATDATA** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return dataAdvise_ ? dataAdvise_->EnumAdvise(out) : E_FAIL;
}

HRESULT CSkelvaneCtl::QueryGetData(FORMATETC* format) {
    if (!format) return E_POINTER;
    // The aspect is tested as a bit mask, so a request that combines content with other aspects
    // passes.
    if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
    try {
        if (offered_.empty()) {
            // Built once, with the text kinds when one label or text is selected then.
            bool text = false;
            if (Document* document = GetDocument())
                if (SvSelection* selection = Drawing_UserSelection(document->CurrentDrawing(), true))
                    text = selection->SingleLabeledAtom() || selection->SingleText();
            offered_.push_back(static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(TypeCode_Make("SVIF"))));
            const std::unique_ptr<ScrapList> kinds = ScrapList_DataObject(text);
            for (SvScrapData* kind : kinds->Members())
                offered_.push_back(static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(kind->TypeCode())));
        }
    } catch (...) {
        // A list left half built would pass the empty test next time and be taken as complete, so
        // it is dropped and the next request builds it again.
        offered_.clear();
        return E_OUTOFMEMORY;
    }
    // The mask needs to include global memory, the one medium GetData fills. Global memory or
    // stream (1 | 4 = 5) passes, a stream alone (4) does not.
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    for (CLIPFORMAT offered : offered_)
        if (offered && offered == format->cfFormat) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT CSkelvaneCtl::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_POINTER;
    try {
        Document* document = GetDocument();
        if (!document) return S_FALSE;
        // Only a format on the offered list gets further, so the wider list searched below, with
        // the text kinds always in it, cannot widen what is offered.
        const HRESULT query = QueryGetData(format);
        if (query != S_OK) return query;
        CSVSync sync;
        ScrapHolder held{nullptr};
        // SVIF is matched apart from the list, just as QueryGetData adds it apart, and has its own
        // kind object.
        if (format->cfFormat == VwClipboard::Instance().FormatOf(TypeCode_Make("SVIF"))) {
            held.kind = new SvSVXScrapData;
        } else {
            held.kind = KindOfFormat(*ScrapList_DataObject(true), format->cfFormat);
        }
        if (!held.kind) return DV_E_FORMATETC;
        // The whole current page, whatever is selected.
        SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false);
        if (!all) return E_FAIL;
        std::string bytes;
        VwOutStreamString out(bytes);
        if (held.kind->WriteToStream(&out, *all) != noErr) return E_FAIL;
        // A movable block of zero bytes cannot be locked, so an empty result still gets one byte
        // and is not mistaken for lack of memory.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
        void* at = block ? GlobalLock(block) : nullptr;
        if (!at) {
            if (block) GlobalFree(block);
            return E_OUTOFMEMORY;
        }
        memcpy(at, bytes.data(), bytes.size());
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // With no release object, the receiver owns the block and frees it through
        // ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CSkelvaneCtl::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!format || !medium) return E_POINTER;
    // Each outcome is stored instead of returned, so that control reaches the release of the
    // medium at the end.
    HRESULT result = S_OK;
    try {
        Document* document = GetDocument();
        ScrapHolder held{nullptr};
        std::string bytes;
        if (!document) {
            result = S_FALSE;
        } else if (!(held.kind = KindOfFormat(*ScrapList_Paste(), format->cfFormat))) {
            result = DV_E_FORMATETC;
        } else if (const HRESULT read = MediumBytes(*medium, bytes); read != S_OK) {
            result = read;
        } else {
            result = ReplaceFromScrap(held.kind, bytes);
        }
    } catch (...) {
        result = E_UNEXPECTED;
    }
    // The medium is the control's to release when asked, whatever came of it.
    if (release) ReleaseStgMedium(medium);
    return result;
}

HRESULT CSkelvaneCtl::ReplaceFromScrap(SvScrapData* kind, const std::string& bytes) {
    Document* document = GetDocument();
    // The streams below take a 32-bit length; 4,294,967,296 bytes would be cast to 0.
    if (!document || bytes.size() > UINT32_MAX) return S_FALSE;
    CSVSync sync;
    // The data are read into a scratch document first: the page is emptied only for data that
    // read.
    Document* scratch = nullptr;
    const ShortRect bounds{0, 0, 100, 100};
    if (DocWindow_NewDocument(scratch, &bounds, kWindowInvisible, 0) != noErr || !scratch) return E_OUTOFMEMORY;
    VwInStreamPtr trial(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const OSErr tried = kind->InsertFromStream(scratch->CurrentDrawing(), &trial, 0);
    const bool any = Drawing_AllObjects(scratch->CurrentDrawing(), false)->CountMembers() > 0;
    // The trial insertion may have marked the scratch document as modified; the mark is cleared
    // before it is closed.
    scratch->ClearModified();
    DocWindow_Close(scratch);
    // Data that read without error but produce no object are refused too. Up to here the control's
    // own page is untouched.
    if (tried != noErr || !any) return S_FALSE;
    // The earlier value is put back at the end, so a caller that had already set the flag keeps it
    // set.
    const bool wasQuiet = quietData_;
    quietData_ = true;
    // Both the deletion and the insertion fall inside the suspension, so neither is recorded for
    // undo.
    document->SuspendUndo();
    document->CurrentDrawing()->DeleteAllObjects();
    // The trial stream has already been read, so the second insertion starts from a new one over
    // the same bytes.
    VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const OSErr status = kind->InsertFromStream(document->CurrentDrawing(), &in, 0);
    document->ResumeUndo();
    document->ClearModified();
    document->DropOffscreenPort();
    if (SvSelection* all = Drawing_AllObjects(document->CurrentDrawing(), false)) all->RecomputeMembers();
    // Without an engine the page is laid out as if shrinkToFit were set. Layout comes before the
    // listeners are told, so they find the new page in place.
    Plugin_LayoutView(document, !engine_ || engine_->shrinkToFit);
    document->NotifyChangeListeners();
    quietData_ = wasQuiet;
    ViewChanged();
    return status == noErr ? S_OK : S_FALSE;
}
