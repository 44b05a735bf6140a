// ostrand_capture.cpp -- ostrand-capture: runs the program's own start-up, loop and router on
// an offscreen window, with no display, and writes its frames as PNG pictures or an animated
// GIF and the fractal's coefficients as CSV rows.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Q_argument_text.h"
#include "Q_host.h"
#include "Q_platform.h"
#include "Q_program.h"
#include "Q_scripted_run.h"
#include "Q_window.h"
#include "gif_animation.h"
#include "ostrand.h"
#include "png_image.h"
#include "show_ostrand.h"

#ifdef OSTRAND_WITH_GIF
constexpr bool gif_available = true;
#else
// Built without giflib, and so without gif_animation.cpp: --gif is refused, and the calls
// into the animation, all behind "if constexpr", are never made.
constexpr bool gif_available = false;
#endif

// The K of --every goes up to the most frames a run makes.
constexpr long max_every = Q_max_run_frames;
// Runs this long show a progress bar, where stderr is a terminal.
constexpr long progress_bar_min_frames = 200;
// An animation's frame delay, in hundredths of a second, when --gif-delay is not given.
constexpr long default_gif_delay = 4;

static const char usage_text[] =
    "usage: ostrand-capture [--size WxH] [--frames N] [--clock C]\n"
    "                       [--press X,Y@F]... [--release X,Y@F]... [--move X,Y@F]...\n"
    "                       [--png FILE] [--dir DIR] [--gif FILE [--gif-delay D]]\n"
    "                       [--every K] [--state FILE]\n"
    "                       [--evaluation vectorised|scalar]\n"
    "\n"
    "Runs Ostrand on an offscreen window, with no display, and writes what it drew.\n"
    "\n"
    "  --size WxH       client area in pixels, each 1..1000 (default 892x866)\n"
    "  --frames N       paints to make, 1..1000000 (default 1). Frame 0 is the first paint\n"
    "                   after start-up; every later frame is one frame step and one paint\n"
    "  --clock C        seed the animation with C instead of the processor clock, so that\n"
    "                   the same C replays the same frames\n"
    "  --press X,Y@F    left button down at client pixel X,Y (each 0..65535; past the\n"
    "                   client area is allowed) just before frame F's step (for F = 0:\n"
    "                   after start-up, before the first paint)\n"
    "  --release X,Y@F  left button up, likewise\n"
    "  --move X,Y@F     pointer move, likewise. Events of one frame keep their order\n"
    "  --png FILE       the window after the last frame, as an 8-bit RGB PNG\n"
    "  --dir DIR        also DIR/frame-NNNNNN.png for frames 0, K, 2K, ... (DIR is created)\n"
    "  --gif FILE       also an animated GIF of frames 0, K, 2K, ..., looping, in the\n"
    "                   program's exact colours\n"
    "  --gif-delay D    how long each GIF frame shows, in hundredths of a second,\n"
    "                   2..65535 (default 4)\n"
    "  --every K        the K of --dir and --gif, 1..1000000 (default 1); only with one\n"
    "                   of them\n"
    "  --state FILE     CSV of the fractal's coefficients and their deltas, one row per\n"
    "                   frame, written just before the frame's paint\n"
    "  --evaluation E   how the fractal is evaluated: vectorised (default, as the program\n"
    "                   does) or scalar (one cell at a time, for timing against); both\n"
    "                   give the same pictures\n"
    "  --help           this text\n"
    "  --version        the tool's name and version\n"
    "\n"
    "Exit status: 0 done; 1 an output file could not be written; 2 a bad argument.\n";

static const char state_header[] =
    "frame,dorvel,lumbra,quarn,tobrel,wendix,pelko,sarnet,dorvel_delta,lumbra_delta,"
    "quarn_delta,tobrel_delta,wendix_delta,pelko_delta,sarnet_delta\n";

struct capture_options_type {
    // --size, --frames, --clock, --press, --release and --move: the run they script.
    Q_run_settings run;
    const char *png_path = nullptr;
    const char *frame_dir = nullptr;
    const char *gif_path = nullptr;
    long gif_delay = 0;  // 0: not given
    long every = 0;      // 0: not given
    const char *state_path = nullptr;
    mandie_evaluation_type evaluation = MANDIE_VECTORISED_EVALUATION;
};

struct capture_run_type {
    Q_scripted_run scripted{};
    Q_window *window = nullptr;
    long frame = 0;  // the frame being made
    std::FILE *state_file = nullptr;
    bool showing_progress = false;
    int progress_shown = -1;  // the last percentage drawn
};

static capture_options_type options;
static capture_run_type run;

// Prints the one line that names a bad argument; the caller then exits with 2.
static bool reject(const char *flag, const char *value, const char *reason) {
    Q_print_for_user(stderr, "ostrand-capture: bad %s '%s': %s\n",
                     Q_printable_argument(flag).c_str(), Q_printable_argument(value).c_str(),
                     reason);
    return false;
}

enum class number_parse { ok, malformed, out_of_range };

// Reads all of text as a decimal integer within low..high.
static number_parse parse_number(std::string_view text, long low, long high, long *value) {
    long parsed = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || stop != end || error == std::errc::invalid_argument)
        return number_parse::malformed;
    if (error == std::errc::result_out_of_range || parsed < low || parsed > high)
        return number_parse::out_of_range;
    *value = parsed;
    return number_parse::ok;
}

// The K of --every.
static bool parse_every(const char *flag, const char *text) {
    switch (parse_number(text, 1, max_every, &options.every)) {
        case number_parse::ok:
            return true;
        case number_parse::malformed:
            return reject(flag, text, "expected a whole number");
        default:
            return reject(flag, text, "must be 1..1000000");
    }
}

// One of the settings of the run itself, read as every front end of a scripted run reads it.
static bool parse_run_setting(const char *flag, const char *text) {
    std::string error;
    if (Q_read_run_setting(&options.run, std::string_view(flag).substr(2), flag, text,
                           Q_program_window, &error) == Q_RUN_SETTING_TAKEN)
        return true;
    Q_print_for_user(stderr, "ostrand-capture: %s\n", error.c_str());
    return false;
}

static bool parse_path(const char *flag, const char *text, const char **path) {
    if (*text == '\0') return reject(flag, text, "expected a file name");
    *path = text;
    return true;
}

// --gif FILE, where this build has giflib.
static bool parse_gif(const char *flag, const char *text) {
    if constexpr (!gif_available) {
        Q_print_for_user(stderr, "ostrand-capture: %s is not available in this build\n", flag);
        return false;
    }
    return parse_path(flag, text, &options.gif_path);
}

static bool parse_gif_delay(const char *flag, const char *text) {
    if constexpr (!gif_available) return parse_gif(flag, text);
    switch (parse_number(text, min_gif_delay, max_gif_delay, &options.gif_delay)) {
        case number_parse::ok:
            return true;
        case number_parse::malformed:
            return reject(flag, text, "expected a whole number of hundredths of a second");
        default:
            return reject(flag, text, "must be 2..65535");
    }
}

static bool parse_evaluation(const char *flag, const char *text) {
    if (std::strcmp(text, "vectorised") == 0) {
        options.evaluation = MANDIE_VECTORISED_EVALUATION;
    } else if (std::strcmp(text, "scalar") == 0) {
        options.evaluation = MANDIE_SCALAR_EVALUATION;
    } else {
        return reject(flag, text, "expected vectorised or scalar");
    }
    return true;
}

struct flag_type {
    const char *name;
    bool (*parse)(const char *flag, const char *value);
};

// Every flag takes one value.
static const flag_type flags[] = {
    {"--size", parse_run_setting},
    {"--frames", parse_run_setting},
    {"--clock", parse_run_setting},
    {"--press", parse_run_setting},
    {"--release", parse_run_setting},
    {"--move", parse_run_setting},
    {"--png", [](const char *f, const char *v) { return parse_path(f, v, &options.png_path); }},
    {"--dir", [](const char *f, const char *v) { return parse_path(f, v, &options.frame_dir); }},
    {"--gif", parse_gif},
    {"--gif-delay", parse_gif_delay},
    {"--every", parse_every},
    {"--state", [](const char *f, const char *v) { return parse_path(f, v, &options.state_path); }},
    {"--evaluation", parse_evaluation},
};

// Reads every flag into options. Prints one line and returns false on the first bad one.
static bool parse_arguments(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *flag = argv[i];
        const flag_type *known =
            std::find_if(std::begin(flags), std::end(flags),
                         [flag](const flag_type &f) { return std::strcmp(f.name, flag) == 0; });
        if (known == std::end(flags)) {
            Q_print_for_user(stderr, "ostrand-capture: unknown argument '%s' (see --help)\n",
                             Q_printable_argument(flag).c_str());
            return false;
        }
        // A value that looks like the next flag means this one's value was left out.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            Q_print_for_user(stderr, "ostrand-capture: %s needs a value\n", flag);
            return false;
        }
        if (!known->parse(flag, argv[++i])) return false;
    }
    if (options.every != 0 && options.frame_dir == nullptr && options.gif_path == nullptr) {
        Q_print_for_user(stderr, "ostrand-capture: --every needs --dir or --gif\n");
        return false;
    }
    if (options.every == 0) options.every = 1;
    if (options.gif_delay != 0 && options.gif_path == nullptr) {
        Q_print_for_user(stderr, "ostrand-capture: --gif-delay needs --gif\n");
        return false;
    }
    if (options.gif_delay == 0) options.gif_delay = default_gif_delay;
    // Without --frames the run makes one frame, without --size the window has the client
    // area that the program's window has on a desktop.
    if (options.run.frames == 0) options.run.frames = 1;
    if (options.run.client_width == 0)
        Q_framed_client_size(&Q_program_window, &options.run.client_width,
                             &options.run.client_height);
    std::string error;
    if (!Q_finish_run_settings(&options.run, &error)) {
        Q_print_for_user(stderr, "ostrand-capture: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Ends the progress bar's line, so that whatever follows starts a line of its own.
static void finish_progress_line(void) {
    if (run.showing_progress && run.progress_shown >= 0) std::fputc('\n', stderr);
    run.showing_progress = false;
}

// Prints one line about an output that could not be written; the caller exits with 1.
static int output_failure(const char *path, const char *reason) {
    finish_progress_line();
    Q_print_for_user(stderr, "ostrand-capture: cannot write '%s': %s\n",
                     Q_printable_argument(path, std::string_view::npos).c_str(), reason);
    return 1;
}

static int output_failure(const std::string &message) {
    finish_progress_line();
    Q_print_for_user(stderr, "ostrand-capture: %s\n",
                     Q_printable_argument(message, std::string_view::npos).c_str());
    return 1;
}

// Opens or creates every output before the run, so that a bad path fails at once rather
// than after a long run. Returns 0 or the exit code.
static int prepare_outputs(void) {
    if (options.state_path) {
        // Binary, so that every platform writes the same bytes: lines end in "\n" alone.
        run.state_file = std::fopen(options.state_path, "wb");
        if (run.state_file == nullptr)
            return output_failure(options.state_path, std::strerror(errno));
        std::fputs(state_header, run.state_file);
    }
    if (options.frame_dir) {
        std::error_code error;
        std::filesystem::create_directories(options.frame_dir, error);
        if (!std::filesystem::is_directory(options.frame_dir, error))
            return output_failure(options.frame_dir, "cannot create the directory");
    }
    if (options.png_path) {
        // Appending writes nothing to a file that is there already.
        std::FILE *probe = std::fopen(options.png_path, "ab");
        if (probe == nullptr) return output_failure(options.png_path, std::strerror(errno));
        std::fclose(probe);
    }
    if constexpr (gif_available) {
        std::string error;
        if (options.gif_path && !begin_gif_animation(options.gif_path, options.run.client_width,
                                                     options.run.client_height,
                                                     static_cast<int>(options.gif_delay), &error))
            return output_failure(error);
    }
    return 0;
}

// Writes the current frame's row of the fractal's coefficients; runs just before its paint.
static void write_state_row(void) {
    if (run.state_file == nullptr) return;
    const mandie_type *m = get_mandie();
    std::fprintf(run.state_file,
                 "%ld,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n",
                 run.frame, m->dorvel, m->lumbra, m->quarn, m->tobrel, m->wendix, m->pelko,
                 m->sarnet, m->dorvel_delta, m->lumbra_delta, m->quarn_delta, m->tobrel_delta,
                 m->wendix_delta, m->pelko_delta, m->sarnet_delta);
}

static bool write_window_png(const char *path, std::string *error) {
    int width = 0, height = 0;
    Q_get_client_size(run.window, &width, &height);
    return write_rgb555_png(path, Q_window_pixels(run.window), width, height, error);
}

static void show_progress(void) {
    if (!run.showing_progress) return;
    const int percent = static_cast<int>((run.frame + 1) * 100 / options.run.frames);
    if (percent == run.progress_shown) return;
    run.progress_shown = percent;
    constexpr int bar_width = 40;
    char bar[bar_width + 1];
    const int filled = percent * bar_width / 100;
    for (int i = 0; i < bar_width; ++i) bar[i] = i < filled ? '#' : '.';
    bar[bar_width] = '\0';
    std::fprintf(stderr, "\rostrand-capture: [%s] %3d%%  frame %ld of %ld", bar, percent,
                 run.frame + 1, options.run.frames);
    std::fflush(stderr);
}

// The frame just made: written as the outputs ask. Stops the run with exit code 1 in
// *failure where an output cannot be written.
static bool write_frame_outputs(long frame, void *failure) {
    run.frame = frame;
    if (options.frame_dir && frame % options.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
        const std::string path = (std::filesystem::path(options.frame_dir) / name).string();
        std::string error;
        if (!write_window_png(path.c_str(), &error)) {
            *static_cast<int *>(failure) = output_failure(error);
            return false;
        }
    }
    if constexpr (gif_available) {
        std::string error;
        if (options.gif_path && frame % options.every == 0 &&
            !add_gif_frame(Q_window_pixels(run.window), &error)) {
            *static_cast<int *>(failure) = output_failure(error);
            return false;
        }
    }
    show_progress();
    // The next frame's row is written before its paint.
    run.frame = frame + 1;
    return true;
}

// Makes every frame and writes the pictures. Returns the exit code.
static int capture_frames(void) {
    run.window = Q_create_offscreen_window(options.run.client_width, options.run.client_height);
    Q_seed_scripted_start_up(options.run);
    set_mandie_evaluation(options.evaluation);
    Q_start_window(run.window);

    run.scripted = Q_scripted_run{&options.run, run.window,
                                  Q_scripted_host{Q_handle_waiting_messages, Q_idle_frame}};
    run.scripted.before_paint = write_state_row;
    run.frame = 0;
    int exit_code = 0, failure = 0;
    if (!Q_run_remaining_frames(&run.scripted, write_frame_outputs, &failure, &exit_code)) {
        // The window is gone, so there is nothing left to draw or write.
        return output_failure("the program quit at frame " + std::to_string(run.scripted.frame) +
                              " with code " + std::to_string(exit_code));
    }
    if (failure != 0) return failure;
    finish_progress_line();

    if (options.png_path) {
        std::string error;
        if (!write_window_png(options.png_path, &error)) return output_failure(error);
    }
    if constexpr (gif_available) {
        std::string error;
        if (options.gif_path && !finish_gif_animation(&error)) return output_failure(error);
    }

    // Close as a user would: default handling destroys the window, which stops the program
    // and queues the quit message.
    run.window = nullptr;
    if (!Q_close_scripted_run(&run.scripted, &exit_code)) {
        return output_failure(std::string("the program did not quit when its window closed"));
    }
    return exit_code;
}

// Flushes and closes the CSV; false when any row failed to reach the file.
static bool close_state_file(void) {
    if (run.state_file == nullptr) return true;
    const bool written = std::fflush(run.state_file) == 0 && !std::ferror(run.state_file);
    const bool closed = std::fclose(run.state_file) == 0;
    run.state_file = nullptr;
    return written && closed;
}

int main(int argc, char **argv) {
    // Where no console shows what it says (on Windows), it says it in a box under Ostrand's name.
    Q_set_message_box_caption(Q_program_window.name);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            Q_print_for_user(stdout, "%s", usage_text);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            Q_print_for_user(stdout, "%s", "ostrand-capture " OSTRAND_VERSION "\n");
            return 0;
        }
    }
    if (!parse_arguments(argc, argv)) return 2;
    if (const int failed = prepare_outputs(); failed != 0) return failed;

    run.showing_progress = Q_is_terminal(stderr) && options.run.frames >= progress_bar_min_frames;
    const int exit_code = capture_frames();
    // A run that failed leaves no half-made animation behind.
    if constexpr (gif_available) abandon_gif_animation();
    if (!close_state_file() && exit_code == 0)
        return output_failure(options.state_path, "write error");
    return exit_code;
}
