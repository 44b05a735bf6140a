// Q_planet.cpp -- the planet record's file-level state, kept for programs that build terrain
// on the toolkit. It starts at zero, and nothing in this program reads or writes it.
#include "Q_planet.h"

[[maybe_unused]] static planet_type planet;
[[maybe_unused]] static vector_3D_type view_position;
[[maybe_unused]] static matrix_type view_orientation;
