// ostrand.h -- the fractal state and its animation: seven coefficients that bend the
// escape-time iteration drift in a damped random walk between soft walls.
#pragma once

#include "ostrand_types.h"

// Builds the whole state from the graphics window and takes the first animation step.
void initialize_mandie(void);
// One animation step of the coefficients.
void compute_mandie(void);
// Paints the cells whose colour changed enough into the back buffer.
void show_mandie(void);

// Reads 100 little-endian 32-bit integers into the source image; true if the file opened.
bool load_image_file(const char *name);

// Read-only views, for tools and tests.
const mandie_type *get_mandie(void);
const source_image_type *get_source_image(void);
