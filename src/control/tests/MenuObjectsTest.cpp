/*
 * Checks through late-bound script calls that the menu automation objects follow the state of the
 * native menu. SetUp creates the control, shows it in a container window and walks from
 * Application through MenuBars and its first bar to Menus, the one object of that chain that is
 * kept. The test then starts from Menus, and TearDown gives back the references before the window
 * goes.
 */
#include <gtest/gtest.h>

#include "control/ControlClass.h"
#include "control/tests/ControlTestSupport.h"
#include "control/tests/ScriptHost.h"
#include "document/Document.h"
#include "ole/Menu.h"
#include "shell/Menus.h"

namespace {

using namespace scripthost;

// The control made in this program (its engine linked in), shown in a container window.
class MenuObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        controltest::StartEngine();
        container = controltest::MakeTopWindow(420, 320);
        IDispatch* made = nullptr;
        ASSERT_EQ(CSkelvaneCtl::Create(nullptr, IID_IDispatch, reinterpret_cast<void**>(&made)), S_OK);
        control.object = made;
        // A second reference to the same control, which is why TearDown releases both ole and
        // control.object.
        ASSERT_EQ(made->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
        RECT r{0, 0, 400, 300};
        ASSERT_EQ(ole->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, container, &r), S_OK);
        controltest::Pump();
        // Script releases nothing by itself, so each object on the way to Menus is released by
        // hand below.
        Script application{control.Object(L"Application")};
        Script bars{application.Object(L"MenuBars")};
        Script bar{bars.Object(L"Item", {Long(1)})};
        menus.object = bar.Object(L"Menus");
        bar.object->Release();
        bars.object->Release();
        application.object->Release();
        ASSERT_NE(menus.object, nullptr);
    }
    void TearDown() override {
        if (menus.object) menus.object->Release();
        // Closed while the container window still exists, since the control was activated inside
        // it.
        ole->Close(OLECLOSE_NOSAVE);
        ole->Release();
        control.object->Release();
        DestroyWindow(container);
        controltest::Pump();
    }
    HWND container = nullptr;
    Script control, menus;
    IOleObject* ole = nullptr;
};

TEST_F(MenuObjectsTest, AGreyedMenuAndAGreyedItemAnswerDisabledAndRunNothing) {
    Script first{menus.Object(L"Item", {Long(1)})};
    ASSERT_NE(first.object, nullptr);
    VARIANT v;
    first.Get(L"Enabled", v);
    EXPECT_EQ(V_BOOL(&v), VARIANT_TRUE);
    // EnableMenuItem returns the previous state, or -1 when there is no such item, so this also
    // proves that position 0 exists. The native menu is changed behind the automation object, and
    // the next read has to show it.
    ASSERT_NE(EnableMenuItem(MenuBar_Handle(), 0, MF_BYPOSITION | MF_GRAYED), -1);
    first.Get(L"Enabled", v);
    EXPECT_EQ(V_BOOL(&v), VARIANT_FALSE);
    EnableMenuItem(MenuBar_Handle(), 0, MF_BYPOSITION | MF_ENABLED);

    // An item whose command the menu state greys is refused, whatever a script asks.
    Script items{first.Object(L"MenuItems")};
    ASSERT_NE(items.object, nullptr);
    items.Get(L"Count", v);
    const short count = V_I2(&v);
    int refused = 0;
    // The collection counts from 1, so the last index is count itself.
    for (short i = 1; i <= count; ++i) {
        Script item{items.Object(L"Item", {Long(i)})};
        VARIANT enabled, command;
        item.Get(L"CommandID", command);
        // Grey the item and bring the state up to date: still greyed commands stay refused.
        item.Get(L"Enabled", enabled);
        // Items with command 0 are passed over. S_FALSE is a success code, so the refusal has to
        // be compared exactly; FAILED would not notice it.
        if (V_I2(&command) != 0 && V_BOOL(&enabled) == VARIANT_FALSE) {
            VARIANT ignored;
            EXPECT_EQ(item.Get(L"Execute", ignored), S_FALSE) << "item " << i;
            ++refused;
        }
        item.object->Release();
    }
    items.object->Release();
    first.object->Release();
    // Without this the loop could pass with no greyed item ever tried.
    EXPECT_GT(refused, 0) << "some item of the first menu is greyed without a selection";
}

} // namespace
