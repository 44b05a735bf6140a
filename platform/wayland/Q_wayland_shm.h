// Q_wayland_shm.h -- a window's picture put on a Wayland surface through memory shared with
// the compositor (wl_shm), on the surface's own pixels: the drawn rows are widened (in
// whole-number blocks where the picture is scaled) straight into a buffer the compositor is
// not reading, which is then attached to the surface, with no OpenGL in between. The SDL
// window uses it on SDL's own surface; libwayland-client alone, no SDL.
#pragma once

#include <cstdint>

struct wl_display;
struct wl_surface;
struct Q_picture_placement;
struct Q_wayland_shm_presenter;

// Readies shared buffers for surface on display, whose events the caller's loop reads (the
// buffers' own answers come on a queue of the presenter's); null where the compositor offers
// no shared memory or it cannot be had.
Q_wayland_shm_presenter *Q_wayland_shm_open(wl_display *display, wl_surface *surface);

// Puts rows first_row to end_row - 1 of the client area (pixels: width x height RGB555, rows
// top down) on the surface: a buffer of placement's area (the surface's size in pixels) shows
// the picture at placement's place and scale, black around it, and every buffer holds the
// whole picture when it is attached. The first present of every row into a new buffer, and
// after Q_wayland_shm_expose, puts the whole area. before_commit(data), where not null, runs
// just before the surface is committed. Waits only where the compositor still reads every
// buffer there is. False where the compositor refused something or answered nothing for ten
// seconds: the presenter then shows nothing more and is to be closed.
bool Q_wayland_shm_present(Q_wayland_shm_presenter *presenter, const std::uint16_t *pixels,
                           int width, int height, int first_row, int end_row,
                           const Q_picture_placement &placement, void (*before_commit)(void *),
                           void *data);

// The surface lost what it showed: the next present of every row puts the whole area again.
void Q_wayland_shm_expose(Q_wayland_shm_presenter *presenter);

// Releases the buffers and the presenter (the surface keeps what it shows); null is ignored.
void Q_wayland_shm_close(Q_wayland_shm_presenter *presenter);
