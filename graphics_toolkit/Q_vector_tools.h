// Q_vector_tools.h -- helpers for 3D vectors.
#pragma once

#include "Q_types.h"

// Sets all three components to 0.0.
void Q_clear_3D(vector_3D_type *v);
// Returns (0, 0, 0).
vector_3D_type Q_zero_3D_vector(void);
