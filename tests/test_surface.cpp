// test_surface.cpp -- the pixel store: colour packing, saturating conversion, clipped
// rectangle fills and clipped lines that leave out their end pixel, and the rows they drew on.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Q_surface.h"

namespace {

using Pixel = std::pair<int, int>;
constexpr Q_color INK = 0x7FFF;

struct SurfaceDeleter {
    void operator()(Q_surface *surface) const { Q_destroy_surface(surface); }
};
using SurfacePtr = std::unique_ptr<Q_surface, SurfaceDeleter>;

SurfacePtr make_surface(int width, int height) {
    return SurfacePtr(Q_create_surface(width, height));
}

// The pixels that are not black.
std::set<Pixel> inked(const Q_surface *surface) {
    std::set<Pixel> result;
    const int width = Q_surface_width(surface), height = Q_surface_height(surface);
    const std::uint16_t *pixels = Q_surface_pixels(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[y * width + x] != 0) result.insert({x, y});
        }
    }
    return result;
}

using RowSpan = std::pair<int, int>;  // [first, end); (0, 0) when empty

// The drawn rows the surface reports, taken (and so forgotten).
RowSpan take_drawn_rows(Q_surface *surface) {
    RowSpan span{-1, -1};
    Q_take_drawn_rows(surface, &span.first, &span.second);
    return span;
}

// The rows from the first to the last that holds one of the pixels.
RowSpan rows_of(const std::set<Pixel> &pixels) {
    if (pixels.empty()) return {0, 0};
    int first = pixels.begin()->second, last = first;
    for (const auto &[x, y] : pixels) {
        first = std::min(first, y);
        last = std::max(last, y);
    }
    return {first, last + 1};
}

// The pixels a line covers on a black store. Every line drawn here also checks that the rows
// the surface says it drew on are exactly the rows of those pixels.
std::set<Pixel> line_pixels(int width, int height, int x0, int y0, int x1, int y1) {
    SurfacePtr surface = make_surface(width, height);
    Q_move_to(surface.get(), x0, y0);
    Q_line_to(surface.get(), x1, y1, INK);
    std::set<Pixel> pixels = inked(surface.get());
    EXPECT_EQ(take_drawn_rows(surface.get()), rows_of(pixels))
        << "drawn rows of " << x0 << "," << y0 << " to " << x1 << "," << y1;
    return pixels;
}

TEST(Surface, SaturatingConversionTruncatesTowardZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = {
        {10.9, 10},
        {-0.7, 0},
        {-5.5, -5},
        {0.0, 0},
        {std::nan(""), 0},
        {1e30, Q_COORDINATE_LIMIT},
        {-1e30, -Q_COORDINATE_LIMIT},
        {inf, Q_COORDINATE_LIMIT},
        {-inf, -Q_COORDINATE_LIMIT},
        {Q_COORDINATE_LIMIT - 0.5, Q_COORDINATE_LIMIT - 1},
        {3e9, Q_COORDINATE_LIMIT},
    };
    for (const auto &[value, pixel] : cases) EXPECT_EQ(Q_saturate_to_pixel(value), pixel) << value;
}

TEST(Surface, ColorsKeepTheLowByteThenItsTopFiveBits) {
    const struct {
        int r, g, b;
        Q_color packed;
    } cases[] = {
        {255, 255, 255, 0x7FFF},
        {0, 0, 0, 0},
        {255, 0, 0, 31 << 10},
        {0, 255, 0, 31 << 5},
        {0, 0, 255, 31},
        {7, 8, 15, (0 << 10) | (1 << 5) | 1},
        {256 + 8, -1, 511, (1 << 10) | (31 << 5) | 31},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Q_make_color(c.r, c.g, c.b), c.packed) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(Surface, StartsBlackWithTheCurrentPositionAtTheOrigin) {
    SurfacePtr surface = make_surface(16, 12);
    EXPECT_EQ(Q_surface_width(surface.get()), 16);
    EXPECT_EQ(Q_surface_height(surface.get()), 12);
    EXPECT_TRUE(inked(surface.get()).empty());
    int x = -1, y = -1;
    Q_get_current_position(surface.get(), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(Surface, FillRectIncludesLeftAndTopAndClips) {
    const struct {
        int left, top, right, bottom;
        int expected_left, expected_top, expected_right, expected_bottom;  // inclusive-exclusive
    } cases[] = {
        {3, 4, 4, 5, 3, 4, 4, 5},                            // one pixel
        {3, 4, 3, 5, 0, 0, 0, 0},                            // no width
        {3, 4, 4, 4, 0, 0, 0, 0},                            // no height
        {2, 9, 6, 5, 2, 5, 6, 9},                            // top below bottom
        {6, 5, 2, 9, 2, 5, 6, 9},                            // left right of right
        {-5, -5, 3, 2, 0, 0, 3, 2},                          // clipped at the top left
        {14, 10, 40, 40, 14, 10, 16, 12},                    // clipped at the bottom right
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 16, 12},  // everything
        {INT_MAX, 3, INT_MIN, 4, 0, 3, 16, 4},               // extremes swapped
        {16, 0, 17, 1, 0, 0, 0, 0},                          // one pixel just outside
        {-1, 11, 0, 12, 0, 0, 0, 0},
        {INT_MAX - 1, 0, INT_MAX, 1, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SurfacePtr surface = make_surface(16, 12);
        Q_fill_rect(surface.get(), c.left, c.top, c.right, c.bottom, INK);
        std::set<Pixel> expected;
        for (int y = c.expected_top; y < c.expected_bottom; ++y) {
            for (int x = c.expected_left; x < c.expected_right; ++x) expected.insert({x, y});
        }
        EXPECT_EQ(inked(surface.get()), expected)
            << c.left << " " << c.top << " " << c.right << " " << c.bottom;
        EXPECT_EQ(take_drawn_rows(surface.get()), rows_of(expected))
            << "drawn rows of " << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    }
}

TEST(Surface, StraightLinesLeaveOutTheirEndPixel) {
    const struct {
        int x0, y0, x1, y1;
        std::vector<Pixel> pixels;
    } cases[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
        {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}},
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        {4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}}},
        {5, 5, 5, 5, {}},
        {5, 5, 6, 5, {{5, 5}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(line_pixels(16, 12, c.x0, c.y0, c.x1, c.y1),
                  std::set<Pixel>(c.pixels.begin(), c.pixels.end()))
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(Surface, SlopingLineStepsOnceAlongTheMajorAxisPerPixel) {
    // Ten columns, each set once, rising three rows in all; the end pixel (10, 3) left out.
    const std::set<Pixel> pixels = line_pixels(16, 12, 0, 0, 10, 3);
    ASSERT_EQ(pixels.size(), 10u);
    int previous_y = 0;
    for (int x = 0; x < 10; ++x) {
        int rows_in_column = 0;
        for (const auto &[px, py] : pixels) {
            if (px != x) continue;
            ++rows_in_column;
            EXPECT_GE(py, previous_y);
            EXPECT_LE(py - previous_y, 1);
            EXPECT_LE(std::abs(py - x * 3.0 / 10.0), 0.5 + 1e-9) << "column " << x;
            previous_y = py;
        }
        EXPECT_EQ(rows_in_column, 1) << "column " << x;
    }
    EXPECT_EQ(pixels.count({0, 0}), 1u);
    EXPECT_EQ(pixels.count({10, 3}), 0u);
}

TEST(Surface, LineMovesTheCurrentPositionToItsEndEvenWhenClipped) {
    SurfacePtr surface = make_surface(16, 12);
    Q_move_to(surface.get(), -40, 3);
    Q_line_to(surface.get(), 100, 50, INK);
    int x = 0, y = 0;
    Q_get_current_position(surface.get(), &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    Q_line_to(surface.get(), INT_MAX, INT_MIN, INK);
    Q_get_current_position(surface.get(), &x, &y);
    EXPECT_EQ(x, Q_COORDINATE_LIMIT);
    EXPECT_EQ(y, -Q_COORDINATE_LIMIT);
    Q_move_to(surface.get(), INT_MIN, INT_MAX);
    Q_get_current_position(surface.get(), &x, &y);
    EXPECT_EQ(x, -Q_COORDINATE_LIMIT);
    EXPECT_EQ(y, Q_COORDINATE_LIMIT);
}

// Clipping must not change which pixels inside the store a line covers: the same line drawn on
// a store large enough to hold it whole, and cropped, must match.
TEST(Surface, ClippingKeepsExactlyThePixelsOfTheWholeLine) {
    constexpr int width = 16, height = 12, margin = 60;
    std::uint32_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int trial = 0; trial < 3000; ++trial) {
        const int x0 = next(width + 2 * margin) - margin, y0 = next(height + 2 * margin) - margin;
        const int x1 = next(width + 2 * margin) - margin, y1 = next(height + 2 * margin) - margin;
        const std::set<Pixel> clipped = line_pixels(width, height, x0, y0, x1, y1);
        const std::set<Pixel> whole =
            line_pixels(width + 2 * margin, height + 2 * margin, x0 + margin, y0 + margin,
                        x1 + margin, y1 + margin);
        std::set<Pixel> cropped;
        for (const auto &[x, y] : whole) {
            const int sx = x - margin, sy = y - margin;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height) cropped.insert({sx, sy});
        }
        ASSERT_EQ(clipped, cropped) << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
}

// A line to a point far outside covers, inside the store, what the same line on the same slope
// to a nearer point covers: scaling both differences by N leaves every step's pixel unchanged.
TEST(Surface, FarLinesMatchTheSameSlopeDrawnShort) {
    constexpr int scale = 1 << 23;
    const struct {
        int x0, y0, dx, dy;
    } cases[] = {
        {-3, 5, 20, 7},   {-3, 5, 20, -7},  {18, 2, -21, 6}, {4, -6, 5, 19},
        {9, 15, -4, -19}, {-9, -9, 31, 31}, {0, 6, 50, 0},   {7, -20, 0, 40},
    };
    for (const auto &c : cases) {
        const std::set<Pixel> near = line_pixels(16, 12, c.x0, c.y0, c.x0 + c.dx, c.y0 + c.dy);
        const std::set<Pixel> far =
            line_pixels(16, 12, c.x0, c.y0, c.x0 + c.dx * scale, c.y0 + c.dy * scale);
        EXPECT_FALSE(near.empty());
        EXPECT_EQ(far, near) << c.x0 << "," << c.y0 << " along " << c.dx << "," << c.dy;
    }
}

TEST(Surface, LinesFromAndToTheCoordinateLimitStayInsideTheStore) {
    // Horizontal from far left to far right through row 4: the whole row, nothing else.
    std::set<Pixel> row;
    for (int x = 0; x < 16; ++x) row.insert({x, 4});
    EXPECT_EQ(line_pixels(16, 12, INT_MIN, 4, INT_MAX, 4), row);
    // The long diagonal between opposite limits passes through the store's main diagonal.
    const std::set<Pixel> diagonal = line_pixels(16, 12, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    std::set<Pixel> expected;
    for (int i = 0; i < 12; ++i) expected.insert({i, i});
    EXPECT_EQ(diagonal, expected);
    // Entirely outside: nothing.
    EXPECT_TRUE(line_pixels(16, 12, -1000000000, -5, 1000000000, -5).empty());
}

// The record spans every row drawn on since it was last taken, gaps included, and taking it
// forgets it; drawing that lands outside the store records nothing.
TEST(Surface, DrawnRowsSpanEverythingSinceTheLastTake) {
    SurfacePtr surface = make_surface(16, 12);
    Q_surface *s = surface.get();
    EXPECT_EQ(take_drawn_rows(s), RowSpan(0, 0)) << "a new surface";

    const struct {
        const char *what;
        void (*draw)(Q_surface *);
        RowSpan rows;
    } cases[] = {
        {"two single pixels far apart",
         [](Q_surface *t) {
             Q_fill_rect(t, 3, 9, 4, 10, INK);
             Q_fill_rect(t, 15, 2, 16, 3, INK);
         },
         {2, 10}},
        {"single pixels outside the store, each side",
         [](Q_surface *t) {
             Q_fill_rect(t, -1, 5, 0, 6, INK);
             Q_fill_rect(t, 16, 5, 17, 6, INK);
             Q_fill_rect(t, 5, -1, 6, 0, INK);
             Q_fill_rect(t, 5, 12, 6, 13, INK);
             Q_fill_rect(t, INT_MIN, 3, INT_MIN + 1, 4, INK);
         },
         {0, 0}},
        {"the first and the last row",
         [](Q_surface *t) {
             Q_fill_rect(t, 0, 11, 1, 12, INK);
             Q_fill_rect(t, 0, 0, 1, 1, INK);
         },
         {0, 12}},
        {"a fill, then a line below it",
         [](Q_surface *t) {
             Q_fill_rect(t, 2, 4, 6, 2, INK);
             Q_move_to(t, 20, 7);
             Q_line_to(t, -20, 8, INK);
         },
         {2, 9}},
        {"an empty fill and a line of no length",
         [](Q_surface *t) {
             Q_fill_rect(t, 2, 4, 2, 9, INK);
             Q_move_to(t, 5, 5);
             Q_line_to(t, 5, 5, INK);
         },
         {0, 0}},
        {"a line that only passes outside",
         [](Q_surface *t) {
             Q_move_to(t, -1000000000, -3);
             Q_line_to(t, 1000000000, -1, INK);
         },
         {0, 0}},
    };
    for (const auto &c : cases) {
        c.draw(s);
        EXPECT_EQ(take_drawn_rows(s), c.rows) << c.what;
        EXPECT_EQ(take_drawn_rows(s), RowSpan(0, 0)) << c.what << ", taken twice";
    }
}

TEST(Surface, EmptyStoreTakesFillsAndLinesSafely) {
    SurfacePtr surface = make_surface(0, -3);
    EXPECT_EQ(Q_surface_width(surface.get()), 0);
    EXPECT_EQ(Q_surface_height(surface.get()), 0);
    Q_fill_rect(surface.get(), -10, -10, 10, 10, INK);
    Q_move_to(surface.get(), -10, -10);
    Q_line_to(surface.get(), 10, 10, INK);
    int x = 0, y = 0;
    Q_get_current_position(surface.get(), &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(take_drawn_rows(surface.get()), RowSpan(0, 0));
}

}  // namespace
