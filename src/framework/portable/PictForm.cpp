/*
 * Wraps metafile bits in a PICT and takes them back out, the reader expecting the layout the
 * writer produces. PictForm_Write sends its words through Words, which holds on to the first
 * failure, and cuts the bits into signed comments. PictForm_Read charges its reads against the
 * given count through Reader and lets ReadOpcode consume one opcode at a time until Step leaves
 * Go. A change to what is written before the comments has to be matched in kHeaderSkip,
 * PictForm_Size and ReadOpcode.
 */
#include "framework/portable/PictForm.h"

#include <algorithm>

#include "framework/portable/SvStorage.h"

namespace {

constexpr int16_t kOpClipRegion = 0x0001;
constexpr int16_t kOpPenSize = 0x0007;
constexpr int16_t kOpFrameRect = 0x0030;
constexpr int16_t kOpLongComment = 0x00A1;
constexpr int16_t kOpEnd = 0x00FF;
constexpr int16_t kKindMetafile = 100;
constexpr int16_t kKindSkipped = 498;
constexpr uint16_t kFirstChunk = 0x8000, kNextChunk = 0x8001;
constexpr uint32_t kChunkHeader = 6; // signature and chunk flag, counted in the comment's length
constexpr uint32_t kHeaderSkip = 30; // version opcode and the version-2 header
// "SKLV" as the 32-bit value whose bytes in memory spell it.
constexpr int32_t kPictSignature = int32_t(uint32_t('S') | uint32_t('K') << 8 | uint32_t('L') << 16 | uint32_t('V') << 24);

// Keeps the low 16 bits, so flags such as 0x8000 pass as bit patterns and a picture size above
// 65535 wraps; PictForm_Read goes by its count and not by that stored size.
int16_t Low(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

// Writes words until the first failure.
class Words {
public:
    explicit Words(SvStorage& storage) : s_(storage) {}
    Words& operator()(int32_t value) {
        if (status == noErr) status = s_.WriteShort(Low(value));
        return *this;
    }
    OSErr status = noErr;

private:
    SvStorage& s_;
};

// Reads within the PICT's count: past it is the end of the data.
class Reader {
public:
    Reader(SvStorage& storage, uint32_t count) : s_(storage), left_(count) {}
    OSErr Word(int16_t& out) {
        if (OSErr status = Take(2)) return status;
        return s_.ReadShort(out);
    }
    OSErr Long(int32_t& out) {
        if (OSErr status = Take(4)) return status;
        return s_.ReadLong(out);
    }
    OSErr Frame(Rect& out) {
        int16_t v[4] = {};
        for (int16_t& each : v)
            if (OSErr status = Word(each)) return status;
        out = Rect{v[0], v[1], v[2], v[3]};
        return noErr;
    }
    OSErr Skip(uint32_t count) {
        if (OSErr status = Take(count)) return status;
        return s_.Skip(count);
    }
    OSErr Append(std::string& out, uint32_t count) {
        if (OSErr status = Take(count)) return status;
        // Asked before the string grows, so a count beyond what the storage still holds allocates
        // nothing.
        if (count > s_.Remaining()) return eofErr;
        const size_t at = out.size();
        out.resize(at + count);
        return s_.ReadBytes(out.data() + at, count);
    }
    uint32_t Left() const { return left_; }

private:
    // Charges the count before the storage is touched; a refused request leaves left_ unchanged.
    OSErr Take(uint32_t count) {
        if (count > left_) return eofErr;
        left_ -= count;
        return noErr;
    }
    SvStorage& s_;
    uint32_t left_;
};

enum class Step { Go, End, Foreign };

// One metafile comment: its length, the signature and the chunk flag, then its bytes.
OSErr ReadChunk(Reader& in, PictFormContents& out, bool& started, Step& step) {
    int16_t length = 0, flag = 0;
    int32_t signature = 0;
    OSErr status = noErr;
    if ((status = in.Word(length)) || (status = in.Long(signature)) || (status = in.Word(flag))) return status;
    const uint32_t size = static_cast<uint16_t>(length);
    const uint16_t chunk = static_cast<uint16_t>(flag);
    // The flag has to fit the state: 0x8000 once and first, 0x8001 afterwards. The comparison with
    // started is true both for a repeated first chunk and for a continuation with nothing before
    // it. The size test keeps size - kChunkHeader from wrapping around.
    if (signature != kPictSignature || size < kChunkHeader || (chunk == kFirstChunk) == started ||
        (chunk != kFirstChunk && chunk != kNextChunk)) {
        step = Step::Foreign;
        return noErr;
    }
    started = true;
    return in.Append(out.bits, size - kChunkHeader);
}

OSErr ReadOpcode(Reader& in, PictFormContents& out, bool& started, Step& step) {
    int16_t op = 0, word = 0;
    Rect rect;
    OSErr status = in.Word(op);
    if (status) return status;
    switch (op) {
    case kOpClipRegion:
        if ((status = in.Word(word))) return status;
        return in.Frame(rect);
    case kOpPenSize:
        if ((status = in.Word(word))) return status;
        return in.Word(word);
    case kOpFrameRect:
        return in.Frame(rect);
    case kOpLongComment:
        if ((status = in.Word(word))) return status;
        if (word == kKindSkipped) {
            int16_t size = 0;
            if ((status = in.Word(size))) return status;
            return in.Skip(static_cast<uint16_t>(size));
        }
        if (word == kKindMetafile) return ReadChunk(in, out, started, step);
        step = Step::Foreign;
        return noErr;
    case kOpEnd:
        step = Step::End;
        return noErr;
    default:
        step = Step::Foreign;
        return noErr;
    }
}

} // namespace

// Each chunk costs 12 bytes (opcode, kind, length, signature, flag); the 70 are 68 bytes of fixed
// words and 2 of the end opcode. For 40000 bytes of bits: 2 chunks, 40000 + 24 + 70 = 40094.
uint32_t PictForm_Size(size_t bitCount) {
    const uint64_t chunks = (uint64_t(bitCount) + kPictChunkBytes - 1) / kPictChunkBytes;
    return static_cast<uint32_t>(uint64_t(bitCount) + 12 * chunks + 70);
}

OSErr PictForm_Write(SvStorage& storage, const std::string& bits, const Rect& frame) {
    const int32_t t = frame.top, l = frame.left, b = frame.bottom, r = frame.right;
    Words w(storage);
    w(int32_t(PictForm_Size(bits.size())))(t)(l)(b)(r);
    w(0x0011)(0x02FF);
    // Here the order is left, top, right, bottom, a zero word after each, unlike the other
    // rectangles. These 13 words and the 2 before them are the 30 bytes of kHeaderSkip.
    w(0x0C00)(0xFFFF)(0xFFFF)(l)(0)(t)(0)(r)(0)(b)(0)(0)(0);
    w(kOpClipRegion)(10)(t)(l)(b)(r);
    w(kOpPenSize)(1)(1);
    w(kOpFrameRect)(t + 1)(l)(b + 1)(r);
    if (w.status) return w.status;
    // A full chunk gives a length word of 32761 + 6 = 32767, the largest signed 16-bit value.
    // 40000 bytes go out as 32761 and 7239.
    for (size_t at = 0; at < bits.size() && w.status == noErr; at += kPictChunkBytes) {
        const size_t length = std::min<size_t>(kPictChunkBytes, bits.size() - at);
        w(kOpLongComment)(kKindMetafile)(int32_t(length + kChunkHeader));
        if (w.status == noErr) w.status = storage.WriteLong(kPictSignature);
        w(at == 0 ? kFirstChunk : kNextChunk);
        if (w.status == noErr) w.status = storage.WriteBytes(bits.data() + at, static_cast<uint32_t>(length));
    }
    const OSErr first = w.status;
    // Goes to the storage directly, because w drops whatever follows a failure.
    const OSErr end = storage.WriteShort(kOpEnd);
    return first ? first : end;
}

OSErr PictForm_Read(SvStorage& storage, uint32_t count, PictFormContents& out) {
    out = PictFormContents{};
    Reader in(storage, count);
    int16_t size = 0;
    OSErr status = noErr;
    if ((status = in.Word(size)) || (status = in.Frame(out.frame)) || (status = in.Skip(kHeaderSkip))) return status;
    bool started = false;
    Step step = Step::Go;
    // A PICT without an end opcode also stops here: once the count is used up, reading the next
    // opcode answers eofErr.
    while (step == Step::Go)
        if ((status = ReadOpcode(in, out, started, step))) return status;
    if (step == Step::Foreign) {
        out.bits.clear();
        out.foreign = true;
        return in.Skip(in.Left());
    }
    return noErr;
}
