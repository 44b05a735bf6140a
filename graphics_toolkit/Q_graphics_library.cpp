// Q_graphics_library.cpp -- the immediate-mode 2D graphics library: the colour map with one pen
// and brush per index, the back buffer and its presentation, stacked world views, lines,
// points, filled rectangles and stroked text.
#include "Q_graphics_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Q_assert.h"
#include "Q_characters.h"
#include "Q_math_tools.h"
#include "Q_surface.h"
#include "Q_vector_tools.h"

struct shader_type {
    int front_facing_triangles;
    int shaded_triangles;
    vector_3D_type light_source;
    double ambient_lighting;
};

// The graphics context.
static Q_surface *hDC;          // where every drawing call draws: the back buffer
static Q_surface *theMemoryDC;  // the back buffer, made once by the first ginit
static int buffer_width, buffer_height;
static window_type window;
static Q_window *temp_global_hwnd;
static int initialized_already;

// The colour map. An index's pen and brush carry the colour it had when they were made.
static int colormap[256][3];
static Q_color pen[256];
static Q_color brush[256];
static int pen_initialized[256];
static Q_color current_pen, current_brush;
static int current_RGB_color[3];

// World views and the drawing cursor (in pixels, before truncation).
static world_view_type world_view[MAX_WORLD_VIEWS];
static int view;
static vector_2D_type graphics_cursor;
static float line_width;

// Text.
static character_type character[Q_NUM_CHARACTERS];
static float x_char, y_char;
static float text_size;

// Tables and 3D state set up for the 3D side of the toolkit; no 2D drawing reads them.
static low_res_circle_type low_res_circle;
static medium_res_circle_type medium_res_circle;
static high_res_circle_type high_res_circle;
static vector_3D_type graphics_cursor_3D;
static shader_type shader;
static unsigned wave_clock;

// Lines of a wide-line bundle further than this from the bundle's middle are not drawn. Only a
// segment passing that far outside the store with a bundle that wide can lose anything by it,
// and it bounds the work of a huge or infinite width.
constexpr std::int64_t MAX_BUNDLE_OFFSET = 1 << 14;

static bool index_in_range(int index) {
    return index >= 0 && index <= 255;
}

// Stores an index's colour and gives it a pen and brush of that colour at its first mapping.
static void map_index(int index, int r, int g, int b) {
    colormap[index][0] = r;
    colormap[index][1] = g;
    colormap[index][2] = b;
    if (pen_initialized[index] == 0) {
        pen[index] = Q_make_color(r, g, b);
        brush[index] = pen[index];
        pen_initialized[index] = 1;
    }
}

// The world-to-pixel mapping through the current world view, before truncation.
static double map_x(double x) {
    const world_view_type &wv = world_view[view];
    return (x - wv.left) * static_cast<double>(wv.one_over_width) *
           static_cast<double>(window.size.x_over_aspect_ratio);
}

static double map_y(double y) {
    const world_view_type &wv = world_view[view];
    return (1.0 - (y - wv.bottom) * static_cast<double>(wv.one_over_height)) *
           static_cast<double>(window.size.y);
}

// Maps a world point and keeps it, as floats, in graphics_cursor.
static void map_to_cursor(double x, double y) {
    graphics_cursor.x = static_cast<float>(map_x(x));
    graphics_cursor.y = static_cast<float>(map_y(y));
}

static void Q_set_up_back_buffer(Q_window *inWindow) {
    int width = 0, height = 0;
    Q_get_client_size(inWindow, &width, &height);
    buffer_width = std::max(width, 0);
    buffer_height = std::max(height, 0);
    // Where the window system can copy from the bitmap itself, the backend provides its store.
    theMemoryDC = Q_create_back_buffer(inWindow, buffer_width, buffer_height);
}

static void create_circle_data(void) {
    for (int i = 0; i < 16; ++i) {
        const float angle = static_cast<float>(i * 0.0625 * 6.2831852);
        medium_res_circle.x[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        medium_res_circle.y[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
    }
}

static void set_up_colormap(void) {
    struct fixed_entry {
        int index, r, g, b;
    };
    static const fixed_entry fixed[] = {
        {0, 0, 0, 0},        {1, 255, 255, 255},  {2, 255, 0, 0},      {3, 0, 255, 0},
        {4, 0, 0, 255},      {5, 0, 255, 255},    {6, 255, 0, 255},    {7, 255, 255, 0},
        {23, 255, 150, 0},   {24, 180, 50, 230},  {25, 100, 60, 40},   {26, 170, 150, 120},
        {27, 50, 80, 100},   {28, 40, 60, 70},    {29, 50, 120, 140},  {30, 70, 140, 160},
        {31, 180, 180, 255}, {32, 180, 200, 255}, {33, 60, 100, 120},  {34, 50, 100, 10},
        {35, 100, 255, 50},  {36, 190, 170, 70},  {37, 255, 170, 170}, {44, 180, 160, 210},
        {8, 200, 60, 60},    {9, 200, 140, 60},   {10, 200, 200, 60},  {11, 60, 200, 60},
        {12, 100, 140, 255}, {13, 140, 100, 240}, {38, 200, 100, 100}, {39, 200, 150, 100},
        {40, 200, 200, 100}, {41, 100, 200, 100}, {42, 100, 150, 200}, {43, 150, 100, 200},
    };
    for (const fixed_entry &entry : fixed) mapcolor(entry.index, entry.r, entry.g, entry.b);
    for (int i = 14; i <= 22; ++i) {
        const float fraction = static_cast<float>(i - 14) * 0.125f;
        const int grey = static_cast<int>(fraction * 255.0);
        mapcolor(i, grey, grey, grey);
    }
    const float one_over_211 = static_cast<float>(1.0 / 211.0);
    for (int i = 44; i <= 255; ++i) {
        const float fraction = static_cast<float>(i - 44) * one_over_211;
        const int grey = static_cast<int>(fraction * 255.0);
        mapcolor(i, grey, grey, grey);
    }
}

void ginit(Q_window *hwnd) {
    if (initialized_already == 0) {
        wave_clock = 0;
        Q_set_up_back_buffer(hwnd);
        create_circle_data();
        temp_global_hwnd = hwnd;
        set_up_colormap();
        Q_initialize_math_tools();
        initialize_Q_characters(character);
        color(0);
        view = 0;
        line_width = 0.0f;
        text_size = 10.0f;
        graphics_cursor = {0.0f, 0.0f};
        Q_clear_3D(&graphics_cursor_3D);
        shader.front_facing_triangles = 0;
        shader.shaded_triangles = 0;
        shader.ambient_lighting = 0.6;
        shader.light_source = Q_zero_3D_vector();
        shader.light_source.x += 10.0;
        shader.light_source.y += 10.0;
        initialized_already = 1;
        // Each index's first mapping from now on gives it its own pen and brush; the default
        // palette's stay in the tables until then.
        for (int &flag : pen_initialized) flag = 0;
    }
    hDC = theMemoryDC;
    int right = 0, bottom = 0;
    Q_get_client_size(hwnd, &right, &bottom);
    set_window_size(right, bottom);
    ortho2(0.0, right, 0.0, bottom);
}

void gexit(void) {
    // Pens and brushes are plain colours here: releasing them is forgetting them.
    for (int index = 0; index < 256; ++index) {
        pen[index] = 0;
        brush[index] = 0;
    }
}

void mapcolor(int index, int r, int g, int b) {
    if (!index_in_range(index)) return;  // there is no entry to write
    map_index(index, r, g, b);
}

void color(int index) {
    Q_ASSERT(index >= 0);
    Q_ASSERT(index <= 255);
    current_RGB_color[0] = colormap[index][0];
    current_RGB_color[1] = colormap[index][1];
    current_RGB_color[2] = colormap[index][2];
    current_pen = pen[index];
    current_brush = brush[index];
}

void create_color_ramp(int color_index_1, int color_index_2, int r1, int g1, int b1, int r2, int g2,
                       int b2) {
    if (color_index_1 > color_index_2) return;
    const std::int64_t total_color_indeces = std::int64_t{color_index_2} - color_index_1;
    // Components are blended in double: their differences may not fit an int.
    const double red_difference = static_cast<double>(r2) - r1;
    const double green_difference = static_cast<double>(g2) - g1;
    const double blue_difference = static_cast<double>(b2) - b1;
    const int first = std::max(color_index_1, 0), last = std::min(color_index_2, 255);
    for (int i = first; i <= last; ++i) {
        // A one-index ramp has no blend to make: the index takes the first colour.
        const double fraction = total_color_indeces == 0
                                    ? 0.0
                                    : static_cast<double>(i - std::int64_t{color_index_1}) /
                                          static_cast<double>(total_color_indeces);
        // Each blend lies between its two ends, so it fits an int once the start is added.
        const auto blend = [fraction](int start, double difference) {
            return static_cast<int>(start +
                                    static_cast<std::int64_t>(std::trunc(difference * fraction)));
        };
        const int red = blend(r1, red_difference);
        const int green = blend(g1, green_difference);
        const int blue = blend(b1, blue_difference);
        map_index(i, red, green, blue);
    }
}

void set_window_size(int xsize, int ysize) {
    window.size.x = static_cast<float>(xsize);
    window.size.y = static_cast<float>(ysize);
    window.aspect_ratio = window.size.x / window.size.y;
    window.size.x_over_aspect_ratio = window.size.x / window.aspect_ratio;
}

void get_graphics_window_size(int *xsize, int *ysize) {
    *xsize = Q_saturate_to_pixel(window.size.x);
    *ysize = Q_saturate_to_pixel(window.size.y);
}

void clear(void) {
    if (hDC == nullptr) return;
    Q_fill_rect(hDC, 0, 0, Q_saturate_to_pixel(window.size.x), Q_saturate_to_pixel(window.size.y),
                current_brush);
}

void pixel_rectf(int x1, int y1, int x2, int y2) {
    if (hDC == nullptr) return;
    Q_fill_rect(hDC, x1, y1, x2, y2, current_brush);
}

void swapbuffers(Q_window *hwnd) {
    if (theMemoryDC == nullptr) return;
    Q_present(hwnd, theMemoryDC);
}

void ortho2(double left, double right, double bottom, double top) {
    world_view_type &wv = world_view[view];
    wv.left = static_cast<float>(left);
    wv.right = static_cast<float>(right);
    wv.bottom = static_cast<float>(bottom);
    wv.top = static_cast<float>(top);
    wv.width = wv.right - wv.left;
    wv.height = wv.top - wv.bottom;
    // A zero extent gives an infinite reciprocal; every conversion saturates, so it draws at the
    // store's edges rather than failing.
    wv.one_over_width = static_cast<float>(1.0 / static_cast<double>(wv.width));
    wv.one_over_height = static_cast<float>(1.0 / static_cast<double>(wv.height));
}

void move2(double x, double y) {
    map_to_cursor(x, y);
    if (hDC == nullptr) return;
    Q_move_to(hDC, Q_saturate_to_pixel(graphics_cursor.x), Q_saturate_to_pixel(graphics_cursor.y));
}

void pnt2(double x, double y) {
    map_to_cursor(x, y);
    if (hDC == nullptr) return;
    const double cx = graphics_cursor.x, cy = graphics_cursor.y;
    Q_move_to(hDC, Q_saturate_to_pixel(cx), Q_saturate_to_pixel(cy));
    Q_line_to(hDC, Q_saturate_to_pixel(cx + 1.0), Q_saturate_to_pixel(cy), current_pen);
}

// Narrows [low, high] to the offsets whose shifted line can reach the store across the bundle:
// a line's pixels lie between its two ends' coordinates, so the larger must reach 0 and the
// smaller must not pass extent - 1. Truncation and saturation never decrease as the offset
// grows, so each test changes only once along the range and bisection finds both ends.
static void offsets_touching_store(double start, double end, std::int64_t extent, std::int64_t *low,
                                   std::int64_t *high) {
    const auto reaches_first = [&](std::int64_t i) {
        return std::max(Q_saturate_to_pixel(start + static_cast<double>(i)),
                        Q_saturate_to_pixel(end + static_cast<double>(i))) >= 0;
    };
    const auto reaches_last = [&](std::int64_t i) {
        return std::min(Q_saturate_to_pixel(start + static_cast<double>(i)),
                        Q_saturate_to_pixel(end + static_cast<double>(i))) <= extent - 1;
    };
    // Lowest offset that reaches the first row: binary search on a false..true predicate.
    if (*low > *high || !reaches_first(*high)) {
        *low = 1;
        *high = 0;
        return;
    }
    std::int64_t a = *low, b = *high;
    while (a < b) {
        const std::int64_t middle = a + (b - a) / 2;
        if (reaches_first(middle)) {
            b = middle;
        } else {
            a = middle + 1;
        }
    }
    const std::int64_t first = a;
    // Highest offset that reaches the last row: a true..false predicate.
    if (!reaches_last(first)) {
        *low = 1;
        *high = 0;
        return;
    }
    a = first;
    b = *high;
    while (a < b) {
        const std::int64_t middle = a + (b - a + 1) / 2;
        if (reaches_last(middle)) {
            a = middle;
        } else {
            b = middle - 1;
        }
    }
    *low = first;
    *high = a;
}

// A wide line: parallel one-pixel lines, shifted across the segment's main direction.
static void draw_bundle(vector_2D_type start, vector_2D_type end) {
    const float dx = std::fabs(end.x - start.x);
    const float dy = std::fabs(end.y - start.y);
    const double half = static_cast<double>(line_width) * 0.5;
    // Offsets from trunc(-half) up to the last integer below half.
    const double first_offset = std::trunc(-half);
    const double last_offset = std::ceil(half) - 1.0;
    if (!(first_offset <= last_offset)) return;  // a NaN width: no lines at all

    const bool shift_vertically = dx > dy;
    const double start_across = shift_vertically ? start.y : start.x;
    const double end_across = shift_vertically ? end.y : end.x;
    const int start_along = Q_saturate_to_pixel(shift_vertically ? start.x : start.y);
    const int end_along = Q_saturate_to_pixel(shift_vertically ? end.x : end.y);
    const auto to_pixel = [&](int along, double across, std::int64_t i, int *x, int *y) {
        const int shifted = Q_saturate_to_pixel(across + static_cast<double>(i));
        *x = shift_vertically ? along : shifted;
        *y = shift_vertically ? shifted : along;
    };

    // Only the lines that can touch the store are drawn; the others would be clipped away whole.
    std::int64_t low =
        static_cast<std::int64_t>(std::max(first_offset, -double{MAX_BUNDLE_OFFSET}));
    std::int64_t high = static_cast<std::int64_t>(std::min(last_offset, double{MAX_BUNDLE_OFFSET}));
    const std::int64_t extent = shift_vertically ? buffer_height : buffer_width;
    offsets_touching_store(start_across, end_across, extent, &low, &high);
    for (std::int64_t i = low; i <= high; ++i) {
        int x = 0, y = 0;
        to_pixel(start_along, start_across, i, &x, &y);
        Q_move_to(hDC, x, y);
        to_pixel(end_along, end_across, i, &x, &y);
        Q_line_to(hDC, x, y, current_pen);
    }
    // The current position ends where the bundle's last line would end, drawn or not.
    const int last_across = Q_saturate_to_pixel(end_across + last_offset);
    Q_move_to(hDC, shift_vertically ? end_along : last_across,
              shift_vertically ? last_across : end_along);
}

void draw2(double x, double y) {
    if (line_width < 2.0f) {
        map_to_cursor(x, y);
        if (hDC == nullptr) return;
        Q_line_to(hDC, Q_saturate_to_pixel(graphics_cursor.x),
                  Q_saturate_to_pixel(graphics_cursor.y), current_pen);
        return;
    }
    const vector_2D_type start = graphics_cursor;
    map_to_cursor(x, y);
    if (hDC == nullptr) return;
    draw_bundle(start, graphics_cursor);
}

void rectf(double x1, double y1, double x2, double y2) {
    if (hDC == nullptr) return;
    Q_fill_rect(hDC, Q_saturate_to_pixel(map_x(x1)), Q_saturate_to_pixel(map_y(y1)),
                Q_saturate_to_pixel(map_x(x2)), Q_saturate_to_pixel(map_y(y2)), current_brush);
}

void linewidth(double w) {
    line_width = static_cast<float>(w);
}

void pushmatrix(void) {
    view++;
    Q_ASSERT(view < MAX_WORLD_VIEWS);
}

void popmatrix(void) {
    view--;
    Q_ASSERT(view > -1);
}

void cmov2(double x, double y) {
    x_char = static_cast<float>(x);
    y_char = static_cast<float>(y);
}

void char_size(double size) {
    text_size = static_cast<float>(size);
}

// Draws one glyph with its origin at (*x, y) and moves *x on by its advance.
static void show_Q_character(char c, int *x, int y) {
    const unsigned code = static_cast<unsigned char>(c);
    if (code >= Q_NUM_CHARACTERS) {  // no glyph for these bytes: a blank of the usual width
        *x = std::min(*x + 12, Q_COORDINATE_LIMIT);
        return;
    }
    const character_type &glyph = character[code];
    for (int i = 0; i < glyph.num; ++i) {
        const int target_x = *x + glyph.x[i], target_y = y + glyph.y[i];
        if (glyph.d[i]) {
            Q_line_to(hDC, target_x, target_y, current_pen);
        } else {
            Q_move_to(hDC, target_x, target_y);
        }
    }
    // Past the coordinate limit everything is off the store; stopping there keeps *x an int.
    *x = std::min(*x + glyph.k, Q_COORDINATE_LIMIT);
}

void charstr(const char *string) {
    if (hDC == nullptr) return;
    int xx = Q_saturate_to_pixel(map_x(x_char));
    const int yy = Q_saturate_to_pixel(map_y(y_char));
    for (std::size_t c = 0; string[c] != '\0'; ++c) show_Q_character(string[c], &xx, yy);
}

int Q_get_view_level(void) {
    return view;
}

world_view_type Q_get_world_view(int level) {
    if (level < 0 || level >= MAX_WORLD_VIEWS) return world_view_type{};
    return world_view[level];
}

window_type Q_get_window(void) {
    return window;
}

vector_2D_type Q_get_graphics_cursor(void) {
    return graphics_cursor;
}

float Q_get_line_width(void) {
    return line_width;
}

float Q_get_text_size(void) {
    return text_size;
}

const medium_res_circle_type *Q_get_medium_res_circle(void) {
    return &medium_res_circle;
}

const low_res_circle_type *Q_get_low_res_circle(void) {
    return &low_res_circle;
}

const high_res_circle_type *Q_get_high_res_circle(void) {
    return &high_res_circle;
}
