// font_sampler.cpp -- a small program on the Q_ toolkit: every glyph of the stroked font in
// the default palette's colours, a count of the frames drawn and the last key pressed.
#include <cstdio>

#include "Q_graphics_library.h"
#include "Q_program.h"

// A frame that holds a 640 x 400 client area on a desktop.
const Q_window_description Q_program_window = {
    .title = "Q_ Toolkit Font Sampler",
    .x = 120,
    .y = 80,
    .outer_width = 648,
    .outer_height = 434,
    .max_client_width = 2048,
    .max_client_height = 2048,
};
const char Q_program_version[] = "font_sampler 1.0";

static int frames_drawn = 0;
static unsigned last_key = 0;

void initialize(Q_window *hwnd) {
    ginit(hwnd);
}

void show_graphics(Q_window *hwnd) {
    int width = 0, height = 0;
    get_graphics_window_size(&width, &height);
    color(0);
    clear();

    // World units are pixels here, y upward from the bottom edge.
    ortho2(0.0, width, 0.0, height);
    color(7);
    cmov2(20, height - 40);
    charstr("THE Q_ TOOLKIT'S STROKED FONT");

    // Codes 32 to 127 in rows of sixteen, each row in a colour of its own; a code without a
    // glyph leaves its gap.
    char row[17] = {};
    for (int first = 32; first < 128; first += 16) {
        for (int n = 0; n < 16; ++n) row[n] = static_cast<char>(first + n);
        color(1 + (first - 32) / 16);
        cmov2(20, height - 80 - (first - 32) * 2.2);
        charstr(row);
    }

    char line[64];
    color(5);
    std::snprintf(line, sizeof line, "FRAMES DRAWN: %d", frames_drawn);
    cmov2(20, 60);
    charstr(line);
    std::snprintf(line, sizeof line, "LAST KEY: %u (PRESS ONE)", last_key);
    cmov2(20, 30);
    charstr(line);

    swapbuffers(hwnd);
}

void compute(void) {
    ++frames_drawn;
}

void press_key(unsigned short key) {
    last_key = key;
}

void terminate(void) {
    gexit();
}

void resize_screen(Q_window *) {}
void move_mouse(int, int) {}
void press_mouse_button(int, int, int) {}
void release_mouse_button(int, int, int) {}
void press_left_arrow_key(void) {}
void press_right_arrow_key(void) {}
void press_up_arrow_key(void) {}
void press_down_arrow_key(void) {}
