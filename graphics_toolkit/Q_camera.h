// Q_camera.h -- the camera record and the screen extents it is set up with.
#pragma once

#include "Q_orientation.h"
#include "Q_types.h"

struct view_plane_type {
    vector_3D_type top_left_corner;
    vector_3D_type top_right_corner;
    vector_3D_type bottom_left_corner;
    vector_3D_type bottom_right_corner;
};

struct camera_type {
    int aiming_towards_origin;
    int aiming_perpendicular_to_origin;
    float size;
    vector_3D_type position;
    vector_3D_type velocity;
    orientation_type orientation;
    view_plane_type view_plane;
};

// Sets up the camera facing back along its front axis and takes the graphics window size.
// Runs after ginit.
void Q_initialize_camera(void);

// Read-only views, for tests.
const camera_type *Q_get_camera(void);
void Q_get_camera_screen(int *x_max, int *y_max, int *x_mid, int *y_mid);
float Q_get_camera_field_of_view(void);
