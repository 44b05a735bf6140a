// Q_host.cpp -- the window host's platform-neutral half: the window procedure that turns
// messages into the program's calls (Q_program.h), and the loop that makes a frame whenever no
// message waits.
#include "Q_host.h"

#include "Q_program.h"

// Handled messages return 0; everything else gets default handling and its result. Pointer
// positions are the lparam's two unsigned 16-bit halves, never sign-extended: a pointer just
// left of the client area arrives as x = 65535.
std::intptr_t WndProc(Q_window *hwnd, unsigned iMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    const int x = static_cast<int>(Q_lparam_low(lParam));
    const int y = static_cast<int>(Q_lparam_high(lParam));

    switch (iMsg) {
        case Q_WM_CREATE:
            initialize(hwnd);
            return 0;
        case Q_WM_SIZE:
            resize_screen(hwnd);
            return 0;
        case Q_WM_LBUTTONDOWN:
            press_mouse_button(0, x, y);
            return 0;
        case Q_WM_RBUTTONDOWN:
            press_mouse_button(1, x, y);
            return 0;
        case Q_WM_LBUTTONUP:
            release_mouse_button(0, x, y);
            return 0;
        case Q_WM_RBUTTONUP:
            release_mouse_button(1, x, y);
            return 0;
        case Q_WM_MOUSEMOVE:
            move_mouse(x, y);
            return 0;
        case Q_WM_PAINT:
            show_graphics(hwnd);
            return 0;
        case Q_WM_KEYDOWN:
            press_key(static_cast<unsigned short>(wParam));
            switch (wParam) {
                case Q_VK_LEFT:
                    press_left_arrow_key();
                    break;
                case Q_VK_UP:
                    press_up_arrow_key();
                    break;
                case Q_VK_RIGHT:
                    press_right_arrow_key();
                    break;
                case Q_VK_DOWN:
                    press_down_arrow_key();
                    break;
                default:
                    break;
            }
            return 0;
        case Q_WM_DESTROY:
            terminate();
            Q_post_quit_message(0);
            return 0;
        default:
            return Q_default_window_procedure(hwnd, iMsg, wParam, lParam);
    }
}

void Q_start_window(Q_window *hwnd) {
    Q_set_window_procedure(hwnd, WndProc);
    Q_send_message(hwnd, Q_WM_CREATE, 0, 0);
}

bool Q_handle_waiting_messages(int *exit_code) {
    Q_message msg;
    while (Q_peek_message(&msg)) {
        if (msg.message == Q_WM_QUIT) {
            *exit_code = static_cast<int>(msg.wparam);
            return false;
        }
        Q_dispatch_message(&msg);
    }
    return true;
}

// The paint is synchronous, so exactly one frame step precedes each idle paint.
void Q_idle_frame(Q_window *hwnd, void (*before_paint)(void)) {
    compute();
    if (before_paint != nullptr) before_paint();
    Q_invalidate_window(hwnd);
    Q_update_window(hwnd);
}

// Never waits: with no message pending it makes the next frame at once.
int Q_run_message_loop(Q_window *hwnd) {
    int exit_code = 0;
    while (Q_handle_waiting_messages(&exit_code)) Q_idle_frame(hwnd);
    return exit_code;
}
