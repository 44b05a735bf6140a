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

// ---- The same on every system (Q_platform.cpp) ----

// The processor clock as start-up reads it to seed the program's randomizer (std::clock()),
// or the clock handed in instead (Q_set_start_up_clock), so that a run can be replayed: the
// capture tool's --clock, the page's ?clock= in the browser (or else the time the page took
// to start).
unsigned long Q_start_up_clock(void);

// Makes Q_start_up_clock answer clock_value from now on.
void Q_set_start_up_clock(unsigned long clock_value);
