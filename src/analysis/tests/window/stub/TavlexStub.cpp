// A stand-in for the structure-to-name library in tests: it answers every naming call with the
// buffers the test set last, and keeps the molfile it was sent. Not part of the program.
#include <cstring>
#include <string>

namespace {

struct StubAnswer {
    std::string name, second, numbers, message, lastMolfile;
    int calls = 0;
};

StubAnswer& Answer() {
    static StubAnswer answer;
    return answer;
}

void Copy(char* buffer, size_t size, const std::string& text) {
    std::strncpy(buffer, text.c_str(), size - 1);
}

} // namespace

extern "C" {

__declspec(dllexport) int __stdcall TavlexName(const char* molfile, const char*, const char*, char* name,
                                               char* second, char* numbers, char* message) {
    StubAnswer& answer = Answer();
    answer.lastMolfile = molfile ? molfile : "";
    ++answer.calls;
    Copy(name, 601, answer.name);
    Copy(second, 601, answer.second);
    Copy(numbers, 801, answer.numbers);
    Copy(message, 241, answer.message);
    return 0;
}

__declspec(dllexport) const char* GetTavlexVersionStr() {
    return "2.02.118";
}

__declspec(dllexport) void TavlexStub_SetAnswer(const char* name, const char* second, const char* numbers,
                                                const char* message) {
    StubAnswer& answer = Answer();
    answer.name = name;
    answer.second = second;
    answer.numbers = numbers;
    answer.message = message;
}

// The molfile of the last call and the number of calls.
__declspec(dllexport) const char* TavlexStub_LastMolfile(int* calls) {
    if (calls) *calls = Answer().calls;
    return Answer().lastMolfile.c_str();
}

} // extern "C"
