/* A library for the window tests that is no extension, not part of the program: it exports one
   function of its own, and loading it leaves its name in SKELVANE_EXTENSION_ATTACHED. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableA("SKELVANE_EXTENSION_ATTACHED", "OtherLibrary");
    return TRUE;
}

__declspec(dllexport) int WINAPI OtherLibrary_Answer(void) {
    return 42;
}
