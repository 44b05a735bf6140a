// Q_mouse.cpp -- mouse state between frames. Both buttons share one status.
#include "Q_mouse.h"

static mouse_type mouse;

void Q_initialize_mouse(void) {
    mouse.button_status = 0;
    mouse.position = {0.0f, 0.0f};
    mouse.click = mouse.position;
    mouse.unclick = mouse.position;
}

void Q_set_mouse_position(int mouse_x, int mouse_y) {
    mouse.position.x = static_cast<float>(mouse_x);
    mouse.position.y = static_cast<float>(mouse_y);
}

void Q_set_mouse_down(void) {
    mouse.button_status = 1;
    mouse.click = mouse.position;
}

void Q_set_mouse_up(void) {
    mouse.button_status = 3;
    mouse.unclick = mouse.position;
}

// A press lasts until the next frame step and then counts as held; a release likewise
// becomes up. One step never moves a status twice.
void Q_compute_mouse(void) {
    if (mouse.button_status == 1) {
        mouse.button_status = 2;
    } else if (mouse.button_status == 3) {
        mouse.button_status = 0;
    }
}

int Q_get_mouse_button_status(void) {
    return mouse.button_status;
}

const mouse_type *Q_get_mouse(void) {
    return &mouse;
}
