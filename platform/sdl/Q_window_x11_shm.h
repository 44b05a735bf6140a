// Q_window_x11_shm.h -- the SDL window's way to the screen on an X display with shared
// memory: the drawn rows are widened into one of two shared images and put on the screen
// without waiting for the display server, which copies them while the program makes its next
// frame. The SDL backend uses it where it opens; SDL's window surface stays the way otherwise.
#pragma once

#include <cstdint>

struct SDL_Window;
struct Q_x11_shm_presenter;
struct Q_picture_placement;

// Opens a connection of its own to the SDL window's X display and readies it to put pixels
// in the window; null where the window is not on a local X display with shared-memory images
// and a 24-bit true-colour visual, or anything of it fails.
Q_x11_shm_presenter *Q_x11_shm_open(SDL_Window *window);

// The same for any window on the named display, by its X id: a window another program made.
Q_x11_shm_presenter *Q_x11_shm_open_window(const char *display_name, unsigned long window);

// Puts rows first_row to end_row - 1 of the client area (pixels: width x height RGB555, rows
// top down) on the screen, widened into the image the display server is not reading, and
// returns without waiting for the server. Without a placement the picture goes 1:1 at the
// window's top-left and the images follow the client size; with one, the images are the
// placement's area and every pixel a scale x scale block at its place, the area black around
// it: the first present after the images are made, or after Q_x11_shm_expose, that brings
// every row puts the whole area. False where the display refused something: the presenter
// then shows nothing more and is to be closed.
bool Q_x11_shm_present(Q_x11_shm_presenter *presenter, const std::uint16_t *pixels, int width,
                       int height, int first_row, int end_row,
                       const Q_picture_placement *placement = nullptr);

// The window lost what it showed: the next present of every row puts the whole area again.
void Q_x11_shm_expose(Q_x11_shm_presenter *presenter);

// Waits until the display server has put every present so far on the screen; false where the
// display refused something.
bool Q_x11_shm_finish(Q_x11_shm_presenter *presenter);

// Waits for the presents in flight, then releases the images and the connection.
void Q_x11_shm_close(Q_x11_shm_presenter *presenter);
