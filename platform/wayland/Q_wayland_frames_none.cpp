// Q_wayland_frames_none.cpp -- where Wayland's client library is not built in: no surface is
// watched, and a window counts as seen for as long as SDL does not say otherwise.
#include "Q_wayland_frames.h"

Q_wayland_frames *Q_wayland_watch_frames(wl_surface *, void (*)(void *), void *) {
    return nullptr;
}

void Q_wayland_ask_for_frame(Q_wayland_frames *, std::int64_t) {}

bool Q_wayland_frames_unanswered(const Q_wayland_frames *, std::int64_t) {
    return false;
}

void Q_wayland_stop_watching(Q_wayland_frames *) {}
