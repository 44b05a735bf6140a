// x_test_window.cpp -- a plain X window for the tests of drawing into another program's
// window: it makes a WIDTH x HEIGHT window (of the screen's default visual, or of a 32-bit
// true-colour one with an alpha channel, as a compositing desktop gives), shows it, prints its
// id (0x hex) and keeps it until it is ended; ending it (SIGTERM) destroys the window, as the X
// server does with a client's windows when the client goes.
//
//   x_test_window WIDTH HEIGHT [32]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char **argv) {
    const bool deep = argc == 4 && std::string_view(argv[3]) == "32";
    if (argc != 3 && !deep) {
        std::fprintf(stderr, "usage: x_test_window WIDTH HEIGHT [32]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "x_test_window: bad size %s x %s\n", argv[1], argv[2]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_test_window: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XVisualInfo visual{};
    visual.visual = DefaultVisual(display, screen);
    visual.depth = DefaultDepth(display, screen);
    if (deep && !XMatchVisualInfo(display, screen, 32, TrueColor, &visual)) {
        std::fprintf(stderr, "x_test_window: the display has no 32-bit true-colour visual\n");
        return 1;
    }
    // A grey background, so that a test sees the difference between the window's own colour,
    // the program's black around its picture, and the picture; in a 32-bit window a
    // half-transparent one, so that the program's opaque black tells from it too.
    XSetWindowAttributes attributes{};
    attributes.colormap =
        XCreateColormap(display, RootWindow(display, screen), visual.visual, AllocNone);
    attributes.background_pixel = deep ? 0x80404040 : 0x404040;
    attributes.border_pixel = 0;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, visual.depth, InputOutput, visual.visual,
                      CWColormap | CWBackPixel | CWBorderPixel, &attributes);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    // SIGTERM's default action ends the process, and with its connection the window.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
