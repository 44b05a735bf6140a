// fuzz_text.cpp -- arbitrary bytes drawn as text at arbitrary origins and in arbitrary world
// views; every pixel drawn must lie within reach of the glyphs of the string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Q_graphics_library.h"
#include "Q_surface.h"
#include "Q_window.h"
#include "fuzz_input.h"

constexpr int width = 64;
constexpr int height = 48;

// How far a glyph's strokes reach from its origin, in pixels (y downward), and the widest
// advance: every stroke of a string of n glyphs lies in
// [x - 3, x + 15 (n - 1) + 10] x [y - 14, y + 7].
constexpr std::int64_t glyph_left = -3, glyph_right = 10, glyph_top = -14, glyph_bottom = 7;
constexpr std::int64_t widest_advance = 15;

static Q_window *window;

// The pixel origin of the text through the current world view: the world-to-pixel mapping,
// worked out here from the view and window records on their own.
static void text_origin(float x_char, float y_char, std::int64_t *x, std::int64_t *y) {
    const world_view_type wv = Q_get_world_view(Q_get_view_level());
    const window_type w = Q_get_window();
    const double px = (static_cast<double>(x_char) - wv.left) *
                      static_cast<double>(wv.one_over_width) *
                      static_cast<double>(w.size.x_over_aspect_ratio);
    const double py = (1.0 - (static_cast<double>(y_char) - wv.bottom) *
                                 static_cast<double>(wv.one_over_height)) *
                      static_cast<double>(w.size.y);
    *x = Q_saturate_to_pixel(px);
    *y = Q_saturate_to_pixel(py);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    window = Q_create_offscreen_window(width, height);
    ginit(window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz_input input(data, size);
    color(0);
    clear();
    color(1);  // white on black: every drawn pixel shows

    const bool own_view = input.take_byte() & 1;
    if (own_view) {
        pushmatrix();
        const double left = input.take_double(), right = input.take_double();
        const double bottom = input.take_double(), top = input.take_double();
        ortho2(left, right, bottom, top);
    }
    const float x_char = static_cast<float>(input.take_double());
    const float y_char = static_cast<float>(input.take_double());
    cmov2(x_char, y_char);

    // The rest is the text; a zero byte ends one string and the next is drawn over it.
    std::string rest(reinterpret_cast<const char *>(data) + (size - input.remaining()),
                     input.remaining());
    std::size_t longest = 0;
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        const std::string piece = rest.substr(start, end - start);
        charstr(piece.c_str());
        longest = std::max(longest, piece.size());
        start = end + 1;
    } while (start <= rest.size());

    std::int64_t x = 0, y = 0;
    text_origin(x_char, y_char, &x, &y);
    if (own_view) popmatrix();
    FUZZ_CHECK(Q_get_view_level() == 0);

    swapbuffers(window);
    const std::uint16_t *pixels = Q_window_pixels(window);
    const std::int64_t glyphs = static_cast<std::int64_t>(longest);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (pixels[row * width + column] == 0) continue;
            FUZZ_CHECK(glyphs > 0);
            FUZZ_CHECK(column >= x + glyph_left);
            FUZZ_CHECK(column <= x + widest_advance * (glyphs - 1) + glyph_right);
            FUZZ_CHECK(row >= y + glyph_top && row <= y + glyph_bottom);
        }
    }
    return 0;
}
