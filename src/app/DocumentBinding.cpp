// Document file binding and the check every change runs first.
#include "app/DocumentBinding.h"

#include <windows.h>

#include <cctype>
#include <map>
#include <vector>

#include "document/Document.h"
#include "framework/Alert.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"

namespace {

// What the shell keeps beside a document. Keyed by the document's serial number, which is never
// given twice, so that a document made at the address of a closed one starts clean.
struct BindingExtras {
    bool readOnly = false;
    std::unique_ptr<VwFileSpec> stationery;
};

// Built on first use, so the map exists whichever static initializer asks first. Map nodes do not
// move on insertion, so a pointer from FindExtras stays good until that document's entry is
// erased.
std::map<uint32_t, BindingExtras>& Extras() {
    static std::map<uint32_t, BindingExtras> extras;
    return extras;
}

// Looks up without inserting, unlike the setters, whose operator[] creates the entry. Null covers
// both no document and no entry, and callers read it as the defaults: not read-only, no
// stationery.
const BindingExtras* FindExtras(const Document* document) {
    if (!document) return nullptr;
    auto it = Extras().find(document->SerialNumber());
    return it == Extras().end() ? nullptr : &it->second;
}

int16_t gUntitledCounter = 0;

constexpr int16_t kWindowKindNone = 0;
constexpr int16_t kWindowKindDialog = 12;

std::string LoadString(int16_t id) {
    std::string text;
    return Rsrc_GetString(text, id);
}

// Removes exactly two characters at each hit, so the marker must be two characters long, like
// "^0". The search resumes at the same position because the following text has moved up into it.
void EraseMarker(std::string& text, const char* marker) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.erase(at, 2);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // An empty prefix counts as no match; otherwise an empty list entry would match first and end
    // the prefix search in UntitledBase.
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which accented letters can
        // be.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// The stationery's name without its "New " prefix and without its extension.
std::string UntitledBase(const Document* document) {
    const VwFileSpec* stationery = Document_StationerySpec(document);
    std::string base = stationery ? stationery->GetFileName() : LoadString(kMsgDefaultStationery);
    std::vector<std::string> prefixes;
    for (const std::string& prefix : Rsrc_GetStringList(prefixes, kListStationeryPrefixes)) {
        if (StartsWithNoCase(base, prefix)) {
            base.erase(0, prefix.size());
            // One prefix at most is taken off, the first that matches in list order. "New
            // Document.svs" with the prefix "New " leaves "Document.svs", and the last-dot cut
            // below leaves "Document".
            break;
        }
    }
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base;
}

// Puts the base name where the template's first "^" stands; an empty base takes the "^" and
// the blank that separates it away.
void PlaceBase(std::string& title, const std::string& base) {
    const size_t caret = title.find('^');
    if (caret == std::string::npos) return;
    if (!base.empty()) {
        title.replace(caret, 1, base);
        return;
    }
    // With an empty base, a leading "^" takes the blanks after it along: "^ 5" becomes "^5", then
    // "5". Elsewhere the blank before it goes: "Untitled ^-3" becomes "Untitled^-3", then
    // "Untitled-3".
    if (caret == 0) {
        size_t end = 1;
        while (end < title.size() && title[end] == ' ')
            ++end;
        title.erase(1, end - 1);
    } else {
        for (size_t at = title.find(" ^"); at != std::string::npos; at = title.find(" ^", at))
            title.erase(at, 1);
    }
    title.erase(title.find('^'), 1);
}

bool IsVisibleDocumentWindow(const VwPort* port) {
    return port && port->window && port->windowKind != kWindowKindNone &&
           port->windowKind != kWindowKindDialog && Wind_IsVisible(port);
}

SVDrawing* ReportContext(Document* document) {
    return document ? document->CurrentDrawing() : nullptr;
}

// Asks alert 560: go on with an untitled copy of a document that cannot be written?
bool AskProceedWithCopy(Document* document) {
    return Alert_ShowString(kAlertCaution, kMsgProceedWithCopy, LoadString(kMsgFileLocked),
                            document->GetTitle()) == 1;
}

// The user chose to go on with a copy: the document leaves its file and becomes untitled.
void DetachFromFile(Document* document) {
    Document_SetFileSpec(document, nullptr);
    Document_SetStorageState(document, kStorageUntitled);
    Document_SetReadOnly(document, false);
}

// The report routine gets the status of the stored message, not the cause, which appears only
// inside the message text. Callers pass the returned status on, so the change is refused even when
// no report routine is given.
OSErr ReportLostFile(Document* document, const VwFileSpec* spec, OSErr cause, Err_ReportFunction report) {
    const OSErr status = Document_FileNoLongerAvailable(document, spec, cause);
    if (report) report(kAlertStop, status, ReportContext(document));
    return status;
}

// Opens the bound file for writing, or (failing that) for reading and asks about a copy.
OSErr ReopenForWriting(Document* document, VwFileSpec& spec, Err_ReportFunction report) {
    // A file open for reading only must be closed before it can be opened again with write access.
    // The report routine is also called when the close succeeded, so it has to accept noErr.
    if (spec.IsOpen()) {
        const OSErr closed = spec.Close();
        if (report) report(kAlertStop, closed, ReportContext(document));
    }
    // Opening for writing would make a new empty file in place of one that was deleted.
    const OSErr present = spec.Exists();
    if (present != noErr) return ReportLostFile(document, &spec, present, report);
    spec.SetWriteAccess(true);
    const OSErr writeStatus = spec.Open();
    if (writeStatus == noErr) return noErr;
    // The fallback to reading tells a locked file from a lost one: if reading works, only writing
    // is refused and a copy can be offered; if it fails too, the file is treated as gone.
    spec.SetWriteAccess(false);
    const OSErr readStatus = spec.Open();
    if (readStatus != noErr) return ReportLostFile(document, &spec, readStatus, report);
    if (report && AskProceedWithCopy(document)) {
        // spec refers to the document's own file spec, which this call replaces, so it must not be
        // touched afterwards.
        DetachFromFile(document);
        return noErr;
    }
    // Without a report routine, or when the user declines, the file stays open for reading. The
    // next check finds no write access and goes through the reopening, and the question, again.
    return writeStatus;
}

} // namespace

bool Document_IsReadOnly(const Document* document) {
    const BindingExtras* extras = FindExtras(document);
    return extras && extras->readOnly;
}

void Document_SetReadOnly(Document* document, bool readOnly) {
    if (!document) return;
    Extras()[document->SerialNumber()].readOnly = readOnly;
    document->SetModificationTrackingOff(readOnly);
}

const VwFileSpec* Document_StationerySpec(const Document* document) {
    const BindingExtras* extras = FindExtras(document);
    return extras ? extras->stationery.get() : nullptr;
}

void Document_SetStationerySpec(Document* document, const VwFileSpec* spec) {
    if (!document) return;
    Extras()[document->SerialNumber()].stationery = spec ? std::make_unique<VwFileSpec>(*spec) : nullptr;
}

void Document_ForgetBinding(const Document* document) {
    // Nothing else in this file removes an entry, and a serial number never returns, so skipping
    // this call would leave the entry behind for the rest of the run.
    if (document) Extras().erase(document->SerialNumber());
}

bool Document_HasFileSpec(const Document* document) {
    return document && document->FileSpec() && !document->FileSpec()->GetFileName().empty();
}

void Document_SetFileSpec(Document* document, const VwFileSpec* spec) {
    if (!document) return;
    VwFileSpec* current = document->FileSpec();
    // Passing the document's own spec back is allowed: the file then stays open and only the title
    // is refreshed. Any other pointer is copied, so the caller keeps its spec.
    if (spec != current) {
        if (current && current->IsOpen())
            Err_ReportIfError(kAlertStop, current->Close(), ReportContext(document));
        document->SetFileSpec(spec ? std::make_unique<VwFileSpec>(*spec) : nullptr);
    }
    if (Document_HasFileSpec(document) && document->Port())
        document->SetTitle(document->FileSpec()->GetFileName());
}

Document* Document_FindByFileSpec(const VwFileSpec& spec) {
    for (Document* document = Document_First(); document; document = document->Next()) {
        if (Document_HasFileSpec(document) && document->FileSpec()->Equals(spec)) return document;
    }
    return nullptr;
}

Document* Document_FindByWindow(const VwPort* port) {
    if (!port) return nullptr;
    for (Document* document = Document_First(); document; document = document->Next()) {
        if (document->Port() == port) return document;
    }
    return nullptr;
}

int32_t Document_GetStorageState(const Document* document) {
    if (!document) return kStorageUntitled;
    // A stored state other than untitled wins over the specs. For a stored 0 the file is tested
    // before the stationery, so a document made from stationery and later bound to a file answers
    // 2, not 1.
    if (document->StorageState() != kStorageUntitled) return document->StorageState();
    if (Document_HasFileSpec(document)) return kStorageFile;
    if (Document_StationerySpec(document)) return kStorageStationery;
    return kStorageUntitled;
}

void Document_SetStorageState(Document* document, int32_t state) {
    if (document) document->SetStorageState(state);
}

int16_t& Document_UntitledCounter() {
    return gUntitledCounter;
}

// A counter at 4 and a base of "Document" turn "Untitled ^-#" into "Untitled ^-5" and then
// "Untitled Document-5". The number is used up even when the document is null or the template has
// no "#".
void Document_UpdateWindowTitle(Document* document, int16_t templateStringId) {
    std::string title = LoadString(templateStringId);
    // The counter goes in before the base name, so that a "#" in a stationery name stays.
    ++gUntitledCounter;
    const size_t hash = title.find('#');
    if (hash != std::string::npos) title.replace(hash, 1, std::to_string(gUntitledCounter));
    PlaceBase(title, UntitledBase(document));
    if (document) document->SetTitle(title);
}

OSErr Document_FileNoLongerAvailable(Document* document, const VwFileSpec* spec, OSErr status) {
    // Retitling uses up an untitled number, so repeated failures on the same document raise the
    // number in its title each time.
    Document_UpdateWindowTitle(document, kMsgUntitledTemplate);
    std::string text;
    Rsrc_GetString(text, kMsgFileNoLongerAvailable);
    const std::string name = spec ? spec->GetFileName() : std::string();
    // Without a file the name stays empty rather than showing its marker.
    if (name.empty()) EraseMarker(text, "^0");
    return Err_SetMessageText(Rsrc_ReplaceArguments(text, name, std::to_string(status), "", ""));
}

OSErr Document_CheckChangeable(Document* document, Err_ReportFunction report) {
    if (!document) return noErr;
    const int32_t state = Document_GetStorageState(document);
    if (state < kStorageUntitled || state > kStorageDdeClient) return paramErr;
    // Only a document in the file state depends on a file on disk; untitled, stationery and DDE
    // client documents may change at once.
    if (state != kStorageFile) return noErr;
    if (!Document_HasFileSpec(document)) return ReportLostFile(document, nullptr, fnfErr, report);
    VwFileSpec& spec = *document->FileSpec();
    // The usual path while editing: once the file is open for writing, later checks end here
    // without closing or reopening it.
    if (spec.IsOpen() && spec.HasWriteAccess()) return noErr;
    // A document flagged read-only never reaches the reopening, even if its file could be written.
    // Its only way to change is to become an untitled copy, which needs a report routine and the
    // user's consent.
    if (Document_IsReadOnly(document)) {
        if (report && AskProceedWithCopy(document)) {
            DetachFromFile(document);
            return noErr;
        }
        return fLckdErr;
    }
    return ReopenForWriting(document, spec, report);
}

bool Document_CanChange(Document* document) {
    return document && Document_CheckChangeable(document, &Err_ReportIfError) == noErr;
}

void Document_InvalidateWindow(Document* document, int32_t mode) {
    if (!document) return;
    VwPort* port = document->Port();
    if (!IsVisibleDocumentWindow(port)) {
        // With no visible window there is nothing to redraw, but the change still has to be
        // recorded, except during a replay.
        if (!document->IsReplaying()) document->SetModified();
        return;
    }
    Rect r;
    Port_GetPortRect(port, r);
    if (mode == 1) ::InvalidateRect(port->window, nullptr, FALSE);
    document->InvalidateRect(r); // marks the document modified
}

std::string FileName_StripKnownExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A name without a dot, or ending in one, has no extension to look up and comes back whole.
    // Only the part after the last dot is tested, so "plan.v2.svs" loses at most ".svs".
    if (dot == std::string::npos || dot + 1 >= name.size()) return name;
    const FileTypeInfo entry = FileType_FromFileName(name.substr(dot + 1));
    return entry.typeCode != 0 || entry.canonicalCode != 0 ? name.substr(0, dot) : name;
}
