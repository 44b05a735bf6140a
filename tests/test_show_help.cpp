// test_show_help.cpp -- the help pages' text, the help screen's layout, buttons and arrows,
// and the help screen in the fractal's own palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_surface.h"
#include "Q_window.h"
#include "help_pages.h"
#include "interface.h"
#include "overlay_fixture.h"
#include "show_interface.h"

#ifdef OSTRAND_TEST_PNG
#include "png_image.h"
#endif

namespace {

// ---- the page data ----

struct page_outline {
    int page;
    const char *heading;  // nullptr: none
    std::vector<std::pair<int, int>> line_ranges;
};

std::vector<int> expand(const std::vector<std::pair<int, int>> &ranges) {
    std::vector<int> lines;
    for (auto [first, last] : ranges)
        for (int n = first; n <= last; ++n) lines.push_back(n);
    return lines;
}

void PrintTo(const page_outline &outline, std::ostream *os) {
    *os << "page " << outline.page;
}

class HelpPageData : public ::testing::TestWithParam<page_outline> {};

TEST_P(HelpPageData, HeadingLinesColoursAndLengthsFollowTheOutline) {
    const page_outline &outline = GetParam();
    const help_page_type *page = get_help_page(outline.page);
    ASSERT_NE(page, nullptr);
    if (outline.heading == nullptr)
        EXPECT_EQ(page->heading, nullptr);
    else
        EXPECT_STREQ(page->heading, outline.heading);

    const std::vector<int> expected_lines = expand(outline.line_ranges);
    ASSERT_EQ(page->num_lines, static_cast<int>(expected_lines.size()));
    for (int i = 0; i < page->num_lines; ++i) {
        const help_line_type &line = page->lines[i];
        SCOPED_TRACE("line " + std::to_string(line.line) + ": \"" + line.text + "\"");
        EXPECT_EQ(line.line, expected_lines[i]);

        int colour = 0;  // the cover's title is white and its credits cyan
        if (outline.page == 1 && line.line <= 3) colour = 1;
        if (outline.page == 1 && line.line >= 4 && line.line <= 6) colour = 5;
        EXPECT_EQ(line.colour, colour);

        const int length = static_cast<int>(std::strlen(line.text));
        EXPECT_GE(length, HELP_LINE_LENGTH);
        EXPECT_LE(length, HELP_LINE_MAX_LENGTH);
        // Capitals, and only characters the font draws; '+' and '=' would overprint the
        // next character, so the prose does without them.
        for (const char c : std::string(line.text))
            EXPECT_TRUE(std::strchr(" !'(),-./0123456789:?@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_", c))
                << "character '" << c << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllPages, HelpPageData,
    ::testing::Values(page_outline{1, nullptr, {{2, 6}, {8, 12}}},
                      page_outline{2, "HOW DO YOU DO IT?", {{2, 7}, {9, 15}}},
                      page_outline{3, "BREEDING GLIDERS", {{2, 9}, {11, 16}}},
                      page_outline{4, "COMPLEXITY", {{2, 15}}},
                      page_outline{5, "IN THE BACKGROUND", {{2, 11}, {13, 15}}},
                      page_outline{6, "AUTOMATIC CULLING", {{2, 13}}},
                      page_outline{7, "CONVERGENCE", {{2, 4}, {6, 15}}},
                      page_outline{8, "SAVING AND LOADING", {{2, 6}, {8, 13}}},
                      page_outline{9, "HOW A CA WORKS", {{2, 7}, {9, 14}}},
                      page_outline{10, "HOW A CA WORKS", {{2, 11}, {13, 14}}},
                      page_outline{11, "HOW IT EVOLVES", {{2, 8}, {10, 15}}},
                      page_outline{12, "EVOLUTION SCHEME", {{2, 8}, {10, 14}}},
                      page_outline{13, "EVOLUTION", {{2, 9}, {11, 13}}},
                      page_outline{14, "THAT'S ALL FOR NOW", {{2, 7}, {9, 14}, {16, 16}}},
                      page_outline{15, nullptr, {{12, 13}}}),
    [](const auto &info) { return "Page" + std::to_string(info.param.page); });

TEST(HelpPageData, QuotedLinesAndPagesOutsideTheBook) {
    EXPECT_STREQ(get_help_page(2)->lines[0].text, "SIMPLY LOOK AT THE CA AS IT      ");
    const help_page_type *last_words = get_help_page(14);
    EXPECT_STREQ(last_words->lines[last_words->num_lines - 1].text,
                 "ENJOY!                           ");
    for (int page : {0, -1, 16, 1000}) EXPECT_EQ(get_help_page(page), nullptr) << page;
}

// ---- drawing in the default palette ----

class HelpScreen : public OverlayWindow {
  protected:
    void SetUp() override {
        OverlayWindow::SetUp();
        record.help_screen.on_off_switch = 1;
    }

    std::vector<std::uint16_t> draw_page(int page) {
        record.help_screen.page = page;
        display_interface_graphics(&record);
        return present();
    }
};

// Pixel rows and columns inside the panel that only text reaches: below the panel's top
// edge and above the arrows.
constexpr int TEXT_AREA_LEFT = 50, TEXT_AREA_RIGHT = 850;
constexpr int TEXT_AREA_TOP = 95, TEXT_AREA_BOTTOM = 740;

class HelpPageLayout : public HelpScreen, public ::testing::WithParamInterface<int> {};

// Each page is drawn, kept as a picture to look at, and compared over the text area with the
// same strings drawn by hand where the worked example of a 900 x 900 window puts them: line
// step 36, margin 55, header at 764, the page number from 163, "15" from 289, the heading
// from 415.
TEST_P(HelpPageLayout, TextSitsWhereTheWorkedExamplePutsIt) {
    const int page_number = GetParam();
    const std::vector<std::uint16_t> drawn = draw_page(page_number);

#ifdef OSTRAND_TEST_PNG
    char name[32];
    std::snprintf(name, sizeof name, "help_page_%02d.png", page_number);
    std::string error;
    EXPECT_TRUE(write_rgb555_png(name, drawn.data(), SIZE, SIZE, &error)) << error;
#endif

    color(19);
    clear();
    // Level 0 spans the window one unit per pixel, as the overlay's own view does.
    ASSERT_EQ(Q_get_view_level(), 0);
    auto text = [](int colour, double x, double y, const char *string) {
        color(colour);
        cmov2(x, y);
        charstr(string);
    };
    char page_number_string[8];
    std::snprintf(page_number_string, sizeof page_number_string, "%2d", page_number);
    text(0, 55, 764, "PAGE    OF");
    text(0, 163, 764, page_number_string);
    text(0, 289, 764, "15");
    const help_page_type *page = get_help_page(page_number);
    if (page->heading != nullptr) text(1, 415, 764, page->heading);
    for (int i = 0; i < page->num_lines; ++i)
        text(page->lines[i].colour, 55, 764 - 36 * page->lines[i].line, page->lines[i].text);
    const std::vector<std::uint16_t> expected = present();

    expect_same(drawn, expected,
                {TEXT_AREA_LEFT, TEXT_AREA_TOP, TEXT_AREA_RIGHT, TEXT_AREA_BOTTOM});
}

INSTANTIATE_TEST_SUITE_P(AllPages, HelpPageLayout, ::testing::Range(1, NUM_HELP_PAGES + 1));

struct buttons_case {
    int page;
    bool previous_drawn;
    bool next_drawn;
};

void PrintTo(const buttons_case &c, std::ostream *os) {
    *os << "page " << c.page;
}

class HelpButtons : public HelpScreen, public ::testing::WithParamInterface<buttons_case> {};

// Probes on the top edges of the three buttons (colour 20), on the shafts of the two arrows
// (colour 20, pixel row 758) and on their shadows' shafts (colour 18, three rows lower);
// where nothing is drawn the panel (colour 19) shows.
TEST_P(HelpButtons, FirstPageHasNoPreviousAndLastPageNoNext) {
    const buttons_case &c = GetParam();
    const std::vector<std::uint16_t> drawn = draw_page(c.page);
    const Q_color edge = default_colour(20), shadow = default_colour(18);
    const Q_color panel = default_colour(19);
    EXPECT_EQ(at(drawn, 140, 778), edge) << "cancel button";
    EXPECT_EQ(at(drawn, 420, 778), c.previous_drawn ? edge : panel) << "previous-page button";
    EXPECT_EQ(at(drawn, 420, 758), c.previous_drawn ? edge : panel) << "left arrow";
    EXPECT_EQ(at(drawn, 420, 761), c.previous_drawn ? shadow : panel) << "its shadow";
    EXPECT_EQ(at(drawn, 700, 778), c.next_drawn ? edge : panel) << "next-page button";
    EXPECT_EQ(at(drawn, 700, 758), c.next_drawn ? edge : panel) << "right arrow";
    EXPECT_EQ(at(drawn, 700, 761), c.next_drawn ? shadow : panel) << "its shadow";
}

// Pages 0 and 100 cannot arise; they draw the header and all three buttons, and the
// three-digit number is cut to fit its two places.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpButtons,
    ::testing::Values(buttons_case{1, false, true}, buttons_case{2, true, true},
                      buttons_case{14, true, true}, buttons_case{15, true, false},
                      buttons_case{0, true, true}, buttons_case{100, true, true}),
    [](const auto &info) { return "Page" + std::to_string(info.param.page); });

TEST_F(HelpScreen, ButtonsLookTheSameWhateverTheirState) {
    const std::vector<std::uint16_t> idle = draw_page(7);
    for (int b = 26; b <= 28; ++b) record.button[b].state = 2;
    EXPECT_EQ(draw_page(7), idle) << "held";
    for (int b = 26; b <= 28; ++b) record.button[b].state = 1;
    EXPECT_EQ(draw_page(7), idle) << "under the pointer";
}

// ---- the running program, in the fractal's palette ----

constexpr int INFO_HOT_SPOT_X = 100, INFO_HOT_SPOT_Y = 50;     // world (100, 850)
constexpr int HELP_CANCEL_X = 100, HELP_CANCEL_Y = SIZE - 90;  // world (100, 90)

void press(Q_window *window, int x, int y) {
    Q_post_message(window, Q_WM_LBUTTONDOWN, 0, Q_make_point_lparam(x, y));
    Q_post_message(window, Q_WM_LBUTTONUP, 0, Q_make_point_lparam(x, y));
    int exit_code = 0;
    ASSERT_TRUE(Q_handle_waiting_messages(&exit_code));
}

int count_not_black(const std::uint16_t *pixels, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += pixels[y * SIZE + x] != 0;
    return count;
}

TEST(HelpScreenInThePalette, PanelDrawsBlackOverTheFractalAndClosingClearsTheBuffer) {
    Q_window *window = Q_create_offscreen_window(SIZE, SIZE);
    Q_start_window(window);
    for (int frame = 0; frame < 3; ++frame) Q_idle_frame(window);
    const std::uint16_t *pixels = Q_window_pixels(window);
    // Inside the help panel (45..855 across, rows 90..855) the fractal shows colour first.
    ASSERT_GT(count_not_black(pixels, 47, 92, 852, 852), 0);

    press(window, INFO_HOT_SPOT_X, INFO_HOT_SPOT_Y);
    ASSERT_EQ(get_help_graphics_on_off_status(), 1);
    for (int frame = 0; frame < 2; ++frame) Q_idle_frame(window);
    pixels = Q_window_pixels(window);
    EXPECT_EQ(count_not_black(pixels, 47, 92, 852, 852), 0) << "the panel and all it holds";

    // The fractal of this window lies inside the panel: mark a corner outside it, in a colour
    // of the fractal's palette, so that the clearing shows.
    color(200);
    pixel_rectf(0, 0, 40, 40);
    swapbuffers(window);
    ASSERT_EQ(count_not_black(Q_window_pixels(window), 0, 0, 39, 39), 40 * 40);

    press(window, HELP_CANCEL_X, HELP_CANCEL_Y);
    EXPECT_EQ(get_help_graphics_on_off_status(), 0);
    swapbuffers(window);  // the back buffer as the press left it, before the next paint
    EXPECT_EQ(count_not_black(Q_window_pixels(window), 0, 0, SIZE - 1, SIZE - 1), 0);
    Q_destroy_window(window);
}

}  // namespace
