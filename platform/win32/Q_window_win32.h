// Q_window_win32.h -- what the Win32 backend takes from the process entry point
// (Q_main_win32.cpp). Its real window is reached through Q_window.h alone.
#pragma once

#include <windows.h>

// Keeps the instance that the window class is registered for and the show command that the
// window is first shown with. Without it the backend uses the process's own module and
// shows the window plainly (SW_SHOWDEFAULT).
void Q_win32_set_start_parameters(HINSTANCE instance, int show_command);
