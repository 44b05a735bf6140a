// test_gif_animation.cpp -- the animated GIF writer: exact colours up to a full table, a
// frame with too many colours, and what is left on disk after success and failure.
#include "gif_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gif_reader.h"
#include "png_image.h"

namespace {

namespace fs = std::filesystem;

constexpr int width = 32;
constexpr int height = 16;  // 512 pixels: room for 257 colours

// A frame whose pixel i has colours[i % colours.size()]; bit 15 is set on every other pixel,
// which must make no difference.
std::vector<std::uint16_t> make_frame(const std::vector<std::uint16_t> &colours) {
    std::vector<std::uint16_t> pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint16_t>(colours[i % colours.size()] | (i % 2 ? 0x8000 : 0));
    return pixels;
}

// n distinct RGB555 colours spread over the whole range.
std::vector<std::uint16_t> distinct_colours(int n) {
    std::vector<std::uint16_t> colours;
    for (int i = 0; i < n; ++i) colours.push_back(static_cast<std::uint16_t>(i * 127));
    return colours;
}

// What a frame must read back as: each colour widened as the PNG writer widens it.
std::vector<std::uint8_t> widened(const std::vector<std::uint16_t> &pixels) {
    std::vector<std::uint8_t> rgb;
    for (const std::uint16_t pixel : pixels) {
        rgb.push_back(widen_5_to_8_bits(pixel >> 10));
        rgb.push_back(widen_5_to_8_bits(pixel >> 5));
        rgb.push_back(widen_5_to_8_bits(pixel));
    }
    return rgb;
}

std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GifAnimation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ostrand-gif-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work = pattern;
    }
    void TearDown() override {
        abandon_gif_animation();
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    std::vector<std::string> names_in_work() {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(work))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path work;
};

TEST_F(GifAnimation, FramesKeepTheirExactColoursUpToAFullTable) {
    // A full table, the smallest table (one colour) and a table with unused entries.
    const std::vector<std::vector<std::uint16_t>> frames{
        make_frame(distinct_colours(256)),
        make_frame({0x7fff}),
        make_frame({0x001f, 0x03e0, 0x7c00}),
    };
    const std::string path = (work / "anim.gif").string();
    std::string error;
    ASSERT_TRUE(begin_gif_animation(path.c_str(), width, height, 9, &error)) << error;
    for (const auto &frame : frames) ASSERT_TRUE(add_gif_frame(frame.data(), &error)) << error;
    ASSERT_TRUE(finish_gif_animation(&error)) << error;
    EXPECT_EQ(names_in_work(), std::vector<std::string>{"anim.gif"});

    gif_animation_read_type animation;
    ASSERT_TRUE(read_gif_animation(path.c_str(), &animation, &error)) << error;
    EXPECT_EQ(animation.width, width);
    EXPECT_EQ(animation.height, height);
    EXPECT_EQ(animation.loop_count, 0);
    EXPECT_EQ(animation.delays, std::vector<int>(frames.size(), 9));
    ASSERT_EQ(animation.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::vector<std::uint16_t> without_bit_15 = frames[i];
        for (std::uint16_t &pixel : without_bit_15) pixel &= 0x7fff;
        EXPECT_TRUE(animation.frames[i].rgb == widened(without_bit_15)) << "frame " << i;
    }
}

TEST_F(GifAnimation, AFrameWithTooManyColoursFailsAndLeavesTheOldPictureAlone) {
    const fs::path path = work / "anim.gif";
    std::ofstream(path) << "old";
    const std::vector<std::uint16_t> fine = make_frame(distinct_colours(256));
    const std::vector<std::uint16_t> too_many = make_frame(distinct_colours(257));
    std::string error;
    ASSERT_TRUE(begin_gif_animation(path.c_str(), width, height, 4, &error)) << error;
    ASSERT_TRUE(add_gif_frame(fine.data(), &error)) << error;
    EXPECT_FALSE(add_gif_frame(too_many.data(), &error));
    EXPECT_EQ(error, "cannot write '" + path.string() +
                         "': frame 1 of the animation has 257 colours, more than the 256 a GIF "
                         "frame can hold");
    EXPECT_FALSE(finish_gif_animation(&error)) << "the animation was dropped";
    EXPECT_EQ(names_in_work(), std::vector<std::string>{"anim.gif"});
    EXPECT_EQ(read_file(path), "old");
}

// The finished picture replaces the file a link names; the link stays a link.
TEST_F(GifAnimation, ALinkIsFollowed) {
    std::ofstream(work / "real.gif") << "old";
    fs::create_symlink("real.gif", work / "link.gif");
    const std::vector<std::uint16_t> frame = make_frame({0x1234});
    const std::string link = (work / "link.gif").string();
    std::string error;
    ASSERT_TRUE(begin_gif_animation(link.c_str(), width, height, 4, &error)) << error;
    ASSERT_TRUE(add_gif_frame(frame.data(), &error)) << error;
    ASSERT_TRUE(finish_gif_animation(&error)) << error;
    EXPECT_TRUE(fs::is_symlink(work / "link.gif"));
    EXPECT_EQ(names_in_work(), (std::vector<std::string>{"link.gif", "real.gif"}));
    gif_animation_read_type animation;
    ASSERT_TRUE(read_gif_animation((work / "real.gif").c_str(), &animation, &error)) << error;
    EXPECT_EQ(animation.frames.size(), 1u);
}

}  // namespace
