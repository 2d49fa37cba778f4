// The program's exported functions as a library loaded into its process calls them: the probe
// library finds each export by name in the program file and calls it; the test checks the
// status, the blocks handed out, the document, its undo list and its window.
#include "shell/tests/window/ContextWindowFixture.h"

#include <cstring>

#include "app/DocumentBinding.h"
#include "shell/Exports.h"
#include "shell/tests/window/WindowTestSupport.h"

namespace {

using ctxwin::ContextWindowTest;


using DocFn = int32_t (*)(const char*, void*);
using DocFormatOutFn = int32_t (*)(const char*, void*, int32_t, HGLOBAL*);
using DocFormatInFn = int32_t (*)(const char*, void*, int32_t, HGLOBAL);
using GetSettingFn = int32_t (*)(void*, const char*, HGLOBAL*, int32_t*);
using ErrorFn = int32_t (*)(int32_t, char*, int32_t);
using ReplaceFn = int32_t (*)(void*, HGLOBAL);

class ExportsWindowTest : public ctxwin::MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        probe = LoadLibraryA(SKELVANE_SHELL_PROBES "/exportprobe.dll");
        ASSERT_NE(probe, nullptr);
        doc = reinterpret_cast<DocFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_Doc")));
        out = reinterpret_cast<DocFormatOutFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_DocFormatOut")));
        in = reinterpret_cast<DocFormatInFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_DocFormatIn")));
        getSetting =
            reinterpret_cast<GetSettingFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_GetSetting")));
        errorString = reinterpret_cast<ErrorFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_ErrorString")));
        replace = reinterpret_cast<ReplaceFn>(reinterpret_cast<void (*)()>(GetProcAddress(probe, "Probe_Replace")));
        ASSERT_TRUE(doc && out && in && getSetting && errorString && replace);
    }
    void TearDown() override {
        MenusWindowTest::TearDown();
        if (probe) FreeLibrary(probe);
    }
    static HGLOBAL Block(const std::string& bytes) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        return block;
    }
    static std::string Bytes(HGLOBAL block) {
        if (!block) return {};
        std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        return bytes;
    }

    HMODULE probe = nullptr;
    DocFn doc = nullptr;
    DocFormatOutFn out = nullptr;
    DocFormatInFn in = nullptr;
    GetSettingFn getSetting = nullptr;
    ErrorFn errorString = nullptr;
    ReplaceFn replace = nullptr;
};

TEST_F(ExportsWindowTest, TheProgramExportsItsSeventeenFunctionsByNameAndOrdinal) {
    const char* const names[] = {"SVIsStructureSelected",  "SVCutCurrentSelection",      "SVCopyCurrentSelection",
                                 "SVPasteSelection",       "SVNewDocument",              "SVOpenDocument",
                                 "SVClearCurrentSelection", "SVCopyDocument",            "SVSelectAll",
                                 "SVUnselectAll",          "SVGetDocumentSetting",       "SVSetDocumentSetting",
                                 "SVGetApplicationPreference", "SVSetApplicationPreference", "SVReturnHandle",
                                 "SVGetApplicationErrorString", "SVReplaceDocumentWithSVXStream"};
    HMODULE program = GetModuleHandleA(nullptr);
    for (size_t i = 0; i < std::size(names); ++i) {
        const FARPROC byName = GetProcAddress(program, names[i]);
        ASSERT_NE(byName, nullptr) << names[i];
        EXPECT_EQ(GetProcAddress(program, MAKEINTRESOURCEA(i + 1)), byName) << names[i] << " is ordinal " << i + 1;
    }
    EXPECT_EQ(doc("SVIsStructureSelected", nullptr), 0) << "a null handle: nothing is selected";
    void* made = nullptr;
    ASSERT_EQ(SVNewDocument(&made), 0);
    EXPECT_TRUE(Document_IsOpen(static_cast<Document*>(made))) << "a new untitled document with its window";
    EXPECT_EQ(SVNewDocument(nullptr), -50);
    EXPECT_EQ(SVOpenDocument(&made, nullptr), -50);
}

TEST_F(ExportsWindowTest, FormatNumbersOutsideTheTableOrRefusedGiveMinus50) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(doc("SVSelectAll", document), 0);
    for (const char* copying : {"SVCopyCurrentSelection", "SVCutCurrentSelection", "SVCopyDocument"})
        for (int32_t format : {3, 10, 0, 11}) {
            HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
            EXPECT_EQ(out(copying, document, format, &block), -50) << copying << " " << format;
            EXPECT_EQ(block, nullptr) << copying << " " << format;
        }
    HGLOBAL text = Block("C");
    for (int32_t format : {3, 0, 11}) EXPECT_EQ(in("SVPasteSelection", document, format, text), -50) << format;
    GlobalFree(text);
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 1u) << "no refused export changed the drawing";
}

TEST_F(ExportsWindowTest, UnselectAllWithNothingSelectedLeavesTheWindowAlone) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    HWND window = document->Port()->window;
    UpdateWindow(window);
    ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    const bool modified = document->IsModified();
    EXPECT_EQ(doc("SVUnselectAll", document), 0);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing selected: nothing to draw again";
    EXPECT_EQ(document->IsModified(), modified);
    ASSERT_EQ(doc("SVSelectAll", document), 0);
    UpdateWindow(window);
    EXPECT_EQ(doc("SVUnselectAll", document), 0);
    EXPECT_TRUE(document->SelectedObjects().empty());
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "the selection's outline goes from the window";
}

TEST_F(ExportsWindowTest, CopiesAsMolfileAndSmilesEndInAZeroByteTheirLengthCounts) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(doc("SVSelectAll", document), 0);
    EXPECT_EQ(doc("SVIsStructureSelected", document), 1);
    for (int32_t format : {2, 9}) {
        HGLOBAL block = nullptr;
        ASSERT_EQ(out("SVCopyCurrentSelection", document, format, &block), 0) << format;
        const std::string bytes = Bytes(block);
        ASSERT_FALSE(bytes.empty()) << format;
        EXPECT_EQ(bytes.back(), '\0') << format;
        EXPECT_EQ(bytes.find('\0'), bytes.size() - 1) << "one zero byte, the last";
        if (format == 9) {
            EXPECT_EQ(bytes, std::string("CC", 3));
        }
        EXPECT_EQ(doc("SVReturnHandle", block), 0);
    }
    HGLOBAL whole = nullptr;
    ASSERT_EQ(out("SVCopyDocument", document, 4, &whole), 0);
    EXPECT_FALSE(Bytes(whole).empty()) << "the whole drawing by type code SKLS";
    SVReturnHandle(whole);
}

TEST_F(ExportsWindowTest, SettingsOfUnknownKeysAreEmptyAndErrorTextsAreAlwaysEnded) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    HGLOBAL block = reinterpret_cast<HGLOBAL>(1);
    int32_t length = -1;
    EXPECT_EQ(getSetting(document, "Vornhalt:NoSuchKey", &block, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(getSetting(document, "Vornhalt:BondSpacing", &block, &length), 0);
    ASSERT_EQ(length, 4);
    // What get answers, set takes back unchanged.
    EXPECT_EQ(SVSetDocumentSetting(document, "Vornhalt:BondSpacing", block, length), 0);
    HGLOBAL again = nullptr;
    ASSERT_EQ(getSetting(document, "Vornhalt:BondSpacing", &again, &length), 0);
    EXPECT_EQ(Bytes(again), Bytes(block));
    SVReturnHandle(again);
    SVReturnHandle(block);
    HGLOBAL shortValue = Block("ab");
    EXPECT_EQ(SVSetDocumentSetting(document, "Vornhalt:BondSpacing", shortValue, 4), -50)
        << "a block shorter than a number is refused, whatever length the caller claims";
    GlobalFree(shortValue);

    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(errorString(-108, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[sizeof buffer - 1], '\0') << "a long message is cut and still ended";
    EXPECT_EQ(std::strlen(buffer), sizeof buffer - 1);
    EXPECT_EQ(errorString(-108, nullptr, 8), -50);
}

TEST_F(ExportsWindowTest, PasteAndReplaceLeaveTheUndoListCutAndClearAddOneGroup) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    document->CommitPendingUndo();
    size_t depth = document->UndoDepth();
    HGLOBAL smiles = Block(std::string("CCO", 4));
    ASSERT_EQ(in("SVPasteSelection", document, 9, smiles), 0);
    GlobalFree(smiles);
    document->CommitPendingUndo();
    EXPECT_EQ(Count(document, SVObjectKind::Bond), 3u) << "the pasted ethanol joins the bond";
    EXPECT_EQ(document->UndoDepth(), depth) << "a paste posts no undo";

    ASSERT_EQ(doc("SVSelectAll", document), 0);
    EXPECT_EQ(doc("SVClearCurrentSelection", document), 0);
    document->CommitPendingUndo();
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the clear is one undo step";
    EXPECT_EQ(doc("SVClearCurrentSelection", document), 0) << "nothing selected: nothing to do";
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    Menu(kMenuUndo);
    ASSERT_EQ(Count(document, SVObjectKind::Bond), 3u) << "Undo brings the cleared objects back";
    depth = document->UndoDepth();

    HGLOBAL interchange = nullptr;
    ASSERT_EQ(doc("SVSelectAll", document), 0);
    ASSERT_EQ(out("SVCutCurrentSelection", document, 9, &interchange), 0);
    document->CommitPendingUndo();
    EXPECT_EQ(Bytes(interchange).back(), '\0');
    SVReturnHandle(interchange);
    EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the cut is one undo step";
    EXPECT_EQ(doc("SVIsStructureSelected", document), 0);

    std::ifstream file(SKELVANE_EXAMPLE_DOCUMENT, std::ios::binary);
    const std::string example((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    HGLOBAL stream = Block(example);
    depth = document->UndoDepth();
    EXPECT_EQ(replace(document, stream), 0);
    GlobalFree(stream);
    document->CommitPendingUndo();
    EXPECT_GT(document->CurrentDrawing()->CountObjects(), 0) << "the example's drawing was read";
    EXPECT_EQ(document->UndoDepth(), depth) << "a replacement posts no undo";
    EXPECT_FALSE(document->IsModified()) << "the reader clears the modified flag";
    Show(document);
    ExpectShowsTheDocument(document, "exports-replace");
}

TEST_F(ExportsWindowTest, ACutOfALockedFileWithTheCopyDeclinedKeepsTheSelection) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "exports-locked.svx";
    ASSERT_TRUE(CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, path.c_str(), FALSE));
    void* handle = nullptr;
    ASSERT_EQ(SVOpenDocument(&handle, path.c_str()), 0);
    auto* document = static_cast<Document*>(handle);
    ASSERT_TRUE(Document_IsOpen(document));
    Document_SetReadOnly(document, true);
    ASSERT_EQ(doc("SVSelectAll", document), 0);
    const int32_t selected = document->CountObjects();
    const size_t depth = document->UndoDepth();
    recorder.answers.push_back(2); // the user declines to go on with a copy
    HGLOBAL block = nullptr;
    EXPECT_EQ(out("SVCutCurrentSelection", document, 9, &block), -61);
    EXPECT_NE(block, nullptr) << "the copy was made and is the caller's";
    EXPECT_FALSE(Bytes(block).empty());
    SVReturnHandle(block);
    EXPECT_EQ(doc("SVIsStructureSelected", document), 1) << "the selection is still there";
    EXPECT_EQ(document->CountObjects(), selected);
    EXPECT_EQ(document->UndoDepth(), depth);

    // A handle of a closed document is refused, not followed.
    document->ClearModified();
    DocWindow_Close(document);
    EXPECT_EQ(doc("SVSelectAll", handle), -50);
    EXPECT_EQ(doc("SVIsStructureSelected", handle), 0);
    EXPECT_EQ(doc("SVIsStructureSelected", nullptr), 0);
    EXPECT_EQ(out("SVCopyDocument", handle, 9, &block), -50);
    DeleteFileA(path.c_str());
}

} // namespace
