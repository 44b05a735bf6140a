// take_activation.cpp -- another program taking over the screen: opens a window of its own,
// makes it the foreground window and keeps it up for SECONDS (default 5), handling its
// messages. For screensaver_under_wine.sh: a screensaver ends when it loses activation.
#include <windows.h>

#include <cstdlib>

static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

int main(int argc, char **argv) {
    const DWORD milliseconds = static_cast<DWORD>((argc > 1 ? std::atof(argv[1]) : 5.0) * 1000);
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "Taking activation";
    RegisterClassA(&window_class);
    HWND hwnd =
        CreateWindowA("Taking activation", "Taking activation", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      10, 10, 200, 100, nullptr, nullptr, window_class.hInstance, nullptr);
    if (hwnd == nullptr) return 1;
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return 0;
}
