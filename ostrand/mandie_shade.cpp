// mandie_shade.cpp -- the table of the shade's steps, built once from the shade formula.
#include "mandie_shade.h"

#include <algorithm>
#include <cstring>

namespace {

// There are 127 shades, 128 to 254, and thresholds is indexed by step. Index 0 is never written by
// a threshold and stays 0.0.
constexpr int shade_steps = 127;

struct shade_table_type {
    // There is one entry per bucket plus the black one: (0x40800000 - 0x2F800000) >> 17 gives
    // 2176, so there are 2177 entries.
    alignas(64) std::int32_t entries[mandie_shade_black_bucket + 1];
    float thresholds[shade_steps];  // [k]: the smallest float whose index is 128 + k, k >= 1
};

// memcpy reinterprets the bits without a pointer cast, which the aliasing rules forbid.
float float_from_bits(std::int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t bits_of_float(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Walks the buckets once, the shade formula deciding each; a binary search finds the threshold
// in the buckets whose last float is a shade above their first.
shade_table_type build_shade_table(void) {
    // The table is value-initialised, so any threshold slot that no bucket writes reads 0.0.
    shade_table_type table{};
    for (int bucket = 0; bucket < mandie_shade_black_bucket; ++bucket) {
        const std::int32_t first_bits =
            mandie_shade_first_bits + (bucket << mandie_shade_bucket_shift);
        const std::int32_t last_bits = first_bits + mandie_shade_offset_mask;
        const int first_color = mandie_pixel_color(float_from_bits(first_bits));
        // This is the default for a bucket with no threshold: every offset counts as under it, so
        // the bucket's shade is flat.
        std::int32_t last_offset_below = mandie_shade_offset_mask;
        // A bucket holds at most one threshold, so comparing only its last float shows whether the
        // shade climbs inside it.
        if (mandie_pixel_color(float_from_bits(last_bits)) > first_color) {
            std::int32_t below = first_bits, at_or_above = last_bits;
            // Invariant: the float at below has first_color and the float at at_or_above is
            // higher. The loop halves the gap until the two patterns are adjacent.
            while (at_or_above - below > 1) {
                const std::int32_t middle = below + (at_or_above - below) / 2;
                if (mandie_pixel_color(float_from_bits(middle)) > first_color) {
                    at_or_above = middle;
                } else {
                    below = middle;
                }
            }
            last_offset_below = below - first_bits;
            // first_color + 1 - 128 is the step k whose threshold this is. For example,
            // first_color 130 fills thresholds[3].
            table.thresholds[first_color + 1 - 128] = float_from_bits(at_or_above);
        }
        table.entries[bucket] = (first_color << mandie_shade_bucket_shift) | last_offset_below;
    }
    // The black entry holds colour 0 and the full offset mask, so no offset can exceed it and the
    // lookup always returns 0.
    table.entries[mandie_shade_black_bucket] = mandie_shade_offset_mask;
    return table;
}

const shade_table_type shade_table = build_shade_table();

}  // namespace

const std::int32_t *get_mandie_shade_table(void) {
    return shade_table.entries;
}

int lookup_mandie_pixel_color(float z) {
    // Anything below the first bucket, zero included, clamps to offset 0 of bucket 0.
    const std::int32_t past_first =
        std::max(bits_of_float(std::fabs(z)) - mandie_shade_first_bits, 0);
    // min sends 4.0 and everything above it, infinities and not-a-number included, to the black
    // bucket.
    const std::int32_t entry =
        shade_table
            .entries[std::min(past_first >> mandie_shade_bucket_shift, mandie_shade_black_bucket)];
    // The comparison is strict, so the last offset under the threshold still gets the bucket's
    // base shade.
    const bool reached =
        (past_first & mandie_shade_offset_mask) > (entry & mandie_shade_offset_mask);
    return (entry >> mandie_shade_bucket_shift) + (reached ? 1 : 0);
}

float get_mandie_color_threshold(int step) {
    return step >= 1 && step < shade_steps ? shade_table.thresholds[step] : 0.0f;
}

float get_mandie_color_bucket_start(int bucket) {
    return bucket >= 0 && bucket <= mandie_shade_black_bucket
               ? float_from_bits(mandie_shade_first_bits + (bucket << mandie_shade_bucket_shift))
               : 0.0f;
}

int get_mandie_color_bucket_count(void) {
    return mandie_shade_black_bucket + 1;
}
