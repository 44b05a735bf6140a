// Q_program.h -- what a program on the toolkit supplies: the description of its window, its
// name and version, and the plain calls that the window host turns the window's messages
// into. The toolkit declares them and the program defines every one; the toolkit uses nothing
// else of the program.
#pragma once

#include "Q_window.h"

// The program's window: its title, place and size, and the largest client area it can draw
// (Q_window.h). The program defines it once, as a constant; the toolkit's start opens the
// window from it on every platform.
extern const Q_window_description Q_program_window;
// The program's name and version, the one line that --version prints ("ostrand 0.1").
extern const char Q_program_version[];

// Start-up, once, while the window is being created and before it is first shown.
void initialize(Q_window *hwnd);
// The window's client area changed size.
void resize_screen(Q_window *hwnd);
// The pointer moved to client pixel (x, y).
void move_mouse(int x, int y);
// A mouse button (0 left, 1 right) went down or up at client pixel (x, y).
void press_mouse_button(int left_or_right_button, int x, int y);
void release_mouse_button(int left_or_right_button, int x, int y);
// A key went down: its virtual-key code, 0 for a key without one.
void press_key(unsigned short key);
// The arrow keys, after their press_key.
void press_left_arrow_key(void);
void press_right_arrow_key(void);
void press_up_arrow_key(void);
void press_down_arrow_key(void);
// One frame step, whenever no message waits.
void compute(void);
// Draws one frame and presents it, from the window's paint.
void show_graphics(Q_window *hwnd);
// Once, as the window is destroyed.
void terminate(void);
