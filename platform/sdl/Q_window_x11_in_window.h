// Q_window_x11_in_window.h -- the program drawing into an X window that another program made:
// a screensaver daemon's window, the root window, or any window named by its id. The program
// makes no window of its own there; it takes the window's size at the start, shows the picture
// by the scaling rule, and ends when the window goes away.
#pragma once

#include "Q_window.h"

// Makes the program's window handle for mode (Q_DISPLAY_ROOT: the window XSCREENSAVER_WINDOW
// names, else the root window; Q_DISPLAY_IN_WINDOW: mode.window_id) on the display DISPLAY
// names, its client area the rule's square for the window's size and largest_side, and
// delivers Q_WM_CREATE to procedure. Null after one line on stderr: where no display opens,
// or (refusing the mode, Q_refuse_display_mode) where the window does not exist.
Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char *title, int largest_side,
                                 Q_window_procedure procedure);
