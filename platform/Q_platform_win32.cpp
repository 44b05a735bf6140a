// Q_platform_win32.cpp -- the operating-system services of Q_platform.h on Windows.
#include "Q_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <string>

// Opens path's object itself, without reading or writing, or INVALID_HANDLE_VALUE. Names of
// devices (NUL, CON, COM1) and pipes open as such, and a link opens its target. Opening never
// waits: a pipe without a free instance fails at once.
static HANDLE open_object(const char *path, DWORD access) {
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A regular file: on a disk (not a device, console or pipe) and not a directory.
static bool is_regular(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(handle, &information) != 0 &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::FILE *Q_open_regular_file(const char *path) {
    // The handle is not inherited by child processes (no security attributes), as a file
    // opened with close-on-exec elsewhere.
    HANDLE handle = open_object(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (!is_regular(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE *file = _fdopen(fd, "rb");
    if (file == nullptr) _close(fd);  // closes the handle too
    return file;
}

bool Q_is_terminal(std::FILE *stream) {
    // The C library calls every character device a terminal, NUL included; only a console
    // answers GetConsoleMode.
    const int fd = _fileno(stream);
    if (fd < 0 || !_isatty(fd)) return false;
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

bool Q_is_regular_file(const char *path) {
    // The attributes turn away a missing path and a directory at once; a device name such as
    // NUL can still pass them, so the object itself is asked what it is.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    HANDLE handle = open_object(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool regular = is_regular(handle);
    CloseHandle(handle);
    return regular;
}

static const char *message_box_caption = nullptr;

void Q_set_message_box_caption(const char *caption) {
    message_box_caption = caption;
}

// A standard handle the process was started with that leads somewhere (a console, a file, a
// pipe, a device), as when a script or a test reads it; a window program started from
// Explorer or a command prompt has none.
static bool leads_somewhere(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

static HANDLE open_console_output(void) {
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// Writes text on the console the process is attached to (a console program's; Wine hands a
// window program its starter's too), else on the console of the program that started it, if
// that has one. A command prompt does not wait for a window program and has shown its prompt
// again already: the text starts on a line of its own.
static bool write_on_console(const std::string &text) {
    bool attached_here = false;
    HANDLE console = open_console_output();
    if (console == INVALID_HANDLE_VALUE && AttachConsole(ATTACH_PARENT_PROCESS)) {
        attached_here = true;
        console = open_console_output();
    }
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        std::string lines = "\r\n";
        for (const char c : text) {
            if (c == '\n') lines += '\r';
            lines += c;
        }
        DWORD count = 0;
        written = WriteConsoleA(console, lines.data(), static_cast<DWORD>(lines.size()), &count,
                                nullptr) != 0;
        CloseHandle(console);
    }
    if (attached_here) FreeConsole();
    return written;
}

void Q_print_for_user(std::FILE *stream, const char *format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const DWORD which = stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    if (leads_somewhere(GetStdHandle(which))) {
        std::vfprintf(stream, format, arguments);
        std::fflush(stream);
        va_end(arguments);
        return;
    }
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    if (write_on_console(text) || message_box_caption == nullptr) return;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    MessageBoxA(nullptr, text.c_str(), message_box_caption,
                MB_OK | MB_SETFOREGROUND | (stream == stdout ? MB_ICONINFORMATION : MB_ICONERROR));
}
