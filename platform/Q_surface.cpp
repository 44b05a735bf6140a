// Q_surface.cpp -- the drawing surface: a 16-bit pixel store, rectangle fills and one-pixel
// lines, clipped to the store without changing which of its pixels a line covers, and the
// span of rows they drew on since it was last taken.
#include "Q_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct Q_surface {
    int width;
    int height;
    std::uint16_t *pixels;  // rows top to bottom: the caller's store or owned_pixels
    std::vector<std::uint16_t> owned_pixels;  // the store, when the caller gave none
    int current_x;
    int current_y;
    // One flag per row, set where a fill or a line drew on it since the last
    // Q_take_drawn_rows. A single pixel then costs one store: no running bounds to read back
    // and compare, which would chain each fill to the one before it.
    std::vector<std::uint8_t> row_drawn;
};

// Flags rows [top, bottom), which lie inside the store, as drawn on.
static void mark_drawn_rows(Q_surface *surface, int top, int bottom) {
    std::fill(surface->row_drawn.begin() + top, surface->row_drawn.begin() + bottom, 1);
}

static int clamp_coordinate(int value) {
    return std::clamp(value, -Q_COORDINATE_LIMIT, Q_COORDINATE_LIMIT);
}

int Q_saturate_to_pixel(double value) {
    if (std::isnan(value)) return 0;
    if (value >= Q_COORDINATE_LIMIT) return Q_COORDINATE_LIMIT;
    if (value <= -Q_COORDINATE_LIMIT) return -Q_COORDINATE_LIMIT;
    return static_cast<int>(value);  // in range now: truncates toward zero
}

Q_color Q_make_color(int red, int green, int blue) {
    const unsigned r = static_cast<unsigned>(red) & 0xFFu;
    const unsigned g = static_cast<unsigned>(green) & 0xFFu;
    const unsigned b = static_cast<unsigned>(blue) & 0xFFu;
    return static_cast<Q_color>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

Q_surface *Q_create_surface(int width, int height, std::uint16_t *store) {
    Q_surface *surface = new Q_surface;
    surface->width = std::max(width, 0);
    surface->height = std::max(height, 0);
    const std::size_t count =
        static_cast<std::size_t>(surface->width) * static_cast<std::size_t>(surface->height);
    if (store != nullptr) {
        // A store handed in may hold anything; the surface starts black all the same.
        std::fill_n(store, count, std::uint16_t{0});
        surface->pixels = store;
    } else {
        surface->owned_pixels.assign(count, 0);
        surface->pixels = surface->owned_pixels.data();
    }
    surface->current_x = 0;
    surface->current_y = 0;
    surface->row_drawn.assign(static_cast<std::size_t>(surface->height), 0);
    return surface;
}

void Q_destroy_surface(Q_surface *surface) {
    delete surface;
}

int Q_surface_width(const Q_surface *surface) {
    return surface->width;
}

int Q_surface_height(const Q_surface *surface) {
    return surface->height;
}

const std::uint16_t *Q_surface_pixels(const Q_surface *surface) {
    return surface->pixels;
}

void Q_fill_rect(Q_surface *surface, int left, int top, int right, int bottom, Q_color brush) {
    // The fractal repaints single pixels by the hundred thousand: keep that case short.
    if (std::int64_t{right} - left == 1 && std::int64_t{bottom} - top == 1) {
        if (static_cast<unsigned>(left) < static_cast<unsigned>(surface->width) &&
            static_cast<unsigned>(top) < static_cast<unsigned>(surface->height)) {
            surface->pixels[static_cast<std::size_t>(top) * surface->width + left] = brush;
            surface->row_drawn[static_cast<std::size_t>(top)] = 1;
        }
        return;
    }
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface->width);
    bottom = std::min(bottom, surface->height);
    if (left >= right || top >= bottom) return;
    mark_drawn_rows(surface, top, bottom);
    for (int y = top; y < bottom; ++y) {
        std::uint16_t *row = &surface->pixels[static_cast<std::size_t>(y) * surface->width];
        std::fill(row + left, row + right, brush);
    }
}

void Q_move_to(Q_surface *surface, int x, int y) {
    surface->current_x = clamp_coordinate(x);
    surface->current_y = clamp_coordinate(y);
}

// Smallest t >= 0 with floor((2*t*d + n) / (2*n)) >= a, for 1 <= a <= d, 0 < d <= n: the first
// step whose minor offset reaches a.
static std::int64_t first_step_reaching(std::int64_t a, std::int64_t d, std::int64_t n) {
    const std::int64_t numerator = 2 * n * a - n;  // t >= numerator / (2*d)
    return (numerator + 2 * d - 1) / (2 * d);
}

// The step range [t_low, t_high] whose minor offset f(t) = floor((2*t*d + n) / (2*n)) lies in
// [low, high]; empty when t_low > t_high. f runs from 0 at t = 0 up to d at t = n.
static void steps_with_offset_between(std::int64_t low, std::int64_t high, std::int64_t d,
                                      std::int64_t n, std::int64_t *t_low, std::int64_t *t_high) {
    if (high < 0 || low > d || low > high) {
        *t_low = 1;
        *t_high = 0;
        return;
    }
    *t_low = low <= 0 ? 0 : first_step_reaching(low, d, n);
    *t_high = high >= d ? n : first_step_reaching(high + 1, d, n) - 1;
}

void Q_line_to(Q_surface *surface, int x, int y, Q_color pen) {
    x = clamp_coordinate(x);
    y = clamp_coordinate(y);
    const std::int64_t x0 = surface->current_x, y0 = surface->current_y;
    surface->current_x = x;
    surface->current_y = y;

    // Pixel t (0 <= t < n) lies t steps along the major axis from the start, and
    // floor((2*t*|d_minor| + n) / (2*n)) steps along the minor axis: the nearest pixel to the
    // ideal line, halves rounded away from the start. Being a closed form in t, it lets the
    // clipped part be found directly and walked alone.
    const std::int64_t dx = x - x0, dy = y - y0;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = x_major ? x0 : y0, minor0 = x_major ? y0 : x0;
    const std::int64_t d_major = x_major ? dx : dy, d_minor = x_major ? dy : dx;
    const std::int64_t n = std::llabs(d_major), d = std::llabs(d_minor);
    if (n == 0) return;  // the line is only its end pixel, which is left out
    const std::int64_t major_sign = d_major > 0 ? 1 : -1, minor_sign = d_minor >= 0 ? 1 : -1;
    const std::int64_t major_size = x_major ? surface->width : surface->height;
    const std::int64_t minor_size = x_major ? surface->height : surface->width;
    if (major_size == 0 || minor_size == 0) return;

    // Steps whose major coordinate is inside the store.
    std::int64_t t_low, t_high;
    if (major_sign > 0) {
        t_low = -major0;
        t_high = major_size - 1 - major0;
    } else {
        t_low = major0 - (major_size - 1);
        t_high = major0;
    }
    t_low = std::max<std::int64_t>(t_low, 0);
    t_high = std::min<std::int64_t>(t_high, n - 1);

    // Steps whose minor coordinate is inside the store: a range of minor offsets, then the steps
    // that reach them (the offset never decreases along the line).
    const std::int64_t offset_low = minor_sign > 0 ? -minor0 : minor0 - (minor_size - 1);
    const std::int64_t offset_high = minor_sign > 0 ? minor_size - 1 - minor0 : minor0;
    std::int64_t minor_t_low, minor_t_high;
    steps_with_offset_between(offset_low, offset_high, d, n, &minor_t_low, &minor_t_high);
    t_low = std::max(t_low, minor_t_low);
    t_high = std::min(t_high, minor_t_high);
    if (t_low > t_high) return;

    // Walk the visible steps with an integer remainder instead of one division per pixel.
    std::int64_t numerator = 2 * t_low * d + n;
    std::int64_t offset = numerator / (2 * n);
    std::int64_t remainder = numerator % (2 * n);
    std::int64_t major = major0 + major_sign * t_low;
    const std::int64_t pixel_step_major = x_major ? major_sign : major_sign * surface->width;
    const std::int64_t pixel_step_minor = x_major ? minor_sign * surface->width : minor_sign;
    const std::int64_t minor = minor0 + minor_sign * offset;
    std::int64_t index = x_major ? minor * surface->width + major : major * surface->width + minor;
    std::uint16_t *pixels = surface->pixels;
    const std::int64_t first_index = index;
    std::int64_t last_index = index;
    for (std::int64_t t = t_low; t <= t_high; ++t) {
        pixels[index] = pen;
        last_index = index;
        index += pixel_step_major;
        remainder += 2 * d;
        if (remainder >= 2 * n) {
            remainder -= 2 * n;
            index += pixel_step_minor;
        }
    }
    // Rows only ever rise or only fall along a line: its ends bound the rows it drew on.
    const int first_row = static_cast<int>(first_index / surface->width);
    const int last_row = static_cast<int>(last_index / surface->width);
    mark_drawn_rows(surface, std::min(first_row, last_row), std::max(first_row, last_row) + 1);
}

void Q_get_current_position(const Q_surface *surface, int *x, int *y) {
    *x = surface->current_x;
    *y = surface->current_y;
}

void Q_take_drawn_rows(Q_surface *surface, int *first_row, int *end_row) {
    std::uint8_t *flags = surface->row_drawn.data();
    const int height = surface->height;
    int first = 0;
    while (first < height && flags[first] == 0) ++first;
    int end = height;
    while (end > first && flags[end - 1] == 0) --end;
    std::fill(flags + first, flags + end, 0);
    *first_row = first < end ? first : 0;
    *end_row = first < end ? end : 0;
}
