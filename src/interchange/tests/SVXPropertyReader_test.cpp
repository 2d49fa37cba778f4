/*
 * Checks that the property reader stays inside the value it was given. One test runs readers over
 * a value followed by known text and confirms that exactly that text is left; the other asks for
 * more bytes than the value has and expects invalid_svx_error. A reader is made from a source, an
 * owning object, a property tag and a length, and the owner and tag serve to identify the place in
 * an error.
 */
#include <gtest/gtest.h>

#include "interchange/SVXError.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

// Reads a value of `length` bytes from `bytes` with `read`, then reports what
// follows the value (so a reader that strays off the boundary shows).
template <typename F>
std::string After(const std::string& bytes, size_t length, F&& read)
{
    // The source covers the value and the text behind it, while the reader is told only the
    // value's length. For 3 value bytes plus "after", the last line returns the remaining 5.
    SVXMemorySource source(bytes.data(), bytes.size());
    SVXUnknownObject owner(0x8012, 7);
    SVXPropertyReader in(source, owner, 0x0444, length);
    read(in);
    EXPECT_EQ(in.Left(), 0u);
    return source.GetString(bytes.size() - length);
}

}  // namespace

TEST(SVXPropertyReader, WholeValueReadersTakeTheWholeLength)
{
    // The literals are split before "after" because its first letter is a hex digit and would
    // otherwise join the preceding escape.
    EXPECT_EQ(After("\x01\x02\x03" "after", 3, [](SVXPropertyReader& in) { EXPECT_TRUE(in.Present()); }), "after");
    EXPECT_EQ(After(std::string("\0\0\1", 3) + "after", 3,
                    [](SVXPropertyReader& in) { EXPECT_TRUE(in.AnyNonZero()); }),
              "after");
    // Ten bytes hold two whole 32-bit numbers, 8 bytes, and the 2 left over are skipped without an
    // error.
    EXPECT_EQ(After(Le32(5) + Le32(6) + "\x07\x07" "after", 10,
                    [](SVXPropertyReader& in) { EXPECT_EQ(in.INT32List(), (std::vector<int32_t>{5, 6})); }),
              "after");
    EXPECT_EQ(After(Le16(9) + "\x01\x02" "after", 4,
                    [](SVXPropertyReader& in) {
                        EXPECT_EQ(in.UINT16(), 9);
                        // UINT16 takes only 2 of the 4 bytes, so Finish is needed to move past the
                        // others.
                        in.Finish();
                    }),
              "after");
    // The two zero bytes are a count of style runs; with none to read, the text starts right after
    // them.
    EXPECT_EQ(After(std::string("\0\0ab", 4) + "after", 4,
                    [](SVXPropertyReader& in) { EXPECT_EQ(in.Styled().str, "ab"); }),
              "after");
}

TEST(SVXPropertyReader, ReadingPastTheValueIsRefused)
{
    std::string bytes = Le32(1) + Le32(2);
    SVXMemorySource source(bytes.data(), bytes.size());
    SVXUnknownObject owner(0x8012, 7);
    // The source holds 8 bytes but the value only 6. The first number uses 4, and the second needs
    // 4 where 2 are left, so the refusal comes from the value's length and not from the end of the
    // source.
    SVXPropertyReader in(source, owner, 0x0444, 6);
    EXPECT_EQ(in.UINT32(), 1u);
    bool refused = false;
    try {
        in.UINT32();
    } catch (const invalid_svx_error& e) {
        refused = e.ObjectID() == 7 && e.ObjectTag() == 0x8012 && e.PropertyTag() == 0x0444;
    }
    EXPECT_TRUE(refused);

    // Four bytes are too few for a double and for a point, which also takes 8.
    SVXPropertyReader eight(source, owner, 0x0444, 4);
    EXPECT_THROW(eight.Double(), invalid_svx_error) << "a double needs 8 bytes";
    EXPECT_THROW(eight.Point(), invalid_svx_error);
}
