// The system's open and save dialogs with the program's hook and child template, the plain open
// dialog over a list of types, and the folder chooser.
#include "framework/FileDialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <utility>

#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Control.h"
#include "framework/Dialog.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"

namespace {

constexpr OSErr kReadOnlyFile = -54;
constexpr OSErr kNameTooLong = 9739; // "Sorry, that name is too long. ..."
constexpr UINT_PTR kDialogSubclass = 1;

// The dialogs are modal and one runs at a time: what the hook needs of the one that runs.
struct RunningDialog {
    FileFilterList list;
    const FileDialogSetup* setup = nullptr;
    bool readOnlyCheck = false;
    bool typeListWidened = false, folderListWidened = false;
    HWND hook = nullptr;   // the child dialog of the template
    HWND dialog = nullptr; // the system's dialog
    OPENFILENAMEA* record = nullptr;
};

RunningDialog& Running() {
    static RunningDialog running;
    return running;
}

// Raises the modal nesting count and lets F1 reach the Help button while the dialog runs.
class SystemDialogScope {
public:
    SystemDialogScope() : hook_(SetWindowsHookExA(WH_KEYBOARD, Color_PickerKeyHook, nullptr, GetCurrentThreadId())) {
        ++Dialog_ModalDepth();
    }
    ~SystemDialogScope() {
        --Dialog_ModalDepth();
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    SystemDialogScope(const SystemDialogScope&) = delete;
    SystemDialogScope& operator=(const SystemDialogScope&) = delete;

private:
    HHOOK hook_;
};

std::string WindowText(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The folder without its trailing backslash (one after ":" stays), as the dialogs take it.
std::string WithoutBackslash(std::string folder) {
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
    return folder;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name field: the combo box of the newer dialogs, else the edit field of the older ones.
HWND NameField() {
    HWND dialog = Running().dialog;
    HWND field = GetDlgItem(dialog, kFileDialogNameCombo);
    return field ? field : GetDlgItem(dialog, kFileDialogNameEdit);
}

void SelectInNameField(HWND field, size_t start, size_t end) {
    char className[32] = {};
    GetClassNameA(field, className, sizeof className);
    if (lstrcmpiA(className, WC_COMBOBOXEXA) == 0)
        SendMessageA(reinterpret_cast<HWND>(SendMessageA(field, CBEM_GETEDITCONTROL, 0, 0)), EM_SETSEL, start, end);
    else if (lstrcmpiA(className, WC_COMBOBOXA) == 0)
        SendMessageA(field, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
    else
        SendMessageA(field, EM_SETSEL, start, end);
}

int32_t SelectedFilter() {
    const LRESULT selected = SendDlgItemMessageA(Running().dialog, kFileDialogTypeList, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) return static_cast<int32_t>(selected) + 1;
    return Running().record ? static_cast<int32_t>(Running().record->nFilterIndex) : 0;
}

void UpdateOptionsButton(int32_t filterIndex) {
    HWND button = GetDlgItem(Running().hook, kFileDialogOptionsButton);
    if (button) EnableWindow(button, FileDialog_OptionsOf(Running().list, filterIndex) != FileOptionsKind::None);
}

// The folder the dialog shows, with a trailing backslash; empty when it shows none.
std::string ShownFolder() {
    char folder[MAX_PATH] = {};
    const LRESULT length = SendMessageA(Running().dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    if (length <= 1) return {};
    std::string text = folder;
    if (!text.empty() && text.back() != '\\') text += '\\';
    return text;
}

bool IsAbsolute(const std::string& name) {
    return (name.size() > 1 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// The name after the filter changed (and after the folder changed): its extension follows the
// selected filter, its base name selected for typing over.
void FileDialog_TypeChanged() {
    const int32_t filter = SelectedFilter();
    UpdateOptionsButton(filter);
    HWND field = NameField();
    if (!field) return;
    const std::optional<RenamedForFilter> renamed =
        FileDialog_RenamedForFilter(WindowText(field), FileDialog_FilterExtension(Running().list, filter));
    if (!renamed) return;
    SetWindowTextA(field, renamed->name.c_str());
    // Focus first: a field that takes the focus selects its whole text.
    SetFocus(field);
    SelectInNameField(field, renamed->baseStart, renamed->baseEnd);
}

// A typed pattern selects its filter; a bare name gets the selected filter's extension, in the
// field and, when given, in the dialog's chosen path. Answers the completed name, empty when the
// name stays as typed.
std::string FileDialog_CompleteName() {
    HWND field = NameField();
    if (!field) return {};
    const std::string typed = WindowText(field);
    if (FileDialog_IsPattern(typed)) {
        const int32_t filter = FileDialog_FilterForPattern(Running().list, typed);
        if (filter > 0) {
            HWND types = GetDlgItem(Running().dialog, kFileDialogTypeList);
            SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(filter - 1), 0);
            // The dialog takes the filter as though the user had picked it.
            SendMessageA(Running().dialog, WM_COMMAND, MAKEWPARAM(kFileDialogTypeList, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(types));
            UpdateOptionsButton(filter);
        }
        return {};
    }
    const std::string path = IsAbsolute(typed) ? typed : ShownFolder() + typed;
    const std::optional<std::string> completed = FileDialog_CompletedName(
        typed, FileDialog_FilterExtension(Running().list, SelectedFilter()), IsFolder(path));
    if (!completed) return {};
    SetWindowTextA(field, completed->c_str());
    return *completed;
}

// The chosen path ends in the completed name's last part.
void CompleteChosenPath(OPENFILENAMEA& record, const std::string& completed) {
    const std::string chosen = record.lpstrFile;
    const size_t slash = chosen.find_last_of('\\');
    const size_t part = completed.find_last_of("\\/");
    const std::string path =
        chosen.substr(0, slash == std::string::npos ? 0 : slash + 1) +
        completed.substr(part == std::string::npos ? 0 : part + 1);
    if (path.size() < record.nMaxFile) lstrcpynA(record.lpstrFile, path.c_str(), static_cast<int>(record.nMaxFile));
}

// The file the user chose: completed, then refused when the save dialog would write over a
// read-only file. Answers false to keep the dialog open.
bool AcceptFile(OPENFILENAMEA& record) {
    const std::string completed = FileDialog_CompleteName();
    if (!completed.empty()) CompleteChosenPath(record, completed);
    if (!Running().readOnlyCheck || WindowText(NameField()).empty()) return true;
    const DWORD attributes = GetFileAttributesA(record.lpstrFile);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    if (Running().setup && Running().setup->reportStatus) Running().setup->reportStatus(kReadOnlyFile);
    return false;
}

void RunOptions() {
    const FileOptionsKind kind = FileDialog_OptionsOf(Running().list, SelectedFilter());
    if (kind != FileOptionsKind::None && Running().setup && Running().setup->runOptions)
        Running().setup->runOptions(kind);
}

// Moves the dialog into the items folder, keeping what was typed.
void GoToItemsFolder() {
    const std::string items = Running().setup ? WithoutBackslash(Running().setup->itemsFolder) : std::string();
    HWND field = NameField();
    if (items.empty() || !IsFolder(items) || !field) return;
    const std::string typed = WindowText(field);
    SetWindowTextA(field, items.c_str());
    SendMessageA(Running().dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Running().dialog, IDOK)));
    SetWindowTextA(field, typed.c_str());
}

// True when the name in the field, in the folder shown, makes a path longer than files can have.
// The system's dialog is not asked to take such a name: some versions of it fail on one.
bool NameTooLong() {
    HWND field = NameField();
    if (!field) return false;
    const std::string typed = WindowText(field);
    if (typed.size() > kLongestFilePath) return true;
    const std::string path = IsAbsolute(typed) ? typed : ShownFolder() + typed;
    return path.size() > kLongestFilePath;
}

// The system's dialog seen from the program: its OK button (completion before the dialog looks
// at the name, and a name too long for a file refused with a message), a new selection in its
// type list, and the first drop-down of its lists.
LRESULT CALLBACK SystemDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message != WM_COMMAND) return DefSubclassProc(window, message, wParam, lParam);
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDOK && code == BN_CLICKED) {
        FileDialog_CompleteName();
        if (NameTooLong()) {
            if (Running().setup && Running().setup->reportStatus) Running().setup->reportStatus(kNameTooLong);
            SetFocus(NameField());
            return 0;
        }
    }
    if (code == CBN_DROPDOWN && (id == kFileDialogTypeList || id == kFileDialogFolderList)) {
        bool& widened = id == kFileDialogTypeList ? Running().typeListWidened : Running().folderListWidened;
        if (!widened) Combo_FitDropDown(reinterpret_cast<HWND>(lParam));
        widened = true;
    }
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (id == kFileDialogTypeList && code == CBN_SELCHANGE) FileDialog_TypeChanged();
    return result;
}

UINT_PTR CALLBACK FileDialog_Hook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    RunningDialog& running = Running();
    switch (message) {
    case WM_INITDIALOG:
        running.hook = hook;
        running.dialog = GetParent(hook);
        running.record = reinterpret_cast<OPENFILENAMEA*>(lParam);
        running.typeListWidened = running.folderListWidened = false;
        SetWindowSubclass(running.dialog, SystemDialogProc, kDialogSubclass, 0);
        UpdateOptionsButton(static_cast<int32_t>(running.record->nFilterIndex));
        return TRUE;
    case WM_NOTIFY: {
        auto* notice = reinterpret_cast<OFNOTIFYA*>(lParam);
        switch (notice->hdr.code) {
        case CDN_INITDONE:
            UpdateOptionsButton(SelectedFilter());
            break;
        case CDN_TYPECHANGE:
        case CDN_FOLDERCHANGE:
            FileDialog_TypeChanged();
            break;
        case CDN_FILEOK:
            if (!AcceptFile(*notice->lpOFN)) {
                SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
                return TRUE;
            }
            break;
        default:
            break;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == kFileDialogOptionsButton) RunOptions();
        if (LOWORD(wParam) == kFileDialogItemsButton) GoToItemsFolder();
        return TRUE;
    case WM_DESTROY:
        RemoveWindowSubclass(running.dialog, SystemDialogProc, kDialogSubclass);
        running.hook = running.dialog = nullptr;
        running.record = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// Open dialogs: the OK button shows the caption the record carries, then the common hook.
UINT_PTR CALLBACK FileDialog_CaptionHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE) {
        const auto* record = reinterpret_cast<OFNOTIFYA*>(lParam)->lpOFN;
        const auto* caption = reinterpret_cast<const char*>(record->lCustData);
        if (caption && *caption && lstrlenA(caption) <= 255)
            SendMessageA(GetParent(hook), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(caption));
    }
    return FileDialog_Hook(hook, message, wParam, lParam);
}

// A record over the file buffer, owned by the main window, titled when a title is given.
OPENFILENAMEA NewRecord(char (&file)[MAX_PATH], const std::string& title, const std::string& folder) {
    OPENFILENAMEA record{};
    record.lStructSize = sizeof record;
    VwPort* frame = App_FramePort();
    record.hwndOwner = frame ? frame->window : nullptr;
    record.hInstance = GetModuleHandleA(nullptr);
    record.lpstrFile = file;
    record.nMaxFile = MAX_PATH;
    record.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    record.lpstrTitle = title.empty() ? nullptr : title.c_str();
    return record;
}

// The filter a "Use ... Format" preference names, 0 when it names none of the list.
int32_t PreferredFilter(const FileFilterList& list, const FileDialogSetup& setup) {
    if (!setup.useFormat || setup.format < 0 || setup.format >= static_cast<int32_t>(list.entries.size())) return 0;
    return setup.format + 1;
}

std::string InitialFolder(const FileDialogSetup& setup, const VwFileSpec& spec) {
    return WithoutBackslash(setup.documentsFolder.empty() ? spec.GetFolder() : setup.documentsFolder);
}

// Runs the prepared dialog of the running record; true when a file was chosen.
bool RunSystemDialog(OPENFILENAMEA& record, bool save) {
    SystemDialogScope scope;
    return (save ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record)) != FALSE;
}

// Explorer style with the hook; the read-only box only when a read-only choice is asked for.
DWORD HookedFlags(const bool* readOnly, bool showHelp) {
    return OFN_EXPLORER | OFN_ENABLEHOOK | (readOnly ? 0 : OFN_HIDEREADONLY) | (showHelp ? OFN_SHOWHELP : 0);
}

// The process-wide record of the dialog about to run.
RunningDialog& StartDialog(const FileDialogSetup& setup, FileFilterList list, bool readOnlyCheck) {
    RunningDialog& running = Running();
    running = RunningDialog{};
    running.setup = &setup;
    running.list = std::move(list);
    running.readOnlyCheck = readOnlyCheck;
    return running;
}

// The read-only choice, the chosen file and the type its name and filter give.
void FileDialog_ApplyResult(const OPENFILENAMEA& record, bool save, bool* readOnly, VwFileSpec& spec) {
    if (readOnly) *readOnly = (record.Flags & OFN_READONLY) != 0;
    spec.SetPath(record.lpstrFile);
    TypeCode type = 0;
    int32_t format = 0;
    FileDialog_ApplyChoice(Running().list, save, static_cast<int32_t>(record.nFilterIndex), record.lpstrFile, type,
                           format);
    if (save) {
        spec.SetTypeCode(type);
        spec.SetFormatNumber(format);
        return;
    }
    spec.SetTypeFromExtension();
    if (type != 0) spec.SetTypeCode(type);
    if (format != 0) spec.SetFormatNumber(format);
}

} // namespace

OSErr FileDialog_Open(const std::string& title, bool templates, bool* readOnly, VwFileSpec& spec,
                      const FileDialogSetup& setup) {
    RunningDialog& running =
        StartDialog(setup, FileDialog_BuildFilter(false, templates, spec.GetTypeCode(), spec.GetFormatNumber()), false);
    const int32_t filter = running.list.initial > 0 ? running.list.initial : PreferredFilter(running.list, setup);
    char file[MAX_PATH] = {};
    const std::string folder = InitialFolder(setup, spec);
    OPENFILENAMEA record = NewRecord(file, title, folder);
    record.lpstrFilter = running.list.text.c_str();
    record.nFilterIndex = static_cast<DWORD>(filter > 0 ? filter : 1);
    record.Flags = HookedFlags(readOnly, setup.showHelp) | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    record.lpfnHook = FileDialog_CaptionHook;
    if (!RunSystemDialog(record, false)) return userCanceledErr;
    FileDialog_ApplyResult(record, false, readOnly, spec);
    return noErr;
}

OSErr FileDialog_SaveAs(const std::string& title, const std::string& proposedName, VwFileSpec& spec,
                        bool* readOnly, const FileDialogSetup& setup) {
    RunningDialog& running =
        StartDialog(setup, FileDialog_BuildFilter(true, false, spec.GetTypeCode(), spec.GetFormatNumber()), true);
    std::string name = proposedName;
    int32_t filter = PreferredFilter(running.list, setup);
    if (filter > 0)
        name = FileDialog_WithExtension(name, FileDialog_FilterExtension(running.list, filter));
    else
        filter = FileDialog_InitialSaveFilter(running.list, spec.GetTypeCode());
    char file[MAX_PATH] = {};
    name.copy(file, MAX_PATH - 1);
    const std::string folder = InitialFolder(setup, spec);
    OPENFILENAMEA record = NewRecord(file, title, folder);
    record.lpstrFilter = running.list.text.c_str();
    record.nFilterIndex = static_cast<DWORD>(filter);
    record.Flags = HookedFlags(readOnly, setup.showHelp) | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE;
    record.lpfnHook = FileDialog_Hook;
    record.lpTemplateName = MAKEINTRESOURCEA(kFileDialogTemplate);
    if (!RunSystemDialog(record, true)) return userCanceledErr;
    FileDialog_ApplyResult(record, true, readOnly, spec);
    return noErr;
}

OSErr FileDialog_OpenTyped(const std::vector<TypeCode>& types, VwFileSpec& spec, bool* readOnly,
                           const std::string& title, const std::string& okCaption) {
    static const FileDialogSetup kNoSetup;
    StartDialog(kNoSetup, FileFilterList{}, false);
    const std::string filters = FileDialog_BuildTypedFilter(types);
    char file[MAX_PATH] = {};
    const std::string folder = WithoutBackslash(spec.GetFolder());
    OPENFILENAMEA record = NewRecord(file, title, folder);
    record.lpstrFilter = filters.c_str();
    record.nFilterIndex = 1;
    record.Flags = HookedFlags(readOnly, false);
    record.lpfnHook = FileDialog_CaptionHook;
    record.lCustData = reinterpret_cast<LPARAM>(okCaption.c_str());
    if (!RunSystemDialog(record, false)) return CommDlgExtendedError() != 0 ? -1 : userCanceledErr;
    if (readOnly) *readOnly = (record.Flags & OFN_READONLY) != 0;
    spec.SetPath(file);
    spec.SetTypeFromExtension();
    return noErr;
}

namespace {

// Preselects the initial folder once the chooser's window exists.
int CALLBACK Folder_BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

} // namespace

OSErr Folder_Browse(const std::string& title, const std::string& initialFolder, std::string& folder) {
    folder = initialFolder;
    const std::string start = WithoutBackslash(initialFolder);
    BROWSEINFOA info{};
    VwPort* frame = App_FramePort();
    info.hwndOwner = frame ? frame->window : nullptr;
    info.lpszTitle = title.empty() ? "Select a Directory" : title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = Folder_BrowseCallback;
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    if (!list) return userCanceledErr;
    char path[MAX_PATH + 1] = {};
    const bool named = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    if (!named || !*path) return userCanceledErr;
    folder = path;
    if (folder.back() != '\\') folder += '\\';
    return noErr;
}
