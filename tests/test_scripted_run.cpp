// test_scripted_run.cpp -- the scripted run's settings, as every front end reads them (values,
// repeats, limits from the program's window, one line naming whatever is wrong), and the run
// itself: each frame's events routed just before it, hooks in their places, the close.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Q_platform.h"
#include "Q_scripted_run.h"
#include "Q_window.h"

namespace {

// A window whose frame holds 892 x 866 on a desktop, taking client areas up to 1000 x 1000.
const Q_window_description square_window = {"Test", 0, 0, 900, 900, 1000, 1000};

// Reads name=value settings in order, then finishes them; the error of the first refusal.
bool read_all(const std::vector<std::pair<std::string, std::string>> &given,
              Q_run_settings *settings, std::string *error,
              const Q_window_description &window = square_window) {
    // Each pair is passed with its key as both the name and the name shown in errors, and reading
    // stops at the first setting not taken, so later pairs are never read and finishing never
    // runs.
    for (const auto &[name, value] : given) {
        if (Q_read_run_setting(settings, name, name, value, window, error) != Q_RUN_SETTING_TAKEN)
            return false;
    }
    // Finishing runs only once every setting was taken, and its result becomes read_all's own.
    return Q_finish_run_settings(settings, error);
}

// Each value sits at the top of its range: the clock at 2^64 - 1, frames at 1000000, the move's X
// at 65535, and the move's frame at 999999, the last of the frames 0..999999.
TEST(RunSettings, ReadsEverySettingOverTheWholeClockRange) {
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(read_all({{"size", "300x200"},
                          {"clock", "18446744073709551615"},
                          {"frames", "1000000"},
                          {"press", "30,12@5"},
                          {"release", "30,12@6"},
                          {"move", "65535,0@999999"}},
                         &settings, &error))
        << error;
    EXPECT_EQ(settings.client_width, 300);
    EXPECT_EQ(settings.client_height, 200);
    EXPECT_TRUE(settings.fixed_clock);
    EXPECT_EQ(settings.clock, 18446744073709551615u);
    EXPECT_EQ(settings.frames, 1000000);
    // The three events were given in frame order 5, 6, 999999, so they stay in that order: press,
    // release, move.
    ASSERT_EQ(settings.events.size(), 3u);
    EXPECT_EQ(settings.events[0].message, unsigned{Q_WM_LBUTTONDOWN});
    EXPECT_EQ(settings.events[1].message, unsigned{Q_WM_LBUTTONUP});
    EXPECT_EQ(settings.events[2].message, unsigned{Q_WM_MOUSEMOVE});
    EXPECT_EQ(settings.events[2].x, 65535);
    EXPECT_EQ(settings.events[2].frame, 999999);
}

// Without frames the run goes on, so any frame is allowed; a later size, clock or frames wins.
TEST(RunSettings, RepeatsKeepTheLastAndEventsMayLieFarAheadOfAnOpenRun) {
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(read_all({{"size", "10x10"},
                          {"size", "20x30"},
                          {"clock", "1"},
                          {"clock", "2"},
                          {"press", "0,0@1000000000"}},
                         &settings, &error))
        << error;
    EXPECT_EQ(settings.client_width, 20);
    EXPECT_EQ(settings.client_height, 30);
    EXPECT_EQ(settings.clock, 2u);
    // Frames was never given, so it stays 0, which is why the press at frame 1000000000 below is
    // accepted.
    EXPECT_EQ(settings.frames, 0);
    ASSERT_EQ(settings.events.size(), 1u);
    EXPECT_EQ(settings.events[0].frame, 1000000000);
}

// Events go by frame; those of one frame keep the order they were given in.
TEST(RunSettings, EventsSortByFrameKeepingTheirOrderWithinOne) {
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(
        read_all({{"press", "1,1@7"}, {"release", "2,2@0"}, {"move", "3,3@7"}, {"press", "4,4@0"}},
                 &settings, &error));
    ASSERT_EQ(settings.events.size(), 4u);
    // Given frames are 7, 0, 7, 0 with x 1, 2, 3, 4. A stable sort by frame puts frame 0's release
    // (x 2) and press (x 4) first in their given order, then frame 7's press (x 1) and move (x 3).
    const int xs[] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(settings.events[i].x, xs[i]) << i;
}

TEST(RunSettings, OtherNamesAreLeftToTheFrontEnd) {
    Q_run_settings settings;
    std::string error;
    // Names must match exactly: a different case, a dashed prefix, another front end's option and
    // the empty name are all left as unknown.
    for (const char *name : {"fps", "png", "Size", "--size", ""}) {
        EXPECT_EQ(Q_read_run_setting(&settings, name, name, "1", square_window, &error),
                  Q_RUN_SETTING_UNKNOWN)
            << name;
    }
    // Both fields still hold their defaults, so no unknown name wrote into the settings.
    EXPECT_EQ(settings.client_width, 0);
    EXPECT_FALSE(settings.fixed_clock);
}

// The largest client area is the program's window's own, each side on its own, and a
// malformed size is shown the client area the window has on a desktop.
TEST(RunSettings, SizesGoUpToTheWindowsLargestClientArea) {
    // The last two fields give the largest client area, 640 x 400. The malformed-size message
    // below suggests 320x200 here, where the square window's messages suggest 892x866.
    const Q_window_description wide = {"Wide", 0, 0, 328, 234, 640, 400};
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(read_all({{"size", "640x400"}}, &settings, &error, wide)) << error;
    EXPECT_EQ(settings.client_width, 640);
    EXPECT_EQ(settings.client_height, 400);
    // Each side is checked alone, so 641 fails even with a legal height. With unequal limits the
    // message gives each range apart; the square window's equal limits give one shared range.
    for (const char *too_large : {"641x400", "640x401"}) {
        EXPECT_FALSE(read_all({{"size", too_large}}, &settings, &error, wide)) << too_large;
        EXPECT_EQ(error, "bad size '" + std::string(too_large) +
                             "': width must be 1..640 and height 1..400");
    }
    // A single number with no "x" part is malformed, not too large, so the message shows the
    // expected form instead of the limits.
    EXPECT_FALSE(read_all({{"size", "640"}}, &settings, &error, wide));
    EXPECT_EQ(error, "bad size '640': expected WxH, such as 320x200");
}

struct bad_setting_case {
    const char *name;
    std::vector<std::pair<std::string, std::string>> given;
    // It is compared whole with the error, so wording, quoting and the truncation of the echoed
    // value are all fixed by the case.
    std::string message;  // the whole line
};
// Googletest prints the parameter with this overload, so a failing case is named rather than
// dumped as raw bytes.
void PrintTo(const bad_setting_case &c, std::ostream *os) {
    *os << c.name;
}

class BadRunSetting : public testing::TestWithParam<bad_setting_case> {};

TEST_P(BadRunSetting, IsRefusedWithOneLineNamingIt) {
    Q_run_settings settings;
    std::string error;
    // The refusal may come from reading any one setting or from finishing; only the first
    // refusal's text reaches the error.
    EXPECT_FALSE(read_all(GetParam().given, &settings, &error));
    EXPECT_EQ(error, GetParam().message);
}

// It holds 70 digits; the error echoes only the first 64, followed by "...".
const std::string long_digits =
    "1234567890123456789012345678901234567890123456789012345678901234567890";

// The lambda names each instantiated test after its case. The zero-byte case builds a 7-byte
// string, so the whole value reaches the reader and its zero byte is echoed as '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRunSetting,
    testing::Values(
        bad_setting_case{
            "SizeZero", {{"size", "0x5"}}, "bad size '0x5': width and height must be 1..1000"},
        bad_setting_case{"SizeTooWide",
                         {{"size", "1001x10"}},
                         "bad size '1001x10': width and height must be 1..1000"},
        bad_setting_case{
            "SizeWithoutHeight", {{"size", "10"}}, "bad size '10': expected WxH, such as 892x866"},
        bad_setting_case{"SizeWithoutHeightNumber",
                         {{"size", "10x"}},
                         "bad size '10x': expected WxH, such as 892x866"},
        bad_setting_case{"SizeWithASpace",
                         {{"size", " 10x10"}},
                         "bad size ' 10x10': expected WxH, such as 892x866"},
        bad_setting_case{
            "SizeSigned", {{"size", "+10x10"}}, "bad size '+10x10': expected WxH, such as 892x866"},
        bad_setting_case{"SizeEmpty", {{"size", ""}}, "bad size '': expected WxH, such as 892x866"},
        // A value from an address may hold a zero byte: refused whole, not read up to it.
        bad_setting_case{"SizeWithAZeroByte",
                         {{"size", std::string("10x10\0x", 7)}},
                         "bad size '10x10?x': expected WxH, such as 892x866"},
        bad_setting_case{"ControlCharactersAreShownAsQuestionMarks",
                         {{"size", "1\n2"}},
                         "bad size '1?2': expected WxH, such as 892x866"},
        bad_setting_case{"FramesZero", {{"frames", "0"}}, "bad frames '0': must be 1..1000000"},
        bad_setting_case{"FramesPastTheMost",
                         {{"frames", "1000001"}},
                         "bad frames '1000001': must be 1..1000000"},
        bad_setting_case{"FramesPastAnyInteger",
                         {{"frames", "99999999999999999999"}},
                         "bad frames '99999999999999999999': must be 1..1000000"},
        bad_setting_case{
            "FramesNotANumber", {{"frames", "4O"}}, "bad frames '4O': expected a whole number"},
        bad_setting_case{"ALongValueIsCutShort",
                         {{"frames", long_digits}},
                         "bad frames '" + long_digits.substr(0, 64) + "...': must be 1..1000000"},
        bad_setting_case{"ClockNegative",
                         {{"clock", "-1"}},
                         "bad clock '-1': expected a whole number 0..18446744073709551615"},
        bad_setting_case{
            "ClockPastSixtyFourBits",
            {{"clock", "18446744073709551616"}},
            "bad clock '18446744073709551616': expected a whole number 0..18446744073709551615"},
        bad_setting_case{"ClockWithAUnit",
                         {{"clock", "12s"}},
                         "bad clock '12s': expected a whole number 0..18446744073709551615"},
        bad_setting_case{"PressWithoutFrame",
                         {{"press", "1,2"}},
                         "bad press '1,2': expected X,Y@F, such as 100,50@1"},
        bad_setting_case{"PressFrameBeforeComma",
                         {{"press", "1@2,3"}},
                         "bad press '1@2,3': expected X,Y@F, such as 100,50@1"},
        bad_setting_case{"PressNotNumbers",
                         {{"press", "a,b@0"}},
                         "bad press 'a,b@0': expected X,Y@F, such as 100,50@1"},
        bad_setting_case{"ReleaseOffTheMessage",
                         {{"release", "65536,0@1"}},
                         "bad release '65536,0@1': X and Y must be 0..65535"},
        bad_setting_case{
            "MoveWithNegativeFrame", {{"move", "1,2@-1"}}, "bad move '1,2@-1': frame out of range"},
        // Checked once frames is known, whichever came first; named as given.
        bad_setting_case{"PressPastTheLastFrame",
                         {{"press", "1,2@5"}, {"frames", "3"}},
                         "bad press '1,2@5': frame out of range (0..2)"},
        bad_setting_case{"MoveOnTheLastFramePlusOne",
                         {{"frames", "3"}, {"move", "0,0@2"}, {"move", "0,0@3"}},
                         "bad move '0,0@3': frame out of range (0..2)"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each front end names the setting as its user wrote it.
TEST(RunSettings, AnErrorNamesTheSettingAsTheUserWroteIt) {
    Q_run_settings settings;
    std::string error;
    // The key "size" picks the setting, and the shown name "--size" is the one the message uses.
    EXPECT_EQ(Q_read_run_setting(&settings, "size", "--size", "0x5", square_window, &error),
              Q_RUN_SETTING_REFUSED);
    EXPECT_EQ(error, "bad --size '0x5': width and height must be 1..1000");
}

// Start-up reads only the clock's last four digits; handing on just those works where unsigned
// long is 32 bits as well.
TEST(RunSettings, SeedingHandsStartUpTheClocksLastFourDigits) {
    Q_run_settings settings;
    // Without a fixed clock, seeding must leave this value in place.
    Q_set_start_up_clock(77);
    Q_seed_scripted_start_up(settings);
    EXPECT_EQ(Q_start_up_clock(), 77u) << "no clock given: start-up keeps its own";
    settings.fixed_clock = true;
    settings.clock = 18446744073709551615u;
    Q_seed_scripted_start_up(settings);
    // 18446744073709551615 ends in 1615, the clock's last four decimal digits.
    EXPECT_EQ(Q_start_up_clock(), 1615u);
}

// ---- The run, on a 16 x 12 offscreen window whose procedure writes down what reaches it ----

std::vector<std::string> seen;

// It records paints and mouse messages as text, taking the coordinates from the low and high
// halves of lparam. On destroy it posts a quit carrying 7, the exit code the tests expect. Other
// messages go to the default procedure; the quitting test relies on a posted close reaching
// destroy through it.
std::intptr_t recording_procedure(Q_window *window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
    switch (message) {
        case Q_WM_PAINT:
            seen.push_back("paint");
            return 0;
        case Q_WM_LBUTTONDOWN:
        case Q_WM_LBUTTONUP:
        case Q_WM_MOUSEMOVE:
            seen.push_back((message == Q_WM_LBUTTONDOWN ? "down "
                            : message == Q_WM_LBUTTONUP ? "up "
                                                        : "move ") +
                           std::to_string(Q_lparam_low(lparam)) + "," +
                           std::to_string(Q_lparam_high(lparam)));
            return 0;
        case Q_WM_DESTROY:
            seen.push_back("destroy");
            Q_post_quit_message(7);
            return 0;
        default:
            return Q_default_window_procedure(window, message, wparam, lparam);
    }
}

// It dispatches queued messages until the queue is empty and then returns true. On a quit it stops
// instead, stores the quit's wparam as the exit code and returns false. The run calls it as its
// message step.
bool handle_waiting_messages(int *exit_code) {
    Q_message msg;
    while (Q_peek_message(&msg)) {
        if (msg.message == Q_WM_QUIT) {
            *exit_code = static_cast<int>(msg.wparam);
            return false;
        }
        Q_dispatch_message(&msg);
    }
    return true;
}

// Invalidating and then updating the window delivers a paint, which the procedure records right
// after this hook.
void idle_frame(Q_window *window, void (*before_paint)(void)) {
    seen.push_back("step");
    if (before_paint) before_paint();
    Q_invalidate_window(window);
    Q_update_window(window);
}

void note_before_paint(void) {
    seen.push_back("before paint");
}

// It returns false once the frame number equals *stop_after, so -1 never stops the run, while 1
// stops it after frames 0 and 1.
bool note_after_frame(long frame, void *stop_after) {
    seen.push_back("after " + std::to_string(frame));
    return frame != *static_cast<long *>(stop_after);
}

class ScriptedRun : public testing::Test {
  protected:
    // The record is global and so outlives a test; it must be cleared before each window is made.
    void SetUp() override {
        seen.clear();
        window = Q_create_offscreen_window(16, 12);
        Q_set_window_procedure(window, recording_procedure);
    }
    void TearDown() override {
        // A window the run did not close is released here.
        if (!closed) Q_destroy_window(window);
    }
    // The run keeps a pointer to the settings, so they must outlive it; each test's settings are
    // locals that do.
    Q_scripted_run start(const Q_run_settings &settings) {
        Q_scripted_run run{&settings, window, {handle_waiting_messages, idle_frame}};
        run.before_paint = note_before_paint;
        return run;
    }
    Q_window *window = nullptr;
    // A test sets this before any call that destroys the window, so that TearDown does not destroy
    // it a second time.
    bool closed = false;
};

TEST_F(ScriptedRun, EachFramesEventsComeJustBeforeItsStepAndHooksInTheirPlaces) {
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(read_all({{"frames", "3"},
                          {"move", "5,6@2"},
                          {"press", "1,2@0"},
                          {"release", "3,4@2"},
                          {"press", "15,11@0"}},
                         &settings, &error))
        << error;
    Q_scripted_run run = start(settings);
    long never = -1;
    int exit_code = -1;
    ASSERT_TRUE(Q_run_remaining_frames(&run, note_after_frame, &never, &exit_code));
    // Frame 0 delivers both presses in their given order and paints without a "step". Frame 1 has
    // no events and steps at once. Frame 2's move and release arrive in their given order just
    // before its step.
    const std::vector<std::string> expected = {
        "down 1,2", "down 15,11",   "before paint", "paint",   "after 0",
        "step",     "before paint", "paint",        "after 1", "move 5,6",
        "up 3,4",   "step",         "before paint", "paint",   "after 2"};
    EXPECT_EQ(seen, expected);
    // After three frames the counter stands at the frame count, 3.
    EXPECT_EQ(run.frame, 3);

    seen.clear();
    closed = true;
    // Closing destroys the window; the procedure then posts a quit with 7, and the run reports
    // that code.
    ASSERT_TRUE(Q_close_scripted_run(&run, &exit_code));
    EXPECT_EQ(exit_code, 7);
    EXPECT_EQ(seen, std::vector<std::string>{"destroy"});
}

TEST_F(ScriptedRun, AFalseAfterAFrameStopsTheRunThere) {
    Q_run_settings settings;
    settings.frames = 5;
    Q_scripted_run run = start(settings);
    long stop_after = 1;
    int exit_code = -1;
    ASSERT_TRUE(Q_run_remaining_frames(&run, note_after_frame, &stop_after, &exit_code));
    // note_after_frame refused after frame 1, so frames 0 and 1 ran and the counter stands at 2.
    EXPECT_EQ(run.frame, 2);
    EXPECT_EQ(seen.back(), "after 1");
}

// A program that quits on its own (here: its window closed by a scripted message) ends the
// run with its exit code, and nothing is painted after.
TEST_F(ScriptedRun, AProgramThatQuitsEndsTheRunWithItsCode) {
    Q_run_settings settings;
    settings.frames = 4;
    Q_scripted_run run = start(settings);
    int exit_code = -1;
    ASSERT_TRUE(Q_run_next_frame(&run, &exit_code));
    // The close waits in the queue until the next frame's message step dispatches it.
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
    closed = true;
    // The message step meets the quit, so the run returns false with code 7 and skips the frame's
    // paint. The counter stays at 1, from the frame run before.
    EXPECT_FALSE(Q_run_remaining_frames(&run, nullptr, nullptr, &exit_code));
    EXPECT_EQ(exit_code, 7);
    EXPECT_EQ(run.frame, 1);
    EXPECT_EQ(seen.back(), "destroy");
}

// The browser paints frames itself: it sends frame 0's events straight to the window, posts
// later ones, and counts the frames until the last one asked for.
TEST_F(ScriptedRun, ALoopOfItsOwnRoutesEventsAndCountsFrames) {
    Q_run_settings settings;
    std::string error;
    ASSERT_TRUE(
        read_all({{"frames", "2"}, {"press", "1,1@0"}, {"release", "2,2@1"}}, &settings, &error));
    Q_scripted_run run = start(settings);
    // True sends frame 0's press straight to the window, so it is recorded before the call
    // returns.
    Q_route_scripted_events(&run, true);
    EXPECT_EQ(seen, std::vector<std::string>{"down 1,1"});
    // With two frames asked for, frame 0 is not the last, so counting returns false.
    EXPECT_FALSE(Q_count_scripted_frame(&run));
    Q_route_scripted_events(&run, false);
    EXPECT_EQ(seen.size(), 1u) << "a posted event waits for the loop";
    int exit_code = 0;
    // Draining the queue dispatches the posted release, which the procedure records.
    ASSERT_TRUE(handle_waiting_messages(&exit_code));
    EXPECT_EQ(seen.back(), "up 2,2");
    // Frame 1 is the last of the two asked for, so counting now returns true.
    EXPECT_TRUE(Q_count_scripted_frame(&run));
}

}  // namespace
