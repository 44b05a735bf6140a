// png_image_windows.cpp -- RGB555 client areas to 8-bit RGB PNG files and back on Windows,
// through the operating system's own image codec (Q_png_codec.h).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Q_platform.h"
#include "Q_png_codec.h"
#include "png_image.h"

// The widened copy of the last picture written; kept so that a run writing many frames
// reuses one buffer.
static std::vector<std::uint8_t> rgb_rows;

static bool fail(std::string *error, const char *path, const std::string &reason) {
    if (error) *error = std::string("cannot write '") + path + "': " + reason;
    return false;
}

bool write_rgb555_png(const char *path, const std::uint16_t *pixels, int width, int height,
                      std::string *error) {
    if (pixels == nullptr || width <= 0 || height <= 0) return fail(error, path, "empty picture");
    // Opened here first, as the libpng writer does, so that a path that cannot be written
    // fails with the C library's words, and so that a failed write removes only a file that
    // is a regular one (never, say, a device named on the command line).
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) return fail(error, path, std::strerror(errno));
    std::fclose(file);
    const bool regular_file = Q_is_regular_file(path);

    widen_rgb555_to_rgb(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                        &rgb_rows);
    std::string reason;
    if (Q_write_rgb_png(path, rgb_rows.data(), width, height, &reason)) return true;
    if (regular_file) std::remove(path);
    return fail(error, path, reason);
}

bool read_png_rgb(const char *path, rgb_image_type *image, std::string *error) {
    std::string reason;
    if (!Q_read_rgb_png(path, &image->rgb, &image->width, &image->height, &reason)) {
        if (error) *error = std::string("cannot read '") + path + "': " + reason;
        image->rgb.clear();
        image->width = image->height = 0;
        return false;
    }
    return true;
}
