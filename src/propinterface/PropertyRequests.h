// Requests of the request interface: a structure posted as molfile text
// becomes a handle with the result, catalogue and pair records of the
// estimation library's answer; single properties and reports without a
// request. Statuses of the estimation library come back offset by
// kLibraryStatusBase, apart from the interface's own 1, 4 and 5.
#pragma once

#include "propinterface/PropertyRecords.h"

#include <fstream>
#include <istream>
#include <string>
#include <vector>

namespace propinterface {

constexpr size_t kAnswerBufferSize = 20000;
constexpr size_t kMaxAnswerField = 999;
constexpr int kLibraryStatusBase = 100;
// The longest molfile text read from a client's stream (far above the 2000
// atoms the estimation library reads); a longer one is refused with 1.
constexpr size_t kMaxMolfileText = size_t(1) << 20;

// One entry of an answer: kind, property, method, value, error and the texts
// description, unit, reference, property name and condition.
struct AnswerEntry {
    int32_t Kind = 0, Property = 0, Method = 0;
    double Value = 0, Error = 0;
    std::string Texts[5];
};

// Reads the fields of an answer (each ended by 0x1E): false when a field is
// longer than kMaxAnswerField or the answer has fewer fields than it announces.
bool ParseAnswer(const std::string& answer, std::vector<AnswerEntry>& entries);

int PostRequestFull(std::istream* molfile, int* handle);
int PostRequestShort(std::istream* molfile, RecordList<PropertyMethodPair>* wanted, int* handle);
int QueryRequestFull(int handle, RecordList<PropertyResult>** results);
int QueryRequestShort(int handle, RecordList<PropertyMethodPair>* wanted,
                      RecordList<PropertyResult>** results);
int CancelRequest(int handle);
int RequestValidity(int handle);
int LiveRequests();
int CalculateProperty(std::istream* molfile, int property, int method, double* value, double* error);
int ReportFromMolfile(std::istream* molfile, std::ofstream* report);
int ReportFromHandle(int handle, std::ofstream* report);
int CatalogShort(RecordList<PropertyMethodPair>** catalog);
int CatalogFull(RecordList<PropertyCatalogEntry>** catalog);
int CatalogShortFromHandle(int handle, RecordList<PropertyMethodPair>** catalog);
int CatalogFullFromHandle(int handle, RecordList<PropertyCatalogEntry>** catalog);

} // namespace propinterface
