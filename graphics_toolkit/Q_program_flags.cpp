// Q_program_flags.cpp -- the program's command line: the display mode and the pace.
#include "Q_program_flags.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Q_argument_text.h"
#include "Q_pacer.h"
#include "Q_platform.h"

// The flags' summary, printed by --help after the usage line; each flag it lists is read by
// Q_read_program_flags below.
const char Q_program_flags_help[] =
    "  --fullscreen     the whole screen, in its current mode; Esc ends it\n"
    "  --root           draw into the screensaver's window (XSCREENSAVER_WINDOW), else\n"
    "                   into the root window; 60 frames a second unless --fps says\n"
    "  --window-id ID   draw into the window ID (decimal or 0x hex), also beside --root\n"
    "                   (as a screensaver's settings dialog previews); as --root otherwise\n"
    "  --fps N          show at most N frames a second (1..1000); the animation takes one\n"
    "                   step per frame, so it slows with the pace\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n"
    "The single-dash forms (-root, -window-id ID, ...) are the same flags.\n";

// The screensaver's modes run at this pace unless told otherwise: a screen left alone needs
// no more, and the machine stays cool.
static constexpr int screensaver_frames_per_second = 60;

// Prints one line on stderr, with the flag and value made printable, and returns 2 so that a
// parser can hand the exit code straight back.
static int reject(const Q_display_mode &mode, const char *flag, const char *value,
                  const char *reason) {
    Q_print_for_user(stderr, "%s: bad %s '%s': %s\n", mode.program_name,
                     Q_printable_argument(flag).c_str(), Q_printable_argument(value).c_str(),
                     reason);
    return 2;
}

// Takes only a whole decimal number filling the entire value. "30x" stops at 'x', while " 30" and
// "+30" fail in from_chars; those three are "expected a whole number". "-5", "0" and "99999999999"
// (out of int range) are "must be 1..1000". Returns -1 on success, the caller's code for "go on".
static int parse_frames_per_second(Q_display_mode *mode, const char *flag, const char *text) {
    const std::string_view all(text);
    int value = 0;
    const auto [stop, error] = std::from_chars(all.data(), all.data() + all.size(), value);
    if (all.empty() || stop != all.data() + all.size() || error == std::errc::invalid_argument)
        return reject(*mode, flag, text, "expected a whole number");
    if (error == std::errc::result_out_of_range || value < Q_min_frames_per_second ||
        value > Q_max_frames_per_second)
        return reject(*mode, flag, text, "must be 1..1000");
    mode->frames_per_second = value;
    return -1;
}

// Returns -1 on success. On failure it returns reject's 2.
static int parse_window_id(Q_display_mode *mode, const char *flag, const char *text) {
    if (!Q_parse_window_id(text, &mode->window_id))
        return reject(*mode, flag, text, "expected a window id, in decimal or 0x hex");
    return -1;
}

// kind matters only where sets_kind is true; --fps carries a kind that is never read.
struct flag_type {
    const char *name;  // the double-dash form
    Q_display_kind kind;
    bool sets_kind;
    int (*parse)(Q_display_mode *mode, const char *flag, const char *value);  // null: no value
};

// --help and --version are not listed here: the loop answers them before any lookup.
static const flag_type flags[] = {
    {"--fullscreen", Q_DISPLAY_FULLSCREEN, true, nullptr},
    {"--root", Q_DISPLAY_SCREENSAVER, true, nullptr},
    {"--window-id", Q_DISPLAY_IN_WINDOW, true, parse_window_id},
    {"--fps", Q_DISPLAY_WINDOW, false, parse_frames_per_second},
};

// The flag text names, in either form; null for none.
static const flag_type *find_flag(const char *text) {
    // The single-dash form matches name + 1, the name without its first dash: "-root" equals
    // "--root" + 1.
    if (text[0] != '-') return nullptr;
    for (const flag_type &flag : flags) {
        if (std::strcmp(text, flag.name) == 0 || std::strcmp(text, flag.name + 1) == 0)
            return &flag;
    }
    return nullptr;
}

// Keeps the text after the last '/' or '\': "/usr/bin/ostrand" gives "ostrand". A path that ends
// in a separator, such as "dir/", gives the whole path, and a null or empty argv[0] gives
// "program".
static const char *program_name_of(const char *path) {
    if (path == nullptr || *path == '\0') return "program";
    const char *name = path;
    for (const char *c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') name = c + 1;
    }
    return *name != '\0' ? name : path;
}

int Q_read_program_flags(int argc, char **argv, const char *version, Q_display_mode *mode) {
    *mode = Q_display_mode{};
    mode->program_name = program_name_of(argc > 0 ? argv[0] : nullptr);
    // Kept only to name the earlier flag in the conflict message.
    const char *mode_flag = nullptr;  // the flag that chose the display kind
    bool pace_given = false;
    for (int i = 1; i < argc; ++i) {
        const char *text = argv[i];
        // An earlier bad flag has already returned 2, so --help prints only when every flag before
        // it was good.
        if (std::strcmp(text, "--help") == 0 || std::strcmp(text, "-help") == 0) {
            Q_print_for_user(stdout,
                             "usage: %s [--fullscreen | --root | --window-id ID] [--fps N]\n%s",
                             mode->program_name, Q_program_flags_help);
            return 0;
        }
        if (std::strcmp(text, "--version") == 0 || std::strcmp(text, "-version") == 0) {
            Q_print_for_user(stdout, "%s\n", version);
            return 0;
        }
        const flag_type *flag = find_flag(text);
        if (flag == nullptr) {
            Q_print_for_user(stderr, "%s: unknown argument '%s' (see --help)\n", mode->program_name,
                             Q_printable_argument(text).c_str());
            return 2;
        }
        // Repeating the current kind, such as --root twice, skips the conflict check.
        if (flag->sets_kind && flag->kind != mode->kind) {
            // XScreenSaver's settings dialog previews a screensaver by adding --window-id to
            // the line that holds --root: the window named wins, in either order.
            const bool preview_of_screensaver =
                (flag->kind == Q_DISPLAY_SCREENSAVER && mode->kind == Q_DISPLAY_IN_WINDOW) ||
                (flag->kind == Q_DISPLAY_IN_WINDOW && mode->kind == Q_DISPLAY_SCREENSAVER);
            if (mode_flag != nullptr && !preview_of_screensaver) {
                Q_print_for_user(stderr, "%s: %s cannot go with %s: one way of showing at a time\n",
                                 mode->program_name, Q_printable_argument(text).c_str(), mode_flag);
                return 2;
            }
            // Once the kind is the named window it stays. "--window-id 5 --root" keeps the window,
            // and "--root --window-id 5" switches to it, so the named window wins in either order.
            if (mode->kind != Q_DISPLAY_IN_WINDOW) {
                mode_flag = text;
                mode->kind = flag->kind;
            }
        }
        // "--fps -5" reaches the parser and fails there as out of range. "--fps --help" and
        // "--window-id -root" both fail here for lack of a value.
        if (flag->parse != nullptr) {
            // A value that is the next flag means this one's value was left out.
            if (i + 1 >= argc || find_flag(argv[i + 1]) != nullptr ||
                std::strncmp(argv[i + 1], "--", 2) == 0) {
                Q_print_for_user(stderr, "%s: %s needs a value\n", mode->program_name,
                                 Q_printable_argument(text).c_str());
                return 2;
            }
            // The ++i consumes the value, so the loop does not read it as a flag; a repeated
            // flag's later value overwrites the earlier one.
            const int result = flag->parse(mode, text, argv[++i]);
            if (result >= 0) return result;
            // The parser is compared by its address to learn whether the pace was given.
            if (flag->parse == parse_frames_per_second) pace_given = true;
        }
    }
    // A plain window or fullscreen keeps the pace that Q_display_mode{} gave.
    if (!pace_given && (mode->kind == Q_DISPLAY_SCREENSAVER || mode->kind == Q_DISPLAY_IN_WINDOW))
        mode->frames_per_second = screensaver_frames_per_second;
    return -1;
}
