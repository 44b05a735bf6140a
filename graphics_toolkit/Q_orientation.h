// Q_orientation.h -- orientation frames and their rotation.
#pragma once

#include "Q_types.h"

struct orientation_type {
    double yaw;
    double pitch;
    double roll;
    double yaw_delta;
    double pitch_delta;
    double roll_delta;
    matrix_type matrix;
};

// Overwrites the frame with the identity frame.
void initialize_orientation(matrix_type *matrix);
// Turns the frame about its front axis by amount degrees; top turns toward side.
void Q_roll(matrix_type *matrix, double amount);
