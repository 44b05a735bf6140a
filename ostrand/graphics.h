// graphics.h -- the five graphics calls the control layer makes, so that it names no drawing
// call directly.
#pragma once

#include "Q_window.h"

void initialize_graphics(Q_window *hwnd);
void get_window_size(int *xsize, int *ysize);
// Fills the whole back buffer with colour index c.
void clear_screen(int c);
void refresh_screen(Q_window *hwnd);
void end_graphics(void);
