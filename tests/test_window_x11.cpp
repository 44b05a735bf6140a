// test_window_x11.cpp -- which X windows the picture can go into as the widening makes it, and
// how their 32-bit pixels are laid out: 24 or 32 bits deep, 8-bit components in either order,
// a 32-bit window's alpha kept opaque; any other window refused.
#include <gtest/gtest.h>

#include "Q_pixel_convert.h"
#include "Q_window_x11_shm.h"

namespace {

TEST(X11Window, PixelLayoutsOfTheVisualsAWindowMayHave) {
    struct visual_case {
        const char *what;
        int depth;
        unsigned long red, green, blue;
        bool accepted;
        bool red_low;
        std::uint32_t always_set;
    } const cases[] = {
        {"24-bit RGB, the usual screen", 24, 0xFF0000, 0xFF00, 0xFF, true, false, 0},
        {"24-bit BGR", 24, 0xFF, 0xFF00, 0xFF0000, true, true, 0},
        {"32-bit ARGB, a compositor's", 32, 0xFF0000, 0xFF00, 0xFF, true, false, 0xFF000000u},
        {"32-bit ABGR", 32, 0xFF, 0xFF00, 0xFF0000, true, true, 0xFF000000u},
        {"16-bit RGB565", 16, 0xF800, 0x7E0, 0x1F, false, false, 0},
        {"15-bit RGB555", 15, 0x7C00, 0x3E0, 0x1F, false, false, 0},
        {"30-bit, 10 bits a component", 30, 0x3FF00000, 0xFFC00, 0x3FF, false, false, 0},
        {"8-bit", 8, 0, 0, 0, false, false, 0},
        {"24-bit, green elsewhere", 24, 0xFF0000, 0xFF, 0xFF00, false, false, 0},
    };
    for (const visual_case &c : cases) {
        Q_pixel_layout layout{.red_low = true, .always_set = 0x12345678u};
        const Q_pixel_layout untouched = layout;
        EXPECT_EQ(Q_x11_pixel_layout(c.depth, c.red, c.green, c.blue, &layout), c.accepted)
            << c.what;
        EXPECT_EQ(layout.red_low, c.accepted ? c.red_low : untouched.red_low) << c.what;
        EXPECT_EQ(layout.always_set, c.accepted ? c.always_set : untouched.always_set) << c.what;
    }
}

}  // namespace
