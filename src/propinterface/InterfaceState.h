// The module-wide state of the request interface: the estimation library bound
// by path with its five entry points, the request table and the two static
// catalogues; binding and release.
#pragma once

#include "propinterface/PropertyRecords.h"

#include <cstdint>
#include <memory>

namespace propinterface {

// The entry points of the estimation library, resolved by name.
struct EstimationLibrary {
    void* Module = nullptr;
    int (*Init)(const char*) = nullptr;
    void (*Destroy)() = nullptr;
    int (*Calculate)(const char*, unsigned char, unsigned char, double*, double*) = nullptr;
    int (*Report)(const char*, char**) = nullptr;
    int (*Query)(const char*, char**, char**) = nullptr;
};

// The live requests under their handles. Handles only grow, so a handle of a
// cancelled request never names a later one; a cancelled request leaves the
// table.
class RequestTable {
public:
    // Stores the request; its new handle.
    int32_t Add(std::unique_ptr<RequestData> data);
    RequestData* Find(int32_t handle);
    bool Cancel(int32_t handle);
    int32_t Count() const { return static_cast<int32_t>(m_rows.Count()); }
    RecordList<PropertyRequest>* List() { return m_rows.List(); }

private:
    OwnedRecordList<PropertyRequest> m_rows;
    std::vector<std::unique_ptr<RequestData>> m_data; // beside m_rows, same order
};

struct InterfaceState {
    EstimationLibrary Library;
    std::unique_ptr<RequestTable> Requests;
    std::unique_ptr<OwnedRecordList<PropertyMethodPair>> ShortCatalog;
    std::unique_ptr<OwnedRecordList<PropertyCatalogEntry>> FullCatalog;
};

extern InterfaceState State;

// 0 ready; 1 already bound, not loadable or an export missing; otherwise the
// status of the library's initialisation (the library then stays bound). A
// library without its database (status 1) still serves requests.
int BindInterface(const char* libraryPath);
void CloseInterface();

// The 38 (property, method) pairs and catalogue entries, in catalogue order.
void FillShortCatalog(OwnedRecordList<PropertyMethodPair>& catalog);
void FillFullCatalog(OwnedRecordList<PropertyCatalogEntry>& catalog);

} // namespace propinterface
