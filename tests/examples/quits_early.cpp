// quits_early.cpp -- a program on the Q_ toolkit that closes its own window at its third frame
// step, for the test that a headless run asked for more frames than that fails, as a run that
// could not make them.
#include "Q_graphics_library.h"
#include "Q_program.h"

const Q_window_description Q_program_window = {
    .title = "Quits Early",
    .x = 0,
    .y = 0,
    .outer_width = 72,
    .outer_height = 74,
    .max_client_width = 64,
    .max_client_height = 64,
};
const char Q_program_version[] = "quits_early 1.0";

static Q_window *window = nullptr;
static int steps = 0;

void initialize(Q_window *hwnd) {
    window = hwnd;
    ginit(hwnd);
}
void compute(void) {
    if (++steps == 3) Q_post_message(window, Q_WM_CLOSE, 0, 0);
}
void show_graphics(Q_window *hwnd) {
    color(7);
    clear();
    swapbuffers(hwnd);
}
void terminate(void) {
    gexit();
}
void resize_screen(Q_window *) {}
void move_mouse(int, int) {}
void press_mouse_button(int, int, int) {}
void release_mouse_button(int, int, int) {}
void press_key(unsigned short) {}
void press_left_arrow_key(void) {}
void press_right_arrow_key(void) {}
void press_up_arrow_key(void) {}
void press_down_arrow_key(void) {}
