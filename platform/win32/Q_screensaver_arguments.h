// Q_screensaver_arguments.h -- what Windows asks of a screensaver on its command line: show
// itself (/s), a preview inside a window of Control Panel's (/p HWND), its settings (/c, or
// nothing at all); the dash forms (-s, -p HWND, -c) alike. Plain C++, so that the reading is tested
// apart from Windows.
#pragma once

#include <cstdint>
#include <string>

enum Q_screensaver_action {
    Q_SCREENSAVER_SETTINGS,  // /c [HWND], or no argument: the settings dialog
    Q_SCREENSAVER_SHOW,      // /s: the screensaver itself, over every screen
    Q_SCREENSAVER_PREVIEW,   // /p HWND: the preview, in the window HWND
    Q_SCREENSAVER_REFUSED,   // anything else: nothing shown, exit 2
};

struct Q_screensaver_request {
    Q_screensaver_action action = Q_SCREENSAVER_REFUSED;
    // The preview's parent (/p), or the settings dialog's owner (/c; 0 for none).
    std::uint64_t window = 0;
    // Q_SCREENSAVER_REFUSED: one line naming the argument, without the program's name.
    std::string error;
};

// Reads argv[1..argc-1]. Each action is a slash or a dash and its letter, in either case (/s,
// -S), as Windows' own screensaver library takes them; a window handle follows after a colon
// in the same argument or as the next argument (/p 1234, /p:1234, -P 1234, -c:1234), as
// unsigned decimal. /p needs one, not 0; /c may have one; /s takes nothing more. Any other
// argument, or one more after an action, is refused; the arguments it names are echoed as
// Q_printable_argument makes them.
Q_screensaver_request Q_read_screensaver_arguments(int argc, const char *const *argv);
