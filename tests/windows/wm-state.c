/* tests/windows/wm-state.c: the one duty of a window manager that Wine's
 * windows wait for, on an X display that has none (Xvfb in the tests).
 * Wine hides a window it leaves to a window manager only once the manager
 * has marked it as shown (the WM_STATE property), and shows it again only
 * once it is marked withdrawn; without a manager each waits two seconds.
 * This program marks every top-level window: NormalState when it is mapped,
 * WithdrawnState when it is unmapped. It places, decorates and focuses
 * nothing. Runs until the display goes away. */
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/Xlib.h>
#include <stdio.h>

static int ignore_errors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error; /* a window gone before its mark: nothing to do */
  return 0;
}

static void mark(Display* display, Atom wm_state, Window window, long state) {
  long value[2] = {state, None};
  XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace, (unsigned char*)value, 2);
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "wm-state: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(display);
  Atom wm_state = XInternAtom(display, "WM_STATE", False);
  XSelectInput(display, root, SubstructureNotifyMask);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
      mark(display, wm_state, event.xmap.window, NormalState);
    else if (event.type == UnmapNotify && event.xunmap.event == root)
      mark(display, wm_state, event.xunmap.window, WithdrawnState);
    XFlush(display);
  }
}
