// png_image.cpp -- RGB555 client areas to 8-bit RGB PNG files and back, through libpng.
#include "png_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Q_platform.h"

// The widened copy of the last picture written; kept so that a run writing many frames
// reuses one buffer.
static std::vector<std::uint8_t> rgb_rows;

static bool fail(std::string *error, const char *path, const char *reason) {
    if (error) *error = std::string("cannot write '") + path + "': " + reason;
    return false;
}

bool write_rgb555_png(const char *path, const std::uint16_t *pixels, int width, int height,
                      std::string *error) {
    if (pixels == nullptr || width <= 0 || height <= 0) return fail(error, path, "empty picture");
    widen_rgb555_to_rgb(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                        &rgb_rows);

    // Opened here rather than by libpng, so that a failed write removes only a regular file
    // (never, say, a device named on the command line).
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) return fail(error, path, std::strerror(errno));
    const bool regular_file = Q_is_regular_file(path);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::string reason;
    errno = 0;
    if (!png_image_write_to_stdio(&image, file, 0, rgb_rows.data(), 0, nullptr)) {
        reason = image.message;
    } else if (std::fflush(file) != 0 || std::ferror(file)) {
        reason = errno != 0 ? std::strerror(errno) : "write error";
    }
    png_image_free(&image);
    if (std::fclose(file) != 0 && reason.empty()) reason = std::strerror(errno);
    if (reason.empty()) return true;
    if (regular_file) std::remove(path);
    return fail(error, path, reason.c_str());
}

bool read_png_rgb(const char *path, rgb_image_type *image, std::string *error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        if (error) *error = std::string("cannot read '") + path + "': " + png.message;
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
    // An alpha channel is composited onto black.
    const png_color black{0, 0, 0};
    if (!png_image_finish_read(&png, &black, image->rgb.data(), 0, nullptr)) {
        if (error) *error = std::string("cannot read '") + path + "': " + png.message;
        png_image_free(&png);
        image->rgb.clear();
        image->width = image->height = 0;
        return false;
    }
    return true;
}
