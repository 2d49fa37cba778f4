// The NMR shift commands' glue between the selection, the prediction and a new document.
#include "analysis/NmrShiftCommand.h"

#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "framework/Alert.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "nmr/NmrPrediction.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "app/DocumentWindows.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"

#include <windows.h>

namespace {

constexpr const char* kDataFolderName = "Ravlen";

std::string PredictWithLibrary(const std::string& molfile, const std::string& folder, int carbon13,
                               std::string& document) {
    return NMR_PredictShifts(molfile, folder, carbon13, document);
}

std::string ProgramFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path, n < MAX_PATH ? n : 0);
    const size_t slash = file.find_last_of('\\');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Raises the dependent-update counter and the document's undo suspension for its lifetime.
class ReadSuspension {
public:
    explicit ReadSuspension(Document& document) : undo_(&document) { ++Objects_DependentUpdateSuspension(); }
    ~ReadSuspension() { --Objects_DependentUpdateSuspension(); }
    ReadSuspension(const ReadSuspension&) = delete;
    ReadSuspension& operator=(const ReadSuspension&) = delete;

private:
    SVUndoSuspender undo_;
};

void OpenResult(const std::string& bytes) {
    Document* document = nullptr;
    if (DocWindows_NewDocument(document, nullptr, kWindowDocument, 0) != noErr || !document) return;
    {
        const ReadSuspension suspended(*document);
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ReadDocumentFromStream(document->CurrentDrawing(), &stream, 0);
    }
    // The new window was given its untitled title, and its number, when it was made: titling it
    // again would skip a number for the next new document.
    document->SetModified();
    DocWindows_Select(document->Port());
}

} // namespace

NmrPredictFunction& Nmr_Predictor() {
    static NmrPredictFunction predict = PredictWithLibrary;
    return predict;
}

std::string Nmr_DataFolder() {
    const std::string& items = Prefs_App().itemsPath;
    std::string base = ProgramFolder();
    if (!items.empty()) {
        std::string trimmed = items;
        while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
        const size_t slash = trimmed.find_last_of("\\/");
        base = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
    }
    return base + kDataFolderName + "\\";
}

OSErr Cmd_PredictNMRShifts(SvSelection* target, uint16_t command) {
    // Nothing chemical selected: an export of no atoms is no structure to predict.
    if (!target || target->SelectedAtoms().empty()) return noErr;
    std::string molfile = target->MolfileText();
    while (!molfile.empty() && molfile.back() == '\0') molfile.pop_back(); // the cache's terminator
    if (molfile.empty()) return noErr;
    std::string bytes;
    const std::string message =
        Nmr_Predictor()(molfile, Nmr_DataFolder(), command == kCmdCarbonShifts ? 1 : 0, bytes);
    if (!bytes.empty())
        OpenResult(bytes);
    else if (!message.empty())
        Alert_Show(kAlertStop, message);
    return noErr;
}
