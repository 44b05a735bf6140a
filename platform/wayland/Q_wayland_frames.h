// Q_wayland_frames.h -- whether a Wayland compositor still shows a window: it answers a frame
// request (wl_surface.frame) when it next draws the surface, and draws no surface that nobody
// can see (on a hidden workspace, minimized, on an output that is off). Wayland tells a
// client nothing else of it. libwayland-client alone, no SDL: the SDL window asks on its
// own surface.
#pragma once

#include <cstdint>

struct wl_surface;
struct Q_wayland_frames;

// How long a compositor that shows a surface may take to answer: a refresh or two at any
// rate a screen runs at, with room for a busy machine. A window whose question stays open
// longer counts as unseen.
constexpr std::int64_t Q_wayland_answer_time = 250'000'000;

// Watches surface, whose events the caller's loop dispatches (the display's default queue).
// answered(data) is called from that dispatch whenever the compositor answers, so that a loop
// waiting for events can stop waiting.
Q_wayland_frames *Q_wayland_watch_frames(wl_surface *surface, void (*answered)(void *data),
                                         void *data);

// Called just before new contents are committed to the surface, at now (nanoseconds of
// Q_steady_clock): asks the compositor to answer once it draws them, unless a question is
// still open, which that commit answers as well.
void Q_wayland_ask_for_frame(Q_wayland_frames *frames, std::int64_t now);

// True while a question has been open for longer than Q_wayland_answer_time at now: the
// compositor draws the surface nowhere.
bool Q_wayland_frames_unanswered(const Q_wayland_frames *frames, std::int64_t now);

// Stops watching (before the surface goes); null is ignored.
void Q_wayland_stop_watching(Q_wayland_frames *frames);
