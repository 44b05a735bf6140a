// show_ostrand.cpp -- the fractal's picture: one sample of the deformed iteration per pixel,
// shaded through three colour ramps, and a pixel repainted only when its colour index moved
// by more than thingy since it was last painted.
#include "show_ostrand.h"

#include <algorithm>
#include <cstdlib>

#include "Q_graphics_library.h"
#include "mandie_sample.h"
#include "mandie_shade.h"
#include "show_ostrand_simd.h"

int thingy = 30;

static mandie_evaluation_type evaluation = MANDIE_VECTORISED_EVALUATION;

// A few columns' colour indices and the rows among one column's to repaint, kept here so
// that nothing is allocated per frame.
static std::uint16_t columns_colors[MandieColumnsAtOnce][MaxMandieResolution];
static std::uint16_t rows_to_repaint[MaxMandieResolution];

// Iterations of the evaluation in progress; the caller sets it to 0 before each one.
static int timer = 0;

// Set once at start: the fields they come from never change afterwards, and multiplying by
// a reciprocal spares a division per pixel. Nothing reads the iteration reciprocal.
static float half_magnification;
[[maybe_unused]] static float recip_num_iterations;
static float recip_x_resolution;
static float recip_y_resolution;

void initialize_display_mandie(mandie_type *mandie) {
    // Black below 128, then white to a pale salmon, then the salmon down to black again.
    create_color_ramp(0, 128, 0, 0, 0, 0, 0, 0);
    create_color_ramp(128, 140, 255, 255, 255, 255, 190, 170);
    create_color_ramp(140, 255, 255, 190, 170, 0, 0, 0);

    timer = 0;

    half_magnification = static_cast<float>(mandie->magnification * 0.5);
    recip_num_iterations = static_cast<float>(1.0 / mandie->num_iterations);
    recip_x_resolution = static_cast<float>(1.0 / mandie->x_resolution);
    recip_y_resolution = static_cast<float>(1.0 / mandie->y_resolution);

    for (int i = 0; i < mandie->x_resolution; ++i) {
        for (int j = 0; j < mandie->y_resolution; ++j) mandie->pixel_array[i][j] = 0;
    }
}

// The squared magnitude that the iteration reaches at (x, y), counting its passes in timer.
float mandlebrot_value(mandie_type *mandie, float x, float y) {
    float zx = mandie->quarn;
    double zy = mandie->lumbra;
    double z = 0.0;

    while (z < 4.0 && timer < mandie->num_iterations) {
        const float new_zx = mandie_next_zx(*mandie, zx, zy, x);
        const double new_zy = mandie_next_zy(*mandie, zx, zy, y);
        timer += 1;
        z = static_cast<double>(new_zx) * new_zx + new_zy * new_zy;
        zx = new_zx;
        zy = new_zy;
    }
    return static_cast<float>(z);
}

// This frame's geometry: the view as the fractal holds it now, with the constants of start-up.
static mandie_geometry_type frame_geometry(const mandie_type *mandie) {
    return {mandie->magnification, half_magnification, recip_x_resolution, recip_y_resolution,
            mandie->translation};
}

// The plain frame: one cell at a time through mandlebrot_value.
static void display_mandie_one_cell_at_a_time(mandie_type *mandie) {
    const mandie_geometry_type geometry = frame_geometry(mandie);
    for (int i = 0; i < mandie->x_resolution; ++i) {
        const float x = mandie_plane_x(geometry, i);
        for (int j = 0; j < mandie->y_resolution; ++j) {
            const float y = mandie_plane_y(geometry, j);

            timer = 0;
            const float z = mandlebrot_value(mandie, x, y);
            const int pixel_color = mandie_pixel_color(z);

            if (std::abs(pixel_color - mandie->pixel_array[i][j]) > thingy) {
                mandie->pixel_array[i][j] = static_cast<std::uint16_t>(pixel_color);
                color(pixel_color);
                pixel_rectf(i, j, i + 1, j + 1);
            }
        }
    }
}

// The frame as the program makes it: a few columns of colour indices at a time from the
// vector unit, the same indices the plain frame finds, and then for each cell whose index
// moved by more than thingy, as there: select its colour, fill the pixel.
void display_mandie(mandie_type *mandie) {
    if (evaluation == MANDIE_SCALAR_EVALUATION) {
        display_mandie_one_cell_at_a_time(mandie);
        return;
    }
    const mandie_geometry_type geometry = frame_geometry(mandie);
    prepare_mandie_rows(mandie, &geometry);
    for (int first_column = 0; first_column < mandie->x_resolution;
         first_column += MandieColumnsAtOnce) {
        const int columns = std::min(MandieColumnsAtOnce, mandie->x_resolution - first_column);
        compute_mandie_columns_colors(mandie, &geometry, first_column, columns, columns_colors);
        for (int c = 0; c < columns; ++c) {
            const int i = first_column + c;
            const std::uint16_t *column_colors = columns_colors[c];
            std::uint16_t *painted = mandie->pixel_array[i];
            const int count = find_mandie_rows_to_repaint(
                column_colors, painted, mandie->y_resolution, thingy, rows_to_repaint);
            for (int k = 0; k < count; ++k) {
                const int j = rows_to_repaint[k];
                const int pixel_color = column_colors[j];
                painted[j] = static_cast<std::uint16_t>(pixel_color);
                color(pixel_color);
                pixel_rectf(i, j, i + 1, j + 1);
            }
        }
    }
}

void set_mandie_evaluation(mandie_evaluation_type new_evaluation) {
    evaluation = new_evaluation;
}

int get_mandlebrot_timer(void) {
    return timer;
}

void reset_mandlebrot_timer(void) {
    timer = 0;
}
