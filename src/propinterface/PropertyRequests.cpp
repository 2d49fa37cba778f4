/*
 * Turns molfile text into a query of the bound estimation library, and the library's answer into
 * records reached through a handle. A post runs ReadText, RunQuery and ParseAnswer in turn, fills
 * a RequestData through AddEntry and moves it into the table in State.Requests, where the later
 * calls find it by handle. Single calculations and reports from a molfile use the library without
 * making a request. Posting needs both a bound library and a table, while lookups by handle need
 * the table alone.
 */
#include "propinterface/PropertyRequests.h"

#include "propinterface/InterfaceState.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>

namespace propinterface {

namespace {
// Ends each field rather than separating two, so the last field needs one as well.
constexpr char kFieldEnd = '\x1E';

// Keeps the library's statuses apart from the interface's own: 7 becomes 107, while 0 stays 0 as
// success.
int LibraryStatus(int status) {
    return status == 0 ? 0 : kLibraryStatusBase + status;
}

// Tells only that a module is loaded; the posting functions test the request table separately.
bool Bound() {
    return State.Library.Module != nullptr;
}

// Every character the stream delivers until its end or a failure; false,
// with the reading stopped, when the text grows beyond kMaxMolfileText.
bool ReadText(std::istream* in, std::string& text) {
    text.clear();
    // No stream counts as an empty text, not as a failure.
    if (!in) return true;
    char c;
    while (in->get(c)) {
        // Tested before the character is added, so a text of exactly kMaxMolfileText (1048576)
        // characters passes and one more is refused.
        if (text.size() == kMaxMolfileText) return false;
        text += c;
    }
    return true;
}

// A zero-filled buffer of the size the library writes into; its text, or
// false when the library left no NUL inside it.
struct AnswerBuffer {
    std::vector<char> bytes = std::vector<char>(kAnswerBufferSize, '\0');
    // The library is given the address of this pointer, which refers to the storage of bytes. It
    // is declared after bytes because members are initialised in order, and a copy of the struct
    // would still point into the source's storage.
    char* pointer = bytes.data();
    bool Text(std::string& text) const {
        // The search is bounded by the buffer, so 20000 bytes without a NUL give false instead of
        // a read past the end.
        const void* end = std::memchr(bytes.data(), '\0', bytes.size());
        if (!end) return false;
        text.assign(bytes.data(), static_cast<const char*>(end));
        return true;
    }
};

// Needed because std::from_chars accepts neither leading blanks nor a plus sign, and the library's
// numbers can look like " 1.23". The cast matters since isspace is undefined for negative values.
const char* SkipBlanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// As the C library's atoi and atof, independent of the locale.
int32_t IntegerOf(const std::string& field) {
    const char* p = SkipBlanks(field.c_str());
    if (*p == '+') ++p;
    // std::from_chars leaves the value alone when it fails, so an empty, non-numeric or
    // out-of-range field reads as 0. Characters after the number are ignored.
    int32_t value = 0;
    std::from_chars(p, field.c_str() + field.size(), value);
    return value;
}

double RealOf(const std::string& field) {
    const char* p = SkipBlanks(field.c_str());
    if (*p == '+') ++p;
    double value = 0;
    std::from_chars(p, field.c_str() + field.size(), value);
    return value;
}

// Adds one record to each of the three lists, so their counts stay equal; QueryRequestShort relies
// on the count of Pairs. Each Keep makes a new copy, so result and catalogue records share no
// text.
void AddEntry(RequestData& data, const AnswerEntry& e) {
    data.Results.Add({e.Kind, e.Property, e.Method, 0, e.Value, e.Error, data.Keep(e.Texts[0]),
                      data.Keep(e.Texts[1]), data.Keep(e.Texts[2]), nullptr});
    // Name and condition come last in the answer but not in the record, hence the text order 3, 0,
    // 1, 4, 2.
    data.Catalogue.Add({e.Property, e.Method, data.Keep(e.Texts[3]), data.Keep(e.Texts[0]),
                        data.Keep(e.Texts[1]), data.Keep(e.Texts[4]), data.Keep(e.Texts[2])});
    data.Pairs.Add({e.Property, e.Method});
}

// Runs the full query of the library on the posted text: its status (mapped),
// 1 for an answer that cannot be read.
int RunQuery(const std::string& text, std::vector<AnswerEntry>& entries, std::string& report) {
    AnswerBuffer answer, reportBuffer;
    const int status = State.Library.Query(text.c_str(), &answer.pointer, &reportBuffer.pointer);
    // A failed query ends here, before either buffer is read.
    if (status != 0) return LibraryStatus(status);
    std::string answerText;
    if (!answer.Text(answerText) || !reportBuffer.Text(report)) return 1;
    return ParseAnswer(answerText, entries) ? 0 : 1;
}

// Copies the client's half-open range First to Last. A null list, a null First or a reversed range
// gives no pairs.
std::vector<PropertyMethodPair> Wanted(RecordList<PropertyMethodPair>* wanted) {
    if (!wanted || !wanted->First || wanted->Last < wanted->First) return {};
    return std::vector<PropertyMethodPair>(wanted->First, wanted->Last);
}

bool SamePair(const PropertyMethodPair& a, int32_t property, int32_t method) {
    return a.Property == property && a.Method == method;
}

// Null also when there is no table, as before initialisation or after closing, so callers need a
// single test.
RequestData* FindRequest(int handle) {
    return State.Requests ? State.Requests->Find(handle) : nullptr;
}

bool Usable(std::ofstream* out) {
    return out && out->is_open() && !out->bad();
}
} // namespace

bool ParseAnswer(const std::string& answer, std::vector<AnswerEntry>& entries) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = answer.find(kFieldEnd, start)) != std::string::npos; start = end + 1) {
        // A field of 999 characters passes, one of 1000 refuses the whole answer.
        if (end - start > kMaxAnswerField) return false;
        fields.push_back(answer.substr(start, end - start));
    }
    if (fields.empty()) return false;
    const int32_t n = IntegerOf(fields[0]);
    // Dividing the field count avoids an overflow from multiplying an announced n by ten. With the
    // fields "2" and "0", (2 - 1) / 10 is 0, so n = 2 is refused. Surplus fields are ignored.
    if (n < 0 || static_cast<size_t>(n) > (fields.size() - 1) / 10) return false;
    // Cleared only after the checks, so a refused answer leaves the caller's entries as they were.
    entries.clear();
    for (int32_t i = 0; i < n; ++i) {
        // Field 0 is the count, so entry 0 takes fields 1 to 10 and entry 1 takes fields 11 to 20.
        const std::string* f = &fields[1 + 10 * static_cast<size_t>(i)];
        AnswerEntry e;
        e.Kind = IntegerOf(f[0]);
        e.Property = IntegerOf(f[1]);
        e.Method = IntegerOf(f[2]);
        e.Value = RealOf(f[3]);
        e.Error = RealOf(f[4]);
        for (int t = 0; t < 5; ++t)
            e.Texts[t] = f[5 + t];
        entries.push_back(std::move(e));
    }
    return true;
}

// Writes the handle only on success; on a failure the caller's value stays.
int PostRequestFull(std::istream* molfile, int* handle) {
    std::string text;
    if (!ReadText(molfile, text) || !Bound() || !State.Requests || !handle) return 1;
    std::vector<AnswerEntry> entries;
    auto data = std::make_unique<RequestData>();
    if (const int status = RunQuery(text, entries, data->Report)) return status;
    // An answer with no entries is well formed for ParseAnswer but makes no request.
    if (entries.empty()) return 1;
    for (const AnswerEntry& e : entries)
        AddEntry(*data, e);
    data->Molfile = text;
    *handle = State.Requests->Add(std::move(data));
    return 0;
}

// Unlike PostRequestFull, sets the handle to 0 at the start, so a caller can tell a partial match
// from no request at all.
int PostRequestShort(std::istream* molfile, RecordList<PropertyMethodPair>* wanted, int* handle) {
    if (handle) *handle = 0;
    const std::vector<PropertyMethodPair> pairs = Wanted(wanted);
    std::string text;
    if (!ReadText(molfile, text) || !Bound() || !State.Requests || !handle) return 1;
    std::vector<AnswerEntry> entries;
    auto data = std::make_unique<RequestData>();
    if (const int status = RunQuery(text, entries, data->Report)) return status;
    size_t matches = 0;
    for (const AnswerEntry& e : entries)
        for (const PropertyMethodPair& p : pairs)
            if (SamePair(p, e.Property, e.Method)) {
                AddEntry(*data, e);
                // Counts matches of entry and wanted pair, so a pair wanted twice adds its entry
                // twice and counts twice.
                ++matches;
            }
    if (matches == 0) return 1;
    data->Molfile = text;
    *handle = State.Requests->Add(std::move(data));
    // A partial match returns 1 although the request was made and the handle is set. Wanting
    // (4,14) and (2,11) from an answer with only the first gives one match for two pairs; the
    // caller still has a request to cancel.
    return matches == pairs.size() ? 0 : 1;
}

int QueryRequestFull(int handle, RecordList<PropertyResult>** results) {
    RequestData* data = FindRequest(handle);
    if (!data || !results) return 1;
    *results = data->Results.List();
    return 0;
}

// Checks that the wanted pairs fit the request, in any order, then gives out the whole result list
// in the request's own order.
int QueryRequestShort(int handle, RecordList<PropertyMethodPair>* wanted,
                      RecordList<PropertyResult>** results) {
    RequestData* data = FindRequest(handle);
    const std::vector<PropertyMethodPair> pairs = Wanted(wanted);
    if (!data || !results || pairs.size() != data->Pairs.Count()) return 1;
    for (const PropertyMethodPair& p : pairs) {
        bool found = false;
        for (const PropertyMethodPair& q : data->Pairs.Items())
            found = found || SamePair(q, p.Property, p.Method);
        if (!found) return 1;
    }
    *results = data->Results.List();
    return 0;
}

int CancelRequest(int handle) {
    return State.Requests && State.Requests->Cancel(handle) ? 0 : 5;
}

int RequestValidity(int handle) {
    return FindRequest(handle) ? 4 : 5;
}

int LiveRequests() {
    return State.Requests ? State.Requests->Count() : 0;
}

// Gives the library's value for one property without making a request. Property 260 would become 4
// as a byte, so such ids are replaced by 0. A null or already failed stream is passed on as an
// empty text.
int CalculateProperty(std::istream* molfile, int property, int method, double* value, double* error) {
    std::string text;
    if ((molfile && *molfile && !ReadText(molfile, text)) || !Bound()) return 1;
    // Ids beyond a byte would wrap into valid ones: pass 0, which the library refuses.
    auto id = [](int v) { return static_cast<unsigned char>(v >= 0 && v <= 255 ? v : 0); };
    double v = 0, e = 0;
    const int status = State.Library.Calculate(text.c_str(), id(property), id(method), &v, &e);
    // Either output may be null. Both are written even when the status is not 0, and stay 0 unless
    // the library sets them.
    if (value) *value = v;
    if (error) *error = e;
    return LibraryStatus(status);
}

int ReportFromMolfile(std::istream* molfile, std::ofstream* report) {
    std::string text;
    if (!ReadText(molfile, text) || !Bound()) return 1;
    AnswerBuffer buffer;
    const int status = State.Library.Report(text.c_str(), &buffer.pointer);
    if (status != 0) return LibraryStatus(status);
    std::string reportText;
    if (!buffer.Text(reportText)) return 1;
    // A stream that cannot be written is skipped and the call still returns 0; ReportFromHandle
    // returns 1 in that case.
    if (Usable(report)) report->write(reportText.data(), static_cast<std::streamsize>(reportText.size()));
    return 0;
}

int ReportFromHandle(int handle, std::ofstream* report) {
    RequestData* data = FindRequest(handle);
    if (!data || data->Report.empty() || !Usable(report)) return 1;
    report->write(data->Report.data(), static_cast<std::streamsize>(data->Report.size()));
    return 0;
}

int CatalogShort(RecordList<PropertyMethodPair>** catalog) {
    if (!State.ShortCatalog || !catalog) return 1;
    *catalog = State.ShortCatalog->List();
    return 0;
}

int CatalogFull(RecordList<PropertyCatalogEntry>** catalog) {
    if (!State.FullCatalog || !catalog) return 1;
    // Filled on the first call. The test of the count keeps later calls from appending the rows
    // again, so they return the same list unchanged.
    if (State.FullCatalog->Count() == 0) FillFullCatalog(*State.FullCatalog);
    *catalog = State.FullCatalog->List();
    return 0;
}

int CatalogShortFromHandle(int handle, RecordList<PropertyMethodPair>** catalog) {
    RequestData* data = FindRequest(handle);
    if (!data || !catalog) return 1;
    *catalog = data->Pairs.List();
    return 0;
}

int CatalogFullFromHandle(int handle, RecordList<PropertyCatalogEntry>** catalog) {
    RequestData* data = FindRequest(handle);
    if (!data || !catalog) return 1;
    *catalog = data->Catalogue.List();
    return 0;
}

} // namespace propinterface
