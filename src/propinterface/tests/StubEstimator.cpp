// A stand-in for the property estimation library in the request interface's
// tests: its five exports answer what the test set through Stub_Set, and it
// keeps the last molfile text and the number of initialisations and releases.
#include <cstring>
#include <string>

#ifdef _WIN32
#define STUB_EXPORT extern "C" __declspec(dllexport)
#else
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
struct StubState {
    int initStatus = 0;
    int status = 0;
    std::string answer;
    std::string report;
    std::string lastMolfile;
    int inits = 0;
    int destroys = 0;
};
StubState stub;

void Copy(const std::string& text, char** buffer) {
    if (buffer && *buffer) std::memcpy(*buffer, text.c_str(), text.size() + 1);
}
} // namespace

STUB_EXPORT void Stub_Set(int initStatus, int status, const char* answer, const char* report) {
    stub.initStatus = initStatus;
    stub.status = status;
    stub.answer = answer ? answer : "";
    stub.report = report ? report : "";
}

STUB_EXPORT const char* Stub_LastMolfile() {
    return stub.lastMolfile.c_str();
}
STUB_EXPORT int Stub_Inits() {
    return stub.inits;
}
STUB_EXPORT int Stub_Destroys() {
    return stub.destroys;
}

STUB_EXPORT int Vorel_DLLInit(const char*) {
    ++stub.inits;
    return stub.initStatus;
}

STUB_EXPORT void Vorel_DLLDestroy() {
    ++stub.destroys;
}

STUB_EXPORT int Vorel_QP_CalculateProperty(const char* molfile, unsigned char property, unsigned char method,
                                           double* value, double* error) {
    stub.lastMolfile = molfile;
    *value = property + method / 100.0;
    *error = 0.5;
    return stub.status;
}

STUB_EXPORT int Vorel_QP_GenerateFullReport_FromMolecule(const char* molfile, char** report) {
    stub.lastMolfile = molfile;
    if (stub.status == 0) Copy(stub.report, report);
    return stub.status;
}

STUB_EXPORT int Vorel_QP_QueryRequest_Full_FromMolecule(const char* molfile, char** answer, char** report) {
    stub.lastMolfile = molfile;
    if (stub.status != 0) return stub.status;
    // An answer as long as the buffer, with no room for its NUL, is cut to the buffer.
    if (answer && *answer) {
        const size_t n = stub.answer.size() < 20000 ? stub.answer.size() + 1 : 20000;
        std::memcpy(*answer, stub.answer.c_str(), n);
    }
    Copy(stub.report, report);
    return 0;
}
