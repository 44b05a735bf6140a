// Q_planet.h -- the planet record, for programs that build terrain: declared, no operations.
#pragma once

#include "Q_types.h"

struct ground_details_type {
    int res;
    float spread;
    float bit_size;
    float scatter_value;
};

constexpr int Q_PLANET_GRID = 40;

struct planet_type {
    vector_3D_type center;
    double radius;
    double mass;
    double air_friction;
    double ground_friction;
    double ground_bounce;
    ground_details_type ground_details;
    int style;
    vector_3D_type vertex[Q_PLANET_GRID][Q_PLANET_GRID];
};
