// Q_main_win32.cpp -- the process entry point on Windows: WinMain hands the backend what
// Windows started the program with, then the program's own start does everything, with the
// command line as the C runtime splits it for main.
#include <windows.h>

#include <cstdlib>

#include "Q_window.h"
#include "Q_window_win32.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*szCmdLine*/,
                   int iCmdShow) {
    Q_win32_set_start_parameters(hInstance, iCmdShow);
    return Q_run_program(__argc, __argv);
}
