// Q_vector_tools.cpp -- helpers for 3D vectors.
#include "Q_vector_tools.h"

void Q_clear_3D(vector_3D_type *v) {
    v->x = 0.0;
    v->y = 0.0;
    v->z = 0.0;
}

vector_3D_type Q_zero_3D_vector(void) {
    return vector_3D_type{0.0, 0.0, 0.0};
}
