// The picture on the clipboard: a copy puts the selection's picture beside the formats (a
// metafile-picture block and an enhanced metafile), and the structure formats travel inside it as
// picture comments, so that a drawing pasted back from another program still arrives as
// chemistry.
#pragma once

#include <string>

#include "clipboard/portable/ScrapData.h"

struct VwPict;

// A picture ("PICT", the metafile-picture and enhanced-metafile formats); owns its picture.
class SvPictureScrapData : public SvScrapData {
public:
    SvPictureScrapData() = default;
    // Takes over the picture.
    explicit SvPictureScrapData(VwPict* picture) : picture_(picture) {}
    ~SvPictureScrapData() override;
    bool HasData() override { return picture_ != nullptr; }
    // The selection's picture with the structure formats embedded after its drawing.
    OSErr Produce(SvSelection& selection) override;
    bool Fetch() override;
    OSErr Put(bool force) override;
    // Recovers the structures from the picture's comments; false for a picture without them.
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    // Places the picture itself: from the clipboard, the OLE clipboard's object embedded at
    // (40, 40) when one can be made; else (and always for a picture of a file, which leaves the
    // clipboard alone) a picture object at the paste point, its frame taken at the resolution
    // (0: the screen's), which takes the picture over. With insert mode 4 a failure beeps.
    bool InsertPicture(SVDrawing* drawing, int16_t mode, bool onClipboard, int32_t resolution);
    ::TypeCode TypeCode() const override { return TypeCode_Make("PICT"); }
    VwPict* Picture() const { return picture_; }

private:
    VwPict* picture_ = nullptr;
};

// Records the selection's objects into a new picture of its bounds on the drawing's window port,
// the list's comments after them (the list is produced first). The out picture is replaced.
OSErr Selection_RenderPicture(SvSelection& selection, VwPict** picture, ScrapList& list, bool temporary,
                              int32_t resolution);
// Puts the picture as a metafile-picture block and as an enhanced metafile; the clipboard is open.
OSErr Clipboard_PutPicture(const VwPict* picture);
// The current paste context's picture, or none.
VwPict* Clipboard_ReadPicture();
// The data as picture comments of at most 4096 bytes, each opening with the signature.
OSErr Picture_WriteComments(VwPort* port, int16_t kind, const char* signature, int32_t signatureLength,
                            const std::string& data);
// Offers every picture comment of the picture to the list.
OSErr Picture_EnumComments(const VwPict* picture, ScrapList& list);
// Lets the comment formats write into a recording port and the reader open metafile files.
void PictureScrap_Install();
