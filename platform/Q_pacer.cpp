// Q_pacer.cpp -- frames due at absolute times, N a second, on a clock handed in.
#include "Q_pacer.h"

#include <algorithm>
#include <chrono>

static constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

std::int64_t Q_steady_clock(void) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Q_start_pacer(Q_pacer *pacer, int frames_per_second, Q_clock clock) {
    pacer->clock = clock;
    pacer->frames_per_second =
        std::clamp(frames_per_second, Q_min_frames_per_second, Q_max_frames_per_second);
    pacer->second_start = clock();
    pacer->frames_in_second = 0;
    Q_frame_shown(pacer);  // the frame on the screen now
}

void Q_restart_pacer(Q_pacer *pacer) {
    pacer->second_start = pacer->clock();
    pacer->frames_in_second = 0;
}

static std::int64_t next_deadline(const Q_pacer *pacer) {
    return pacer->second_start + static_cast<std::int64_t>(pacer->frames_in_second) *
                                     nanoseconds_per_second / pacer->frames_per_second;
}

std::int64_t Q_time_to_next_frame(Q_pacer *pacer) {
    const std::int64_t now = pacer->clock();
    const std::int64_t deadline = next_deadline(pacer);
    if (now - deadline > Q_pacer_longest_backlog) {
        // Too far behind to catch up: the schedule starts again with this frame, due now.
        pacer->second_start = now;
        pacer->frames_in_second = 0;
        return 0;
    }
    return std::max<std::int64_t>(deadline - now, 0);
}

void Q_frame_shown(Q_pacer *pacer) {
    if (++pacer->frames_in_second == pacer->frames_per_second) {
        // N frames make a whole second exactly: the next second's schedule starts there.
        pacer->second_start += nanoseconds_per_second;
        pacer->frames_in_second = 0;
    }
}

int Q_wait_milliseconds(std::int64_t timeout_ns) {
    constexpr std::int64_t nanoseconds_per_millisecond = 1'000'000;
    const std::int64_t milliseconds =
        (std::max<std::int64_t>(timeout_ns, 0) + nanoseconds_per_millisecond - 1) /
        nanoseconds_per_millisecond;
    return static_cast<int>(std::min<std::int64_t>(milliseconds, 1000));
}
