// Q_graphics_library.h -- the immediate-mode 2D graphics library: colour indices, a 16-bit
// back buffer presented once per frame, stacked world views, lines, points, filled
// rectangles and stroked text.
#pragma once

#include "Q_types.h"
#include "Q_window.h"

struct size_type {
    float x;                    // client width in pixels
    float y;                    // client height in pixels
    float x_over_aspect_ratio;  // x / (x / y): the client height, as world x is scaled by it
};

struct window_type {
    size_type size;
    float aspect_ratio;
};

struct world_view_type {
    float left;
    float right;
    float bottom;
    float top;
    float width;
    float height;
    float one_over_width;
    float one_over_height;
};

constexpr int MAX_WORLD_VIEWS = 10;

struct low_res_circle_type {
    float x[6];
    float y[6];
};
struct medium_res_circle_type {
    float x[16];
    float y[16];
};
struct high_res_circle_type {
    float x[32];
    float y[32];
};

// Graphics context, back buffer and colour map.

// Sets up the context on the first call (back buffer of the client size, default palette,
// font); on every call takes the client size and resets the current world view to it.
void ginit(Q_window *hwnd);
// Releases the pens and brushes; nothing may draw afterwards.
void gexit(void);
// Sets an index's colour-map entry; its drawing colour is fixed at its first mapping.
void mapcolor(int index, int r, int g, int b);
// Makes an index (0 to 255) the current colour.
void color(int index);
// Maps color_index_1..color_index_2 to a linear blend from (r1, g1, b1) to (r2, g2, b2).
void create_color_ramp(int color_index_1, int color_index_2, int r1, int g1, int b1, int r2, int g2,
                       int b2);
// Records the client size in pixels.
void set_window_size(int xsize, int ysize);
// The graphics window's width and height in pixels.
void get_graphics_window_size(int *xsize, int *ysize);
// Fills the window area of the back buffer with the current colour.
void clear(void);
// Fills columns x1..x2-1, rows y1..y2-1 (pixels, origin top left) with the current colour.
void pixel_rectf(int x1, int y1, int x2, int y2);
// Copies the back buffer to the top-left of the window's client area.
void swapbuffers(Q_window *hwnd);

// World views and primitives.

// Sets the current world view.
void ortho2(double left, double right, double bottom, double top);
// Moves the drawing cursor to a world point; draws nothing.
void move2(double x, double y);
// Draws a line from the current position to a world point in the current colour and width.
void draw2(double x, double y);
// Sets the one pixel at a world point.
void pnt2(double x, double y);
// Fills the rectangle between two world corners.
void rectf(double x1, double y1, double x2, double y2);
// Sets the line width in pixels for later lines.
void linewidth(double w);
// Goes one level up the world-view stack.
void pushmatrix(void);
// Goes one level down the world-view stack.
void popmatrix(void);

// Text.

// Sets the text origin in world coordinates.
void cmov2(double x, double y);
// Records a text size; text is drawn at its fixed pixel size all the same.
void char_size(double size);
// Draws a string at the text origin in the stroked font.
void charstr(const char *string);

// Read-only views of the library's state, for tools and tests.
int Q_get_view_level(void);
world_view_type Q_get_world_view(int level);
window_type Q_get_window(void);
vector_2D_type Q_get_graphics_cursor(void);
float Q_get_line_width(void);
float Q_get_text_size(void);
const medium_res_circle_type *Q_get_medium_res_circle(void);
const low_res_circle_type *Q_get_low_res_circle(void);
const high_res_circle_type *Q_get_high_res_circle(void);
