// Q_main_win32_screensaver.cpp -- the process entry point of a program built as a Windows
// screensaver (a .scr file): WinMain reads what Windows asks for (Q_screensaver_arguments.h)
// and opens the settings dialog, or runs the program's own start over every screen (/s) or in
// Control Panel's preview window (/p HWND), at the frames a second the settings hold.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Q_screensaver_arguments.h"
#include "Q_screensaver_win32.h"
#include "Q_window.h"
#include "Q_window_win32.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*szCmdLine*/,
                   int iCmdShow) {
    const std::string name = Q_screensaver_name(hInstance);
    const Q_screensaver_request request = Q_read_screensaver_arguments(__argc, __argv);
    if (request.action == Q_SCREENSAVER_REFUSED) {
        std::fprintf(stderr, "%s.scr: %s\n", name.c_str(), request.error.c_str());
        return 2;
    }
    if (request.action == Q_SCREENSAVER_SETTINGS) {
        HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.window));
        return Q_run_screensaver_settings(hInstance, IsWindow(owner) ? owner : nullptr, name);
    }

    // The screensaver and its preview are the program's own start in the toolkit's display
    // modes for them, the screen's (the screensaver's window) and a window given by its
    // handle, paced as the settings say.
    Q_win32_set_start_parameters(hInstance, iCmdShow);
    const std::string frames_per_second = std::to_string(Q_screensaver_frames_per_second(name));
    const std::string window = std::to_string(request.window);
    const std::string program = name + ".scr";
    char *show[] = {const_cast<char *>(program.c_str()), const_cast<char *>("--root"),
                    const_cast<char *>("--fps"), const_cast<char *>(frames_per_second.c_str()),
                    nullptr};
    char *preview[] = {const_cast<char *>(program.c_str()),
                       const_cast<char *>("--window-id"),
                       const_cast<char *>(window.c_str()),
                       const_cast<char *>("--fps"),
                       const_cast<char *>(frames_per_second.c_str()),
                       nullptr};
    if (request.action == Q_SCREENSAVER_SHOW) return Q_run_program(4, show);
    return Q_run_program(5, preview);
}
