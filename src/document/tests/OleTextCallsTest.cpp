// The ANSI forms of the OLE calls: texts converted both ways, results from the task allocator,
// missing outputs refused, failures leaving no output, and fixed wide buffers cut long texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>

#include <cstring>
#include <string>

#include "document/OleTextCalls.h"

namespace {

// {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}, a class nobody registered.
constexpr CLSID kUnregistered = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};

// COM is initialised afresh for each test, because the task allocator, storages and monikers used
// below need it.
class OleTextCallsTest : public ::testing::Test {
protected:
    // CoInitialize also succeeds with S_FALSE when the thread already has COM, and that success
    // must be balanced too. Only a failing call leaves nothing to undo, so the flag records
    // success rather than S_OK.
    void SetUp() override { initialized = SUCCEEDED(CoInitialize(nullptr)); }
    void TearDown() override {
        if (initialized) CoUninitialize();
    }
    // A storage in memory.
    IStorage* NewStorage() {
        // TRUE hands the global memory to the byte array, which frees it with its last release.
        // The storage keeps its own reference to the array, so the local one is given up at once.
        // Null tells the caller that a step failed; otherwise the caller releases the storage.
        ILockBytes* bytes = nullptr;
        if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) return nullptr;
        IStorage* storage = nullptr;
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
        bytes->Release();
        return storage;
    }
    bool initialized = false;
};

TEST_F(OleTextCallsTest, WideTextComesOutAsTaskAllocatedAnsiText) {
    // The pointer starts as a non-null junk value, so the checks show that the call itself wrote
    // the output.
    char* text = reinterpret_cast<char*>(1);
    ASSERT_EQ(Ole_WideToAnsiAlloc(L"", &text), S_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], '\0') << "an empty text is one byte, its zero";
    CoTaskMemFree(text);

    // The accented letter has to become the single byte E9, which is its place in the Western ANSI
    // code page. The expectation depends on that code page being active.
    ASSERT_EQ(Ole_WideToAnsiAlloc(L"Drawing 1 \u00e9", &text), S_OK);
    EXPECT_STREQ(text, "Drawing 1 \xe9");
    CoTaskMemFree(text);

    // The old pointer was just freed. Junk is put in again so that the null seen below can only
    // come from the call.
    text = reinterpret_cast<char*>(1);
    EXPECT_EQ(Ole_WideToAnsiAlloc(nullptr, &text), S_OK);
    EXPECT_EQ(text, nullptr) << "no text gives no string";
    EXPECT_EQ(Ole_WideToAnsiAlloc(L"x", nullptr), E_INVALIDARG);
}

TEST_F(OleTextCallsTest, ClassIdsAndProgIdsAsAnsiText) {
    char* text = nullptr;
    ASSERT_EQ(Ole_StringFromCLSIDA(kUnregistered, &text), S_OK);
    EXPECT_STREQ(text, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    CoTaskMemFree(text);

    // A class id takes 38 characters with its braces, 39 bytes with the zero, so 40 bytes hold it
    // whole.
    char buffer[40];
    EXPECT_EQ(Ole_StringFromCLSIDToBuffer(kUnregistered, buffer, sizeof buffer), S_OK);
    EXPECT_STREQ(buffer, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
    char small[10];
    // Ten bytes take nine characters and the zero. Cutting the text is not an error: the result is
    // still S_OK.
    EXPECT_EQ(Ole_StringFromCLSIDToBuffer(kUnregistered, small, sizeof small), S_OK);
    EXPECT_STREQ(small, "{0A1B2C3D") << "at most size - 1 characters";

    text = reinterpret_cast<char*>(1);
    EXPECT_TRUE(FAILED(Ole_ProgIDFromCLSIDA(kUnregistered, &text))) << "an unregistered class has no prog id";
    EXPECT_EQ(text, nullptr) << "a failure leaves no output";
    EXPECT_EQ(Ole_StringFromCLSIDA(kUnregistered, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ole_ProgIDFromCLSIDA(kUnregistered, nullptr), E_INVALIDARG);
}

TEST_F(OleTextCallsTest, UserTypeOfAStorageGoesInAndComesBack) {
    IStorage* storage = NewStorage();
    ASSERT_NE(storage, nullptr);
    // Registered formats have ids that fit in 16 bits, so the cast to CLIPFORMAT loses nothing.
    const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Test Format"));
    EXPECT_EQ(Ole_WriteFmtUserTypeStgA(storage, format, nullptr), E_INVALIDARG) << "a user type is needed";
    ASSERT_EQ(Ole_WriteFmtUserTypeStgA(storage, format, "VH Skelvane Drawing"), S_OK);
    CLIPFORMAT read = 0;
    char* userType = nullptr;
    ASSERT_EQ(Ole_ReadFmtUserTypeStgA(storage, &read, &userType), S_OK);
    EXPECT_EQ(read, format);
    EXPECT_STREQ(userType, "VH Skelvane Drawing");
    CoTaskMemFree(userType);

    // A user type longer than the wide buffer is cut to 511 characters.
    const std::string longName(700, 'u');
    // The second write replaces the user type stored above. 700 characters go in and 511 come
    // back, and neither call reports the cut.
    ASSERT_EQ(Ole_WriteFmtUserTypeStgA(storage, format, longName.c_str()), S_OK);
    ASSERT_EQ(Ole_ReadFmtUserTypeStgA(storage, &read, &userType), S_OK);
    EXPECT_EQ(std::string(userType), std::string(511, 'u'));
    CoTaskMemFree(userType);
    EXPECT_EQ(Ole_ReadFmtUserTypeStgA(storage, &read, nullptr), E_INVALIDARG);
    storage->Release();
}

TEST_F(OleTextCallsTest, FileMonikersAndObjectsFromFilesTakeAnsiPaths) {
    // A file moniker only holds the path, so the file need not exist. Its display name gives the
    // path back as wide text, which shows how the byte E9 was converted.
    IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
    ASSERT_EQ(Ole_CreateFileMonikerA("C:\\Drawings\\Benzene \xe9.svd", &moniker), S_OK);
    ASSERT_NE(moniker, nullptr);
    IBindCtx* context = nullptr;
    ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
    wchar_t* name = nullptr;
    ASSERT_EQ(moniker->GetDisplayName(context, nullptr, &name), S_OK);
    EXPECT_STREQ(name, L"C:\\Drawings\\Benzene \u00e9.svd");
    CoTaskMemFree(name);
    context->Release();
    moniker->Release();
    EXPECT_EQ(Ole_CreateFileMonikerA("C:\\x", nullptr), E_INVALIDARG);

    void* object = reinterpret_cast<void*>(1);
    // The folder does not exist, so creation fails, and the junk pointer must then have been
    // overwritten with null.
    EXPECT_TRUE(FAILED(Ole_CreateFromFileA(CLSID_NULL, "C:\\no such folder\\none.svd", IID_IUnknown,
                                           OLERENDER_NONE, nullptr, nullptr, nullptr, &object)));
    EXPECT_EQ(object, nullptr) << "a failure leaves no object";
    EXPECT_EQ(Ole_CreateFromFileA(CLSID_NULL, "C:\\x", IID_IUnknown, OLERENDER_NONE, nullptr, nullptr, nullptr,
                                  nullptr),
              E_INVALIDARG);
}

} // namespace
