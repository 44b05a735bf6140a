// test_pacer.cpp -- the pace of frames on a clock the test moves by hand: frames due at
// absolute times, late frames caught up, a long hold-up forgiven, and the host loop waiting
// for exactly those times.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Q_host.h"
#include "Q_pacer.h"
#include "Q_window.h"
#include "Q_window_backend.h"

namespace {

std::int64_t fake_now = 0;
std::int64_t fake_clock() {
    return fake_now;
}

constexpr std::int64_t second = 1'000'000'000;

// Frame k after the start is due at start + k / N seconds, rounded down to the nanosecond.
std::int64_t due_time(std::int64_t start, int frames_per_second, std::int64_t k) {
    return start + (k / frames_per_second) * second +
           (k % frames_per_second) * second / frames_per_second;
}

// Shows frames the moment they are due, for frames_per_second * seconds frames: each comes
// exactly at its absolute time, so whole seconds end exactly on time, with no drift.
TEST(Pacer, FramesAreDueAtAbsoluteTimes) {
    for (const int rate : {1, 7, 60, 144, 1000}) {
        fake_now = 5 * second + 123;
        const std::int64_t start = fake_now;
        Q_pacer pacer;
        Q_start_pacer(&pacer, rate, fake_clock);
        for (std::int64_t k = 1; k <= 3 * rate; ++k) {
            const std::int64_t wait = Q_time_to_next_frame(&pacer);
            ASSERT_EQ(fake_now + wait, due_time(start, rate, k))
                << rate << " a second, frame " << k;
            // Half way there it is not due yet, and says how long is left.
            fake_now += wait / 2;
            ASSERT_EQ(Q_time_to_next_frame(&pacer), wait - wait / 2);
            fake_now = due_time(start, rate, k);
            ASSERT_EQ(Q_time_to_next_frame(&pacer), 0);
            Q_frame_shown(&pacer);
        }
    }
}

// A frame 100 ms late at 60 a second: the frames that fell due meanwhile come at once, one
// after the other, and then the pace is back on its old grid; none is skipped.
TEST(Pacer, LateFramesAreCaughtUpNotDropped) {
    fake_now = 0;
    Q_pacer pacer;
    Q_start_pacer(&pacer, 60, fake_clock);
    fake_now = due_time(0, 60, 1) + 100'000'000;  // frame 1 only now
    int shown_at_once = 0;
    while (Q_time_to_next_frame(&pacer) == 0) {
        Q_frame_shown(&pacer);
        ++shown_at_once;
    }
    // Frames 1 to 7 were due by 116.7 ms; frame 8 is due at 133.3 ms.
    EXPECT_EQ(shown_at_once, 7);
    EXPECT_EQ(fake_now + Q_time_to_next_frame(&pacer), due_time(0, 60, 8));
}

// Held up for ten seconds (a suspend): the backlog is not raced through. The next frame is
// due at once and the schedule starts again from it.
TEST(Pacer, ALongHoldUpStartsAFreshSchedule) {
    fake_now = 0;
    Q_pacer pacer;
    Q_start_pacer(&pacer, 50, fake_clock);
    fake_now = 10 * second;
    EXPECT_EQ(Q_time_to_next_frame(&pacer), 0);
    Q_frame_shown(&pacer);
    EXPECT_EQ(Q_time_to_next_frame(&pacer), second / 50);
    // Just within the longest backlog, lateness is still caught up.
    Q_start_pacer(&pacer, 50, fake_clock);
    fake_now += second / 50 + Q_pacer_longest_backlog;
    int shown_at_once = 0;
    for (; Q_time_to_next_frame(&pacer) == 0; ++shown_at_once) Q_frame_shown(&pacer);
    EXPECT_EQ(shown_at_once, 51);
}

// The host loop on a backend whose waiting moves the clock: it makes a frame only when one
// is due, waits exactly until then, and a message arriving during a wait is handled at once
// without a frame.
std::vector<std::int64_t> frame_times;
std::vector<std::int64_t> waits;
int frames_to_make = 0;
bool message_during_next_wait = false;
int messages_handled = 0;

void wait_on_fake_clock(Q_window *, std::int64_t timeout_ns) {
    waits.push_back(timeout_ns);
    if (message_during_next_wait) {
        // An event arrives a millisecond into the wait and ends it.
        message_during_next_wait = false;
        fake_now += 1'000'000;
        ++messages_handled;
        return;
    }
    fake_now += timeout_ns;
}

bool handle_messages(int *exit_code) {
    *exit_code = 0;
    return static_cast<int>(frame_times.size()) < frames_to_make;
}

void record_frame(Q_window *) {
    frame_times.push_back(fake_now);
    if (frame_times.size() == 2) message_during_next_wait = true;
}

// A window system's wait is whole milliseconds: rounded up, so that it never ends before the
// frame is due, and at most a second.
TEST(Pacer, WaitsRoundUpToWholeMillisecondsUpToASecond) {
    const struct {
        std::int64_t timeout_ns;
        int milliseconds;
    } cases[] = {{-5, 0},
                 {0, 0},
                 {1, 1},
                 {999'999, 1},
                 {1'000'000, 1},
                 {1'000'001, 2},
                 {16'666'667, 17},
                 {999'000'000, 999},
                 {1'000'000'000, 1000},
                 {5'000'000'000, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(Q_wait_milliseconds(c.timeout_ns), c.milliseconds) << c.timeout_ns << " ns";
}

TEST(Pacer, TheHostLoopWaitsForEventsOrTheNextDueFrame) {
    static const Q_window_backend waiting_backend = {.wait_for_events = wait_on_fake_clock};
    Q_window *window = Q_create_window(&waiting_backend, nullptr, 4, 4);
    fake_now = 1000;
    frames_to_make = 5;
    Q_pacer pacer;
    Q_start_pacer(&pacer, 100, fake_clock);
    EXPECT_EQ(Q_run_host_loop(window, {handle_messages, record_frame, &pacer}), 0);
    const std::vector<std::int64_t> expected = {1000 + 10'000'000, 1000 + 20'000'000,
                                                1000 + 30'000'000, 1000 + 40'000'000,
                                                1000 + 50'000'000};
    EXPECT_EQ(frame_times, expected);
    EXPECT_EQ(messages_handled, 1);
    // After the message (1 ms into the third wait) the loop waited only the 9 ms left.
    ASSERT_EQ(waits.size(), 6u);
    EXPECT_EQ(waits[2], 10'000'000);
    EXPECT_EQ(waits[3], 9'000'000);

    // Unpaced, the same loop never waits.
    frame_times.clear();
    waits.clear();
    EXPECT_EQ(Q_run_host_loop(window, {handle_messages, record_frame}), 0);
    EXPECT_EQ(frame_times.size(), 5u);
    EXPECT_TRUE(waits.empty());
    Q_release_window(window);
}

// A window nobody can see for 0.75 s after its second frame (its waits move the clock, and
// the third shows it again): it makes no frame meanwhile, and once seen the pace starts
// afresh with the next frame, at once, then 10 ms apart: none of the 75 frames that fell due
// while it rested is made up. Unpaced, it rests the same way.
int unseen_waits = 0;

void wait_while_unseen(Q_window *window, std::int64_t timeout_ns) {
    waits.push_back(timeout_ns);
    fake_now += timeout_ns;
    if (!Q_window_is_seen(window) && ++unseen_waits == 3) Q_set_window_seen(window, true);
}

void record_frame_then_hide(Q_window *window) {
    frame_times.push_back(fake_now);
    if (frame_times.size() == 2) Q_set_window_seen(window, false);
}

TEST(Pacer, AnUnseenWindowMakesNoFramesAndThePaceStartsAfreshWhenItIsSeen) {
    static const Q_window_backend waiting_backend = {.wait_for_events = wait_while_unseen};
    for (const bool paced : {true, false}) {
        Q_window *window = Q_create_window(&waiting_backend, nullptr, 4, 4);
        fake_now = 0;
        frames_to_make = 5;
        frame_times.clear();
        waits.clear();
        unseen_waits = 0;
        Q_pacer pacer;
        Q_start_pacer(&pacer, 100, fake_clock);
        EXPECT_EQ(Q_run_host_loop(
                      window, {handle_messages, record_frame_then_hide, paced ? &pacer : nullptr}),
                  0);
        std::vector<std::int64_t> expected;
        const std::int64_t rest = 3 * waits.at(paced ? 2 : 0);  // three waits while unseen
        if (paced) {
            expected = {10'000'000, 20'000'000, 20'000'000 + rest, 30'000'000 + rest,
                        40'000'000 + rest};
        } else {
            expected = {0, 0, rest, rest, rest};
        }
        EXPECT_EQ(frame_times, expected) << (paced ? "paced" : "unpaced");
        EXPECT_GE(rest, 3 * 100'000'000) << "the waits while unseen are long ones";
        Q_release_window(window);
    }
}

// A window destroyed by a procedure that posts no quit message: the loop touches the window
// no more, takes what the toolkit's queue holds for a second, then ends with 0, as a closed
// window's does. A quit that does come in that second ends it with its own code.
std::intptr_t procedure_posting_no_quit(Q_window *window, unsigned message, std::uintptr_t wparam,
                                        std::intptr_t lparam) {
    if (message == Q_WM_DESTROY) return 0;
    return Q_default_window_procedure(window, message, wparam, lparam);
}

int frames_before_destroy = 0;
bool quit_after_destroy = false;

void destroy_at_third_frame(Q_window *window) {
    if (++frames_before_destroy < 3) return;
    Q_destroy_window(window);
    if (quit_after_destroy) Q_post_quit_message(7);
}

TEST(Pacer, AWindowGoneWithoutAQuitEndsTheLoopASecondLater) {
    for (const bool quit : {false, true}) {
        static const Q_window_backend plain_backend = {};
        Q_window *window = Q_create_window(&plain_backend, nullptr, 4, 4);
        Q_set_window_procedure(window, procedure_posting_no_quit);
        frames_before_destroy = 0;
        quit_after_destroy = quit;
        const std::int64_t start = Q_steady_clock();
        EXPECT_EQ(Q_run_host_loop(window, {Q_handle_waiting_messages, destroy_at_third_frame}),
                  quit ? 7 : 0);
        const std::int64_t waited = Q_steady_clock() - start;
        EXPECT_EQ(frames_before_destroy, 3);
        if (quit) {
            EXPECT_LT(waited, second) << "the quit that came ends the loop at once";
        } else {
            EXPECT_GE(waited, second) << "the loop gives the quit a second";
        }
    }
}

}  // namespace
