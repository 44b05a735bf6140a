// Q_window_offscreen.cpp -- the headless backend: the client area is a pixel array and the
// only events are the ones posted to the queue.
#include "Q_window_backend.h"

static const Q_window_backend offscreen_backend = {};

Q_window *Q_create_offscreen_window(int client_width, int client_height) {
    return Q_create_window(&offscreen_backend, nullptr, client_width, client_height);
}
