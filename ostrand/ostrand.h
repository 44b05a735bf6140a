// ostrand.h -- the fractal state and its animation: seven coefficients that bend the
// escape-time iteration drift in a damped random walk between soft walls.
#pragma once

#include <cstdint>

#include "Q_types.h"

constexpr int MaxMandieResolution = 1000;

struct mandie_type {
    float clock;
    float pixel_width;
    float pixel_height;
    float magnification;
    vector_2D_type translation;
    float size;
    int num_iterations;
    float dorvel, lumbra, quarn, tobrel, wendix, pelko, sarnet;
    float dorvel_delta, lumbra_delta, quarn_delta, tobrel_delta, wendix_delta, pelko_delta,
        sarnet_delta;
    float dorvel_phase, lumbra_phase, quarn_phase, tobrel_phase, wendix_phase;
    float dorvel_freq, lumbra_freq, quarn_freq, tobrel_freq, wendix_freq;
    // The colour index last painted at each cell, [column][row].
    std::uint16_t pixel_array[MaxMandieResolution][MaxMandieResolution];
    std::uint16_t x_resolution;
    std::uint16_t y_resolution;
};

using source_image_type = int[10][10];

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
