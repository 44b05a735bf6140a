// graphics.cpp -- the five graphics calls of the control layer, each one call into the
// graphics library.
#include "graphics.h"

#include "Q_graphics_library.h"

// Sets up the graphics context on the window: back buffer of its client size, colour map.
void initialize_graphics(Q_window *hwnd) {
    ginit(hwnd);
}

// The graphics window's width and height in pixels.
void get_window_size(int *xsize, int *ysize) {
    get_graphics_window_size(xsize, ysize);
}

// Fills the whole back buffer with colour index c.
void clear_screen(int c) {
    color(c);
    clear();
}

// Copies the back buffer to the window.
void refresh_screen(Q_window *hwnd) {
    swapbuffers(hwnd);
}

// Releases the graphics library's pens and brushes.
void end_graphics(void) {
    gexit();
}
