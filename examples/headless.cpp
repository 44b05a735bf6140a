// headless.cpp -- runs a program on the Q_ toolkit with no display: its start-up, frames and
// clicks on an offscreen window through the toolkit's own host, and the last frame written
// as a PNG picture. Linked with each example instead of the toolkit's windowed entry point;
// the client area is by default the one the example's window has on a desktop, and at most
// the largest the example accepts.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Q_host.h"
#include "Q_program.h"
#include "Q_window.h"

struct press_type {
    int x, y, frame;
};

static int fail(const char *flag, const char *value) {
    std::fprintf(stderr,
                 "headless: bad %s '%s' (usage: [--size WxH] [--frames N] "
                 "[--press X,Y@F]... --png FILE)\n",
                 flag, value);
    return 2;
}

// A whole decimal number from 0 to limit, or -1.
static int number(const char *text, const char *end, int limit) {
    if (text == end || end - text > 7) return -1;
    int value = 0;
    for (const char *c = text; c < end; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
    }
    return value <= limit ? value : -1;
}

// The client area as 8-bit RGB: each 5-bit component widened as (v << 3) | (v >> 2).
static bool write_png(const char *path, Q_window *window) {
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    const std::uint16_t *pixels = Q_window_pixels(window);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (pixels[i] >> (10 - 5 * c)) & 31u;
            rgb[i * 3 + c] = static_cast<unsigned char>((v << 3) | (v >> 2));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

int main(int argc, char **argv) {
    int width = 0, height = 0, frames = 1;
    Q_framed_client_size(&Q_program_window, &width, &height);
    const char *png_path = nullptr;
    std::vector<press_type> presses;
    for (int i = 1; i < argc; i += 2) {
        const char *flag = argv[i], *value = i + 1 < argc ? argv[i + 1] : "";
        const char *cross = std::strchr(value, 'x'), *comma = std::strchr(value, ',');
        const char *at = std::strchr(value, '@'), *end = value + std::strlen(value);
        if (std::strcmp(flag, "--png") == 0 && *value != '\0') {
            png_path = value;
        } else if (std::strcmp(flag, "--frames") == 0) {
            if ((frames = number(value, end, 100000)) < 1) return fail(flag, value);
        } else if (std::strcmp(flag, "--size") == 0 && cross != nullptr) {
            width = number(value, cross, Q_program_window.max_client_width);
            height = number(cross + 1, end, Q_program_window.max_client_height);
            if (width < 1 || height < 1) return fail(flag, value);
        } else if (std::strcmp(flag, "--press") == 0 && comma && at && comma < at) {
            const press_type press = {number(value, comma, 65535), number(comma + 1, at, 65535),
                                      number(at + 1, end, 100000)};
            if (press.x < 0 || press.y < 0 || press.frame < 0) return fail(flag, value);
            presses.push_back(press);
        } else {
            return fail(flag, value);
        }
    }
    if (png_path == nullptr) return fail("--png", "");

    Q_window *window = Q_create_offscreen_window(width, height);
    Q_start_window(window);
    int exit_code = 0;
    for (int frame = 0; frame < frames; ++frame) {
        for (const press_type &press : presses) {
            if (press.frame != frame) continue;
            Q_post_message(window, Q_WM_LBUTTONDOWN, 0, Q_make_point_lparam(press.x, press.y));
            Q_post_message(window, Q_WM_LBUTTONUP, 0, Q_make_point_lparam(press.x, press.y));
        }
        if (!Q_handle_waiting_messages(&exit_code)) return exit_code;
        if (frame == 0) {
            Q_invalidate_window(window);
            Q_update_window(window);
        } else {
            Q_idle_frame(window);
        }
    }
    if (!write_png(png_path, window)) {
        std::fprintf(stderr, "headless: cannot write '%s'\n", png_path);
        return 1;
    }
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
    Q_handle_waiting_messages(&exit_code);
    return exit_code;
}
