// The program-wide pointer behind App_GetOleApplication.
#include "app/OleApplication.h"

namespace {
// Keeps one plain pointer for both accessors; neither calls AddRef or Release on it.
IDispatch* g_oleApplication = nullptr;
}

IDispatch* App_GetOleApplication() { return g_oleApplication; }

void App_SetOleApplication(IDispatch* application) { g_oleApplication = application; }
