// Q_wayland_none.cpp -- where Wayland's client library is not built in: no shared buffers and
// no surface watched; the SDL window takes SDL's own surface, and counts as seen for as long
// as SDL does not say otherwise.
#include "Q_wayland_frames.h"
#include "Q_wayland_shm.h"

Q_wayland_frames *Q_wayland_watch_frames(wl_surface *, void (*)(void *), void *) {
    return nullptr;
}

void Q_wayland_ask_for_frame(Q_wayland_frames *, std::int64_t) {}

bool Q_wayland_frames_unanswered(const Q_wayland_frames *, std::int64_t) {
    return false;
}

void Q_wayland_stop_watching(Q_wayland_frames *) {}

Q_wayland_shm_presenter *Q_wayland_shm_open(wl_display *, wl_surface *) {
    return nullptr;
}

bool Q_wayland_shm_present(Q_wayland_shm_presenter *, const std::uint16_t *, int, int, int, int,
                           const Q_picture_placement &, void (*)(void *), void *) {
    return false;
}

void Q_wayland_shm_expose(Q_wayland_shm_presenter *) {}

void Q_wayland_shm_close(Q_wayland_shm_presenter *) {}
