// without_streams.cpp -- starts a program the way Explorer or a command prompt starts a window
// program, with no standard streams, and prints what a person would read of it: started from a
// console of this process's own, the console's text; started with no console, the caption and
// text of the box it shows (then its OK is pressed), or that it showed none. Then the program's
// exit code. Every wait has a deadline of 30 s; a program still running then is ended.
// Usage: without_streams.exe console|no-console PROGRAM [ARGUMENT]...
// Prints lines "console: TEXT", "box: CAPTION: TEXT" or "no box", then "exit CODE"; exits 0
// when it could start the program and see it end, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD deadline_ms = 30000;

struct found_box {
    DWORD process;
    HWND box;
};

BOOL CALLBACK take_box_of_process(HWND hwnd, LPARAM lparam) {
    auto *found = reinterpret_cast<found_box *>(lparam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    char class_name[16] = {};
    GetClassNameA(hwnd, class_name, sizeof class_name);
    if (process != found->process || std::strcmp(class_name, "#32770") != 0 ||
        !IsWindowVisible(hwnd)) {
        return TRUE;
    }
    found->box = hwnd;
    return FALSE;
}

// The text of a box's static controls (the icon's is empty), one after the other.
BOOL CALLBACK add_static_text(HWND hwnd, LPARAM lparam) {
    char class_name[16] = {}, text[4096] = {};
    GetClassNameA(hwnd, class_name, sizeof class_name);
    if (_stricmp(class_name, "Static") == 0 && GetWindowTextA(hwnd, text, sizeof text) > 0)
        *reinterpret_cast<std::string *>(lparam) += text;
    return TRUE;
}

// One line of text from many: line breaks shown as " | ".
std::string on_one_line(const std::string &text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? std::string(" | ") : std::string(1, c);
    }
    return line;
}

// The console's rows up to its cursor, each without its trailing blanks, the empty ones left
// out.
void print_console_text(void) {
    HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
        std::printf("console: (unreadable, error %lu)\n", GetLastError());
        return;
    }
    const int width = info.dwSize.X;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::string text(static_cast<std::size_t>(width), ' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterA(console, text.data(), static_cast<DWORD>(width), COORD{0, row},
                                    &read);
        text.resize(read);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
        if (!text.empty()) std::printf("console: %s\n", text.c_str());
    }
    CloseHandle(console);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3 || (std::strcmp(argv[1], "console") != 0 && std::strcmp(argv[1], "no-console"))) {
        std::fprintf(stderr,
                     "usage: without_streams.exe console|no-console PROGRAM [ARGUMENT]...\n");
        return 1;
    }
    const bool from_console = std::strcmp(argv[1], "console") == 0;
    std::string command_line;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) command_line += ' ';
        command_line += std::string("\"") + argv[i] + "\"";
    }
    // What this process prints goes on its own stdout, kept before its console changes.
    std::fflush(stdout);
    FreeConsole();
    if (from_console && !AllocConsole()) {
        std::printf("no console could be made (error %lu)\n", GetLastError());
        return 1;
    }
    // No standard handles at all, as a window program gets them from Explorer; no console for
    // the program but the one it may find through this process.
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE,
                        from_console ? 0 : DETACHED_PROCESS, nullptr, nullptr, &start, &process)) {
        std::printf("cannot start %s (error %lu)\n", argv[2], GetLastError());
        return 1;
    }

    bool ended = false;
    const DWORD started = GetTickCount();
    if (from_console) {
        ended = WaitForSingleObject(process.hProcess, deadline_ms) == WAIT_OBJECT_0;
        print_console_text();
    } else {
        // A box of the program's, or its end, whichever comes first.
        found_box found = {process.dwProcessId, nullptr};
        while (GetTickCount() - started < deadline_ms) {
            if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
                ended = true;
                break;
            }
            EnumWindows(take_box_of_process, reinterpret_cast<LPARAM>(&found));
            if (found.box != nullptr) break;
        }
        if (found.box != nullptr) {
            char caption[256] = {};
            GetWindowTextA(found.box, caption, sizeof caption);
            std::string text;
            EnumChildWindows(found.box, add_static_text, reinterpret_cast<LPARAM>(&text));
            std::printf("box: %s: %s\n", caption, on_one_line(text).c_str());
            PostMessageA(found.box, WM_COMMAND, IDOK, 0);
            ended = WaitForSingleObject(process.hProcess, deadline_ms) == WAIT_OBJECT_0;
        } else if (ended) {
            std::printf("no box\n");
        }
    }
    if (!ended) {
        std::printf("still running after %lu s: ended\n", deadline_ms / 1000);
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("exit %lu\n", code);
    return 0;
}
