// The exported functions of vh_inter. No exception leaves them: a failure
// inside answers 1 (5 for the handle checks, 0 requests for the count).
#include "propinterface/vh_inter.h"

#include "propinterface/InterfaceState.h"
#include "propinterface/PropertyRequests.h"

using namespace propinterface;

namespace {
// The call runs before Guarded returns, so the lambdas may capture the arguments by reference.
// Whatever the call wrote through the caller's pointers before it threw stays written; only the
// return value reports the failure.
template <typename Call> int Guarded(int failure, Call call) {
    try {
        return call();
    } catch (...) {
        return failure;
    }
}
} // namespace

extern "C" {

// The second parameter is accepted but not used. Status 1 also comes back for a library bound
// without its database, which still serves requests, so 1 does not always mean that nothing was
// bound.
int VH_INTER_CALL dll_init2(const char* libraryPath, const char*) {
    return Guarded(1, [&] { return BindInterface(libraryPath); });
}

// Passes the path twice only to fill the unused second parameter.
int VH_INTER_CALL dll_init(const char* libraryPath) {
    return dll_init2(libraryPath, libraryPath);
}

// Guarded needs a result to return, hence the 0, which is dropped: the caller is not told of a
// failure while closing.
void VH_INTER_CALL dll_close(void) {
    Guarded(0, [] {
        CloseInterface();
        return 0;
    });
}

// Null until BindInterface has created the request table, and again after dll_close. The list
// belongs to that table, so a pointer obtained here must not be used once the interface is closed.
RecordList<PropertyRequest>* VH_INTER_CALL dll_pointer_DB(void) {
    return State.Requests ? State.Requests->List() : nullptr;
}

int VH_INTER_CALL QP_PostRequest_full(std::istream* molfile, int* handle) {
    return Guarded(1, [&] { return PostRequestFull(molfile, handle); });
}

int VH_INTER_CALL QP_PostRequest_short(std::istream* molfile, RecordList<PropertyMethodPair>* wanted,
                                       int* handle) {
    return Guarded(1, [&] { return PostRequestShort(molfile, wanted, handle); });
}

int VH_INTER_CALL QP_QueryRequest_full(int handle, RecordList<PropertyResult>** results) {
    return Guarded(1, [&] { return QueryRequestFull(handle, results); });
}

int VH_INTER_CALL QP_QueryRequest_short(int handle, RecordList<PropertyMethodPair>* wanted,
                                        RecordList<PropertyResult>** results) {
    return Guarded(1, [&] { return QueryRequestShort(handle, wanted, results); });
}

int VH_INTER_CALL QP_CancelRequest(int handle) {
    return Guarded(5, [&] { return CancelRequest(handle); });
}

int VH_INTER_CALL QP_isRequestValid(int handle) {
    return Guarded(5, [&] { return RequestValidity(handle); });
}

int VH_INTER_CALL QP_NrHandles(void) {
    return LiveRequests();
}

int VH_INTER_CALL QP_CalculateProperty(std::istream* molfile, int property, int method, double* value,
                                       double* error) {
    return Guarded(1, [&] { return CalculateProperty(molfile, property, method, value, error); });
}

int VH_INTER_CALL QP_GenerateFullReport_from_mol(std::istream* molfile, std::ofstream* report) {
    return Guarded(1, [&] { return ReportFromMolfile(molfile, report); });
}

int VH_INTER_CALL QP_GenerateFullReport_from_handle(int handle, std::ofstream* report) {
    return Guarded(1, [&] { return ReportFromHandle(handle, report); });
}

int VH_INTER_CALL QP_Catalog_short(RecordList<PropertyMethodPair>** catalog) {
    return Guarded(1, [&] { return CatalogShort(catalog); });
}

int VH_INTER_CALL QP_Catalog_full(RecordList<PropertyCatalogEntry>** catalog) {
    return Guarded(1, [&] { return CatalogFull(catalog); });
}

int VH_INTER_CALL QP_Catalog_short_from_handle(int handle, RecordList<PropertyMethodPair>** catalog) {
    return Guarded(1, [&] { return CatalogShortFromHandle(handle, catalog); });
}

int VH_INTER_CALL QP_Catalog_full_from_handle(int handle, RecordList<PropertyCatalogEntry>** catalog) {
    return Guarded(1, [&] { return CatalogFullFromHandle(handle, catalog); });
}
}
