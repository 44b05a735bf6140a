// Q_window_sdl.h -- what the SDL2 backend shows its own tests: how one SDL event becomes the
// window's messages. The backend's real window is reached through Q_window.h alone.
#pragma once

#include "Q_window.h"

union SDL_Event;

// Posts the messages one SDL event stands for: left and right button down and up, pointer
// motion (positions outside the client area wrapped to unsigned 16 bits), key down for every
// key, with its virtual-key code where it has one and 0 where not; a size change records the
// new client size, an exposure marks the window for painting, and closing posts one
// Q_WM_CLOSE per window.
void Q_sdl_post_event_messages(Q_window *window, const SDL_Event *event);
