// Q_main.cpp -- the program's start, the same on every platform: opens the real window the
// program describes, with the program starting up inside its creation, shows and paints it
// once, then runs the message loop until the window is closed. The platform's own entry
// point (main, WinMain) calls Q_run_program.
#include <csignal>

#include "Q_host.h"
#include "Q_program.h"
#include "Q_window.h"

// SIGINT and SIGTERM close the window the ordinary way, so the program stops as it does
// when its close box is clicked and exits 0. A second one ends the process at once, should
// the first never be heeded.
static void close_on_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    Q_request_close();
}

static void idle_frame(Q_window *hwnd) {
    Q_idle_frame(hwnd);
}

int Q_run_program(int /*argc*/, char ** /*argv*/) {
    std::signal(SIGINT, close_on_signal);
    std::signal(SIGTERM, close_on_signal);

    // WndProc receives Q_WM_CREATE inside the creation: the whole start-up runs there.
    Q_window *hwnd = Q_create_main_window(&Q_program_window, WndProc);
    if (hwnd == nullptr) return 1;  // the reason is already on stderr

    Q_show_window(hwnd);
    Q_invalidate_window(hwnd);
    Q_update_window(hwnd);
    const int exit_code = Q_run_main_loop(hwnd, {Q_handle_waiting_messages, idle_frame});
    Q_shutdown_platform();
    return exit_code;
}
