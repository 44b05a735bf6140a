// Q_window_x11_in_window_none.cpp -- drawing into another program's window where X's libraries
// are not built in: refused, as a flag this build cannot follow.
#include <cstdio>

#include "Q_window_x11_in_window.h"

Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char * /*title*/,
                                 int /*largest_side*/, Q_window_procedure /*procedure*/) {
    std::fprintf(stderr, "%s: %s needs an X display, which this build does not draw on\n",
                 mode.program_name, mode.kind == Q_DISPLAY_ROOT ? "--root" : "--window-id");
    Q_refuse_display_mode();
    return nullptr;
}
