// Q_window.h -- the window handle and the thread's message queue: what the toolkit needs of
// a window system, whichever backend stands behind it.
//
// Backends. Every window is made by a backend: a table of hooks (Q_window_backend.h) behind
// the same handle, queue and calls. The headless one (Q_window_offscreen.cpp) is always
// there. A program's real window comes from exactly one platform backend, a folder of its own
// chosen by platform/CMakeLists.txt: sdl/ (SDL2, with its X and Wayland shared-memory paths,
// x11/ and wayland/), win32/ and web/. Each defines the calls under "The program's real
// window" below and nothing else of this header. To add a platform: write its folder with
// those calls and its hooks, add Q_platform_<os>.cpp where the operating system's services
// (Q_platform.h) differ, and choose them in platform/CMakeLists.txt.
//
// The entry point. The program's start is the same everywhere, so the toolkit holds it
// (Q_run_program, in Q_main.cpp) and names no backend. What differs is only the function the
// operating system starts a process with, so each platform gives the program one small file
// that is nothing but that function, handing the process's arguments to Q_run_program:
// Q_main_plain.cpp (main, for SDL2 and the browser) and win32/Q_main_win32.cpp (WinMain,
// which also hands the backend its instance and show command). It lives apart from the
// backend so that a test program linking the backend keeps its own main.
//
// The window. Neither the toolkit nor a backend knows any program's window: the program
// describes it (Q_window_description: title, place, size, largest client area) and the
// backend makes it from that description, the browser's page its title and canvas included.
//
// Replayable runs. A run scripted by its settings (client size, frames, start clock, pointer
// events at given frames) is read and run the same way whoever asks for it, a capture tool's
// flags, the browser's address or a headless run's arguments: Q_scripted_run.h.
#pragma once

#include <cstdint>

struct Q_window;   // what a window handle points to
struct Q_surface;  // the drawing surface (Q_surface.h)
struct Q_pacer;    // the pace of frames (Q_pacer.h)

// Messages, in the manner of a window system's own: a kind and two integer parameters. The
// kinds carry the numbers the program's own platform gives them, so that a backend over that
// platform hands its messages on unchanged.
enum Q_message_kind : unsigned {
    Q_WM_NULL = 0x0000,
    Q_WM_CREATE = 0x0001,       // start-up, delivered once before the window is first shown
    Q_WM_DESTROY = 0x0002,      // the window is gone
    Q_WM_SIZE = 0x0005,         // the client area changed size; lparam packs width and height
    Q_WM_PAINT = 0x000F,        // the client area needs painting
    Q_WM_CLOSE = 0x0010,        // the user asked to close; default handling destroys the window
    Q_WM_QUIT = 0x0012,         // ends the message loop; wparam is the exit code
    Q_WM_KEYDOWN = 0x0100,      // wparam is a virtual-key code (Q_VK_...), 0 for a key without one
    Q_WM_MOUSEMOVE = 0x0200,    // lparam packs the pointer position (Q_make_point_lparam)
    Q_WM_LBUTTONDOWN = 0x0201,  // lparam as for Q_WM_MOUSEMOVE
    Q_WM_LBUTTONUP = 0x0202,
    Q_WM_RBUTTONDOWN = 0x0204,
    Q_WM_RBUTTONUP = 0x0205,
};

// Virtual-key codes, the platform's own numbers. Letters and digits are their upper-case
// ASCII codes; F1 to F24 are Q_VK_F1 + 0 to 23.
enum Q_virtual_key : unsigned short {
    Q_VK_BACK = 0x08,
    Q_VK_TAB = 0x09,
    Q_VK_RETURN = 0x0D,
    Q_VK_SHIFT = 0x10,
    Q_VK_CONTROL = 0x11,
    Q_VK_MENU = 0x12,  // Alt
    Q_VK_PAUSE = 0x13,
    Q_VK_CAPITAL = 0x14,  // Caps Lock
    Q_VK_ESCAPE = 0x1B,
    Q_VK_SPACE = 0x20,
    Q_VK_PRIOR = 0x21,  // Page Up
    Q_VK_NEXT = 0x22,   // Page Down
    Q_VK_END = 0x23,
    Q_VK_HOME = 0x24,
    Q_VK_LEFT = 0x25,
    Q_VK_UP = 0x26,
    Q_VK_RIGHT = 0x27,
    Q_VK_DOWN = 0x28,
    Q_VK_SNAPSHOT = 0x2C,  // Print Screen
    Q_VK_INSERT = 0x2D,
    Q_VK_DELETE = 0x2E,
    Q_VK_LWIN = 0x5B,
    Q_VK_RWIN = 0x5C,
    Q_VK_APPS = 0x5D,     // the context-menu key
    Q_VK_NUMPAD0 = 0x60,  // to Q_VK_NUMPAD9 = 0x69
    Q_VK_MULTIPLY = 0x6A,
    Q_VK_ADD = 0x6B,
    Q_VK_SUBTRACT = 0x6D,
    Q_VK_DECIMAL = 0x6E,
    Q_VK_DIVIDE = 0x6F,
    Q_VK_F1 = 0x70,
    Q_VK_NUMLOCK = 0x90,
    Q_VK_SCROLL = 0x91,
    Q_VK_OEM_1 = 0xBA,       // ;:
    Q_VK_OEM_PLUS = 0xBB,    // =+
    Q_VK_OEM_COMMA = 0xBC,   // ,<
    Q_VK_OEM_MINUS = 0xBD,   // -_
    Q_VK_OEM_PERIOD = 0xBE,  // .>
    Q_VK_OEM_2 = 0xBF,       // /?
    Q_VK_OEM_3 = 0xC0,       // `~
    Q_VK_OEM_4 = 0xDB,       // [{
    Q_VK_OEM_5 = 0xDC,       // \|
    Q_VK_OEM_6 = 0xDD,       // ]}
    Q_VK_OEM_7 = 0xDE,       // '"
};

struct Q_message {
    Q_window *window;  // null for the quit message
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

// Makes the width x height back buffer that the program draws into and presents to window:
// a surface whose store the backend provides where the window system can copy from it
// directly (a device-independent bitmap on Windows), otherwise one of its own. Kept until
// the process ends.
Q_surface *Q_create_back_buffer(Q_window *window, int width, int height);

// Shows the back buffer 1:1 at the top-left of the client area, clipped to it; the rest of
// the client area keeps the black background. Only the rows drawn on since the last present
// are copied, except after a resize or an exposure, or for a back buffer the window did not
// show last, when the whole of it is.
void Q_present(Q_window *window, Q_surface *back_buffer);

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
// Queues the quit message, with exit_code as its wparam. While a window of a system with a
// queue of its own is up (Win32), the quit goes on that queue, which its loop reads.
void Q_post_quit_message(int exit_code);

// Takes the oldest waiting message into *msg and returns true; returns false at once when
// none waits. Backends with a real window first gather their pending events.
bool Q_peek_message(Q_message *msg);

// Hands a message taken by Q_peek_message to its window's procedure.
std::intptr_t Q_dispatch_message(const Q_message *msg);

// Default handling: the window system's own where it has one (Win32), otherwise Q_WM_CLOSE
// destroys the window and everything else is ignored (0).
std::intptr_t Q_default_window_procedure(Q_window *window, unsigned message, std::uintptr_t wparam,
                                         std::intptr_t lparam);

// Marks the whole client area as needing a paint.
void Q_invalidate_window(Q_window *window);

// If a paint is pending, clears it and sends Q_WM_PAINT before returning.
void Q_update_window(Q_window *window);

// Destroys the window: its procedure receives Q_WM_DESTROY, then the handle is released.
void Q_destroy_window(Q_window *window);

// Shows text to the user in a modal box where a display is up; otherwise does nothing
// (callers print to stderr as well).
void Q_message_box(const char *caption, const char *text);
using Q_message_box_handler = void (*)(const char *caption, const char *text);
void Q_set_message_box_handler(Q_message_box_handler handler);

// ---- How the program's real window is shown: chosen by the program's flags ----

// Where the program's picture goes. Every mode but the window shows it by the scaling rule
// (Q_picture_scale.h): the program runs with the rule's square client area, scaled by a whole
// number and centred on black.
enum Q_display_kind {
    Q_DISPLAY_WINDOW,       // the program's own window, as its description says
    Q_DISPLAY_FULLSCREEN,   // a borderless window covering the screen, in the screen's own mode
    Q_DISPLAY_SCREENSAVER,  // where the platform's screensaver shows it: on X the window the
                            // daemon names (XSCREENSAVER_WINDOW), else the root window; on
                            // Windows a topmost window over every monitor
    Q_DISPLAY_IN_WINDOW,    // a window that another program made and names by its id
};

struct Q_display_mode {
    Q_display_kind kind = Q_DISPLAY_WINDOW;
    // Q_DISPLAY_IN_WINDOW: the window system's id of the window to draw in.
    std::uint64_t window_id = 0;
    // At most this many frames a second (Q_pacer.h); 0 for as many as can be made.
    int frames_per_second = 0;
    // The program's name as it was started, for the one line a refused mode prints.
    const char *program_name = "";
};

// The mode the next Q_create_main_window shows its window in (the program's window until
// one is set). The program's start sets it from the flags; a backend reads it.
void Q_set_display_mode(const Q_display_mode &mode);
const Q_display_mode &Q_get_display_mode(void);

// For a backend that cannot show the window as the mode asks (no such window id, a mode the
// platform lacks): after it has printed one line naming the flag, it calls this and returns
// null from Q_create_main_window, and the program exits 2, as for any bad argument.
void Q_refuse_display_mode(void);
bool Q_display_mode_was_refused(void);

// Asks the real window to close the ordinary way, as its close box does: the close message
// arrives with the backend's next gathering of events, the destroy path runs and the exit code
// is 0. Only sets a flag, so a signal handler may call it.
void Q_request_close(void);

// ---- The program's real window: defined once by each platform backend ----

// The window a program asks for: its title, where its outer frame (title bar included) goes
// on the screen and how large the frame is, and the largest client area the program can
// draw (a size asked for beyond that is refused where the user picks it, as in the browser's
// address). Where the window has no frame (the browser's canvas, an offscreen run), its
// client area is by default what the frame would hold on a desktop (Q_framed_client_size).
struct Q_window_description {
    const char *title;
    int x, y;
    int outer_width, outer_height;
    int max_client_width, max_client_height;
    // The program's name, short, for what it says outside its window: the caption of a box
    // holding its help or an error where it has no console (Q_print_for_user, Q_platform.h).
    const char *name = nullptr;
};

// The client area that a desktop window with the described outer size has inside its title
// bar and borders: 8 pixels narrower and 34 lower, at least 1 x 1.
void Q_framed_client_size(const Q_window_description *description, int *width, int *height);

// Creates the program's real window as description asks, hidden. The window's procedure is
// procedure from the start (default handling where it is null): it receives Q_WM_CREATE
// before this returns, so the program's whole start-up runs inside the window's creation, as
// the window system delivers it. Returns null, after one line on stderr saying why, where no
// window can be had.
Q_window *Q_create_main_window(const Q_window_description *description,
                               Q_window_procedure procedure);

// The host's two halves, which the platform's loop runs, and the pace of its frames.
struct Q_host_loop {
    // Routes every waiting message; false once the quit message is taken, its code in *exit_code.
    bool (*handle_waiting_messages)(int *exit_code);
    // One frame step and one paint.
    void (*idle_frame)(Q_window *window);
    // Null: an idle frame whenever no message waits, never waiting. Otherwise an idle frame
    // only when the pacer says one is due (Q_time_to_next_frame is 0), each counted shown
    // (Q_frame_shown) after it; until then the loop waits for an event or the due time,
    // whichever comes first.
    Q_pacer *pacer = nullptr;
};

// Runs the loop until the quit message and returns its exit code: every waiting message
// first, otherwise one idle frame, paced as host.pacer says. While nobody can see the window
// (Q_window_is_seen) it makes no frames and waits for events; seen again, it goes on with the
// next frame, and a pace starts afresh there, with no burst of frames to catch up. A window
// destroyed without a quit message (its procedure posts none) ends the loop a second later,
// with 0. Where the platform drives the loop itself (the browser), the backend runs the two
// halves from the platform's callbacks instead (skipping callbacks where no frame is due yet)
// and this call does not return to its caller.
int Q_run_main_loop(Q_window *window, Q_host_loop host);

// The loop above for a backend whose loop blocks: it waits through the window's
// wait_for_events hook (Q_window_backend.h), or sleeps where the backend has none. A
// backend's Q_run_main_loop may be just this call.
int Q_run_host_loop(Q_window *window, Q_host_loop host);

// Whether the window can be seen now, as its window system last said (Q_window_backend.h); a
// headless window always can.
bool Q_window_is_seen(const Q_window *window);

// Releases what the platform holds once the loop has ended.
void Q_shutdown_platform(void);

// ---- The program's start: defined once by the toolkit (Q_main.cpp) ----

// Reads the program's flags (Q_program_flags.h: 0 after --help, 2 for a bad one), opens the
// real window the program describes (Q_program_window, Q_program.h) in the display mode the
// flags chose (start-up runs inside its creation), shows and paints it once, runs the loop,
// paced where the flags ask, until the window is closed and returns the exit code. Each
// platform's entry point calls it with the arguments the process was started with.
int Q_run_program(int argc, char **argv);
