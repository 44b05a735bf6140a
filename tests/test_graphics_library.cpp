// test_graphics_library.cpp -- the colour map, fills, world views, lines, points, filled
// rectangles and the world-view stack, checked through the presented pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Q_camera.h"
#include "Q_graphics_library.h"
#include "Q_surface.h"
#include "Q_window.h"
#include "assertion_message.h"

namespace {

using Pixel = std::pair<int, int>;

// One offscreen window with the library started on it; each test runs in a process of its own.
class Graphics {
  public:
    Graphics(int width, int height)
        : width_(width), height_(height), window_(Q_create_offscreen_window(width, height)) {
        ginit(window_);
    }
    ~Graphics() { Q_destroy_window(window_); }
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    // Presents the back buffer and returns the colour at (x, y).
    Q_color at(int x, int y) {
        swapbuffers(window_);
        return Q_window_pixels(window_)[y * width_ + x];
    }

    // Presents the back buffer and returns every pixel that is not black.
    std::set<Pixel> inked() {
        swapbuffers(window_);
        const std::uint16_t *pixels = Q_window_pixels(window_);
        std::set<Pixel> result;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (pixels[y * width_ + x] != 0) result.insert({x, y});
            }
        }
        return result;
    }

    // Presents the back buffer and returns it whole.
    std::vector<std::uint16_t> image() {
        swapbuffers(window_);
        const std::uint16_t *pixels = Q_window_pixels(window_);
        return std::vector<std::uint16_t>(pixels, pixels + width_ * height_);
    }

    void erase() {
        color(0);
        clear();
    }

    int width_, height_;
    Q_window *window_;
};

std::set<Pixel> rectangle(int left, int top, int right, int bottom) {
    std::set<Pixel> result;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) result.insert({x, y});
    }
    return result;
}

// The pixels a one-pixel line covers, drawn on a bare surface of the same size.
std::set<Pixel> surface_lines(int width, int height,
                              const std::vector<std::pair<Pixel, Pixel>> &lines) {
    Q_surface *surface = Q_create_surface(width, height);
    for (const auto &[from, to] : lines) {
        Q_move_to(surface, from.first, from.second);
        Q_line_to(surface, to.first, to.second, 1);
    }
    std::set<Pixel> result;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Q_surface_pixels(surface)[y * width + x] != 0) result.insert({x, y});
        }
    }
    Q_destroy_surface(surface);
    return result;
}

// ---- Colour map ------------------------------------------------------------------------------

struct FixedColor {
    int index, r, g, b;
};

// The default palette's fixed entries; index 44 keeps this colour although the grey ramp maps
// it again to black.
constexpr FixedColor fixed_palette[] = {
    {0, 0, 0, 0},        {1, 255, 255, 255},  {2, 255, 0, 0},      {3, 0, 255, 0},
    {4, 0, 0, 255},      {5, 0, 255, 255},    {6, 255, 0, 255},    {7, 255, 255, 0},
    {8, 200, 60, 60},    {9, 200, 140, 60},   {10, 200, 200, 60},  {11, 60, 200, 60},
    {12, 100, 140, 255}, {13, 140, 100, 240}, {23, 255, 150, 0},   {24, 180, 50, 230},
    {25, 100, 60, 40},   {26, 170, 150, 120}, {27, 50, 80, 100},   {28, 40, 60, 70},
    {29, 50, 120, 140},  {30, 70, 140, 160},  {31, 180, 180, 255}, {32, 180, 200, 255},
    {33, 60, 100, 120},  {34, 50, 100, 10},   {35, 100, 255, 50},  {36, 190, 170, 70},
    {37, 255, 170, 170}, {38, 200, 100, 100}, {39, 200, 150, 100}, {40, 200, 200, 100},
    {41, 100, 200, 100}, {42, 100, 150, 200}, {43, 150, 100, 200}, {44, 180, 160, 210},
};

// Paints pixel (i, 0) in index i for every index, then reads the row back.
std::vector<Q_color> drawing_colors(Graphics &g) {
    for (int i = 0; i < 256; ++i) {
        color(i);
        pixel_rectf(i, 0, i + 1, 1);
    }
    std::vector<Q_color> result(256);
    for (int i = 0; i < 256; ++i) result[i] = g.at(i, 0);
    return result;
}

TEST(ColorMap, DefaultPaletteDrawsTheTabledColoursAndBothGreyRamps) {
    Graphics g(256, 4);
    const std::vector<Q_color> colors = drawing_colors(g);
    std::vector<bool> checked(256, false);
    for (const FixedColor &c : fixed_palette) {
        EXPECT_EQ(colors[c.index], Q_make_color(c.r, c.g, c.b)) << "index " << c.index;
        checked[c.index] = true;
    }
    for (int i = 14; i <= 22; ++i) {
        const int grey = (i - 14) * 255 / 8;
        EXPECT_EQ(colors[i], Q_make_color(grey, grey, grey)) << "index " << i;
        checked[i] = true;
    }
    for (int i = 45; i <= 255; ++i) {
        const int grey = (i - 44) * 255 / 211;
        EXPECT_EQ(colors[i], Q_make_color(grey, grey, grey)) << "index " << i;
        checked[i] = true;
    }
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(checked[i]) << "index " << i;
}

TEST(ColorMap, ClearFillsTheWholeClientAreaInTheCurrentBrush) {
    Graphics g(892, 866);
    int width = 0, height = 0;
    get_graphics_window_size(&width, &height);
    EXPECT_EQ(width, 892);
    EXPECT_EQ(height, 866);
    for (const auto &[index, grey] : {std::pair{1, 255}, std::pair{18, 127}}) {
        color(index);
        clear();
        const std::vector<std::uint16_t> image = g.image();
        const Q_color expected = Q_make_color(grey, grey, grey);
        std::size_t matching = 0;
        for (std::uint16_t pixel : image) matching += pixel == expected;
        EXPECT_EQ(matching, image.size()) << "index " << index;
    }
}

TEST(ColorMap, FirstMappingAfterStartUpFixesTheDrawingColour) {
    Graphics g(16, 12);
    mapcolor(5, 10, 20, 30);
    mapcolor(5, 200, 0, 0);
    color(5);
    pixel_rectf(0, 0, 1, 1);
    EXPECT_EQ(g.at(0, 0), Q_make_color(10, 20, 30));
    // Components are taken to their low byte when the pen is made.
    mapcolor(6, 256 + 80, -1, 512);
    color(6);
    pixel_rectf(1, 0, 2, 1);
    EXPECT_EQ(g.at(1, 0), Q_make_color(80, 255, 0));
}

TEST(ColorMap, RemappingTheCurrentIndexWaitsForTheNextColorCall) {
    Graphics g(16, 12);
    color(5);
    mapcolor(5, 10, 20, 30);  // a new pen, not yet current
    move2(0, 11.5);
    draw2(8, 11.5);
    EXPECT_EQ(g.at(0, 0), Q_make_color(0, 255, 255));
    color(5);
    move2(0, 10.5);
    draw2(8, 10.5);
    EXPECT_EQ(g.at(0, 1), Q_make_color(10, 20, 30));
}

TEST(ColorMap, TheFractalsThreeRampsGiveEveryIndexItsRampColour) {
    Graphics g(256, 4);
    create_color_ramp(0, 128, 0, 0, 0, 0, 0, 0);
    create_color_ramp(128, 140, 255, 255, 255, 255, 190, 170);
    create_color_ramp(140, 255, 255, 190, 170, 0, 0, 0);
    const std::vector<Q_color> colors = drawing_colors(g);
    for (int i = 0; i <= 128; ++i) EXPECT_EQ(colors[i], 0) << "index " << i;
    const struct {
        int index, r, g, b;
    } samples[] = {
        {129, 255, 250, 248}, {140, 255, 190, 170}, {141, 253, 189, 169},
        {142, 251, 187, 168}, {254, 3, 2, 2},       {255, 0, 0, 0},
    };
    for (const auto &s : samples) {
        EXPECT_EQ(colors[s.index], Q_make_color(s.r, s.g, s.b)) << "index " << s.index;
    }
    // Every index of the last ramp: start plus the blend truncated toward zero.
    for (int i = 141; i <= 255; ++i) {
        const auto blend = [i](int from) { return from - from * (i - 140) / 115; };
        EXPECT_EQ(colors[i], Q_make_color(blend(255), blend(190), blend(170))) << "index " << i;
    }
}

TEST(ColorMap, RampsWithUnusualIndicesWriteOnlyInsideTheTable) {
    Graphics g(256, 4);
    const std::vector<Q_color> before = drawing_colors(g);
    create_color_ramp(200, 100, 255, 255, 255, 255, 255, 255);  // reversed: nothing
    mapcolor(256, 255, 0, 0);                                   // outside: nothing
    mapcolor(-1, 255, 0, 0);
    EXPECT_EQ(drawing_colors(g), before);

    create_color_ramp(7, 7, 16, 32, 64, 200, 200, 200);         // one index: its first colour
    create_color_ramp(-4, 4, 0, 0, 0, 80, 160, 240);            // clipped at 0, blended from -4
    create_color_ramp(250, 300, 0, 0, 0, 200, 100, 250);        // clipped at 255
    create_color_ramp(INT32_MIN, INT32_MAX, 0, 0, 0, 0, 0, 0);  // huge: only 0..255 visited
    const std::vector<Q_color> after = drawing_colors(g);
    EXPECT_EQ(after[7], Q_make_color(16, 32, 64));
    EXPECT_EQ(after[0], Q_make_color(40, 80, 120));
    EXPECT_EQ(after[4], Q_make_color(80, 160, 240));
    EXPECT_EQ(after[250], 0);
    EXPECT_EQ(after[255], Q_make_color(20, 10, 25));
}

TEST(ColorMapDeathTest, ColorOutsideTheTableEndsTheProcess) {
    Graphics g(16, 12);
    EXPECT_DEATH(color(-1), assertion_message("index >= 0", "Q_graphics_library"));
    EXPECT_DEATH(color(256), assertion_message("index <= 255", "Q_graphics_library"));
}

TEST(Fills, PixelRectfCoversLeftAndTopButNotRightAndBottom) {
    const struct {
        int x1, y1, x2, y2;
        std::set<Pixel> pixels;
    } cases[] = {
        {3, 4, 4, 5, {{3, 4}}},   {3, 4, 3, 5, {}},
        {3, 4, 4, 4, {}},         {14, 10, 20, 20, rectangle(14, 10, 16, 12)},
        {-3, -3, 1, 1, {{0, 0}}},
    };
    Graphics g(16, 12);
    for (const auto &c : cases) {
        g.erase();
        color(1);
        pixel_rectf(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(g.inked(), c.pixels) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST(Fills, RectfFillsTheMappedCornersWithoutMovingAnything) {
    Graphics g(900, 900);
    color(1);
    move2(10.5, 889.5);  // pixel (10, 10)
    const vector_2D_type cursor = Q_get_graphics_cursor();
    rectf(100.5, 100.5, 200.5, 150.5);
    const std::set<Pixel> filled = g.inked();
    ASSERT_EQ(filled.size(), 100u * 50u);
    for (const auto &[x, y] : filled) {
        EXPECT_GE(x, 100);
        EXPECT_LE(x, 199);
        EXPECT_GE(y, 749);
        EXPECT_LE(y, 799);
    }
    EXPECT_EQ(Q_get_graphics_cursor().x, cursor.x);
    EXPECT_EQ(Q_get_graphics_cursor().y, cursor.y);
    // The current position is still (10, 10): a thin line from there.
    g.erase();
    color(1);
    draw2(12.5, 889.5);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{10, 10}, {11, 10}}));
}

// ---- World views and the mapping -------------------------------------------------------------

TEST(WorldView, SquareClientMapsWorldToPixelsWithYFlipped) {
    Graphics g(900, 900);
    color(1);
    move2(0, 900);
    draw2(3, 900);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}}));

    g.erase();
    color(1);
    move2(450.5, 449.5);
    draw2(452.5, 449.5);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{450, 450}, {451, 450}}));

    g.erase();
    color(1);
    pnt2(10.5, 10.5);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{10, 889}}));
    EXPECT_FLOAT_EQ(Q_get_graphics_cursor().x, 10.5f);
    EXPECT_FLOAT_EQ(Q_get_graphics_cursor().y, 889.5f);
}

TEST(WorldView, WorldXIsScaledByTheClientHeight) {
    Graphics g(892, 866);
    const window_type window = Q_get_window();
    EXPECT_EQ(window.size.x, 892.0f);
    EXPECT_EQ(window.size.y, 866.0f);
    EXPECT_FLOAT_EQ(window.size.x_over_aspect_ratio, 866.0f);
    color(1);
    pnt2(892, 865.5);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{866, 0}}));
    Q_initialize_camera();
    int x_max = 0, y_max = 0, x_mid = 0, y_mid = 0;
    Q_get_camera_screen(&x_max, &y_max, &x_mid, &y_mid);
    EXPECT_EQ(x_max, 892);
    EXPECT_EQ(y_max, 866);
    EXPECT_EQ(x_mid, 446);
    EXPECT_EQ(y_mid, 433);
}

TEST(WorldView, StackLevelsKeepTheirViewsAndAnUnsetLevelMapsToTheBottomLeft) {
    Graphics g(900, 900);
    pushmatrix();
    EXPECT_EQ(Q_get_view_level(), 1);
    pnt2(123, 456);
    EXPECT_EQ(Q_get_graphics_cursor().x, 0.0f);
    EXPECT_EQ(Q_get_graphics_cursor().y, 900.0f);
    ortho2(0, 1, 0, 1);
    popmatrix();
    EXPECT_EQ(Q_get_view_level(), 0);
    pushmatrix();
    const world_view_type level = Q_get_world_view(1);
    EXPECT_EQ(level.left, 0.0f);
    EXPECT_EQ(level.right, 1.0f);
    EXPECT_EQ(level.bottom, 0.0f);
    EXPECT_EQ(level.top, 1.0f);
    color(1);
    pnt2(0.25, 0.75);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{225, 225}}));
    popmatrix();
    const world_view_type base = Q_get_world_view(0);
    EXPECT_EQ(base.right, 900.0f);
    EXPECT_EQ(base.top, 900.0f);
}

TEST(WorldViewDeathTest, StackHasTenLevels) {
    Graphics g(16, 12);
    for (int i = 0; i < 9; ++i) pushmatrix();
    EXPECT_EQ(Q_get_view_level(), 9);
    EXPECT_DEATH(pushmatrix(), assertion_message("view < MAX_WORLD_VIEWS", "Q_graphics_library"));
    for (int i = 0; i < 9; ++i) popmatrix();
    EXPECT_DEATH(popmatrix(), assertion_message("view > -1", "Q_graphics_library"));
}

TEST(WorldView, CircleTableHoldsSixteenPointsClockwiseFromTheTop) {
    Graphics g(16, 12);
    const medium_res_circle_type *circle = Q_get_medium_res_circle();
    const std::pair<int, Pixel> points[] = {{0, {0, 1}}, {4, {1, 0}}, {8, {0, -1}}, {12, {-1, 0}}};
    for (const auto &[i, point] : points) {
        EXPECT_NEAR(circle->x[i], point.first, 1e-6) << i;
        EXPECT_NEAR(circle->y[i], point.second, 1e-6) << i;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::hypot(circle->x[i], circle->y[i]), 1.0, 1e-6);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Q_get_low_res_circle()->x[i], 0.0f);
        EXPECT_EQ(Q_get_low_res_circle()->y[i], 0.0f);
    }
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Q_get_high_res_circle()->x[i], 0.0f);
        EXPECT_EQ(Q_get_high_res_circle()->y[i], 0.0f);
    }
}

// ---- Lines ------------------------------------------------------------------------------------

// One line from one pixel centre to another, in a 900 x 900 window (world y runs up: world
// y 889.5 is pixel row 10), and the pixels it inks.
struct LineCase {
    const char *name;
    double width;
    double from_x, from_y, to_x, to_y;
    std::set<Pixel> (*inked)();
};

void PrintTo(const LineCase &c, std::ostream *os) {
    *os << c.name;
}

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, InkExactlyTheirPixels) {
    const LineCase &c = GetParam();
    Graphics g(900, 900);
    color(1);
    linewidth(c.width);
    move2(c.from_x, c.from_y);
    draw2(c.to_x, c.to_y);
    EXPECT_EQ(g.inked(), c.inked());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        // A thin line leaves out its end pixel.
        LineCase{"Thin", 1.0, 10.5, 889.5, 20.5, 889.5, [] { return rectangle(10, 10, 20, 11); }},
        // A wide line is a bundle of thin ones shifted across its main direction.
        LineCase{"WideShallow", 3.0, 10.5, 889.5, 20.5, 887.5,
                 [] {
                     return surface_lines(
                         900, 900,
                         {{{10, 9}, {20, 11}}, {{10, 10}, {20, 12}}, {{10, 11}, {20, 13}}});
                 }},
        // Steep and diagonal bundles are shifted sideways.
        LineCase{"WideSteep", 2.0, 50.5, 800.5, 50.5, 700.5,
                 [] { return rectangle(49, 99, 51, 199); }},
        LineCase{
            "WideDiagonal", 2.0, 100.5, 799.5, 105.5, 794.5,
            [] {
                return surface_lines(900, 900, {{{99, 100}, {104, 105}}, {{100, 100}, {105, 105}}});
            }},
        // A wide line of no length draws nothing.
        LineCase{"WideOfNoLength", 4.0, 20.5, 879.5, 20.5, 879.5,
                 [] { return std::set<Pixel>{}; }}),
    [](const auto &info) { return std::string(info.param.name); });

// After a bundle the cursor is where its last line ended, (20, 13), and a thin line straight
// after starts there.
TEST(LineCursor, FollowsTheBundlesLastLine) {
    Graphics g(900, 900);
    color(1);
    linewidth(3.0);
    move2(10.5, 889.5);
    draw2(20.5, 887.5);
    EXPECT_FLOAT_EQ(Q_get_graphics_cursor().x, 20.5f);
    EXPECT_NEAR(Q_get_graphics_cursor().y, 12.5f, 1e-4);
    g.erase();
    color(1);
    linewidth(1.0);
    draw2(23.5, 886.5);
    EXPECT_EQ(g.inked(), rectangle(20, 13, 23, 14));
}

class LineWidths : public ::testing::TestWithParam<std::pair<double, std::vector<int>>> {};

TEST_P(LineWidths, OffsetsRunFromTruncatedMinusHalfToBelowHalf) {
    const auto &[width, offsets] = GetParam();
    Graphics g(64, 64);
    color(1);
    linewidth(width);
    move2(10.5, 32.5);  // pixel row 31
    draw2(40.5, 32.5);
    std::set<Pixel> expected;
    for (int offset : offsets) {
        for (int x = 10; x < 40; ++x) expected.insert({x, 31 + offset});
    }
    EXPECT_EQ(g.inked(), expected);
    // A point stays one pixel whatever the width.
    g.erase();
    color(1);
    pnt2(5.5, 5.5);
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{5, 58}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineWidths,
    ::testing::Values(std::pair{0.0, std::vector{0}}, std::pair{1.0, std::vector{0}},
                      std::pair{1.9, std::vector{0}}, std::pair{2.0, std::vector{-1, 0}},
                      std::pair{2.5, std::vector{-1, 0, 1}}, std::pair{3.0, std::vector{-1, 0, 1}},
                      std::pair{4.0, std::vector{-2, -1, 0, 1}},
                      std::pair{5.0, std::vector{-2, -1, 0, 1, 2}}));

// ---- Coordinates that cannot be pixels --------------------------------------------------------

TEST(Saturation, FarCoordinatesDrawOnlyTheirVisiblePart) {
    Graphics g(16, 16);
    ortho2(0, 16, 0, 16);  // one world unit per pixel, exactly
    color(1);
    const double inf = std::numeric_limits<double>::infinity();
    for (double far : {1e9, 1e30, inf}) {
        g.erase();
        color(1);
        move2(3, 11.5);  // pixel (3, 4)
        draw2(far, 11.5);
        EXPECT_EQ(g.inked(), rectangle(3, 4, 16, 5)) << far;
    }
    // A line on the slope 7/20 reaching 2^24 times further covers what the short one covers.
    constexpr double scale = 1 << 24;
    g.erase();
    color(1);
    move2(0, 16);
    draw2(20, 16 - 7);
    const std::set<Pixel> near = g.inked();
    g.erase();
    color(1);
    move2(0, 16);
    draw2(20 * scale, 16 - 7 * scale);
    EXPECT_EQ(g.inked(), near);
    EXPECT_EQ(near.size(), 16u);
}

TEST(Saturation, UnmappablePointsAndViewsDrawNothingAndNeverTrap) {
    Graphics g(16, 16);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    color(1);
    for (double v : {1e30, -1e30, inf, -inf}) {
        pnt2(v, 8);
        pnt2(8, v);
        pnt2(v, v);
        rectf(v, v, v, v);
        rectf(v, 4, 8, 4);
    }
    rectf(nan, nan, nan, nan);
    pnt2(nan, 8);  // x converts to 0 and so does x + 1: no pixel
    EXPECT_TRUE(g.inked().empty());
    pnt2(8, nan);  // y converts to row 0
    EXPECT_EQ(g.inked(), (std::set<Pixel>{{8, 0}}));

    // A view of no width: every x lands on the store's left edge (no pixel for a point) or
    // off the store.
    g.erase();
    color(1);
    ortho2(5, 5, 0, 16);
    for (double x : {4.0, 5.0, 6.0}) pnt2(x, 8);
    EXPECT_TRUE(g.inked().empty());
    // Whatever these draw, they finish and stay in bounds (the sanitizers check the latter).
    ortho2(0, 16, 3, 3);
    for (double y : {2.0, 3.0, 4.0}) pnt2(8, y);
    rectf(2, 2, 4, 4);
    move2(1, 1);
    draw2(9, 9);
    linewidth(3.0);
    draw2(12, 12);
    ortho2(nan, nan, nan, nan);
    draw2(1, 1);
    charstr("NaN");
}

TEST(Saturation, HugeWidthsFillOnlyTheStoreAndLeaveTheBundlesEnd) {
    Graphics g(16, 16);
    ortho2(0, 16, 0, 16);
    const double inf = std::numeric_limits<double>::infinity();
    for (double width : {1e30, inf, 1e9}) {
        g.erase();
        color(1);
        linewidth(width);
        move2(3, 8);   // pixel (3, 8)
        draw2(10, 8);  // pixel (10, 8)
        EXPECT_EQ(g.inked(), rectangle(3, 0, 10, 16)) << width;
        // The current position is the end shifted by the last offset, far below the store: a
        // thin line from there up to (10, 5) fills column 10 from row 6 down.
        g.erase();
        color(1);
        linewidth(1.0);
        draw2(10, 11);
        EXPECT_EQ(g.inked(), rectangle(10, 6, 11, 16)) << width;
    }
    g.erase();
    color(1);
    linewidth(std::nan(""));
    move2(3, 8);
    draw2(10, 8);
    EXPECT_TRUE(g.inked().empty());
}

}  // namespace
