/* A menu extension for the window tests, not part of the program: its menu is titled by its own
   file name (without ".dll"), so that copies under other names are other extensions, and holds
   three items whose states are enabled, greyed and checked, and enabled and checked. A choice
   leaves "<title> <index> <document>" in the process environment variable
   SKELVANE_EXTENSION_CHOICE; "Echo" leaves its argument in SKELVANE_EXTENSION_CALL. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static HINSTANCE g_self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    return TRUE;
}

static void Title(char* buffer, int size) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_self, path, MAX_PATH);
    const char* name = strrchr(path, '\\');
    name = name ? name + 1 : path;
    snprintf(buffer, (size_t)size, "%s", name);
    char* dot = strrchr(buffer, '.');
    if (dot) *dot = '\0';
}

static const char* const kItems[] = {"Say &Hello", "Greyed and Checked", "Checked"};
static const int kStates[] = {1, 2, 3};

__declspec(dllexport) int WINAPI GetTopLevelMenuName(char* buffer, int size) {
    Title(buffer, size);
    return 0;
}

__declspec(dllexport) int WINAPI GetSubmenuItemCount(void) {
    return 3;
}

__declspec(dllexport) int WINAPI GetSubmenuItemName(int index, void* document, char* buffer, int size) {
    (void)document;
    if (index < 0 || index > 2) return -1;
    snprintf(buffer, (size_t)size, "%s", kItems[index]);
    return 0;
}

__declspec(dllexport) int WINAPI GetSubmenuItemState(int index, void* document, int* state) {
    (void)document;
    if (index < 0 || index > 2) return -1;
    *state = kStates[index];
    return 0;
}

__declspec(dllexport) int WINAPI DoSubmenuChoice(int index, void* document) {
    char title[64], text[160];
    Title(title, sizeof title);
    snprintf(text, sizeof text, "%s %d %p", title, index, document);
    SetEnvironmentVariableA("SKELVANE_EXTENSION_CHOICE", text);
    return 0;
}

__declspec(dllexport) int WINAPI GetErrorString(int code, char* buffer, int size) {
    (void)code;
    (void)buffer;
    (void)size;
    return 0;
}

__declspec(dllexport) void WINAPI Echo(char* argument) {
    SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", argument);
}
