/*
 * Moves clipboard data between scrap objects, the installed ClipboardAccess functions and picture
 * comments. ScrapList walks its members in order, and each member reaches the clipboard through
 * the Clipboard_ functions, so an access function that is not installed shows up as absent data or
 * an error status instead of a call through null. Long data is cut into comments on the way out
 * and joined again by the TakeComment or Take calls, which therefore have to see the comments in
 * the order written. The molfile functions convert text only and share no state with the rest.
 */
#include "clipboard/portable/ScrapData.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Comments_Write counts the signature within this limit. NativeComments::Comments counts data
// alone, so a full continuation chunk with its 6-byte header is 4102 bytes long.
constexpr size_t kMaxComment = 4096;

// Releases a reference at the end of a scope.
struct Held {
    VwPasteContext* context;
    ~Held() { VwReference::Release(context); }
};

} // namespace

ClipboardAccess& Clipboard_Access() {
    static ClipboardAccess access;
    return access;
}

std::string Clipboard_GetData(TypeCode type) {
    if (!Clipboard_Access().currentContext) return {};
    // The result is built before held leaves its scope, so the context is released only after it
    // has been read.
    Held held{Clipboard_Access().currentContext()};
    return held.context ? held.context->GetData(type) : std::string();
}

bool Clipboard_HasFormat(TypeCode type) {
    if (!Clipboard_Access().currentContext) return false;
    Held held{Clipboard_Access().currentContext()};
    return held.context && held.context->HasFormat(type);
}

bool Clipboard_GetDropPoint(Point& point) {
    if (!Clipboard_Access().currentContext) return false;
    Held held{Clipboard_Access().currentContext()};
    return held.context && held.context->GetDropPoint(point);
}

OSErr Clipboard_PutData(const std::string& bytes, TypeCode type) {
    if (!Clipboard_Access().putData) return -102;
    return Clipboard_Access().putData(bytes, type);
}

// --- The scrap protocol's defaults ------------------------------------------------------------

bool SvScrapData::TakeComment(int16_t, int32_t, const uint8_t*) {
    return false;
}

OSErr SvScrapData::WriteComments(VwPort*) {
    return noErr;
}

OSErr SvScrapData::Put(bool) {
    return noErr;
}

bool SvScrapData::Insert(SVDrawing*, int16_t) {
    return false;
}

OSErr SvScrapData::InsertFromStream(SVDrawing*, VwStream*, int16_t) {
    return userCanceledErr;
}

OSErr SvScrapData::WriteToStream(VwStream*, SvSelection&) {
    return userCanceledErr;
}

bool SvStringScrapData::Fetch() {
    // Data already present is kept and the clipboard is not asked. An empty answer is not
    // remembered, so the next call asks again.
    if (HasData()) return true;
    data_ = Clipboard_GetData(TypeCode());
    return HasData();
}

OSErr SvStringScrapData::Put(bool force) {
    // Being disabled outranks force and counts as success. For an enabled format, force lets even
    // an empty string go to the clipboard.
    if (!IsEnabled()) return noErr;
    if (!force && !HasData()) return noErr;
    return Clipboard_PutData(data_, TypeCode());
}

bool SvCommentScrapData::IsOwnComment(int16_t kind, int32_t count, const uint8_t* bytes) const {
    if (kind != CommentKind()) return false;
    const int32_t length = CommentSignatureLength();
    // Without a signature the kind alone decides and count is not looked at, so callers must not
    // pass a negative count; ScrapList::OfferComment turns those away beforehand.
    if (length == 0) return true;
    if (count < length) return false;
    return std::memcmp(bytes, CommentSignature(), static_cast<size_t>(length)) == 0;
}

bool SvCommentScrapData::TakeComment(int16_t kind, int32_t count, const uint8_t* bytes) {
    if (!IsOwnComment(kind, count, bytes)) return false;
    const int32_t length = CommentSignatureLength();
    // IsOwnComment has made sure that count covers the signature, so the difference cannot go
    // below 0. Appending lets successive comments rebuild what Comments_Write split.
    data_.append(reinterpret_cast<const char*>(bytes) + length, static_cast<size_t>(count - length));
    return true;
}

OSErr SvCommentScrapData::WriteComments(VwPort* port) {
    // Pictures are recorded by the windows layer; without it there is nothing to write into.
    if (!HasData() || !Clipboard_Access().writeComment) return noErr;
    // The lambda captures nothing, so that it converts to the plain function pointer
    // CommentWriter; the port travels through the context argument instead.
    auto write = [](void* context, int16_t kind, const std::string& comment) {
        return Clipboard_Access().writeComment(static_cast<VwPort*>(context), kind, comment);
    };
    return Comments_Write(std::string(CommentSignature(), static_cast<size_t>(CommentSignatureLength())), data_,
                          CommentKind(), write, port);
}

OSErr Comments_Write(const std::string& signature, const std::string& data, int16_t kind, CommentWriter write,
                     void* context) {
    if (data.empty()) return noErr;
    // With a 4-byte signature and 10000 data bytes, size is 4096 and chunk 4092, giving comments
    // with 4092, 4092 and 1816 bytes of data.
    const size_t size = std::min(signature.size() + data.size(), kMaxComment);
    const size_t chunk = size - signature.size();
    // A signature that fills the whole comment leaves no room for data, and a chunk of 0 would
    // keep the loop below from ever advancing.
    if (chunk == 0) return paramErr;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const std::string comment = signature + data.substr(at, chunk);
        // The first failure ends the writing; comments already handed to the writer are not taken
        // back.
        if (const OSErr status = write(context, kind, comment)) return status;
    }
    return noErr;
}

// --- The list ------------------------------------------------------------------------------

ScrapList::ScrapList(const ScrapList& other) {
    // The copy shares the scrap objects and does not duplicate them: data fetched or set through
    // one list is seen through the other.
    for (SvScrapData* scrap : other.members_) {
        VwReference::Retain(scrap);
        members_.push_back(scrap);
    }
}

OSErr ScrapList::Append(SvScrapData* scrap) {
    if (!scrap) return paramErr;
    try {
        members_.push_back(scrap);
    } catch (const std::bad_alloc&) {
        // The reference was handed over with the call, so it is dropped here too; the caller must
        // not release the scrap after memFullErr.
        VwReference::Release(scrap);
        return memFullErr;
    }
    return noErr;
}

void ScrapList::ReleaseAll() {
    for (SvScrapData* scrap : members_)
        VwReference::Release(scrap);
    members_.clear();
}

SvScrapData* ScrapList::FindByKind(::TypeCode type) const {
    for (SvScrapData* scrap : members_)
        if (scrap->TypeCode() == type) {
            // The extra reference keeps the scrap alive for the caller even after ReleaseAll
            // empties the list.
            VwReference::Retain(scrap);
            return scrap;
        }
    return nullptr;
}

bool ScrapList::IsAnyOffered(VwPasteContext* context) const {
    if (!context) return false;
    for (SvScrapData* scrap : members_)
        if (context->HasFormat(scrap->TypeCode())) return true;
    return false;
}

OSErr ScrapList::ProduceAll(SvSelection& selection, bool goOn) {
    OSErr first = noErr;
    for (SvScrapData* scrap : members_) {
        const OSErr status = scrap->Produce(selection);
        // The earliest failure is the one reported, whatever follows: statuses 0, -50, -108 with
        // goOn set run all three members and return -50. WriteAllComments and PutAll follow the
        // same rule.
        if (status != noErr && first == noErr) first = status;
        if (status != noErr && !goOn) break;
    }
    return first;
}

OSErr ScrapList::WriteAllComments(VwPort* port, bool goOn) {
    OSErr first = noErr;
    for (SvScrapData* scrap : members_) {
        const OSErr status = scrap->WriteComments(port);
        if (status != noErr && first == noErr) first = status;
        if (status != noErr && !goOn) break;
    }
    return first;
}

OSErr ScrapList::PutAll(bool goOn, bool force) {
    OSErr first = noErr;
    for (SvScrapData* scrap : members_) {
        const OSErr status = scrap->Put(force);
        if (status != noErr && first == noErr) first = status;
        if (status != noErr && !goOn) break;
    }
    return first;
}

bool ScrapList::OfferComment(int16_t kind, int32_t count, const uint8_t* bytes) {
    if (count <= 0) return false;
    // The first taker ends the search, so a member without a signature hides comments of its kind
    // from the members after it.
    for (SvScrapData* scrap : members_)
        if (scrap->TakeComment(kind, count, bytes)) return true;
    return false;
}

bool ScrapList::InsertFirst(SVDrawing* drawing, int16_t mode) {
    for (SvScrapData* scrap : members_)
        if (scrap->Insert(drawing, mode)) return true;
    return false;
}

bool ScrapList::PasteFirstAvailable(SVDrawing* drawing, int16_t mode) {
    // A member whose data arrives but cannot be inserted does not end the search; the next format
    // gets its turn. InsertFirst differs in using only data the members already hold.
    for (SvScrapData* scrap : members_)
        if (scrap->Fetch() && scrap->Insert(drawing, mode)) return true;
    return false;
}

// --- The molfile clipboard layout ----------------------------------------------------------

std::string Molfile_ToClipboardLayout(const std::string& text, const std::string& separator) {
    std::string out;
    if (separator.empty()) return text;
    size_t at = 0;
    // With the separator CR LF, "ab" CR LF "cd" becomes byte 3, "ab", a space, byte 3, "cd", a
    // space. A separator at the very end of the text adds no empty line.
    while (at < text.size()) {
        size_t end = text.find(separator[0], at);
        if (end == std::string::npos) end = text.size();
        const size_t length = end - at;
        const bool two = separator.size() >= 2;
        // The length byte frames the line: a line it cannot count would corrupt every line
        // after it, so such text has no clipboard layout.
        if (length + (two ? 1 : 0) > 255) return {};
        out += static_cast<char>(static_cast<uint8_t>(length + (two ? 1 : 0)));
        out.append(text, at, length);
        if (two) out += ' ';
        at = end + separator.size();
    }
    return out;
}

std::string Molfile_FromClipboardLayout(const std::string& layout) {
    if (layout.empty()) return {};
    std::string text = layout.substr(1);
    size_t length = static_cast<uint8_t>(layout[0]);
    size_t at = 0;
    // Each length byte after the first is overwritten by a carriage return once read. Byte 3,
    // "ab", space, byte 3, "cd", space gives "ab", space, CR, "cd", space: the added spaces stay.
    // A length reaching to or past the end stops the loop, which also keeps the subtraction from
    // wrapping.
    while (length < text.size() - at) {
        at += length;
        length = static_cast<uint8_t>(text[at]);
        text[at] = '\r';
        ++at;
    }
    return text;
}

// --- The older native data as picture comments ---------------------------------------------

namespace {

constexpr char kReversedTag[4] = {'V', 'L', 'K', 'S'};
constexpr char kLetterTag[4] = {'S', 'K', 'L', 'V'};

std::string Header(uint16_t part) {
    std::string header(kReversedTag, 4);
    header += static_cast<char>(part >> 8);
    header += static_cast<char>(part & 0xFF);
    return header;
}

} // namespace

bool NativeComments::Take(int32_t count, const uint8_t* bytes) {
    // Four bytes are taken as a bare tag whatever their value, first byte highest: 1, 2, 3, 4 is
    // stored as 0x01020304.
    if (count == 4) {
        tags.push_back(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]);
        return true;
    }
    if (count <= 5) return false;
    uint16_t part = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    size_t offset = 0;
    if (std::memcmp(bytes, kReversedTag, 4) == 0) {
        // A full chunk is 6 header bytes plus 4096 data bytes, so the last two of 4104 are cut off
        // before they get into the data.
        if (part == 3 && count == 4104) count = 4102;
        // 512 is part 2 with its two bytes swapped.
        if (part == 512) part = 2;
    } else if (std::memcmp(bytes, kLetterTag, 4) == 0 && bytes[4] == 3 && bytes[5] == 0) {
        // In this form the part number has its low byte first, and two more bytes precede the
        // data, which thus starts at byte 8.
        offset = 2;
        part = 3;
    } else {
        return false;
    }
    // A comment of 6 or 7 bytes in the longer form would otherwise put start beyond count and make
    // the lengths below wrap around.
    const size_t start = std::min<size_t>(6 + offset, static_cast<size_t>(count));
    const char* chars = reinterpret_cast<const char*>(bytes);
    switch (part) {
    case 1: {
        if (!title.empty()) return false;
        title.assign(chars + start, static_cast<size_t>(count) - start);
        const size_t zero = title.find('\0');
        if (zero != std::string::npos) title.resize(zero);
        return true;
    }
    case 3:
        data.append(chars + start, static_cast<size_t>(count) - start);
        return true;
    case 0:
    case 2:
        // The opening comment is kept whole, header included, while part 3 adds only its payload.
        // It has to come first: once any data is held, another opening comment is refused.
        if (!data.empty()) return false;
        data.assign(chars, static_cast<size_t>(count));
        return true;
    default:
        return false;
    }
}

OSErr NativeComments::Comments(std::vector<std::string>& out) {
    out.clear();
    if (data.empty()) return noErr;
    constexpr size_t kFreeSpace = 300000;
    // The limit is inclusive: 296000 bytes pass, 296001 are refused.
    if (data.size() + 4000 > kFreeSpace) return memFullErr;
    if (data.size() <= kMaxComment) {
        out.push_back(data);
    } else {
        if (data.size() >= 6) {
            // The data still begins with the header that Take kept, so the first piece gets no new
            // one; its part number is set to 2, in the member itself. 5000 bytes go out as 4096
            // and then 6 + 904.
            data[4] = 0;
            data[5] = 2;
        }
        out.push_back(data.substr(0, kMaxComment));
        for (size_t at = kMaxComment; at < data.size(); at += kMaxComment)
            out.push_back(Header(3) + data.substr(at, kMaxComment));
    }
    if (!title.empty()) out.push_back(Header(1) + title + std::string(1, '\0'));
    return noErr;
}
