// test_matrix_file.cpp -- the start-up read of the 10 x 10 source-image matrix: missing,
// short, long and odd files, and names that are not regular files.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ostrand.h"

namespace {

namespace fs = std::filesystem;

// A directory of the test's own, removed afterwards.
class MatrixFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("ostrand-matrix-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) directory = candidate.string();
        }
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        if (!directory.empty()) fs::remove_all(directory, ignored);
    }
    std::string path(const char *name) { return directory + "/" + name; }
    std::string write_file(const char *name, const std::vector<std::uint8_t> &bytes) {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string directory;
};

// The integers first, first..first+count-1, as little-endian 32-bit words.
std::vector<std::uint8_t> little_endian_words(int first, int count) {
    std::vector<std::uint8_t> bytes;
    for (int v = first; v < first + count; ++v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back((u >> shift) & 0xFF);
    }
    return bytes;
}

int element(int i, int j) {
    return (*get_source_image())[i][j];
}

struct LengthCase {
    const char *name;
    int words;           // whole 32-bit words in the file
    int trailing_bytes;  // bytes after them
    int filled;          // elements read, row by row; the rest stay 0
};

void PrintTo(const LengthCase &c, std::ostream *os) {
    *os << c.name;
}

class MatrixFileLength : public MatrixFile, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MatrixFileLength, FillsTheElementsTheFileCovers) {
    const LengthCase c = GetParam();
    std::vector<std::uint8_t> bytes = little_endian_words(0, c.words);
    for (int k = 0; k < c.trailing_bytes; ++k) bytes.push_back(0x7F);
    EXPECT_TRUE(load_image_file(write_file("test.bmp", bytes).c_str()));
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const int k = 10 * i + j;
            EXPECT_EQ(element(i, j), k < c.filled ? k : 0) << i << ", " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, MatrixFileLength,
                         ::testing::Values(LengthCase{"Empty", 0, 0, 0},
                                           LengthCase{"OneRow", 10, 0, 10},
                                           LengthCase{"OneRowAndThreeBytes", 10, 3, 10},
                                           LengthCase{"Whole", 100, 0, 100},
                                           LengthCase{"WholeAndOneByte", 100, 1, 100},
                                           LengthCase{"Longer", 150, 2, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MatrixFile, WordsAreSignedLittleEndian) {
    std::vector<std::uint8_t> bytes = {0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_TRUE(load_image_file(write_file("test.bmp", bytes).c_str()));
    EXPECT_EQ(element(0, 0), 0x01020304);
    EXPECT_EQ(element(0, 1), -1);
    EXPECT_EQ(element(0, 2), INT32_MIN);
    EXPECT_EQ(element(0, 3), INT32_MAX);
}

// An element of which the file holds only one to three bytes keeps what it held before.
TEST_F(MatrixFile, PartialWordKeepsThePreviousValue) {
    ASSERT_TRUE(load_image_file(write_file("full.bmp", little_endian_words(1000, 100)).c_str()));
    std::vector<std::uint8_t> bytes = little_endian_words(0, 10);
    bytes.insert(bytes.end(), {0x11, 0x22});
    ASSERT_TRUE(load_image_file(write_file("short.bmp", bytes).c_str()));
    for (int j = 0; j < 10; ++j) EXPECT_EQ(element(0, j), j);
    EXPECT_EQ(element(1, 0), 1010);
    EXPECT_EQ(element(9, 9), 1099);
}

// A name that cannot be read as a matrix (missing, or not a regular file) is unreadable at
// once and keeps the matrix that an earlier read filled: the read never waits on a FIFO with
// no writer, and a directory or a device is not taken for a matrix.
TEST_F(MatrixFile, UnreadableNamesKeepTheMatrix) {
    ASSERT_TRUE(load_image_file(write_file("full.bmp", little_endian_words(1000, 100)).c_str()));
    std::vector<std::string> names = {path("missing.bmp")};
    const std::string subdirectory = path("directory.bmp");
    ASSERT_TRUE(fs::create_directory(subdirectory));
    names.push_back(subdirectory);
#ifndef _WIN32
    const std::string fifo = path("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    names.insert(names.end(), {fifo, "/dev/zero"});
    alarm(10);  // a read that blocks ends the test instead of hanging it
#else
    names.insert(names.end(), {"NUL", "CON"});  // pipes: test_platform_win32
#endif
    for (const std::string &name : names) {
        EXPECT_FALSE(load_image_file(name.c_str())) << name;
        for (int k = 0; k < 100; ++k) {
            ASSERT_EQ(element(k / 10, k % 10), 1000 + k) << name << ", element " << k;
        }
    }
#ifndef _WIN32
    alarm(0);
#endif
}

}  // namespace
