/*
 * Serves requests on one molecule at a time through three shared globals: the working molecule,
 * the optional property database and the found-records slots. InitLibrary sets them up, and the
 * requests check Ready before using them. A request validates the text, reads the structure into
 * the working molecule, looks it up in the database, runs the estimators or does both, and empties
 * the molecule again. CalculateProperty returns one value, QueryRequestFull composes its answer
 * from a temporary slot, and GenerateFullReport writes text without a slot. Because the globals
 * hold the state of the running request, two requests must not overlap.
 */
#include "propengine/RequestFlow.h"

#include "propengine/AnswerTexts.h"
#include "propengine/EngineErrors.h"
#include "propengine/EstimationServices.h"
#include "propengine/LibraryState.h"
#include "propengine/QueryResults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace propengine {

std::unique_ptr<CDrawAction> WorkingMolecule;
std::unique_ptr<CDBBaseProc> PropertyDatabase;
std::unique_ptr<CDBVector> FoundRecords;

namespace {
constexpr const char* kDatabaseBaseName = "property";
constexpr uint16_t kDefaultFieldSet = 13310;
constexpr int32_t kMaxQueryAtoms = 100;
constexpr size_t kMinimumMolfileLength = 40;

// Empties the working molecule when a query ends, on every path.
struct WorkingMoleculeScope {
    // Dereferences WorkingMolecule, so a scope may be opened only after Ready has returned true.
    // RunFullQuery makes no such check itself and relies on its caller.
    WorkingMoleculeScope() { WorkingMolecule->DelAllAtoms(); }
    ~WorkingMoleculeScope() { WorkingMolecule->DelAllAtoms(); }
    WorkingMoleculeScope(const WorkingMoleculeScope&) = delete;
    WorkingMoleculeScope& operator=(const WorkingMoleculeScope&) = delete;
};

// Frees a found-records slot when the query that opened it ends.
class SlotScope {
public:
    // Keeps a reference, so a key that NewSlot stores after construction is still seen by the
    // destructor; -1 means that no slot was opened.
    explicit SlotScope(int32_t& slot) : m_slot(slot) {}
    ~SlotScope()
    {
        // RunFullQuery may already have freed the slot; ReleaseSlot then returns 5 and changes
        // nothing.
        if (m_slot > 0 && FoundRecords) FoundRecords->ReleaseSlot(m_slot);
    }
    SlotScope(const SlotScope&) = delete;
    SlotScope& operator=(const SlotScope&) = delete;

private:
    int32_t& m_slot;
};

bool Ready() { return WorkingMolecule && FoundRecords; }

bool UsableText(const char* text) { return text && std::strlen(text) >= kMinimumMolfileLength; }

// The structure number of the working molecule; a database file found
// damaged while looking counts as not found.
int32_t LookUp()
{
    // Stays -1 when no database is open, so callers that test for a number of 0 or more may
    // dereference PropertyDatabase afterwards.
    int32_t structureNumber = -1;
    try {
        if (PropertyDatabase) LookUpStructure(*PropertyDatabase, *WorkingMolecule, 1, structureNumber);
    } catch (const EDBError&) {
        structureNumber = -1;
    }
    return structureNumber;
}

// The present entries of a property, in entry order.
std::vector<const MethodResult*> PresentEntries(int first, int last)
{
    std::vector<const MethodResult*> present;
    for (int e = first; e <= last; ++e)
        if (EstimationResults->Entries[e].Present) present.push_back(&EstimationResults->Entries[e]);
    return present;
}

// The answer of a method from the present entries of properties 1 to 3.
int32_t ChooseAnswer(uint8_t property, uint8_t method, double& value, double& error)
{
    // First and last entry by property; index 0 is a filler, as properties start at 1. Property 3
    // covers entries 6 and 7.
    static const int kFirst[] = {0, 0, 4, 6};
    static const int kLast[] = {0, 2, 5, 7};
    const std::vector<const MethodResult*> present = PresentEntries(kFirst[property], kLast[property]);
    if (present.empty()) return 2;
    auto v = [](const MethodResult* r) { return static_cast<double>(r->Value.Value()); };
    auto e = [](const MethodResult* r) { return static_cast<double>(r->StdError.Value()); };
    switch (method) {
    case 1:
    case 5: {
        // An estimate counts only if its error is below 1e11, and of equal errors the earlier
        // entry wins, as in FirstBest.
        double best = 1e11;
        for (const MethodResult* r : present)
            if (e(r) < best) {
                best = e(r);
                value = v(r);
                error = e(r);
            }
        return 0;
    }
    case 2: {
        double sum = 0;
        for (const MethodResult* r : present) sum += v(r);
        const double mean = sum / static_cast<double>(present.size());
        double squares = 0;
        for (const MethodResult* r : present) squares += (v(r) - mean) * (v(r) - mean);
        value = mean;
        // One estimate has no spread, so its error is 0. Estimates 2.0 and 2.6 give 2.3 with
        // sqrt(0.18 / 1), about 0.42.
        error = present.size() >= 2 ? std::sqrt(squares / static_cast<double>(present.size() - 1)) : 0;
        return 0;
    }
    case 3:
    case 4: {
        double best = method == 3 ? -1e11 : 1e11;
        for (const MethodResult* r : present)
            if (method == 3 ? v(r) > best : v(r) < best) {
                best = v(r);
                value = v(r);
                error = e(r);
            }
        return 0;
    }
    case 6: {
        double largest = v(present.front());
        double smallest = largest;
        for (const MethodResult* r : present) {
            largest = std::max(largest, v(r));
            smallest = std::min(smallest, v(r));
        }
        value = largest - smallest;
        error = 0;
        return 0;
    }
    default: break;
    }
    // A single method: 11, 12, 13 for log P, 11, 12 for molar refractivity, 16, 17 for Henry.
    const int offset = property == 3 ? method - 16 : method - 11;
    // Property 3 with method 17 gives offset 1 and entry 7; property 2 with method 13 gives offset
    // 2, past its last entry, and is refused with 8. Methods 7 and 8 give a negative offset and
    // end here too.
    if (offset < 0 || offset > kLast[property] - kFirst[property]) return 8;
    const MethodResult& entry = EstimationResults->Entries[kFirst[property] + offset];
    if (!entry.Present) return 2;
    value = v(&entry);
    error = e(&entry);
    return 0;
}

// The group-contribution entry of properties 4 to 11.
int JobackEntry(uint8_t property)
{
    static const int kEntries[] = {8, 13, 10, 11, 12, 14, 16, 17};
    // Properties 1 to 3 would index before the table; EstimateByMethod answers them earlier.
    // Property 7 reads kEntries[3], which is entry 11.
    return kEntries[property - 4];
}

int32_t EstimateByMethod(uint8_t property, uint8_t method, double& value, double& error)
{
    std::string report;
    if (property <= 3) {
        const EstimationMethods::Driver drivers[] = {Estimators.EstimateLogP, Estimators.EstimateMolarRefractivity,
                                                     Estimators.EstimateHenryConstant};
        const uint8_t result = drivers[property - 1](1, *WorkingMolecule, method, report);
        if (result != 0) return result & 0x7F;
        return ChooseAnswer(property, method, value, error);
    }
    // Properties 4 to 11 have no derived answers, so methods up to 8 are refused before the driver
    // runs.
    if (method <= 8) return 8;
    if (Estimators.EstimateJobackProperties(1, *WorkingMolecule, method, report) != 0) return 1;
    const MethodResult& entry = EstimationResults->Entries[JobackEntry(property)];
    if (!entry.Present) return 2;
    value = static_cast<double>(entry.Value.Value());
    error = static_cast<double>(entry.StdError.Value());
    return 0;
}

int32_t DatabaseValue(uint8_t property, uint8_t method, double& value, double& error)
{
    if (!PropertyDatabase) return 7;
    int32_t slot = -1;
    // Set up before NewSlot so that the returns below, and an exception, free the slot.
    SlotScope slotScope(slot);
    if (FoundRecords->NewSlot(slot) != 0) return 1;
    const int32_t structureNumber = LookUp();
    if (structureNumber < 0) return 6;
    LastErrorCode = 0;
    std::string report;
    try {
        SearchDatabaseRecords(*PropertyDatabase, 0, *WorkingMolecule, *FoundRecords, report, slot,
                              ReportFieldSet, structureNumber, 1);
    } catch (const EDBError&) {
        // A damaged value record adds nothing.
    }
    // 6 means that the structure or its records were not found, 8 that there are records but no
    // usable value for this property.
    if (FoundRecords->GetItemCount(slot) == 0) return 6;
    // Must precede the lookup, since method 9 searches for the items appended here.
    AddDatabaseAverages(*FoundRecords, slot);
    const uint8_t found = method == 9 ? FindAveragedValue(*FoundRecords, slot, property, value, error)
                                      : FindDatabaseValue(*FoundRecords, slot, property, value, error);
    return found == 0 ? 0 : 8;
}
} // namespace

bool InitLibraryState(const char* path)
{
    std::string folder = path ? path : "";
    for (char& c : folder)
        if (c == '/') c = '\\';
    const size_t cut = folder.find_last_of("\\:");
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    DataDirectory = folder;
    ReportFieldSet = kDefaultFieldSet;
    try {
        WorkingMolecule = std::make_unique<CDrawAction>();
        // Closes a database left from an earlier initialisation before a new one is opened.
        PropertyDatabase.reset();
        bool opened = false;
        if (DatabaseFileExists(DataDirectory + kDatabaseBaseName + ".COD")) {
            PropertyDatabase = std::make_unique<CDBBaseProc>(DataDirectory, kDatabaseBaseName);
            opened = true;
        }
        HenryOutputUnit = 3;
        ReportIndent.clear();
        return opened;
    } catch (...) {
        ReleaseLibraryState();
        throw;
    }
}

void ReleaseLibraryState()
{
    PropertyDatabase.reset();
    WorkingMolecule.reset();
}

int32_t InitLibrary(const char* path)
{
    // Dropped first so that Ready returns false if the initialisation below throws.
    FoundRecords.reset();
    const bool opened = InitLibraryState(path);
    FoundRecords = std::make_unique<CDBVector>();
    EstimationTemperature = Real6::From(298.15L);
    // 1 tells only that no database was opened; the molecule and the slots exist, so Ready still
    // returns true.
    return opened ? 0 : 1;
}

void DestroyLibrary()
{
    FoundRecords.reset();
    ReleaseLibraryState();
}

int32_t ReadStructure(const char* text)
{
    CDrawAction& molecule = *WorkingMolecule;
    molecule.DelAllAtoms();
    if (molecule.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text)) {
        // Ring perception and the canonical code hold 100 atoms.
        if (molecule.AllocatedAtoms >= kMaxQueryAtoms) return 7;
        // Runs only within the atom limit; too large a structure returns above, its atoms staying
        // until the caller's scope clears them.
        molecule.Rozklad();
    }
    if (molecule.MoleculeCount == 0) return 7;
    return molecule.MoleculeCount > 1 ? 9 : 0;
}

int32_t CalculateProperty(const char* text, uint8_t property, uint8_t method, double& value, double& error)
{
    value = 0;
    error = 0;
    if (!UsableText(text)) return 7;
    // An unknown property or method.
    if (property < 1 || property > 11 || method < 1 || method > 17) return 8;
    if (!Ready() || !EstimationResults) return 7;
    WorkingMoleculeScope scope;
    if (const int32_t status = ReadStructure(text)) return status;
    // With several measured values, status 8 comes with the last value still in place, as
    // FindDatabaseValue leaves it.
    if (method == 9 || method == 10) return DatabaseValue(property, method, value, error);
    const int32_t status = EstimateByMethod(property, method, value, error);
    if (status != 0) value = error = 0;
    return status;
}

int32_t RunFullQuery(const char* text, int32_t& slot, std::string& report)
{
    WorkingMoleculeScope scope;
    slot = -1;
    if (const int32_t status = ReadStructure(text)) return status;
    // Opened only once the structure is accepted, so the refusals above leave slot at -1.
    if (const int result = FoundRecords->NewSlot(slot)) return result & 0x7F;
    // Without a database the structure is simply not found.
    const int32_t structureNumber = LookUp();
    if (structureNumber >= 0) {
        LastErrorCode = 0;
        try {
            SearchDatabaseRecords(*PropertyDatabase, 0, *WorkingMolecule, *FoundRecords, report, slot,
                                  ReportFieldSet, structureNumber, 1);
        } catch (...) {
        }
        // Averages are appended before the estimates, which could otherwise be counted as measured
        // values.
        if (FoundRecords->GetItemCount(slot) > 0) AddDatabaseAverages(*FoundRecords, slot);
    }
    try {
        Estimators.CollectEstimatedResults(*WorkingMolecule, slot, report);
    } catch (...) {
    }
    // QueryRequestFull reads the text back from the slot, so it must be stored before the return.
    FoundRecords->SetReportText(slot, report);
    if (FoundRecords->GetItemCount(slot) > 0) return 0;
    FoundRecords->ReleaseSlot(slot);
    return 1;
}

int32_t QueryRequestFull(const char* text, char** records, char** report)
{
    if (!UsableText(text)) return 7;
    if (!Ready()) return 1;
    int32_t slot = -1;
    SlotScope slotScope(slot);
    std::string reportText;
    int32_t status = RunFullQuery(text, slot, reportText);
    if (status != 0) return status;
    try {
        // Both answers are taken from the slot before slotScope frees it on return.
        status = ComposeAnswerRecords(FoundRecords.get(), slot, records);
    } catch (...) {
        status = 1;
    }
    try {
        // A failed report copy does not change the status, so the records can still be delivered.
        CopyReport(FoundRecords->GetReportText(slot), report);
    } catch (...) {
    }
    return status;
}

int32_t GenerateFullReport(const char* text, char** report)
{
    if (!UsableText(text)) return 7;
    if (!Ready()) return 1;
    WorkingMoleculeScope scope;
    std::string reportText;
    if (const int32_t status = ReadStructure(text)) return status;
    const int32_t structureNumber = LookUp();
    if (structureNumber >= 0) {
        LastErrorCode = 0;
        try {
            BuildDatabaseReport(*PropertyDatabase, 0, *WorkingMolecule, reportText, ReportFieldSet,
                                structureNumber, 1);
        } catch (const EDBError&) {
            // A damaged value record leaves the report without the database part.
        }
    }
    // The drivers share one text and their return codes are not read; only a text that is still
    // empty ends the request with 8.
    Estimators.EstimateLogP(1, *WorkingMolecule, 18, reportText);
    Estimators.EstimateMolarRefractivity(1, *WorkingMolecule, 18, reportText);
    Estimators.EstimateHenryConstant(1, *WorkingMolecule, 18, reportText);
    Estimators.EstimateJobackProperties(1, *WorkingMolecule, 18, reportText);
    if (reportText.empty()) return 8;
    CopyReport(reportText, report);
    return 0;
}

} // namespace propengine
