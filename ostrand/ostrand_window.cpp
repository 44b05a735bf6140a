// ostrand_window.cpp -- the window Ostrand asks the toolkit for: its title, a 900 x 900 frame
// at (100, 100), client areas up to the fractal's largest grid, and the program's name; and its
// version, which the build takes from the CMake project (OSTRAND_VERSION).
#include "Q_program.h"
#include "ostrand_types.h"

const Q_window_description Q_program_window = {
    .title = "Ostrand Fractal Test",
    .x = 100,
    .y = 100,
    .outer_width = 900,
    .outer_height = 900,
    // Every client pixel is a cell of the fractal's grid.
    .max_client_width = MaxMandieResolution,
    .max_client_height = MaxMandieResolution,
    .name = "Ostrand",
};

const char Q_program_version[] = "ostrand " OSTRAND_VERSION;
