/* A library as an outside program would load into Skelvane's process: it finds the program's
   exports by name in the program file (the module that started the process) and calls them
   through plain function pointers, as such a library is built. Not part of the program. */
#include <windows.h>

#include <stdint.h>

typedef int32_t (*DocFn)(void*);
typedef int32_t (*DocFormatOutFn)(void*, int32_t, HGLOBAL*);
typedef int32_t (*DocFormatInFn)(void*, int32_t, HGLOBAL);
typedef int32_t (*SettingFn)(void*, const char*, HGLOBAL*, int32_t*);
typedef int32_t (*ErrorFn)(int32_t, char*, int32_t);
typedef int32_t (*ReplaceFn)(void*, HGLOBAL);

static FARPROC Find(const char* name) { return GetProcAddress(GetModuleHandleA(NULL), name); }

/* -1000 when the program exports no function of that name. */
__declspec(dllexport) int32_t Probe_Doc(const char* name, void* document) {
    DocFn fn = (DocFn)(void (*)(void))Find(name);
    return fn ? fn(document) : -1000;
}
__declspec(dllexport) int32_t Probe_DocFormatOut(const char* name, void* document, int32_t format, HGLOBAL* out) {
    DocFormatOutFn fn = (DocFormatOutFn)(void (*)(void))Find(name);
    return fn ? fn(document, format, out) : -1000;
}
__declspec(dllexport) int32_t Probe_DocFormatIn(const char* name, void* document, int32_t format, HGLOBAL data) {
    DocFormatInFn fn = (DocFormatInFn)(void (*)(void))Find(name);
    return fn ? fn(document, format, data) : -1000;
}
__declspec(dllexport) int32_t Probe_GetSetting(void* document, const char* key, HGLOBAL* out, int32_t* length) {
    SettingFn fn = (SettingFn)(void (*)(void))Find("SVGetDocumentSetting");
    return fn ? fn(document, key, out, length) : -1000;
}
__declspec(dllexport) int32_t Probe_ErrorString(int32_t status, char* buffer, int32_t size) {
    ErrorFn fn = (ErrorFn)(void (*)(void))Find("SVGetApplicationErrorString");
    return fn ? fn(status, buffer, size) : -1000;
}
__declspec(dllexport) int32_t Probe_Replace(void* document, HGLOBAL data) {
    ReplaceFn fn = (ReplaceFn)(void (*)(void))Find("SVReplaceDocumentWithSVXStream");
    return fn ? fn(document, data) : -1000;
}
