// control.h -- the control layer: the calls the window host makes, and the fixed order in
// which the program's modules are started, stepped, drawn and stopped.
#pragma once

#include "Q_program.h"

// The calls the window host makes are the toolkit's (Q_program.h); this layer defines them:
// initialize starts the debug log, randomizer, graphics, camera, fractal, interface and mouse
// in that order; compute ages the mouse status, refreshes the button states and steps the
// fractal; show_graphics paints the fractal and the overlay and presents them; a press of
// either button dispatches the selection under the pointer; keys and resizing change nothing;
// terminate closes the debug log and releases the graphics library.
