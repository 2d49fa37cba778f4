#include "shell/Exports.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "app/ProgressWindow.h"
#include "app/ToolState.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "docio/DocumentReading.h"
#include "docio/ImportByType.h"
#include "docio/OlderFormatWriting.h"
#include "docio/PasteCaption.h"
#include "docio/PastePlacement.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "editing/commands/ObjectDeletion.h"
#include "framework/FileSpec.h"
#include "framework/Handle.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "settings/SettingsByKey.h"
#include "shell/DocWindow.h"
#include "shell/FileCommands.h"

namespace {

constexpr int32_t kParamErr = -50, kLockedErr = -61, kMemFullErr = -108;

// An open document, or none: a handle that names no open document is refused, not followed.
Document* OpenDocument(void* handle) {
    auto* document = static_cast<Document*>(handle);
    return document && Document_IsOpen(document) ? document : nullptr;
}

// Runs an export's work; nothing that goes wrong inside passes back into the caller's library.
template <typename Work>
int32_t Guarded(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return kMemFullErr;
    } catch (...) {
        return kParamErr;
    }
}

// Steps the open progress window when the export starts and again when it ends.
struct ProgressSteps {
    ProgressSteps() { Progress_Step(0); }
    ~ProgressSteps() { Progress_Step(0); }
};

int32_t CopyToHandle(Document* document, int32_t format, HGLOBAL* out, SvSelection* selection) {
    if (!document || !out || !selection) return kParamErr;
    *out = nullptr;
    std::string bytes;
    VwOutStreamString stream(bytes);
    OSErr status = noErr;
    switch (format) {
    case 1:
        status = OlderFormat_WriteSelectionToString(*selection, bytes);
        break;
    case 2:
    case 9: {
        // With its terminating zero byte (the cached text may hold it already).
        bytes = format == 2 ? selection->MolfileText() : selection->SmilesText();
        if (bytes.empty() || bytes.back() != '\0') bytes.push_back('\0');
        break;
    }
    case 4: case 5: case 6: case 7: case 8:
        status = Document_ExportByType(Export_FormatCode(format), selection, stream, 0, 0);
        break;
    default:
        return kParamErr;
    }
    if (status != noErr) return status;
    if (bytes.empty()) return Mem_Error();
    *out = static_cast<HGLOBAL>(Global_NewFromString(bytes));
    return *out ? noErr : (Mem_Error() ? Mem_Error() : kMemFullErr);
}

// The deletion of Cut and Clear: one undo group.
int32_t DeleteSelection(Document* document) {
    if (!document) return noErr;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection || selection->AllMembers().empty()) return noErr;
    if (!Document_CanChange(document)) return kLockedErr;
    document->BeginUndoGroup();
    Selection_DeleteMembers(*selection, 1);
    document->EndUndoGroup();
    return noErr;
}

// The document's window shows what an export changed.
void Repaint(Document* document) {
    if (document->Port() && document->Port()->window) InvalidateRect(document->Port()->window, nullptr, FALSE);
}

std::string BlockBytes(HGLOBAL block) { return Global_ToString(block, GlobalSize(block)); }

int32_t GetValue(const std::string& value, HGLOBAL* out, int32_t* length) {
    *out = nullptr;
    *length = 0;
    if (value.empty()) return noErr;
    *out = static_cast<HGLOBAL>(Global_NewFromString(value));
    if (!*out) return kMemFullErr;
    *length = static_cast<int32_t>(value.size());
    return noErr;
}

// The value of a setter: a block of at least the four bytes of a 32-bit number.
bool ReadValue(HGLOBAL block, std::string& value) {
    if (!block || GlobalSize(block) < 4) return false;
    value = BlockBytes(block);
    return value.size() >= 4;
}

} // namespace

TypeCode Export_FormatCode(int32_t format) {
    static const char* const kCodes[] = {"SK35", "MDL~", "WMFL", "SKLS", "SKF1", "SKFQ", "mRXN", "mSKC", "SMI~", "TEXT"};
    if (format < 1 || format > 10) return 0;
    return TypeCode_FromText(kCodes[format - 1]);
}

extern "C" {

int32_t SVIsStructureSelected(void* handle) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
        return selection && selection->Count() > 0 ? 1 : 0;
    });
}

int32_t SVCopyCurrentSelection(void* handle, int32_t format, HGLOBAL* out) {
    return Guarded([&]() -> int32_t {
        ProgressSteps steps;
        Document* document = OpenDocument(handle);
        return CopyToHandle(document, format, out, document ? Document_Selection(document) : nullptr);
    });
}

int32_t SVCutCurrentSelection(void* handle, int32_t format, HGLOBAL* out) {
    return Guarded([&]() -> int32_t {
        const int32_t copied = SVCopyCurrentSelection(handle, format, out);
        if (copied != noErr) return copied;
        ProgressSteps steps;
        return DeleteSelection(OpenDocument(handle));
    });
}

int32_t SVClearCurrentSelection(void* handle) {
    return Guarded([&]() -> int32_t {
        ProgressSteps steps;
        return DeleteSelection(OpenDocument(handle));
    });
}

int32_t SVCopyDocument(void* handle, int32_t format, HGLOBAL* out) {
    return Guarded([&]() -> int32_t {
        ProgressSteps steps;
        Document* document = OpenDocument(handle);
        if (!document || !document->CurrentDrawing()) return kParamErr;
        return CopyToHandle(document, format, out, Drawing_AllObjects(document->CurrentDrawing(), false));
    });
}

int32_t SVPasteSelection(void* handle, int32_t format, HGLOBAL data) {
    return Guarded([&]() -> int32_t {
        ProgressSteps steps;
        Document* document = OpenDocument(handle);
        if (!document || !data) return kParamErr;
        const std::string bytes = BlockBytes(data);
        if (bytes.empty()) return Mem_Error() ? Mem_Error() : kMemFullErr;
        SVUndoSuspender suspended(document);
        if (!Document_CanChange(document)) return kLockedErr;
        if (format < 1 || format > 10 || format == 3) return kParamErr;
        // A text ends at its zero byte, so that what a copy gave can be pasted back.
        const bool text = format == 2 || format == 9 || format == 10;
        const std::string data = text ? bytes.substr(0, bytes.find('\0')) : bytes;
        if (format == 10) {
            Document_PasteTextAsCaption(*document, data, nullptr, Document_GetPasteCenter(*document));
            return noErr;
        }
        const OSErr status = Document_ImportStream(document->CurrentDrawing(), data, "<clipboard>",
                                                   Export_FormatCode(format), true,
                                                   format == 8 ? kImportWholeDocument : 0);
        Repaint(document);
        return static_cast<int32_t>(status);
    });
}

int32_t SVNewDocument(void** out) {
    return Guarded([&]() -> int32_t {
        if (!out) return kParamErr;
        *out = nullptr;
        Document* document = nullptr;
        const OSErr status = Doc_New(&document, 0);
        if (status == noErr) *out = document;
        return static_cast<int32_t>(status);
    });
}

int32_t SVOpenDocument(void** out, const char* path) {
    return Guarded([&]() -> int32_t {
        if (!out || !path) return kParamErr;
        *out = nullptr;
        VwFileSpec spec;
        spec.SetPath(path);
        spec.SetTypeFromExtension();
        Document* document = nullptr;
        const OSErr status = DocWindow_OpenFile(document, spec, 0, 0);
        if (status == noErr) *out = document;
        return static_cast<int32_t>(status);
    });
}

int32_t SVSelectAll(void* handle) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        if (!document) return kParamErr;
        Document_EditCommand(document, 54);
        return 0;
    });
}

int32_t SVUnselectAll(void* handle) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        if (!document) return kParamErr;
        if (document->SelectedObjects().empty()) return 0; // nothing to unselect: the window stays
        document->UnselectAllQuietly();
        Repaint(document);
        return 0;
    });
}

int32_t SVGetDocumentSetting(void* handle, const char* key, HGLOBAL* out, int32_t* length) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        if (!document || !key || !out || !length) return kParamErr;
        return GetValue(DocSetting_GetByKey(document, key), out, length);
    });
}

int32_t SVSetDocumentSetting(void* handle, const char* key, HGLOBAL value, int32_t length) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        std::string bytes;
        if (!document || !key || !value || length == 0 || !ReadValue(value, bytes)) return kParamErr;
        return static_cast<int32_t>(DocSetting_SetByKey(document, key, bytes));
    });
}

int32_t SVGetApplicationPreference(const char* key, HGLOBAL* out, int32_t* length) {
    return Guarded([&]() -> int32_t {
        if (!key || !out || !length) return kParamErr;
        return GetValue(AppPref_GetByKey(key), out, length);
    });
}

int32_t SVSetApplicationPreference(const char* key, HGLOBAL value, int32_t length) {
    return Guarded([&]() -> int32_t {
        std::string bytes;
        if (!key || !value || length == 0 || !ReadValue(value, bytes)) return kParamErr;
        return static_cast<int32_t>(AppPref_SetByKey(key, bytes));
    });
}

int32_t SVReturnHandle(HGLOBAL block) {
    if (!block) return kParamErr;
    GlobalFree(block);
    return 0;
}

int32_t SVGetApplicationErrorString(int32_t status, char* buffer, int32_t size) {
    return Guarded([&]() -> int32_t {
        if (!buffer || size <= 0) return kParamErr;
        const std::string text = Err_GetMessageText(static_cast<OSErr>(status));
        // Always ended by a zero byte: a message longer than the buffer is cut one byte short.
        const size_t room = static_cast<size_t>(size);
        const size_t copied = std::min(text.size(), room - 1);
        std::memset(buffer, 0, room);
        std::memcpy(buffer, text.data(), copied);
        return 0;
    });
}

int32_t SVReplaceDocumentWithSVXStream(void* handle, HGLOBAL data) {
    return Guarded([&]() -> int32_t {
        Document* document = OpenDocument(handle);
        if (!document || !data) return kParamErr;
        const std::string bytes = BlockBytes(data);
        if (bytes.empty()) return Mem_Error() ? Mem_Error() : kMemFullErr;
        SVUndoSuspender suspended(document);
        if (!Document_CanChange(document)) return kLockedErr;
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        const OSErr status = ReadDocumentFromStream(document->CurrentDrawing(), &stream, 0);
        Repaint(document);
        return static_cast<int32_t>(status);
    });
}

} // extern "C"
