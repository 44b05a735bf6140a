// Q_pixel_convert.cpp -- RGB555 to 0x00RRGGBB a vector of pixels at a time, one build per
// instruction set, the best one the processor has chosen at the first call; scaled rows are
// widened once and their copies made by copying memory.
#include "Q_pixel_convert.h"

#include <algorithm>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "Q_pixel_convert.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#ifndef Q_PIXEL_CONVERT_WIDEN_ONE
#define Q_PIXEL_CONVERT_WIDEN_ONE

// Each component moves to the top of its byte, and its top three bits are repeated below it.
// The vector lanes do the same, operation for operation.
static inline std::uint32_t widen_one(std::uint32_t pixel) {
    const std::uint32_t top =
        ((pixel << 9) & 0xF80000u) | ((pixel << 6) & 0xF800u) | ((pixel << 3) & 0xF8u);
    return top | ((top >> 5) & 0x070707u);
}

#endif

HWY_BEFORE_NAMESPACE();
namespace q_pixel_convert {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void widen(const std::uint16_t *source, std::uint32_t *destination, std::size_t count) {
    const hn::ScalableTag<std::uint32_t> d;
    // As many 16-bit pixels as the 32-bit vector has lanes, loaded and zero-extended.
    const hn::Rebind<std::uint16_t, decltype(d)> d_narrow;
    const std::size_t lanes = hn::Lanes(d);
    const auto red = hn::Set(d, 0xF80000u), green = hn::Set(d, 0xF800u), blue = hn::Set(d, 0xF8u);
    const auto low_bits = hn::Set(d, 0x070707u);
    std::size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto pixel = hn::PromoteTo(d, hn::LoadU(d_narrow, source + i));
        const auto top = hn::Or(
            hn::Or(hn::And(hn::ShiftLeft<9>(pixel), red), hn::And(hn::ShiftLeft<6>(pixel), green)),
            hn::And(hn::ShiftLeft<3>(pixel), blue));
        hn::StoreU(hn::Or(top, hn::And(hn::ShiftRight<5>(top), low_bits)), d, destination + i);
    }
    for (; i < count; ++i) destination[i] = widen_one(source[i]);
}

// Each pixel twice: the doubling works within 128-bit blocks, so it runs on four pixels at a
// time whatever the vectors' width (one at a time where there are no vectors).
void widen_doubled(const std::uint16_t *source, std::uint32_t *destination, std::size_t count) {
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<std::uint32_t, 4> d;
    const hn::Rebind<std::uint16_t, decltype(d)> d_narrow;
    const auto red = hn::Set(d, 0xF80000u), green = hn::Set(d, 0xF800u), blue = hn::Set(d, 0xF8u);
    const auto low_bits = hn::Set(d, 0x070707u);
    for (; i + 4 <= count; i += 4) {
        const auto pixel = hn::PromoteTo(d, hn::LoadU(d_narrow, source + i));
        const auto top = hn::Or(
            hn::Or(hn::And(hn::ShiftLeft<9>(pixel), red), hn::And(hn::ShiftLeft<6>(pixel), green)),
            hn::And(hn::ShiftLeft<3>(pixel), blue));
        const auto wide = hn::Or(top, hn::And(hn::ShiftRight<5>(top), low_bits));
        hn::StoreU(hn::InterleaveLower(d, wide, wide), d, destination + 2 * i);
        hn::StoreU(hn::InterleaveUpper(d, wide, wide), d, destination + 2 * i + 4);
    }
#endif
    for (; i < count; ++i) destination[2 * i] = destination[2 * i + 1] = widen_one(source[i]);
}

const char *target_name(void) {
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace HWY_NAMESPACE
}  // namespace q_pixel_convert
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
// Dispatching unqualified, from inside the module's namespace, names the right function
// whether several instruction sets are compiled in (chosen at run time) or only one.
namespace q_pixel_convert {
HWY_EXPORT(widen);
HWY_EXPORT(widen_doubled);
HWY_EXPORT(target_name);

static void dispatch_widen(const std::uint16_t *source, std::uint32_t *destination,
                           std::size_t count) {
    HWY_DYNAMIC_DISPATCH(widen)(source, destination, count);
}
static void dispatch_widen_doubled(const std::uint16_t *source, std::uint32_t *destination,
                                   std::size_t count) {
    HWY_DYNAMIC_DISPATCH(widen_doubled)(source, destination, count);
}
static const char *dispatch_target_name(void) {
    return HWY_DYNAMIC_DISPATCH(target_name)();
}
}  // namespace q_pixel_convert

void Q_widen_rgb555_to_xrgb8888(const std::uint16_t *source, std::uint32_t *destination,
                                std::size_t count) {
    q_pixel_convert::dispatch_widen(source, destination, count);
}

void Q_widen_rgb555_to_xrgb8888_scaled(const std::uint16_t *source, std::uint32_t *destination,
                                       std::size_t count, int scale) {
    if (scale <= 1) {
        q_pixel_convert::dispatch_widen(source, destination, count);
    } else if (scale == 2) {
        q_pixel_convert::dispatch_widen_doubled(source, destination, count);
    } else {
        // Three and more (screens over 2000 pixels high): stores of one value, which the
        // compiler makes wide itself.
        for (std::size_t i = 0; i < count; ++i) {
            std::fill_n(destination + i * static_cast<std::size_t>(scale), scale,
                        widen_one(source[i]));
        }
    }
}

// A widened row put into another layout, in place. Screens of this kind are few (an X window
// of a 32-bit or a blue-high visual), so a plain loop, which the compiler makes wide, does.
static void lay_out(std::uint32_t *pixels, std::size_t count, Q_pixel_layout layout) {
    if (layout.red_low) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = pixels[i];
            pixels[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    if (layout.always_set != 0) {
        for (std::size_t i = 0; i < count; ++i) pixels[i] |= layout.always_set;
    }
}

void Q_widen_rows_scaled(const std::uint16_t *source, std::size_t source_stride, int width,
                         int rows, int scale, std::uint32_t *destination,
                         std::ptrdiff_t destination_pitch, Q_pixel_layout layout) {
    if (width <= 0 || rows <= 0) return;
    scale = std::max(scale, 1);
    const std::size_t row_pixels =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(scale);
    const std::size_t row_bytes = row_pixels * sizeof(std::uint32_t);
    const bool own_layout = !layout.red_low && layout.always_set == 0;
    auto *target = reinterpret_cast<std::uint8_t *>(destination);
    for (int row = 0; row < rows; ++row) {
        auto *first = reinterpret_cast<std::uint32_t *>(target);
        Q_widen_rgb555_to_xrgb8888_scaled(source + static_cast<std::size_t>(row) * source_stride,
                                          first, static_cast<std::size_t>(width), scale);
        if (!own_layout) lay_out(first, row_pixels, layout);
        target += destination_pitch;
        for (int copy = 1; copy < scale; ++copy, target += destination_pitch)
            std::memcpy(target, first, row_bytes);
    }
}

const char *Q_pixel_convert_target_name(void) {
    return q_pixel_convert::dispatch_target_name();
}
#endif
