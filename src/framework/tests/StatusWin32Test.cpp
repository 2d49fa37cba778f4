// The last-error record fed from the system's own last error.
#include "framework/portable/Status.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Sets the Windows last error by hand, then checks the status returned and the shared record of
// the latest failure. The record outlives each test, so every test clears it, at its start or as
// the step under test.
TEST(StatusWin32Test, FromLastErrorRecordsTheSystemError) {
    OSErr_ClearLastError();
    OSErr_RecordSystemError(8, 1); // one earlier failure
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OSErr_FromLastError(631), -43);
    // A reference, so the later checks see the live record without fetching it again.
    const OSErrRecord& record = OSErr_LastErrorRecord();
    EXPECT_EQ(record.systemError, 2u);
    EXPECT_EQ(record.siteCode, 631);
    // The failure recorded by hand above counts as the first, this one as the second.
    EXPECT_EQ(record.count, 2);

    SetLastError(0);
    EXPECT_EQ(OSErr_FromLastError(700), 0);
    EXPECT_EQ(record.count, 2) << "no system error leaves the record alone";
    EXPECT_EQ(record.siteCode, 631);
}

TEST(StatusWin32Test, AKnownFailureWithoutSystemErrorIsNotSuccess) {
    OSErr_ClearLastError();
    SetLastError(0);
    // With no system error to map, the general failure -1 is returned and still recorded.
    EXPECT_EQ(OSErr_FromFailedCall(871), -1);
    EXPECT_EQ(OSErr_LastErrorRecord().count, 1);
    EXPECT_EQ(OSErr_LastErrorRecord().siteCode, 871);
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(OSErr_FromFailedCall(872), -54) << "with a system error it maps as usual";
    EXPECT_EQ(OSErr_LastErrorRecord().systemError, 5u);
}

TEST(StatusWin32Test, ClearZeroesTheRecordAndTheSystemError) {
    SetLastError(ERROR_SHARING_VIOLATION);
    OSErr_FromLastError(12);
    EXPECT_EQ(OSErr_ClearLastError(), 0);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(OSErr_LastErrorRecord().count, 0);
    EXPECT_EQ(OSErr_LastErrorRecord().systemError, 0u);
    EXPECT_EQ(OSErr_LastErrorRecord().siteCode, 0);
}

} // namespace
