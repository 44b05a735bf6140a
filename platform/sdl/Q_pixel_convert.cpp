// Q_pixel_convert.cpp -- RGB555 to 0x00RRGGBB a vector of pixels at a time, one build per
// instruction set, the best one the processor has chosen at the first call.
#include "Q_pixel_convert.h"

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
HWY_EXPORT(target_name);

static void dispatch_widen(const std::uint16_t *source, std::uint32_t *destination,
                           std::size_t count) {
    HWY_DYNAMIC_DISPATCH(widen)(source, destination, count);
}
static const char *dispatch_target_name(void) {
    return HWY_DYNAMIC_DISPATCH(target_name)();
}
}  // namespace q_pixel_convert

void Q_widen_rgb555_to_xrgb8888(const std::uint16_t *source, std::uint32_t *destination,
                                std::size_t count) {
    q_pixel_convert::dispatch_widen(source, destination, count);
}

const char *Q_pixel_convert_target_name(void) {
    return q_pixel_convert::dispatch_target_name();
}
#endif
