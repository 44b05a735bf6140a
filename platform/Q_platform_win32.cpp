// Q_platform_win32.cpp -- the operating-system services of Q_platform.h on Windows.
#include "Q_platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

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
