// Q_window_x11_none.cpp -- where X's libraries are not built in: the SDL window has no way to
// the screen but SDL's own surface, and drawing into another program's window is refused, as
// a flag this build cannot follow.
#include <cstdio>

#include "Q_window_x11_in_window.h"
#include "Q_window_x11_shm.h"

bool Q_x11_pixel_layout(int, unsigned long, unsigned long, unsigned long, Q_pixel_layout *) {
    return false;
}

Q_x11_shm_presenter *Q_x11_shm_open_window(const char *, unsigned long) {
    return nullptr;
}

bool Q_x11_shm_present(Q_x11_shm_presenter *, const std::uint16_t *, int, int, int, int,
                       const Q_picture_placement *) {
    return false;
}

void Q_x11_shm_expose(Q_x11_shm_presenter *) {}

bool Q_x11_shm_finish(Q_x11_shm_presenter *) {
    return false;
}

void Q_x11_shm_close(Q_x11_shm_presenter *) {}

Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char * /*title*/,
                                 int /*largest_side*/, Q_window_procedure /*procedure*/) {
    std::fprintf(stderr, "%s: %s needs an X display, which this build does not draw on\n",
                 mode.program_name, mode.kind == Q_DISPLAY_SCREENSAVER ? "--root" : "--window-id");
    Q_refuse_display_mode();
    return nullptr;
}
