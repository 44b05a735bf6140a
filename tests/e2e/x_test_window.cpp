// x_test_window.cpp -- a plain X window for the tests of drawing into another program's
// window: it makes a WIDTH x HEIGHT window, shows it, prints its id (0x hex) and keeps it until
// it is ended; ending it (SIGTERM) destroys the window, as the X server does with a client's
// windows when the client goes.
//
//   x_test_window WIDTH HEIGHT
#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_test_window WIDTH HEIGHT\n");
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
    // A grey background, so that a test sees the difference between the window's own colour,
    // the program's black around its picture, and the picture.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                              static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0x404040);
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
