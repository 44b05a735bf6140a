// test_show_interface.cpp -- the overlay's drawing: its world view, the file screen's buttons,
// captions and check marks, the title and the state messages, in the default palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_surface.h"
#include "Q_window.h"
#include "interface.h"
#include "overlay_fixture.h"
#include "show_interface.h"

namespace {

class Overlay : public OverlayWindow {
  protected:
    std::vector<std::uint16_t> draw() {
        display_interface_graphics(&record);
        return present();
    }

    // Draws the given strings on a plain background by hand; level 0 spans the window one
    // unit per pixel, as the overlay's own view does.
    struct text_type {
        int colour;
        double x, y;
        const char *string;
    };
    std::vector<std::uint16_t> draw_by_hand(int background, std::vector<text_type> texts) {
        EXPECT_EQ(Q_get_view_level(), 0);
        color(background);
        clear();
        for (const text_type &text : texts) {
            color(text.colour);
            cmov2(text.x, text.y);
            charstr(text.string);
        }
        return present();
    }

    static int count(const std::vector<std::uint16_t> &pixels, pixel_rect r, Q_color colour) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += at(pixels, x, y) == colour;
        return n;
    }
};

TEST_F(Overlay, WithEveryFlagOffDrawsNothingAndLeavesTheViewAsItWas) {
    color(7);
    clear();
    const std::vector<std::uint16_t> before = present();
    for (int levels_up : {0, 3}) {
        for (int i = 0; i < levels_up; ++i) pushmatrix();
        ortho2(-5.0, 17.0, 2.0, 40.0);
        const world_view_type view = Q_get_world_view(levels_up);

        display_interface_graphics(&record);

        EXPECT_EQ(Q_get_view_level(), levels_up);
        const world_view_type after = Q_get_world_view(levels_up);
        EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0) << "level " << levels_up;
        EXPECT_EQ(Q_get_text_size(), static_cast<float>(record.height * 0.02));
    }
    EXPECT_EQ(present(), before);
}

struct button_look {
    int state;
    int background;            // what shows inside: the panel (19) or the button (18)
    int left_and_bottom_edge;  // colour
    int top_and_right_edge;
    int highlight_pixel;  // what shows at (R - 1, T): the highlight (1) or the edge under it
};

void PrintTo(const button_look &look, std::ostream *os) {
    *os << "state " << look.state;
}

class ButtonLook : public Overlay, public ::testing::WithParamInterface<button_look> {};

// The file screen's confirm button, 629..845 across and 145..209.8 up: pixel columns 628-629
// and 844-845, rows 689-690 and 754-755 for its edges.
TEST_P(ButtonLook, FollowsTheButtonState) {
    const button_look &look = GetParam();
    record.file_screen.on_off_switch = 1;
    record.button[24].state = look.state;
    const std::vector<std::uint16_t> drawn = draw();
    EXPECT_EQ(at(drawn, 800, 720), default_colour(look.background)) << "inside";
    EXPECT_EQ(at(drawn, 629, 720), default_colour(look.left_and_bottom_edge)) << "left edge";
    EXPECT_EQ(at(drawn, 700, 755), default_colour(look.left_and_bottom_edge)) << "bottom edge";
    EXPECT_EQ(at(drawn, 700, 689), default_colour(look.top_and_right_edge)) << "top edge";
    EXPECT_EQ(at(drawn, 845, 720), default_colour(look.top_and_right_edge)) << "right edge";
    EXPECT_EQ(at(drawn, 844, 690), default_colour(look.highlight_pixel)) << "highlight";
    EXPECT_EQ(at(drawn, 628, 720), default_colour(0)) << "shadow";
    EXPECT_EQ(at(drawn, 700, 756), default_colour(0)) << "shadow";
}

INSTANTIATE_TEST_SUITE_P(States, ButtonLook,
                         ::testing::Values(button_look{0, 19, 17, 20, 1},
                                           button_look{1, 18, 17, 20, 1},
                                           button_look{2, 18, 19, 19, 19}),
                         [](const auto &info) {
                             return "State" + std::to_string(info.param.state);
                         });

class ConfirmCaption : public Overlay, public ::testing::WithParamInterface<int> {};

// The caption sits at (L + 0.1 w, B + 0.2 h) of the base size 144 x 43.2, low in the
// enlarged button; while a load failed it reads "?" and the error line shows above the
// cancel button, at (65, 219.8).
TEST_P(ConfirmCaption, ReadsQuestionMarkAndShowsTheErrorLineOnlyAfterALoadError) {
    const int load_error = GetParam();
    record.file_screen.on_off_switch = 1;
    record.file_screen.load_error = load_error;
    const std::vector<std::uint16_t> drawn = draw();

    std::vector<text_type> texts = {{0, 629 + 14.4, 145 + 8.64, load_error ? "?" : "OK"}};
    if (load_error) texts.push_back({1, 65, 219.8, "YO, I CAN'T FIND THAT FILE!"});
    const std::vector<std::uint16_t> expected = draw_by_hand(19, texts);
    expect_same(drawn, expected, {635, 725, 720, 752});  // the caption
    expect_same(drawn, expected, {50, 665, 600, 686});   // the error line's band
}

INSTANTIATE_TEST_SUITE_P(LoadError, ConfirmCaption, ::testing::Values(0, 1));

struct check_mark_case {
    int file_action;
    int file_number;
    int marked_button;  // 0: none
};

void PrintTo(const check_mark_case &c, std::ostream *os) {
    *os << "action " << c.file_action << ", file " << c.file_number;
}

class CheckMark : public Overlay, public ::testing::WithParamInterface<check_mark_case> {};

TEST_P(CheckMark, SitsOnTheChosenSlotOnlyWhileAnActionIsPending) {
    const check_mark_case &c = GetParam();
    record.file_screen.on_off_switch = 1;
    record.file_screen.file_action = c.file_action;
    record.file_screen.file_number = c.file_number;
    const std::vector<std::uint16_t> drawn = draw();
    for (int b : {3, 4, 5, 6, 19, 20, 21, 22}) {
        // Inside the slot's frame nothing but the check mark is black.
        const button_type &slot = record.button[b];
        const pixel_rect inside = {static_cast<int>(slot.left) + 3, SIZE - int(slot.top) + 3,
                                   static_cast<int>(slot.right) - 3, SIZE - int(slot.bottom) - 3};
        const int black = count(drawn, inside, default_colour(0));
        if (b == c.marked_button)
            EXPECT_GT(black, 20) << "slot " << b;
        else
            EXPECT_EQ(black, 0) << "slot " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, CheckMark,
                         ::testing::Values(check_mark_case{0, 0, 0}, check_mark_case{0, 3, 0},
                                           check_mark_case{1, 3, 5}, check_mark_case{1, 1, 3},
                                           check_mark_case{2, 3, 21}, check_mark_case{2, 4, 22},
                                           check_mark_case{1, 9, 0}),
                         [](const auto &info) {
                             return "Action" + std::to_string(info.param.file_action) + "File" +
                                    std::to_string(info.param.file_number);
                         });

struct messages_case {
    int death, chaos, frozen;
    std::vector<const char *> words;  // in the order they are drawn
};

void PrintTo(const messages_case &c, std::ostream *os) {
    for (const char *word : c.words) *os << word << " ";
}

class StateMessages : public Overlay, public ::testing::WithParamInterface<messages_case> {};

TEST_P(StateMessages, AllShareOnePlaceNearTheTopRight) {
    const messages_case &c = GetParam();
    record.death_message = c.death;
    record.chaos_message = c.chaos;
    record.frozen_message = c.frozen;
    const std::vector<std::uint16_t> drawn = draw();
    std::vector<text_type> texts;
    for (const char *word : c.words) texts.push_back({1, 630, 810, word});
    expect_same(drawn, draw_by_hand(0, texts), {0, 0, SIZE - 1, SIZE - 1});
}

INSTANTIATE_TEST_SUITE_P(Flags, StateMessages,
                         ::testing::Values(messages_case{1, 0, 0, {"DEATH"}},
                                           messages_case{0, 1, 0, {"CHAOTIC"}},
                                           messages_case{0, 0, 1, {"FROZEN"}},
                                           messages_case{1, 1, 1, {"DEATH", "CHAOTIC", "FROZEN"}}),
                         [](const auto &info) {
                             std::string name;
                             for (const char *word : info.param.words) name += word;
                             return name;
                         });

// The heading is drawn five times, from (63, 720) up to 1.8 pixels further up and right, and
// the two credit lines 108 and 144 below it; nothing else is white.
TEST_F(Overlay, TitleIsDrawnFiveTimesWithAShift) {
    record.showing_title = 1;
    const std::vector<std::uint16_t> drawn = draw();
    std::vector<text_type> passes;
    for (int t = 0; t < 5; ++t)
        passes.push_back({1, 63 + 0.45 * t, 720 + 0.45 * t, "        TORRENTINE        "});
    const std::vector<std::uint16_t> heading = draw_by_hand(0, passes);
    expect_same(drawn, heading, {0, 150, SIZE - 1, 190});

    const Q_color white = default_colour(1);
    EXPECT_GT(count(drawn, {63, 272, 440, 294}, white), 0) << "first credit line";
    EXPECT_GT(count(drawn, {63, 308, 440, 330}, white), 0) << "second credit line";
    const int all_white = count(drawn, {0, 0, SIZE - 1, SIZE - 1}, white);
    EXPECT_EQ(all_white, count(drawn, {0, 150, SIZE - 1, 190}, white) +
                             count(drawn, {0, 272, SIZE - 1, 294}, white) +
                             count(drawn, {0, 308, SIZE - 1, 330}, white));
}

}  // namespace
