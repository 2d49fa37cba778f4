// The export names of a library image read from its bytes, and images that are cut short or
// point outside themselves refused without reading past them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/portable/ExtensionImage.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

constexpr size_t kPe = 0x40, kOptional = kPe + 24, kSections = kOptional + 224;
constexpr size_t kDirectory = 0x200, kNames = 0x240;

// A 32-bit library image of one section (address 0x1000 at file offset 0x200) exporting
// "Alpha" and "Beta".
std::vector<uint8_t> Library() {
    std::vector<uint8_t> b(0x400, 0);
    Put16(b, 0, 0x5A4D);
    Put32(b, 0x3C, kPe);
    Put32(b, kPe, 0x4550);
    Put16(b, kPe + 6, 1);
    Put16(b, kPe + 20, 224);
    Put16(b, kOptional, 0x10B);
    Put32(b, kOptional + 92, 16);
    Put32(b, kOptional + 96, 0x1000);
    Put32(b, kOptional + 100, 0x100);
    Put32(b, kSections + 12, 0x1000);
    Put32(b, kSections + 16, 0x200);
    Put32(b, kSections + 20, 0x200);
    Put32(b, kDirectory + 24, 2);
    Put32(b, kDirectory + 32, 0x1040);
    Put32(b, kNames, 0x1080);
    Put32(b, kNames + 4, 0x1090);
    std::memcpy(b.data() + 0x280, "Alpha", 6);
    std::memcpy(b.data() + 0x290, "Beta", 5);
    return b;
}

TEST(ExtensionImageTest, ExportNamesComeInTheTablesOrder) {
    std::vector<std::string> names;
    const std::vector<uint8_t> image = Library();
    ASSERT_TRUE(ExtensionImage_ExportNames(image.data(), image.size(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));

    std::vector<uint8_t> none = Library();
    Put32(none, kOptional + 96, 0);
    ASSERT_TRUE(ExtensionImage_ExportNames(none.data(), none.size(), names)) << "a library may export nothing";
    EXPECT_TRUE(names.empty());
}

TEST(ExtensionImageTest, BrokenImagesAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool wide; // a 32-bit field, else 16-bit
    };
    const Case cases[] = {
        {"no MZ", 0, 0x4D5A, false},
        {"header beyond the file", 0x3C, 0xFFFFFFF0u, true},
        {"no PE signature", kPe, 0x4551, true},
        {"unknown optional header", kOptional, 0x10C, false},
        {"optional header too short for the directories", kPe + 20, 60, false},
        {"sections beyond the file", kPe + 6, 0xFFFF, false},
        {"export table outside every section", kOptional + 96, 0x9000, true},
        {"export table at the end of its section", kOptional + 96, 0x11F0, true},
        {"more names than allowed", kDirectory + 24, kExtensionImageMaxNames + 1, true},
        {"names table beyond its section", kDirectory + 24, 0x80, true},
        {"name outside the image", kNames + 4, 0x7FFFFFFF, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = Library();
        if (c.wide) Put32(image, c.at, c.value);
        else Put16(image, c.at, c.value);
        std::vector<std::string> names{"left over"};
        EXPECT_FALSE(ExtensionImage_ExportNames(image.data(), image.size(), names)) << c.what;
        EXPECT_TRUE(names.empty()) << c.what;
    }

    // A section said to run past the end of the file is cut there; the names within it count.
    std::vector<uint8_t> image = Library();
    Put32(image, kSections + 16, 0xFFFFFF00u);
    std::vector<std::string> names;
    EXPECT_TRUE(ExtensionImage_ExportNames(image.data(), image.size(), names));
    EXPECT_EQ(names.size(), 2u);

    // A name without its closing zero, and every length short of the whole image.
    image = Library();
    std::memset(image.data() + 0x290, 'x', 0x400 - 0x290);
    EXPECT_FALSE(ExtensionImage_ExportNames(image.data(), image.size(), names));
    image = Library();
    for (size_t size = 0; size < 0x295; ++size) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ExtensionImage_ExportNames(cut.data(), cut.size(), names)) << size;
    }
    EXPECT_FALSE(ExtensionImage_ExportNames(nullptr, 0, names));
}

} // namespace
