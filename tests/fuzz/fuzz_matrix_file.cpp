// fuzz_matrix_file.cpp -- arbitrary contents and lengths as the source-image matrix file: the
// matrix takes exactly the whole little-endian words the file's first 400 bytes hold, and
// every element the file does not reach keeps what it held before.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "ostrand.h"

static std::string matrix_path;

static void write_whole_file(const std::string &path, const std::uint8_t *data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        FUZZ_CHECK(n > 0);
        written += static_cast<std::size_t>(n);
    }
    close(fd);
}

static void remove_matrix_file(void) {
    unlink(matrix_path.c_str());
    rmdir(matrix_path.substr(0, matrix_path.rfind('/')).c_str());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Memory-backed where there is such a place: the file is rewritten for every input.
    for (const char *parent : {"/dev/shm", "/tmp"}) {
        std::string directory = std::string(parent) + "/ostrand-fuzz-matrix-XXXXXX";
        if (mkdtemp(directory.data()) == nullptr) continue;
        matrix_path = directory + "/test.bmp";
        std::atexit(remove_matrix_file);
        return 0;
    }
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    write_whole_file(matrix_path, data, size);

    int previous[10][10];
    std::memcpy(previous, *get_source_image(), sizeof previous);
    FUZZ_CHECK(load_image_file(matrix_path.c_str()));

    const int(&matrix)[10][10] = *get_source_image();
    for (std::size_t k = 0; k < 100; ++k) {
        const int element = matrix[k / 10][k % 10];
        if (4 * k + 4 <= size) {
            const std::uint8_t *word = data + 4 * k;
            const std::uint32_t expected = word[0] | std::uint32_t{word[1]} << 8 |
                                           std::uint32_t{word[2]} << 16 |
                                           std::uint32_t{word[3]} << 24;
            FUZZ_CHECK(static_cast<std::uint32_t>(element) == expected);
        } else {
            FUZZ_CHECK(element == previous[k / 10][k % 10]);
        }
    }
    return 0;
}
