// Pasted data that arrives in an OLE data object (a drop, IOleObject::InitFromData, another
// program's object on the OLE clipboard), read by the same paste code as the system clipboard:
// each type code through the clipboard format registered for it.
#pragma once

#include <ole2.h>

#include "clipboard/portable/ScrapData.h"

class VwOlePasteContext final : public VwPasteContext {
public:
    // Holds a reference on the data object until it goes; none is allowed (it offers nothing).
    explicit VwOlePasteContext(IDataObject* data);

    // The point of a drop, in document-window coordinates.
    void SetDropPoint(const Point& point) {
        dropPoint_ = point;
        dropPointKnown_ = true;
    }

    // A picture as a metafile picture, a device-independent bitmap or a bitmap; any other type in
    // global memory or a stream.
    bool HasFormat(TypeCode type) override;
    // The bytes in global memory, else in a stream; text ends at its first zero byte.
    std::string GetData(TypeCode type) override;
    VwPict* GetPicture() override;
    bool GetDropPoint(Point& point) override;
    bool IsCurrentClipboard() override;
    // Puts the data object on the OLE clipboard; -108 when that fails.
    OSErr SetAsClipboard() override;

private:
    ~VwOlePasteContext() override;
    bool Offers(CLIPFORMAT format, DWORD medium);

    IDataObject* data_;
    bool dropPointKnown_ = false;
    Point dropPoint_{};
};
