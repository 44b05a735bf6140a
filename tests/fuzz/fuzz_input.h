// fuzz_input.h -- what the fuzz targets share: a reader that turns the fuzzer's bytes into
// numbers (with the awkward doubles well represented) and a check that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// A broken invariant is a finding: say which, then abort so that the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// Reads the input front to back; once it runs dry every read gives zero.
class fuzz_input {
  public:
    fuzz_input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

    std::uint8_t take_byte() { return empty() ? 0 : data_[position_++]; }

    std::uint16_t take_u16() {
        const unsigned low = take_byte();
        return static_cast<std::uint16_t>(low | (unsigned{take_byte()} << 8));
    }

    std::uint32_t take_u32() {
        const std::uint32_t low = take_u16();
        return low | (std::uint32_t{take_u16()} << 16);
    }

    // One byte picks a value: most pick from a table of the doubles that break arithmetic
    // (infinities, NaN, zeros of both signs, the extremes of float and double, subnormals)
    // or of ordinary small coordinates; the rest take the next eight bytes as raw bits.
    double take_double() {
        static const double notable[] = {
            0.0,
            -0.0,
            1.0,
            -1.0,
            0.5,
            -0.5,
            0.999999,
            2.0,
            10.5,
            47.9,
            48.0,
            63.5,
            64.0,
            100.0,
            -100.0,
            1000.0,
            1e9,
            -1e9,
            static_cast<double>(1 << 29),
            2147483647.0,
            2147483648.0,
            -2147483649.0,
            9.3e18,
            1e30,
            -1e30,
            3.4028234663852886e38,  // the largest float
            3.5e38,                 // just past it: infinite once narrowed
            1e300,
            -1e300,
            std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(),
            1e-30,
            1.401298464324817e-45,  // the smallest float subnormal
            1e-300,
            std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
        };
        constexpr unsigned table_size = sizeof notable / sizeof notable[0];
        const unsigned choice = take_byte();
        if (choice < table_size) return notable[choice];
        if (choice < 192) return static_cast<double>(static_cast<int>(choice) - 96);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t{take_byte()} << (8 * i);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

  private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
