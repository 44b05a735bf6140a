// control.cpp -- the control layer: start-up, frame step, paint and stop in their fixed
// order, and the dispatch of what a mouse press selects.
#include "control.h"

#include <climits>

#include "Q_camera.h"
#include "Q_file_io.h"
#include "Q_mouse.h"
#include "Q_platform.h"
#include "Q_randomizer.h"
#include "graphics.h"
#include "interface.h"
#include "ostrand.h"

// The last known pointer position, in client pixels.
static int mouse_x = 0;
static int mouse_y = 0;

// The file screen's confirm button: the pending choice is read and nothing is written or read.
static void handle_file_IO_stuff(void) {
    int file_number = 0;
    const int file_action = get_file_IO_action(&file_number);
    (void)file_action;
}

// Refreshes the button states on every call; on a fresh press also switches the title off
// and acts on the button under the pointer. A press arrives here at once from its message,
// so each press is dispatched exactly once: the frame steps after it see the button held.
static void compute_mouse_triggered_events(void) {
    static int user_selection = 0;

    const int mouse_status = Q_get_mouse_button_status();
    compute_button_states(mouse_x, mouse_y, mouse_status);
    if (mouse_status != 1) return;

    switch_title(0);
    user_selection = compute_interface(mouse_x, mouse_y);
    switch (user_selection) {
        case FILE_CANCEL_BUTTON:
            switch_file_graphics(0);
            break;
        case FILE_CONFIRM_BUTTON:
            handle_file_IO_stuff();
            break;
        case INFO_BUTTON:
            switch_file_graphics(0);
            switch_help_graphics(1);
            break;
        case HELP_CANCEL_BUTTON:
            switch_help_graphics(0);
            clear_screen(0);
            break;
        case PREVIOUS_PAGE_BUTTON:
            rewind_help_screen();
            break;
        case NEXT_PAGE_BUTTON:
            forward_help_screen();
            break;
        default:
            break;
    }
}

void initialize(Q_window *hwnd) {
    Q_open_file("debug.txt");
    Q_initialize_randomizer(Q_start_up_clock());
    initialize_graphics(hwnd);
    Q_initialize_camera();
    initialize_mandie();
    initialize_interface();
    Q_initialize_mouse();
}

void resize_screen(Q_window * /*hwnd*/) {}

void move_mouse(int x, int y) {
    mouse_x = x;
    mouse_y = y;
    Q_set_mouse_position(x, y);
}

// Both buttons act alike, so the button number is not used.
void press_mouse_button(int /*left_or_right_button*/, int x, int y) {
    move_mouse(x, y);
    Q_set_mouse_down();
    compute_mouse_triggered_events();
}

void release_mouse_button(int /*left_or_right_button*/, int x, int y) {
    move_mouse(x, y);
    Q_set_mouse_up();
    compute_mouse_triggered_events();
}

void press_key(unsigned short /*key*/) {}
void press_left_arrow_key(void) {}
void press_right_arrow_key(void) {}
void press_up_arrow_key(void) {}
void press_down_arrow_key(void) {}

void compute(void) {
    Q_compute_mouse();
    compute_mouse_triggered_events();
    compute_mandie();
}

// The back buffer is cleared on the first paint only: after that the fractal repaints just
// the cells whose colour moved, over whatever the buffer already holds.
void show_graphics(Q_window *hwnd) {
    static int paint_count = 0;

    if (paint_count < INT_MAX) ++paint_count;  // a run of years must not overflow it
    if (paint_count == 1) clear_screen(0);
    show_mandie();
    show_interface();
    refresh_screen(hwnd);
}

void terminate(void) {
    Q_close_file();
    end_graphics();
}
