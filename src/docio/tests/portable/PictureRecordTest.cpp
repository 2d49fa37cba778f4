// The metafile of a picture record: only whole metafiles are taken from a stream.
#include <gtest/gtest.h>

#include "docio/portable/PictureRecord.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// A metafile of one line: the 18-byte header, a LineTo record and the end record (17 words).
std::string LineMetafile() {
    return Bytes()
        .u16(1).u16(9).u16(0x300).u32(17).u16(0).u32(5).u16(0) // header
        .u32(5).u16(0x0213).u16(40).u16(60)                     // LineTo
        .u32(3).u16(0)                                          // end
        .str();
}

std::string StreamWithMetafile(const std::string& bits) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::EmbeddedObject, 2);
    b.prop(SVXProp::WindowsMetafile, bits);
    return b.end().end().end().str();
}

TEST(PictureRecord, OnlyWholeMetafilesAreTaken) {
    const std::string whole = LineMetafile();
    std::string wrongSize = whole;
    wrongSize[6] = 18; // the header claims a word more than there is
    std::string overlong = whole;
    overlong[18] = 50; // the line record runs past the end
    const struct {
        const char* name;
        std::string bits;
        bool taken;
    } cases[] = {
        {"whole", whole, true},
        {"cut before the end record", whole.substr(0, whole.size() - 6), false},
        {"size field differs from the bits", wrongSize, false},
        {"record runs past the end", overlong, false},
        {"bytes after the end record", whole + std::string(2, '\0'), false},
        {"not a metafile", "not a metafile at all", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Metafile_IsWhole(c.bits), c.taken);
        OSErr status = 0;
        const auto tree = docio_test::ReadTree(StreamWithMetafile(c.bits), &status);
        ASSERT_EQ(status, 0);
        const CSVXObject& page = *tree->ChildrenOfTag(SVXObj::Page).begin()->second;
        const CSVXObject& record = *page.ChildrenOfTag(SVXObj::EmbeddedObject).begin()->second;
        std::string bits = "left over";
        EXPECT_EQ(PictureRecord_Metafile(record, bits), c.taken);
        EXPECT_EQ(bits, c.taken ? c.bits : std::string());
    }
}

} // namespace
