// show_ostrand.h -- the fractal's picture: the deformed iteration at every pixel, mapped to
// three colour ramps, repainted only where the colour index moved by more than thingy.
#pragma once

#include "ostrand_types.h"

// Redraw threshold in colour-index steps.
extern int thingy;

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
