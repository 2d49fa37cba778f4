// A picture in a drawing: a metafile pasted or imported, drawn into the object's frame.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/SVPictLikeThing.h"

struct VwPict;

class SVPictDesc : public SVPictLikeThing {
public:
    explicit SVPictDesc(SVDrawing* drawing);
    ~SVPictDesc() override;

    // Takes over the picture (the one held before is disposed); none leaves the object empty.
    void SetPicture(VwPict* picture);
    const VwPict* Picture() const { return picture_.get(); }

    // --- Object protocol. ---
    OSErr Open(int32_t) override { return 0; } // nothing to edit
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t flags) override;
    void Erase(VwPort* port) override;
    int16_t GetColor() const override { return color_; }
    void SetColor(int16_t index) override;
    void WriteInterchange(SVXObject&) override {}

private:
    struct PictureDisposer {
        void operator()(VwPict* picture) const;
    };
    int16_t color_ = 3;
    std::unique_ptr<VwPict, PictureDisposer> picture_;
};

// A new empty picture object in the drawing's picture list, with the ID asked for when it is free.
SVPictDesc* Drawing_CreatePictDesc(SVDrawing* drawing, int32_t requestedID);
// A new picture object that takes over the picture: its frame is the picture's frame at the
// resolution (pixels per inch; 0: the screen's) in document units, centred on the paste point
// inside the drawing's extent, and invalidated. None (the picture left to the caller) without a
// drawing.
SVPictDesc* Drawing_PlacePicture(SVDrawing* drawing, VwPict* picture, int32_t resolution);

// The machine's free physical memory (0 when it cannot be told), which a printed picture's
// metafile must stay below; tests put a smaller figure in its place.
uint64_t (*&PictDesc_AvailableMemory())();
