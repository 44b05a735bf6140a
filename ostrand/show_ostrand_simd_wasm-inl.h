// show_ostrand_simd_wasm-inl.h -- the 64-bit float lanes that Highway's WebAssembly target
// leaves out, so that the fractal's evaluation runs on the browser's 128-bit vectors too.
//
// Highway's WebAssembly target holds doubles in its vectors (loads, stores, masks, bit
// operations and selection all work lane-blind), but has no arithmetic, comparison or float
// conversion on them. WebAssembly SIMD has each of them as one instruction, correctly rounded
// as the one-cell code's double operations are: an add, subtract or multiply of two doubles,
// the narrowing of a double to the nearest float (infinity past the float range) and the
// exact widening back. There is no fused multiply-add among them. Only the operations the
// evaluation uses are here; each is named and declared as Highway declares its own, so the
// evaluation reads the same on every target.
//
// Included by show_ostrand_simd.cpp once per instruction set, after Highway's own operations;
// everything here is for the WebAssembly target only.

// Per-target include guard, in Highway's manner: toggled once for each target compiled.
#if defined(OSTRAND_SHOW_OSTRAND_SIMD_WASM_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef OSTRAND_SHOW_OSTRAND_SIMD_WASM_INL_H_
#undef OSTRAND_SHOW_OSTRAND_SIMD_WASM_INL_H_
#else
#define OSTRAND_SHOW_OSTRAND_SIMD_WASM_INL_H_
#endif

#include <hwy/highway.h>

#if HWY_TARGET == HWY_WASM
#include <wasm_simd128.h>

namespace hwy {
namespace HWY_NAMESPACE {

template <size_t N, HWY_IF_LE128(double, N)>
HWY_API Vec128<double, N> Set(Simd<double, N, 0> /* tag */, const double t) {
    return Vec128<double, N>{wasm_f64x2_splat(t)};
}

template <size_t N>
HWY_API Vec128<double, N> operator+(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Vec128<double, N>{wasm_f64x2_add(a.raw, b.raw)};
}
template <size_t N>
HWY_API Vec128<double, N> operator-(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Vec128<double, N>{wasm_f64x2_sub(a.raw, b.raw)};
}
template <size_t N>
HWY_API Vec128<double, N> operator*(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Vec128<double, N>{wasm_f64x2_mul(a.raw, b.raw)};
}

// Comparisons: false wherever either lane is not a number. Highway's comparison functions take
// their mask type from ==, so that one is here as well.
template <size_t N>
HWY_API Mask128<double, N> operator==(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Mask128<double, N>{wasm_f64x2_eq(a.raw, b.raw)};
}
template <size_t N>
HWY_API Mask128<double, N> operator<(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Mask128<double, N>{wasm_f64x2_lt(a.raw, b.raw)};
}
template <size_t N>
HWY_API Mask128<double, N> operator>(const Vec128<double, N> a, const Vec128<double, N> b) {
    return Mask128<double, N>{wasm_f64x2_gt(a.raw, b.raw)};
}

// Exact: every float is a double.
template <size_t N, HWY_IF_LE128(double, N)>
HWY_API Vec128<double, N> PromoteTo(Simd<double, N, 0> /* tag */, const Vec128<float, N> v) {
    return Vec128<double, N>{wasm_f64x2_promote_low_f32x4(v.raw)};
}

// To the nearest float, ties to even; beyond the float range an infinity, as a conversion in
// the language gives. The upper two float lanes come out zero.
template <size_t N, HWY_IF_LE128(double, N)>
HWY_API Vec128<float, N> DemoteTo(Simd<float, N, 0> /* tag */, const Vec128<double, N> v) {
    return Vec128<float, N>{wasm_f32x4_demote_f64x2_zero(v.raw)};
}

}  // namespace HWY_NAMESPACE
}  // namespace hwy

#endif  // HWY_TARGET == HWY_WASM
#endif  // per-target include guard
