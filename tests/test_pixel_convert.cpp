// test_pixel_convert.cpp -- RGB555 widened to 0x00RRGGBB: every colour, with and without bit
// 15, at every length and alignment a row can have, on every instruction set compiled in;
// and scaled by a whole number into an image, each pixel a block of one colour.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Q_pixel_convert.h"

namespace {

// The widening component by component, as an image writer does it.
std::uint32_t widened(std::uint32_t pixel) {
    const auto eight_bits = [](std::uint32_t five_bits) {
        return (five_bits << 3) | (five_bits >> 2);
    };
    return eight_bits((pixel >> 10) & 31) << 16 | eight_bits((pixel >> 5) & 31) << 8 |
           eight_bits(pixel & 31);
}

class PixelWidening : public ::testing::Test {
  protected:
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

TEST_F(PixelWidening, EveryColourIsExactAndBit15IsIgnored) {
    std::vector<std::uint16_t> source(65536);
    for (std::size_t value = 0; value < source.size(); ++value) {
        source[value] = static_cast<std::uint16_t>(value);
    }
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE(targets.empty());
    for (const std::int64_t target : targets) {
        hwy::SetSupportedTargetsForTest(target);
        ASSERT_STREQ(Q_pixel_convert_target_name(), hwy::TargetName(target));
        std::vector<std::uint32_t> result(source.size(), 0xDEADBEEFu);
        Q_widen_rgb555_to_xrgb8888(source.data(), result.data(), source.size());
        for (std::size_t value = 0; value < source.size(); ++value) {
            ASSERT_EQ(result[value], widened(value & 0x7FFF))
                << hwy::TargetName(target) << ", pixel 0x" << std::hex << value;
        }
    }
    // The ends of the scale, spelled out.
    EXPECT_EQ(widened(0x7FFF), 0x00FFFFFFu);
    EXPECT_EQ(widened(0x8000), 0u);
    EXPECT_EQ(widened(1u << 10 | 2u << 5 | 16u), 0x00081084u);
}

// Rows of any length from any starting pixel: the vector steps and the pixels left over
// after them are all exact, and nothing past the row's end is written.
TEST_F(PixelWidening, EveryLengthAndOffsetWritesExactlyTheRow) {
    constexpr std::size_t longest = 3 * 64 + 5;  // past three of the widest vectors
    std::vector<std::uint16_t> source(longest + 8);
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint16_t>(i * 2731u + 977u);
    }
    constexpr std::uint32_t untouched = 0xA5A5A5A5u;
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        for (std::size_t offset = 0; offset < 3; ++offset) {
            for (std::size_t count = 0; count <= longest; ++count) {
                std::vector<std::uint32_t> result(offset + count + 2, untouched);
                Q_widen_rgb555_to_xrgb8888(source.data() + offset, result.data() + offset, count);
                for (std::size_t i = 0; i < result.size(); ++i) {
                    const bool inside = i >= offset && i < offset + count;
                    ASSERT_EQ(result[i], inside ? widened(source[i] & 0x7FFFu) : untouched)
                        << hwy::TargetName(target) << ", " << count << " pixels from " << offset
                        << ", at " << i;
                }
            }
        }
    }
}

// Rows scaled by 1 to 4 into an image with a margin around them, stored top down and bottom
// up: every picture pixel becomes one block of its own colour, exactly where it belongs, at
// every row length the vector steps and their remainders take; nothing outside the blocks is
// written.
TEST_F(PixelWidening, ScaledRowsBecomeBlocksAndNothingElseIsWritten) {
    constexpr int margin = 3;
    constexpr std::uint32_t untouched = 0xA5A5A5A5u;
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        for (const int scale : {1, 2, 3, 4}) {
            for (const int width : {1, 3, 4, 5, 8, 17, 70}) {
                constexpr int rows = 3;
                constexpr std::size_t stride = 71;  // source rows are further apart than wide
                std::vector<std::uint16_t> source(stride * rows);
                for (std::size_t i = 0; i < source.size(); ++i)
                    source[i] = static_cast<std::uint16_t>(i * 7919u + 13u);
                const int image_width = width * scale + 2 * margin;
                const int image_height = rows * scale + 2 * margin;
                for (const bool bottom_up : {false, true}) {
                    std::vector<std::uint32_t> image(
                        static_cast<std::size_t>(image_width) * image_height, untouched);
                    // Bottom up, the picture's first row is the image's lowest.
                    const int first_row = bottom_up ? image_height - 1 - margin : margin;
                    const std::ptrdiff_t pitch =
                        (bottom_up ? -1 : 1) * static_cast<std::ptrdiff_t>(image_width) * 4;
                    Q_widen_rows_scaled(
                        source.data(), stride, width, rows, scale,
                        &image[static_cast<std::size_t>(first_row) * image_width + margin], pitch);
                    for (int y = 0; y < image_height; ++y) {
                        for (int x = 0; x < image_width; ++x) {
                            const int down = bottom_up ? first_row - y : y - first_row;
                            const int across = x - margin;
                            const bool inside = down >= 0 && down < rows * scale && across >= 0 &&
                                                across < width * scale;
                            const std::uint32_t expected =
                                inside
                                    ? widened(
                                          source[static_cast<std::size_t>(down / scale) * stride +
                                                 static_cast<std::size_t>(across / scale)] &
                                          0x7FFFu)
                                    : untouched;
                            ASSERT_EQ(image[static_cast<std::size_t>(y) * image_width + x],
                                      expected)
                                << hwy::TargetName(target) << ", x" << scale << ", width " << width
                                << (bottom_up ? ", bottom up" : "") << ", at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// A screen of another layout: blue high and red low, an alpha byte kept opaque, or both; every
// block of every scale gets the colour in that layout, and the widening's own stays as it was.
TEST_F(PixelWidening, ScaledRowsTakeTheScreensLayout) {
    struct layout_case {
        Q_pixel_layout layout;
        std::uint32_t (*expected)(std::uint32_t rgb);
    } const cases[] = {
        {{}, [](std::uint32_t rgb) { return rgb; }},
        {{.red_low = true},
         [](std::uint32_t rgb) {
             return (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu) | ((rgb & 0xFFu) << 16);
         }},
        {{.always_set = 0xFF000000u}, [](std::uint32_t rgb) { return rgb | 0xFF000000u; }},
        {{.red_low = true, .always_set = 0xFF000000u},
         [](std::uint32_t rgb) {
             return 0xFF000000u | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu) | ((rgb & 0xFFu) << 16);
         }},
    };
    constexpr int width = 13, rows = 2;
    std::vector<std::uint16_t> source(width * rows);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint16_t>(i * 2503u + 7u);
    for (const layout_case &c : cases) {
        for (const int scale : {1, 2, 3}) {
            std::vector<std::uint32_t> image(static_cast<std::size_t>(width * scale) * rows *
                                             scale);
            Q_widen_rows_scaled(source.data(), width, width, rows, scale, image.data(),
                                static_cast<std::ptrdiff_t>(width * scale) * 4, c.layout);
            for (int y = 0; y < rows * scale; ++y) {
                for (int x = 0; x < width * scale; ++x) {
                    const std::uint16_t pixel = source[(y / scale) * width + x / scale];
                    ASSERT_EQ(image[static_cast<std::size_t>(y) * width * scale + x],
                              c.expected(widened(pixel & 0x7FFFu)))
                        << "red low " << c.layout.red_low << ", always set " << std::hex
                        << c.layout.always_set << ", x" << scale << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
