#include "shell/InsertObject.h"

#include <cstring>
#include <string>

#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/MenuSetServices.h"
#include "app/ToolState.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "graphics/SVOleClientItem.h"
#include "ole/OleIds.h"

namespace {

constexpr int16_t kStrOwnDrawing = 2100;
constexpr int16_t kStrMolControl = 2101;
constexpr int16_t kStrCreateFailed = 2102;
constexpr int16_t kAlertStop = 0;

UINT SystemDialog(OLEUIINSERTOBJECTA& record) {
    return OleUIInsertObjectA(&record);
}

void Refuse(int16_t id) {
    std::string text;
    Alert_Show(kAlertStop, Rsrc_GetString(text, id));
}

std::wstring Wide(const char* text) {
    std::wstring wide;
    for (; text && *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

} // namespace

InsertObjectDialog& InsertObject_Dialog() {
    static InsertObjectDialog dialog = SystemDialog;
    return dialog;
}

bool InsertObject_IsOwnDrawingFile(const char* path) {
    if (!path) return false;
    const size_t length = std::strlen(path);
    if (length >= 4 && _stricmp(path + length - 4, ".svx") == 0) return true;
    CLSID found{};
    const std::wstring wide = Wide(path);
    return SUCCEEDED(GetClassFile(wide.c_str(), &found)) && IsEqualCLSID(found, kClsidSkelvaneDocument);
}

OSErr InsertObject_Command(Document* document) {
    if (!document || !Document_CanChange(document)) return noErr;
    char file[256] = {};
    OLEUIINSERTOBJECTA record{};
    record.cbStruct = sizeof record;
    record.dwFlags = IOF_SELECTCREATENEW | IOF_DISABLELINK;
    record.hWndOwner = App_FramePort() ? App_FramePort()->window : nullptr;
    record.lpszFile = file;
    record.cchFile = sizeof file;
    const UINT answer = InsertObject_Dialog()(record);
    if (answer != OLEUI_OK) return static_cast<OSErr>(answer);
    const bool fromFile = (record.dwFlags & IOF_SELECTCREATEFROMFILE) != 0;
    file[sizeof file - 1] = '\0';
    if ((fromFile && InsertObject_IsOwnDrawingFile(file)) ||
        (!fromFile && IsEqualCLSID(record.clsid, kClsidSkelvaneDocument))) {
        Refuse(kStrOwnDrawing);
        return noErr;
    }
    if (!fromFile && IsEqualCLSID(record.clsid, kClsidVHMolControl)) {
        Refuse(kStrMolControl);
        return noErr;
    }
    SVDrawing* drawing = document->CurrentDrawing();
    if (!drawing) return noErr;
    document->ClearNewSelection();
    SVOleClientItem* item = nullptr;
    {
        // The item becomes an edit only once its object exists: one whose object cannot be made
        // goes again leaving no step to undo and no place in the new selection.
        SVUndoSuspender quiet(document);
        item = Drawing_CreateOleClientItem(drawing, -1);
        if (!item) return -108;
        item->SetFrame(DRect{40, 40, 3000, 3000});
        if (fromFile)
            item->CreateFromFile(file, record.clsid, OLERENDER_DRAW, 0, nullptr);
        else
            item->CreateNew(record.clsid, OLERENDER_DRAW, 0, nullptr);
        if (!item->Object()) {
            drawing->RemoveObject(item);
            delete item;
            Refuse(kStrCreateFailed);
            return noErr;
        }
    }
    if (SVDrawing::CreationRecordFactory made = SVDrawing::CreationRecord()) document->AddUndoCommand(made(item));
    document->AddToNewSelection(item);
    Document_SetTool(document, TypeToolLasso, -1);
    document->ApplyNewSelection();
    item->Object()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr);
    return noErr;
}

bool Trevolt_IsRegistered() {
    wchar_t clsid[64] = {};
    StringFromGUID2(kClsidTrevoltDocument, clsid, 64);
    std::string key = "CLSID\\";
    for (const wchar_t* c = clsid; *c; ++c) key += static_cast<char>(*c);
    key += "\\LocalServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    char value[512] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const bool read = RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                          ERROR_SUCCESS &&
                      (type == REG_SZ || type == REG_EXPAND_SZ);
    RegCloseKey(opened);
    if (!read) return false;
    value[sizeof value - 1] = '\0';
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(value, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

void InsertObject_Install() {
    MenuSet_Services().threeDAvailable = Trevolt_IsRegistered;
    if (CommandHandler_IsRegistered(kCmdInsertObject)) return;
    (new OSErrCommandHandlerDoc(kCmdInsertObject, InsertObject_Command))->SetOwned(true);
}
