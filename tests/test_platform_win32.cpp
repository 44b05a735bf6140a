// test_platform_win32.cpp -- the operating-system services on Windows: only regular files
// open, in binary and without waiting (not directories, devices or pipes), and only a console
// counts as a terminal, though the C library calls the NUL device one too.
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>

#include "Q_platform.h"

namespace {

namespace fs = std::filesystem;

class WindowsPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("ostrand-platform-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) directory = candidate;
        }
        ASSERT_FALSE(directory.empty());
    }
    void TearDown() override {
        if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
        std::error_code ignored;
        if (!directory.empty()) fs::remove_all(directory, ignored);
    }
    // A named pipe with one instance waiting for a client that would never write to it.
    std::string listening_pipe() {
        const std::string name = "\\\\.\\pipe\\ostrand-test-" + std::to_string(random());
        pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                                4096, 0, nullptr);
        EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
        return name;
    }
    std::random_device random;
    fs::path directory;
    HANDLE pipe = INVALID_HANDLE_VALUE;
};

// Runs what on another thread; should it still run after ten seconds, the test process ends
// with a failure instead of hanging.
template <typename Result, typename Work>
Result within_ten_seconds(const char *what, Work work) {
    auto future = std::async(std::launch::async, work);
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "%s still waits after 10 s\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
    return future.get();
}

TEST_F(WindowsPlatform, RegularFileOpensForBinaryReading) {
    // Carriage returns and a Ctrl-Z, which a text-mode read would change or stop at.
    const std::string bytes("a\r\nb\n\x1a\x00z", 8);
    const fs::path file = directory / "matrix.bmp";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));

    EXPECT_TRUE(Q_is_regular_file(file.string().c_str()));
    std::FILE *stream = Q_open_regular_file(file.string().c_str());
    ASSERT_NE(stream, nullptr);
    char read_back[16] = {};
    EXPECT_EQ(std::fread(read_back, 1, sizeof read_back, stream), bytes.size());
    EXPECT_EQ(std::string(read_back, bytes.size()), bytes);
    EXPECT_EQ(std::fclose(stream), 0);
    // Closing released the file: it can be removed at once.
    EXPECT_TRUE(fs::remove(file));
}

TEST_F(WindowsPlatform, NamesThatAreNotRegularFilesNeitherOpenNorWait) {
    const fs::path subdirectory = directory / "directory.bmp";
    ASSERT_TRUE(fs::create_directory(subdirectory));
    const std::string pipe_name = listening_pipe();
    const std::string names[] = {
        (directory / "missing.bmp").string(),
        subdirectory.string(),
        pipe_name,
        "NUL",
        "CON",
        (directory / "missing" / "test.bmp").string(),
    };
    for (const std::string &name : names) {
        EXPECT_FALSE(Q_is_regular_file(name.c_str())) << name;
        std::FILE *stream =
            within_ten_seconds<std::FILE *>("opening a name that is not a regular file",
                                            [&name] { return Q_open_regular_file(name.c_str()); });
        EXPECT_EQ(stream, nullptr) << name;
        if (stream) std::fclose(stream);
    }
}

TEST_F(WindowsPlatform, OnlyAConsoleIsATerminal) {
    const fs::path file = directory / "progress.txt";
    std::FILE *regular = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(regular, nullptr);
    EXPECT_FALSE(Q_is_terminal(regular));
    std::fclose(regular);

    std::FILE *null_device = std::fopen("NUL", "w");
    ASSERT_NE(null_device, nullptr);
    EXPECT_FALSE(Q_is_terminal(null_device)) << "NUL is a character device, not a console";
    std::fclose(null_device);

    // The process's console, where it has one that answers as a console does (Wine gives a
    // program started on a terminal one; started with pipes, it gives none that does).
    std::FILE *console = std::fopen("CONOUT$", "r+");  // a console answers modes to a reader
    DWORD mode = 0;
    if (console == nullptr ||
        !GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(console))), &mode)) {
        if (console) std::fclose(console);
        GTEST_SKIP() << "the process has no console (run it from a terminal)";
    }
    EXPECT_TRUE(Q_is_terminal(console));
    std::fclose(console);
}

}  // namespace
