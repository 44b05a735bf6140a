// test_program.cpp -- the whole program, headless: start-up, the message loop and the router
// on an offscreen window, driven by posted messages and idle frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_mouse.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "control.h"
#include "graphics.h"
#include "interface.h"
#include "ostrand.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::uint16_t kBlack = 0;
// Once the fractal's ramps are built every index below 129 draws black; 129 draws
// (255, 250, 248), which is white at five bits a component.
constexpr int kWhiteIndex = 129;
constexpr std::uint16_t kWhite = 0x7FFF;

// Starts the program on a window of its own and paints it once, as the host does.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Q_create_offscreen_window(kWidth, kHeight);
        Q_set_start_up_clock(2718);
        Q_start_window(window);
        Q_show_window(window);
    }
    // Closing the window runs the program's own stop.
    void TearDown() override {
        if (window != nullptr) Q_destroy_window(window);
    }
    void first_paint() {
        Q_invalidate_window(window);
        Q_update_window(window);
    }
    // Posts a message and lets the loop's first half route it.
    void deliver(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        Q_post_message(window, message, wparam, lparam);
        int exit_code = -1;
        ASSERT_TRUE(Q_handle_waiting_messages(&exit_code));
    }
    void press_centre_of(int button, unsigned down = Q_WM_LBUTTONDOWN) {
        const button_type &b = get_interface()->button[button];
        const int x = static_cast<int>((b.left + b.right) / 2);
        const int y = kHeight - static_cast<int>((b.bottom + b.top) / 2);
        deliver(down, 0, Q_make_point_lparam(x, y));
    }
    void release_at(int x, int y) { deliver(Q_WM_LBUTTONUP, 0, Q_make_point_lparam(x, y)); }
    std::uint16_t pixel(int i, int j) const { return Q_window_pixels(window)[j * kWidth + i]; }
    int stored_index(int i, int j) const { return get_mandie()->pixel_array[i][j]; }

    Q_window *window = nullptr;
};

TEST_F(Program, StartUpRunsInsideCreationBeforeTheFirstPaint) {
    EXPECT_EQ(get_mandie()->clock, 1.0f);
    EXPECT_EQ(get_mandie()->x_resolution, kWidth);
    EXPECT_EQ(get_mandie()->y_resolution, kHeight);
    EXPECT_EQ(get_interface()->width, static_cast<float>(kWidth));
    for (int k = 0; k < kWidth * kHeight; ++k) ASSERT_EQ(Q_window_pixels(window)[k], kBlack);
}

// The back buffer is filled with index 0 before the first frame is drawn and never again:
// cells that the fractal does not repaint keep whatever the buffer holds.
TEST_F(Program, FirstPaintClearsTheBackBufferAndNoLaterPaintDoes) {
    clear_screen(kWhiteIndex);  // so that the clear shows
    first_paint();
    int escaped = 0, painted = 0;
    for (int i = 0; i < kWidth; ++i) {
        for (int j = 0; j < kHeight; ++j) {
            if (stored_index(i, j) == 0) {
                ASSERT_EQ(pixel(i, j), kBlack) << i << ", " << j;
                ++escaped;
            } else {
                ++painted;
            }
        }
    }
    EXPECT_GT(escaped, 0);
    EXPECT_GT(painted, 0);

    std::vector<std::uint16_t> before(kWidth * kHeight);
    for (int i = 0; i < kWidth; ++i) {
        for (int j = 0; j < kHeight; ++j) before[j * kWidth + i] = stored_index(i, j);
    }
    clear_screen(kWhiteIndex);
    Q_idle_frame(window);
    int kept = 0;
    for (int i = 0; i < kWidth; ++i) {
        for (int j = 0; j < kHeight; ++j) {
            if (stored_index(i, j) != before[j * kWidth + i]) continue;
            ASSERT_EQ(pixel(i, j), kWhite) << i << ", " << j;
            ++kept;
        }
    }
    EXPECT_GT(kept, kWidth * kHeight / 2);
}

struct ButtonCase {
    const char *name;
    unsigned down, up;
};

void PrintTo(const ButtonCase &c, std::ostream *os) {
    *os << c.name;
}

class ProgramButtons : public Program, public ::testing::WithParamInterface<ButtonCase> {};

// A press switches the title off wherever it lands and dispatches the one selection under
// the pointer; frames with the button held and the release dispatch nothing.
TEST_P(ProgramButtons, EachPressDispatchesOnce) {
    const ButtonCase c = GetParam();
    first_paint();
    const interface_type &ui = *get_interface();

    switch_title(1);
    deliver(c.down, 0, Q_make_point_lparam(kWidth / 2, kHeight / 2));  // over no button
    EXPECT_EQ(ui.showing_title, 0);
    deliver(c.up, 0, Q_make_point_lparam(kWidth / 2, kHeight / 2));
    EXPECT_EQ(ui.help_screen.on_off_switch, 0);

    press_centre_of(25, c.down);  // info
    EXPECT_NE(ui.help_screen.on_off_switch, 0);
    EXPECT_EQ(ui.help_screen.page, 1);

    const struct { int button, page; } steps[] = {{27, 1}, {28, 2}, {28, 3}, {27, 2}};
    for (const auto &s : steps) {
        press_centre_of(s.button, c.down);
        EXPECT_EQ(ui.help_screen.page, s.page) << "press on " << s.button;
        for (int k = 0; k < 3; ++k) Q_idle_frame(window);
        EXPECT_EQ(ui.button[s.button].state, 2);  // held
        deliver(c.up, 0, Q_make_point_lparam(kWidth / 2, kHeight / 2));
        Q_idle_frame(window);
        EXPECT_EQ(ui.help_screen.page, s.page) << "after holding " << s.button;
    }

    press_centre_of(26, c.down);  // help cancel
    EXPECT_EQ(ui.help_screen.on_off_switch, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ProgramButtons,
                         ::testing::Values(ButtonCase{"Left", Q_WM_LBUTTONDOWN, Q_WM_LBUTTONUP},
                                           ButtonCase{"Right", Q_WM_RBUTTONDOWN, Q_WM_RBUTTONUP}),
                         [](const auto &info) { return std::string(info.param.name); });

// Closing the help screen fills the back buffer with index 0; a cell then stays black until
// its colour index moves by more than 30 from the one it last painted.
TEST_F(Program, HelpCancelClearsAndUnmovedCellsStayBlack) {
    first_paint();
    press_centre_of(25);
    release_at(0, 0);
    for (int k = 0; k < 3; ++k) Q_idle_frame(window);
    std::vector<std::uint16_t> shown(Q_window_pixels(window),
                                     Q_window_pixels(window) + kWidth * kHeight);

    press_centre_of(26);
    std::vector<std::uint16_t> stored(kWidth * kHeight);
    for (int i = 0; i < kWidth; ++i) {
        for (int j = 0; j < kHeight; ++j) stored[j * kWidth + i] = stored_index(i, j);
    }
    Q_idle_frame(window);

    int blackened = 0;
    for (int i = 0; i < kWidth; ++i) {
        for (int j = 0; j < kHeight; ++j) {
            if (stored_index(i, j) != stored[j * kWidth + i]) continue;  // repainted
            ASSERT_EQ(pixel(i, j), kBlack) << i << ", " << j;
            if (shown[j * kWidth + i] != kBlack) ++blackened;
        }
    }
    EXPECT_GT(blackened, 0);
}

// Keys (the arrows included) and a new window size reach the program and change nothing:
// the grid, the layout and the back buffer keep their start size.
TEST_F(Program, KeysAndResizingChangeNothing) {
    first_paint();
    for (int k = 0; k < 3; ++k) Q_idle_frame(window);

    static mandie_type mandie_before;
    std::memcpy(&mandie_before, get_mandie(), sizeof mandie_before);
    interface_type interface_before;
    std::memcpy(&interface_before, get_interface(), sizeof interface_before);
    const mouse_type mouse_before = *Q_get_mouse();
    std::vector<std::uint16_t> shown(Q_window_pixels(window),
                                     Q_window_pixels(window) + kWidth * kHeight);

    for (unsigned key : {+Q_VK_LEFT, +Q_VK_UP, +Q_VK_RIGHT, +Q_VK_DOWN, +'A'}) {
        deliver(Q_WM_KEYDOWN, key, 0);
    }
    Q_resize_window(window, kWidth + 100, kHeight + 50);
    int exit_code = -1;
    ASSERT_TRUE(Q_handle_waiting_messages(&exit_code));
    Q_update_window(window);  // the repaint a size change asks for

    EXPECT_EQ(std::memcmp(&mandie_before, get_mandie(), sizeof mandie_before), 0);
    EXPECT_EQ(std::memcmp(&interface_before, get_interface(), sizeof interface_before), 0);
    EXPECT_EQ(std::memcmp(&mouse_before, Q_get_mouse(), sizeof mouse_before), 0);
    int width = 0, height = 0;
    get_graphics_window_size(&width, &height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    const int new_width = kWidth + 100;
    for (int j = 0; j < kHeight + 50; ++j) {
        for (int i = 0; i < new_width; ++i) {
            const std::uint16_t expected =
                i < kWidth && j < kHeight ? shown[j * kWidth + i] : kBlack;
            ASSERT_EQ(Q_window_pixels(window)[j * new_width + i], expected) << i << ", " << j;
        }
    }
}

// Pointer positions are the lparam's two unsigned 16-bit halves: a pointer left of and above
// the client area arrives far to the right and below, never negative.
TEST_F(Program, PointerMessagesReachTheMouseAsUnsignedHalves) {
    const struct {
        unsigned message;
        int x, y;
        int status;  // the mouse status after the message
    } cases[] = {
        {Q_WM_MOUSEMOVE, 12, 34, 0},    {Q_WM_LBUTTONDOWN, -1, -2, 1},
        {Q_WM_LBUTTONUP, 5, 6, 3},      {Q_WM_RBUTTONDOWN, 65535, 0, 1},
        {Q_WM_RBUTTONUP, 7, -32768, 3}, {Q_WM_MOUSEMOVE, -100, 99, 3},
    };
    for (const auto &c : cases) {
        deliver(c.message, 0, Q_make_point_lparam(c.x, c.y));
        const mouse_type &mouse = *Q_get_mouse();
        EXPECT_EQ(mouse.position.x, static_cast<float>(c.x & 0xFFFF)) << c.message;
        EXPECT_EQ(mouse.position.y, static_cast<float>(c.y & 0xFFFF)) << c.message;
        EXPECT_EQ(mouse.button_status, c.status) << c.message;
    }
}

// The idle pass steps the program, then runs the hook, then paints: the hook sees the new
// state while the window still shows the previous frame, and what it draws is presented.
Q_window *hook_window = nullptr;
float clock_at_hook = 0.0f;
std::vector<std::uint16_t> shown_at_hook;

TEST_F(Program, IdleFrameStepsThenCallsTheHookThenPaints) {
    first_paint();
    const std::vector<std::uint16_t> first_frame(Q_window_pixels(window),
                                                 Q_window_pixels(window) + kWidth * kHeight);
    hook_window = window;
    Q_idle_frame(window, [] {
        clock_at_hook = get_mandie()->clock;
        shown_at_hook.assign(Q_window_pixels(hook_window),
                             Q_window_pixels(hook_window) + kWidth * kHeight);
        clear_screen(kWhiteIndex);
    });
    EXPECT_EQ(clock_at_hook, 2.0f);
    EXPECT_EQ(shown_at_hook, first_frame);
    int white = 0;
    for (int k = 0; k < kWidth * kHeight; ++k) white += Q_window_pixels(window)[k] == kWhite;
    EXPECT_GT(white, 0);
}

// The host's loop, as Q_run_message_loop runs it, but given a bound: a close that did not end
// it would otherwise make frames until ctest's deadline.
TEST_F(Program, CloseEndsTheLoopWithExitCodeZero) {
    first_paint();
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
    int exit_code = -1, frames = 0;
    while (Q_handle_waiting_messages(&exit_code)) {
        ASSERT_LT(frames, 100) << "the loop still runs after the close";
        Q_idle_frame(window);
        ++frames;
    }
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(frames, 0);  // the close, the destroy and the quit all come before a frame
    window = nullptr;      // destroyed on the way
}

}  // namespace
