// An object of another program embedded in a drawing through OLE: it lies in a rectangular frame
// like a picture, holds the object with its compound-file storage in memory, draws it through
// the object's view and keeps the last picture of it, so that a document keeps showing (and
// saving) the object where its program is not at hand.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/SVPictLikeThing.h"
#include "ole/OleContainerSites.h"
#include "ole/OleRef.h"

struct VwPict;

// A failure of memory, storage or loading of an item, with the failing result.
class SVExceptionOleClientItem {
public:
    explicit SVExceptionOleClientItem(HRESULT result) : result_(result) {}
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

class SVOleClientItem : public SVPictLikeThing, private OleItemSite {
public:
    enum ItemType : int32_t { None = 0, Link = 1, Embedded = 2, Static = 3 };

    explicit SVOleClientItem(SVDrawing* drawing);
    ~SVOleClientItem() override;
    SVOleClientItem(const SVOleClientItem&) = delete;
    SVOleClientItem& operator=(const SVOleClientItem&) = delete;

    // --- Making the object; each answers 1 when the item holds a working object, else 0. ---
    int32_t CreateNew(REFCLSID classID, DWORD render, CLIPFORMAT format, FORMATETC* formatEtc);
    int32_t CreateFromFile(const std::string& path, REFCLSID classID, DWORD render, CLIPFORMAT format,
                           FORMATETC* formatEtc);
    // An embedded object of the clipboard's data, else a static one.
    int32_t CreateFromClipboard(DWORD render, CLIPFORMAT format, FORMATETC* formatEtc);
    int32_t CreateFromData(IDataObject* data, DWORD render, CLIPFORMAT format, FORMATETC* formatEtc);
    // Takes the object made by a creation call with its result; 0 with the object let go when
    // the object is missing what a container needs.
    int32_t FinishCreate(HRESULT result, bool invalidate, bool redraw);

    // --- Saved form. ---
    // Opens the storage in the bytes read from a file, without loading its object (no code of
    // another program runs until the user activates the item); the bytes are kept to be written
    // back while the object stays unloaded. Throws SVExceptionOleClientItem when the bytes hold
    // no compound file.
    void OpenStorage(const std::vector<uint8_t>& bytes);
    // Loads the object of the opened storage; 1 when the item holds it (then or already).
    int32_t LoadObject();
    // Loads the object from the bytes of its storage. Throws SVExceptionOleClientItem when the
    // bytes hold no storage or no object the system can load.
    int32_t LoadFromBytes(const std::vector<uint8_t>& bytes);
    // The bytes of the object's storage, saved first when it has changes. An item whose object
    // could not be loaded gives back the bytes it was read from. Throws SVExceptionOleClientItem
    // when the object's save or the storage's commit fails.
    void SaveToBytes(std::vector<uint8_t>& bytes);
    // A metafile holding a bitmap of the object at the item's pixel size; none without an object.
    VwPict* RenderToPicture();
    // The picture shown and saved for the object: the one read, or one rendered from the object
    // (kept until the object's view changes).
    const VwPict* Presentation();
    // Takes over a picture of the object (from a file); the item shows it while it has no view.
    void SetPresentation(VwPict* picture);
    // Keeps bytes of a storage that could not be loaded, to be written back as they are.
    void KeepUnloadedBytes(std::vector<uint8_t> bytes) { unloadedBytes_ = std::move(bytes); }

    // --- Frame and scale. ---
    void SetScale(double horizontal, double vertical) {
        scaleH_ = horizontal;
        scaleV_ = vertical;
    }
    double HorizontalScale() const { return scaleH_; }
    double VerticalScale() const { return scaleV_; }
    // The object's extent at the item's scales, kept inside the drawing's extent.
    void UpdateFrame();
    // The object's own size in document units; false when it tells none.
    bool NaturalSize(double& width, double& height) const;
    void UpdateClassID();
    void UpdateItemType();

    // --- Activation. ---
    void DoVerb(LONG verb);
    void DoVerbByIndex(int32_t index);
    void Close(DWORD option);

    // --- What the object and the window see. ---
    int32_t State() const override { return state_; }
    int32_t Type() const { return itemType_; }
    const CLSID& ClassID() const { return classID_; }
    IOleObject* Object() const { return object_.Get(); }
    HRESULT SaveObject() override;
    void OnChange(int32_t kind, int32_t value) override;
    bool IsInPlaceActive() const override { return state_ == 3 || state_ == 4; }
    IOleClientSite* GetClientSite();
    IAdviseSink* GetAdviseSink();

    // --- Object protocol. ---
    OSErr Open(int32_t toolType) override;
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t flags) override;
    void Erase(VwPort* port) override;
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override { return 3; }
    void WriteInterchange(SVXObject&) override {}

private:
    struct PictureDisposer {
        void operator()(VwPict* picture) const;
    };
    void NewStorage();
    void ReleaseStorage();
    void DrawObject(HDC dc, const RECT& bounds) const;
    void Refresh();
    RECT WindowRect() const;

    int32_t state_ = 0;
    CLSID classID_ = GUID_NULL;
    OleRef<IUnknown> made_; // what a creation call answered, until FinishCreate takes it
    OleRef<IOleObject> object_;
    OleRef<IStorage> storage_;
    OleRef<ILockBytes> lockBytes_;
    DWORD adviseConnection_ = 0;
    OleRef<VwOleClientSite> clientSite_;
    OleRef<OleItemAdviseSink> adviseSink_;
    OleRef<IViewObject2> view_;
    int32_t itemType_ = None;
    double scaleH_ = 1.0;
    double scaleV_ = 1.0;
    std::unique_ptr<VwPict, PictureDisposer> presentation_;
    std::vector<uint8_t> unloadedBytes_;
};

// A new empty item in the drawing's picture list, with the ID asked for when it is free.
SVOleClientItem* Drawing_CreateOleClientItem(SVDrawing* drawing, int32_t requestedID);
