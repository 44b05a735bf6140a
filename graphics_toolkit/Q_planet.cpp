// Q_planet.cpp -- the planet record's file-level state. It is static, so nothing outside this
// file can reach it, and nothing in the file reads or writes it: it stays zero. A program that
// builds terrain on the toolkit keeps records of its own, of the types in Q_planet.h.
#include "Q_planet.h"

[[maybe_unused]] static planet_type planet;
[[maybe_unused]] static vector_3D_type view_position;
[[maybe_unused]] static matrix_type view_orientation;
