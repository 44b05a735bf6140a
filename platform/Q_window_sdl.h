// Q_window_sdl.h -- the real window: an SDL2 backend behind Q_window.h.
#pragma once

#include "Q_window.h"

union SDL_Event;

// Opens the display and creates one hidden, resizable top-level window placed with its outer
// frame at (x, y). Where the window system reports its frame before the window is shown, the
// outer size is outer_width x outer_height and the client area that minus the frame;
// otherwise the client area itself is outer_width x outer_height. Returns null after one line
// on stderr saying why when no display can be opened or the window cannot be made.
Q_window *Q_create_sdl_window(const char *title, int x, int y, int outer_width, int outer_height);

// Posts the messages one SDL event stands for: left and right button down and up, pointer
// motion (positions outside the client area wrapped to unsigned 16 bits), key down with its
// virtual-key code (arrows, letters as upper-case ASCII, digits, space, return, escape,
// backspace, tab; other keys post nothing); a size change records the new client size, an
// exposure marks the window for painting, and closing posts one Q_WM_CLOSE per window.
void Q_sdl_post_event_messages(Q_window *window, const SDL_Event *event);

// Asks the window to close as if its close box had been clicked; the close arrives with the
// next gathering of events. Only sets a flag, so a signal handler may call it.
void Q_sdl_request_close(void);

// Releases the display once every SDL window is destroyed.
void Q_sdl_quit(void);
