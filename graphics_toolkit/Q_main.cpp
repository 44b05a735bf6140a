// Q_main.cpp -- the program's start, the same on every platform: opens the real window the
// program describes, with the program starting up inside its creation, shows and paints it
// once, then runs the message loop until the window is closed. The platform's own entry
// point (main, WinMain) calls Q_run_program.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Q_host.h"
#include "Q_pacer.h"
#include "Q_program.h"
#include "Q_program_flags.h"
#include "Q_window.h"

// SIGINT and SIGTERM close the window the ordinary way, so the program stops as it does
// when its close box is clicked and exits 0. A second one ends the process at once, should
// the first never be heeded.
static void close_on_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    Q_request_close();
}

// For tests of the real program, which count its frames without a flag of its own: where
// Q_FRAME_LOG names a file, each frame made adds a line to it, the frame's number (0 for the
// first paint) and the microseconds since that first paint.
static std::FILE *frame_log = nullptr;
static long long frames_made = 0;
static std::int64_t first_frame_time = 0;

static void open_frame_log(void) {
    const char *path = std::getenv("Q_FRAME_LOG");
    if (path == nullptr || *path == '\0') return;
    frame_log = std::fopen(path, "w");
    if (frame_log == nullptr) std::perror(path);
}

static void log_frame(void) {
    if (frame_log == nullptr) return;
    const std::int64_t now = Q_steady_clock();
    if (frames_made == 0) first_frame_time = now;
    std::fprintf(frame_log, "%lld %lld\n", frames_made++,
                 static_cast<long long>((now - first_frame_time) / 1000));
    std::fflush(frame_log);
}

static void idle_frame(Q_window *hwnd) {
    Q_idle_frame(hwnd);
    log_frame();
}

int Q_run_program(int argc, char **argv) {
    Q_display_mode mode;
    const int flags_result = Q_read_program_flags(argc, argv, Q_program_version, &mode);
    if (flags_result >= 0) return flags_result;
    Q_set_display_mode(mode);

    std::signal(SIGINT, close_on_signal);
    std::signal(SIGTERM, close_on_signal);

    // WndProc receives Q_WM_CREATE inside the creation: the whole start-up runs there.
    Q_window *hwnd = Q_create_main_window(&Q_program_window, WndProc);
    // The reason is already on stderr; a mode the backend refused was a bad argument.
    if (hwnd == nullptr) return Q_display_mode_was_refused() ? 2 : 1;

    open_frame_log();
    Q_show_window(hwnd);
    Q_invalidate_window(hwnd);
    Q_update_window(hwnd);
    log_frame();
    // The pace counts from the first frame, just shown.
    Q_pacer pacer{};
    if (mode.frames_per_second > 0) Q_start_pacer(&pacer, mode.frames_per_second, Q_steady_clock);
    const int exit_code = Q_run_main_loop(hwnd, {Q_handle_waiting_messages, idle_frame,
                                                 mode.frames_per_second > 0 ? &pacer : nullptr});
    Q_shutdown_platform();
    if (frame_log != nullptr) std::fclose(frame_log);
    return exit_code;
}
