// show_ostrand.h -- the fractal's picture: the deformed iteration at every pixel, mapped to
// three colour ramps, repainted only where the colour index moved by more than thingy.
#pragma once

#include "ostrand.h"

// Redraw threshold in colour-index steps.
extern int thingy;

// Builds the palette and the rendering constants; zeroes the painted-index grid.
void initialize_display_mandie(mandie_type *mandie);
// Paints every cell whose colour index moved by more than thingy.
void display_mandie(mandie_type *mandie);
// The squared magnitude the iteration reaches at plane point (x, y); counts in the timer,
// which the caller sets to 0 first.
float mandlebrot_value(mandie_type *mandie, float x, float y);

// The iteration counter of the last evaluation, and its reset, for tests.
int get_mandlebrot_timer(void);
void reset_mandlebrot_timer(void);
