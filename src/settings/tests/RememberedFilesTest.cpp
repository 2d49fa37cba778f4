// The template files remembered for the run: one entry a file, forgotten once the file is written
// again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "framework/FileSpec.h"
#include "settings/RememberedFiles.h"

namespace {

// Moves the file's last-write time on by the seconds, as a later save does.
void Touch(const std::string& path, int seconds) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME t{};
    GetFileTime(h, nullptr, nullptr, &t);
    // The two 32-bit halves are joined so that the addition carries from the low one into the high
    // one. File times count steps of 100 nanoseconds, so 10 seconds add 100000000.
    ULARGE_INTEGER v{{t.dwLowDateTime, t.dwHighDateTime}};
    v.QuadPart += uint64_t(seconds) * 10000000;
    t.dwLowDateTime = v.LowPart, t.dwHighDateTime = v.HighPart;
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
}

TEST(RememberedFiles, OneEntryAFileUntilItIsWrittenAgain) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "Remembered Template.skp";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before its time matters.
    std::ofstream(path) << "template";
    VwFileSpec spec;
    spec.SetPath(path);
    // The list lasts for the run and may already hold entries, so counts are compared with this
    // one and not with zero.
    const size_t before = RememberedFiles_Count();
    EXPECT_FALSE(RememberedFiles_Contains(spec));
    RememberedFiles_Add(spec);
    RememberedFiles_Add(spec);
    EXPECT_EQ(RememberedFiles_Count(), before + 1) << "added twice, kept once";
    EXPECT_TRUE(RememberedFiles_Contains(spec));

    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    VwFileSpec other;
    other.SetPath(upper);
    EXPECT_TRUE(RememberedFiles_Contains(other)) << "names differing in case are one file";

    Touch(path, 10);
    EXPECT_FALSE(RememberedFiles_Contains(spec)) << "written since it was remembered";
    // The outdated entry no longer counts, so the file can be added afresh.
    EXPECT_EQ(RememberedFiles_Count(), before);
    RememberedFiles_Add(spec);
    EXPECT_TRUE(RememberedFiles_Contains(spec)) << "remembered again";
    DeleteFileA(path.c_str());
}

} // namespace
