// Q_platform_posix.cpp -- the operating-system services of Q_platform.h on POSIX systems.
#include "Q_platform.h"

#include <cstdarg>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE *Q_open_regular_file(const char *path) {
    // Opening a FIFO for reading would wait for a writer; without blocking it returns at once,
    // and fstat then turns it away with every other kind of file that is not a regular one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return nullptr;
    }
    std::FILE *file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

bool Q_is_terminal(std::FILE *stream) {
    return isatty(fileno(stream)) == 1;
}

bool Q_is_regular_file(const char *path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// A terminal, a file or a pipe is where a POSIX program's messages are read: there is no box.
void Q_print_for_user(std::FILE *stream, const char *format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
}

void Q_set_message_box_caption(const char * /*caption*/) {}
