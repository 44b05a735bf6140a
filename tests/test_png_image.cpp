// test_png_image.cpp -- PNG files as the capture tool writes and the tests read them: every
// 5-bit component survives the round trip widened exactly, and files that cannot be written
// or are not PNG pictures fail with a reason and leave nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "png_image.h"

namespace {

namespace fs = std::filesystem;

class PngImage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("ostrand-png-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) directory = candidate;
        }
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        if (!directory.empty()) fs::remove_all(directory, ignored);
    }
    fs::path directory;
};

// 32 x 4 pixels: column c has component value c in red (row 0), green (row 1), blue (row 2)
// and in all three (row 3), and bit 15 set, which no picture may show.
std::vector<std::uint16_t> every_component_value() {
    std::vector<std::uint16_t> pixels;
    for (int row = 0; row < 4; ++row) {
        for (unsigned c = 0; c < 32; ++c) {
            const unsigned red = row == 0 || row == 3 ? c : 0;
            const unsigned green = row == 1 || row == 3 ? c : 0;
            const unsigned blue = row == 2 || row == 3 ? c : 0;
            pixels.push_back(static_cast<std::uint16_t>(0x8000 | red << 10 | green << 5 | blue));
        }
    }
    return pixels;
}

TEST_F(PngImage, EveryComponentValueRoundTripsWidenedToEightBits) {
    const std::vector<std::uint16_t> pixels = every_component_value();
    const std::string path = (directory / "round trip.png").string();
    std::string error;
    ASSERT_TRUE(write_rgb555_png(path.c_str(), pixels.data(), 32, 4, &error)) << error;

    rgb_image_type image;
    ASSERT_TRUE(read_png_rgb(path.c_str(), &image, &error)) << error;
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 4);
    ASSERT_EQ(image.rgb.size(), pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const unsigned pixel = pixels[i];
        EXPECT_EQ(image.rgb[i * 3 + 0], widen_5_to_8_bits(pixel >> 10)) << "pixel " << i;
        EXPECT_EQ(image.rgb[i * 3 + 1], widen_5_to_8_bits(pixel >> 5)) << "pixel " << i;
        EXPECT_EQ(image.rgb[i * 3 + 2], widen_5_to_8_bits(pixel)) << "pixel " << i;
    }
    EXPECT_EQ(widen_5_to_8_bits(31), 255);
    EXPECT_EQ(widen_5_to_8_bits(16), 132);
}

TEST_F(PngImage, UnwritablePathFailsWithItsNameAndLeavesNothing) {
    const std::vector<std::uint16_t> pixels = every_component_value();
    const fs::path missing_directory = directory / "missing";
    const std::string path = (missing_directory / "picture.png").string();
    std::string error;
    EXPECT_FALSE(write_rgb555_png(path.c_str(), pixels.data(), 32, 4, &error));
    EXPECT_NE(error.find("cannot write '" + path + "'"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(missing_directory));

    error.clear();
    EXPECT_FALSE(
        write_rgb555_png((directory / "empty.png").string().c_str(), pixels.data(), 0, 4, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(directory / "empty.png"));
}

TEST_F(PngImage, MissingAndForeignFilesAreNotRead) {
    const fs::path text = directory / "text.png";
    std::ofstream(text, std::ios::binary) << "not a picture at all\n";
    // A PNG signature followed by nothing of a picture.
    const fs::path truncated = directory / "truncated.png";
    std::ofstream(truncated, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    for (const fs::path &path : {directory / "missing.png", text, truncated}) {
        rgb_image_type image;
        std::string error;
        EXPECT_FALSE(read_png_rgb(path.string().c_str(), &image, &error)) << path;
        EXPECT_NE(error.find("cannot read '" + path.string() + "'"), std::string::npos) << error;
        EXPECT_TRUE(image.rgb.empty());
    }
}

}  // namespace
