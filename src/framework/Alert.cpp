// Message-box alerts of texts in the program's alert format.
#include "framework/Alert.h"

#include "framework/AppFrame.h"
#include "framework/AlertDialog.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/TestSeams.h"

namespace {

constexpr int16_t kAppNameList = 6;
constexpr char kDefaultPrefix[] = "DEFAULT";
// Has to equal the number of characters in the prefix, because Alert_Layout both tests and erases
// by this length.
constexpr size_t kDefaultPrefixLength = 7;

// Splits at the first three separators; the third button keeps any further ones.
void SplitAlertText(const std::string& text, AlertLayout& layout) {
    std::string* parts[4] = {&layout.message, &layout.button1, &layout.button2, &layout.button3};
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t end = part < 3 ? text.find(kAlertSeparator, start) : std::string::npos;
        *parts[part] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Parts after the last one found stay empty, which ButtonStyle reads as "no such button".
        // A text of a message, 0x01 and "Yes" fills message and button1, then returns here at part
        // 1.
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

// Picks one of the standard button sets from the second and third texts. The first text has no
// say, so a message with a first button alone still gives the plain OK box.
UINT ButtonStyle(const AlertLayout& layout) {
    const std::string& b2 = layout.button2;
    const bool third = !layout.button3.empty();
    if (b2.empty() && !third) return MB_OK;
    if (b2.size() <= 5) return third ? MB_YESNOCANCEL : MB_OKCANCEL;
    if (b2.rfind("Don't", 0) == 0) return MB_YESNO;
    return third ? MB_YESNOCANCEL : MB_OKCANCEL;
}

UINT IconStyle(int16_t kind) {
    switch (kind) {
    case 0:
        return MB_ICONHAND;
    case 1:
        return MB_ICONASTERISK;
    case 2:
        return MB_ICONEXCLAMATION;
    default:
        return 0;
    }
}

HWND AlertOwner() {
    // While a document is active in place, the container's frame owns the box, not the program's
    // own frame. With neither window the box has no owner.
    if (HWND inPlace = App_InPlaceFrameWindow()) return inPlace;
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

} // namespace

AlertLayout Alert_Layout(int16_t kind, const std::string& text) {
    AlertLayout layout;
    SplitAlertText(text, layout);
    // The prefix has to go before ButtonStyle looks at the text: "DEFAULTDon't Save" becomes
    // "Don't Save", which gives MB_YESNO, here with MB_DEFBUTTON2 added.
    if (layout.button2.size() >= kDefaultPrefixLength && layout.button2.rfind(kDefaultPrefix, 0) == 0) {
        layout.button2.erase(0, kDefaultPrefixLength);
        layout.secondIsDefault = true;
    }
    layout.style = ButtonStyle(layout) | IconStyle(kind) | (layout.secondIsDefault ? MB_DEFBUTTON2 : 0);
    return layout;
}

int16_t Alert_Show(int16_t kind, const std::string& text) {
    const AlertLayout layout = Alert_Layout(kind, text);
    if (Automation_CallDepth() != 0) return layout.secondIsDefault ? 2 : 1;
    int32_t recorded = 0;
    if (Ui_RecordAlert(kind, text, recorded)) return recorded == 1 ? 1 : 2;
    std::string title;
    Rsrc_GetIndString(title, kAppNameList, 1);
    Rsrc_Error();
    const int32_t answer = Ui_MessageBox(AlertOwner(), layout.message.c_str(), title.c_str(), layout.style);
    if (answer == IDOK || answer == IDYES) return 1;
    // The style also carries icon and default-button bits, so the button set is masked out before
    // comparing. Cancel in a box with just OK and Cancel answers 2.
    const bool threeButtons = (layout.style & MB_TYPEMASK) == MB_YESNOCANCEL;
    return threeButtons && answer == IDCANCEL ? 3 : 2;
}

int16_t Alert_ShowString(int16_t kind, int16_t id, const std::string& s0, const std::string& s1,
                         const std::string& s2, const std::string& s3) {
    std::string text;
    Rsrc_GetString(text, id, s0, s1, s2, s3);
    return Alert_Show(kind, text);
}
