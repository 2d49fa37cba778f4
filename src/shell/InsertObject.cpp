/*
 * Puts foreign OLE objects into a drawing, either picked in the system's Insert Object dialog or
 * built as a 3D model from the current selection. Both commands first create an empty client item
 * in the drawing, then give it an object, and take the item out again if that fails. The model
 * command passes the selection's data to the modeller and scales the result to the drawing. The
 * install function hooks both commands, and the test for an available modeller, into the program.
 */
#include "shell/InsertObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/MenuSetServices.h"
#include "app/Messages.h"
#include "app/ToolState.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "document/SVSettings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/SVOleClientItem.h"
#include "ole/OleIds.h"
#include "ole/OleRef.h"
#include "shell/OleServing.h"

namespace {

constexpr int16_t kStrOwnDrawing = 2100;
constexpr int16_t kStrMolControl = 2101;
constexpr int16_t kStrCreateFailed = 2102;
// Shown for results 2 and 4 of Model3D_CreateFromSelection, where the modeller gave no usable
// object; the other failures show the next string.
constexpr int16_t kStrNoModeller = 752;
constexpr int16_t kStrNotInterpreted = 753;
// The modeller's property that scales its display of the model.
constexpr DISPID kDispidModelScale = 23;

UINT SystemDialog(OLEUIINSERTOBJECTA& record) {
    return OleUIInsertObjectA(&record);
}

void Refuse(int16_t id) {
    std::string text;
    Alert_Show(kAlertStop, Rsrc_GetString(text, id));
}

// Widens byte by byte; a null pointer gives an empty string. Without the cast to unsigned char a
// byte such as 0xE9 would be sign-extended to 0xFFE9 instead of becoming 0x00E9.
std::wstring Wide(const char* text) {
    std::wstring wide;
    for (; text && *text; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

} // namespace

// Returns a reference to the stored dialog function, so a caller can assign another one, and
// InsertObject_Command uses it from then on.
InsertObjectDialog& InsertObject_Dialog() {
    static InsertObjectDialog dialog = SystemDialog;
    return dialog;
}

bool InsertObject_IsOwnDrawingFile(const char* path) {
    if (!path) return false;
    const size_t length = std::strlen(path);
    // The extension decides first, whatever its case and without opening the file; the length test
    // keeps the pointer from starting before a short path.
    if (length >= 4 && _stricmp(path + length - 4, ".svx") == 0) return true;
    CLSID found{};
    const std::wstring wide = Wide(path);
    // A file whose class cannot be determined counts as foreign, so the insertion goes on and
    // CreateFromFile has the last word.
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
    // Cancelling also ends here, with the dialog's own nonzero code, whereas the refusals below
    // return noErr because the user has already seen an alert.
    if (answer != OLEUI_OK) return static_cast<OSErr>(answer);
    // The dialog writes the user's choice back into dwFlags, so this must be read after the call;
    // it decides whether file or clsid counts.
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
            // Removed from the drawing before it is deleted, so the drawing keeps no dangling
            // pointer, and still inside the suspender's scope.
            drawing->RemoveObject(item);
            delete item;
            Refuse(kStrCreateFailed);
            return noErr;
        }
    }
    // Without an installed record factory the item is still inserted, but no undo step is added.
    if (SVDrawing::CreationRecordFactory made = SVDrawing::CreationRecord()) document->AddUndoCommand(made(item));
    document->AddToNewSelection(item);
    Document_SetTool(document, TypeToolLasso, -1);
    document->ApplyNewSelection();
    item->Object()->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, nullptr, nullptr);
    return noErr;
}

// Returns 0 on success, otherwise the step that failed: 1 no source, 2 no modeller object, 3 no
// interchange data, 4 no data object, 5 data refused. The item stays the caller's, which must
// remove it on any nonzero result or exception.
int32_t Model3D_CreateFromSelection(Document* document, SVOleClientItem& item, SvSelection& selection) {
    // 2: a temporary served drawing of the selection, through which the modeller gets its data.
    OleRef<IDataObject> source(OleDoc_DataObjectOfSelection(document, &selection));
    if (!source) return 1;
    // 3: the modeller's object, in the item's storage and with its site (the storage is made
    // first; a failure there is the item's own exception).
    if (!item.CreateNew(kClsidTrevoltDocument, OLERENDER_DRAW, 0, nullptr) || !item.Object()) return 2;
    item.UpdateFrame(); // the object's own size
    // 4, 5: the selection's interchange data, and the object's data object.
    FORMATETC native{static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane Interchange Format")), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(source->GetData(&native, &medium)) || medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        // Releasing does nothing for a medium still zeroed, so one call serves both a failed
        // GetData and an unexpected kind of medium.
        ReleaseStgMedium(&medium);
        return 3;
    }
    OleRef<IDataObject> target;
    if (FAILED(item.Object()->QueryInterface(IID_IDataObject, target.OutVoid())) || !target) {
        ReleaseStgMedium(&medium);
        return 4;
    }
    // 6: the data handed over under the program's own format name; the object takes the block.
    FORMATETC handed = native;
    handed.cfFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Skelvane"));
    item.Recompute();
    const HRESULT set = target->SetData(&handed, &medium, TRUE);
    // With TRUE the object owns the block only if SetData succeeds; after a failure it is still
    // ours to free. The function carries on and reports 5 at the end.
    if (FAILED(set)) ReleaseStgMedium(&medium);
    item.Recompute();
    // 7: the model scaled with the drawing's bond length, never beyond three quarters of the
    // drawing area.
    const DRect frame = item.Frame();
    const double width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width > 0 && height > 0) {
        const int32_t twipsPerPixel = std::max(1, static_cast<int32_t>(App_TwipsPerPixel()));
        // Twips to whole pixels in the 16-bit range: at 15 twips per pixel, 607.9 is cut to 607,
        // and 40.47 rounds to 40.
        auto pixels = [&](double length) {
            const double divided = std::round(static_cast<double>(static_cast<int32_t>(length)) / twipsPerPixel);
            return static_cast<double>(static_cast<int16_t>(std::clamp(divided, -32768.0, 32767.0)));
        };
        // A median of 600 twips at 15 per pixel gives 40 pixels, and s ends as 40 * 0.6566 * 0.06,
        // about 1.58. If the selection yields no length, the drawing's bond length setting is
        // used, then a plain 20, which gives 1.2.
        double s = pixels(selection.MedianBondLength()) * 0.6565988181221274;
        if (!(s > 0)) s = pixels(document->CurrentDrawing()->Setting(SVSettingId::BondLength).doubleValue) * 0.6565988181221274;
        if (!(s > 0)) s = 20;
        s *= 0.06;
        const DRect area = document->DrawingArea();
        const double areaHeight = area.bottom - area.top, areaWidth = area.right - area.left;
        // Only a model larger than the area is cut back: height 6000 at 1.58 exceeds an area of
        // 9000, so s becomes 1.125 and the height 6750. The width test then starts from the
        // reduced s and can only lower it further.
        if (s * height > areaHeight) s = 0.75 * areaHeight / height;
        if (s * width > areaWidth) s = 0.75 * areaWidth / width;
        OleRef<IDispatch> automation;
        if (SUCCEEDED(item.Object()->QueryInterface(IID_IDispatch, automation.OutVoid())) && automation) {
            DISPPARAMS none{};
            VARIANT value;
            VariantInit(&value);
            if (SUCCEEDED(automation->Invoke(kDispidModelScale, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                             &none, &value, nullptr, nullptr)) &&
                SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I2))) {
                VARIANT scaled;
                VariantInit(&scaled);
                scaled.vt = VT_I2;
                // The property is a 16-bit integer, so the product is clamped and its fraction
                // dropped: 100 * 1.125 is stored as 112.
                scaled.iVal = static_cast<SHORT>(std::clamp(value.iVal * s, -32768.0, 32767.0));
                // Automation requires the new value of a property put to be named
                // DISPID_PROPERTYPUT.
                DISPID named = DISPID_PROPERTYPUT;
                DISPPARAMS put{&scaled, &named, 1, 1};
                automation->Invoke(kDispidModelScale, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put,
                                   nullptr, nullptr, nullptr);
                VariantClear(&value);
                automation->Invoke(kDispidModelScale, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                   &value, nullptr, nullptr);
            }
            VariantClear(&value);
        }
        // The frame grows or shrinks from its top left corner, even if the modeller does not offer
        // the scale property.
        item.SetFrame(DRect{frame.top, frame.left, frame.top + height * s, frame.left + width * s});
    }
    // 8: the model, brought up to date, is the selection.
    target.Reset();
    // The source was made from the selection, so it is let go before the selection is changed.
    source.Reset();
    document->UnselectAllQuietly();
    item.Recompute();
    document->AddToNewSelection(&item);
    document->ApplyNewSelection();
    return FAILED(set) ? 5 : 0;
}

OSErr Model3D_Command(Document* document) {
    if (!document || !Document_CanChange(document)) return noErr;
    SVDrawing* drawing = document->CurrentDrawing();
    if (!drawing) return noErr;
    document->ClearNewSelection();
    SvSelection* selection = Document_Selection(document);
    SVOleClientItem* item = Drawing_CreateOleClientItem(drawing, -1);
    if (!item || !selection) return -108;
    int32_t result = 1;
    try {
        result = Model3D_CreateFromSelection(document, *item, *selection);
    } catch (...) {
        // The item is already in the drawing, so an exception must take it out before travelling
        // on.
        drawing->RemoveObject(item);
        delete item;
        throw;
    }
    if (result != 0) {
        document->ClearNewSelection();
        drawing->RemoveObject(item);
        delete item;
        Refuse(result == 2 || result == 4 ? kStrNoModeller : kStrNotInterpreted);
    }
    return noErr;
}

// True only if the modeller's class has a local server entry and the file it names is found, so a
// registration left behind without its program does not count.
bool Trevolt_IsRegistered() {
    wchar_t clsid[64] = {};
    StringFromGUID2(kClsidTrevoltDocument, clsid, 64);
    std::string key = "CLSID\\";
    for (const wchar_t* c = clsid; *c; ++c) key += static_cast<char>(*c);
    key += "\\LocalServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    char value[512] = {};
    // One byte is held back so that a registry string stored without its terminator still ends in
    // zero; a longer value makes the query fail and the answer false.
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
    // Stores the function, not its result, so the registry is consulted each time the service is
    // called.
    MenuSet_Services().threeDAvailable = Trevolt_IsRegistered;
    // Each handler is created only if its command has none yet, so a repeated install adds no
    // duplicates.
    if (!CommandHandler_IsRegistered(kCmdGet3DModel))
        (new OSErrCommandHandlerDoc(kCmdGet3DModel, Model3D_Command))->SetOwned(true);
    if (CommandHandler_IsRegistered(kCmdInsertObject)) return;
    (new OSErrCommandHandlerDoc(kCmdInsertObject, InsertObject_Command))->SetOwned(true);
}
