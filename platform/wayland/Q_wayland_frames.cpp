// Q_wayland_frames.cpp -- one frame request at a time on a Wayland surface, and how long it
// has been open.
#include "Q_wayland_frames.h"

#include <wayland-client.h>

struct Q_wayland_frames {
    wl_surface *surface;
    void (*answered)(void *data);
    void *data;
    wl_callback *question;  // open, or null
    // Moment the open question was asked, in nanoseconds of Q_steady_clock; only read while
    // question is non-null.
    std::int64_t asked_at;
};

// Clears question before calling answered, so that answered may ask again at once instead of
// finding a question still open.
static void frame_done(void *data, wl_callback *callback, std::uint32_t /*time*/) {
    auto *frames = static_cast<Q_wayland_frames *>(data);
    wl_callback_destroy(callback);
    frames->question = nullptr;
    frames->answered(frames->data);
}

static const wl_callback_listener frame_listener = {frame_done};

Q_wayland_frames *Q_wayland_watch_frames(wl_surface *surface, void (*answered)(void *data),
                                         void *data) {
    return new Q_wayland_frames{surface, answered, data, nullptr, 0};
}

void Q_wayland_ask_for_frame(Q_wayland_frames *frames, std::int64_t now) {
    if (frames->question) return;
    frames->question = wl_surface_frame(frames->surface);
    // Where no callback is made, question stays null, so nothing counts as unanswered.
    if (!frames->question) return;
    wl_callback_add_listener(frames->question, &frame_listener, frames);
    frames->asked_at = now;
}

bool Q_wayland_frames_unanswered(const Q_wayland_frames *frames, std::int64_t now) {
    // Example: asked at 0 and still open at 300'000'000, 300'000'000 > 250'000'000 gives true; at
    // exactly 250'000'000 it is still false.
    return frames->question && now - frames->asked_at > Q_wayland_answer_time;
}

void Q_wayland_stop_watching(Q_wayland_frames *frames) {
    if (!frames) return;
    // Destroying the open callback means frame_done no longer runs on frames once it is deleted.
    if (frames->question) wl_callback_destroy(frames->question);
    delete frames;
}
