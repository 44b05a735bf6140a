// Q_types.h -- the small records shared across the toolkit: 2D and 3D vectors and the
// orientation frame.
#pragma once

struct vector_2D_type {
    float x;
    float y;
};

struct vector_3D_type {
    double x;
    double y;
    double z;
};

// An orthonormal frame; identity: side (1, 0, 0), top (0, 1, 0), front (0, 0, 1).
struct matrix_type {
    vector_3D_type front;
    vector_3D_type side;
    vector_3D_type top;
};
