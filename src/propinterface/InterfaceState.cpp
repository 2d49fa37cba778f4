/*
 * Binds the estimation library by path and keeps its entry points, the request table and the
 * catalogues in the global State. BindInterface fills that state and CloseInterface releases it,
 * after which another bind is possible. The handle counter lies outside State and survives a
 * close, so handles stay unique across rebinds.
 */
#include "propinterface/InterfaceState.h"

#include "core/host/dynlib.h"

#include <algorithm>

namespace propinterface {

InterfaceState State;

namespace {
// The last handle given out in this process.
int32_t LastHandle = 0;
// The initialisation status of the estimation library without its database.
constexpr int kDatabaseMissing = 1;

// The result lets BindInterface chain the lookups with &&, so the first missing name ends the
// search.
template <typename F> bool Resolve(void* module, const char* name, F& entry) {
    entry = reinterpret_cast<F>(host::FindDynamicSymbol(module, name));
    return entry != nullptr;
}
} // namespace

// The row only borrows pointers into the request data. The data stays at its heap address when the
// unique_ptr moves into m_data, so those pointers remain valid as long as the entry exists. Both
// containers grow together, which keeps their indices equal.
int32_t RequestTable::Add(std::unique_ptr<RequestData> data) {
    PropertyRequest row{};
    row.Handle = ++LastHandle;
    row.Molfile = data->Molfile.c_str();
    row.Pairs = data->Pairs.List();
    row.Catalogue = data->Catalogue.List();
    row.Results = data->Results.List();
    row.Report = data->Report.c_str();
    m_data.push_back(std::move(data));
    m_rows.Add(row);
    return row.Handle;
}

RequestData* RequestTable::Find(int32_t handle) {
    // The counter is raised before use, so the first handle is 1 and zero is never issued.
    if (handle <= 0) return nullptr;
    const std::vector<PropertyRequest>& rows = m_rows.Items();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Handle == handle) return m_data[i].get();
    return nullptr;
}

bool RequestTable::Cancel(int32_t handle) {
    RequestData* data = Find(handle);
    if (!data) return false;
    // The data pointer was found while the indices still matched. The row goes first because it
    // points into the data that the next line destroys.
    m_rows.RemoveIf([handle](const PropertyRequest& row) { return row.Handle == handle; });
    std::erase_if(m_data, [data](const std::unique_ptr<RequestData>& d) { return d.get() == data; });
    return true;
}

int BindInterface(const char* libraryPath) {
    if (State.Library.Module) return 1;
    void* module = host::LoadDynamicLibrary(libraryPath);
    if (!module) return 1;
    EstimationLibrary library;
    library.Module = module;
    const bool complete = Resolve(module, "Vorel_DLLInit", library.Init) &&
                          Resolve(module, "Vorel_DLLDestroy", library.Destroy) &&
                          Resolve(module, "Vorel_QP_CalculateProperty", library.Calculate) &&
                          Resolve(module, "Vorel_QP_GenerateFullReport_FromMolecule", library.Report) &&
                          Resolve(module, "Vorel_QP_QueryRequest_Full_FromMolecule", library.Query);
    if (!complete) {
        host::FreeDynamicLibrary(module);
        return 1;
    }
    // Stored before the initialisation, so CloseInterface can release the library even when Init
    // reports an error. Until then a further bind returns 1.
    State.Library = library;
    // 1 says that the property database is missing: the estimation methods
    // still answer, so the requests are served; other statuses leave the
    // interface unusable until it is closed.
    const int status = library.Init(libraryPath);
    if (status != 0 && status != kDatabaseMissing) return status;
    if (!State.Requests) State.Requests = std::make_unique<RequestTable>();
    if (!State.ShortCatalog) {
        State.ShortCatalog = std::make_unique<OwnedRecordList<PropertyMethodPair>>();
        FillShortCatalog(*State.ShortCatalog);
    }
    // Only created here, not filled, unlike the short catalogue above.
    if (!State.FullCatalog) State.FullCatalog = std::make_unique<OwnedRecordList<PropertyCatalogEntry>>();
    return status;
}

void CloseInterface() {
    if (State.Library.Module) {
        // Destroy is code inside the module, so it must run before the module is unloaded.
        // Clearing the entry points afterwards makes a second close harmless and a new bind
        // possible.
        State.Library.Destroy();
        host::FreeDynamicLibrary(State.Library.Module);
        State.Library = EstimationLibrary{};
    }
    State.Requests.reset();
    State.ShortCatalog.reset();
    State.FullCatalog.reset();
}

} // namespace propinterface
