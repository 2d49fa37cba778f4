// The front document window, found among the children of the frame's MDI client, the one edited
// in place in a container, or named by the host of the documents where there is no frame.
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
    // A document window lifted out of the frame into a container's window (edited in place) is
    // the front one while it is the explicit front port.
    if (VwPort* front = App_ExplicitFrontPort(); front && front->window && front->windowKind == kWindowDocument &&
                                                 IsWindowVisible(front->window) && GetParent(front->window) != client)
        return front;
    if (!client) return nullptr;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        VwPort* port = Port_FromWindow(w);
        if (port && port->window && port->windowKind == kWindowDocument && IsWindowVisible(port->window))
            return port;
    }
    return nullptr;
}
