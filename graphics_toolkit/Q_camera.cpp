// Q_camera.cpp -- the camera record, set up once at start-up; nothing reads it afterwards.
#include "Q_camera.h"

#include "Q_graphics_library.h"

static camera_type camera;
static int screen_x_max, screen_y_max;
static int screen_x_mid, screen_y_mid;
// Declared for the 3D views this toolkit also serves; this program never sets them.
[[maybe_unused]] static vector_3D_type direction_from_center, perpendicular_vector;
[[maybe_unused]] static float distance_from_surface;
static float field_of_view;  // degrees, strictly between 0 and 180

void Q_initialize_camera(void) {
    camera.position = {0.0, 0.0, 0.0};
    camera.velocity = {0.0, 0.0, 0.0};
    camera.orientation.yaw_delta = 0.0;
    camera.orientation.pitch_delta = 0.0;
    camera.orientation.roll_delta = 0.0;
    camera.aiming_towards_origin = 0;
    camera.aiming_perpendicular_to_origin = 0;
    camera.size = 20.0f;
    field_of_view = 60.0f;
    initialize_orientation(&camera.orientation.matrix);
    Q_roll(&camera.orientation.matrix, 180.0);
    get_graphics_window_size(&screen_x_max, &screen_y_max);
    screen_x_mid = screen_x_max / 2;
    screen_y_mid = screen_y_max / 2;
}

const camera_type *Q_get_camera(void) {
    return &camera;
}

void Q_get_camera_screen(int *x_max, int *y_max, int *x_mid, int *y_mid) {
    *x_max = screen_x_max;
    *y_max = screen_y_max;
    *x_mid = screen_x_mid;
    *y_mid = screen_y_mid;
}

float Q_get_camera_field_of_view(void) {
    return field_of_view;
}
