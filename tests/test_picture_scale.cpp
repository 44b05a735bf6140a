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

}  // namespace
