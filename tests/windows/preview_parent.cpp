// preview_parent.cpp -- Control Panel's part in a screensaver preview, played by a test: makes
// a window of its own, starts SCREENSAVER /p with its handle, and checks that the screensaver's
// window inside it fills its client area, then destroys it and times how long the screensaver
// takes to end. Prints what it saw; exit 0 when all held, 1 otherwise.
// Usage: preview_parent.exe SCREENSAVER CLIENT_WIDTH CLIENT_HEIGHT SECONDS_ALLOWED
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static LRESULT CALLBACK parent_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Handles the parent's messages for up to milliseconds.
static void pump(DWORD milliseconds) {
    // Waits on GetTickCount differences, which stay right across the counter's wrap. The do-while
    // handles pending messages at least once even for 0 ms.
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // With no handles to wait on, this only sleeps up to 20 ms or until input arrives, so the
        // loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

// Filled by take_child_of_process: process is the screensaver's id to match, and child stays null
// until a window of that process is found.
struct found_child {
    DWORD process;
    HWND child;
};

// EnumChildWindows calls this for each window below the parent. Returning FALSE stops the walk at
// the first one owned by the screensaver's process.
static BOOL CALLBACK take_child_of_process(HWND hwnd, LPARAM lparam) {
    auto *found = reinterpret_cast<found_child *>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != found->process) return TRUE;
    found->child = hwnd;
    return FALSE;
}

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: preview_parent.exe SCREENSAVER WIDTH HEIGHT SECONDS\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const double allowed = std::atof(argv[4]);

    WNDCLASSA parent_class{};
    parent_class.lpfnWndProc = parent_procedure;
    parent_class.hInstance = GetModuleHandleA(nullptr);
    parent_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    parent_class.lpszClassName = "Preview parent";
    RegisterClassA(&parent_class);
    // AdjustWindowRect grows the client rectangle by the frame and caption, so the parent's client
    // area comes out exactly WIDTH x HEIGHT.
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND parent = CreateWindowA("Preview parent", "Preview parent",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 50, 50,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, parent_class.hInstance, nullptr);
    if (parent == nullptr) {
        std::printf("the parent window could not be made\n");
        return 1;
    }
    // Lets the parent be created and painted before the screensaver is told to draw in it.
    pump(200);

    // The screensaver path is quoted in case it has spaces, and the parent's handle is written in
    // decimal, e.g. "saver.scr" /p 459012.
    std::string command = std::string("\"") + argv[1] + "\" /p " +
                          std::to_string(reinterpret_cast<std::uintptr_t>(parent));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write into the command line, hence the non-const buffer from
    // command.data().
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("%s could not be started (error %lu)\n", command.c_str(), GetLastError());
        return 1;
    }
    std::printf("started: %s\n", command.c_str());

    found_child found = {process.dwProcessId, nullptr};
    // Up to 300 rounds of about 100 ms each, 30 s in all. It stops early once a child is found or
    // the screensaver has already exited.
    for (int waited = 0; found.child == nullptr && waited < 300; ++waited) {  // 30 s at most
        pump(100);
        EnumChildWindows(parent, take_child_of_process, reinterpret_cast<LPARAM>(&found));
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
    }
    bool held = true;
    if (found.child == nullptr) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        std::printf("no window of the screensaver appeared inside the parent (exit code %lu)\n",
                    code);
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    RECT parent_client, child_client, child_place;
    GetClientRect(parent, &parent_client);
    GetClientRect(found.child, &child_client);
    GetWindowRect(found.child, &child_place);
    // Converts both corners of the child's screen rectangle into the parent's client coordinates.
    // A child filling the area then starts at (0, 0).
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&child_place), 2);
    std::printf("parent's client area %ld x %ld; the preview's %ld x %ld at (%ld, %ld)\n",
                parent_client.right, parent_client.bottom, child_client.right, child_client.bottom,
                child_place.left, child_place.top);
    // Client rectangles always start at (0, 0), so right and bottom are the width and height being
    // compared.
    if (child_client.right != parent_client.right || child_client.bottom != parent_client.bottom ||
        child_place.left != 0 || child_place.top != 0) {
        std::printf("the preview does not fill the parent's client area\n");
        held = false;
    }
    if ((GetWindowLongA(found.child, GWL_STYLE) & WS_CHILD) == 0) {
        std::printf("the preview is not a child window\n");
        held = false;
    }
    // A preview must keep running for as long as its parent exists, so ending here fails at once.
    pump(1000);  // a second of frames
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
        std::printf("the screensaver ended while its parent was still there\n");
        return 1;
    }

    // The end time is elapsed counts divided by counts per second: 2,500,000 counts at 10,000,000
    // a second is 0.25 s.
    LARGE_INTEGER frequency, destroyed, ended;
    QueryPerformanceFrequency(&frequency);
    DestroyWindow(parent);
    QueryPerformanceCounter(&destroyed);
    const DWORD wait = WaitForSingleObject(process.hProcess, 30000);
    QueryPerformanceCounter(&ended);
    const double seconds = static_cast<double>(ended.QuadPart - destroyed.QuadPart) /
                           static_cast<double>(frequency.QuadPart);
    if (wait != WAIT_OBJECT_0) {
        std::printf("the screensaver did not end within 30 s of its parent's end\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    // Starts at 1 so that a failed GetExitCodeProcess still counts as a failure.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("the screensaver ended %.2f s after its parent, exit code %lu\n", seconds, code);
    if (code != 0) held = false;
    if (seconds > allowed) {
        std::printf("more than the %.1f s allowed\n", allowed);
        held = false;
    }
    // A missing or misplaced preview, a non-child window, a nonzero exit code or a slow end gives
    // 1.
    return held ? 0 : 1;
}
