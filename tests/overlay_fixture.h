// overlay_fixture.h -- the window the overlay's drawing tests share: 900 x 900 offscreen, the
// library and the interface laid out on it, the presented pixels and ways to read them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_window.h"
#include "interface.h"

inline constexpr int SIZE = 900;  // the window of the layout's worked example

// The default palette's drawing colour of the indices the overlay and the help screen use.
inline Q_color default_colour(int index) {
    if (index == 0) return Q_make_color(0, 0, 0);
    if (index == 1) return Q_make_color(255, 255, 255);
    if (index == 5) return Q_make_color(0, 255, 255);
    if (index == 7) return Q_make_color(255, 255, 0);
    const int grey = (index - 14) * 255 / 8;  // the grey ramp over 14..22
    return Q_make_color(grey, grey, grey);
}

struct pixel_rect {
    int left, top, right, bottom;  // pixels, all four included
};

// A fresh window and a copy of the interface record as start-up lays it out; the tests change
// the copy and draw it.
class OverlayWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Q_create_offscreen_window(SIZE, SIZE);
        ginit(window);
        initialize_interface();
        record = *get_interface();
    }

    void TearDown() override { Q_destroy_window(window); }

    // Presents the back buffer and returns the window's pixels.
    std::vector<std::uint16_t> present() {
        swapbuffers(window);
        const std::uint16_t *pixels = Q_window_pixels(window);
        return {pixels, pixels + SIZE * SIZE};
    }

    static std::uint16_t at(const std::vector<std::uint16_t> &pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * SIZE + x];
    }

    // Every pixel of r is the same in both pictures; the first few that differ are named.
    static void expect_same(const std::vector<std::uint16_t> &drawn,
                            const std::vector<std::uint16_t> &expected, pixel_rect r) {
        int mismatches = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (at(drawn, x, y) != at(expected, x, y) && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        EXPECT_EQ(mismatches, 0);
    }

    Q_window *window = nullptr;
    interface_type record{};
};
