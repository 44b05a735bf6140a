// test_program_flags.cpp -- the program's flags: every way of showing it and its pace, in
// both forms a screensaver daemon may pass them, every kind of bad flag refused with one
// line naming it, and --help and --version answered without running anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q_program_flags.h"

namespace {

// Outcome of one call to Q_read_program_flags, with both output streams captured as text.
struct run_result {
    // -1 when the program should go on and run, 0 when --help or --version was answered, 2 when a
    // flag was refused.
    int result;
    Q_display_mode mode;
    // Copied while the arguments are still alive, because the mode's pointer refers into them and
    // they are destroyed when read_flags returns.
    std::string program_name;  // the mode's, which points into the arguments, gone afterwards
    std::string out, err;
};

// What --version must print, followed by a newline.
constexpr char version[] = "prog 7.3";

// The arguments are taken by value so that the strings argv points into stay alive for the whole
// call. The argv vector must be filled only after the insert, since inserting can move the strings
// and leave earlier data() pointers dangling.
run_result read_flags(std::vector<std::string> arguments) {
    // A full path as argv[0]: every expected message starts with "prog", so only the last path
    // component names the program.
    arguments.insert(arguments.begin(), "/usr/libexec/somewhere/prog");
    std::vector<char *> argv;
    // No null entry ends argv; the count passed alongside is what bounds it.
    for (std::string &argument : arguments) argv.push_back(argument.data());
    run_result run{};
    // Both captures start before the call and are collected after it, so anything the parser
    // prints in either stream lands in out or err.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.result =
        Q_read_program_flags(static_cast<int>(argv.size()), argv.data(), version, &run.mode);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    run.program_name = run.mode.program_name;
    // Cleared so that the returned mode holds no pointer into the destroyed argument strings.
    run.mode.program_name = nullptr;
    return run;
}

// Each case gives the expected kind, pace and window id. A later mode flag can override an earlier
// one, repeated --fps keeps the last value, and an unpaced window reads as 0 frames per second.
TEST(ProgramFlags, ModesAndPaces) {
    struct good_case {
        std::vector<std::string> arguments;
        Q_display_kind kind;
        int frames_per_second;
        std::uint64_t window_id;
    } const cases[] = {
        {{}, Q_DISPLAY_WINDOW, 0, 0},  // the default: the window, unpaced
        {{"--fps", "30"}, Q_DISPLAY_WINDOW, 30, 0},
        {{"--fullscreen"}, Q_DISPLAY_FULLSCREEN, 0, 0},
        {{"--fullscreen", "--fps", "1000"}, Q_DISPLAY_FULLSCREEN, 1000, 0},
        {{"--root"}, Q_DISPLAY_SCREENSAVER, 60, 0},  // a screensaver is paced unless told
        {{"-root"}, Q_DISPLAY_SCREENSAVER, 60, 0},
        {{"-root", "-fps", "1"}, Q_DISPLAY_SCREENSAVER, 1, 0},
        {{"--fps", "25", "--root"}, Q_DISPLAY_SCREENSAVER, 25, 0},
        {{"--window-id", "0x2a00007"}, Q_DISPLAY_IN_WINDOW, 60, 0x2a00007},
        {{"-window-id", "0X2A"}, Q_DISPLAY_IN_WINDOW, 60, 42},
        {{"--window-id", "44040199"}, Q_DISPLAY_IN_WINDOW, 60, 44040199},
        {{"--window-id", "18446744073709551615"}, Q_DISPLAY_IN_WINDOW, 60, UINT64_MAX},
        {{"--root", "--root"}, Q_DISPLAY_SCREENSAVER, 60, 0},  // the same mode twice is one mode
        // XScreenSaver's dialog previews by adding --window-id to the line with --root.
        {{"--root", "--window-id", "0x1e00003"}, Q_DISPLAY_IN_WINDOW, 60, 0x1e00003},
        {{"-root", "-window-id", "0x1e00003", "-root"}, Q_DISPLAY_IN_WINDOW, 60, 0x1e00003},
        {{"--window-id", "77", "--root", "--fps", "5"}, Q_DISPLAY_IN_WINDOW, 5, 77},
        {{"--fps", "5", "--fps", "9"}, Q_DISPLAY_WINDOW, 9, 0},
    };
    for (const good_case &c : cases) {
        const run_result run = read_flags(c.arguments);
        // Failures are labelled by the first argument only, or "(none)" for the empty case.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        // -1 means the flags were accepted and the program should run; no success case may write
        // to stderr.
        EXPECT_EQ(run.result, -1) << shown;
        EXPECT_EQ(run.err, "") << shown;
        EXPECT_EQ(run.mode.kind, c.kind) << shown;
        EXPECT_EQ(run.mode.frames_per_second, c.frames_per_second) << shown;
        EXPECT_EQ(run.mode.window_id, c.window_id) << shown;
        EXPECT_EQ(run.program_name, "prog");
    }
}

// Every refusal returns 2, leaves stdout empty and writes exactly the expected line. A control
// character in the value is shown as '?', as the escape-sequence case checks.
TEST(ProgramFlags, EveryBadFlagIsOneLineNamingIt) {
    struct bad_case {
        std::vector<std::string> arguments;
        std::string line;
    } const cases[] = {
        {{"--fulscreen"}, "prog: unknown argument '--fulscreen' (see --help)\n"},
        {{"fullscreen"}, "prog: unknown argument 'fullscreen' (see --help)\n"},
        {{"--fps"}, "prog: --fps needs a value\n"},
        {{"--fps", "--root"}, "prog: --fps needs a value\n"},
        {{"-window-id", "-root"}, "prog: -window-id needs a value\n"},
        {{"--fps", "0"}, "prog: bad --fps '0': must be 1..1000\n"},
        {{"--fps", "1001"}, "prog: bad --fps '1001': must be 1..1000\n"},
        {{"--fps", "99999999999999999999"},
         "prog: bad --fps '99999999999999999999': must be 1..1000\n"},
        {{"--fps", "60hz"}, "prog: bad --fps '60hz': expected a whole number\n"},
        {{"--fps", ""}, "prog: bad --fps '': expected a whole number\n"},
        {{"--fps", "-5"}, "prog: bad --fps '-5': must be 1..1000\n"},
        {{"--window-id", "0"},
         "prog: bad --window-id '0': expected a window id, in decimal or 0x hex\n"},
        {{"--window-id", "0x"},
         "prog: bad --window-id '0x': expected a window id, in decimal or 0x hex\n"},
        {{"--window-id", "0x12g"},
         "prog: bad --window-id '0x12g': expected a window id, in decimal or 0x hex\n"},
        {{"--window-id", "18446744073709551616"},
         "prog: bad --window-id '18446744073709551616': expected a window id, in decimal or 0x "
         "hex\n"},
        {{"--fullscreen", "--root"},
         "prog: --root cannot go with --fullscreen: one way of showing at a time\n"},
        {{"--window-id", "5", "--fullscreen"},
         "prog: --fullscreen cannot go with --window-id: one way of showing at a time\n"},
        {{"-root", "--window-id", "5", "-fullscreen"},
         "prog: -fullscreen cannot go with --window-id: one way of showing at a time\n"},
        {{"--fps", "\x1b[2J"}, "prog: bad --fps '?[2J': expected a whole number\n"},
    };
    for (const bad_case &c : cases) {
        const run_result run = read_flags(c.arguments);
        EXPECT_EQ(run.result, 2) << c.line;
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "");
    }
    // A flag of any length is cut short in the line.
    const run_result long_run = read_flags({"--" + std::string(5000, 'x')});
    // With a 5000-character flag, the line must stay under 120 bytes. The only newline must be its
    // last character, so the line is both cut short and kept to a single line.
    EXPECT_EQ(long_run.result, 2);
    EXPECT_LT(long_run.err.size(), 120u);
    EXPECT_EQ(long_run.err.find('\n'), long_run.err.size() - 1);
}

// --help comes after a valid flag and before a bogus one. It returns 0 with an empty stderr, so
// the bogus flag after it is never reported.
TEST(ProgramFlags, HelpListsEveryFlagAndRunsNothing) {
    for (const char *help : {"--help", "-help"}) {
        // Each required piece, including "--window-id ID" and "--fps N", only has to appear
        // somewhere in stdout.
        const run_result run = read_flags({"--fullscreen", help, "--bogus"});
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.err, "");
        for (const char *flag : {"usage: prog", "--fullscreen", "--root", "--window-id ID",
                                 "--fps N", "--help", "--version"}) {
            EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
        }
    }
}

TEST(ProgramFlags, VersionIsOneLineAndRunsNothing) {
    // The program's own line, whatever flags come before or after it; a bad flag before it is
    // still refused.
    for (const std::vector<std::string> &arguments : std::vector<std::vector<std::string>>{
             {"--version"}, {"-version"}, {"--root", "--version", "--bogus"}}) {
        // Each list returns 0 and prints exactly the version line, even when an unknown flag
        // follows --version.
        const run_result run = read_flags(arguments);
        EXPECT_EQ(run.result, 0) << arguments[0];
        EXPECT_EQ(run.out, "prog 7.3\n") << arguments[0];
        EXPECT_EQ(run.err, "") << arguments[0];
    }
    // The bogus flag comes first here, so the flags are read left to right and the refusal wins:
    // it returns 2 and nothing reaches stdout.
    const run_result refused = read_flags({"--bogus", "--version"});
    EXPECT_EQ(refused.result, 2);
    EXPECT_EQ(refused.out, "");
}

}  // namespace
