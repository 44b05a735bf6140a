// headless.cpp -- runs a program on the Q_ toolkit with no display: its start-up, frames and
// pointer events on an offscreen window through the toolkit's own host, and the last frame
// written as a PNG picture. Linked with each example instead of the toolkit's windowed entry
// point. The run is scripted as every scripted run is (Q_scripted_run.h): --size WxH (by
// default the client area the example's window has on a desktop, at most the largest it
// accepts), --frames N (default 1), --clock C, --press, --release and --move X,Y@F. A program
// that quits before its last frame fails the run (exit 1), as there is no last frame.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Q_argument_text.h"
#include "Q_host.h"
#include "Q_program.h"
#include "Q_scripted_run.h"
#include "Q_window.h"

static const char usage[] =
    "usage: [--size WxH] [--frames N] [--clock C] [--press|--release|--move X,Y@F]... "
    "--png FILE";

// One line naming what is wrong; the caller exits with 2.
static int refuse(const std::string &what) {
    std::fprintf(stderr, "headless: %s (%s)\n", what.c_str(), usage);
    return 2;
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
    Q_run_settings settings;
    const char *png_path = nullptr;
    for (int i = 1; i < argc; i += 2) {
        const char *flag = argv[i], *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strncmp(flag, "--", 2) != 0)
            return refuse("unknown argument '" + Q_printable_argument(flag) + "'");
        if (value == nullptr) return refuse(std::string(flag) + " needs a value");
        if (std::strcmp(flag, "--png") == 0) {
            if (*value == '\0')
                return refuse(Q_bad_setting_message(flag, value, "expected a file name"));
            png_path = value;
            continue;
        }
        std::string error;
        switch (Q_read_run_setting(&settings, flag + 2, flag, value, Q_program_window, &error)) {
            case Q_RUN_SETTING_TAKEN:
                break;
            case Q_RUN_SETTING_REFUSED:
                return refuse(error);
            case Q_RUN_SETTING_UNKNOWN:
                return refuse("unknown argument '" + Q_printable_argument(flag) + "'");
        }
    }
    if (png_path == nullptr) return refuse("--png is needed");
    if (settings.client_width == 0)
        Q_framed_client_size(&Q_program_window, &settings.client_width, &settings.client_height);
    if (std::string error; !Q_finish_run_settings(&settings, &error)) return refuse(error);

    Q_window *window = Q_create_offscreen_window(settings.client_width, settings.client_height);
    Q_seed_scripted_start_up(settings);
    Q_start_window(window);
    Q_scripted_run run{&settings, window, {Q_handle_waiting_messages, Q_idle_frame}};
    int exit_code = 0;
    if (!Q_run_remaining_frames(&run, nullptr, nullptr, &exit_code)) {
        // The frames asked for were not all made, so there is no last frame to write.
        std::fprintf(stderr, "headless: the program quit at frame %ld with code %d\n", run.frame,
                     exit_code);
        return 1;
    }
    if (!write_png(png_path, window)) {
        std::fprintf(stderr, "headless: cannot write '%s'\n", png_path);
        return 1;
    }
    Q_close_scripted_run(&run, &exit_code);
    return exit_code;
}
