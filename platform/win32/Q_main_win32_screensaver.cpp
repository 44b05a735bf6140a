// Q_main_win32_screensaver.cpp -- the process entry point of a program built as a Windows
// screensaver (a .scr file): WinMain reads what Windows asks for (Q_screensaver_arguments.h)
// and opens the settings dialog, or runs the program's own start over every screen (/s) or in
// Control Panel's preview window (/p HWND), at the frames a second the settings hold.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Q_platform.h"
#include "Q_screensaver_arguments.h"
#include "Q_screensaver_win32.h"
#include "Q_window.h"
#include "Q_window_win32.h"

// The file the process was started from, without its folder: what its messages begin with.
static std::string file_name(HINSTANCE instance) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, sizeof path);
    const std::string file = path;
    const std::size_t slash = file.find_last_of("\\/");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*szCmdLine*/,
                   int iCmdShow) {
    const std::string program = file_name(hInstance);
    const std::string name = Q_screensaver_name(hInstance);
    const Q_screensaver_request request = Q_read_screensaver_arguments(__argc, __argv);
    if (request.action == Q_SCREENSAVER_REFUSED) {
        Q_print_for_user(stderr, "%s: %s\n", program.c_str(), request.error.c_str());
        return 2;
    }
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.window));
    if (request.action == Q_SCREENSAVER_SETTINGS) {
        return Q_run_screensaver_settings(hInstance, IsWindow(window) ? window : nullptr, name);
    }
    if (request.action == Q_SCREENSAVER_PREVIEW && !IsWindow(window)) {
        Q_print_for_user(stderr, "%s: '/p %llu': no such window\n", program.c_str(),
                         static_cast<unsigned long long>(request.window));
        return 2;
    }

    // The screensaver and its preview are the program's own start in the toolkit's display
    // modes for them, the screen's (the screensaver's window) and a window given by its
    // handle, paced as the settings say.
    Q_win32_set_start_parameters(hInstance, iCmdShow);
    const std::string frames_per_second = std::to_string(Q_screensaver_frames_per_second(name));
    const std::string handle = std::to_string(request.window);
    char *show[] = {const_cast<char *>(program.c_str()), const_cast<char *>("--root"),
                    const_cast<char *>("--fps"), const_cast<char *>(frames_per_second.c_str()),
                    nullptr};
    char *preview[] = {const_cast<char *>(program.c_str()),
                       const_cast<char *>("--window-id"),
                       const_cast<char *>(handle.c_str()),
                       const_cast<char *>("--fps"),
                       const_cast<char *>(frames_per_second.c_str()),
                       nullptr};
    if (request.action == Q_SCREENSAVER_SHOW) return Q_run_program(4, show);
    return Q_run_program(5, preview);
}
