// test_interface.cpp -- the overlay's model: the layout from the window size, the hit test
// and its group order, the button states, paging and the file screen's choices.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "Q_graphics_library.h"
#include "Q_window.h"
#include "interface.h"

namespace {

// An offscreen window that is destroyed with the test, so that nothing leaks.
struct WindowCloser {
    void operator()(Q_window *window) const { Q_destroy_window(window); }
};
using WindowPtr = std::unique_ptr<Q_window, WindowCloser>;

// Lays the interface out for a graphics window of the given size.
WindowPtr lay_out(int width, int height) {
    WindowPtr window(Q_create_offscreen_window(width, height));
    ginit(window.get());
    initialize_interface();
    return window;
}

const interface_type &ui = *get_interface();

// load_error is set by nothing in the program; the tests set it by hand to see it cleared.
void set_load_error(int value) {
    const_cast<interface_type *>(get_interface())->file_screen.load_error = value;
}

struct Rectangle {
    int button;
    float left, right, bottom, top;
};

// The worked example: a 900 x 900 graphics window.
const Rectangle worked_example[] = {
    {25, 34.56f, 178.56f, 822.24f, 865.44f},
    {2, 195.84f, 339.84f, 822.24f, 865.44f},
    {26, 55, 227.8f, 65, 121.16f},
    {27, 287.8f, 561.4f, 65, 121.16f},
    {28, 571.4f, 845, 65, 121.16f},
    {3, 72, 126, 675, 711},
    {4, 72, 126, 621, 657},
    {5, 72, 126, 567, 603},
    {6, 72, 126, 513, 549},
    {19, 423, 477, 675, 711},
    {22, 423, 477, 513, 549},
    {7, 90, 306, 392.4f, 423},
    {8, 90, 306, 349.2f, 379.8f},
    {10, 90, 306, 262.8f, 293.4f},
    {11, 333, 549, 392.4f, 423},
    {18, 576, 792, 262.8f, 293.4f},
    {23, 55, 271, 145, 209.8f},
    {24, 629, 845, 145, 209.8f},
    {1, 0, 0, 0, 0},
    {29, 0, 0, 0, 0},
    {30, 0, 0, 0, 0},
    {31, 0, 0, 0, 0},
    {32, 0, 0, 0, 0},
};

TEST(InterfaceLayout, WorkedExampleAtNineHundredSquare) {
    const WindowPtr window = lay_out(900, 900);
    EXPECT_EQ(ui.width, 900.0f);
    EXPECT_EQ(ui.height, 900.0f);
    for (const Rectangle &r : worked_example) {
        const button_type &b = ui.button[r.button];
        EXPECT_NEAR(b.left, r.left, 1e-3) << "button " << r.button;
        EXPECT_NEAR(b.right, r.right, 1e-3) << "button " << r.button;
        EXPECT_NEAR(b.bottom, r.bottom, 1e-3) << "button " << r.button;
        EXPECT_NEAR(b.top, r.top, 1e-3) << "button " << r.button;
    }
    for (int b = 0; b < NUM_INTERFACE_BUTTONS; ++b) {
        const bool sized = b >= 1 && b <= 31;
        EXPECT_NEAR(ui.button[b].width, sized ? 144 : 0, 1e-3) << "button " << b;
        EXPECT_NEAR(ui.button[b].height, sized ? 43.2 : 0, 1e-3) << "button " << b;
        EXPECT_EQ(ui.button[b].state, 0);
    }
    const help_screen_type &help = ui.help_screen;
    EXPECT_NEAR(help.left, 45, 1e-3);
    EXPECT_NEAR(help.bottom, 45, 1e-3);
    EXPECT_NEAR(help.right, 855, 1e-3);
    EXPECT_NEAR(help.top, 810, 1e-3);
    const file_screen_type &file = ui.file_screen;
    EXPECT_NEAR(file.left, 45, 1e-3);
    EXPECT_NEAR(file.bottom, 135, 1e-3);
    EXPECT_NEAR(file.right, 855, 1e-3);
    EXPECT_NEAR(file.top, 765, 1e-3);

    // The start state: everything off, page 1, no file chosen.
    EXPECT_EQ(help.on_off_switch, 0);
    EXPECT_EQ(help.page, 1);
    EXPECT_EQ(file.on_off_switch, 0);
    EXPECT_EQ(file.file_action, 0);
    EXPECT_EQ(file.file_number, 0);
    EXPECT_EQ(file.load_error, 0);
    EXPECT_EQ(ui.showing_title + ui.death_message + ui.frozen_message + ui.chaos_message, 0);
}

struct PressCase {
    const char *name;
    int width, height;
    bool help_open, file_open;
    int x, y;  // client pixels, y downward
    int selection;
};

void PrintTo(const PressCase &c, std::ostream *os) {
    *os << c.name;
}

class InterfacePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(InterfacePress, SelectsTheButtonUnderThePointer) {
    const PressCase c = GetParam();
    const WindowPtr window = lay_out(c.width, c.height);
    switch_help_graphics(c.help_open);
    switch_file_graphics(c.file_open);
    EXPECT_EQ(compute_interface(c.x, c.y), c.selection);
}

// At 900 x 900 the world y of client row y is 900 - y. At 1000 x 100 the main row, the
// presets and both screens' cancel buttons overlap, which shows the order of the groups:
// at (150, 55) lie info 25, preset 7, file cancel 23 and help cancel 26; at (100, 26) lie
// file cancel 23 and help cancel 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfacePress,
    ::testing::Values(PressCase{"InfoButton", 900, 900, false, false, 100, 50, 25},
                      PressCase{"ZapButton", 900, 900, false, false, 250, 50, 2},
                      PressCase{"Nothing", 900, 900, true, true, 450, 450, 0},
                      PressCase{"OnTheLeftEdge", 900, 900, false, true, 72, 200, 0},
                      PressCase{"OnePixelInsideTheLeftEdge", 900, 900, false, true, 73, 200, 3},
                      PressCase{"OnTheTopEdge", 900, 900, false, true, 100, 189, 0},
                      PressCase{"OnePixelBelowTheTopEdge", 900, 900, false, true, 100, 190, 3},
                      PressCase{"HelpCancelWhileClosed", 900, 900, false, false, 100, 810, 0},
                      PressCase{"HelpCancel", 900, 900, true, false, 100, 810, 26},
                      PressCase{"PreviousPage", 900, 900, true, false, 400, 810, 27},
                      PressCase{"NextPage", 900, 900, true, false, 700, 810, 28},
                      PressCase{"LoadSlotWhileClosed", 900, 900, true, false, 450, 200, 0},
                      PressCase{"FileConfirm", 900, 900, false, true, 700, 720, 24},
                      PressCase{"MainRowBeatsFileAndHelp", 1000, 100, true, true, 150, 55, 25},
                      PressCase{"FileBeatsHelp", 1000, 100, true, true, 100, 26, 23},
                      PressCase{"HelpAlone", 1000, 100, true, false, 100, 26, 26},
                      PressCase{"FirstPresetBeforeFileCancel", 1000, 100, false, true, 205, 55, 7}),
    [](const auto &info) { return std::string(info.param.name); });

// Over every pixel of the window with both screens open: only laid-out buttons are ever
// selected, each of them somewhere, and never 1, 29, 30, 31 or 32.
TEST(InterfacePress, EverySelectionIsALaidOutButton) {
    const WindowPtr window = lay_out(900, 900);
    switch_help_graphics(1);
    switch_file_graphics(1);
    std::set<int> seen;
    for (int x = 0; x < 900; ++x) {
        for (int y = 0; y < 900; ++y) seen.insert(compute_interface(x, y));
    }
    std::set<int> expected = {0, 2};
    for (int b = 3; b <= 28; ++b) expected.insert(b);
    EXPECT_EQ(seen, expected);
}

TEST(InterfaceButtonStates, FollowThePointerAndTheMouseStatus) {
    const WindowPtr window = lay_out(900, 900);
    const struct { int mouse_status, state; } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}};
    for (const auto &c : cases) {
        compute_button_states(100, 50, c.mouse_status);  // over the info button only
        for (int b = 0; b < NUM_INTERFACE_BUTTONS; ++b) {
            EXPECT_EQ(get_interface()->button[b].state, b == 25 ? c.state : 0)
                << "button " << b << ", status " << c.mouse_status;
        }
    }
    // Buttons of closed screens get states too; moving off a button makes it idle again.
    compute_button_states(100, 810, 2);
    EXPECT_EQ(get_interface()->button[26].state, 2);
    compute_button_states(450, 450, 2);
    for (int b = 0; b < NUM_INTERFACE_BUTTONS; ++b) EXPECT_EQ(get_interface()->button[b].state, 0);
}

TEST(InterfacePaging, PageStaysWithinOneToFifteenAndSwitchingStartsAtOne) {
    const WindowPtr window = lay_out(900, 900);
    for (int k = 0; k < 20; ++k) rewind_help_screen();
    EXPECT_EQ(ui.help_screen.page, 1);
    for (int k = 0; k < 20; ++k) forward_help_screen();
    EXPECT_EQ(ui.help_screen.page, NUM_HELP_PAGES);
    for (int on_off_switch : {1, 0}) {
        forward_help_screen();
        rewind_help_screen();
        rewind_help_screen();
        EXPECT_GT(ui.help_screen.page, 1);
        switch_help_graphics(on_off_switch);
        EXPECT_EQ(ui.help_screen.page, 1);
        EXPECT_EQ(get_help_graphics_on_off_status(), on_off_switch);
        for (int k = 0; k < 5; ++k) forward_help_screen();
    }
}

// The slots choose the action and the file at once; other file buttons only clear the error.
TEST(InterfaceFileScreen, SlotsChooseTheFileAndClosingDropsTheAction) {
    const WindowPtr window = lay_out(900, 900);
    switch_file_graphics(1);
    const struct {
        int x, y, selection, file_action, file_number;
    } presses[] = {
        {450, 315, 21, 2, 3},  // third load slot
        {100, 490, 7, 2, 3},   // a preset
        {100, 250, 4, 1, 2},   // second save slot
        {450, 450, 0, 1, 2},   // nothing
    };
    for (const auto &p : presses) {
        set_load_error(1);
        EXPECT_EQ(compute_interface(p.x, p.y), p.selection);
        EXPECT_EQ(ui.file_screen.file_action, p.file_action);
        EXPECT_EQ(ui.file_screen.file_number, p.file_number);
        EXPECT_EQ(ui.file_screen.load_error, p.selection == 0 ? 1 : 0);
    }
    int file_number = 0;
    EXPECT_EQ(get_file_IO_action(&file_number), 1);
    EXPECT_EQ(file_number, 2);

    switch_file_graphics(0);
    EXPECT_EQ(ui.file_screen.load_error, 0);
    EXPECT_EQ(get_file_IO_action(&file_number), 0);
    EXPECT_EQ(file_number, 2);
    EXPECT_EQ(compute_interface(450, 315), 0);  // closed: the slots answer no more
}

TEST(InterfaceTitle, SwitchSetsTheFlag) {
    const WindowPtr window = lay_out(900, 900);
    switch_title(1);
    EXPECT_NE(ui.showing_title, 0);
    switch_title(0);
    EXPECT_EQ(ui.showing_title, 0);
}

}  // namespace
