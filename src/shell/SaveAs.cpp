// Save As: proposal, dialog, refusals, data-loss warning, write and what follows a write.
#include "shell/SaveAs.h"

#include "clipboard/DocumentComment.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportOptions.h"
#include "document/Document.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/Cursor.h"
#include "framework/Dialog.h"
#include "framework/DialogHelp.h"
#include "framework/FileDialog.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"

#include <windows.h>

#include <shlobj.h>

#include <cctype>
#include <memory>

namespace {

// The four document codes form a grid of two choices, template or not and style sheet or not, and
// they differ only in the case of the first letter and in the last letter. SaveAs_Proposal picks
// from them and Doc_Save compares against them, so the case must be kept.
constexpr TypeCode kNative = TypeCode_Make("SKLS");
constexpr TypeCode kSaveAsStyleSheet = TypeCode_Make("sKLS");
constexpr TypeCode kTemplate = TypeCode_Make("SKLT");
constexpr TypeCode kTemplateStyleSheet = TypeCode_Make("sKLT");
constexpr TypeCode kText = TypeCode_Make("TEXT");
constexpr int16_t kSaveDialogHelp = 12306;

// A null pointer means that no folder has been found yet, which an empty string could not tell
// apart from an empty answer. The pointer is handed out by reference so that UntitledFolder can
// fill it and SaveAs_ResetDefaultFolder can clear it.
std::unique_ptr<std::string>& DefaultFolder() {
    static std::unique_ptr<std::string> folder;
    return folder;
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::string ShellDocumentsFolder() {
    // An installed query replaces the shell entirely: its answer is taken even when it is empty.
    if (auto query = SaveAs_Services().documentsFolder) return query();
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::string StartupFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, path);
    // When the buffer is too small, GetCurrentDirectoryA returns the size it needs, so a count of
    // MAX_PATH or more means that no path was written; zero means failure. Both give an empty
    // string.
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

// The user's documents folder, named once; the start-up folder while the shell cannot name it.
std::string UntitledFolder() {
    if (!DefaultFolder()) {
        const std::string folder = ShellDocumentsFolder();
        // The fallback is not stored, so the next call asks for the documents folder again. Once a
        // folder has been named it stays until SaveAs_ResetDefaultFolder.
        if (folder.empty()) return WithBackslash(StartupFolder());
        DefaultFolder() = std::make_unique<std::string>(WithBackslash(folder));
    }
    return *DefaultFolder();
}

std::string UntitledName() {
    std::string text;
    Rsrc_GetString(text, kMsgUntitledTemplate);
    // The text is kept up to the first '^'; without one, find gives npos and the whole text stays.
    // A template "Drawing ^0" would become "Drawing " here, then lose its trailing blank and its
    // capital and end as "drawing.svx".
    text = text.substr(0, text.find('^'));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text + ".svx";
}

OSErr SystemSaveDialog(const std::string& prompt, const std::string& proposedName, VwFileSpec& spec, bool& readOnly) {
    readOnly = false;
    const FileDialogSetup setup = Shell_FileDialogSetup(true);
    return FileDialog_SaveAs(prompt, proposedName, spec, &readOnly, setup);
}

int16_t RunExportOptions(FileOptionsKind kind) {
    switch (kind) {
    case FileOptionsKind::Tiff:
        return ExportOptions_TIFF();
    case FileOptionsKind::PostScript:
        return ExportOptions_EPS();
    case FileOptionsKind::Gif:
        return ExportOptions_GIF();
    case FileOptionsKind::Bitmap:
        return ExportOptions_Bitmap();
    case FileOptionsKind::Text:
        return ExportOptions_Text();
    case FileOptionsKind::None:
        break;
    }
    // A kind without options answers like a cancelled dialog.
    return kItemCancel;
}

// A status of the file dialog: an error code, or the id of a string of its own that is no
// message id (9739, the name too long for a file, which names the limit); such a string was
// dropped, and a long name then did nothing and said nothing.
void ReportDialogStatus(OSErr status) {
    if (status > 0 && (status < kFirstMessageId || status > kLastMessageId)) {
        Cursor_Init();
        Alert_ShowString(kAlertStop, status);
        return;
    }
    Err_ReportIfError(kAlertStop, status);
}

// The document writer: every type through a temporary file that replaces the target only after
// a complete write.
OSErr DocumentWriter(Document* document, SvSelection* selection, TypeCode type, VwFileSpec& spec, bool check) {
    // The two zeros are the picture size, which Save As does not set. The wrapper gives
    // Doc_WriteFile the signature of the writeFile service.
    return Doc_WriteFile(document, selection, type, spec, check, 0, 0);
}

std::string DataLossText(int16_t stringId, const std::string& fileName) {
    std::string text;
    return Rsrc_GetString(text, stringId, fileName);
}

} // namespace

FileDialogSetup Shell_FileDialogSetup(bool save) {
    const AppPreferences& preferences = Prefs_App();
    FileDialogSetup setup;
    setup.useFormat = (save ? preferences.useSaveFormat : preferences.useOpenFormat) != 0;
    setup.format = save ? preferences.saveFormat : preferences.openFormat;
    // Without the preference the field keeps the default that FileDialogSetup gives it.
    if (preferences.useDocumentsDirectory) setup.documentsFolder = preferences.documentsDirectory;
    setup.itemsFolder = Prefs_ItemsFolder();
    setup.runOptions = RunExportOptions;
    setup.reportStatus = ReportDialogStatus;
    setup.showHelp = true;
    return setup;
}

// One shared, changeable table for the whole program. Its entries are looked up when a save
// reaches them, so a replaced entry works from the next use on.
SaveAsServices& SaveAs_Services() {
    static SaveAsServices services;
    return services;
}

void SaveAs_ResetDefaultFolder() {
    DefaultFolder().reset();
}

OSErr SaveAs_WriteToFile(Document* document, TypeCode type, VwFileSpec& spec, bool checkStructure) {
    // The whole current drawing is written, whatever the user has selected. The document is used
    // at once, so it must not be null; Doc_Save has checked it by then.
    SvSelection* everything = Drawing_AllObjects(document->CurrentDrawing(), false);
    auto writer = SaveAs_Services().writeFile ? SaveAs_Services().writeFile : DocumentWriter;
    return writer(document, everything, type, spec, checkStructure);
}

// Name and folder are chosen separately. An unsaved template, for example, gets the untitled name
// but the items folder, while an unsaved plain document gets the same name in the user's documents
// folder.
SaveProposal SaveAs_Proposal(Document* document, bool asStyleSheet) {
    SaveProposal proposal;
    const bool bound = Document_HasFileSpec(document);
    const VwFileSpec* stationery = Document_StationerySpec(document);
    if (bound)
        proposal.name = document->GetTitle();
    else if (asStyleSheet && stationery)
        proposal.name = stationery->GetFileName();
    else
        proposal.name = UntitledName();
    const bool isTemplate = Document_IsTemplate(document);
    if (isTemplate || asStyleSheet) {
        proposal.folder = WithBackslash(Prefs_ItemsFolder());
        proposal.type = isTemplate ? (asStyleSheet ? kTemplateStyleSheet : kTemplate) : kSaveAsStyleSheet;
    } else if (bound) {
        proposal.folder = document->FileSpec()->GetFolder();
        // The type follows from the name of the bound file, so saving again proposes the format
        // that the file name stands for.
        proposal.type = FileType_FromFileName(document->FileSpec()->GetFileName()).canonicalCode;
    } else {
        proposal.folder = UntitledFolder();
        proposal.type = kNative;
    }
    return proposal;
}

OSErr Doc_Save(Document* document, bool asStyleSheet, bool checkStructure, int32_t) {
    if (!document) return paramErr;
    const SaveAsServices& services = SaveAs_Services();
    Cursor_Init();
    // The comment is asked for before the file dialog, so that it is part of what gets written. A
    // status other than noErr ends the save before a file is chosen.
    if (Prefs_App().promptForComment) {
        const OSErr status = (services.askComment ? services.askComment : Document_EditComment)(document);
        if (status != noErr) return status;
    }
    const SaveProposal proposal = SaveAs_Proposal(document, asStyleSheet);
    VwFileSpec chosen;
    chosen.SetFolder(proposal.folder);
    chosen.SetTypeCode(proposal.type);
    bool readOnly = false;
    // The help number is a shared value that is set just before the dialog opens.
    Dialog_HelpNumber() = kSaveDialogHelp;
    const OSErr dialogStatus = (services.saveDialog ? services.saveDialog : SystemSaveDialog)(
        std::string(), proposal.name, chosen, readOnly);
    // The document may be closed while the dialog is up, so this test has to come before any
    // further use of the pointer. It also outranks the dialog's own status: a closed document
    // counts as cancelled even when a file was chosen.
    if (!Document_IsOpen(document)) return userCanceledErr;
    // A cancelled dialog is answered before anything is looked at in its (empty) choice.
    if (dialogStatus != noErr) return dialogStatus;
    TypeCode type = chosen.GetTypeCode();
    // The plain text code, or no code at all, leaves the format open; the chosen file name then
    // decides it.
    if (type == kText || type == 0) type = FileType_FromFileName(chosen.GetFileName()).canonicalCode;
    const bool templateType = type == kTemplate || type == kTemplateStyleSheet;
    if (Document_IsTemplate(document) && !templateType) return kMsgTemplatesDocument;
    if (!Document_IsTemplate(document) && templateType) return kMsgNotATemplatesDocument;
    // Finding this same document is fine, since it is then being saved over its own file.
    Document* holder = Document_FindByFileSpec(chosen);
    if (holder && holder != document) return kMsgSaveOverOpenDocument;
    if (!FileType_IsLossless(type)) {
        const bool readable = FileType_IsReadable(type);
        // The same number names both the alert and its text, so the two must be picked by the same
        // test. A refusal returns here, before the target has been touched.
        const OSErr warning = Alert_ShowOptional(
            readable ? kAlertTemplateDataLoss : kAlertTemplateDataLossOther,
            DataLossText(readable ? kAlertTemplateDataLoss : kAlertTemplateDataLossOther, chosen.GetFileName()));
        if (warning != noErr) return warning;
    }
    OSErr status = SaveAs_WriteToFile(document, type, chosen, checkStructure);
    // The attribute is set after the write has succeeded. If setting it fails, that status is
    // returned although the file is already written.
    if (status == noErr && readOnly) status = chosen.SetLocked(true);
    if (status == noErr && type == kSaveAsStyleSheet && !Document_IsTemplate(document))
        Prefs_SetLastUsedLocation(chosen);
    return status;
}
