// test_robustness.cpp -- the whole program against hostile input: every kind of "test.bmp" in
// the working directory at start-up, and every assertion of the system, ending the process
// with its whole message on stderr and in the "Assertion Failure" box.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "control.h"
#include "ostrand.h"

namespace {

// The k-th word of the matrix files written here: spread over all 32 bits, signs included.
std::int32_t word(int k) {
    return static_cast<std::int32_t>(0x9E3779B9u * static_cast<std::uint32_t>(k + 1));
}

// The first `bytes` bytes of the endless run of words, little-endian.
std::vector<char> word_bytes(std::size_t bytes) {
    std::vector<char> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto w = static_cast<std::uint32_t>(word(static_cast<int>(i / 4)));
        out[i] = static_cast<char>((w >> (8 * (i % 4))) & 0xFF);
    }
    return out;
}

bool write_file(const std::string &path, const std::vector<char> &bytes, mode_t mode = 0644) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    return written == bytes.size() && chmod(path.c_str(), mode) == 0;
}

// What "test.bmp" is in the working directory at start-up.
struct hostile_case {
    const char *name;
    std::function<bool(const std::string &path)> make;  // false: could not be set up
    int elements_read;                                  // matrix elements the file fills
    bool as_other_user;  // run start-up as a user who is not the file's owner nor root
};

void PrintTo(const hostile_case &c, std::ostream *os) {
    *os << c.name;
}

auto file_of(std::size_t bytes) {
    return [bytes](const std::string &path) { return write_file(path, word_bytes(bytes)); };
}

const hostile_case hostile_cases[] = {
    {"Missing", [](const std::string &) { return true; }, 0, false},
    {"Empty", file_of(0), 0, false},
    {"OneByte", file_of(1), 0, false},
    {"TwoBytes", file_of(2), 0, false},
    {"ThreeBytes", file_of(3), 0, false},
    {"FortyBytes", file_of(40), 10, false},
    {"FourHundredBytes", file_of(400), 100, false},
    {"FourHundredAndOneBytes", file_of(401), 100, false},
    {"TenMegabytes", file_of(10 << 20), 100, false},
    {"Directory", [](const std::string &path) { return mkdir(path.c_str(), 0755) == 0; }, 0, false},
    {"Fifo", [](const std::string &path) { return mkfifo(path.c_str(), 0644) == 0; }, 0, false},
    {"DanglingSymbolicLink",
     [](const std::string &path) { return symlink("no-such-file.bmp", path.c_str()) == 0; }, 0,
     false},
    {"WithoutReadPermission",
     [](const std::string &path) { return write_file(path, word_bytes(400), 0); }, 0, true},
};

// What the child that ran start-up reports through its pipe.
struct start_up_report {
    int outcome;  // 0 ran; 1 the file was readable after all; 2 the user could not be changed
    int matrix[10][10];
};

// Turns this process into the user "nobody"; false where there is no such user or the
// switch is refused.
bool become_nobody(void) {
    const passwd *nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    return setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}

class HostileMatrixFile : public ::testing::TestWithParam<hostile_case> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrand-robustness-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        ASSERT_EQ(chmod(directory.c_str(), 0755), 0);  // another user may work in it too
    }
    void TearDown() override {
        const std::string file = directory + "/test.bmp";
        if (unlink(file.c_str()) != 0) rmdir(file.c_str());
        rmdir(directory.c_str());
    }
    std::string directory;
};

// Start-up runs in a child in the case's directory, with an alarm: a read that waits ends the
// child instead of hanging the test. The child starts the whole program on a small offscreen
// window, paints, makes one frame and reports the matrix.
TEST_P(HostileMatrixFile, StartUpCompletesAtOnceWithTheMatrixTheFileHolds) {
    const hostile_case &c = GetParam();
    ASSERT_TRUE(c.make(directory + "/test.bmp")) << std::strerror(errno);
    if (c.as_other_user && geteuid() == 0 && getpwnam("nobody") == nullptr) {
        GTEST_SKIP() << "running as root and there is no user 'nobody' to drop to";
    }

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(channel[0]);
        alarm(10);
        start_up_report report{};
        if (chdir(directory.c_str()) != 0) _exit(3);
        if (c.as_other_user && geteuid() == 0 && !become_nobody()) {
            report.outcome = 2;
        } else if (c.as_other_user && access("test.bmp", R_OK) == 0) {
            report.outcome = 1;
        } else {
            Q_window *window = Q_create_offscreen_window(32, 24);
            Q_set_start_up_clock(1234);
            Q_start_window(window);
            Q_show_window(window);
            Q_invalidate_window(window);
            Q_update_window(window);
            Q_idle_frame(window);
            std::memcpy(report.matrix, *get_source_image(), sizeof report.matrix);
        }
        const bool sent = write(channel[1], &report, sizeof report) == sizeof report;
        _exit(sent ? 0 : 5);
    }
    close(channel[1]);

    start_up_report report{};
    std::size_t received = 0;
    while (received < sizeof report) {
        const ssize_t n = read(channel[0], reinterpret_cast<char *>(&report) + received,
                               sizeof report - received);
        if (n <= 0) break;
        received += static_cast<std::size_t>(n);
    }
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        << "start-up was still running after 10 seconds";
    ASSERT_TRUE(WIFEXITED(status)) << "start-up ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: could not enter the directory, 5: no report";
    ASSERT_EQ(received, sizeof report);
    if (report.outcome == 1) {
        GTEST_SKIP() << "the file stays readable to this user (a capability overrides its mode)";
    }
    if (report.outcome == 2) GTEST_SKIP() << "running as root and not allowed to become 'nobody'";

    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(report.matrix[k / 10][k % 10], k < c.elements_read ? word(k) : 0)
            << "element " << k / 10 << ", " << k % 10;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileMatrixFile, ::testing::ValuesIn(hostile_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every assertion of the system, each brought about through the calls a program makes. The
// message box shows the same text as stderr, under its caption; the test's box prints both.
struct assertion_case {
    const char *name;
    void (*bring_about)(void);
    const char *condition;
    const char *file;
};

void PrintTo(const assertion_case &c, std::ostream *os) {
    *os << c.name;
}

void start_graphics(void) {
    ginit(Q_create_offscreen_window(16, 12));
}

// Start-up of the whole program on a client area of the given size.
template <int width, int height>
void start_program(void) {
    Q_start_window(Q_create_offscreen_window(width, height));
}

const assertion_case assertion_cases[] = {
    {"ColorBelowZero",
     [] {
         start_graphics();
         color(-1);
     },
     "index >= 0", "Q_graphics_library"},
    {"ColorAbove255",
     [] {
         start_graphics();
         color(256);
     },
     "index <= 255", "Q_graphics_library"},
    {"PushPastTheTopLevel",
     [] {
         start_graphics();
         for (int i = 0; i < MAX_WORLD_VIEWS; ++i) pushmatrix();
     },
     "view < MAX_WORLD_VIEWS", "Q_graphics_library"},
    {"PopBelowLevelZero",
     [] {
         start_graphics();
         popmatrix();
     },
     "view > -1", "Q_graphics_library"},
    {"WindowTooWide", start_program<1001, 10>, "mandie.x_resolution <= MaxMandieResolution",
     "ostrand"},
    {"WindowTooTall", start_program<10, 1001>, "mandie.y_resolution <= MaxMandieResolution",
     "ostrand"},
    {"WindowTooWideAndTooTall", start_program<1001, 1001>,
     "mandie.x_resolution <= MaxMandieResolution", "ostrand"},
};

std::string escape_for_regex(const std::string &text) {
    std::string out;
    for (const char ch : text) {
        if (std::strchr("\\^$.|?*+()[]{}", ch) != nullptr) out += '\\';
        out += ch;
    }
    return out;
}

void print_message_box(const char *caption, const char *text) {
    std::fprintf(stderr, "[%s] %s", caption, text);
}

class Assertion : public ::testing::TestWithParam<assertion_case> {};

TEST_P(Assertion, EndsTheProcessWithTheWholeMessageOnStderrAndInTheBox) {
    const assertion_case &c = GetParam();
    const std::string message = "Assertion \\(" + escape_for_regex(c.condition) +
                                "\\) failed in \"" + c.file + "\" on line [0-9]+\n";
    EXPECT_DEATH(
        {
            Q_set_message_box_handler(print_message_box);
            c.bring_about();
        },
        "^" + message + "\\[Assertion Failure\\] " + message + "$");
}

INSTANTIATE_TEST_SUITE_P(All, Assertion, ::testing::ValuesIn(assertion_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
