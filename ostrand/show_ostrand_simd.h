// show_ostrand_simd.h -- the fractal's evaluation many cells at a time: a few columns of
// colour indices per call, on the widest vector unit the processor has, bit for bit the same
// indices as the one-cell-at-a-time iteration.
#pragma once

#include <cstdint>

#include "ostrand.h"

// How many neighbouring columns one call evaluates together.
constexpr int MandieColumnsAtOnce = 4;

// Colour index of every cell of columns first_column to first_column + columns - 1 (columns
// from 1 to MandieColumnsAtOnce; rows 0 to y_resolution - 1, top to bottom) into colors[0] to
// colors[columns - 1]: 0 where the orbit escapes, 128 to 254 where it does not.
void compute_mandie_columns_colors(const mandie_type *mandie, int first_column, int columns,
                                   std::uint16_t (*colors)[MaxMandieResolution]);

// The rows among 0 to count - 1 whose colour index in colors lies more than threshold away
// from the one in painted, in increasing order, into rows; returns how many there are.
int find_mandie_rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted,
                                int count, int threshold, std::uint16_t *rows);

// The colour index of a cell whose iteration ended at squared magnitude z, as
// mandie_pixel_color gives it, read from the table the vector lanes use. z is a sum of
// squares: never negative.
int lookup_mandie_pixel_color(float z);
// The smallest float z whose colour index is 128 + step, for step 1 to 126; 0.0 otherwise.
float get_mandie_color_threshold(int step);
// The colour table's buckets: how many, and the least float that each one holds (the first
// also holds every float below it, the last every float above).
int get_mandie_color_bucket_count(void);
float get_mandie_color_bucket_start(int bucket);
// The colour index of each squared magnitude, as the vector lanes find it from the iteration's
// double result.
void compute_mandie_colors_of_magnitudes(const double *magnitudes, int count,
                                         std::uint16_t *colors);

// Name of the instruction set the evaluation runs on now ("AVX3", "SSE4", "SCALAR", ...).
const char *get_mandie_simd_target_name(void);
