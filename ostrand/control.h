// control.h -- the control layer: the calls the window host makes, and the fixed order in
// which the program's modules are started, stepped, drawn and stopped.
#pragma once

#include "Q_window.h"

// Start-up: debug log, randomizer, graphics, camera, fractal, interface, mouse.
void initialize(Q_window *hwnd);
// The window changed size: nothing changes.
void resize_screen(Q_window *hwnd);
void move_mouse(int x, int y);
// A press of either button (0 left, 1 right) dispatches the selection under the pointer.
void press_mouse_button(int left_or_right_button, int x, int y);
void release_mouse_button(int left_or_right_button, int x, int y);
// Keys reach the program and change nothing.
void press_key(unsigned short key);
void press_left_arrow_key(void);
void press_right_arrow_key(void);
void press_up_arrow_key(void);
void press_down_arrow_key(void);
// One frame step: mouse status, button states, fractal animation.
void compute(void);
// Draws one frame into the back buffer and presents it.
void show_graphics(Q_window *hwnd);
// Stops the program: closes the debug log and releases the graphics library.
void terminate(void);

// Makes the next initialize seed the randomizer with clock_value instead of the processor
// clock, so that a run can be replayed. The program itself never calls it.
void use_fixed_start_clock(unsigned long clock_value);
