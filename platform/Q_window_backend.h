// Q_window_backend.h -- what a window backend fills in behind Q_window.h. Only platform/
// includes this: the rest of the program sees a Q_window only as a handle.
#pragma once

#include <cstdint>
#include <vector>

#include "Q_window.h"

// Hooks a backend provides; any of them may be null where the backend has nothing to do, and
// then the portable behaviour (the queue, the paint flag, Q_WM_CLOSE destroying) stands. A
// window system with a message queue of its own (Win32) fills the later ones, so that
// painting, default handling, destruction and quitting go through its own calls.
struct Q_window_backend {
    // Turns the window system's pending events into posted messages, or, where the window
    // system dispatches them itself (Win32), hands them to the window's procedure at once, its
    // quit message to the toolkit's queue (the window may be destroyed meanwhile); never waits.
    void (*gather_events)(Q_window *window) = nullptr;
    // Puts rows first_row to end_row - 1 of the client area on the screen. pixels is the
    // client area as last presented (window->pixels: width x height, the client size, rows
    // top down, black beyond the back buffer); the rows outside the span have not changed
    // since the last call. Called only with a span of at least one row, and with every row
    // at the first present and after a resize or an exposure. window->last_presented is the
    // back buffer the rows came from.
    void (*present)(Q_window *window, const std::uint16_t *pixels, int width, int height,
                    int first_row, int end_row) = nullptr;
    // Makes the window visible.
    void (*show)(Q_window *window) = nullptr;
    // Asks the window system for a new client size; without it the size changes at once.
    void (*resize)(Q_window *window, int client_width, int client_height) = nullptr;
    // Releases what the backend holds for the window.
    void (*destroy)(Q_window *window) = nullptr;
    // Memory for a width x height RGB555 back buffer that the window system can copy to the
    // window itself, kept until the process ends; null to let the surface own its store.
    std::uint16_t *(*create_store)(Q_window *window, int width, int height) = nullptr;
    // Marks the whole client area as needing a paint, in the window system's own records.
    void (*invalidate)(Q_window *window) = nullptr;
    // Has the window system deliver a pending paint now, before returning.
    void (*update)(Q_window *window) = nullptr;
    // The window system's default handling of a message the program's procedure passed on.
    std::intptr_t (*default_procedure)(Q_window *window, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam) = nullptr;
    // Has the window system destroy the window: it delivers Q_WM_DESTROY itself and then
    // releases the handle (Q_release_window).
    void (*destroy_window)(Q_window *window) = nullptr;
    // Queues the quit message on the window system's own queue, which the backend's loop reads.
    void (*post_quit)(int exit_code) = nullptr;
    // Waits until the window system has an event for the window or timeout_ns nanoseconds
    // have passed, whichever is first (a signal may end it sooner); takes no event. For a
    // paced loop (Q_run_host_loop); without it the loop sleeps.
    void (*wait_for_events)(Q_window *window, std::int64_t timeout_ns) = nullptr;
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
    bool unseen;                      // nobody can see the client area (Q_set_window_seen)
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

// Records a new client size, as Q_set_client_size does (the next present shows every row),
// without posting anything: for a window system that delivers its own size message.
void Q_record_client_size(Q_window *window, int client_width, int client_height);

// The window system says whether the window can be seen: false while it is minimized,
// unmapped, or fully covered where the window system reports that. An unseen window makes no
// frames (Q_run_host_loop); seen again, it makes the next frame of the same sequence, and needs
// a whole present (Q_expose_window), as whatever it showed is gone.
void Q_set_window_seen(Q_window *window, bool seen);

// Takes the close that Q_request_close asked for (a signal, as a rule): true once per request.
// The backend's gathering of events calls it and has its window close the ordinary way.
bool Q_take_close_request(void);
// A close is asked for and not yet taken: the host loop does not wait for events then.
bool Q_close_request_pending(void);

// Forgets the window once the window system has destroyed it: drops the messages still
// queued for it, releases what the backend holds (its destroy hook) and frees the handle.
void Q_release_window(Q_window *window);
