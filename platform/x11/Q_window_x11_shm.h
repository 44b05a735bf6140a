// Q_window_x11_shm.h -- a window's picture put on an X display through shared memory, without
// waiting for the display server: the drawn rows are widened into one of two shared images
// and put while the program makes its next frame. The SDL window uses it on a local X display,
// and so does drawing into another program's window; Xlib alone, no SDL. Also what an X
// window's pixels must be for the picture to go into them as the widening makes it.
#pragma once

#include <cstdint>

struct Q_x11_shm_presenter;
struct Q_picture_placement;
struct Q_pixel_layout;

// The layout of a window's 32-bit pixels, from its depth and its visual's colour masks: 24 or
// 32 bits deep, with 8-bit red, green and blue in either order (a 32-bit window's other byte
// is alpha, kept opaque). False for any other window (16 or 30 bits deep, other channels).
bool Q_x11_pixel_layout(int depth, unsigned long red_mask, unsigned long green_mask,
                        unsigned long blue_mask, Q_pixel_layout *layout);

// Opens a connection of its own to the named display and readies it to put pixels in window
// (an X window id); null where the display is not local or offers no shared-memory images,
// the window's visual is not true or direct colour of a layout above, or anything of it fails.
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
