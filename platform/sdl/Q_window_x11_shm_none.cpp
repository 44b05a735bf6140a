// Q_window_x11_shm_none.cpp -- the SDL window's X shared-memory path where X's libraries are
// not built in: it never opens, so SDL's window surface takes every present.
#include "Q_window_x11_shm.h"

Q_x11_shm_presenter *Q_x11_shm_open(SDL_Window *) {
    return nullptr;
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
