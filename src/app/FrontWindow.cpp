// The front document window, found among the children of the frame's MDI client, or the one edited
// in place in a container.
#include "app/FrontWindow.h"

#include <windows.h>

#include "framework/AppFrame.h"
#include "framework/Port.h"

VwPort* Doc_GetFrontWindow() {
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
