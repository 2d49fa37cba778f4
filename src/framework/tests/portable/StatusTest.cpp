// Status conversion, the last-error record, and the two ways of raising a status.
#include "framework/portable/Status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Follows a status through its forms: mapped from a system error, noted in the last-error record,
// thrown as a bare OSErr or as a MacError, and turned back from a caught exception. The rows of
// this type feed the mapping test. The record is shared by its callers, so the test that uses it
// resets it before and after.
struct Win32Case {
    uint32_t systemError;
    OSErr status;
};

// Since the upper half is dropped, 0x10000 counts as success although it is not zero.
const Win32Case kWin32Cases[] = {
    {0, 0},       {2, -43},           {3, -43},       {4, -42},   {5, -54},   {33, -54},
    {8, -108},    {13, -11005},       {15, -37},      {123, -37}, {19, -44},  {29, -45},
    {32, -49},    {80, -49},          {38, -39},      {39, -33},  {63, -128}, {112, -34},
    {1117, -36},  {1234, -1},         {0x10005, -54}, // only the low 16 bits count
    {0x10000, 0}, {0xFFFF0002u, -43},
};

TEST(StatusTest, Win32ErrorsMapToStatuses) {
    for (const Win32Case& c : kWin32Cases)
        EXPECT_EQ(OSErr_FromWin32(c.systemError), c.status) << "system error " << c.systemError;
}

TEST(StatusTest, RecordingKeepsErrorSiteAndCount) {
    OSErr_ResetLastErrorRecord();
    EXPECT_EQ(OSErr_RecordSystemError(5, 10), -54);
    EXPECT_EQ(OSErr_RecordSystemError(2, 631), -43);
    // A reference to the live record, not a copy: the checks after the later calls and the reset
    // read their effect through it.
    const OSErrRecord& record = OSErr_LastErrorRecord();
    EXPECT_EQ(record.systemError, 2u);
    EXPECT_EQ(record.siteCode, 631);
    EXPECT_EQ(record.count, 2);

    EXPECT_EQ(OSErr_RecordSystemError(0, 700), 0) << "no error is success";
    EXPECT_EQ(record.systemError, 2u) << "an error of 0 leaves the record alone";
    EXPECT_EQ(record.siteCode, 631);
    EXPECT_EQ(record.count, 2);

    OSErr_ResetLastErrorRecord();
    EXPECT_EQ(record.count, 0);
    EXPECT_EQ(record.systemError, 0u);
    EXPECT_EQ(record.siteCode, 0);
}

TEST(StatusTest, CheckThrowsTheLow16BitsAsABareStatus) {
    try {
        // Handlers make no arithmetic conversions, so catching OSErr below also fixes the type
        // that is thrown.
        OSErr_Check(-43);
        FAIL() << "-43 did not throw";
    } catch (OSErr status) {
        EXPECT_EQ(status, -43);
    }
    try {
        OSErr_Check(0x1FFD5); // low 16 bits are -43
        FAIL() << "0x1FFD5 did not throw";
    } catch (OSErr status) {
        EXPECT_EQ(status, -43);
    }
    EXPECT_EQ(OSErr_Check(0), 0);
    EXPECT_EQ(OSErr_Check(0x10000), 0x10000) << "a value whose low 16 bits are 0 passes unchanged";
}

TEST(StatusTest, MacErrorCarriesStatusAndMessage) {
    const MacError error(-128);
    EXPECT_EQ(error.Status(), -128);
    EXPECT_STREQ(error.what(), "Mac OS error -128");

    // Throwing may copy the exception, so both the status and the text must survive a copy.
    const MacError copy = error;
    EXPECT_EQ(copy.Status(), -128);
    EXPECT_STREQ(copy.what(), "Mac OS error -128");

    // The low 16 bits decide here too, and they are 0.
    EXPECT_NO_THROW(MacError_ThrowIfError(0x10000));
    try {
        MacError_ThrowIfError(-50);
        FAIL() << "-50 did not throw";
    } catch (const std::runtime_error& e) {
        // Code that knows just std::runtime_error can catch the error; the cast gets the status
        // back.
        const auto* mac = dynamic_cast<const MacError*>(&e);
        ASSERT_NE(mac, nullptr);
        EXPECT_EQ(mac->Status(), -50);
        EXPECT_STREQ(e.what(), "Mac OS error -50");
    }
}

} // namespace

TEST(StatusTest, ACaughtExceptionStandsForItsStatus) {
    const auto StatusOf = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            // The function takes no argument and works from the exception being handled, so it has
            // to be called inside a handler.
            return Status_OfCaughtException();
        }
        // The lambda's return type is deduced, so both returns must have the same type.
        return OSErr(0);
    };
    EXPECT_EQ(StatusOf([] { throw MacError(-39); }), -39);
    EXPECT_EQ(StatusOf([] { throw std::bad_alloc(); }), memFullErr);
    EXPECT_EQ(StatusOf([] { throw std::out_of_range("substr"); }), kStatusSystemFailure);
    // A thrown int is not taken for a status: the answer is the general failure, not 7.
    EXPECT_EQ(StatusOf([] { throw 7; }), kStatusSystemFailure);
}
