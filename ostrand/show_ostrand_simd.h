// show_ostrand_simd.h -- the fractal's evaluation many cells at a time: a few columns of
// colour indices per call, on the widest vector unit the processor has, bit for bit the same
// indices as the one-cell-at-a-time iteration.
#pragma once

#include <cstdint>

#include "mandie_sample.h"
#include "ostrand_types.h"

// How many neighbouring columns one call evaluates together.
constexpr int MandieColumnsAtOnce = 4;

// Works out each row's share of this frame's first passes, from the frame's coefficients and
// geometry. Runs once per frame, before the frame's columns.
void prepare_mandie_rows(const mandie_type *mandie, const mandie_geometry_type *geometry);

// Colour index of every cell of columns first_column to first_column + columns - 1 (columns
// from 1 to MandieColumnsAtOnce; rows 0 to y_resolution - 1, top to bottom) into colors[0] to
// colors[columns - 1]: 0 where the orbit escapes, 128 to 254 where it does not. The rows come
// from the last prepare_mandie_rows, which had the same coefficients and geometry.
void compute_mandie_columns_colors(const mandie_type *mandie, const mandie_geometry_type *geometry,
                                   int first_column, int columns,
                                   std::uint16_t (*colors)[MaxMandieResolution]);

// The rows among 0 to count - 1 whose colour index in colors lies more than threshold away
// from the one in painted, in increasing order, into rows; returns how many there are.
int find_mandie_rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted,
                                int count, int threshold, std::uint16_t *rows);

// The colour index of each squared magnitude, as the vector lanes find it from the iteration's
// double result.
void compute_mandie_colors_of_magnitudes(const double *magnitudes, int count,
                                         std::uint16_t *colors);

// Name of the instruction set the evaluation runs on now ("AVX3", "SSE4", "SCALAR", ...).
const char *get_mandie_simd_target_name(void);
