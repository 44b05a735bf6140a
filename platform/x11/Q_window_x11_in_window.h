// Q_window_x11_in_window.h -- the program drawing into an X window that another program made:
// a screensaver daemon's window, its settings dialog's preview, the root window, or any window
// named by its id. The program makes no window of its own there: it shows the picture by the
// scaling rule and follows the window's size, rests while the window is unmapped or covered,
// and ends when the window goes away.
#pragma once

#include "Q_window.h"

// Makes the program's window handle for mode (Q_DISPLAY_IN_WINDOW: mode.window_id;
// Q_DISPLAY_SCREENSAVER: the window XSCREENSAVER_WINDOW names, else the root window) on the
// display DISPLAY names, its client area the rule's square for the window's size and
// largest_side, and delivers Q_WM_CREATE to procedure. Null after one line on stderr: where no
// display opens, or (refusing the mode, Q_refuse_display_mode) where the window does not
// exist or its pixels are not 24 or 32-bit TrueColor of 8-bit components.
Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char *title, int largest_side,
                                 Q_window_procedure procedure);
