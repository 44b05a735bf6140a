// test_text.cpp -- the stroked font and the text calls: glyph strokes, advances, the text
// origin's conversion, and what text leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_surface.h"
#include "Q_window.h"

namespace {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// 256 x 256: the start-up world view then maps world x to pixel x and world y to 256 - y
// exactly, so a text origin can be put on any pixel.
constexpr int SIZE = 256;

class Text : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = Q_create_offscreen_window(SIZE, SIZE);
        ginit(window_);
    }

    void TearDown() override { Q_destroy_window(window_); }

    Pixels inked() {
        swapbuffers(window_);
        const std::uint16_t *pixels = Q_window_pixels(window_);
        Pixels result;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                if (pixels[y * SIZE + x] != 0) result.insert({x, y});
            }
        }
        return result;
    }

    void erase() {
        color(0);
        clear();
        color(1);
    }

    // Draws a string with its origin at pixel position (x, y) on a cleared buffer.
    Pixels render(const std::string &text, double x, double y) {
        erase();
        cmov2(x, SIZE - y);
        charstr(text.c_str());
        return inked();
    }

    Q_window *window_ = nullptr;
};

Pixels united(Pixels a, const Pixels &b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The pixels of pen strokes through the given points, each stroke a list of points from the
// font table (y upward), drawn from a glyph origin on a bare surface.
Pixels strokes(int origin_x, int origin_y, const std::vector<std::vector<Pixel>> &glyph) {
    Q_surface *surface = Q_create_surface(SIZE, SIZE);
    for (const std::vector<Pixel> &stroke : glyph) {
        Q_move_to(surface, origin_x + stroke[0].first, origin_y - stroke[0].second);
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            Q_line_to(surface, origin_x + stroke[i].first, origin_y - stroke[i].second, 1);
        }
    }
    Pixels result;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            if (Q_surface_pixels(surface)[y * SIZE + x] != 0) result.insert({x, y});
        }
    }
    Q_destroy_surface(surface);
    return result;
}

TEST_F(Text, TwoLettersAreStrokedFromTheirOriginsAlongTheBaseline) {
    const Pixels ab = render("AB", 100, 200);
    const Pixels a = strokes(100, 200, {{{0, 0}, {4, 9}, {8, -1}}, {{2, 4}, {6, 4}}});
    const Pixels b = strokes(
        112, 200,
        {{{0, 0}, {0, 9}, {6, 9}, {7, 7}, {6, 5}, {0, 5}}, {{7, 5}, {9, 3}, {7, 0}, {0, 0}}});
    EXPECT_EQ(ab, united(a, b));
    // The parts that do not depend on how a sloping line is stepped.
    for (int x = 102; x <= 105; ++x) EXPECT_EQ(ab.count({x, 196}), 1u) << x;
    for (int y = 192; y <= 200; ++y) EXPECT_EQ(ab.count({112, y}), 1u) << y;
    EXPECT_EQ(ab.count({100, 200}), 1u);
    EXPECT_EQ(ab.count({104, 191}), 1u);
    EXPECT_EQ(ab.count({108, 201}), 0u);  // end pixels are left out
}

// A glyph followed by another: the second is drawn where the first's advance puts it, and the
// two drawings simply overlay.
TEST_F(Text, AdvancesPlaceTheNextGlyph) {
    const struct {
        std::string first;
        int advance;
        std::string next;
    } cases[] = {
        {" ", 8, "I"},     {"#", 12, "I"},    {"+", 0, "1"},     {"=", 2, "I"},   {"M", 15, "I"},
        {"Q", 15, "I"},    {"J", 13, "I"},    {"L", 10, "I"},    {"P", 10, "I"},  {"1", 8, "I"},
        {"A", 12, "I"},    {"i", 5, "I"},     {"m", 11, "I"},    {"(", 7, "I"},   {"\n", 12, "I"},
        {"\x7f", 12, "I"}, {"\x80", 12, "I"}, {"\xff", 12, "I"}, {"\"", 12, "I"}, {"~", 12, "I"},
    };
    for (const auto &c : cases) {
        const Pixels together = render(c.first + c.next, 60, 120);
        const Pixels expected =
            united(render(c.first, 60, 120), render(c.next, 60 + c.advance, 120));
        EXPECT_EQ(together, expected)
            << "after code " << int(static_cast<unsigned char>(c.first[0]));
    }
}

TEST_F(Text, CodesWithoutGlyphsAndEmptyStringsDrawNothing) {
    for (const char *text : {"", " ", "#$%&*;<>[\\]`{|}~\"", "\n\t\x01\x7f", "\x80\xa0\xff"}) {
        EXPECT_TRUE(render(text, 60, 120).empty()) << text;
    }
}

TEST_F(Text, SizeWidthAndRepetitionLeaveThePixelsAsTheyAre) {
    const std::string text = "Ostrand ^ 2:9 (q)";
    const Pixels plain = render(text, 20, 100);
    ASSERT_FALSE(plain.empty());
    const auto draw_after = [&](auto prepare) {
        erase();
        prepare();
        cmov2(20, SIZE - 100);
        charstr(text.c_str());
        return inked();
    };
    EXPECT_EQ(draw_after([] { char_size(2.0); }), plain);
    EXPECT_EQ(draw_after([] { char_size(50.0); }), plain);
    EXPECT_EQ(draw_after([] { linewidth(4.0); }), plain);
    EXPECT_EQ(draw_after([&] { charstr(text.c_str()); }), plain);  // overprinted in place
    EXPECT_EQ(Q_get_text_size(), 50.0f);
}

TEST_F(Text, OriginIsTruncatedTowardZero) {
    const struct {
        double x, y;
        int pixel_x, pixel_y;
    } cases[] = {
        {10.9, 200.9, 10, 200},
        {-0.7, 100, 0, 100},
        {30, -0.7, 30, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(render("jy", c.x, c.y), render("jy", c.pixel_x, c.pixel_y)) << c.x << "," << c.y;
    }
    // Truncation, not rounding: 10.9 is not drawn as 11.
    EXPECT_NE(render("jy", 10.9, 200), render("jy", 11, 200));
}

TEST_F(Text, StringIsCutOffAtTheRightEdgeNotWrapped) {
    const Pixels cut = render("MMMM", 240, 120);
    EXPECT_EQ(cut, united(render("M", 240, 120), render("M", 255, 120)));
    EXPECT_EQ(cut.count({255, 120}), 1u);
    for (const auto &[x, y] : cut) EXPECT_GE(x, 240);
}

TEST_F(Text, TextLeavesTheCursorAloneButALaterLineStartsWhereItEnded) {
    // The last point of A is (6, 4) from its origin: pixel (106, 196). The space has no points.
    Pixels expected = render("A", 100, 200);
    for (int x = 106; x < 200; ++x) expected.insert({x, 196});
    erase();
    move2(10, SIZE - 10);
    const vector_2D_type cursor = Q_get_graphics_cursor();
    cmov2(100, SIZE - 200);
    charstr("A ");
    EXPECT_EQ(Q_get_graphics_cursor().x, cursor.x);
    EXPECT_EQ(Q_get_graphics_cursor().y, cursor.y);
    draw2(200, SIZE - 196);
    EXPECT_EQ(inked(), expected);
}

}  // namespace
