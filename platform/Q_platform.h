// Q_platform.h -- the few operating-system services that the toolkit, the program and its
// tools need beyond the C++ standard library. One implementation file per operating system:
// Q_platform_posix.cpp (Linux, the browser's POSIX layer) and Q_platform_win32.cpp.
#pragma once

#include <cstdio>

// Opens path for binary reading only if it names a regular file; null for a missing or
// unreadable path and for anything else (a directory, a FIFO, a device). Never waits for a
// writer, whatever path names.
std::FILE *Q_open_regular_file(const char *path);

// True when stream is connected to a terminal (a console), where a progress bar can be drawn.
bool Q_is_terminal(std::FILE *stream);

// True when path names a regular file (after following links); false for a missing path and
// for a directory, FIFO or device.
bool Q_is_regular_file(const char *path);

// ---- What the program says to the person who started it: its help, its one-line errors ----

// printf's checks on a format and its arguments, as the C library that formats them has them.
#ifdef __MINGW_PRINTF_FORMAT
#define Q_PRINTF_LIKE(text, first) __attribute__((format(__MINGW_PRINTF_FORMAT, text, first)))
#else
#define Q_PRINTF_LIKE(text, first) __attribute__((format(printf, text, first)))
#endif

// Prints what format and its arguments make (whole lines: a help text, one line naming a bad
// argument) where the person who started the program can read it: on stream (stdout for what
// was asked for, stderr for an error) wherever that leads somewhere, a terminal, a file or a
// pipe, so that scripts and tests read it there. On Windows a window program started from
// Explorer or a command prompt has no such stream: there the text goes to the console of the
// program that started it, else into a box captioned as Q_set_message_box_caption says, else
// nowhere. Every message of that kind takes this one way.
void Q_print_for_user(std::FILE *stream, const char *format, ...) Q_PRINTF_LIKE(2, 3);

// The caption of that box, the program's name (kept, not copied). Until one is set no box is
// shown: a screensaver shows none, as Windows starts it with only the arguments it knows.
void Q_set_message_box_caption(const char *caption);

// ---- The same on every system (Q_platform.cpp) ----

// The processor clock as start-up reads it to seed the program's randomizer (std::clock()),
// or the clock handed in instead (Q_set_start_up_clock), so that a run can be replayed: the
// capture tool's --clock, the page's ?clock= in the browser (or else the time the page took
// to start).
unsigned long Q_start_up_clock(void);

// Makes Q_start_up_clock answer clock_value from now on.
void Q_set_start_up_clock(unsigned long clock_value);
