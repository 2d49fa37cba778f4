// The front document window, found among the children of the frame's MDI client.
#include "app/FrontWindow.h"

#include <windows.h>

#include "framework/AppFrame.h"
#include "framework/Port.h"

VwPort* Doc_GetFrontWindow() {
    HWND client = App_MdiClient();
    if (!client) return nullptr;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        VwPort* port = Port_FromWindow(w);
        if (port && port->window && port->windowKind == kWindowDocument && IsWindowVisible(port->window))
            return port;
    }
    return nullptr;
}
