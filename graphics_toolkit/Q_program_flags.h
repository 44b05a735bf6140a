// Q_program_flags.h -- the flags a program on the toolkit takes when it is started: how its
// window is shown (a window, the whole screen, a screensaver's window or a window given by
// its id) and how many frames a second it shows at most.
#pragma once

#include "Q_window.h"

// The flags' summary, as --help prints it after a usage line.
extern const char Q_program_flags_help[];

// Reads every flag into *mode (program_name is argv[0]'s last component). Returns -1 when
// the program is to run; 0 after printing the help to stdout for --help, or version (the
// program's name and version, Q_program.h) and a newline for --version; 2 after printing
// one line on stderr naming the first bad flag: an unknown one, one without its value, a
// malformed or out-of-range value, or a second way of showing the window beside the first
// (but --window-id beside --root, which shows in the window named, as a screensaver's settings
// dialog asks).
// The screensaver's modes (--root, --window-id) are paced at 60 frames a second unless --fps
// says otherwise. The single-dash forms -root, -window-id, -fullscreen and -fps are the same
// flags, as a screensaver daemon passes them; so are -help and -version.
int Q_read_program_flags(int argc, char **argv, const char *version, Q_display_mode *mode);
