// show_ostrand_simd.cpp -- the fractal's evaluation a few columns at a time on vector lanes,
// one build per instruction set, the best one the processor has chosen at the first call.
//
// Every lane repeats the one-cell iteration operation for operation: zx is rounded to float
// each time it is formed, zy and z stay double, every sum and product is formed in double in
// the same order, and nothing is fused. So every lane lands on the same bits as the
// one-cell code, and the picture does not depend on the machine it is drawn on.
//
// What saves the time, besides the lanes: the first pass of the iteration starts every cell
// from the same (quarn, lumbra), so its zx depends only on the column and its zy only on the
// row; and the second pass's products split the same way. Those terms are worked out once per
// frame for the rows and once per column for the column, and each cell pays only for what is
// its own. In the usual picture about half the cells are done after the first pass, and
// half of the rest after the second. And the shade of a cell comes from a table of the
// floats where it steps up (mandie_shade), not from two square roots.
#include "show_ostrand_simd.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mandie_shade.h"

#ifndef OSTRAND_SHOW_OSTRAND_SIMD_ROW_TERMS
#define OSTRAND_SHOW_OSTRAND_SIMD_ROW_TERMS

// Room for the tallest column, rounded up to whole vectors of the widest kind.
constexpr int row_term_capacity = MaxMandieResolution + 64;

// Per row, this frame's first pass's share of each cell: the plane y, the square of the first
// zy, the first zy plus pelko and the first zy times itself plus sarnet.
struct row_terms_type {
    alignas(64) double y[row_term_capacity];
    alignas(64) double zy1_squared[row_term_capacity];
    alignas(64) double zy1_plus_pelko[row_term_capacity];
    alignas(64) double zy1_times_sum[row_term_capacity];
    // Per vector of rows, the least square of the first zy among them (a vector holds at
    // least one row, so there are never more vectors than rows).
    double vector_least_zy1_squared[row_term_capacity];
};

static row_terms_type row_terms;

// The shade's table; its address is fixed from the start, its contents by the time of any
// frame.
static const std::int32_t *const shade_table = get_mandie_shade_table();

#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "show_ostrand_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "show_ostrand_simd_wasm-inl.h"

HWY_BEFORE_NAMESPACE();
namespace ostrand_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using double_tag = hn::ScalableTag<double>;
using double_vector = hn::Vec<double_tag>;
using double_mask = hn::Mask<double_tag>;
using float_tag = hn::Rebind<float, double_tag>;
using float_vector = hn::Vec<float_tag>;
using int_tag = hn::Rebind<std::int32_t, double_tag>;
using index_tag = hn::Rebind<std::uint16_t, double_tag>;

// A group of cells is the same vector of rows in neighbouring columns, one vector per column,
// iterated side by side: while one waits on its multiplications the others run. A patch a few
// cells wide straddles the edge of the set less often than a strip of one column as tall, so
// fewer lanes run on after their own cell has escaped.
constexpr int columns_per_group = MandieColumnsAtOnce;

// Rounds each lane to the nearest float, as the one-cell code's conversion does: values
// beyond the float range become infinities. The emulated targets' own conversion clamps them
// to the largest float instead, so there each lane takes the language's conversion.
static HWY_INLINE float_vector narrow_to_float(double_tag d, double_vector v) {
    const float_tag df;
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
    HWY_ALIGN double wide[hn::MaxLanes(double_tag())];
    HWY_ALIGN float narrow[hn::MaxLanes(double_tag())];
    hn::Store(v, d, wide);
    for (size_t lane = 0; lane < hn::Lanes(d); ++lane)
        narrow[lane] = static_cast<float>(wide[lane]);
    return hn::Load(df, narrow);
#else
    (void)d;
    return hn::DemoteTo(df, v);
#endif
}

static HWY_INLINE double_vector round_to_float(double_tag d, double_vector v) {
    return hn::PromoteTo(d, narrow_to_float(d, v));
}

// The coefficients widened once (widening is exact, so each lane sees the operands the
// one-cell code converts at every use), and each column's own share of the first two passes.
struct group_constants {
    double dorvel_plus_two;
    double pelko, wendix, tobrel, sarnet;
    double x[columns_per_group];
    double zx1_squared[columns_per_group];     // first zx, squared
    double zx1_scaled[columns_per_group];      // (dorvel + 2.0) * first zx
    double zx1_cross_term[columns_per_group];  // (wendix - first zx) * (first zx - tobrel)
    double least_zx1_squared;                  // the least of the columns' zx1_squared
};

// The least of count values, passing over any that is not a number; infinity if all are.
static double least_of(const double *values, int count) {
    double least = HUGE_VAL;
    for (int n = 0; n < count; ++n) {
        if (values[n] < least) least = values[n];
    }
    return least;
}

// Fills the row terms for this frame, for whole vectors of rows, so that the last vector of a
// column reads the terms of real rows past the end.
void rows_terms(const mandie_type *mandie, const mandie_geometry_type *geometry) {
    const int lanes = static_cast<int>(hn::Lanes(double_tag()));
    const int padded_rows = (mandie->y_resolution + lanes - 1) / lanes * lanes;
    for (int row = 0; row < padded_rows; ++row) {
        // The first pass starts from zx = quarn, zy = lumbra at every cell.
        const float y = mandie_plane_y(*geometry, row);
        const double zy1 = mandie_next_zy(*mandie, mandie->quarn, mandie->lumbra, y);
        row_terms.y[row] = y;
        row_terms.zy1_squared[row] = zy1 * zy1;
        row_terms.zy1_plus_pelko[row] = zy1 + mandie->pelko;
        row_terms.zy1_times_sum[row] = zy1 * (zy1 + mandie->sarnet);
    }
    for (int row = 0; row < padded_rows; row += lanes) {
        row_terms.vector_least_zy1_squared[row / lanes] =
            least_of(row_terms.zy1_squared + row, lanes);
    }
}

// One pass of the iteration. Lanes outside keep their z, which is 4.0 or more (or not a
// number), so they never count as inside again; `inside` becomes the lanes still inside.
//
// Without adds_pelko the pass leaves out zy + pelko, for a pelko of zero (the animation never
// moves it). Adding a zero changes only a zy of -0.0, into +0.0; that flips the sign of a zero
// product, and the sum with x then comes out the same unless x itself is -0.0, which the
// caller rules out.
template <bool adds_pelko>
static HWY_INLINE void iterate_once(double_tag d, const group_constants &k, int column,
                                    double_vector y, double_vector &zx, double_vector &zy,
                                    double_vector &z, double_mask &inside) {
    double_vector zy_plus_pelko = zy;
    if constexpr (adds_pelko) zy_plus_pelko = hn::Add(zy, hn::Set(d, k.pelko));
    const double_vector new_zx = round_to_float(
        d, hn::Add(hn::Mul(hn::Mul(hn::Set(d, k.dorvel_plus_two), zx), zy_plus_pelko),
                   hn::Set(d, k.x[column])));
    const double_vector new_zy = hn::Add(
        hn::Add(hn::Mul(hn::Sub(hn::Set(d, k.wendix), zx), hn::Sub(zx, hn::Set(d, k.tobrel))),
                hn::Mul(zy, hn::Add(zy, hn::Set(d, k.sarnet)))),
        y);
    const double_vector new_z = hn::Add(hn::Mul(new_zx, new_zx), hn::Mul(new_zy, new_zy));
    z = hn::IfThenElse(inside, new_z, z);
    zx = new_zx;
    zy = new_zy;
    inside = hn::Lt(z, hn::Set(d, 4.0));
}

// The second pass, from the first pass's terms: the same operations as iterate_once, with
// the products that depend only on the row or only on the column already formed.
static HWY_INLINE void iterate_second(double_tag d, const group_constants &k, int column,
                                      double_vector y, double_vector zy1_plus_pelko,
                                      double_vector zy1_times_sum, double_vector &zx,
                                      double_vector &zy, double_vector &z, double_mask &inside) {
    const double_vector new_zx =
        round_to_float(d, hn::Add(hn::Mul(hn::Set(d, k.zx1_scaled[column]), zy1_plus_pelko),
                                  hn::Set(d, k.x[column])));
    const double_vector new_zy =
        hn::Add(hn::Add(hn::Set(d, k.zx1_cross_term[column]), zy1_times_sum), y);
    const double_vector new_z = hn::Add(hn::Mul(new_zx, new_zx), hn::Mul(new_zy, new_zy));
    z = hn::IfThenElse(inside, new_z, z);
    zx = new_zx;
    zy = new_zy;
    inside = hn::Lt(z, hn::Set(d, 4.0));
}

// Colour indices from results already rounded to float, read from the colour table. Every
// result is a sum of squares, never negative.
template <class int_tag_type>
static HWY_INLINE hn::Vec<int_tag_type> colors_of_floats(
    int_tag_type di, hn::Vec<hn::Rebind<float, int_tag_type>> z) {
    // Without its sign bit a not-a-number sorts above 4.0 with the infinities, into the black
    // bucket, as every other float from 4.0 up.
    const auto bits = hn::BitCast(di, hn::Abs(z));
    const auto past_first =
        hn::Max(hn::Sub(bits, hn::Set(di, mandie_shade_first_bits)), hn::Zero(di));
    const auto bucket = hn::Min(hn::ShiftRight<mandie_shade_bucket_shift>(past_first),
                                hn::Set(di, mandie_shade_black_bucket));
    const auto entry = hn::GatherIndex(di, shade_table, bucket);
    const auto reached = hn::Gt(hn::And(past_first, hn::Set(di, mandie_shade_offset_mask)),
                                hn::And(entry, hn::Set(di, mandie_shade_offset_mask)));
    // A true mask lane is -1: subtracting it climbs the one step.
    return hn::Sub(hn::ShiftRight<mandie_shade_bucket_shift>(entry), hn::VecFromMask(di, reached));
}

// A double rounds to a float below 4.0 exactly when it lies below 4 - 2^-23, the midpoint
// between 4.0 and the float under it (a tie goes to 4.0, the even one).
static HWY_INLINE double_mask rounds_below_four(double_tag d, double_vector z) {
    return hn::Lt(z, hn::Set(d, 4.0 - 0x1p-23));
}

// The colour index of each lane: 0 where the float result is 4.0 or more, otherwise 128 +
// trunc(127 * sqrt(sqrt(z * 0.25))) formed in double from the float result.
static HWY_INLINE void store_colors(double_tag d, double_vector z, std::uint16_t *colors) {
    const index_tag du;
    if (hn::AllFalse(d, rounds_below_four(d, z))) {
        hn::StoreU(hn::Zero(du), du, colors);
        return;
    }
    hn::StoreU(hn::DemoteTo(du, colors_of_floats(int_tag(), narrow_to_float(d, z))), du, colors);
}

// The same for two vectors of results: their floats side by side fill a vector of twice the
// lanes, so that the table is read once for both.
static HWY_INLINE void store_color_pair(double_tag d, double_vector z_first, double_vector z_second,
                                        std::uint16_t *colors_first, std::uint16_t *colors_second) {
#if HWY_TARGET == HWY_SCALAR
    store_colors(d, z_first, colors_first);
    store_colors(d, z_second, colors_second);
#else
    const index_tag du;
    if (hn::AllFalse(d, hn::Or(rounds_below_four(d, z_first), rounds_below_four(d, z_second)))) {
        hn::StoreU(hn::Zero(du), du, colors_first);
        hn::StoreU(hn::Zero(du), du, colors_second);
        return;
    }
    const hn::Twice<float_tag> df2;
    const hn::Twice<index_tag> du2;
    const auto z_float =
        hn::Combine(df2, narrow_to_float(d, z_second), narrow_to_float(d, z_first));
    const auto indices = hn::DemoteTo(du2, colors_of_floats(hn::Twice<int_tag>(), z_float));
    hn::StoreU(hn::LowerHalf(du, indices), du, colors_first);
    hn::StoreU(hn::UpperHalf(du, indices), du, colors_second);
#endif
}

// Colours the vector of rows starting at row in each column of the group, into colors[0] to
// colors[columns_per_group - 1].
template <bool adds_pelko>
static HWY_INLINE void color_row_group(double_tag d, const group_constants &k, int num_iterations,
                                       int row, std::uint16_t *const *colors) {
    constexpr int n = columns_per_group;
    const index_tag du;

    if (num_iterations <= 0) {
        // No pass runs: z stays 0.0 everywhere.
        for (int v = 0; v < n; ++v) store_colors(d, hn::Zero(d), colors[v]);
        return;
    }

    // Every lane of the group ended at 4.0 or more: all black.
    const auto color_group_black = [&] {
        for (int v = 0; v < n; ++v) hn::StoreU(hn::Zero(du), du, colors[v]);
    };

    // The first z of a lane is its column's square plus its row's, and the rounded sum never
    // falls when either square grows: the least of each decides whether any lane of the group
    // is still inside after the first pass. Most groups outside the set end here.
    const int lanes = static_cast<int>(hn::Lanes(d));
    if (!(k.least_zx1_squared + row_terms.vector_least_zy1_squared[row / lanes] < 4.0)) {
        color_group_black();
        return;
    }

    // The first pass: every lane starts inside, so z is simply the first z.
    const double_vector zy1_squared = hn::Load(d, row_terms.zy1_squared + row);
    const double_vector four = hn::Set(d, 4.0);
    double_vector z[n], zx[n], zy[n];
    double_mask inside[n];
    for (int v = 0; v < n; ++v) {
        z[v] = hn::Add(hn::Set(d, k.zx1_squared[v]), zy1_squared);
        inside[v] = hn::Lt(z[v], four);
    }
    const auto any_inside = [&] {
        double_mask any = inside[0];
        for (int v = 1; v < n; ++v) any = hn::Or(any, inside[v]);
        return !hn::AllFalse(d, any);
    };

    bool still_inside = any_inside();
    if (still_inside && num_iterations >= 2) {
        const double_vector y = hn::Load(d, row_terms.y + row);
        const double_vector zy1_plus_pelko = hn::Load(d, row_terms.zy1_plus_pelko + row);
        const double_vector zy1_times_sum = hn::Load(d, row_terms.zy1_times_sum + row);
        for (int v = 0; v < n; ++v) {
            iterate_second(d, k, v, y, zy1_plus_pelko, zy1_times_sum, zx[v], zy[v], z[v],
                           inside[v]);
        }
        still_inside = any_inside();
        if (still_inside) {
            for (int timer = 2; timer < num_iterations; ++timer) {
                for (int v = 0; v < n; ++v)
                    iterate_once<adds_pelko>(d, k, v, y, zx[v], zy[v], z[v], inside[v]);
                still_inside = any_inside();
                if (!still_inside) break;
            }
        }
    }

    if (!still_inside) {
        color_group_black();
        return;
    }
    for (int v = 0; v + 1 < n; v += 2)
        store_color_pair(d, z[v], z[v + 1], colors[v], colors[v + 1]);
    if (n % 2 != 0) store_colors(d, z[n - 1], colors[n - 1]);
}

// Colours rows 0 to rows - 1 of the group's first `columns` columns into colors[0] to
// colors[columns - 1]; the group's other columns repeat the last one and are not kept. The
// rows after the last whole vector go through a scratch vector of which only the column's rows
// are kept.
template <bool adds_pelko>
static void color_columns(double_tag d, const group_constants &k, int num_iterations, int rows,
                          int columns, std::uint16_t *const *colors) {
    constexpr int n = columns_per_group;
    const int lanes = static_cast<int>(hn::Lanes(d));
    HWY_ALIGN std::uint16_t unkept[hn::MaxLanes(double_tag())];
    std::uint16_t *at[n];
    int row = 0;
    for (; row + lanes <= rows; row += lanes) {
        for (int v = 0; v < n; ++v) at[v] = v < columns ? colors[v] + row : unkept;
        color_row_group<adds_pelko>(d, k, num_iterations, row, at);
    }
    if (row < rows) {
        HWY_ALIGN std::uint16_t last_rows[n][hn::MaxLanes(double_tag())];
        for (int v = 0; v < n; ++v) at[v] = last_rows[v];
        color_row_group<adds_pelko>(d, k, num_iterations, row, at);
        for (int v = 0; v < columns; ++v) {
            for (int j = row; j < rows; ++j) colors[v][j] = last_rows[v][j - row];
        }
    }
}

void columns_colors(const mandie_type *mandie, const mandie_geometry_type *geometry,
                    int first_column, int columns, std::uint16_t (*colors)[MaxMandieResolution]) {
    const double_tag d;

    group_constants k;
    k.dorvel_plus_two = mandie->dorvel + 2.0;
    k.pelko = mandie->pelko;
    k.wendix = mandie->wendix;
    k.tobrel = mandie->tobrel;
    k.sarnet = mandie->sarnet;

    const int rows = mandie->y_resolution;
    bool some_x_is_negative_zero = false;
    for (int v = 0; v < columns_per_group; ++v) {
        const int i = first_column + (v < columns ? v : columns - 1);
        const float x = mandie_plane_x(*geometry, i);
        some_x_is_negative_zero = some_x_is_negative_zero || (x == 0.0f && std::signbit(x));
        k.x[v] = x;
        // The first pass, from zx = quarn, zy = lumbra.
        const float zx1 = mandie_next_zx(*mandie, mandie->quarn, mandie->lumbra, x);
        k.zx1_squared[v] = static_cast<double>(zx1) * zx1;
        k.zx1_scaled[v] = k.dorvel_plus_two * zx1;
        k.zx1_cross_term[v] = (k.wendix - zx1) * (static_cast<double>(zx1) - k.tobrel);
    }
    k.least_zx1_squared = least_of(k.zx1_squared, columns_per_group);

    std::uint16_t *column_colors[columns_per_group];
    for (int v = 0; v < columns; ++v) column_colors[v] = colors[v];
    // Leaving out a zero pelko relies on no x being -0.0. None can be: a float sum or
    // difference comes out -0.0 only from a -0.0 term, and i_fraction * magnification -
    // half_magnification never does. The test keeps that reasoning from being load-bearing.
    if (k.pelko == 0.0 && !some_x_is_negative_zero) {
        color_columns<false>(d, k, mandie->num_iterations, rows, columns, column_colors);
    } else {
        color_columns<true>(d, k, mandie->num_iterations, rows, columns, column_colors);
    }
}

// Appends to rows the rows from first_row whose indices moved, in increasing order.
static HWY_INLINE int append_moved_rows(std::uint64_t moved_bits, int first_row,
                                        std::uint16_t *rows, int found) {
    for (; moved_bits != 0; moved_bits &= moved_bits - 1) {
        rows[found++] =
            static_cast<std::uint16_t>(first_row + hwy::Num0BitsBelowLS1Bit_Nonzero64(moved_bits));
    }
    return found;
}

int rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted, int count,
                    int threshold, std::uint16_t *rows) {
    // Two 16-bit indices lie at most 65535 apart and at least 0.
    if (threshold >= 65535) return 0;
    if (threshold < 0) {
        for (int j = 0; j < count; ++j) rows[j] = static_cast<std::uint16_t>(j);
        return count;
    }
    int found = 0;
    // At most 64 lanes, so that a vector's mask fits one 64-bit word.
    const hn::CappedTag<std::uint16_t, 64> du;
    const int lanes = static_cast<int>(hn::Lanes(du));
    const auto limit = hn::Set(du, static_cast<std::uint16_t>(threshold));
    const auto moved_at = [&](int j) {
        const auto now = hn::LoadU(du, colors + j);
        const auto before = hn::LoadU(du, painted + j);
        return hn::Gt(hn::Sub(hn::Max(now, before), hn::Min(now, before)), limit);
    };
    const auto moved_bits = [&](hn::Mask<decltype(du)> moved) {
        std::uint8_t moved_bytes[8] = {};
        hn::StoreMaskBits(du, moved, moved_bytes);
        std::uint64_t bits;
        std::memcpy(&bits, moved_bytes, sizeof bits);
        return bits;
    };
    int j = 0;
    // Two vectors a step: most steps find nothing, and one test then passes over both.
    for (; j + 2 * lanes <= count; j += 2 * lanes) {
        const auto moved_first = moved_at(j);
        const auto moved_second = moved_at(j + lanes);
        if (hn::AllFalse(du, hn::Or(moved_first, moved_second))) continue;
        found = append_moved_rows(moved_bits(moved_first), j, rows, found);
        found = append_moved_rows(moved_bits(moved_second), j + lanes, rows, found);
    }
    for (; j + lanes <= count; j += lanes) {
        found = append_moved_rows(moved_bits(moved_at(j)), j, rows, found);
    }
    for (; j < count; ++j) {
        if (std::abs(colors[j] - painted[j]) > threshold)
            rows[found++] = static_cast<std::uint16_t>(j);
    }
    return found;
}

// Two vectors at a time as the groups colour them, and then one at a time.
void colors_of_magnitudes(const double *magnitudes, int count, std::uint16_t *colors) {
    const double_tag d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    int first = 0;
    for (; first + 2 * lanes <= count; first += 2 * lanes) {
        store_color_pair(d, hn::LoadU(d, magnitudes + first),
                         hn::LoadU(d, magnitudes + first + lanes), colors + first,
                         colors + first + lanes);
    }
    HWY_ALIGN double z[hn::MaxLanes(double_tag())];
    HWY_ALIGN std::uint16_t lane_colors[hn::MaxLanes(double_tag())];
    for (; first < count; first += lanes) {
        const int here = count - first < lanes ? count - first : lanes;
        for (int lane = 0; lane < lanes; ++lane) z[lane] = magnitudes[first + lane % here];
        store_colors(d, hn::Load(d, z), lane_colors);
        for (int lane = 0; lane < here; ++lane) colors[first + lane] = lane_colors[lane];
    }
}

const char *target_name(void) {
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace HWY_NAMESPACE
}  // namespace ostrand_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
// Dispatching unqualified, from inside the kernel's namespace, names the right function
// whether several instruction sets are compiled in (chosen at run time) or only one.
namespace ostrand_simd {
HWY_EXPORT(rows_terms);
HWY_EXPORT(columns_colors);
HWY_EXPORT(rows_to_repaint);
HWY_EXPORT(colors_of_magnitudes);
HWY_EXPORT(target_name);

static void dispatch_rows_terms(const mandie_type *mandie, const mandie_geometry_type *geometry) {
    HWY_DYNAMIC_DISPATCH(rows_terms)(mandie, geometry);
}
static void dispatch_columns_colors(const mandie_type *mandie, const mandie_geometry_type *geometry,
                                    int first_column, int columns,
                                    std::uint16_t (*colors)[MaxMandieResolution]) {
    HWY_DYNAMIC_DISPATCH(columns_colors)(mandie, geometry, first_column, columns, colors);
}
static int dispatch_rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted,
                                    int count, int threshold, std::uint16_t *rows) {
    return HWY_DYNAMIC_DISPATCH(rows_to_repaint)(colors, painted, count, threshold, rows);
}
static void dispatch_colors_of_magnitudes(const double *magnitudes, int count,
                                          std::uint16_t *colors) {
    HWY_DYNAMIC_DISPATCH(colors_of_magnitudes)(magnitudes, count, colors);
}
static const char *dispatch_target_name(void) {
    return HWY_DYNAMIC_DISPATCH(target_name)();
}
}  // namespace ostrand_simd

void prepare_mandie_rows(const mandie_type *mandie, const mandie_geometry_type *geometry) {
    ostrand_simd::dispatch_rows_terms(mandie, geometry);
}

void compute_mandie_columns_colors(const mandie_type *mandie, const mandie_geometry_type *geometry,
                                   int first_column, int columns,
                                   std::uint16_t (*colors)[MaxMandieResolution]) {
    ostrand_simd::dispatch_columns_colors(mandie, geometry, first_column, columns, colors);
}

int find_mandie_rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted,
                                int count, int threshold, std::uint16_t *rows) {
    return ostrand_simd::dispatch_rows_to_repaint(colors, painted, count, threshold, rows);
}

void compute_mandie_colors_of_magnitudes(const double *magnitudes, int count,
                                         std::uint16_t *colors) {
    ostrand_simd::dispatch_colors_of_magnitudes(magnitudes, count, colors);
}

const char *get_mandie_simd_target_name(void) {
    return ostrand_simd::dispatch_target_name();
}
#endif
