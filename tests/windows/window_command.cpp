// window_command.cpp -- minimizes or restores another program's window as its title bar's
// buttons and the taskbar do (WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE), then waits until
// the window is minimized, or no longer, for up to 10 s.
// Usage: window_command.exe TITLE minimize|restore. Exit 0 once the window is as asked; 1 when
// it is not within the 10 s or no window has the title; 2 for a wrong usage.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    const bool minimize = argc == 3 && std::strcmp(argv[2], "minimize") == 0;
    if (argc != 3 || (!minimize && std::strcmp(argv[2], "restore") != 0)) {
        std::fprintf(stderr, "usage: window_command.exe TITLE minimize|restore\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::printf("no window titled '%s'\n", argv[1]);
        return 1;
    }
    PostMessageA(window, WM_SYSCOMMAND, minimize ? SC_MINIMIZE : SC_RESTORE, 0);
    for (int waited = 0; waited < 10000; waited += 50) {
        if ((IsIconic(window) != 0) == minimize) return 0;
        Sleep(50);
    }
    std::printf("the window is %sminimized after 10 s\n", minimize ? "not " : "still ");
    return 1;
}
