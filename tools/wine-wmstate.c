/* The window state a window manager would keep, on a display that has no window manager:
 *   wine-wmstate            (on the display in DISPLAY; runs until the display goes or it is killed)
 * Wine waits, before it hides a top-level window it has shown, until a window manager has given
 * the window its WM_STATE (and before it shows one again, until the state is gone): with no
 * window manager each hide or close of a frame or dialog waited two seconds for nothing. This
 * program only marks the top-level windows that are not override-redirect as normal (or iconic,
 * when they ask for it) when they are mapped and takes the mark away when they are unmapped, as
 * ICCCM asks of a window manager. It does not redirect, move, stack, frame or focus any window.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>

static int IgnoreErrors(Display *display, XErrorEvent *error) {
    /* A window can be gone by the time its event is read. */
    (void)display;
    (void)error;
    return 0;
}

static void MarkMapped(Display *display, Window window, Atom wmState) {
    long state[2] = {NormalState, None};
    XWMHints *hints = XGetWMHints(display, window);
    if (hints) {
        if ((hints->flags & StateHint) && hints->initial_state == IconicState) state[0] = IconicState;
        XFree(hints);
    }
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, (unsigned char *)state, 2);
}

int main(void) {
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wine-wmstate: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    /* Ready: the caller waits for this line before it starts the programs of the display. */
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
            MarkMapped(display, event.xmap.window, wmState);
        else if (event.type == UnmapNotify && event.xunmap.event == root)
            XDeleteProperty(display, event.xunmap.window, wmState);
        XFlush(display);
    }
}
