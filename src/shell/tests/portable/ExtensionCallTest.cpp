// The scan's file-name rule and the call-by-name request as a DDE client sends it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/portable/ExtensionCall.h"

namespace {

// The comparison is case-sensitive and takes the whole name: "SkelvaneCtl.dll" is skipped, while
// "skelvanectl7.dll" and the shorter "SkelvaneCt.dll" are scanned like a stranger's library.
TEST(ExtensionCallTest, TheScanSkipsTheProgramsOwnLibrariesByExactName) {
    struct Case {
        const char* name;
        bool scanned;
    };
    const Case cases[] = {
        {"SkelvaneCtl7.dll", false}, {"SkelvaneCtl.dll", false}, {"SkelvaneLib.dll", false},
        {"tavlex.dll", false},       {"skelvanectl7.dll", true}, {"SKELVANELIB.dll", true},
        {"Tavlex.dll", true},        {"Extras.dll", true},       {"SkelvaneCt.dll", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extensions_IsScannedName(c.name), c.scanned) << c.name;
}

TEST(ExtensionCallTest, ARequestNamesALibraryAFunctionAndItsArgument) {
    struct Case {
        std::string request;
        bool ok;
        const char* library;
        const char* function;
        const char* argument;
    };
    // The first blank ends the library and the second ends the function; the rest is the argument,
    // unchanged, so two blanks after "Shout" leave " two blanks" with one in front. The last row
    // gives its length, 18, because a plain literal would stop at the embedded zero and never test
    // it.
    const Case cases[] = {
        {"", false, "", "", ""},
        {"Extras.dll", false, "", "", ""},
        {"Extras.dll ", false, "", "", ""},
        {"Extras.dll Shout", true, "Extras.dll", "Shout", ""},
        {"Extras.dll Shout ", true, "Extras.dll", "Shout", ""},
        {"Extras.dll Shout hello world", true, "Extras.dll", "Shout", "hello world"},
        {"Extras.dll Shout  two blanks", true, "Extras.dll", "Shout", " two blanks"},
        {std::string("Extras.dll\0Shout x", 18), false, "", "", ""},
    };
    for (const Case& c : cases) {
        ExtensionCallRequest parsed;
        EXPECT_EQ(ExtensionCall_Parse(c.request, parsed), c.ok) << c.request;
        // After a refusal only the result counts; what the parser leaves in the request is not
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(parsed.library, c.library) << c.request;
        EXPECT_EQ(parsed.function, c.function) << c.request;
        EXPECT_EQ(parsed.argument, c.argument) << c.request;
    }
    // The names come from the first 256 bytes; the argument may run on past them.
    const std::string longArgument(1000, 'x');
    ExtensionCallRequest parsed;
    ASSERT_TRUE(ExtensionCall_Parse("Extras.dll Shout " + longArgument, parsed));
    EXPECT_EQ(parsed.argument, longArgument);
    // The first blank stands at index 300, so the first 256 bytes hold one unbroken word.
    EXPECT_FALSE(ExtensionCall_Parse(std::string(300, 'a') + " Shout", parsed)) << "no second word in 256 bytes";
}

TEST(ExtensionCallTest, OnlyAPlainFileNameNamesALibrary) {
    for (const char* bad : {"", ".", "..", "C:Extras.dll", "..\\Extras.dll", "sub/Extras.dll", "\\\\host\\x.dll"})
        EXPECT_FALSE(ExtensionCall_IsPlainFileName(bad)) << bad;
    // A blank is allowed inside a file name here, although in a request the first blank would end
    // the library's name.
    for (const char* good : {"Extras.dll", "my extras.dll", ".hidden.dll"})
        EXPECT_TRUE(ExtensionCall_IsPlainFileName(good)) << good;
}

TEST(ExtensionCallTest, TheArgumentIsCutToTheBufferWithItsZero) {
    // The eight spare bytes, filled with '#', reveal a write past the size passed in.
    char buffer[kExtensionCallBuffer + 8];
    std::memset(buffer, '#', sizeof buffer);
    const std::string text(400, 'a');
    EXPECT_EQ(ExtensionCall_FillBuffer(text, buffer, kExtensionCallBuffer), kExtensionCallBuffer - 1);
    EXPECT_EQ(buffer[kExtensionCallBuffer - 1], '\0');
    EXPECT_EQ(buffer[kExtensionCallBuffer], '#') << "nothing is written past the buffer";
    EXPECT_EQ(std::strlen(buffer), kExtensionCallBuffer - 1);
    // The buffer still holds the long run of 'a', so the comparison below holds only if a zero is
    // written right after "hi".
    EXPECT_EQ(ExtensionCall_FillBuffer("hi", buffer, kExtensionCallBuffer), 2u);
    EXPECT_STREQ(buffer, "hi");
}

} // namespace
