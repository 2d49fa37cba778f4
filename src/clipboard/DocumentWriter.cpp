#include "clipboard/DocumentWriter.h"

#include "clipboard/ExportByType.h"
#include "clipboard/portable/ExportCodes.h"
#include "clipboard/portable/ExportText.h"
#include "clipboard/portable/RectFit.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "framework/Dialog.h"
#include "framework/FileSpec.h"
#include "framework/FileStream.h"
#include "framework/Registry.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/FileDialogNames.h"
#include "framework/portable/FileType.h"
#include "framework/portable/FormatTable.h"
#include "framework/Window.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "settings/Preferences.h"
#include "app/DocumentBinding.h"
#include "app/MenuAccess.h"
#include "app/Messages.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr TypeCode kNative = TypeCode_Make("SKLS");
constexpr TypeCode kStyleSheet = TypeCode_Make("sKLS");
constexpr TypeCode kTemplate = TypeCode_Make("SKLT");
constexpr TypeCode kTemplateStyleSheet = TypeCode_Make("sKLT");
constexpr TypeCode kXml = TypeCode_Make("SvxM");
constexpr TypeCode kEpsBinary = TypeCode_Make("EPSF");
constexpr TypeCode kEpsBinaryIfDrawn = TypeCode_Make("EPSP");
constexpr TypeCode kTextFile = TypeCode_Make("TEXT");
constexpr int kMaxTemporaryNumber = 10000;
constexpr const char* kTemporaryPrefix = "SV_Temp.";

bool IsEps(TypeCode type) {
    return Format_WriterOf(type) == FormatWriter::PostScript;
}

// The document window titled with the name of the file being written, for the time it is written.
class WritingTitle {
public:
    WritingTitle(Document* document, const std::string& fileName) : port_(document ? document->Port() : nullptr) {
        if (!port_) return;
        saved_ = Wind_GetTitle(port_);
        Wind_SetTitle(port_, fileName.c_str());
    }
    ~WritingTitle() {
        if (port_) Wind_SetTitle(port_, saved_.c_str());
    }
    WritingTitle(const WritingTitle&) = delete;
    WritingTitle& operator=(const WritingTitle&) = delete;

private:
    VwPort* port_;
    std::string saved_;
};

// A document written to a file of a document format is titled with that file's name while it is
// written, as if already bound to it: the file's own name line (a molfile's first line, the
// document's Name) names the file it is, not the document's earlier file. The binding itself
// follows only a complete write, so a failed write gives the document its title back.
class WrittenName {
public:
    WrittenName(Document* document, const std::string& fileName) : document_(document) {
        if (!document_ || document_->GetTitle() == fileName) {
            document_ = nullptr;
            return;
        }
        saved_ = document_->GetTitle();
        document_->SetTitle(fileName);
    }
    ~WrittenName() { Restore(); }
    void Restore() {
        if (document_) document_->SetTitle(saved_);
        document_ = nullptr;
    }
    WrittenName(const WrittenName&) = delete;
    WrittenName& operator=(const WrittenName&) = delete;

private:
    Document* document_;
    std::string saved_;
};

// The save in progress: the file the temporary one finally replaces (or makes).
struct SafeSaveState {
    VwFileSpec target;
};
std::optional<SafeSaveState>& SafeSaveTarget() {
    static std::optional<SafeSaveState> state;
    return state;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

OSErr ReplaceByMove(const std::string& written, const std::string& target) {
    if (MoveFileExW(Wide(written).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return noErr;
    const DWORD error = GetLastError();
    const OSErr status = OSErr_FromFailedCall(715);
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return opWrErr;
    // The system says "access denied" also while another program holds the file open: the file
    // is in use then, rather than forbidden, when it cannot be opened for deleting.
    if (error == ERROR_ACCESS_DENIED) {
        const HANDLE probe = CreateFileW(Wide(target).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            return opWrErr;
    }
    return status;
}

// The time the running program started, as a file time; 0 when the system does not say.
uint64_t ProcessStartTime() {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0;
    return (uint64_t{creation.dwHighDateTime} << 32) | creation.dwLowDateTime;
}

// "SV_Temp." and digits: a name this writer gives its temporary files.
bool IsTemporaryName(const std::string& name) {
    const size_t prefix = std::char_traits<char>::length(kTemporaryPrefix);
    if (name.size() <= prefix || name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
    return name.find_first_not_of("0123456789", prefix) == std::string::npos;
}

// Removes the temporary files a save that was killed left in the folder: only files of the
// writer's own names, last written before this program started (a save running in another
// copy of the program is younger). What cannot be removed stays.
void RemoveStaleTemporaries(const std::string& folder) {
    const uint64_t started = ProcessStartTime();
    if (started == 0) return;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + kTemporaryPrefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) continue;
        if (!IsTemporaryName(found.cFileName)) continue;
        const uint64_t written =
            (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
        if (written < started) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The saves in progress, one registry value each under the program's key, named by the full path
// of the temporary file: written before the temporary is made and removed once it has gone or
// become the target, so that a save the system ended part-way is known at the next start.
constexpr const char* kSavesInProgressSection = "Saves in Progress";

void NoteSaveInProgress(const std::string& temporary, bool inProgress) {
    const std::string key = Prefs_KeyPath(kSavesInProgressSection);
    const CRegistry registry(HKEY_CURRENT_USER);
    if (inProgress)
        registry.SetString(key.c_str(), temporary.c_str(), "");
    else
        registry.Delete(key.c_str(), temporary.c_str());
}

// The value names of a key: the recorded temporary files.
class RecordedNames : public CRegistry {
public:
    RecordedNames() : CRegistry(HKEY_CURRENT_USER) {}
    std::vector<std::string> names;

protected:
    bool OnValue(const std::string&, const char* name, const PrivateHeap&, int32_t depth) override {
        if (depth == 0 && name && *name) names.emplace_back(name);
        return true;
    }
};

// Makes the file exclusively, so that no other writer shares the name: true when made, false
// with a status (0 when the name is taken).
bool CreateExclusively(const std::string& path, OSErr& status) {
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        status = noErr;
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        status = noErr;
        return false;
    }
    status = OSErr_FromFailedCall(703);
    // Nothing can be made in the folder: say so, rather than blame the file.
    if (error == ERROR_ACCESS_DENIED) status = kFolderWritePermErr;
    if (error == ERROR_PATH_NOT_FOUND) status = dirNFErr;
    return false;
}

bool IsNative(TypeCode type) {
    return Format_WriterOf(type) == FormatWriter::Document;
}

// The type a native file is given: a template document's, or a plain one's.
TypeCode NativeFileType(Document* document, bool styleSheet) {
    const bool grid = document && Document_IsTemplate(document);
    if (grid) return styleSheet ? kTemplateStyleSheet : kTemplate;
    return styleSheet ? kStyleSheet : kNative;
}

std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Dialog 305: how to save a document of a foreign format.
class SaveFormatDialog : public VwDialog {
public:
    SaveFormatDialog(bool canWriteOriginal) : VwDialog(kDialogSaveFormat), original_(canWriteOriginal ? 1 : 0) {
        BindEnabled(kItemSaveOriginal, &original_);
    }
    bool ItemEndsDialog(int32_t item) override { return item == kItemSaveSvx || VwDialog::ItemEndsDialog(item); }

private:
    uint8_t original_;
};

// The structure check before a write: a failed analysis answers its status; with warn, the
// problems found are walked, and Stop there cancels the write.
OSErr CheckStructures(SvSelection& selection, bool warn) {
    auto check = Export_Services().checkStructures;
    return check ? check(selection, warn) : noErr;
}

// The progress window of one save, "Saving..." over the selected objects, open while it lasts.
class SavingProgress {
public:
    explicit SavingProgress(SvSelection& selection) {
        std::string text;
        Progress_Begin(Rsrc_GetString(text, kMsgSaving), selection.CountMembers(), 1);
    }
    ~SavingProgress() { Progress_End(noErr); }
    SavingProgress(const SavingProgress&) = delete;
    SavingProgress& operator=(const SavingProgress&) = delete;
};

// After a native file was written: the undo history goes. A document saved as a style sheet keeps
// its own file (or stays untitled, with its title); one made from a style sheet now comes from the
// sheet just saved. Any other native save binds the document to the file and puts the file at the
// head of the recent files; a read-only document's file is marked read-only again.
void FinishNativeSave(Document* document, const VwFileSpec& spec, bool styleSheet) {
    document->ClearUndo();
    if (styleSheet) {
        if (Document_StationerySpec(document)) Document_SetStationerySpec(document, &spec);
        return;
    }
    Document_SetFileSpec(document, &spec);
    document->SetFileType(spec.GetTypeCode());
    if (Document_GetStorageState(document) != kStorageDdeClient) {
        Document_SetStorageState(document, kStorageFile);
        MenuAccess_AddRecentFile(spec);
    }
    if (Document_IsReadOnly(document)) document->FileSpec()->SetLocked(true);
}

// After a native save (not of a style sheet), failed or not, the document's file is open again for reading, as after
// opening it: no other program replaces it meanwhile, and the next change reopens it for writing.
// A file that cannot be opened now is reported by that next change.
void ReopenDocumentFile(Document* document) {
    if (!document || !Document_HasFileSpec(document)) return;
    VwFileSpec& file = *document->FileSpec();
    if (file.IsOpen()) return;
    file.SetWriteAccess(false);
    (void)file.Open();
}

} // namespace

DocumentWriterServices& DocumentWriter_Services() {
    static DocumentWriterServices services;
    return services;
}

OSErr SafeSave_Begin(Document* document, VwFileSpec& spec) {
    if (spec.IsOpen()) {
        const OSErr closed = spec.Close();
        if (closed != noErr) return document ? Document_FileNoLongerAvailable(document, &spec, closed) : closed;
    }
    // A device's name writes to the device and keeps nothing; a path over the limit cannot be
    // made. Neither is a file.
    const std::string target = spec.GetFullPath();
    if (FileName_IsDeviceName(target) || target.size() > kLongestFilePath) return bdNamErr;
    SafeSaveState state;
    state.target = spec;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // There, but it cannot be looked at: nothing is written over it.
        if (error != ERROR_FILE_NOT_FOUND) return error == ERROR_PATH_NOT_FOUND ? dirNFErr : OSErr_FromWin32(error);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return bdNamErr;
    } else if (attributes & FILE_ATTRIBUTE_READONLY) {
        // Read-only is the user's "do not change": the system may still let a rename replace it.
        return fLckdErr;
    }
    RemoveStaleTemporaries(spec.GetFolder());
    // A new file too is written under a temporary name and renamed at the end: a save that stops
    // part-way never leaves a cut document under the chosen name.
    std::string name;
    for (int n = 0; n < kMaxTemporaryNumber && name.empty(); ++n) {
        const std::string candidate = kTemporaryPrefix + std::to_string(n);
        OSErr status = noErr;
        if (CreateExclusively(spec.GetFolder() + candidate, status))
            name = candidate;
        else if (status != noErr)
            return status;
    }
    if (name.empty()) return dirFulErr;
    NoteSaveInProgress(spec.GetFolder() + name, true);
    spec.SetPath(spec.GetFolder() + name);
    SafeSaveTarget() = std::move(state);
    spec.SetWriteAccess(true);
    return spec.Open();
}

void SafeSave_RemoveInterruptedTemporaries() {
    const uint64_t started = ProcessStartTime();
    if (started == 0) return;
    const std::string key = Prefs_KeyPath(kSavesInProgressSection);
    RecordedNames recorded;
    recorded.Enumerate(key.c_str(), CRegistry::kEnumValues);
    for (const std::string& path : recorded.names) {
        const size_t slash = path.find_last_of('\\');
        // Only a file of the writer's own names, made before this start: a save that another copy
        // of the program is making now is younger, and its record stays.
        if (slash == std::string::npos || !IsTemporaryName(path.substr(slash + 1))) {
            NoteSaveInProgress(path, false);
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
            NoteSaveInProgress(path, false);  // gone already
            continue;
        }
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
            NoteSaveInProgress(path, false);  // not a file this writer left
            continue;
        }
        const uint64_t written = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
        if (written >= started) continue;
        if (DeleteFileA(path.c_str())) NoteSaveInProgress(path, false);
    }
}

OSErr SafeSave_End(OSErr status, VwFileSpec& spec) {
    if (!SafeSaveTarget()) return status;
    SafeSaveState state = std::move(*SafeSaveTarget());
    SafeSaveTarget().reset();
    if (spec.IsOpen()) {
        // On the disk before it takes the target's name: after a power loss the name holds the
        // earlier file or the whole new one, never a file whose data was not written yet.
        if (status == noErr) status = spec.Commit();
        const OSErr closed = spec.Close();
        if (status == noErr) status = closed;
    }
    if (status == noErr) {
        auto replace = DocumentWriter_Services().replaceFile ? DocumentWriter_Services().replaceFile : ReplaceByMove;
        status = replace(spec.GetFullPath(), state.target.GetFullPath());
    }
    // A failure leaves the earlier file (or no file) under the target's name; the new content goes.
    if (status != noErr) spec.Delete();
    // Whatever the outcome, the temporary name is done with (a file that could not be deleted
    // stays recorded, and the next start tries again).
    if (status == noErr || spec.Exists() != noErr) NoteSaveInProgress(spec.GetFullPath(), false);
    const TypeCode type = spec.GetTypeCode();
    spec.Assign(state.target);
    spec.SetTypeCode(type);
    spec.SetWriteAccess(false);
    if (status == noErr) spec.RefreshInfo();
    return status;
}

OSErr Doc_ExportEPSFile(SVDrawing* drawing, VwFileSpec& spec, TypeCode type, const DRect& bounds) {
    if (!drawing || !drawing->View()) return paramErr;
    ScaleKeeper keeper(drawing);
    Document* document = drawing->GetDocument();
    std::string saving;
    Progress_Begin(Rsrc_GetString(saving, kMsgSaving), 2 * static_cast<int32_t>(drawing->Objects().size()), 1);
    WritingTitle title(document, spec.GetFileName());
    spec.SetTypeCode(type == kEpsBinary || type == kEpsBinaryIfDrawn ? kEpsBinary : kTextFile);
    SvObjectsIntersectingRect meeting(drawing, bounds, false);
    OSErr status = SafeSave_Begin(document, spec);
    if (status == noErr) {
        VwOutStreamFile stream(spec);
        status = Document_ExportByType(type, &meeting, stream, 0, 0);
    }
    const OSErr finished = SafeSave_End(status, spec);
    Progress_End(noErr);
    return status != noErr ? status : finished;
}

namespace {

OSErr WriteDocumentFile(Document* document, SvSelection* selection, TypeCode type, VwFileSpec& spec, bool warn,
                        double fittedResolution, double resolution) {
    if (!selection) return paramErr;
    if (IsEps(type)) {
        SVDrawing* drawing = document ? document->CurrentDrawing() : selection->GetDrawing();
        if (!drawing || !drawing->View()) return paramErr;
        ScaleKeeper keeper(drawing);
        drawing->SetScale(1.0);
        SvSelection* everything = Drawing_AllObjects(drawing, false);
        everything->RecomputeMembers();
        return Doc_ExportEPSFile(drawing, spec, type, everything->Bounds());
    }
    // Nothing is touched for a format without a writer: an unknown code must not empty the file.
    // A type the program knows files of but does not write (spectra, the other programs' pictures
    // and documents) is refused with its reason.
    if (!ExportCode_CanWrite(type)) {
        if (ExportCode_IsKnown(type)) return kMsgTypeNotSupported;
        return FileType_FromTypeCode(type).extension.empty() ? paramErr : kMsgTypeNotWritten;
    }
    if (const OSErr checked = CheckStructures(*selection, warn)) return checked;
    SavingProgress progress(*selection);
    const bool native = IsNative(type);
    const bool styleSheet = type == kStyleSheet || type == kTemplateStyleSheet;
    spec.SetTypeCode(native ? NativeFileType(document, styleSheet) : ExportCode_FileType(type));
    // The document's own file is closed first, so that the finished file can replace it.
    if (document && Document_HasFileSpec(document) && document->FileSpec()->Equals(spec) &&
        document->FileSpec()->IsOpen()) {
        const OSErr closed = document->FileSpec()->Close();
        if (closed != noErr) return Document_FileNoLongerAvailable(document, document->FileSpec(), closed);
    }
    WrittenName name(styleSheet || !(native || ExportCode_IsDocumentFormat(type)) ? nullptr : document,
                     spec.GetFileName());
    OSErr status = SafeSave_Begin(document, spec);
    if (status == noErr) {
        VwOutStreamFile stream(spec);
        status = Document_ExportByType(type, selection, stream, fittedResolution, resolution);
    }
    name.Restore();
    // A template document's picture cache goes beside the file written, then follows it to its name.
    VwFileSpec cache;
    bool cached = false;
    if (status == noErr && native && !styleSheet && Document_IsTemplate(document))
        if (auto write = Export_Services().writeTemplateCache) status = write(document, spec, cache, cached);
    const OSErr finished = SafeSave_End(status, spec);
    if (status == noErr) status = finished;
    auto rename = Export_Services().renameTemplateCache;
    if (cached && (status != noErr || !rename || rename(cache, spec) != noErr)) cache.Delete();
    if (status != noErr || !document) {
        if (native && !styleSheet) ReopenDocumentFile(document);
        return status;
    }
    // The binding follows a complete write only: a failed save leaves the document as it was,
    // its undo history included.
    if (native) {
        FinishNativeSave(document, spec, styleSheet);
        if (!styleSheet) ReopenDocumentFile(document);
    } else if (ExportCode_IsDocumentFormat(type)) {
        Document_SetFileSpec(document, &spec);
        document->SetFileType(type);
        MenuAccess_AddRecentFile(spec);
    }
    if (ExportCode_IsCompleteFormat(type))
        document->ClearModified();
    else if (ExportCode_IsDocumentFormat(type))
        document->NoteSavedWithLoss();
    return noErr;
}

} // namespace

OSErr Doc_WriteFile(Document* document, SvSelection* selection, TypeCode type, VwFileSpec& spec, bool warn,
                    double fittedResolution, double resolution) {
    const OSErr status = WriteDocumentFile(document, selection, type, spec, warn, fittedResolution, resolution);
    if (status == kMsgTypeNotWritten) {
        std::string reason, text;
        Rsrc_GetString(reason, kMsgTypeNotWritten);
        Rsrc_GetString(text, kMsgNotSaved, spec.GetFullPath(), reason, "", "");
        return Err_SetMessageText(text);
    }
    // A call without a selection or with a code that names no format is the caller's mistake.
    return status == paramErr ? status : Err_DocumentNotSaved(spec.GetFullPath(), status);
}

OSErr Doc_SaveCommand(Document* document) {
    if (!document) return paramErr;
    const bool checkStructure = Prefs_App().checkStructure != 0;
    if (Document_GetStorageState(document) == kStorageDdeClient) {
        auto send = DocumentWriter_Services().ddeSendBack;
        return send ? send(document) : noErr;
    }
    if (!Document_HasFileSpec(document)) {
        auto saveAs = DocumentWriter_Services().saveAs;
        return saveAs ? saveAs(document, document->IsEmpty(), checkStructure) : paramErr;
    }
    SvSelection* everything = Drawing_AllObjects(document->CurrentDrawing(), false);
    TypeCode type = document->FileType();
    if (type == 0) type = FileType_FromFileName(document->FileSpec()->GetFileName()).canonicalCode;
    if (type != kNative && type != kXml && !Document_IsTemplate(document)) {
        const std::string name = document->FileSpec()->GetFileName();
        SaveFormatDialog dialog(ExportCode_CanWrite(type));
        dialog.ParamText(name, WithoutExtension(name));
        const int16_t choice = dialog.RunModal(false, 0);
        if (choice == kItemSaveOriginal && ExportCode_CanWrite(type)) {
            VwFileSpec spec(*document->FileSpec());
            return Doc_WriteFile(document, everything, type, spec, checkStructure, 0, 0);
        }
        if (choice != kItemSaveSvx) return userCanceledErr;
        VwFileSpec converted(*document->FileSpec());
        converted.SetPath(converted.GetFolder() + WithoutExtension(name) + ".svx");
        if (converted.Exists() == noErr && Alert_ShowString(2, kMsgFileExistsReplace, converted.GetFileName()) != 1)
            return userCanceledErr;
        // Bound to the new file once it is written: a failed write leaves the document with its
        // own file.
        return Doc_WriteFile(document, everything, kNative, converted, checkStructure, 0, 0);
    }
    // Native documents, XML ones (saved in the XML form they were read from) and template grids.
    const TypeCode written = type == kXml ? kXml : kNative;
    VwFileSpec spec(*document->FileSpec());
    return Doc_WriteFile(document, everything, written, spec, checkStructure, 0, 0);
}

OSErr Doc_SaveToPath(Document* document, const std::string& path, TypeCode type, double resolution, int32_t width,
                     int32_t height) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing || !drawing->View()) return paramErr;
    VwFileSpec spec;
    spec.SetPath(path);
    if (type == 0) {
        if (const OSErr status = spec.SetTypeFromExtension()) return status;
        type = spec.GetTypeCode();
    }
    SvSelection* everything = Drawing_AllObjects(drawing, false);
    Rect pixels = drawing->View()->DocRectToPixels(everything->Bounds());
    double fitted = 0;
    if (Rect_FitInto(resolution, width, height, pixels, fitted)) {
        // One pixel more on each side: the fitted rectangle is the drawing's own bounds along one
        // axis, and an object on that edge only touches it.
        const Rect around{pixels.top - 1, pixels.left - 1, pixels.bottom + 1, pixels.right + 1};
        SvObjectsIntersectingRect meeting(drawing, drawing->View()->PixelRectToDoc(around), false);
        return Doc_WriteFile(document, &meeting, type, spec, false, fitted, resolution);
    }
    return Doc_WriteFile(document, everything, type, spec, false, 0, 0);
}
