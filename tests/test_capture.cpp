// test_capture.cpp -- ostrand-capture run as a program: its flags, exit codes and outputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_image.h"
#ifdef OSTRAND_TEST_GIF
#include "gif_reader.h"
#endif

// Passed to posix_spawn below, so the tool runs with the test's own environment variables.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// exit_code keeps -1 only when the process could not be started; otherwise it holds the exit
// status, or 128 plus the signal number when a signal ended the tool. For example, SIGSEGV (11)
// gives 139, which no test expects.
struct tool_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps PNG and GIF bytes exactly as written. A file that cannot be opened yields an
// empty string, so comparisons fail instead of throwing.
std::string read_file(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file and folder under root, as sorted paths relative to it.
std::vector<std::string> list_tree(const fs::path &root) {
    // Paths are made relative to root so that expected lists do not depend on the random name of
    // the work directory.
    std::vector<std::string> entries;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root))
        entries.push_back(entry.path().lexically_relative(root).string());
    // Sorted because the order of directory iteration is unspecified.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// getline drops each newline, and a trailing newline adds no empty entry: "a\nb\n" gives {"a",
// "b"}.
std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test runs the tool in a fresh directory of its own, so no stray "test.bmp" or earlier
// output can reach it.
class CaptureTool : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ostrand-capture-XXXXXX").string();
        // mkdtemp creates the directory and rewrites the XXXXXX in place, which needs the writable
        // buffer that data() gives. A fatal failure here makes gtest skip the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(work, ignored);
    }

    // Runs the tool (or another build of it) with args in the work directory; stdout and
    // stderr are kept apart.
    tool_result run(const std::vector<std::string> &args,
                    const char *program = OSTRAND_CAPTURE_PATH) {
        // The captured streams live inside work but are removed before run returns. Checks that
        // work is empty, or that list it, therefore see only what the tool itself wrote.
        const fs::path out_path = work / ".stdout", err_path = work / ".stderr";
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        // argv points into the strings held by words, so words must stay alive until posix_spawn
        // returns.
        for (std::string &word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is /dev/null, so a tool that tries to read input gets end of file instead
        // of blocking the test.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child changes into work before exec, so relative output names land there, and the
        // test process keeps its own current directory.
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        pid_t child = 0;
        // posix_spawn, unlike posix_spawnp, does not search PATH, so program must be a path to the
        // executable.
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);

        tool_result result;
        // ADD_FAILURE marks the test failed but lets it go on. The returned result keeps exit code
        // -1, which no expectation accepts.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Decoded only after waitpid has blocked until the child ended.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = read_file(out_path);
        result.err = read_file(err_path);
        fs::remove(out_path);
        fs::remove(err_path);
        return result;
    }

    rgb_image_type read_png(const fs::path &path) {
        rgb_image_type image;
        std::string error;
        // A non-fatal check, so the caller still gets an image; on failure it is a default one,
        // which callers' size checks or size guards reject.
        EXPECT_TRUE(read_png_rgb(path.c_str(), &image, &error)) << error;
        return image;
    }

    // The per-test directory: the tool's working directory and the root of every path the tests
    // inspect.
    fs::path work;
};

struct bad_arguments_case {
    const char *name;
    std::vector<std::string> args;
    // The test only requires the text to appear somewhere in that line.
    std::string named;  // what the one line on stderr must mention
};
// gtest shows a failing parameter through this, by its name rather than as raw bytes.
void PrintTo(const bad_arguments_case &c, std::ostream *os) {
    *os << c.name;
}

class CaptureBadArguments : public CaptureTool,
                            public ::testing::WithParamInterface<bad_arguments_case> {};

TEST_P(CaptureBadArguments, ExitTwoWithOneLineNamingTheArgumentAndWriteNothing) {
    const bad_arguments_case &bad = GetParam();
    std::vector<std::string> args = bad.args;
    // Valid outputs are appended so that a wrongly accepted flag would let the tool write s.csv or
    // p.png, and the emptiness check would catch it.
    args.insert(args.end(), {"--state", "s.csv", "--png", "p.png"});
    const tool_result result = run(args);
    EXPECT_EQ(result.exit_code, 2);
    // Exactly one newline, and the last character being a newline, together mean one complete
    // line. back() also needs err to be non-empty.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.back(), '\n');
    EXPECT_NE(result.err.find(bad.named), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(fs::is_empty(work)) << "outputs were created for a run that never started";
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CaptureBadArguments,
    ::testing::Values(
        // The run's own settings are read, and refused, as every scripted run's are
        // (test_scripted_run.cpp); here, how a refusal reaches the user, as the flag is read
        // and once every flag is.
        bad_arguments_case{
            "SizeTooWide",
            {"--size", "1001x10"},
            "ostrand-capture: bad --size '1001x10': width and height must be 1..1000"},
        bad_arguments_case{"PressPastLastFrame",
                           {"--press", "1,2@5", "--frames", "3"},
                           "ostrand-capture: bad --press '1,2@5': frame out of range (0..2)"},
        bad_arguments_case{"EveryZero", {"--dir", "d", "--every", "0"}, "--every '0'"},
        bad_arguments_case{"EveryWithoutDir", {"--every", "2"}, "--every"},
        bad_arguments_case{"EvaluationUnknown", {"--evaluation", "fast"}, "--evaluation 'fast'"},
        bad_arguments_case{"UnknownFlag", {"--bogus"}, "--bogus"},
        bad_arguments_case{"StrayWord", {"extra"}, "extra"},
        bad_arguments_case{"SizeWithoutValue", {"--frames", "2", "--size"}, "--size"},
        bad_arguments_case{"DirWithoutValue", {"--dir", "--frames", "2"}, "--dir"}),
    [](const auto &info) { return std::string(info.param.name); });

#ifdef OSTRAND_TEST_GIF
// Compiled only with OSTRAND_TEST_GIF. The delays show the accepted range: 1 is refused, and so is
// 65536, one past what 16 bits hold. A trailing unit is refused, as are a delay without --gif and
// an empty file name.
INSTANTIATE_TEST_SUITE_P(
    GifFlags, CaptureBadArguments,
    ::testing::Values(
        bad_arguments_case{
            "GifDelayOne", {"--gif", "a.gif", "--gif-delay", "1"}, "--gif-delay '1'"},
        bad_arguments_case{
            "GifDelayPastSixteenBits", {"--gif", "a.gif", "--gif-delay", "65536"}, "'65536'"},
        bad_arguments_case{
            "GifDelayWithUnit", {"--gif", "a.gif", "--gif-delay", "4cs"}, "--gif-delay '4cs'"},
        bad_arguments_case{"GifDelayWithoutGif", {"--gif-delay", "4"}, "--gif-delay"},
        bad_arguments_case{"GifWithoutName", {"--gif", ""}, "--gif ''"}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

TEST_F(CaptureTool, HelpGoesToStdoutAndSucceeds) {
    const tool_result result = run({"--frames", "0", "--help"});
    EXPECT_EQ(result.exit_code, 0);
    // rfind with position 0 matches only at the start, so the output must begin with the usage
    // line.
    EXPECT_EQ(result.out.rfind("usage: ostrand-capture", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST_F(CaptureTool, VersionIsOneLineOnStdout) {
    // Answered before any other flag is read, as --help is.
    const tool_result result = run({"--frames", "0", "--version"});
    EXPECT_EQ(result.exit_code, 0);
    // OSTRAND_VERSION is joined by string-literal concatenation, so it must expand to a string
    // literal.
    EXPECT_EQ(result.out, "ostrand-capture " OSTRAND_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CaptureTool, WritesStateRowsFramesAndLastPicture) {
    const tool_result result =
        run({"--size", "16x12", "--frames", "3", "--clock", "1234", "--state", "s.csv", "--png",
             "p.png", "--dir", "d", "--every", "1"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    const std::vector<std::string> rows = split_lines(read_file(work / "s.csv"));
    // A header plus one row per frame: 3 frames give 4 lines.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0],
              "frame,dorvel,lumbra,quarn,tobrel,wendix,pelko,sarnet,dorvel_delta,lumbra_delta,"
              "quarn_delta,tobrel_delta,wendix_delta,pelko_delta,sarnet_delta");
    for (int frame = 0; frame < 3; ++frame) {
        const std::string &row = rows[frame + 1];
        // Comparing two characters holds only for one-digit frame numbers: "0,", "1,", "2,".
        EXPECT_EQ(row.substr(0, 2), std::to_string(frame) + ",") << row;
        // 14 commas mean 15 fields: the frame number and fourteen values, matching the header.
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 14) << row;
    }
    // The coefficients walk: consecutive rows differ.
    EXPECT_NE(rows[1].substr(2), rows[2].substr(2));

    std::vector<std::string> frame_files;
    for (const fs::directory_entry &entry : fs::directory_iterator(work / "d"))
        frame_files.push_back(entry.path().filename().string());
    std::sort(frame_files.begin(), frame_files.end());
    // One six-digit, zero-padded name per frame, since --every 1 keeps them all.
    EXPECT_EQ(frame_files, (std::vector<std::string>{"frame-000000.png", "frame-000001.png",
                                                     "frame-000002.png"}));

    // An 8-bit RGB PNG of the client size: header width, height, bit depth 8, colour type 2.
    const std::string png = read_file(work / "p.png");
    // 26 bytes cover the 8-byte signature, the 4-byte chunk length, "IHDR" and the first 10 bytes
    // of its data.
    ASSERT_GE(png.size(), 26u);
    // The signature's first byte is not ASCII, so only bytes 1 to 3 are compared as text.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The explicit length keeps the embedded NULs. The width 16 is 0x10 and the height 12 is 0x0c,
    // each as 4 big-endian bytes, followed by bit depth 8 and colour type 2.
    EXPECT_EQ(png.substr(16, 10), std::string("\0\0\0\x10\0\0\0\x0c\x08\x02", 10));
    const rgb_image_type last = read_png(work / "p.png");
    EXPECT_EQ(last.width, 16);
    EXPECT_EQ(last.height, 12);
    // The --png picture equals the last frame that --dir wrote, frame 2.
    EXPECT_EQ(last.rgb, read_png(work / "d" / "frame-000002.png").rgb);
}

TEST_F(CaptureTool, EveryKeepsFramesThatAreMultiplesOfK) {
    const tool_result result =
        run({"--size", "8x8", "--frames", "6", "--dir", "out/frames", "--every", "2"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> frame_files;
    for (const fs::directory_entry &entry : fs::directory_iterator(work / "out" / "frames"))
        frame_files.push_back(entry.path().filename().string());
    std::sort(frame_files.begin(), frame_files.end());
    EXPECT_EQ(frame_files, (std::vector<std::string>{"frame-000000.png", "frame-000002.png",
                                                     "frame-000004.png"}));
}

TEST_F(CaptureTool, SameClockReplaysTheSameRunAndAnotherClockDoesNot) {
    // Each call uses its own file names in the same work directory, so later captures do not
    // overwrite earlier ones.
    const auto capture = [this](const char *clock, const char *name) {
        const tool_result result =
            run({"--size", "40x30", "--frames", "5", "--clock", clock, "--state",
                 std::string(name) + ".csv", "--png", std::string(name) + ".png"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return std::pair{read_file(work / (std::string(name) + ".csv")),
                         read_file(work / (std::string(name) + ".png"))};
    };
    const auto first = capture("1234", "a");
    const auto again = capture("1234", "b");
    const auto other = capture("5678", "c");
    EXPECT_EQ(first.first, again.first);
    EXPECT_EQ(first.second, again.second);
    // For clock 5678 only the state rows are required to differ; its picture is not compared.
    EXPECT_NE(first.first, other.first);
}

// The scalar evaluation is the reference the program's vectorised one must match, whole run
// long, help screen opened and closed included.
TEST_F(CaptureTool, ScalarAndVectorisedEvaluationDrawTheSameRun) {
    // The CSV comes first, then each frame file as its name followed by its bytes, so a renamed
    // frame also shows as a difference. Only the frame entries are sorted, because directory order
    // is unspecified.
    const auto capture = [this](const char *evaluation) {
        const std::string name = evaluation;
        const tool_result result =
            run({"--size", "120x90", "--frames", "40", "--clock", "4321", "--evaluation",
                 evaluation, "--press", "10,5@10", "--press", "20,62@25", "--dir", name, "--every",
                 "3", "--state", name + ".csv"});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        std::vector<std::string> files{read_file(work / (name + ".csv"))};
        for (const auto &entry : fs::directory_iterator(work / name))
            files.push_back(entry.path().filename().string() + read_file(entry.path()));
        std::sort(files.begin() + 1, files.end());
        return files;
    };
    const std::vector<std::string> vectorised = capture("vectorised");
    // One CSV plus 14 frames: multiples of 3 from 0 to 39 over 40 frames.
    EXPECT_EQ(vectorised.size(), 1u + 14u);
    EXPECT_EQ(capture("scalar"), vectorised);
}

#ifdef OSTRAND_TEST_GIF
// The animation holds exactly the pictures --dir writes in the same run, in their order, in
// the same colours, each for the delay asked, looping for ever. The press opens the help
// screen, so the last frames are one colour and the first many.
TEST_F(CaptureTool, GifHoldsExactlyTheFramesOfTheRun) {
    const tool_result result =
        run({"--size", "120x90", "--frames", "15", "--clock", "4321", "--every", "4", "--press",
             "10,5@9", "--dir", "d", "--gif", "a.gif", "--gif-delay", "7"});
    // ASSERT, because a failed run leaves nothing worth inspecting.
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> frame_names{"frame-000000.png", "frame-000004.png",
                                               "frame-000008.png", "frame-000012.png"};
    std::vector<std::string> expected_files{"a.gif", "d"};
    for (const std::string &name : frame_names) expected_files.push_back("d/" + name);
    // The exact tree also proves the captured stream files and any temporary animation file are
    // gone.
    EXPECT_EQ(list_tree(work), expected_files) << "no temporary file may be left";

    gif_animation_read_type gif;
    std::string error;
    ASSERT_TRUE(read_gif_animation((work / "a.gif").c_str(), &gif, &error)) << error;
    EXPECT_EQ(gif.width, 120);
    EXPECT_EQ(gif.height, 90);
    EXPECT_EQ(gif.loop_count, 0);
    EXPECT_EQ(gif.delays, std::vector<int>(frame_names.size(), 7));
    ASSERT_EQ(gif.frames.size(), frame_names.size());
    for (std::size_t i = 0; i < frame_names.size(); ++i)
        EXPECT_TRUE(gif.frames[i].rgb == read_png(work / "d" / frame_names[i]).rgb)
            << frame_names[i];

    // Without --gif-delay: 4 hundredths; without --frames, the one frame.
    ASSERT_EQ(run({"--size", "8x8", "--gif", "b.gif"}).exit_code, 0);
    gif_animation_read_type single;
    ASSERT_TRUE(read_gif_animation((work / "b.gif").c_str(), &single, &error)) << error;
    EXPECT_EQ(single.delays, std::vector<int>{4});
}

// Where a build has no giflib, --gif and --gif-delay are refused before anything is written,
// and everything else still works.
TEST_F(CaptureTool, BuildWithoutGiflibRefusesGifAndCapturesTheRest) {
    // Each literal is copied into a std::string so that "ostrand-capture: " + flag concatenates.
    // The value "4" serves as a file name for --gif and as a delay for --gif-delay.
    for (const std::string flag : {"--gif", "--gif-delay"}) {
        const tool_result refused =
            run({"--size", "8x8", flag, "4", "--png", "p.png"}, OSTRAND_CAPTURE_WITHOUT_GIF_PATH);
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_EQ(refused.err, "ostrand-capture: " + flag + " is not available in this build\n");
        // Checked on each pass: a refusal creates neither a file named 4 nor p.png.
        EXPECT_TRUE(fs::is_empty(work));
    }
    const tool_result captured =
        run({"--size", "8x8", "--png", "p.png"}, OSTRAND_CAPTURE_WITHOUT_GIF_PATH);
    EXPECT_EQ(captured.exit_code, 0) << captured.err;
    EXPECT_EQ(read_png(work / "p.png").width, 8);
}
#endif

TEST_F(CaptureTool, PressOnTheInfoSpotOpensTheHelpPanelInBlack) {
    // The help panel spans client pixels 45..855 across and 90..855 down in a 900 x 900
    // window; in the running palette everything the overlay draws is black.
    const auto capture = [this](std::vector<std::string> extra, const char *name) {
        std::vector<std::string> args{"--size",  "900x900", "--frames", "2",
                                      "--clock", "77",      "--png",    name};
        args.insert(args.end(), extra.begin(), extra.end());
        const tool_result result = run(args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return read_png(work / name);
    };
    // The same clock and size without a press give the reference picture; the press comes at frame
    // 1 of 2.
    const rgb_image_type plain = capture({}, "plain.png");
    const rgb_image_type help = capture({"--press", "100,50@1"}, "help.png");
    ASSERT_EQ(plain.rgb.size(), 900u * 900u * 3u);
    ASSERT_EQ(help.rgb.size(), plain.rgb.size());

    long bright_inside = 0, lit_inside_help = 0, differing_outside = 0;
    for (int y = 0; y < 900; ++y) {
        for (int x = 0; x < 900; ++x) {
            // Row-major with 3 bytes per pixel: (x 1, y 0) starts at byte 3, and (0, 1) at byte
            // 2700.
            const std::size_t at = (static_cast<std::size_t>(y) * 900 + x) * 3;
            const bool lit_plain = plain.rgb[at] | plain.rgb[at + 1] | plain.rgb[at + 2];
            const bool lit_help = help.rgb[at] | help.rgb[at + 1] | help.rgb[at + 2];
            // Both regions keep 5 pixels clear of the panel's edges (45..855, 90..855), so the
            // border band is judged by neither check.
            const bool well_inside = x >= 50 && x < 850 && y >= 95 && y < 850;
            const bool well_outside = x < 40 || x >= 860 || y < 85 || y >= 860;
            if (well_inside) {
                bright_inside += lit_plain;
                lit_inside_help += lit_help;
            } else if (well_outside) {
                // Outside the panel, every channel must match byte for byte, not just be lit or
                // dark alike.
                differing_outside += plain.rgb[at] != help.rgb[at] ||
                                     plain.rgb[at + 1] != help.rgb[at + 1] ||
                                     plain.rgb[at + 2] != help.rgb[at + 2];
            }
        }
    }
    EXPECT_GT(bright_inside, 1000) << "the fractal should light the panel's area without it";
    EXPECT_EQ(lit_inside_help, 0);
    EXPECT_EQ(differing_outside, 0) << "the press should change only the panel";
}

// Events of one frame act in the order given. CANCEL does something only with the help panel
// up: the info spot then CANCEL at one frame leaves the panel closed, CANCEL then the info
// spot leaves it open (892 x 866: the panel spans 44..847 across and 86..822 down).
TEST_F(CaptureTool, EventsOfOneFrameKeepTheirOrder) {
    // Each event is a press and a release at one point, all at frame 1, so only their order within
    // that frame differs between the two runs.
    const std::vector<std::string> info = {"--press", "100,50@1", "--release", "100,50@1"};
    // 140,762 lies inside the panel bounds given above for this window size.
    const std::vector<std::string> cancel = {"--press", "140,762@1", "--release", "140,762@1"};
    const auto lit_inside_panel = [this](const std::vector<std::string> &first,
                                         const std::vector<std::string> &second) {
        std::vector<std::string> args{"--size",  "892x866", "--frames", "4",
                                      "--clock", "77",      "--png",    "last.png"};
        args.insert(args.end(), first.begin(), first.end());
        args.insert(args.end(), second.begin(), second.end());
        const tool_result result = run(args);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        const rgb_image_type image = read_png(work / "last.png");
        long lit = 0;
        // The counted area, 50..839 across and 95..814 down, stays inside the panel bounds with a
        // margin.
        for (int y = 95; y < 815; ++y) {
            for (int x = 50; x < 840; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * 892 + x) * 3;
                // The size guard keeps an image that failed to load from being indexed past its
                // end.
                lit += image.rgb.size() > at + 2 &&
                       (image.rgb[at] | image.rgb[at + 1] | image.rgb[at + 2]) != 0;
            }
        }
        return lit;
    };
    EXPECT_GT(lit_inside_panel(info, cancel), 1000) << "opened and closed: the fractal shows";
    EXPECT_EQ(lit_inside_panel(cancel, info), 0) << "closed (nothing) and opened: the panel";
}

struct unwritable_case {
    const char *name;
    std::vector<std::string> args;
    std::string named;
    // Folders listed here are created before the run, so a name the tool wants as a file can
    // already be a directory.
    std::vector<std::string> folders_before{};          // made in the work folder first
    std::vector<std::string> left_after{"plain-file"};  // all the work folder then holds
};
void PrintTo(const unwritable_case &c, std::ostream *os) {
    *os << c.name;
}

class CaptureUnwritableOutput : public CaptureTool,
                                public ::testing::WithParamInterface<unwritable_case> {};

TEST_P(CaptureUnwritableOutput, ExitOneWithOneLineAndNothingHalfWritten) {
    // plain-file gives DirIsAFile an existing file to aim at and lets every case check that it
    // stays unchanged.
    std::ofstream(work / "plain-file") << "x";
    for (const std::string &folder : GetParam().folders_before)
        fs::create_directories(work / folder);
    // A device written to is never removed or replaced, even after a failed write: the same
    // kind of file with the same device number afterwards.
    std::vector<std::pair<std::string, struct stat>> devices;
    for (const std::string &arg : GetParam().args) {
        // Only arguments starting with /dev/ are treated as devices, and each must exist before
        // the run.
        if (arg.rfind("/dev/", 0) != 0) continue;
        struct stat before {};
        ASSERT_EQ(stat(arg.c_str(), &before), 0) << arg;
        devices.emplace_back(arg, before);
    }
    const tool_result result = run(GetParam().args);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // The exact listing shows nothing half-written remains. For example, PngInMissingFolder must
    // leave only plain-file and must not create missing.
    EXPECT_EQ(list_tree(work), GetParam().left_after);
    EXPECT_EQ(read_file(work / "plain-file"), "x");
    for (const auto &[device, before] : devices) {
        struct stat after {};
        ASSERT_EQ(stat(device.c_str(), &after), 0) << device << " is gone";
        // The file type bits and st_rdev are compared, so a regular file left in the device's
        // place would fail both checks.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << device;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << device;
    }
}

// "." is the work directory itself, and the message quotes it. Writes to /dev/full fail with
// ENOSPC, which exercises a failure after opening succeeds.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CaptureUnwritableOutput,
    ::testing::Values(
        unwritable_case{
            "PngInMissingFolder", {"--size", "8x8", "--png", "missing/p.png"}, "missing/p.png"},
        unwritable_case{"StateIsAFolder", {"--size", "8x8", "--state", "."}, "'.'"},
        unwritable_case{"DirIsAFile", {"--size", "8x8", "--dir", "plain-file"}, "plain-file"},
        unwritable_case{"PngOnFullDevice", {"--size", "8x8", "--png", "/dev/full"}, "/dev/full"},
        unwritable_case{
            "StateOnFullDevice", {"--size", "8x8", "--state", "/dev/full"}, "/dev/full"}),
    [](const auto &info) { return std::string(info.param.name); });

#ifdef OSTRAND_TEST_GIF
// In GifOfARunThatFails, d/frame-000002.png already exists as a directory, so the third frame
// cannot be written. Frames 0 and 1 and that directory stay, and the one error line names the
// frame.
INSTANTIATE_TEST_SUITE_P(
    GifOutputs, CaptureUnwritableOutput,
    ::testing::Values(
        unwritable_case{
            "GifInMissingFolder", {"--size", "8x8", "--gif", "missing/a.gif"}, "missing/a.gif"},
        unwritable_case{"GifIsAFolder", {"--size", "8x8", "--gif", "."}, "'.'"},
        unwritable_case{"GifOnFullDevice",
                        {"--size", "8x8", "--frames", "3", "--gif", "/dev/full"},
                        "/dev/full"},
        // The run stops at a frame it cannot write: the animation begun over plain-file is
        // dropped, and plain-file keeps what it held.
        unwritable_case{
            "GifOfARunThatFails",
            {"--size", "8x8", "--frames", "4", "--dir", "d", "--gif", "plain-file"},
            "frame-000002.png",
            {"d/frame-000002.png"},
            {"d", "d/frame-000000.png", "d/frame-000001.png", "d/frame-000002.png", "plain-file"}}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

}  // namespace
