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

#include "Q_host.h"
#include "Q_platform.h"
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

// The fractal's grid holds at most this many cells a side.
constexpr int max_client_extent = MaxMandieResolution;
// Frame numbers stay within six digits, so frame files always sort by name.
constexpr long max_frames = 1'000'000;
// Pointer positions travel as unsigned 16-bit halves of a message parameter.
constexpr long max_pointer_coordinate = 65535;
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
    "\n"
    "Exit status: 0 done; 1 an output file could not be written; 2 a bad argument.\n";

static const char state_header[] =
    "frame,dorvel,lumbra,quarn,tobrel,wendix,pelko,sarnet,dorvel_delta,lumbra_delta,"
    "quarn_delta,tobrel_delta,wendix_delta,pelko_delta,sarnet_delta\n";

struct pointer_event_type {
    unsigned message;  // Q_WM_LBUTTONDOWN, Q_WM_LBUTTONUP or Q_WM_MOUSEMOVE
    int x, y;
    long frame;
    const char *flag;  // for naming the argument in an error
    const char *text;
};

struct capture_options_type {
    int width = 892;
    int height = 866;
    long frames = 1;
    bool fixed_clock = false;
    std::uint64_t clock_value = 0;           // every platform takes the same range
    std::vector<pointer_event_type> events;  // in command-line order
    const char *png_path = nullptr;
    const char *frame_dir = nullptr;
    const char *gif_path = nullptr;
    long gif_delay = 0;  // 0: not given
    long every = 0;      // 0: not given
    const char *state_path = nullptr;
    mandie_evaluation_type evaluation = MANDIE_VECTORISED_EVALUATION;
};

struct capture_run_type {
    Q_window *window = nullptr;
    long frame = 0;
    std::FILE *state_file = nullptr;
    bool showing_progress = false;
    int progress_shown = -1;  // the last percentage drawn
};

static capture_options_type options;
static capture_run_type run;

// An argument as it can be echoed on one line: control characters become '?'.
static std::string printable(const char *text) {
    std::string shown(text);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return shown;
}

// Prints the one line that names a bad argument; the caller then exits with 2.
static bool reject(const char *flag, const char *value, const char *reason) {
    std::fprintf(stderr, "ostrand-capture: bad %s '%s': %s\n", printable(flag).c_str(),
                 printable(value).c_str(), reason);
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

static bool parse_size(const char *flag, const char *text) {
    const std::string_view all(text);
    const std::size_t cross = all.find('x');
    if (cross == std::string_view::npos) return reject(flag, text, "expected WxH, such as 892x866");
    long width = 0, height = 0;
    const number_parse width_result =
        parse_number(all.substr(0, cross), 1, max_client_extent, &width);
    const number_parse height_result =
        parse_number(all.substr(cross + 1), 1, max_client_extent, &height);
    if (width_result == number_parse::malformed || height_result == number_parse::malformed)
        return reject(flag, text, "expected WxH, such as 892x866");
    if (width_result != number_parse::ok || height_result != number_parse::ok)
        return reject(flag, text, "width and height must be 1..1000");
    options.width = static_cast<int>(width);
    options.height = static_cast<int>(height);
    return true;
}

// A count of frames: --frames N, or the K of --every.
static bool parse_count(const char *flag, const char *text, long *count) {
    switch (parse_number(text, 1, max_frames, count)) {
        case number_parse::ok:
            return true;
        case number_parse::malformed:
            return reject(flag, text, "expected a whole number");
        default:
            return reject(flag, text, "must be 1..1000000");
    }
}

static bool parse_clock(const char *flag, const char *text) {
    const std::string_view all(text);
    const auto [stop, error] =
        std::from_chars(all.data(), all.data() + all.size(), options.clock_value);
    if (all.empty() || error != std::errc() || stop != all.data() + all.size())
        return reject(flag, text, "expected a whole number 0..18446744073709551615");
    options.fixed_clock = true;
    return true;
}

// X,Y@F: the frame is checked against --frames once every flag is read.
static bool parse_pointer_event(const char *flag, const char *text, unsigned message) {
    const std::string_view all(text);
    const std::size_t comma = all.find(',');
    const std::size_t at = all.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma)
        return reject(flag, text, "expected X,Y@F, such as 100,50@1");
    long x = 0, y = 0, frame = 0;
    const number_parse x_result = parse_number(all.substr(0, comma), 0, max_pointer_coordinate, &x);
    const number_parse y_result =
        parse_number(all.substr(comma + 1, at - comma - 1), 0, max_pointer_coordinate, &y);
    const number_parse frame_result = parse_number(all.substr(at + 1), 0, LONG_MAX, &frame);
    if (x_result == number_parse::malformed || y_result == number_parse::malformed ||
        frame_result == number_parse::malformed)
        return reject(flag, text, "expected X,Y@F, such as 100,50@1");
    if (x_result != number_parse::ok || y_result != number_parse::ok)
        return reject(flag, text, "X and Y must be 0..65535");
    if (frame_result != number_parse::ok) return reject(flag, text, "frame out of range");
    options.events.push_back(
        {message, static_cast<int>(x), static_cast<int>(y), frame, flag, text});
    return true;
}

static bool parse_path(const char *flag, const char *text, const char **path) {
    if (*text == '\0') return reject(flag, text, "expected a file name");
    *path = text;
    return true;
}

// --gif FILE, where this build has giflib.
static bool parse_gif(const char *flag, const char *text) {
    if constexpr (!gif_available) {
        std::fprintf(stderr, "ostrand-capture: %s is not available in this build\n", flag);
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
    {"--size", parse_size},
    {"--frames", [](const char *f, const char *v) { return parse_count(f, v, &options.frames); }},
    {"--clock", parse_clock},
    {"--press",
     [](const char *f, const char *v) { return parse_pointer_event(f, v, Q_WM_LBUTTONDOWN); }},
    {"--release",
     [](const char *f, const char *v) { return parse_pointer_event(f, v, Q_WM_LBUTTONUP); }},
    {"--move",
     [](const char *f, const char *v) { return parse_pointer_event(f, v, Q_WM_MOUSEMOVE); }},
    {"--png", [](const char *f, const char *v) { return parse_path(f, v, &options.png_path); }},
    {"--dir", [](const char *f, const char *v) { return parse_path(f, v, &options.frame_dir); }},
    {"--gif", parse_gif},
    {"--gif-delay", parse_gif_delay},
    {"--every", [](const char *f, const char *v) { return parse_count(f, v, &options.every); }},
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
            std::fprintf(stderr, "ostrand-capture: unknown argument '%s' (see --help)\n",
                         printable(flag).c_str());
            return false;
        }
        // A value that looks like the next flag means this one's value was left out.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            std::fprintf(stderr, "ostrand-capture: %s needs a value\n", flag);
            return false;
        }
        if (!known->parse(flag, argv[++i])) return false;
    }
    if (options.every != 0 && options.frame_dir == nullptr && options.gif_path == nullptr) {
        std::fprintf(stderr, "ostrand-capture: --every needs --dir or --gif\n");
        return false;
    }
    if (options.every == 0) options.every = 1;
    if (options.gif_delay != 0 && options.gif_path == nullptr) {
        std::fprintf(stderr, "ostrand-capture: --gif-delay needs --gif\n");
        return false;
    }
    if (options.gif_delay == 0) options.gif_delay = default_gif_delay;
    for (const pointer_event_type &event : options.events) {
        if (event.frame >= options.frames) {
            const std::string reason =
                "frame out of range (0.." + std::to_string(options.frames - 1) + ")";
            return reject(event.flag, event.text, reason.c_str());
        }
    }
    // Each frame's events are posted in one pass; a stable sort keeps their order.
    std::stable_sort(
        options.events.begin(), options.events.end(),
        [](const pointer_event_type &a, const pointer_event_type &b) { return a.frame < b.frame; });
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
    std::fprintf(stderr, "ostrand-capture: cannot write '%s': %s\n", printable(path).c_str(),
                 reason);
    return 1;
}

static int output_failure(const std::string &message) {
    finish_progress_line();
    std::fprintf(stderr, "ostrand-capture: %s\n", printable(message.c_str()).c_str());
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
        if (options.gif_path &&
            !begin_gif_animation(options.gif_path, options.width, options.height,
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
    const int percent = static_cast<int>((run.frame + 1) * 100 / options.frames);
    if (percent == run.progress_shown) return;
    run.progress_shown = percent;
    constexpr int bar_width = 40;
    char bar[bar_width + 1];
    const int filled = percent * bar_width / 100;
    for (int i = 0; i < bar_width; ++i) bar[i] = i < filled ? '#' : '.';
    bar[bar_width] = '\0';
    std::fprintf(stderr, "\rostrand-capture: [%s] %3d%%  frame %ld of %ld", bar, percent,
                 run.frame + 1, options.frames);
    std::fflush(stderr);
}

// Posts frame F's pointer events, in their order, starting from *next_event.
static void post_frame_events(std::size_t *next_event) {
    while (*next_event < options.events.size() && options.events[*next_event].frame == run.frame) {
        const pointer_event_type &event = options.events[*next_event];
        Q_post_message(run.window, event.message, 0, Q_make_point_lparam(event.x, event.y));
        ++*next_event;
    }
}

// Makes every frame and writes the pictures. Returns the exit code.
static int capture_frames(void) {
    run.window = Q_create_offscreen_window(options.width, options.height);
    // Start-up uses only the clock's last four decimal digits (Q_initialize_randomizer), and
    // unsigned long is 32 bits on Windows: handing on just those digits replays the same run
    // from the same --clock everywhere.
    if (options.fixed_clock)
        Q_set_start_up_clock(static_cast<unsigned long>(options.clock_value % 10000));
    set_mandie_evaluation(options.evaluation);
    Q_start_window(run.window);

    std::size_t next_event = 0;
    int exit_code = 0;
    for (run.frame = 0; run.frame < options.frames; ++run.frame) {
        post_frame_events(&next_event);
        if (!Q_handle_waiting_messages(&exit_code)) {
            // The window is gone, so there is nothing left to draw or write.
            return output_failure("the program quit at frame " + std::to_string(run.frame) +
                                  " with code " + std::to_string(exit_code));
        }
        if (run.frame == 0) {
            write_state_row();
            Q_invalidate_window(run.window);
            Q_update_window(run.window);
        } else {
            Q_idle_frame(run.window, write_state_row);
        }
        if (options.frame_dir && run.frame % options.every == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06ld.png", run.frame);
            const std::string path = (std::filesystem::path(options.frame_dir) / name).string();
            std::string error;
            if (!write_window_png(path.c_str(), &error)) return output_failure(error);
        }
        if constexpr (gif_available) {
            std::string error;
            if (options.gif_path && run.frame % options.every == 0 &&
                !add_gif_frame(Q_window_pixels(run.window), &error))
                return output_failure(error);
        }
        show_progress();
    }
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
    Q_post_message(run.window, Q_WM_CLOSE, 0, 0);
    run.window = nullptr;
    if (Q_handle_waiting_messages(&exit_code)) {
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage_text, stdout);
            return 0;
        }
    }
    if (!parse_arguments(argc, argv)) return 2;
    if (const int failed = prepare_outputs(); failed != 0) return failed;

    run.showing_progress = Q_is_terminal(stderr) && options.frames >= progress_bar_min_frames;
    const int exit_code = capture_frames();
    // A run that failed leaves no half-made animation behind.
    if constexpr (gif_available) abandon_gif_animation();
    if (!close_state_file() && exit_code == 0)
        return output_failure(options.state_path, "write error");
    return exit_code;
}
