// test_picture_scale.cpp -- the whole-number scaling rule on areas of every common shape, and
// positions on the area mapped back to picture pixels, at the square's edges most of all.
#include <gtest/gtest.h>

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
