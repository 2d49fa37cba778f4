// The format enumerator, the storage in memory and the object descriptor, as containers, the
// clipboard and drag and drop meet them.
#include <gtest/gtest.h>

#include <ole2.h>

#include <cstring>
#include <string>

#include "ole/OleDataObjects.h"
#include "ole/OleRef.h"

namespace {

// An owner that counts the references its enumerators take.
struct CountedOwner final : IUnknown {
    LONG count = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--count); }
};

} // namespace

// Next, Skip, Reset and Clone; a living clone keeps its owner referenced.
TEST(OleFormatEnumeratorTest, ListsItsEntriesAndKeepsItsOwner) {
    CountedOwner owner;
    auto* list = new VwOleEnumFormatEtc(&owner, 1);
    OleRef<IEnumFORMATETC> formats;
    ASSERT_EQ(list->QueryInterface(IID_IEnumFORMATETC, formats.OutVoid()), S_OK);
    EXPECT_EQ(owner.count, 1);

    FORMATETC got[5] = {};
    ULONG fetched = 99;
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE); // empty
    EXPECT_EQ(list->AddFormat(0, TYMED_HGLOBAL), E_FAIL);
    const CLIPFORMAT kinds[] = {CF_TEXT, CF_UNICODETEXT, CF_METAFILEPICT, CF_ENHMETAFILE};
    for (CLIPFORMAT kind : kinds) EXPECT_EQ(list->AddFormat(kind, TYMED_HGLOBAL), S_OK);
    EXPECT_EQ(list->Entries().size(), 4u);

    EXPECT_EQ(formats->Next(2, got, nullptr), E_POINTER);
    EXPECT_EQ(formats->Next(2, nullptr, &fetched), E_INVALIDARG);
    EXPECT_EQ(formats->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(got[0].dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(got[0].lindex, -1);
    EXPECT_EQ(got[0].ptd, nullptr);

    OleRef<IEnumFORMATETC> clone;
    ASSERT_EQ(formats->Clone(clone.Out()), S_OK);
    EXPECT_EQ(owner.count, 2);
    EXPECT_EQ(formats->Clone(nullptr), E_INVALIDARG);

    // Five asked with three left: three come and the answer is S_FALSE; then nothing is left.
    EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(got[2].cfFormat, CF_ENHMETAFILE);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    // The clone goes on where it was made, on its own.
    EXPECT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(clone->Skip(2), S_OK);
    EXPECT_EQ(clone->Skip(1), S_FALSE);
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);

    formats.Reset();
    EXPECT_EQ(owner.count, 1);
    clone.Reset();
    EXPECT_EQ(owner.count, 0);
}

// The descriptor block is 52 bytes and two zero-terminated UTF-16 strings; without a source name
// the type name stands twice, without a type name there are no strings.
TEST(OleObjectDescriptorTest, HoldsTheDescriptorAndItsTwoNames) {
    const CLSID classId = {0x65ef6cb4, 0xdab3, 0x4a3d, {0xba, 0xa5, 0x98, 0x69, 0x9e, 0x1b, 0xd4, 0x71}};
    static_assert(sizeof(OBJECTDESCRIPTOR) == 52);
    struct Row {
        const char* type;
        const char* source;
        size_t size;
        std::wstring typeText, sourceText;
    };
    for (const Row& row : {Row{"Skelvane Drawing", "Untitled-1", 52 + 34 + 22, L"Skelvane Drawing", L"Untitled-1"},
                           Row{"Drawing", nullptr, 52 + 16 + 16, L"Drawing", L"Drawing"},
                           Row{nullptr, "Untitled-1", 52, L"", L""}}) {
        HGLOBAL block = ObjectDescriptor_Create(classId, DVASPECT_CONTENT, SIZEL{6350, 6350}, POINTL{1, 2}, 7,
                                                row.type, row.source);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), row.size);
        const auto* at = static_cast<const BYTE*>(GlobalLock(block));
        OBJECTDESCRIPTOR descriptor;
        std::memcpy(&descriptor, at, sizeof descriptor);
        EXPECT_EQ(descriptor.cbSize, row.size);
        EXPECT_TRUE(IsEqualCLSID(descriptor.clsid, classId));
        EXPECT_EQ(descriptor.sizel.cx, 6350);
        EXPECT_EQ(descriptor.pointl.y, 2);
        EXPECT_EQ(descriptor.dwStatus, 7u);
        if (row.type) {
            EXPECT_EQ(descriptor.dwFullUserTypeName, 52u);
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(at + descriptor.dwFullUserTypeName)), row.typeText);
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(at + descriptor.dwSrcOfCopy)), row.sourceText);
        } else {
            EXPECT_EQ(descriptor.dwFullUserTypeName, 0u);
            EXPECT_EQ(descriptor.dwSrcOfCopy, 0u);
        }
        GlobalUnlock(block);
        GlobalFree(block);
    }

    // A storage in memory takes a stream and keeps what was written.
    OleRef<IStorage> storage(OleStorage_CreateOnMemory(STGM_READWRITE));
    ASSERT_TRUE(storage);
    OleRef<IStream> stream;
    ASSERT_EQ(storage->CreateStream(L"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                    stream.Out()),
              S_OK);
    ULONG written = 0;
    EXPECT_EQ(stream->Write("VjSV", 4, &written), S_OK);
    EXPECT_EQ(written, 4u);
}
