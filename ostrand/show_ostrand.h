// show_ostrand.h -- the fractal's picture: the deformed iteration at every pixel, mapped to
// three colour ramps, repainted only where the colour index moved by more than thingy.
#pragma once

#include <cmath>

#include "ostrand.h"

// Redraw threshold in colour-index steps.
extern int thingy;

// The colour index of a cell whose iteration reached squared magnitude z: 0 (black) for a
// point that escaped, otherwise 128 (white end) to 254 by the fourth root of z / 4. The test
// compares z with the double 4.0; the shade is formed in double from the float z.
inline int mandie_pixel_color(float z) {
    if (z < 4.0) return 128 + static_cast<int>(127 * std::sqrt(std::sqrt(z * 0.25)));
    return 0;
}

// Builds the palette and the rendering constants; zeroes the painted-index grid.
void initialize_display_mandie(mandie_type *mandie);
// Paints every cell whose colour index moved by more than thingy.
void display_mandie(mandie_type *mandie);
// The squared magnitude the iteration reaches at plane point (x, y); counts in the timer,
// which the caller sets to 0 first.
float mandlebrot_value(mandie_type *mandie, float x, float y);

// How display_mandie evaluates its cells: many at a time on the processor's vector unit (what
// the program uses), or one at a time through mandlebrot_value, kept to measure against.
// Both give the same colour index at every cell.
enum mandie_evaluation_type { MANDIE_VECTORISED_EVALUATION, MANDIE_SCALAR_EVALUATION };
void set_mandie_evaluation(mandie_evaluation_type evaluation);

// The iteration counter of the last evaluation, and its reset, for tests.
int get_mandlebrot_timer(void);
void reset_mandlebrot_timer(void);
