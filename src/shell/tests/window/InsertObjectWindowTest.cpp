// The Edit menu's Insert Object with a script in place of the system's dialog: the program's own
// drawings and the VHMol control are refused, a class that cannot be made leaves nothing behind;
// and the Get 3D Model command stays out of the menus where its program is not installed.
#include "shell/tests/window/ContextWindowFixture.h"

#include <string>
#include <vector>

#include "document/SVDrawing.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/tests/OleTestObjects.h"
#include "ole/OleIds.h"
#include "shell/InsertObject.h"

namespace {

using ctxwin::MenusWindowTest;

// The choice the script makes in the dialog.
struct Choice {
    bool fromFile = false;
    std::string file;
    CLSID clsid{};
};
Choice g_choice;

UINT ScriptedDialog(OLEUIINSERTOBJECTA& record) {
    if (g_choice.fromFile) {
        record.dwFlags = (record.dwFlags & ~static_cast<DWORD>(IOF_SELECTCREATENEW)) | IOF_SELECTCREATEFROMFILE;
        lstrcpynA(record.lpszFile, g_choice.file.c_str(), static_cast<int>(record.cchFile));
    }
    record.clsid = g_choice.clsid;
    return OLEUI_OK;
}

class InsertObjectWindowTest : public MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        InsertObject_Install();
        saved_ = InsertObject_Dialog();
        InsertObject_Dialog() = ScriptedDialog;
    }
    void TearDown() override {
        InsertObject_Dialog() = saved_;
        MenusWindowTest::TearDown();
        OleUninitialize();
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const UiEvent& event : recorder.events)
            if (event.kind == UiEvent::kAlert) texts.push_back(event.text);
        return texts;
    }

private:
    InsertObjectDialog saved_ = nullptr;
};

std::string TrevoltKey() {
    wchar_t text[64] = {};
    StringFromGUID2(kClsidTrevoltDocument, text, 64);
    std::string key = "CLSID\\";
    for (const wchar_t* c = text; *c; ++c) key += static_cast<char>(*c);
    return key;
}

} // namespace

TEST_F(InsertObjectWindowTest, OwnDrawingsAndTheMoleculeControlAreRefusedAndAFailedObjectLeavesNothing) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    const std::string own = "Skelvane document cannot be embedded";
    const std::string control = "VHMol control cannot be embedded";
    const std::string failed = "Failed to create object. The object may not be registered properly";
    struct Row {
        Choice choice;
        std::string alert;
    };
    CLSID unregistered{};
    CLSIDFromString(L"{5d1b0c3e-0a5e-4f44-9d1e-3b2c7a9e0f11}", &unregistered);
    const Row rows[] = {
        {{true, "C:\\drawings\\a.svx", {}}, own},
        {{true, "C:\\drawings\\a.SVX", {}}, own}, // any letter case is the program's own file
        {{false, "", kClsidSkelvaneDocument}, own},
        {{false, "", kClsidVHMolControl}, control},
        {{false, "", unregistered}, failed},
        {{true, "C:\\drawings\\missing.svxml", {}}, failed}, // not a drawing of the program's: tried
    };
    for (const Row& row : rows) {
        recorder.events.clear();
        g_choice = row.choice;
        Menu(kCmdInsertObject);
        EXPECT_EQ(Alerts(), std::vector<std::string>{row.alert}) << row.choice.file;
        EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0) << "nothing is left in the drawing";
    }
    EXPECT_TRUE(InsertObject_IsOwnDrawingFile("x.Svx"));
    EXPECT_FALSE(InsertObject_IsOwnDrawingFile("x.svxml"));
}

// A class whose objects cannot be viewed is refused after creation: the item goes without an
// undo step and the user is told; a class that can be viewed is inserted, selected and shown.
TEST_F(InsertObjectWindowTest, AnObjectWithoutAViewIsRemovedAndOneWithAViewIsShown) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    g_choice = Choice{false, "", oletest::kTinyClass};
    {
        oletest::TinyClassScope tiny(false);
        ASSERT_TRUE(tiny.Registered());
        recorder.events.clear();
        Menu(kCmdInsertObject);
        document->CommitPendingUndo();
        EXPECT_EQ(Alerts(), std::vector<std::string>{"Failed to create object. The object may not be registered properly"});
        EXPECT_EQ(document->CurrentDrawing()->CountObjects(), 0);
        EXPECT_FALSE(document->CanUndo()) << "the removed item leaves nothing to undo";
        EXPECT_EQ(oletest::Tiny().verbs, 0);
    }
    {
        oletest::TinyClassScope tiny(true);
        recorder.events.clear();
        Menu(kCmdInsertObject);
        document->CommitPendingUndo();
        EXPECT_TRUE(Alerts().empty());
        ASSERT_EQ(document->CurrentDrawing()->CountObjects(), 1);
        auto* item = dynamic_cast<SVOleClientItem*>(*document->CurrentDrawing()->Objects().begin());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->SelectedParts().IsEmpty()) << "the new object is selected";
        EXPECT_EQ(oletest::Tiny().lastVerb, OLEIVERB_SHOW);
        EXPECT_TRUE(document->CanUndo());
    }
}

TEST_F(InsertObjectWindowTest, Get3DModelNeedsItsProgramsServerFile) {
    const std::string key = TrevoltKey();
    const std::string server = key + "\\LocalServer32";
    // The menus are made again for each state of the registration, as at a start of the program.
    auto offered = [] {
        Menus_Uninstall();
        Menu_ResetIdPools();
        EXPECT_TRUE(Menus_Install());
        return Menu_FindByCommand(kCmdGet3DModel) != nullptr;
    };
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    EXPECT_FALSE(Trevolt_IsRegistered());
    EXPECT_FALSE(offered()) << "not registered";
    const char missing[] = "C:\\nowhere\\Trevolt.exe";
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, missing, sizeof missing), ERROR_SUCCESS);
    EXPECT_FALSE(Trevolt_IsRegistered());
    EXPECT_FALSE(offered()) << "a server file that does not exist";
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, server.c_str(), nullptr, REG_SZ, self,
                              static_cast<DWORD>(strlen(self) + 1)),
              ERROR_SUCCESS);
    EXPECT_TRUE(Trevolt_IsRegistered());
    EXPECT_TRUE(offered()) << "registered with a server file that exists";
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
}
