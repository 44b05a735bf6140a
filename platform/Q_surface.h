// Q_surface.h -- the drawing surface: a 16-bit pixel store with a current position,
// rectangle fills and one-pixel lines, both clipped to the store, and a record of the rows
// they drew on, so that presenting it copies only those.
#pragma once

#include <cstdint>

// A drawing colour as stored in the pixel store: RGB555, red in bits 10-14, green 5-9,
// blue 0-4, bit 15 unused. Pens and brushes are both just such a colour.
using Q_color = std::uint16_t;

struct Q_surface;

// Coordinates reaching the surface are clamped to +-Q_COORDINATE_LIMIT. The limit lies far
// outside any store, so the clamp never changes a visible pixel, and it keeps the line
// arithmetic inside 64 bits.
constexpr int Q_COORDINATE_LIMIT = 1 << 29;

// Converts a floating-point pixel position to an integer pixel: truncation toward zero,
// saturating at +-Q_COORDINATE_LIMIT, NaN to 0. Never an out-of-range cast.
int Q_saturate_to_pixel(double value);

// Takes each 8-bit component's low byte and keeps its top five bits (v >> 3).
Q_color Q_make_color(int red, int green, int blue);

// Makes a surface of width x height pixels, all 0 (black), current position (0, 0). Its pixels
// live in store where one is given (width * height values, kept by the caller for the
// surface's life: a window system's own bitmap, say), otherwise in memory the surface owns.
Q_surface *Q_create_surface(int width, int height, std::uint16_t *store = nullptr);
void Q_destroy_surface(Q_surface *surface);

int Q_surface_width(const Q_surface *surface);
int Q_surface_height(const Q_surface *surface);

// The pixel store, rows top to bottom, width pixels each.
const std::uint16_t *Q_surface_pixels(const Q_surface *surface);

// Fills every pixel with left <= x < right and top <= y < bottom. Edges given the other way
// round (top below bottom, as world-view rectangles arrive) fill the same span.
void Q_fill_rect(Q_surface *surface, int left, int top, int right, int bottom, Q_color brush);

// Moves the current position; draws nothing.
void Q_move_to(Q_surface *surface, int x, int y);

// Draws a one-pixel line from the current position towards (x, y), leaving out (x, y)
// itself; (x, y) becomes the current position.
void Q_line_to(Q_surface *surface, int x, int y, Q_color pen);

void Q_get_current_position(const Q_surface *surface, int *x, int *y);

// The rows that fills and lines drew on since the last call, as [*first_row, *end_row)
// (empty when the two are equal), and forgets them. A new surface has drawn on none.
void Q_take_drawn_rows(Q_surface *surface, int *first_row, int *end_row);
