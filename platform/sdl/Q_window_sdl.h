// Q_window_sdl.h -- what the SDL2 backend shows its own tests: how one SDL event becomes the
// window's messages, how presented rows reach a window's surface, the SDL window itself, and
// which way its presents take to the screen.
// The backend's real window is reached through Q_window.h alone.
#pragma once

#include <cstdint>

#include "Q_window.h"

union SDL_Event;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Window;
struct Q_picture_placement;

// Posts the messages one SDL event stands for: left and right button down and up, pointer
// motion (positions outside the client area wrapped to unsigned 16 bits), key down for every
// key, with its virtual-key code where it has one and 0 where not; a size change records the
// new client size, an exposure marks the window for painting whole, closing posts one
// Q_WM_CLOSE per window, and hidden or minimized makes the window unseen until it is neither.
void Q_sdl_post_event_messages(Q_window *window, const SDL_Event *event);

// Writes rows first_row to end_row - 1 of a window's surface from the client area's pixels
// (width x height RGB555, rows top down): widened to the surface's format where they reach,
// black beyond. Sets *written to the rectangle it wrote, the span's rows across the whole
// surface, and returns true; false where the span holds no row of the surface.
bool Q_sdl_write_rows(SDL_Surface *surface, const std::uint16_t *pixels, int width, int height,
                      int first_row, int end_row, SDL_Rect *written);

// The same for a picture scaled onto the surface by the rule (placement): rows first_row to
// end_row - 1 of the client area become blocks at their place; where the whole surface is due
// (whole_due) and every row comes, it is first made black all over. Sets *written to the
// rectangle written (the whole surface, where it was) and returns true; false where nothing
// was.
bool Q_sdl_write_scaled_rows(SDL_Surface *surface, const std::uint16_t *pixels, int width,
                             int height, int first_row, int end_row,
                             const Q_picture_placement &placement, bool whole_due,
                             SDL_Rect *written);

// The SDL window behind the program's real window (null for any other window), so that a test
// can read back what the window system shows.
SDL_Window *Q_sdl_window_of(const Q_window *window);

// The way the window's presents take to the screen: "x11-shm" (shared images on the X
// display, not waited for), "wayland-shm" (buffers shared with a Wayland compositor),
// "sdl-surface" (SDL's window surface), or "none" for a window that is not the SDL backend's.
const char *Q_sdl_present_path(const Q_window *window);

// Takes the display to refuse the present through shared images (X) or buffers (Wayland)
// after the given number of further presents have gone through, as when the display fails one
// mid-run (negative: never); the present refused is then made through SDL's window surface,
// whole.
void Q_sdl_refuse_shared_present(int presents);

// Returns once everything presented so far is on the screen, so that another connection to
// the display reads what the window shows.
void Q_sdl_finish_presents(const Q_window *window);
