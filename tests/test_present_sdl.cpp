// test_present_sdl.cpp -- the SDL window in a virtual X display shows exactly the back buffer:
// after presents that change a few rows, one at a time or back to back, after a resize to a
// larger size and back, after the window system lost what it showed, and after presents
// while it was hidden. What it shows is read back from the X server, the picture anyone
// looking at the screen would see. Run by in_virtual_display.sh twice: on a display with
// shared-memory images, which the window's presents must take, and on one without, where
// they go through SDL's window surface.
#include <SDL.h>
#include <gtest/gtest.h>

// After the test framework: X's headers define macros (None, Bool) that its names would meet.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Q_surface.h"
#include "Q_window.h"
#include "Q_window_sdl.h"

namespace {

// Not a multiple of any vector's width, so that every row ends in pixels left over.
constexpr int width = 83, height = 61;

std::uint32_t widened(std::uint16_t pixel) {
    const auto eight_bits = [](unsigned five_bits) { return (five_bits << 3) | (five_bits >> 2); };
    return eight_bits((pixel >> 10) & 31u) << 16 | eight_bits((pixel >> 5) & 31u) << 8 |
           eight_bits(pixel & 31u);
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const Q_window_description description = {
            "Presentation test", 0, 0, width, height, width, height};
        window = Q_create_main_window(&description, nullptr);
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(Q_sdl_window_of(window), &info)) << SDL_GetError();
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        x_window = info.info.x11.window;
        ASSERT_NE(display, nullptr);
        expected_path = XShmQueryExtension(display) ? "x11-shm" : "sdl-surface";

        // A different colour at nearly every pixel, and bit 15 set on some, which shows nothing.
        back_buffer = Q_create_surface(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto colour = static_cast<Q_color>((x * 1217 + y * 3319) ^ (y << 9) ^
                                                         ((x + y) % 7 == 0 ? 0x8000 : 0));
                Q_fill_rect(back_buffer, x, y, x + 1, y + 1, colour);
            }
        }
        Q_show_window(window);
        // Whatever was presented before the window was first mapped is gone, and the display
        // says so with an exposure.
        ASSERT_TRUE(presents_until_shown("the window first shows the picture"));
    }

    // One connection of our own for the whole run: an X server resets itself whenever its
    // last client leaves, and a window opened during the reset finds no display.
    static void SetUpTestSuite() { display = XOpenDisplay(nullptr); }
    static void TearDownTestSuite() {
        if (display) XCloseDisplay(display);
        display = nullptr;
    }

    void TearDown() override {
        // Had the display refused anything on the way, the window would have gone back to
        // SDL's surface, and the checks above would not have been of the way meant.
        if (window) {
            EXPECT_STREQ(Q_sdl_present_path(window), expected_path)
                << "the way the presents took to the screen";
        }
        if (window) Q_destroy_window(window);
        if (back_buffer) Q_destroy_surface(back_buffer);
        Q_shutdown_platform();
    }

    // Takes the window system's events, as the program's loop does before each frame: sizes
    // and exposures reach the window handle.
    void take_events() {
        Q_message message;
        while (Q_peek_message(&message)) {
        }
    }

    // The client area as the X server holds it, 0xRRGGBB per pixel.
    std::vector<std::uint32_t> screen() {
        int client_width = 0, client_height = 0;
        Q_get_client_size(window, &client_width, &client_height);
        std::vector<std::uint32_t> pixels;
        XImage *image = XGetImage(display, x_window, 0, 0, static_cast<unsigned>(client_width),
                                  static_cast<unsigned>(client_height), AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        if (image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
            image->blue_mask == 0xFF) {
            for (int y = 0; y < client_height; ++y) {
                for (int x = 0; x < client_width; ++x) {
                    pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
                }
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // What the client area must show: the back buffer at the top-left, black beyond; outside
    // rows first_row to end_row - 1, elsewhere where it is given.
    std::vector<std::uint32_t> expected(int first_row = 0, int end_row = 1 << 30,
                                        std::uint32_t elsewhere = 0) {
        int client_width = 0, client_height = 0;
        Q_get_client_size(window, &client_width, &client_height);
        std::vector<std::uint32_t> pixels;
        const std::uint16_t *source = Q_surface_pixels(back_buffer);
        for (int y = 0; y < client_height; ++y) {
            for (int x = 0; x < client_width; ++x) {
                if (y < first_row || y >= end_row) {
                    pixels.push_back(elsewhere);
                } else {
                    pixels.push_back(x < width && y < height ? widened(source[y * width + x]) : 0);
                }
            }
        }
        return pixels;
    }

    // The first pixel where the screen and the picture (as expected() gives it) differ, or ""
    // where none does. What was presented is on the screen first.
    std::string first_difference(int first_row = 0, int end_row = 1 << 30,
                                 std::uint32_t elsewhere = 0) {
        Q_sdl_finish_presents(window);
        const std::vector<std::uint32_t> shown = screen(),
                                         wanted = expected(first_row, end_row, elsewhere);
        if (shown.size() != wanted.size()) return "the screen could not be read whole";
        int client_width = 0, client_height = 0;
        Q_get_client_size(window, &client_width, &client_height);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != wanted[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): 0x%06x shown, 0x%06x wanted",
                              static_cast<int>(i % client_width),
                              static_cast<int>(i / client_width), shown[i], wanted[i]);
                return text;
            }
        }
        return "";
    }

    // Takes events and presents, as the program's frames do, until the screen shows the
    // picture; false (with the difference reported) after a few seconds.
    bool presents_until_shown(const char *what) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string difference;
        do {
            take_events();
            Q_present(window, back_buffer);
            difference = first_difference();
            if (difference.empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << what << ": the screen still differs " << difference;
        return false;
    }

    // Another client paints over the whole window in scribble_colour, as when the window
    // system has lost what the window showed; with exposure, it also asks the window to
    // repaint.
    static constexpr std::uint32_t scribble_colour = 0xFF0000;
    void scribble(bool exposure) {
        int client_width = 0, client_height = 0;
        Q_get_client_size(window, &client_width, &client_height);
        GC gc = XCreateGC(display, x_window, 0, nullptr);
        XSetForeground(display, gc, scribble_colour);
        XFillRectangle(display, x_window, gc, 0, 0, static_cast<unsigned>(client_width),
                       static_cast<unsigned>(client_height));
        XFreeGC(display, gc);
        if (exposure) XClearArea(display, x_window, 0, 0, 0, 0, True);
        XSync(display, False);
    }

    // Takes events until the client area has the size asked for.
    bool takes_events_until_size(int client_width, int client_height) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int w = 0, h = 0;
        do {
            take_events();
            Q_get_client_size(window, &w, &h);
            if (w == client_width && h == client_height) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "the client area is " << w << " x " << h << ", not " << client_width
                      << " x " << client_height;
        return false;
    }

    Q_window *window = nullptr;
    Q_surface *back_buffer = nullptr;
    static inline Display *display = nullptr;
    Window x_window = 0;
    const char *expected_path = "";
};

// Each change is followed by one present and nothing else: the screen must be right at once.
TEST_F(RealWindow, EveryPresentShowsExactlyTheBackBuffer) {
    const struct {
        const char *what;
        std::function<void(Q_surface *)> draw;
    } changes[] = {
        {"nothing", [](Q_surface *) {}},
        {"the first pixel", [](Q_surface *s) { Q_fill_rect(s, 0, 0, 1, 1, 0x7FFF); }},
        {"the last pixel",
         [](Q_surface *s) { Q_fill_rect(s, width - 1, height - 1, width, height, 0x7C00); }},
        {"a band of rows", [](Q_surface *s) { Q_fill_rect(s, -5, 20, width + 5, 27, 0x03E0); }},
        {"edges swapped, clipped at the top",
         [](Q_surface *s) { Q_fill_rect(s, 40, 6, 10, -9, 0x001F); }},
        {"pixels with bit 15 set", [](Q_surface *s) { Q_fill_rect(s, 3, 50, 70, 52, 0xFFFF); }},
        {"a steep line from outside",
         [](Q_surface *s) {
             Q_move_to(s, 30, -40);
             Q_line_to(s, 45, 200, 0x5AD6);
         }},
        {"pixels in rows far apart",
         [](Q_surface *s) {
             Q_fill_rect(s, 10, 2, 11, 3, 0x1234);
             Q_fill_rect(s, 60, 58, 61, 59, 0x4321);
         }},
        {"a shallow line",
         [](Q_surface *s) {
             Q_move_to(s, -3, 33);
             Q_line_to(s, 90, 35, 0x7FE0);
         }},
    };
    for (const auto &change : changes) {
        change.draw(back_buffer);
        Q_present(window, back_buffer);
        EXPECT_EQ(first_difference(), "") << "after " << change.what;
    }
    // Back to back, as the running program presents: bands that move down and overlap, so
    // that every present puts rows the one before it put as well.
    for (int step = 0; step < 40; ++step) {
        const int top = (step * 5) % (height - 4);
        Q_fill_rect(back_buffer, step, top, width, top + 4, static_cast<Q_color>(step * 1637));
        Q_present(window, back_buffer);
    }
    EXPECT_EQ(first_difference(), "") << "after bands presented back to back";
}

// Rows nobody drew on are not put on the screen again: where another client scribbled over
// the window, the scribble stays, except in the rows drawn, which show the picture. Through
// SDL's surface they are not even widened: marked there, the mark stays.
TEST_F(RealWindow, OnlyTheDrawnRowsArePutOnTheScreen) {
    scribble(false);
    SDL_Surface *surface = nullptr;
    constexpr std::uint32_t mark = 0x00FF00FF;
    if (std::string(Q_sdl_present_path(window)) == "sdl-surface") {
        surface = SDL_GetWindowSurface(Q_sdl_window_of(window));
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        for (int y = 0; y < surface->h; ++y) {
            auto *row = reinterpret_cast<std::uint32_t *>(
                static_cast<std::uint8_t *>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) row[x] = mark;
        }
    }
    Q_fill_rect(back_buffer, 5, 30, 6, 31, 0x0000);
    Q_fill_rect(back_buffer, 70, 33, 71, 34, 0x7FFF);
    Q_present(window, back_buffer);
    EXPECT_EQ(first_difference(30, 34, scribble_colour), "");
    if (surface == nullptr) return;
    for (int y = 0; y < surface->h; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(
            static_cast<const std::uint8_t *>(surface->pixels) + y * surface->pitch);
        EXPECT_EQ(row[width / 2] == mark, y < 30 || y >= 34) << "row " << y;
    }
}

// After a size change the window may show anything (a display server keeps the old picture
// where it can, but need not): here it shows a scribble. Presents with nothing drawn must
// still show the whole picture, black beyond.
TEST_F(RealWindow, AResizeToALargerSizeAndBackShowsTheWholeBackBuffer) {
    Q_resize_window(window, 2 * width + 7, 2 * height + 3);
    ASSERT_TRUE(takes_events_until_size(2 * width + 7, 2 * height + 3));
    scribble(false);
    ASSERT_NE(first_difference(), "") << "the scribble did not reach the screen";
    ASSERT_TRUE(presents_until_shown("larger, black beyond the picture"));
    // And presents of a few rows keep it so.
    Q_fill_rect(back_buffer, 0, 12, width, 14, 0x2A5F);
    Q_present(window, back_buffer);
    EXPECT_EQ(first_difference(), "") << "after a band of rows, larger";

    Q_resize_window(window, width, height);
    ASSERT_TRUE(takes_events_until_size(width, height));
    scribble(false);
    ASSERT_TRUE(presents_until_shown("back to the first size"));
    Q_fill_rect(back_buffer, 20, 40, 21, 41, 0x0421);
    Q_present(window, back_buffer);
    EXPECT_EQ(first_difference(), "") << "after one pixel, back to the first size";
}

// The window system lost what the window showed and says so: presents with nothing drawn
// repaint it whole.
TEST_F(RealWindow, AnExposureShowsTheWholeBackBufferAgain) {
    scribble(true);
    ASSERT_NE(first_difference(), "") << "the scribble did not reach the screen";
    EXPECT_TRUE(presents_until_shown("after the exposure"));
}

// Presents to a hidden window show nothing, yet each one finishes (the display puts nothing
// and still says it is done) and the window keeps its way to the screen; shown again, it
// shows the picture drawn meanwhile.
TEST_F(RealWindow, PresentsWhileHiddenGoOnAndShowAgain) {
    SDL_HideWindow(Q_sdl_window_of(window));
    for (int step = 0; step < 8; ++step) {
        take_events();
        Q_fill_rect(back_buffer, 0, step * 7, width, step * 7 + 3,
                    static_cast<Q_color>(0x1111 * step));
        Q_present(window, back_buffer);
    }
    Q_sdl_finish_presents(window);
    Q_show_window(window);
    EXPECT_TRUE(presents_until_shown("shown again"));
}

// The display refuses a present through the shared images mid-run: that same present goes
// through SDL's window surface instead and shows every row, not only the rows drawn since
// the last present (the surface held none of the earlier ones), and later presents keep to
// the surface.
TEST_F(RealWindow, ARefusedSharedPresentFallsBackShowingEveryRow) {
    if (std::string(expected_path) != "x11-shm") GTEST_SKIP() << "no shared-memory images here";
    Q_fill_rect(back_buffer, 0, 10, width, 12, 0x7C1F);
    Q_present(window, back_buffer);
    ASSERT_EQ(first_difference(), "");
    scribble(false);
    Q_sdl_refuse_shared_present(1);
    Q_fill_rect(back_buffer, 8, 20, 9, 21, 0x03FF);
    Q_present(window, back_buffer);  // goes through
    EXPECT_STREQ(Q_sdl_present_path(window), "x11-shm");
    EXPECT_EQ(first_difference(20, 21, scribble_colour), "");
    Q_fill_rect(back_buffer, 30, 40, 31, 41, 0x7FFF);
    Q_present(window, back_buffer);  // refused: the surface takes it
    Q_sdl_refuse_shared_present(-1);
    EXPECT_STREQ(Q_sdl_present_path(window), "sdl-surface");
    EXPECT_EQ(first_difference(), "") << "after the refused present";
    Q_fill_rect(back_buffer, 0, 50, width, 51, 0x0000);
    Q_present(window, back_buffer);
    EXPECT_EQ(first_difference(), "") << "after the next present";
    expected_path = "sdl-surface";
}

}  // namespace
