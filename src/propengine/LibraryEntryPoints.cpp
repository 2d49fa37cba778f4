// The exported functions of the property library. No exception leaves them:
// a failure inside becomes the status that each function gives for it.
#include "propengine/Tesmadin.h"

#include "propengine/AtomTypes.h"
#include "propengine/RequestFlow.h"

namespace {

// Load of the library: the tables it allocates for its lifetime. Their holders
// free them when the library unloads; releasing them here as well would run in
// an order across files that nothing fixes, after a holder may already be gone,
// and free them twice.
struct LibraryLifetime {
    LibraryLifetime() { propengine::LoadTypeTables(); }
};
const LibraryLifetime kLibraryLifetime;

constexpr int kStatusInitFailed = 2;
constexpr int kStatusFailure = 1;
constexpr int kStatusCalculationFailure = 7;

} // namespace

extern "C" {

int TESMADIN_CALL Vorel_DLLInit(const char* libraryPath)
{
    try {
        return propengine::InitLibrary(libraryPath);
    } catch (...) {
        return kStatusInitFailed;
    }
}

void TESMADIN_CALL Vorel_DLLDestroy(void)
{
    try {
        propengine::DestroyLibrary();
    } catch (...) {
    }
}

int TESMADIN_CALL Vorel_QP_CalculateProperty(const char* molfile, unsigned char property, unsigned char method,
                                             double* value, double* error)
{
    double v = 0;
    double e = 0;
    int status = kStatusCalculationFailure;
    try {
        status = propengine::CalculateProperty(molfile, property, method, v, e);
    } catch (...) {
        v = e = 0;
        status = kStatusCalculationFailure;
    }
    if (value) *value = v;
    if (error) *error = e;
    return status;
}

int TESMADIN_CALL Vorel_QP_GenerateFullReport_FromMolecule(const char* molfile, char** report)
{
    try {
        return propengine::GenerateFullReport(molfile, report);
    } catch (...) {
        return kStatusFailure;
    }
}

int TESMADIN_CALL Vorel_QP_QueryRequest_Full_FromMolecule(const char* molfile, char** records, char** report)
{
    try {
        return propengine::QueryRequestFull(molfile, records, report);
    } catch (...) {
        return kStatusFailure;
    }
}

} // extern "C"
