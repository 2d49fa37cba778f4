#include "settings/NicknameCommands.h"

#include <windows.h>

#include <cstring>

#include "document/Document.h"
#include "app/HotKeyServices.h"
#include "app/CommandRegistry.h"
#include "framework/CommandIds.h"

namespace {


// The name as plain text on the clipboard, for the Paste command to read.
bool PutTextOnClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool done = false;
    if (memory) {
        if (char* bytes = static_cast<char*>(GlobalLock(memory))) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            done = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        if (!done) GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

// Command 30: the list dialog; its Paste puts the selected name into the front document.
void ListNicknames() {
    std::string name;
    if (NicknameDialog_Run(kNicknameListDialog, name) != kNicknamePasteItem || name.empty()) return;
    if (Document* front = Document_First(); front && PutTextOnClipboard(name))
        CommandHandler_Dispatch(kCmdPaste, front);
}

} // namespace

std::string Nicknames_Choose() {
    std::string name;
    return NicknameDialog_Run(kNicknameChooseDialog, name) == 1 ? name : std::string();
}

// The "=" hot key asks for its nickname in the choose dialog; a cancelled choice is none.
static bool ChooseNicknameForHotKey(std::string& name) {
    name = Nicknames_Choose();
    return !name.empty();
}

void NicknameCommands_Install() {
    HotKeys_Services().chooseNickname = ChooseNicknameForHotKey;
    if (!CommandHandler_IsRegistered(kCmdListNicknames))
        (new VoidCommandHandlerVoid(kCmdListNicknames, ListNicknames))->SetOwned(true);
}
