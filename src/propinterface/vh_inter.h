/* The exported functions of the property request interface: C calling
   convention. Molfile text comes from the client's input stream, reports go to
   its file output stream; result, pair and catalogue records are read in place
   through list objects that stay valid until the request is cancelled or the
   interface is closed. */
#pragma once

#include "propinterface/PropertyRecords.h"

#include <fstream>
#include <istream>

#ifdef _WIN32
#define VH_INTER_CALL __cdecl
#else
#define VH_INTER_CALL
#endif

extern "C" {

int VH_INTER_CALL dll_init2(const char* libraryPath, const char* dataDirectory);
int VH_INTER_CALL dll_init(const char* libraryPath);
void VH_INTER_CALL dll_close(void);
propinterface::RecordList<propinterface::PropertyRequest>* VH_INTER_CALL dll_pointer_DB(void);

int VH_INTER_CALL QP_PostRequest_full(std::istream* molfile, int* handle);
int VH_INTER_CALL QP_PostRequest_short(std::istream* molfile,
                                       propinterface::RecordList<propinterface::PropertyMethodPair>* wanted,
                                       int* handle);
int VH_INTER_CALL QP_QueryRequest_full(int handle,
                                       propinterface::RecordList<propinterface::PropertyResult>** results);
int VH_INTER_CALL QP_QueryRequest_short(int handle,
                                        propinterface::RecordList<propinterface::PropertyMethodPair>* wanted,
                                        propinterface::RecordList<propinterface::PropertyResult>** results);
int VH_INTER_CALL QP_CancelRequest(int handle);
int VH_INTER_CALL QP_isRequestValid(int handle);
int VH_INTER_CALL QP_NrHandles(void);
int VH_INTER_CALL QP_CalculateProperty(std::istream* molfile, int property, int method, double* value,
                                       double* error);
int VH_INTER_CALL QP_GenerateFullReport_from_mol(std::istream* molfile, std::ofstream* report);
int VH_INTER_CALL QP_GenerateFullReport_from_handle(int handle, std::ofstream* report);

int VH_INTER_CALL QP_Catalog_short(propinterface::RecordList<propinterface::PropertyMethodPair>** catalog);
int VH_INTER_CALL QP_Catalog_full(propinterface::RecordList<propinterface::PropertyCatalogEntry>** catalog);
int VH_INTER_CALL QP_Catalog_short_from_handle(
    int handle, propinterface::RecordList<propinterface::PropertyMethodPair>** catalog);
int VH_INTER_CALL QP_Catalog_full_from_handle(
    int handle, propinterface::RecordList<propinterface::PropertyCatalogEntry>** catalog);
}
