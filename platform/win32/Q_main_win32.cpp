// Q_main_win32.cpp -- the process entry point on Windows: WinMain hands the backend what
// Windows started the program with and names the box its messages show in where no console
// takes them, then the program's own start does everything, with the command line as the C
// runtime splits it for main.
#include <windows.h>

#include <cstdlib>

#include "Q_platform.h"
#include "Q_program.h"
#include "Q_window.h"
#include "Q_window_win32.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*szCmdLine*/,
                   int iCmdShow) {
    Q_win32_set_start_parameters(hInstance, iCmdShow);
    // Started from Explorer or a command prompt, a window program has no stream to print its
    // help or errors on: they go into a box under the program's name where no console takes
    // them (Q_print_for_user).
    Q_set_message_box_caption(Q_program_window.name ? Q_program_window.name
                                                    : Q_program_window.title);
    return Q_run_program(__argc, __argv);
}
