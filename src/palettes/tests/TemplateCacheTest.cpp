// The template picture cache on disk: written beside a template and read back with its picture,
// refused when it is another file, and moved to the name of the template saved through a
// temporary file, over an earlier cache or not.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "framework/FileSpec.h"
#include "framework/Picture.h"
#include "palettes/templates/TemplateCache.h"

namespace {

std::string Folder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp);
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        fclose(f);
    }
    return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

// A metafile of one line as a picture with a frame.
std::string LineMetafile() {
    HDC dc = CreateMetaFileA(nullptr);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 100, 50);
    HMETAFILE metafile = CloseMetaFile(dc);
    std::string bits(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);
    return bits;
}

class TemplateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Rings.skp", "Rings.skr", "SV_Temp.skr"}) DeleteFileA((Folder() + name).c_str());
        templateFile.SetPath(Folder() + "Rings.skp");
    }
    void TearDown() override { SetUp(); }
    OSErr WriteCache(const VwFileSpec& beside, int16_t cellHeight) {
        VwPict picture;
        if (OSErr status = Picture_SetBits(&picture, LineMetafile(), Rect{0, 0, 50, 100})) return status;
        VwFileSpec cache;
        OSErr status = TemplateCache_Open(beside, cache, true);
        if (status == noErr) status = TemplateCache_Write(cache, picture, cellHeight, 40);
        const OSErr closed = cache.Close();
        if (picture.metafile) DeleteMetaFile(picture.metafile);
        return status != noErr ? status : closed;
    }
    VwFileSpec templateFile;
};

TEST_F(TemplateCacheTest, WrittenCacheReadsBackWithItsPicture) {
    ASSERT_EQ(WriteCache(templateFile, 30), noErr);
    const std::string file = ReadAll(Folder() + "Rings.skr");
    ASSERT_GT(file.size(), kTemplateCacheHeaderSize);
    EXPECT_EQ(file.substr(0, 4), "SKLR");

    VwFileSpec cache;
    ASSERT_EQ(TemplateCache_Open(templateFile, cache, false), noErr);
    EXPECT_EQ(cache.GetTypeCode(), TypeCode_Make("SKLR"));
    TemplateCacheHeader header;
    ASSERT_EQ(TemplateCache_ReadHeader(cache, nullptr, header), noErr) << "the header alone";
    EXPECT_EQ(header.cellHeight, 30);
    EXPECT_EQ(header.cellWidth, 40);
    VwPict picture;
    ASSERT_EQ(TemplateCache_ReadHeader(cache, &picture, header), noErr);
    EXPECT_EQ(Picture_GetBits(&picture), LineMetafile());
    EXPECT_EQ(picture.frame.bottom, 50);
    EXPECT_EQ(picture.frame.right, 100);
    if (picture.metafile) DeleteMetaFile(picture.metafile);
    cache.Close();

    // Another file under the cache's name is refused.
    WriteAll(Folder() + "Rings.skr", "GIF89a, not a cache at all");
    ASSERT_EQ(TemplateCache_Open(templateFile, cache, false), noErr);
    VwPict none;
    EXPECT_EQ(TemplateCache_ReadHeader(cache, &none, header), paramErr);
    cache.Close();
}

TEST_F(TemplateCacheTest, CacheOfATemporaryFileTakesTheTemplatesName) {
    VwFileSpec temporary;
    temporary.SetPath(Folder() + "SV_Temp.0");
    // No earlier cache: moved.
    ASSERT_EQ(WriteCache(temporary, 11), noErr);
    VwFileSpec written;
    TemplateCache_Spec(temporary, written);
    ASSERT_EQ(TemplateCache_Rename(written, templateFile), noErr);
    EXPECT_EQ(ReadAll(Folder() + "Rings.skr")[6], 11);
    EXPECT_EQ(GetFileAttributesA((Folder() + "SV_Temp.skr").c_str()), INVALID_FILE_ATTRIBUTES);
    // Over an earlier cache: the new one takes its place and the earlier one goes.
    ASSERT_EQ(WriteCache(temporary, 22), noErr);
    TemplateCache_Spec(temporary, written);
    ASSERT_EQ(TemplateCache_Rename(written, templateFile), noErr);
    EXPECT_EQ(ReadAll(Folder() + "Rings.skr")[6], 22);
    EXPECT_EQ(GetFileAttributesA((Folder() + "SV_Temp.skr").c_str()), INVALID_FILE_ATTRIBUTES);
    // Already under its name: nothing happens.
    VwFileSpec own;
    TemplateCache_Spec(templateFile, own);
    EXPECT_EQ(TemplateCache_Rename(own, templateFile), noErr);
    EXPECT_EQ(ReadAll(Folder() + "Rings.skr")[6], 22);
}

} // namespace
