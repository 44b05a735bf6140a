// ostrand_types.h -- the fractal's state record: the view, the seven coefficients with their
// walk, and the colour index last painted at each cell.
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
