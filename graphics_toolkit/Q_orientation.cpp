// Q_orientation.cpp -- orientation frames and their rotation about the front axis.
#include "Q_orientation.h"

#include <cmath>

void initialize_orientation(matrix_type *matrix) {
    matrix->side = {1.0, 0.0, 0.0};
    matrix->top = {0.0, 1.0, 0.0};
    matrix->front = {0.0, 0.0, 1.0};
}

// Each new component is computed from the old frame and rounded to float; the frame is not
// renormalised, so many small rolls let its axes drift at float precision.
void Q_roll(matrix_type *matrix, double amount) {
    const double a = amount * 0.017453292519943295;
    const float s = static_cast<float>(std::sin(a));
    const float c = static_cast<float>(std::cos(a));
    const vector_3D_type side = matrix->side;
    const vector_3D_type top = matrix->top;
    matrix->top.x = static_cast<float>(c * top.x + s * side.x);
    matrix->top.y = static_cast<float>(c * top.y + s * side.y);
    matrix->top.z = static_cast<float>(c * top.z + s * side.z);
    matrix->side.x = static_cast<float>(c * side.x - s * top.x);
    matrix->side.y = static_cast<float>(c * side.y - s * top.y);
    matrix->side.z = static_cast<float>(c * side.z - s * top.z);
}
