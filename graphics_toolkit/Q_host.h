// Q_host.h -- the window host: the window procedure that routes messages to the control
// layer, and the message loop that makes one frame whenever no message waits.
#pragma once

#include <cstdint>

#include "Q_window.h"

// Routes one message to the control layer (create, size, buttons, motion, paint, keys,
// destroy); anything else goes to default handling. Pointer positions are the lparam's
// two unsigned 16-bit halves.
std::intptr_t WndProc(Q_window *hwnd, unsigned iMsg, std::uintptr_t wParam, std::intptr_t lParam);

// Attaches WndProc to the window and delivers Q_WM_CREATE: the whole start-up runs here.
void Q_start_window(Q_window *hwnd);

// Routes every waiting message. Returns false once the quit message is taken, with its
// exit code in *exit_code.
bool Q_handle_waiting_messages(int *exit_code);

// One idle pass: compute(), invalidate the window, and paint it at once. A tool that
// records each frame's state passes before_paint, which runs between the two.
void Q_idle_frame(Q_window *hwnd, void (*before_paint)(void) = nullptr);

// Loops until the quit message: all waiting messages first, otherwise one idle pass.
int Q_run_message_loop(Q_window *hwnd);
