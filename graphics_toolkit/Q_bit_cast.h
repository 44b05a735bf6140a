// Q_bit_cast.h -- a value's bits read as another type of the same size, as std::bit_cast reads
// them, also where the standard library has no std::bit_cast yet (the browser build's).
#pragma once

#include <type_traits>

// The object representation of from, as a To.
template <typename To, typename From>
constexpr To Q_bit_cast(const From &from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "Q_bit_cast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "Q_bit_cast copies bits only between trivially copyable types");
    return __builtin_bit_cast(To, from);
}
