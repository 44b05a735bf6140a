// Q_characters.h -- the stroked vector font: one glyph record per 7-bit character code.
#pragma once

#include <cstdint>

constexpr int Q_MAX_GLYPH_POINTS = 20;
constexpr int Q_NUM_CHARACTERS = 128;

struct character_type {
    std::int16_t num;                    // points used, 0 to 20
    bool d[Q_MAX_GLYPH_POINTS];          // true: a stroke from the previous point; false: a move
    std::int16_t x[Q_MAX_GLYPH_POINTS];  // pixels right of the glyph origin
    std::int16_t y[Q_MAX_GLYPH_POINTS];  // pixels below the baseline, once initialised
    std::int16_t k;                      // advance in pixels
};

// Fills C[0] to C[127] with the font.
void initialize_Q_characters(character_type *C);
