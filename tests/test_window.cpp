// test_window.cpp -- presentation through the window handle: the client area as last presented
// always equals the back buffer (at the top-left, black beyond) however little each present
// copies, and a backend is handed the drawn rows, or every row where the screen lost them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "Q_surface.h"
#include "Q_window.h"
#include "Q_window_backend.h"

namespace {

struct SurfaceDeleter {
    void operator()(Q_surface *surface) const { Q_destroy_surface(surface); }
};
using SurfacePtr = std::unique_ptr<Q_surface, SurfaceDeleter>;
struct WindowDeleter {
    void operator()(Q_window *window) const { Q_destroy_window(window); }
};
using WindowPtr = std::unique_ptr<Q_window, WindowDeleter>;

// What the client area must hold: the back buffer 1:1 at the top-left, clipped, black beyond.
std::vector<std::uint16_t> expected_client(const Q_surface *back_buffer, int client_width,
                                           int client_height) {
    std::vector<std::uint16_t> client(static_cast<std::size_t>(client_width) * client_height, 0);
    const int width = Q_surface_width(back_buffer), height = Q_surface_height(back_buffer);
    for (int y = 0; y < client_height && y < height; ++y) {
        for (int x = 0; x < client_width && x < width; ++x) {
            client[static_cast<std::size_t>(y) * client_width + x] =
                Q_surface_pixels(back_buffer)[static_cast<std::size_t>(y) * width + x];
        }
    }
    return client;
}

std::vector<std::uint16_t> presented(const Q_window *window) {
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    const std::uint16_t *pixels = Q_window_pixels(window);
    return {pixels, pixels + static_cast<std::size_t>(width) * height};
}

// Messages the resizes posted are nobody's business here.
void drop_messages() {
    Q_message message;
    while (Q_peek_message(&message)) {
    }
}

// A long run of random fills (single pixels most of all, as the fractal paints), lines,
// presents with nothing drawn, and resizes smaller and larger than the back buffer: after
// every present the client area is exactly what it must be.
TEST(Presenting, ClientAreaEqualsTheBackBufferThroughDrawsAndResizes) {
    constexpr int width = 23, height = 17;
    SurfacePtr back_buffer(Q_create_surface(width, height));
    WindowPtr window(Q_create_offscreen_window(width, height));
    std::uint32_t state = 2024;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    const auto coordinate = [&next](int extent) { return next(extent + 20) - 10; };
    for (int step = 0; step < 4000; ++step) {
        Q_surface *s = back_buffer.get();
        const auto colour = static_cast<Q_color>(next(0x10000));
        switch (next(10)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const int x = coordinate(width), y = coordinate(height);
                Q_fill_rect(s, x, y, x + 1, y + 1, colour);
                break;
            }
            case 4:
                Q_fill_rect(s, coordinate(width), coordinate(height), coordinate(width),
                            coordinate(height), colour);
                break;
            case 5:
                Q_move_to(s, coordinate(width), coordinate(height));
                Q_line_to(s, coordinate(width), coordinate(height), colour);
                break;
            case 6: {
                // Smaller than, equal to or larger than the back buffer, each way.
                Q_resize_window(window.get(), width - 8 + next(17), height - 8 + next(17));
                drop_messages();
                break;
            }
            default:
                break;  // presents with nothing or a little drawn
        }
        if (next(3) == 0) {
            Q_present(window.get(), s);
            int client_width = 0, client_height = 0;
            Q_get_client_size(window.get(), &client_width, &client_height);
            ASSERT_EQ(presented(window.get()), expected_client(s, client_width, client_height))
                << "step " << step << ", client " << client_width << " x " << client_height;
        }
    }
}

// A window shown another, smaller back buffer keeps nothing of the last one beyond it.
TEST(Presenting, AnotherBackBufferReplacesAllOfTheLast) {
    SurfacePtr large(Q_create_surface(23, 17));
    SurfacePtr small(Q_create_surface(10, 8));
    WindowPtr window(Q_create_offscreen_window(23, 17));
    Q_fill_rect(large.get(), 0, 0, 23, 17, 0x7FFF);
    Q_fill_rect(small.get(), 0, 0, 10, 8, 0x001F);
    Q_present(window.get(), large.get());
    Q_present(window.get(), small.get());
    EXPECT_EQ(presented(window.get()), expected_client(small.get(), 23, 17));
}

// A backend that records what each present hands it.
struct present_call {
    int width, height, first_row, end_row;
    bool pixels_are_the_client_area;
    bool operator==(const present_call &) const = default;
};
void PrintTo(const present_call &c, std::ostream *out) {
    *out << c.width << " x " << c.height << " rows " << c.first_row << " to " << c.end_row
         << (c.pixels_are_the_client_area ? "" : " (not the client area's pixels)");
}
std::vector<present_call> calls;

void record_present(Q_window *window, const std::uint16_t *pixels, int width, int height,
                    int first_row, int end_row) {
    calls.push_back({width, height, first_row, end_row, pixels == Q_window_pixels(window)});
}

const Q_window_backend recording_backend = {nullptr, record_present, nullptr, nullptr, nullptr};

std::vector<present_call> present_calls(Q_window *window, Q_surface *back_buffer) {
    calls.clear();
    Q_present(window, back_buffer);
    drop_messages();
    return calls;
}

TEST(Presenting, BackendGetsTheDrawnRowsOrEveryRowWhereTheScreenLostThem) {
    using calls_type = std::vector<present_call>;
    SurfacePtr back_buffer(Q_create_surface(20, 16));
    SurfacePtr other_buffer(Q_create_surface(20, 16));
    WindowPtr owner(Q_create_window(&recording_backend, nullptr, 20, 16));
    Q_window *w = owner.get();
    Q_surface *b = back_buffer.get();

    EXPECT_EQ(present_calls(w, b), calls_type({{20, 16, 0, 16, true}})) << "the first present";
    EXPECT_EQ(present_calls(w, b), calls_type()) << "nothing drawn";

    Q_fill_rect(b, 7, 5, 8, 6, 0x7FFF);
    EXPECT_EQ(present_calls(w, b), calls_type({{20, 16, 5, 6, true}})) << "one pixel";

    Q_fill_rect(b, 1, 4, 30, 2, 0x001F);
    Q_move_to(b, -5, 9);
    Q_line_to(b, 40, 9, 0x03E0);
    EXPECT_EQ(present_calls(w, b), calls_type({{20, 16, 2, 10, true}}))
        << "a fill and a line further down";

    Q_expose_window(w);
    EXPECT_EQ(present_calls(w, b), calls_type({{20, 16, 0, 16, true}})) << "an exposure";

    Q_resize_window(w, 12, 8);
    EXPECT_EQ(present_calls(w, b), calls_type({{12, 8, 0, 8, true}})) << "a smaller client";

    Q_fill_rect(b, 0, 9, 20, 16, 0x7C00);
    EXPECT_EQ(present_calls(w, b), calls_type()) << "rows drawn below the client only";

    Q_fill_rect(b, 3, 6, 4, 12, 0x7C00);
    EXPECT_EQ(present_calls(w, b), calls_type({{12, 8, 6, 8, true}}))
        << "rows drawn across the client's bottom edge";

    Q_resize_window(w, 12, 8);
    EXPECT_EQ(present_calls(w, b), calls_type({{12, 8, 0, 8, true}}))
        << "a size event that keeps the size";

    Q_resize_window(w, 25, 19);
    EXPECT_EQ(present_calls(w, b), calls_type({{25, 19, 0, 19, true}})) << "a larger client";

    EXPECT_EQ(present_calls(w, other_buffer.get()), calls_type({{25, 19, 0, 19, true}}))
        << "another back buffer";
    EXPECT_EQ(present_calls(w, b), calls_type({{25, 19, 0, 19, true}}))
        << "the first back buffer again";
    EXPECT_EQ(presented(w), expected_client(b, 25, 19));
}

}  // namespace
