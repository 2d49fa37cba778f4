// The start-up work after the frame exists: the chemistry core, the preferences and the items
// folder, the element table and the documents named on the command line.
#include "shell/AppMain.h"
#include "shell/ApplySettingsCommands.h"

#include "analysis/AnalysisCommands.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/ContractedLabelKinds.h"
#include "analysis/DefineNickname.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "clipboard/CopyPaste.h"
#include "shell/PrintCommands.h"
#include "shell/SelectionMover.h"
#include "shell/SettingsDialogCommands.h"
#include "shell/ContextMenus.h"
#include "shell/DrawingAidCommands.h"
#include "shell/RepeatCommands.h"
#include "shell/TextNotationCommands.h"
#include "core/host/host.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "perception/kvPerceptionInstall.h"
#include "docio/SVXReadContext.h"
#include "interchange/SVXCodePage.h"
#include "document/Document.h"
#include "drawing/BondGeometry.h"
#include "drawing/HitTesting.h"
#include "editing/commands/FlipCommands.h"
#include "editing/commands/IndicatorDisplay.h"
#include "editing/commands/LabelCommands.h"
#include "editing/commands/ScaleDialog.h"
#include "editing/commands/ObjectCommands.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/toolbars/ObjSettingsColorBar.h"
#include "palettes/toolbars/TableBordersDialog.h"
#include "editing/tools/GraphicTool.h"
#include "editing/undo/UndoReplay.h"
#include "framework/Alert.h"
#include "framework/FileSpec.h"
#include "framework/Folders.h"
#include "framework/FontManager.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/MacRoman.h"
#include "framework/portable/SvStorage.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "framework/PortDraw.h"
#include "graphics/SequenceCommands.h"
#include "graphics/TableCommands.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/TableTool.h"
#include "graphics/TagCommands.h"
#include "graphics/spectra/win/SpectrumAssignment.h"
#include "palettes/hotkeys/HotKeys.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "palettes/templates/TemplateRows.h"
#include "palettes/templates/TemplateWindowState.h"
#include "palettes/templates/TemplatesList.h"
#include "shell/MenuState.h"
#include "settings/NicknameCommands.h"
#include "settings/Nicknames.h"
#include "settings/Preferences.h"
#include "shell/AppState.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "shell/Extensions.h"
#include "shell/FileCommands.h"
#include "shell/FolderMenus.h"
#include "app/Messages.h"
#include "shell/RecentFiles.h"
#include "shell/InsertObject.h"
#include "shell/SaveAs.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/portable/NicknameGroups.h"
#include "framework/CommandIds.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kIsotopesTableName = "Isotopes Table.txt";
constexpr const char* kGenericNicknamesName = "Generic Nicknames.txt";
constexpr uint32_t kMaxDataFileSize = 16u << 20; // far beyond any real table
constexpr uint32_t kDocumentNumberModulus = 16384;

// A data file of the items folder, with the site codes of its reader's failing system calls
// and the write time of its last read.
struct ItemsFile {
    const char* name;
    int16_t siteOpen;
    int16_t siteInfo;
    int16_t siteRead;
    uint64_t readTime;
};

ItemsFile g_isotopeTable{kIsotopesTableName, 6140, 6141, 6142, 0};
ItemsFile g_genericNicknames{kGenericNicknamesName, 6143, 6144, 6145, 0};

// The whole file from the items folder when it changed since the last read (or when forced);
// force is then set.
int16_t ReadItemsFileIfNewer(ItemsFile& data, bool* force, std::string* text) {
    const std::string path = Prefs_ItemsFolder() + data.name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Err_FileOperationFailedForPath(path, kMsgVerbOpened, OSErr_FromLastError(data.siteOpen));
    FILETIME written{};
    LARGE_INTEGER size{};
    int16_t status = noErr;
    if (!GetFileTime(file, nullptr, nullptr, &written) || !GetFileSizeEx(file, &size)) {
        status = OSErr_FromFailedCall(data.siteInfo);
    } else {
        const uint64_t time = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        if (*force || time != data.readTime) {
            if (size.QuadPart > kMaxDataFileSize) {
                status = Err_FileOperationFailedForPath(path, kMsgVerbRead, memFullErr);
            } else {
                text->assign(static_cast<size_t>(size.QuadPart), '\0');
                DWORD got = 0;
                if (!text->empty() &&
                    (!ReadFile(file, text->data(), static_cast<DWORD>(text->size()), &got, nullptr) ||
                     got != text->size())) {
                    status = Err_FileOperationFailedForPath(path, kMsgVerbRead,
                                                            OSErr_FromFailedCall(data.siteRead));
                } else {
                    data.readTime = time;
                    *force = true;
                }
            }
        }
    }
    CloseHandle(file);
    return status;
}

// The element table's reader.
int16_t ReadIsotopeTableIfNewer(bool* force, std::string* text) {
    return ReadItemsFileIfNewer(g_isotopeTable, force, text);
}

// The generic-nickname list's reader.
int16_t ReadGenericNicknamesIfNewer(bool* force, std::string* text) {
    return ReadItemsFileIfNewer(g_genericNicknames, force, text);
}

void SeedDocumentNumber() {
    host::LocalTime now;
    if (!host::LocalTimeFromFileTime(host::FileTimeNow(), &now)) return;
    const uint32_t seconds = static_cast<uint32_t>(now.hour * 3600 + now.minute * 60 + now.second);
    Document_SetSerialCounter(seconds % kDocumentNumberModulus);
}

void OpenLaunchDocuments() {
    for (LaunchEntry& entry : App_LaunchList().entries) {
        if (entry.path.empty()) continue;
        switch (App_LaunchActionForType(entry.typeCode)) {
        case LaunchAction::kSkip:
            break;
        case LaunchAction::kNotAStructureFile:
            Alert_Show(kAlertStop, App_NotAStructureFileText(App_FileNameOf(entry.path)));
            break;
        case LaunchAction::kOpenNative:
        case LaunchAction::kOpen: {
            VwFileSpec spec;
            spec.SetPath(entry.path);
            spec.SetTypeFromExtension();
            Document* document = nullptr;
            Err_ReportIfError(kAlertStop, DocWindow_OpenFile(document, spec, 0, entry.typeCode));
            entry.path.clear();
            break;
        }
        }
    }
}

} // namespace

std::string App_FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

LaunchAction App_LaunchActionForType(TypeCode code) {
    const FormatRow* row = Format_Find(code);
    switch (row ? row->launch : FormatLaunch::Refuse) {
    case FormatLaunch::Open:
        return LaunchAction::kOpen;
    case FormatLaunch::OpenNative:
        return LaunchAction::kOpenNative;
    case FormatLaunch::Skip:
        return LaunchAction::kSkip;
    case FormatLaunch::Refuse:
        break;
    }
    return LaunchAction::kNotAStructureFile;
}

std::string App_NotAStructureFileText(const std::string& fileName) {
    std::string text;
    return Rsrc_GetString(text, kStrNotAStructureFile, fileName);
}

bool App_CommandsHaveOneOwner() {
    const auto listed = [](const std::vector<CommandId>& list) {
        std::string ids;
        for (CommandId id : list) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        return ids;
    };
    const std::vector<CommandId> undefined = CommandHandler_UndefinedAtStartUp();
    const std::vector<CommandId> conflicts = CommandHandler_EndStartUpConflicts();
    if (!undefined.empty()) {
        Alert_ShowString(kAlertStop, kStrCommandNotDefined, listed(undefined));
        return false;
    }
    if (conflicts.empty()) return true;
    Alert_ShowString(kAlertStop, kStrCommandOwnerConflict, listed(conflicts));
    return false;
}

bool App_PrintLaunch() {
    return AppState().printLaunch;
}

void App_InstallCommands() {
    Err_InstallFileMessages();
    // Drawings embed their selections, and edits post the editing layer's records.
    Selections_Install();
    Analysis_Install();
    AnalysisCommands_Register();
    SpectrumCommands_Register();
    SequenceCommands_Register();
    TagCommands_Register();
    Editing_InstallUndo();
    BondGeometry_Install();
    Graphics_InstallDrawingServices();
    HitCache_Install();
    GraphicTools_Install();
    TableTool_Install();
    TableCommands_Register();
    TableBorders_Register();
    ObjSettingsColorBar_Register();
    Text_InstallServices();
    DocWindow_InstallPressReport();
    // Contracted labels read from documents hold their structures in the text layer's parsers.
    Docio_ReadServices().makeContractedParser = Text_MakeContractedParser;
    Docio_ReadServices().isContractedParser = Text_IsContractedParser;
    Docio_ReadServices().analysisKinds = Analysis_ComponentKinds;
    // The older native format stores text in the Mac OS Roman set: runs in a font of the Windows
    // set are converted on writing, as its reader converts them back.
    SvStorage_TextServices().fontIsAnsi = [](int16_t font, int16_t, uint8_t) {
        return Font_GetCharset(font) == ANSI_CHARSET;
    };
    SvStorage_TextServices().windowsToMac = MacRoman_FromWindowsByte;
    Export_InstallServices();
    DocumentWriter_Services().saveAs = [](Document* document, bool asStyleSheet, bool checkStructure) {
        return Doc_Save(document, asStyleSheet, checkStructure, 0);
    };
    Clipboard_InstallCommands();
    PrintCommands_Install();
    TemplateGrid_InstallReaderHost();
    TemplateCache_InstallWriterServices();
    Menus_TemplatePalettes() = Menus_RebuildTemplatePalettes;
    TemplatesList_MenuUpdate() = [] { Menus_Update(Menus_FrontDocument()); };
    TemplateRows_Install();
    ObjectCommands_Install();
    NicknameCommands_Install();
    DefineNickname_Install();
    SettingsDialogCommands_Install();
    FlipCommands_Install();
    ScaleDialog_Install();
    LabelCommands_Install();
    TextNotationCommands_Register();
    SelectionMover_Install();
    HotKeys_Install();
    IndicatorDisplay_Install();
    RepeatCommands_Install();
    ApplySettingsCommands_Install();
    DrawingAidCommands_Install();
    // Insert Graphic, one of the document's Edit commands.
    if (!CommandHandler_IsRegistered(kCmdInsertGraphic))
        (new OSErrCommandHandlerDocCmd(kCmdInsertGraphic, [](Document* document, CommandId id) {
            return Document_EditCommand(document, id);
        }))->SetOwned(true);
    InsertObject_Install();
    ContextMenus_Install();
}

void App_UseSystemCodePage() {
    SVXSetAnsiCodePage(static_cast<int>(GetACP()));
}

bool App_StartupWork() {
    Err_InstallFileMessages(); // the file layer's failures get their message from the start
    Folders_Init(); // before anything moves the current folder
    kvCore_Init();
    App_UseSystemCodePage();
    kvPerception_Install();
    App_InstallCommands();
    BusyCursor busy(1.0);
    SeedDocumentNumber();
    const LaunchList& launch = App_LaunchList();
    AppState().printLaunch = launch.mode == 2 && !launch.entries.empty();

    // Without the table the element table below fails with its status; without any items
    // folder the start ends.
    if (!Prefs_LocateItemsFolder()) return false;
    RecentFiles_Load();
    // The generic nicknames of labels; without their file no label reads one, and start-up
    // goes on.
    Labels_SetGenericNicknameReader(ReadGenericNicknamesIfNewer);
    Labels_LoadDefinitions();

    if (!AppState().printLaunch) {
        // The check marks of 226, 227 and 91 follow the preferences from the making of the menus.
        Elements_SetHost({ReadIsotopeTableIfNewer, Alert_IsotopeTableLineError});
        const int16_t status = Elements_Load();
        if (status != noErr) {
            Err_Alert(kAlertStop, status);
            return false;
        }
        // The nickname and hot-key file is read here once the settings layer has it.
        Nicknames_Install();
        OpenLaunchDocuments();
        if (!Document_First() && App_VisibleStart() && !App_NoEmptyWindow()) {
            // The New Document command's document: from the last used stationery when there is one.
            Document* untitled = nullptr;
            const OSErr status = Doc_New(&untitled, 0);
            if (status != noErr || !untitled) {
                Err_ReportIfError(kAlertStop, status != noErr ? status : memFullErr);
                return false;
            }
        }
    }
    // Extension libraries of the program's folder, also when the documents are only printed.
    Extensions_LoadAll();
    AppState().startupComplete = true;
    return true;
}

bool App_StartupContinue() {
    Toolbox_Init();
    if (!App_StartupWork()) return false;
    if (AppState().printLaunch) Print_LaunchDocuments();
    return true;
}
