#include "shell/OlePasteContext.h"

#include "clipboard/Clipboard.h"
#include "framework/PictureForms.h"
#include "framework/Window.h"
#include "ole/OleServices.h"

namespace {

FORMATETC Request(CLIPFORMAT format, DWORD medium) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, medium};
}

CLIPFORMAT FormatOfType(TypeCode type) {
    return static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(type));
}

// The bytes of a medium of global memory or a stream; empty for any other, or for a stream of
// 2 GB or more.
std::string BytesOf(const STGMEDIUM& medium) {
    std::string bytes;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        if (const void* at = GlobalLock(medium.hGlobal)) {
            bytes.assign(static_cast<const char*>(at), GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
        if (FAILED(Stream_ReadAll(medium.pstm, bytes))) bytes.clear();
    }
    return bytes;
}

} // namespace

VwOlePasteContext::VwOlePasteContext(IDataObject* data) : data_(data) {
    if (data_) data_->AddRef();
}

VwOlePasteContext::~VwOlePasteContext() {
    if (data_) data_->Release();
}

bool VwOlePasteContext::Offers(CLIPFORMAT format, DWORD medium) {
    FORMATETC asked = Request(format, medium);
    return data_ && format && data_->QueryGetData(&asked) == S_OK;
}

bool VwOlePasteContext::HasFormat(TypeCode type) {
    const CLIPFORMAT format = FormatOfType(type);
    // A picture is read from its metafile picture, else from a device-independent bitmap, else
    // from a bitmap.
    if (type == TypeCode_Make("PICT"))
        return Offers(format, TYMED_MFPICT) || Offers(CF_DIB, TYMED_HGLOBAL) || Offers(CF_BITMAP, TYMED_GDI);
    return Offers(format, TYMED_HGLOBAL) || Offers(format, TYMED_ISTREAM);
}

std::string VwOlePasteContext::GetData(TypeCode type) {
    const CLIPFORMAT format = FormatOfType(type);
    DWORD medium = 0;
    if (Offers(format, TYMED_HGLOBAL))
        medium = TYMED_HGLOBAL;
    else if (Offers(format, TYMED_ISTREAM))
        medium = TYMED_ISTREAM;
    if (!medium) return std::string();
    FORMATETC asked = Request(format, medium);
    STGMEDIUM given{};
    if (data_->GetData(&asked, &given) != S_OK) return std::string();
    std::string bytes;
    try {
        bytes = BytesOf(given);
    } catch (...) {
        bytes.clear(); // out of memory: nothing offered
    }
    ReleaseStgMedium(&given);
    if (type == TypeCode_Make("TEXT")) bytes.resize(std::char_traits<char>::length(bytes.c_str()));
    return bytes;
}

VwPict* VwOlePasteContext::GetPicture() {
    const CLIPFORMAT format = FormatOfType(TypeCode_Make("PICT"));
    const struct {
        CLIPFORMAT format;
        DWORD medium;
    } forms[] = {{format, TYMED_MFPICT}, {CF_DIB, TYMED_HGLOBAL}, {CF_BITMAP, TYMED_GDI}};
    for (const auto& form : forms) {
        if (!Offers(form.format, form.medium)) continue;
        FORMATETC asked = Request(form.format, form.medium);
        STGMEDIUM given{};
        if (data_->GetData(&asked, &given) != S_OK) continue;
        VwPict* picture = nullptr;
        if (given.tymed == TYMED_MFPICT && given.hMetaFilePict) {
            picture = Clipboard_GetPicture(Wind_Front(), given.hMetaFilePict);
        } else if (given.tymed == TYMED_HGLOBAL && given.hGlobal) {
            if (const void* at = GlobalLock(given.hGlobal)) {
                picture = Picture_FromDIB(at, GlobalSize(given.hGlobal));
                GlobalUnlock(given.hGlobal);
            }
        } else if (given.tymed == TYMED_GDI && given.hBitmap) {
            picture = Picture_FromBitmap(given.hBitmap);
        }
        ReleaseStgMedium(&given);
        if (picture) return picture;
    }
    return nullptr;
}

bool VwOlePasteContext::GetDropPoint(Point& point) {
    if (dropPointKnown_) point = dropPoint_;
    return dropPointKnown_;
}

bool VwOlePasteContext::IsCurrentClipboard() {
    return data_ && OleIsCurrentClipboard(data_) == S_OK;
}

OSErr VwOlePasteContext::SetAsClipboard() {
    return data_ && SUCCEEDED(OleSetClipboard(data_)) ? noErr : memFullErr;
}
