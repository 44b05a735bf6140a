// Q_window.h -- the window handle and the thread's message queue: what the toolkit needs of
// a window system, whichever backend (offscreen or SDL) stands behind it.
#pragma once

#include <cstdint>

struct Q_window;  // what a window handle points to

// Messages, in the manner of a window system's own: a kind and two integer parameters.
enum Q_message_kind : unsigned {
    Q_WM_NULL = 0,
    Q_WM_CREATE,       // start-up, delivered once before the window is first shown
    Q_WM_DESTROY,      // the window is gone
    Q_WM_CLOSE,        // the user asked to close; default handling destroys the window
    Q_WM_QUIT,         // ends the message loop; wparam is the exit code
    Q_WM_SIZE,         // the client area changed size; lparam packs width and height
    Q_WM_PAINT,        // the client area needs painting
    Q_WM_KEYDOWN,      // wparam is a virtual-key code (Q_VK_...)
    Q_WM_MOUSEMOVE,    // lparam packs the pointer position (Q_make_point_lparam)
    Q_WM_LBUTTONDOWN,  // lparam as for Q_WM_MOUSEMOVE
    Q_WM_LBUTTONUP,
    Q_WM_RBUTTONDOWN,
    Q_WM_RBUTTONUP,
};

// Virtual-key codes: letters and digits are their upper-case ASCII codes.
enum Q_virtual_key : unsigned short {
    Q_VK_LEFT = 0x25,
    Q_VK_UP = 0x26,
    Q_VK_RIGHT = 0x27,
    Q_VK_DOWN = 0x28,
};

struct Q_message {
    Q_window *window;
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

using Q_window_procedure = std::intptr_t (*)(Q_window *window, unsigned message,
                                             std::uintptr_t wparam, std::intptr_t lparam);

// A point packed as two unsigned 16-bit halves: x low, y high. Positions outside 0..65535
// wrap, as a window system reports a pointer left or above the client area.
inline std::intptr_t Q_make_point_lparam(int x, int y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
inline unsigned Q_lparam_low(std::intptr_t lparam) {
    return static_cast<unsigned>(static_cast<std::uintptr_t>(lparam) & 0xFFFFu);
}
inline unsigned Q_lparam_high(std::intptr_t lparam) {
    return static_cast<unsigned>((static_cast<std::uintptr_t>(lparam) >> 16) & 0xFFFFu);
}

// A headless window: its client area is a pixel array, its events come only from
// Q_post_message. Client black until the first present.
Q_window *Q_create_offscreen_window(int client_width, int client_height);

void Q_get_client_size(const Q_window *window, int *width, int *height);

// The client area as last presented: client_width * client_height RGB555 pixels
// (bit 15 unused, red in bits 10-14, green 5-9, blue 0-4), rows top to bottom.
const std::uint16_t *Q_window_pixels(const Q_window *window);

// Copies a width x height block of RGB555 pixels to the top-left of the client area,
// clipped to it; the rest of the client area keeps the black background.
void Q_present(Q_window *window, const std::uint16_t *pixels, int width, int height);

// Changes the client size (as a user dragging the frame would) and posts Q_WM_SIZE.
void Q_resize_window(Q_window *window, int client_width, int client_height);

// Makes the window visible (a no-op offscreen).
void Q_show_window(Q_window *window);

// The procedure that messages for this window are handed to.
void Q_set_window_procedure(Q_window *window, Q_window_procedure procedure);

// Calls the window's procedure at once and returns its result.
std::intptr_t Q_send_message(Q_window *window, unsigned message, std::uintptr_t wparam,
                             std::intptr_t lparam);

// Queues a message for the thread's loop.
void Q_post_message(Q_window *window, unsigned message, std::uintptr_t wparam,
                    std::intptr_t lparam);
void Q_post_quit_message(int exit_code);

// Takes the oldest waiting message into *msg and returns true; returns false at once when
// none waits. Backends with a real window first gather their pending events.
bool Q_peek_message(Q_message *msg);

// Hands a message taken by Q_peek_message to its window's procedure.
std::intptr_t Q_dispatch_message(const Q_message *msg);

// Default handling: Q_WM_CLOSE destroys the window; everything else is ignored (0).
std::intptr_t Q_default_window_procedure(Q_window *window, unsigned message, std::uintptr_t wparam,
                                         std::intptr_t lparam);

// Marks the whole client area as needing a paint.
void Q_invalidate_window(Q_window *window);

// If a paint is pending, clears it and sends Q_WM_PAINT before returning.
void Q_update_window(Q_window *window);

// Sends Q_WM_DESTROY, then releases the window.
void Q_destroy_window(Q_window *window);

// Shows text to the user in a modal box where a display is up; otherwise does nothing
// (callers print to stderr as well).
void Q_message_box(const char *caption, const char *text);
using Q_message_box_handler = void (*)(const char *caption, const char *text);
void Q_set_message_box_handler(Q_message_box_handler handler);
