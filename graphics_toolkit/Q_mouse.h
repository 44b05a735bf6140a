// Q_mouse.h -- mouse state between frames: position, last press and release, and a status
// that tells a fresh press or release from a button merely held or up.
#pragma once

#include "Q_types.h"

struct mouse_type {
    int button_status;        // 0 up, 1 pressed since the last frame step, 2 held, 3 released since
    vector_2D_type position;  // client pixels, y downward
    vector_2D_type click;     // position at the last press
    vector_2D_type unclick;   // position at the last release
};

void Q_initialize_mouse(void);
void Q_set_mouse_position(int mouse_x, int mouse_y);
void Q_set_mouse_down(void);
void Q_set_mouse_up(void);
// Ages the status once per frame step: a press becomes held, a release becomes up.
void Q_compute_mouse(void);
int Q_get_mouse_button_status(void);

// Read-only view, for tests.
const mouse_type *Q_get_mouse(void);
