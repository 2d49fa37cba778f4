// The PICT form of a picture: its exact bytes, its size for chunk counts around the chunk limit,
// what it reads back, and the PICTs of other programs, which keep only their frame.
#include <gtest/gtest.h>

#include <string>

#include "framework/portable/SvStorage.h"
#include "framework/portable/PictForm.h"

namespace {

// Writes picture bits as a PICT, checks the bytes and the size, and reads them back whole, patched
// or cut short. The bits travel in signed comments of at most kPictChunkBytes each, and a picture
// that breaks this scheme is read as foreign. Written and Bits make the input and Read runs the
// reader, while the offsets in the tests come from the layout spelled out in the first one. The
// values here are top, left, bottom, right.
const Rect kFrame{10, 20, 110, 220};

std::string Written(const std::string& bits, const Rect& frame = kFrame) {
    std::string out;
    SvOutStorageString storage(out, true);
    EXPECT_EQ(PictForm_Write(storage, bits, frame), noErr);
    return out;
}

std::string Bits(size_t count) {
    std::string bits(count, '\0');
    // 7 * i alone repeats every 256 bytes; i / 251 shifts the pattern, so neighbouring 256-byte
    // blocks differ and a lost or doubled block shows.
    for (size_t i = 0; i < count; ++i) bits[i] = static_cast<char>(i * 7 + i / 251);
    return bits;
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

OSErr Read(const std::string& pict, uint32_t count, PictFormContents& out, uint32_t* left = nullptr) {
    SvInStoragePtr storage(pict.data(), static_cast<uint32_t>(pict.size()), true);
    const OSErr status = PictForm_Read(storage, count, out);
    // Taken on failure as well, so a test can see how far the reader went.
    if (left) *left = storage.Remaining();
    return status;
}

TEST(PictForm, WritesBigEndianHeaderAndSignedComment) {
    // The fixed part up to the frame rectangle takes 68 bytes, the comment 12 plus its data, the
    // end opcode 2: 68 + 12 + 4 + 2 = 86 = 0x56. The comment length 0x000A covers signature, flag
    // and data: 4 + 2 + 4.
    const std::string expected = "0056"                             // size: 4 + 82
                                 "000A0014006E00DC"                 // frame
                                 "001102FF"                         // version 2
                                 "0C00FFFFFFFF"                     // header
                                 "00140000000A000000DC0000006E0000" // left, top, right, bottom as 16.16
                                 "00000000"
                                 "0001000A000A001400" "6E00DC"       // clip region
                                 "000700010001"                     // pen size
                                 "0030000B0014006F00DC"             // frame rectangle, one lower
                                 "00A10064000A" "564C4B53" "8000"   // comment: kind, length, signature, flag
                                 "41424344"
                                 "00FF";
    EXPECT_EQ(Hex(Written("ABCD")), expected);
}

TEST(PictForm, SizeMatchesWhatIsWrittenAroundTheChunkLimit) {
    // Without bits there is no comment, so 68 + 2 = 70. The first chunk brings 12 bytes of its
    // own, which gives the 82, and a further chunk 12 more. Odd data is not padded: one byte over
    // the limit adds 1 + 12.
    const struct {
        size_t bits;
        uint32_t size;
    } cases[] = {{0, 70}, {2, 84}, {kPictChunkBytes, kPictChunkBytes + 82},
                 {kPictChunkBytes + 1, kPictChunkBytes + 1 + 12 + 82}, {2 * kPictChunkBytes, 2 * kPictChunkBytes + 12 + 82}};
    for (const auto& c : cases) {
        EXPECT_EQ(PictForm_Size(c.bits), c.size) << c.bits;
        EXPECT_EQ(Written(Bits(c.bits)).size(), c.size) << c.bits;
    }
    // Only the low 16 bits of the size lead the picture.
    const std::string large = Written(Bits(70000));
    EXPECT_EQ(Hex(large.substr(0, 2)), "11DA") << "three chunks: 70000 + 2 * 12 + 82 = 0x111DA";
}

TEST(PictForm, ReadsBackWhatItWrote) {
    for (size_t count : {size_t(0), size_t(6), size_t(kPictChunkBytes), size_t(kPictChunkBytes + 1), size_t(70000)}) {
        const std::string bits = Bits(count);
        // The 40000 is the bottom and comes back as 40000 - 65536 = -25536.
        const Rect frame{-5, 3, 40000, 7}; // written as 16-bit values
        const std::string pict = Written(bits, frame);
        PictFormContents read;
        uint32_t left = 1;
        ASSERT_EQ(Read(pict + "tail", static_cast<uint32_t>(pict.size()), read, &left), noErr) << count;
        EXPECT_FALSE(read.foreign);
        // Compared inside EXPECT_TRUE, a mismatch prints the count and not up to 70000 raw bytes.
        EXPECT_TRUE(read.bits == bits) << count;
        EXPECT_EQ(read.frame.top, -5);
        EXPECT_EQ(read.frame.bottom, int16_t(40000));
        EXPECT_EQ(read.frame.right, 7);
        EXPECT_EQ(left, 4u) << "the bytes after the picture stay for the next reader";
    }
}

// A picture of two chunks with one word of the body replaced: at the opcode that follows the
// frame rectangle (offset 68), inside the first comment, or in the second.
TEST(PictForm, PicturesOfOtherProgramsKeepOnlyTheirFrame) {
    const std::string pict = Written(Bits(kPictChunkBytes + 10));
    // The first comment starts at 68 and takes 12 bytes plus a full chunk. Within a comment the
    // kind is at +2, the length at +4, the signature at +6 and the flag at +10, which gives the
    // offsets 70, 72, 74 and 78 below.
    const size_t second = 68 + 12 + kPictChunkBytes;
    // The first chunk must carry flag 0x8000 and the later one must not. A length of 4 leaves no
    // room for the six bytes of signature and flag.
    const struct {
        const char* what;
        size_t at;
        std::string bytes;
    } cases[] = {
        {"pixel map opcode", 68, std::string("\x00\x98", 2)},
        {"comment of another kind", 70, std::string("\x00\xC8", 2)},
        {"another signature", 74, "SKLV"},
        {"first chunk flagged as a continuation", 78, std::string("\x80\x01", 2)},
        {"second chunk flagged as a start", second + 10, std::string("\x80\x00", 2)},
        {"unknown chunk flag", second + 10, std::string("\x12\x34", 2)},
        {"comment shorter than its signature", 72, std::string("\x00\x04", 2)},
    };
    for (const auto& c : cases) {
        std::string foreign = pict;
        foreign.replace(c.at, c.bytes.size(), c.bytes);
        PictFormContents read;
        uint32_t left = 1;
        // A foreign picture is no error: the caller gets noErr and must look at the foreign flag
        // before using the bits.
        ASSERT_EQ(Read(foreign, static_cast<uint32_t>(foreign.size()), read, &left), noErr) << c.what;
        EXPECT_TRUE(read.foreign) << c.what;
        EXPECT_TRUE(read.bits.empty()) << c.what;
        EXPECT_EQ(read.frame.bottom, kFrame.bottom) << c.what;
        EXPECT_EQ(left, 0u) << c.what << ": the rest of the picture is read and dropped";
    }
}

TEST(PictForm, SkipsCommentsOfKind498) {
    std::string pict = Written("WXYZ");
    // Nine bytes go in before the first comment: opcode 0x00A1, kind 0x01F2 = 498, length 3, data.
    // The literal is split because "\x03abc" would be read as one long hex escape. The leading
    // size is left as it was, and the read still succeeds.
    pict.insert(68, std::string("\x00\xA1\x01\xF2\x00\x03" "abc", 9));
    PictFormContents read;
    ASSERT_EQ(Read(pict, static_cast<uint32_t>(pict.size()), read), noErr);
    EXPECT_FALSE(read.foreign);
    EXPECT_EQ(read.bits, "WXYZ");
}

TEST(PictForm, TruncatedPicturesAreReadErrors) {
    const std::string pict = Written(Bits(100));
    PictFormContents read;
    // The whole picture is 68 + 12 + 100 + 2 = 182 bytes, with comment data from 80 to 180. Both
    // the stored bytes and the count limit the reader, and running into either gives eofErr.
    const struct {
        const char* what;
        size_t bytes;
        uint32_t count;
    } cases[] = {
        {"data ends inside the header", 20, 20},
        {"data ends inside the comment", 150, uint32_t(pict.size())},
        {"count ends before the end opcode", pict.size(), uint32_t(pict.size() - 2)},
        {"count ends inside the comment", pict.size(), 120},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(pict.substr(0, c.bytes), c.count, read), eofErr) << c.what;
}

// A string stream whose disk fills up after a given number of bytes.
class FullStream : public VwOutStreamString {
public:
    // The base class writes to this same string, so its size tells how much room is used.
    FullStream(std::string& text, size_t room) : VwOutStreamString(text), text_(text), room_(room) {}
    OSErr Write(const void* source, uint32_t count) override {
        // A write that does not fit is refused whole, and one that fills the room exactly
        // succeeds.
        if (text_.size() + count > room_) return -34; // disk full
        return VwOutStreamString::Write(source, count);
    }

private:
    std::string& text_;
    size_t room_;
};

TEST(PictForm, FailingWriteStopsInTheHeaderAndStillEndsThePictureInTheComments) {
    // With room for 40 the clip region is refused and nothing follows. With 90 the 80 bytes up to
    // the chunk data fit, the 100 data bytes do not, and the end opcode still goes out: 82. The
    // first error stays the answer although that last write succeeds.
    const struct {
        size_t room;
        size_t written;
        const char* last;
    } cases[] = {{40, 40, "0000"}, {90, 82, "00FF"}};
    for (const auto& c : cases) {
        std::string out;
        FullStream stream(out, c.room);
        SvStorage storage(true);
        storage.SetStream(&stream);
        EXPECT_EQ(PictForm_Write(storage, Bits(100), kFrame), -34) << c.room;
        ASSERT_EQ(out.size(), c.written) << c.room;
        EXPECT_EQ(Hex(out.substr(out.size() - 2)), c.last) << c.room;
    }
}

} // namespace
