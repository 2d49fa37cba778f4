/* An export extension for the window tests, not part of the program: it is marked by
   "SkelvaneExtension_GetVersion" and offers "Shout", which leaves its argument and the length
   the buffer's text has in the process environment variable SKELVANE_EXTENSION_CALL. Loading it
   leaves its name in SKELVANE_EXTENSION_ATTACHED. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableA("SKELVANE_EXTENSION_ATTACHED", "ExportExtension");
    return TRUE;
}

__declspec(dllexport) int WINAPI SkelvaneExtension_GetVersion(void) {
    return 1;
}

__declspec(dllexport) void WINAPI Shout(char* argument) {
    char text[300];
    snprintf(text, sizeof text, "%u:%s", (unsigned)strlen(argument), argument);
    SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", text);
}
