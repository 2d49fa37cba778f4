// The control kept by its container: the stream form (version, extent, properties, a placeable
// metafile of the page) and the property-bag form of a page's parameters.
#include <algorithm>
#include <cstdio>

#include "control/ControlClass.h"
#include "control/DataExports.h"
#include "control/portable/ControlStream.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/MetafileRecords.h"

namespace {

struct Persisted {
    const wchar_t* name;
    DISPID id; // 0 for the extent's width and -1 for its height
    // Chooses the string or boolean form in the stream, and is the type a value loaded from a
    // stream must have or convert to. Loading from a property bag asks for the type the property
    // currently returns instead.
    VARTYPE type;
};
// The order of the rows is the stream format: values are written without names or ids and read
// back by position, so moving, adding or removing a row makes streams saved before unreadable. A
// property bag is looked up by name and does not depend on the order. Ids above 0 go through the
// control's IDispatch, while the two extent rows go straight to extent_.
constexpr Persisted kProperties[] = {
    {L"_cx", 0, VT_UI4},          {L"_cy", -1, VT_UI4},         {L"SourceURL", 8, VT_BSTR},
    {L"DataURL", 9, VT_BSTR},     {L"ViewOnly", 11, VT_BOOL},   {L"DontCache", 12, VT_BOOL},
    {L"ShowToolsWhenVisible", 20, VT_BOOL}, {L"DataEncoded", 14, VT_BOOL}, {L"ShrinkToFit", 22, VT_BOOL},
};

// Lets the ControlStream readers take their bytes from a COM stream. The stream is borrowed
// without a reference, so the source must not outlive the call that was given it.
class IStreamSource : public ByteSource {
public:
    explicit IStreamSource(IStream* stream) : stream_(stream) {}
    // Delivers the full count or fails. An IStream may return fewer bytes than asked, hence the
    // loop, and it may report the end as success with 0 bytes, which has to end the loop or it
    // would never finish.
    bool Read(void* destination, size_t count) override {
        while (count > 0) {
            ULONG got = 0;
            // Asking for at most 1 MiB at a time keeps the count within a ULONG whatever the
            // size_t holds; 2.5 MiB takes three reads when each is answered in full.
            const ULONG ask = static_cast<ULONG>(std::min<size_t>(count, 1u << 20));
            status = stream_->Read(destination, ask, &got);
            if (FAILED(status) || got == 0) return false;
            destination = static_cast<char*>(destination) + got;
            count -= got;
        }
        return true;
    }
    // The result of the last read, kept so that ReadStatus can tell an error of the stream from
    // data that merely ended early.
    HRESULT status = S_OK;

private:
    IStream* stream_;
};

// Data that is malformed or ends early leaves a success code in status. Returning that code would
// report a broken load as done, so it becomes E_FAIL.
HRESULT ReadStatus(const IStreamSource& in) { return FAILED(in.status) ? in.status : E_FAIL; }

// The placeable metafile of a metafile-picture block: the 22-byte header, then the bits.
std::string PlaceableBytes(HGLOBAL picture, double unitsPerInch) {
    std::string out;
    const auto* record = picture ? static_cast<const METAFILEPICT*>(GlobalLock(picture)) : nullptr;
    if (!record) return out;
    // The call without a buffer only asks for the size. A size of 0, also the answer for a block
    // without a metafile, leaves the result empty.
    const UINT size = record->hMF ? GetMetaFileBitsEx(record->hMF, 0, nullptr) : 0;
    // The header has a 16-bit field for the units per inch, so a scale outside 1 to 32767 is
    // replaced by 1440.
    const int inch = unitsPerInch >= 1 && unitsPerInch < 32768 ? static_cast<int>(unitsPerInch) : 1440;
    if (size > 0) {
        // Eleven 16-bit words make the 22 bytes: the key in 0 and 1, the frame's left, top, right
        // and bottom in 3 to 6, the units per inch in 7 and the checksum in 10. The words not set
        // here stay 0, so the frame starts at the origin.
        uint16_t words[11] = {};
        words[0] = static_cast<uint16_t>(kPlaceableKey & 0xFFFF);
        words[1] = static_cast<uint16_t>(kPlaceableKey >> 16);
        // The extents are in hundredths of a millimetre, 2540 to the inch: 5080 at 96 units per
        // inch gives 5080 * 96 / 2540 = 192. The product is formed in 64 bits so that it cannot
        // overflow before the division.
        words[5] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<long long>(record->xExt) * inch / 2540));
        words[6] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<long long>(record->yExt) * inch / 2540));
        words[7] = static_cast<uint16_t>(inch);
        // The checksum is the exclusive or of the ten words before it, so it has to come after
        // they are all filled in.
        for (int i = 0; i < 10; ++i)
            words[10] ^= words[i];
        // The format stores each word with its low byte first.
        for (uint16_t w : words) {
            out.push_back(static_cast<char>(w & 0xFF));
            out.push_back(static_cast<char>(w >> 8));
        }
        const size_t at = out.size();
        out.resize(at + size);
        // A partial copy discards the header too, so the caller gets either a whole placeable
        // metafile or an empty string.
        if (GetMetaFileBitsEx(record->hMF, size, out.data() + at) != size) out.clear();
    }
    GlobalUnlock(picture);
    return out;
}

// A metafile-picture block from placeable bytes (or bare metafile bits); none when they make
// no metafile.
HGLOBAL PictureOfPlaceable(const std::string& bytes, double& unitsPerInch) {
    Rect frame;
    int32_t inch = 0;
    const auto* bits = reinterpret_cast<const uint8_t*>(bytes.data());
    // The answer is used three ways: 1 means a placeable header to skip, 0 bare metafile bits, and
    // a negative value bytes that are neither.
    const int header = Placeable_ReadHeader(bits, bytes.size(), frame, inch);
    if (header < 0) return nullptr;
    const size_t skip = header == 1 ? kPlaceableHeaderBytes : 0;
    // Bare bits carry no size, so they get a square of four inches at the screen's resolution. At
    // 96 dots per inch the frame runs from 96 to 480, which makes an extent of 384 * 2540 / 96 =
    // 10160.
    if (header == 0) {
        HDC screen = GetDC(nullptr);
        inch = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        frame = Rect{inch, inch, 5 * inch, 5 * inch};
    }
    // Keeps the divisions by inch below from dividing by zero, and refuses an empty or inverted
    // frame.
    if (inch <= 0 || frame.right <= frame.left || frame.bottom <= frame.top) return nullptr;
    // The bits are copied into the new metafile, so it does not depend on bytes. Until it is
    // stored in the block it belongs to this function, and the failure path below has to delete
    // it.
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - skip), bits + skip);
    if (!metafile) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* record = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!record) {
        if (block) GlobalFree(block);
        DeleteMetaFile(metafile);
        return nullptr;
    }
    record->mm = MM_ANISOTROPIC;
    // The reverse of the sum in PlaceableBytes: a width of 192 at 96 units per inch becomes 5080
    // hundredths of a millimetre.
    record->xExt = static_cast<LONG>(static_cast<long long>(frame.right - frame.left) * 2540 / inch);
    record->yExt = static_cast<LONG>(static_cast<long long>(frame.bottom - frame.top) * 2540 / inch);
    // From here the block holds the only handle to the metafile, so whoever frees the block has to
    // delete the metafile as well.
    record->hMF = metafile;
    GlobalUnlock(block);
    // Handed back so that a later save can write the picture at the scale it was loaded with.
    unitsPerInch = inch;
    return block;
}

} // namespace

// --- Properties by dispatch id ---------------------------------------------------------------

namespace {

// Loading goes through the control's own Invoke, so a stored value takes the same path as one set
// by a script. A property put must pass its value as the named argument DISPID_PROPERTYPUT.
HRESULT PutProperty(IDispatch* self, DISPID id, VARIANT& value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&value, &named, 1, 1};
    return self->Invoke(id, IID_NULL, 0x400, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
}

// Initialises the result itself, so callers may pass a raw VARIANT. After a success they own the
// value and have to clear it.
HRESULT GetProperty(IDispatch* self, DISPID id, VARIANT& value) {
    VariantInit(&value);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return self->Invoke(id, IID_NULL, 0x400, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
}

} // namespace

HRESULT CSkelvaneCtl::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    // C++ exceptions, such as a failed allocation, must not leave a COM method, so they end here
    // as an error code.
    try {
        // The whole form is built in memory and written in one call at the end, so a property that
        // cannot be read leaves the container's stream untouched.
        std::string out;
        ControlStream_WriteUInt32(out, kControlStreamVersion);
        IDispatch* self = static_cast<IDispatch*>(static_cast<DispatchObject*>(this));
        for (const Persisted& p : kProperties) {
            // The extent is no dispatch property. Its bits are written as unsigned and cast back
            // to LONG in Load.
            if (p.id <= 0) {
                ControlStream_WriteUInt32(out, static_cast<uint32_t>(p.id == 0 ? extent_.cx : extent_.cy));
                continue;
            }
            VARIANT v;
            if (FAILED(GetProperty(self, p.id, v))) return E_FAIL;
            if (p.type == VT_BSTR) {
                // The length comes from SysStringLen, so text with embedded nulls is kept whole. A
                // null BSTR is written as null, which Load can tell from an empty string.
                const std::u16string text(reinterpret_cast<const char16_t*>(V_BSTR(&v) ? V_BSTR(&v) : L""),
                                          V_BSTR(&v) ? SysStringLen(V_BSTR(&v)) : 0);
                ControlStream_WriteString(out, V_BSTR(&v) ? &text : nullptr);
            } else {
                ControlStream_WriteBool(out, V_VT(&v) == VT_BOOL && V_BOOL(&v) != VARIANT_FALSE);
            }
            VariantClear(&v);
        }
        // With an engine the page is rendered afresh; without one the picture kept from earlier is
        // saved. When there is neither, PlaceableBytes gives an empty string.
        if (!savedPicture_ || engine_) RefreshSavedPicture();
        ControlStream_WritePicture(out, PlaceableBytes(savedPicture_, savedScale_));
        ULONG written = 0;
        const HRESULT hr = stream->Write(out.data(), static_cast<ULONG>(out.size()), &written);
        // A short write counts as a failure even when the stream reports success, and the control
        // then stays marked as changed.
        if (FAILED(hr) || written != out.size()) return E_UNEXPECTED;
        // A container that asks for it has the saved state as its own: nothing is left to save.
        if (clearDirty) requiresSave_ = false;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CSkelvaneCtl::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    try {
        IStreamSource in(stream);
        switch (ControlStream_ReadVersion(in)) {
        case StreamRead::Ok: break;
        case StreamRead::NewerVersion: return E_FAIL;
        default: return ReadStatus(in);
        }
        IDispatch* self = static_cast<IDispatch*>(static_cast<DispatchObject*>(this));
        // Each value is applied as soon as it is read, so a failure further on leaves the earlier
        // properties already changed.
        for (const Persisted& p : kProperties) {
            if (p.id <= 0) {
                uint32_t n = 0;
                if (ControlStream_ReadUInt32(in, n) != StreamRead::Ok) return ReadStatus(in);
                (p.id == 0 ? extent_.cx : extent_.cy) = static_cast<LONG>(n);
                continue;
            }
            StoredValue stored;
            const StreamRead read = ControlStream_ReadValue(in, stored);
            if (read == StreamRead::Failed) return ReadStatus(in);
            // Only a property's own type, or a string converted to it, is accepted.
            if (read == StreamRead::BadValue || (stored.type != p.type && stored.type != VT_BSTR))
                return DISP_E_TYPEMISMATCH;
            VARIANT v;
            VariantInit(&v);
            if (stored.type == VT_BSTR) {
                V_VT(&v) = VT_BSTR;
                V_BSTR(&v) = stored.isNull ? nullptr
                                           : SysAllocStringLen(reinterpret_cast<const OLECHAR*>(stored.text.data()),
                                                               static_cast<UINT>(stored.text.size()));
                // A string is accepted for a boolean property when it converts, "-1" to
                // VARIANT_TRUE for example. Converting in place also frees the string.
                if (p.type != VT_BSTR && FAILED(VariantChangeType(&v, &v, 0, p.type))) {
                    VariantClear(&v);
                    return DISP_E_TYPEMISMATCH;
                }
            } else {
                // Only booleans arrive here: the check above lets a value that is no string
                // through only in the property's own type. Any stored bits other than 0 become
                // VARIANT_TRUE.
                V_VT(&v) = VT_BOOL;
                V_BOOL(&v) = stored.bits ? VARIANT_TRUE : VARIANT_FALSE;
            }
            const HRESULT hr = PutProperty(self, p.id, v);
            VariantClear(&v);
            if (FAILED(hr)) return E_FAIL;
        }
        // The setters run above may have marked the control as changed, but a state just loaded
        // has nothing to save.
        requiresSave_ = false;
        std::string bytes;
        // The picture is optional: without a usable one the load still succeeds and the control
        // keeps the picture it had. The old one is freed only when its replacement is ready.
        if (ControlStream_ReadPicture(in, bytes)) {
            double scale = 0;
            if (HGLOBAL picture = PictureOfPlaceable(bytes, scale)) {
                SVP_FreePicture(savedPicture_);
                savedPicture_ = picture;
                savedScale_ = scale;
            }
        }
        requiresSave_ = false;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CSkelvaneCtl::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    try {
        IDispatch* self = static_cast<IDispatch*>(static_cast<DispatchObject*>(this));
        for (const Persisted& p : kProperties) {
            VARIANT v;
            VariantInit(&v);
            if (p.id <= 0) {
                // The type set before Read tells the bag what is wanted. A bag may still answer
                // with another type, and the extent is then left as it was.
                V_VT(&v) = VT_UI4;
                if (SUCCEEDED(bag->Read(p.name, &v, log)) && V_VT(&v) == VT_UI4)
                    (p.id == 0 ? extent_.cx : extent_.cy) = static_cast<LONG>(V_UI4(&v));
                VariantClear(&v);
                continue;
            }
            VARIANT current;
            // Read only for its type, which goes into v to tell the bag what to convert to. A
            // property the bag lacks keeps its current value.
            if (FAILED(GetProperty(self, p.id, current))) return E_FAIL;
            V_VT(&v) = V_VT(&current);
            VariantClear(&current);
            if (FAILED(bag->Read(p.name, &v, log))) continue; // not in the bag
            const HRESULT hr = PutProperty(self, p.id, v);
            VariantClear(&v);
            if (FAILED(hr)) return E_FAIL;
        }
        requiresSave_ = false;
        VARIANT wnd;
        VariantInit(&wnd);
        if (FAILED(bag->Read(L"_Wnd", &wnd, log))) return S_OK;
        if (V_VT(&wnd) != VT_BSTR) {
            VariantClear(&wnd);
            return DISP_E_TYPEMISMATCH;
        }
        // The handle is hexadecimal text, as Save writes it: "000a04f2" gives 0xA04F2. Null text
        // or text that is no number gives 0.
        const unsigned long long handle = wcstoull(V_BSTR(&wnd) ? V_BSTR(&wnd) : L"", nullptr, 16);
        VariantClear(&wnd);
        // Only the page of a control in the same container may be shown: a page's parameter
        // naming some other control's window is ignored.
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
        CSkelvaneCtl* other = OfWindow(window);
        if (other && other != this && site_ && other->site_) {
            IUnknown* mine = nullptr;
            IUnknown* theirs = nullptr;
            IOleContainer* a = nullptr;
            IOleContainer* b = nullptr;
            if (SUCCEEDED(site_->GetContainer(&a)) && SUCCEEDED(other->site_->GetContainer(&b)) && a && b) {
                // COM promises one fixed pointer per object only for IUnknown, so the two
                // containers are compared through it and not by their IOleContainer pointers.
                a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
                b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
                // Only the window handle is kept, not the other control. Draw looks the control up
                // again each time, and no reference ties the two together.
                if (mine && mine == theirs) savedWindow_ = window;
            }
            // Releases whatever was obtained, also when one of the calls above failed halfway.
            for (IUnknown* u : {static_cast<IUnknown*>(a), static_cast<IUnknown*>(b), mine, theirs})
                if (u) u->Release();
        }
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The last argument, which asks for all properties or only those changed from their defaults, is
// not used: the whole table is written either way. The page's picture has no place in a bag.
HRESULT CSkelvaneCtl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    try {
        IDispatch* self = static_cast<IDispatch*>(static_cast<DispatchObject*>(this));
        for (const Persisted& p : kProperties) {
            VARIANT v;
            VariantInit(&v);
            if (p.id <= 0) {
                V_VT(&v) = VT_UI4;
                V_UI4(&v) = static_cast<ULONG>(p.id == 0 ? extent_.cx : extent_.cy);
            } else if (FAILED(GetProperty(self, p.id, v))) {
                return E_FAIL;
            }
            const HRESULT hr = bag->Write(p.name, &v);
            VariantClear(&v);
            if (FAILED(hr)) return hr;
        }
        // At least eight digits, padded with zeros, so a control without a window writes
        // "00000000". A 64-bit handle takes up to 16 digits, which fits with the terminating null.
        wchar_t text[24];
        swprintf(text, 24, L"%08llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window_)));
        VARIANT wnd;
        V_VT(&wnd) = VT_BSTR;
        V_BSTR(&wnd) = SysAllocString(text);
        const HRESULT hr = bag->Write(L"_Wnd", &wnd);
        VariantClear(&wnd);
        if (SUCCEEDED(hr) && clearDirty) requiresSave_ = false;
        return hr;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CSkelvaneCtl::Load(IStorage* storage) {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    // OLE storage opens its streams only for exclusive sharing, so other share modes would fail
    // here.
    const HRESULT hr =
        storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    const HRESULT loaded = Load(stream);
    stream->Release();
    return loaded;
}

HRESULT CSkelvaneCtl::Save(IStorage* storage, BOOL) {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    // STGM_CREATE replaces a stream left by an earlier save instead of failing because it exists.
    const HRESULT hr = storage->CreateStream(L"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                             0, &stream);
    if (FAILED(hr)) return hr;
    // FALSE leaves the control marked as changed, because with a storage the container confirms
    // the save separately, through SaveCompleted.
    const HRESULT saved = Save(stream, FALSE);
    stream->Release();
    return saved;
}
