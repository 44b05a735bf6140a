// Q_window_backend.h -- what a window backend fills in behind Q_window.h. Only platform/
// includes this: the rest of the program sees a Q_window only as a handle.
#pragma once

#include <cstdint>
#include <vector>

#include "Q_window.h"

// Hooks a backend provides; any of them may be null where the backend has nothing to do.
struct Q_window_backend {
    // Turns the window system's pending events into posted messages; never waits.
    void (*gather_events)(Q_window *window);
    // Puts rows first_row to end_row - 1 of the client area on the screen. pixels is the
    // client area as last presented (window->pixels: width x height, the client size, rows
    // top down, black beyond the back buffer); the rows outside the span have not changed
    // since the last call. Called only with a span of at least one row, and with every row
    // at the first present and after a resize or an exposure.
    void (*present)(Q_window *window, const std::uint16_t *pixels, int width, int height,
                    int first_row, int end_row);
    // Makes the window visible.
    void (*show)(Q_window *window);
    // Asks the window system for a new client size; without it the size changes at once.
    void (*resize)(Q_window *window, int client_width, int client_height);
    // Releases what the backend holds for the window.
    void (*destroy)(Q_window *window);
};

struct Q_window {
    const Q_window_backend *backend;
    void *backend_data;
    int client_width;
    int client_height;
    std::vector<std::uint16_t> pixels;  // the client area as last presented, rows top down
    Q_window_procedure procedure;
    bool needs_paint;
    // The screen no longer shows all of pixels (a resize, an exposure, a new window): the
    // next present puts every row there.
    bool needs_full_present;
    const Q_surface *last_presented;  // the back buffer the window showed last
};

// Makes a window handle for a backend; the client area starts black.
Q_window *Q_create_window(const Q_window_backend *backend, void *backend_data, int client_width,
                          int client_height);

// Records a new client size (the pixels beyond the old area are black) and posts Q_WM_SIZE;
// the next present shows every row.
void Q_set_client_size(Q_window *window, int client_width, int client_height);

// The window system lost what the client area showed (it was covered, or unmapped and mapped
// again): the next present shows every row, and a paint is due.
void Q_expose_window(Q_window *window);
