// lines_and_views.cpp -- a small program on the Q_ toolkit: a turning wheel of wide spokes in
// a world view of its own, a chequerboard of filled rectangles in another, and a mouse press
// that adds a spoke.
#include <cstdio>

#include "Q_graphics_library.h"
#include "Q_math_tools.h"
#include "Q_program.h"

// A frame that holds an 800 x 600 client area on a desktop.
const Q_window_description Q_program_window = {
    .title = "Q_ Toolkit Lines and Views",
    .x = 80,
    .y = 60,
    .outer_width = 808,
    .outer_height = 634,
    .max_client_width = 2048,
    .max_client_height = 2048,
};
const char Q_program_version[] = "lines_and_views 1.0";

static int spokes = 5;
static int turn = 0;  // in steps of the toolkit's trig tables, a hundred to the turn

void initialize(Q_window *hwnd) {
    ginit(hwnd);
}

// The wheel, of radius 1 around the origin, in the middle of the window. A view's width maps
// onto as many pixels as the window is high, so the view is as wide as the window needs.
static void show_wheel(int width, int height) {
    const double left = -1.35 * width / height;
    pushmatrix();
    ortho2(left, left + 2.7, -1.35, 1.35);
    for (int s = 0; s < spokes; ++s) {
        const int step = (turn + s * Q_FAST_TRIG_SIZE / spokes) % Q_FAST_TRIG_SIZE;
        const double x = Q_fast_cosine(step), y = Q_fast_sine(step);
        color(2 + s % 6);
        linewidth(1.0 + s * 2.0);
        move2(0.2 * x, 0.2 * y);
        draw2(x, y);
        linewidth(1.0);
        rectf(x - 0.06, y - 0.06, x + 0.06, y + 0.06);
    }
    popmatrix();
}

// Two rows of squares along the bottom, in a view where each square is one unit.
static void show_chequerboard(int width, int height) {
    const int columns = 16 * width / height;
    pushmatrix();
    ortho2(0.0, 16.0, 0.0, 16.0);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < columns; ++column) {
            color((row + column) % 2 == 0 ? 8 + column % 6 : 38 + column % 6);
            rectf(column, row, column + 1, row + 1);
        }
    }
    popmatrix();
}

void show_graphics(Q_window *hwnd) {
    int width = 0, height = 0;
    get_graphics_window_size(&width, &height);
    color(0);
    clear();
    show_wheel(width, height);
    show_chequerboard(width, height);
    char line[48];
    std::snprintf(line, sizeof line, "%d SPOKES: CLICK FOR ONE MORE", spokes);
    color(1);
    cmov2(20, height - 30);
    charstr(line);
    swapbuffers(hwnd);
}

void compute(void) {
    turn = (turn + 1) % Q_FAST_TRIG_SIZE;
}

void press_mouse_button(int, int, int) {
    spokes = spokes < 12 ? spokes + 1 : 3;
}

void terminate(void) {
    gexit();
}

void resize_screen(Q_window *) {}
void move_mouse(int, int) {}
void release_mouse_button(int, int, int) {}
void press_key(unsigned short) {}
void press_left_arrow_key(void) {}
void press_right_arrow_key(void) {}
void press_up_arrow_key(void) {}
void press_down_arrow_key(void) {}
