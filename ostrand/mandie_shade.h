// mandie_shade.h -- the shade of a cell: the colour index that the squared magnitude its
// iteration ended at stands for, as a formula and as the table that the vector lanes read.
#pragma once

#include <cmath>
#include <cstdint>

// The colour index of a cell whose iteration reached squared magnitude z: 0 (black) for a
// point that escaped, otherwise 128 (white end) to 254 by the fourth root of z / 4. The test
// compares z with the double 4.0; the shade is formed in double from the float z.
inline int mandie_pixel_color(float z) {
    if (z < 4.0) return 128 + static_cast<int>(127 * std::sqrt(std::sqrt(z * 0.25)));
    return 0;
}

// The shade is a staircase: it climbs by one at 126 thresholds, 4 * (k / 127)^4 for k = 1 to
// 126 once rounded, and is flat between them. Non-negative floats sort like their bit
// patterns, so the top bits of the pattern (the exponent and six mantissa bits) pick a bucket
// spanning at most 1/64 of its own values, while two thresholds lie more than 3% apart (the
// closest pair is the top one, (126 / 125)^4). So a bucket holds at most one threshold, and
// its shade is the shade at its start, plus one from the threshold on: two square roots
// become one table read.
//
// An entry holds the bucket's colour index in its bits from mandie_shade_bucket_shift up
// and, in the bits of an offset within the bucket, the last offset that lies under the
// bucket's threshold; a bucket without one holds the last offset of all.
constexpr int mandie_shade_bucket_shift = 17;  // the 23 mantissa bits less the 6 that pick
constexpr std::int32_t mandie_shade_offset_mask = (1 << mandie_shade_bucket_shift) - 1;
// 2^-32, far below the first threshold (about 1.5e-8): every float under it shares the first
// bucket, shade 128.
constexpr std::int32_t mandie_shade_first_bits = 0x2F800000;
// 4.0: this bucket and everything past it (infinities, not-a-number) is black, index 0.
constexpr std::int32_t mandie_shade_black_bits = 0x40800000;
constexpr int mandie_shade_black_bucket =
    (mandie_shade_black_bits - mandie_shade_first_bits) >> mandie_shade_bucket_shift;

// The table's entries, mandie_shade_black_bucket + 1 of them, 64-byte aligned.
const std::int32_t *get_mandie_shade_table(void);

// The colour index of z as mandie_pixel_color gives it, read from the table. z is a sum of
// squares: never negative.
int lookup_mandie_pixel_color(float z);
// The smallest float z whose colour index is 128 + step, for step 1 to 126; 0.0 otherwise.
float get_mandie_color_threshold(int step);
// The table's buckets: how many, and the least float that each one holds (the first also
// holds every float below it, the last every float above).
int get_mandie_color_bucket_count(void);
float get_mandie_color_bucket_start(int bucket);
