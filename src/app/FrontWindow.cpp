// The front document window, found among the children of the frame's MDI client, or named by
// the host of the documents where there is no frame.
#include "app/FrontWindow.h"

#include <windows.h>

#include "framework/AppFrame.h"
#include "framework/Port.h"

FrontWindowQuery& Doc_FrontWindowQuery() {
    static FrontWindowQuery query = nullptr;
    return query;
}

VwPort* Doc_GetFrontWindow() {
    if (FrontWindowQuery query = Doc_FrontWindowQuery()) return query();
    HWND client = App_MdiClient();
    if (!client) return nullptr;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        VwPort* port = Port_FromWindow(w);
        if (port && port->window && port->windowKind == kWindowDocument && IsWindowVisible(port->window))
            return port;
    }
    return nullptr;
}
