// test_present_wayland.cpp -- the SDL window on a Wayland compositor shows exactly the back
// buffer, in its blocks on the screen's pixels, after presents that change a few rows each:
// every buffer shared with the compositor replaces the whole picture when it is attached, so
// one that missed the rows presented through the others must have them written too. Read
// back from the compositor's output (grim), the picture anyone looking at the screen would
// see. Run by in_wayland_session.sh, full screen on a 320 x 240 output: the rule's 80 x 80
// picture at x3, 40 pixels from the left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Q_surface.h"
#include "Q_window.h"
#include "Q_window_sdl.h"

namespace {

constexpr int side = 80, scale = 3, left = 40, output_width = 320, output_height = 240;

std::uint32_t widened(std::uint16_t pixel) {
    const auto eight_bits = [](unsigned five_bits) { return (five_bits << 3) | (five_bits >> 2); };
    return eight_bits((pixel >> 10) & 31u) << 16 | eight_bits((pixel >> 5) & 31u) << 8 |
           eight_bits(pixel & 31u);
}

// The output as grim reads it, 0xRRGGBB per pixel; empty where it could not be read.
std::vector<std::uint32_t> output_pixels() {
    std::vector<std::uint32_t> pixels;
    FILE *grim = popen("timeout 30 grim -t ppm -", "r");
    if (!grim) return pixels;
    int width = 0, height = 0, maximum = 0;
    if (std::fscanf(grim, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 &&
        width == output_width && height == output_height && std::fgetc(grim) != EOF) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), grim) == rgb.size()) {
            for (std::size_t i = 0; i < rgb.size(); i += 3)
                pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                                 rgb[i + 2]);
        }
    }
    pclose(grim);
    return pixels;
}

class WaylandWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Q_display_mode mode;
        mode.kind = Q_DISPLAY_FULLSCREEN;
        Q_set_display_mode(mode);
        const Q_window_description description = {"Presentation test", 0, 0, 100, 100, side, side};
        window = Q_create_main_window(&description, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_STREQ(Q_sdl_present_path(window), "wayland-shm");
        back_buffer = Q_create_surface(side, side);
        paint_rows(0, side, 0);
        Q_show_window(window);
    }

    void TearDown() override {
        if (window) Q_destroy_window(window);
        if (back_buffer) Q_destroy_surface(back_buffer);
        Q_shutdown_platform();
    }

    // Rows first_row to end_row - 1 of the back buffer in colours of their own for round.
    void paint_rows(int first_row, int end_row, int round) {
        for (int y = first_row; y < end_row; ++y) {
            for (int x = 0; x < side; ++x) {
                const auto colour =
                    static_cast<Q_color>(((x * 1217 + y * 3319) ^ (round * 7919)) & 0x7FFF);
                Q_fill_rect(back_buffer, x, y, x + 1, y + 1, colour);
            }
        }
    }

    // Takes the window's events and presents, as a frame of the program's loop does.
    void present() {
        Q_message message;
        while (Q_peek_message(&message)) {
        }
        Q_present(window, back_buffer);
    }

    // The first output pixel that is not what the picture puts there (its blocks in the
    // square, black around), or "" where every one is.
    std::string first_difference() {
        const std::vector<std::uint32_t> shown = output_pixels();
        if (shown.empty()) return "the output could not be read";
        const std::uint16_t *source = Q_surface_pixels(back_buffer);
        for (int y = 0; y < output_height; ++y) {
            for (int x = 0; x < output_width; ++x) {
                const bool inside = x >= left && x < left + side * scale && y < side * scale;
                const std::uint32_t expected =
                    inside ? widened(source[(y / scale) * side + (x - left) / scale]) : 0;
                if (shown[static_cast<std::size_t>(y) * output_width + x] != expected)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return "";
    }

    // Presents until the output shows the picture (the first present comes before the window
    // is on the screen); true once it does.
    bool shown_after_presents() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            present();
            if (first_difference().empty()) return true;
        }
        return false;
    }

    Q_window *window = nullptr;
    Q_surface *back_buffer = nullptr;
};

TEST_F(WaylandWindow, EveryPresentShowsTheWholePictureWhicheverBufferItTakes) {
    ASSERT_TRUE(shown_after_presents()) << first_difference();
    // Spans that overlap and spans apart, each presented alone, so that the buffers take turns
    // and each misses what went through the others.
    const int spans[][2] = {{0, 5}, {40, 41}, {70, 80}, {3, 44}, {79, 80}, {10, 12}, {0, 80}};
    int round = 1;
    for (const auto &span : spans) {
        for (int repeat = 0; repeat < 3; ++repeat, ++round) {
            paint_rows(span[0], span[1], round);
            present();
            EXPECT_EQ(first_difference(), "")
                << "after rows " << span[0] << " to " << span[1] << " in round " << round;
        }
    }
}

// The compositor refuses the shared buffers mid-run: SDL's window surface takes the present
// refused, the whole picture, and the ones after it.
TEST_F(WaylandWindow, ARefusedSharedPresentFallsBackShowingThePicture) {
    ASSERT_TRUE(shown_after_presents()) << first_difference();
    Q_sdl_refuse_shared_present(2);
    for (int round = 1; round <= 4; ++round) {
        paint_rows(20 * round - 20, 20 * round - 10, round);
        present();
    }
    EXPECT_STREQ(Q_sdl_present_path(window), "sdl-surface");
    EXPECT_TRUE(shown_after_presents()) << first_difference();
    paint_rows(30, 35, 9);
    present();
    EXPECT_EQ(first_difference(), "");
    // The path asked of the fixture's window is the shared one; this test has left it.
    Q_sdl_refuse_shared_present(-1);
}

}  // namespace
