// A stand-in for the outside ClogP library in tests: fixed ClogP and CMR for every SMILES text
// except "fail", and the last text it was sent. Not part of the program.
#include <cstring>
#include <string>

namespace {

std::string& LastSmiles() {
    static std::string last;
    return last;
}

int Answer(const char* smiles, float* value, void** detail, float answer) {
    LastSmiles() = smiles ? smiles : "";
    if (!value || !detail || *detail != nullptr) return 2; // the program sets the pointer to none
    if (LastSmiles() == "fail") return 1;
    *value = answer;
    return 0;
}

} // namespace

extern "C" {

__declspec(dllexport) int __cdecl calcLogP(const char* smiles, float* value, void** detail, int*) {
    return Answer(smiles, value, detail, 2.125f);
}

__declspec(dllexport) int __cdecl calcCMR(const char* smiles, float* value, void** detail, int*) {
    return Answer(smiles, value, detail, 2.6093f);
}

__declspec(dllexport) const char* ClogPStub_LastSmiles() {
    return LastSmiles().c_str();
}
}
