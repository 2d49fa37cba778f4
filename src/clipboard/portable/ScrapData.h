// Clipboard data objects: one object of a class derived from SvScrapData carries the data of one
// clipboard format for one transfer. It produces its data from a selection, fetches it from the
// current paste source, puts it on the clipboard, takes it back from picture comments and inserts
// it into a drawing. Transfers never handle one format alone: a ScrapList is an ordered list of
// scrap objects whose order is the preference order.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "framework/portable/FileType.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Reference.h"
#include "framework/portable/Status.h"

class SVDrawing;
class SvSelection;
class VwPort;
class VwStream;
struct VwPict;

// The source of pasted data: the system clipboard or a dropped data object.
class VwPasteContext : public VwReference {
public:
    virtual bool HasFormat(TypeCode type) = 0;
    // The bytes offered under the type; empty when the format is absent.
    virtual std::string GetData(TypeCode type) = 0;
    // A new picture record, or none.
    virtual VwPict* GetPicture() { return nullptr; }
    virtual bool GetDropPoint(Point& point) {
        (void)point;
        return false;
    }
    virtual bool IsCurrentClipboard() { return true; }
    virtual OSErr SetAsClipboard() { return noErr; }
};

// What the scrap objects reach of the system clipboard; the windows layer installs it.
struct ClipboardAccess {
    // The current paste context, retained for the caller (who releases it); none without one.
    VwPasteContext* (*currentContext)() = nullptr;
    // Puts a block of bytes under the type's format; the clipboard is open. -102 for a type
    // without a registered format.
    OSErr (*putData)(const std::string& bytes, TypeCode type) = nullptr;
    // Writes one picture comment into the picture the port records; 0 when it records none.
    OSErr (*writeComment)(VwPort* port, int16_t kind, const std::string& comment) = nullptr;
};
ClipboardAccess& Clipboard_Access();

std::string Clipboard_GetData(TypeCode type);
bool Clipboard_HasFormat(TypeCode type);
bool Clipboard_GetDropPoint(Point& point);
OSErr Clipboard_PutData(const std::string& bytes, TypeCode type);

// One clipboard format for one transfer; reference counted, 1 after construction.
class SvScrapData : public VwReference {
public:
    virtual bool HasData() = 0;
    virtual OSErr Produce(SvSelection& selection) = 0;
    virtual bool TakeComment(int16_t kind, int32_t count, const uint8_t* bytes);
    virtual bool Fetch() { return false; }
    virtual OSErr WriteComments(VwPort* port);
    virtual OSErr Put(bool force);
    virtual bool Insert(SVDrawing* drawing, int16_t mode);
    virtual OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode);
    virtual OSErr WriteToStream(VwStream* stream, SvSelection& selection);
    virtual ::TypeCode TypeCode() const = 0;
};

// The formats whose data is one byte string.
class SvStringScrapData : public SvScrapData {
public:
    bool HasData() override { return !data_.empty(); }
    // Asks the current paste context for the bytes of the type code once.
    bool Fetch() override;
    // Puts the data when enabled and (unless forced) present.
    OSErr Put(bool force) override;
    virtual bool IsEnabled() { return true; }
    size_t GetDataSize() const { return data_.size(); }
    const std::string& Data() const { return data_; }
    void SetData(std::string data) { data_ = std::move(data); }

protected:
    std::string data_;
};

// The formats that also travel as picture comments: kind 100, opened by a signature.
class SvCommentScrapData : public SvStringScrapData {
public:
    virtual int16_t CommentKind() const { return 100; }
    virtual const char* CommentSignature() const = 0;
    virtual int32_t CommentSignatureLength() const = 0;
    bool IsOwnComment(int16_t kind, int32_t count, const uint8_t* bytes) const;
    // Appends the bytes after the signature to the data.
    bool TakeComment(int16_t kind, int32_t count, const uint8_t* bytes) override;
    OSErr WriteComments(VwPort* port) override;
};

// Writes data as picture comments of at most 4096 bytes, each opening with the signature; the
// writer of one comment is called in order. The largest chunk is 4096 less the signature.
using CommentWriter = OSErr (*)(void* context, int16_t kind, const std::string& comment);
OSErr Comments_Write(const std::string& signature, const std::string& data, int16_t kind, CommentWriter write,
                     void* context);

// An ordered list of scrap objects, each held by one reference; the order is the preference order.
class ScrapList {
public:
    ScrapList() = default;
    ScrapList(const ScrapList& other);
    ScrapList& operator=(const ScrapList&) = delete;
    virtual ~ScrapList() { ReleaseAll(); }

    // Takes over the caller's reference; -50 for none.
    OSErr Append(SvScrapData* scrap);
    void ReleaseAll();
    size_t Count() const { return members_.size(); }

    // The first member of the code, retained (the caller releases it); none without one.
    SvScrapData* FindByKind(::TypeCode type) const;
    // The members in order, without a reference of their own (the list keeps them alive).
    const std::list<SvScrapData*>& Members() const { return members_; }

    bool IsAnyOffered(VwPasteContext* context) const;
    OSErr ProduceAll(SvSelection& selection, bool goOn);
    OSErr WriteAllComments(VwPort* port, bool goOn);
    OSErr PutAll(bool goOn, bool force);
    bool OfferComment(int16_t kind, int32_t count, const uint8_t* bytes);
    bool InsertFirst(SVDrawing* drawing, int16_t mode);
    bool PasteFirstAvailable(SVDrawing* drawing, int16_t mode);

private:
    std::list<SvScrapData*> members_;
};

// The molfile text in the line layout of the clipboard: each line becomes a length byte and the
// line's characters; with a two-character separator the length counts one more and a space
// follows the line. Text with a line longer than its length byte can count (254 characters with a
// two-character separator, 255 with one) has no layout: the result is empty. Undoing it gives the
// lines joined by carriage returns; it never reads past the bytes it is given.
std::string Molfile_ToClipboardLayout(const std::string& text, const std::string& separator);
std::string Molfile_FromClipboardLayout(const std::string& layout);

// The comments of the older native data in a picture: a 6-byte header of the tag and a
// big-endian part number before every chunk; part 1 carries the source title.
struct NativeComments {
    std::string data;
    std::string title;
    std::vector<uint32_t> tags;
    // Takes a comment of kind 100; false when it is not one of these.
    bool Take(int32_t count, const uint8_t* bytes);
    // The comments of the data and title in order; -108 when the data would not fit the memory
    // the picture may hold (its length plus 4000 above 300000 bytes).
    OSErr Comments(std::vector<std::string>& out);
};
