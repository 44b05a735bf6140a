// Q_pacer.h -- the pace of a run that shows at most N frames a second. Each frame is due at
// an absolute time, start + k / N seconds, so a frame that comes late is followed at once by
// the next until the run is back on time: late frames are caught up, never dropped. The
// clock is handed in, so the pace can be checked against a clock of the caller's.
#pragma once

#include <cstdint>

// Nanoseconds on a clock that never goes back.
using Q_clock = std::int64_t (*)(void);

// The process's steady clock, in nanoseconds.
std::int64_t Q_steady_clock(void);

// The fewest and most frames a second a pace can be set to.
constexpr int Q_min_frames_per_second = 1;
constexpr int Q_max_frames_per_second = 1000;

// Lateness up to this long is caught up; a run held up for longer than this (the machine
// suspended, the process stopped) starts a fresh schedule rather than racing through the
// backlog.
constexpr std::int64_t Q_pacer_longest_backlog = 1'000'000'000;

struct Q_pacer {
    Q_clock clock;
    int frames_per_second;
    // The schedule counts in whole seconds so that its sums stay exact: frame k of the
    // second that began at second_start is due at second_start + k * 1e9 / N, rounded down.
    std::int64_t second_start;
    int frames_in_second;  // frames shown since second_start
};

// Starts a pace of frames_per_second (Q_min_frames_per_second..Q_max_frames_per_second) on
// clock: the frame on the screen now counts as shown now, and the next is due 1/N s later.
void Q_start_pacer(Q_pacer *pacer, int frames_per_second, Q_clock clock);

// Starts the pace afresh with the next frame, due now, and each after it 1/N s after the one
// before: after a rest (a window nobody could see), no frames are owed.
void Q_restart_pacer(Q_pacer *pacer);

// Nanoseconds until the next frame is due, 0 when it is due now or overdue.
std::int64_t Q_time_to_next_frame(Q_pacer *pacer);

// Counts a frame as shown: the next one is due 1/N s after this one was due.
void Q_frame_shown(Q_pacer *pacer);

// A wait of timeout_ns as a window system's wait takes it: whole milliseconds, rounded up (a
// wait cut short would only come round again at once), and at most a second, the longest
// gap between two paced frames.
int Q_wait_milliseconds(std::int64_t timeout_ns);
