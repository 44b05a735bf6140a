// test_picture_scale.cpp -- the whole-number scaling rule on areas of every common shape and on
// sets of monitors, the scale of the program's own window on scaled monitors, and positions on
// the area mapped back to picture pixels, at the square's edges most of all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q_picture_scale.h"

namespace {

struct placement_case {
    int width, height, largest_side;
    int scale, side, left, top;
};

TEST(PictureScale, TheRuleOnAreasOfEveryShape) {
    const placement_case cases[] = {
        {1920, 1080, 1000, 2, 540, 420, 0},  // a common full-HD screen
        {3840, 2160, 1000, 3, 720, 840, 0},
        {1024, 768, 1000, 1, 768, 128, 0},
        {2560, 1440, 1000, 2, 720, 560, 0},
        {1080, 1920, 1000, 2, 540, 0, 420},  // a screen turned on its side
        {1000, 1000, 1000, 1, 1000, 0, 0},   // the largest side itself stays 1:1
        {1001, 1001, 1000, 2, 500, 0, 0},    // one past it halves, the odd pixel left over
        {2002, 2002, 1000, 3, 667, 0, 0},    // 1001 at x2 is still too large
        {1280, 1024, 1000, 2, 512, 128, 0},
        {1921, 1081, 1000, 2, 540, 420, 0},  // odd leftovers round the centring down
        {900, 866, 1000, 1, 866, 17, 0},
        {3, 2, 1, 2, 1, 0, 0},
        {0, -5, 1000, 1, 1, 0, 0},          // an empty area still gets a one-pixel picture
        {1920, 1080, 0, 541, 1, 689, 269},  // 1080 / 540 would still be 2
    };
    for (const placement_case &c : cases) {
        const Q_picture_placement p = Q_place_picture(c.width, c.height, c.largest_side);
        EXPECT_EQ(p.scale, c.scale) << c.width << "x" << c.height << " up to " << c.largest_side;
        EXPECT_EQ(p.side, c.side) << c.width << "x" << c.height << " up to " << c.largest_side;
        EXPECT_EQ(p.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.top) << c.width << "x" << c.height;
        // The smallest scale that fits: one less would make the picture too large.
        EXPECT_LE(p.side, std::max(c.largest_side, 1));
        if (p.scale > 1) {
            EXPECT_GT(std::max(std::min(c.width, c.height), 1) / (p.scale - 1),
                      std::max(c.largest_side, 1));
        }
    }
}

// Every monitor shows the same picture (a screensaver): its side by the rule on the smallest
// shorter side, each monitor at its own whole scale, centred. Sizes are physical pixels,
// whatever scale setting each monitor has.
TEST(PictureScale, OnePictureOnEveryMonitor) {
    struct monitor_case {
        Q_area_size size;
        int scale, left, top;
    };
    struct desktop_case {
        const char *what;
        int side;
        std::vector<monitor_case> monitors;
    } const desktops[] = {
        {"one full-HD monitor: the rule itself", 540, {{{1920, 1080}, 2, 420, 0}}},
        {"a 4K laptop at 200% beside a full-HD monitor at 100%",
         540,
         {{{3840, 2160}, 4, 840, 0}, {{1920, 1080}, 2, 420, 0}}},
        {"a small monitor sets the side; the 4K one shows it twice as large",
         768,
         {{{1366, 768}, 1, 299, 0}, {{3840, 2160}, 2, 1152, 312}}},
        {"a monitor on its side beside a 1440p one",
         600,
         {{{2560, 1440}, 2, 680, 120}, {{1200, 1920}, 2, 0, 360}}},
        {"three of different shapes, the smallest of 1000 exactly: 1:1 on all",
         1000,
         {{{1000, 1000}, 1, 0, 0}, {{1001, 1003}, 1, 0, 1}, {{1280, 1024}, 1, 140, 12}}},
        {"an empty monitor still gets a one-pixel picture",
         1,
         {{{0, 0}, 1, 0, 0}, {{9, 4}, 4, 2, 0}}},
    };
    for (const desktop_case &d : desktops) {
        std::vector<Q_area_size> sizes;
        for (const monitor_case &m : d.monitors) sizes.push_back(m.size);
        std::vector<Q_picture_placement> placements(sizes.size());
        Q_place_picture_on_areas(sizes.data(), static_cast<int>(sizes.size()), 1000,
                                 placements.data());
        for (std::size_t m = 0; m < sizes.size(); ++m) {
            const Q_picture_placement &p = placements[m];
            SCOPED_TRACE(std::string(d.what) + ", monitor " + std::to_string(m));
            EXPECT_EQ(p.side, d.side);
            EXPECT_EQ(p.scale, d.monitors[m].scale);
            EXPECT_EQ(p.left, d.monitors[m].left);
            EXPECT_EQ(p.top, d.monitors[m].top);
            // The square fits its monitor, and one scale more would not.
            EXPECT_LE(p.scale * p.side, std::max(std::min(sizes[m].width, sizes[m].height), 1));
            EXPECT_GT((p.scale + 1) * p.side, std::min(sizes[m].width, sizes[m].height));
        }
    }
}

// The program's own window on a scaled monitor: the client area of 892 x 866 at the largest
// whole scale not above the monitor's, lowered until the window with its frame fits the work
// area (a taskbar of 48 pixels at 100%, as large again at each step of scale).
TEST(PictureScale, TheWindowScaleForEachMonitorScale) {
    struct scale_case {
        int dpi, frame_width, frame_height, work_width, work_height;
        int scale;
    } const cases[] = {
        {96, 16, 39, 1920, 1032, 1},    // 100%
        {120, 18, 47, 1920, 1020, 1},   // 125%: no whole block larger than one pixel
        {144, 20, 55, 1920, 1008, 1},   // 150% on 1920 x 1080: 1, the window at its own size
        {168, 22, 62, 2560, 1384, 1},   // 175%
        {192, 24, 70, 3840, 2064, 2},   // 200% on 4K: 1784 x 1732 fits
        {192, 24, 70, 2560, 1344, 1},   // 200% on 1440p: 1732 + 70 does not fit 1344
        {240, 28, 86, 3840, 2040, 2},   // 250%: 2
        {288, 32, 101, 3840, 2016, 2},  // 300% on 4K: 3 x 866 would not fit, so 2
        {288, 32, 101, 5120, 2736, 3},  // 300% on 5K: 3
        {384, 40, 132, 7680, 4128, 4},  // 400% on 8K
        {384, 40, 132, 1000, 900, 1},   // nothing fits: still 1
        {72, 8, 30, 1920, 1032, 1},     // below 100%: 1
    };
    for (const scale_case &c : cases) {
        EXPECT_EQ(Q_window_scale(c.dpi, 892, 866, c.frame_width, c.frame_height, c.work_width,
                                 c.work_height),
                  c.scale)
            << c.dpi << " dpi, work area " << c.work_width << " x " << c.work_height;
    }
}

TEST(PictureScale, PositionsMapBackThroughTheBlocks) {
    const Q_picture_placement p = Q_place_picture(1920, 1080, 1000);  // 540 at x2, left 420
    struct point_case {
        int x, y, picture_x, picture_y;
    } const cases[] = {
        {420, 0, 0, 0},  // the square's first block
        {421, 1, 0, 0},         {422, 2, 1, 1},        {1499, 1079, 539, 539},  // its last block
        {419, 0, -1, 0},  // just left of the square: outside, not on its edge
        {0, 0, -210, 0},        {1500, 500, 540, 250},  // just right of it
        {1919, 1079, 749, 539}, {-1, -1, -211, -1},     // past the area itself
    };
    for (const point_case &c : cases) {
        int x = 0, y = 0;
        Q_area_to_picture(p, c.x, c.y, &x, &y);
        EXPECT_EQ(x, c.picture_x) << "at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.picture_y) << "at " << c.x << "," << c.y;
    }
}

// A pointer position in the desktop's units, on a window whose pixels are denser than its
// units (a high-density screen), to the client pixel under it: through the window's pixels
// and the whole-number blocks the client area is shown in there, or the rule's square on a
// full screen. Positions off the picture map outside it, never onto its edge.
TEST(PictureScale, PositionsInTheDesktopsUnitsMapThroughTheWindowsPixels) {
    const Q_picture_placement scale1 = Q_place_client_in_pixels(892, 866, 892, 866);
    const Q_picture_placement scale2 = Q_place_client_in_pixels(892, 866, 1784, 1732);
    const Q_picture_placement scale3 = Q_place_client_in_pixels(892, 866, 2676, 2598);
    // At 1.5 the window has 1338 x 1299 pixels: one pixel per client pixel fits, two do not.
    const Q_picture_placement scale1_5 = Q_place_client_in_pixels(892, 866, 1338, 1299);
    const Q_picture_placement full2 = Q_place_picture(3840, 2160, 1000);  // 720 at x3
    EXPECT_EQ(scale1.scale, 1);
    EXPECT_EQ(scale2.scale, 2);
    EXPECT_EQ(scale3.scale, 3);
    EXPECT_EQ(scale1_5.scale, 1);
    EXPECT_EQ(Q_place_client_in_pixels(892, 866, 1784, 900).scale, 1);  // the lower side decides
    EXPECT_EQ(Q_place_client_in_pixels(0, 0, 0, 0).scale, 1);
    struct unit_case {
        const char *what;
        const Q_picture_placement &placement;
        int units_width, units_height;  // the window in the desktop's units
        int x, y;                       // the pointer there
        int client_x, client_y;
    } const cases[] = {
        {"scale 1", scale1, 892, 866, 100, 50, 100, 50},
        {"scale 2", scale2, 892, 866, 100, 50, 100, 50},
        {"scale 2, last pixel", scale2, 892, 866, 891, 865, 891, 865},
        {"scale 2, left of the window", scale2, 892, 866, -1, 0, -1, 0},
        {"scale 3", scale3, 892, 866, 100, 50, 100, 50},
        {"scale 1.5", scale1_5, 892, 866, 100, 50, 150, 75},
        {"scale 1.5, past the picture", scale1_5, 892, 866, 600, 600, 900, 900},
        {"scale 1.5, left of the window", scale1_5, 892, 866, -1, -1, -2, -2},
        {"full screen at 2, the hot spot", full2, 1920, 1080, 510, 45, 60, 30},
        {"full screen at 2, left of the square", full2, 1920, 1080, 419, 0, -1, 0},
        {"full screen at 2, its first block", full2, 1920, 1080, 420, 1, 0, 0},
    };
    for (const unit_case &c : cases) {
        const int pixels_width = c.placement.area_width, pixels_height = c.placement.area_height;
        int x = 0, y = 0;
        Q_area_to_picture(c.placement, Q_units_to_pixels(c.x, c.units_width, pixels_width),
                          Q_units_to_pixels(c.y, c.units_height, pixels_height), &x, &y);
        EXPECT_EQ(x, c.client_x) << c.what;
        EXPECT_EQ(y, c.client_y) << c.what;
    }
}

TEST(PictureScale, APresentPutsTheChangedRowsOnTheAreaAndTheWholeAreaOnlyWhenDue) {
    const Q_picture_placement full_hd = Q_place_picture(1920, 1080, 1000);  // 540 at x2
    // The area shrank to 1000 x 500 (a 500 picture), before the client area has followed.
    const Q_picture_placement shrunk = Q_place_picture(1000, 500, 1000);
    struct plan_case {
        const char *what;
        const Q_picture_placement &placement;
        int width, height, first_row, end_row;
        bool due;
        Q_scaled_present plan;
    } const cases[] = {
        {"some rows", full_hd, 540, 540, 10, 20, false, {10, 20, 540, false}},
        {"every row, not due", full_hd, 540, 540, 0, 540, false, {0, 540, 540, false}},
        {"every row, due", full_hd, 540, 540, 0, 540, true, {0, 540, 540, true}},
        {"some rows, due", full_hd, 540, 540, 0, 539, true, {0, 539, 540, false}},
        {"no rows", full_hd, 540, 540, 7, 7, true, {7, 7, 540, false}},
        {"rows past the client", full_hd, 540, 540, -3, 900, true, {0, 540, 540, true}},
        {"a larger client clipped", shrunk, 540, 540, 0, 540, true, {0, 500, 540, true}},
        {"a narrower client", full_hd, 300, 540, 100, 200, false, {100, 200, 300, false}},
    };
    for (const plan_case &c : cases) {
        const Q_scaled_present plan =
            Q_plan_scaled_present(c.placement, c.width, c.height, c.first_row, c.end_row, c.due);
        EXPECT_EQ(plan.first_row, c.plan.first_row) << c.what;
        EXPECT_EQ(plan.end_row, c.plan.end_row) << c.what;
        EXPECT_EQ(plan.columns, c.plan.columns) << c.what;
        EXPECT_EQ(plan.whole_area, c.plan.whole_area) << c.what;
        EXPECT_EQ(Q_scaled_present_puts_anything(plan), c.plan.whole_area || c.first_row != 7)
            << c.what;
    }
}

}  // namespace
