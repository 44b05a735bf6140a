// interface.h -- the interface overlay's model: the record with its 33 screen buttons,
// their layout, their states under the mouse, the hit test and the screen switches.
#pragma once

#include "interface_types.h"

void initialize_interface(void);
void compute_button_states(int x, int y, int mouse_status);
// The selection code at a press: the index of the button hit, or 0.
int compute_interface(int x, int y);
void switch_help_graphics(int on_off_switch);
int get_help_graphics_on_off_status(void);
int get_file_IO_action(int *file_number);
void switch_file_graphics(int on_off_switch);
void forward_help_screen(void);
void rewind_help_screen(void);
void switch_title(int on_off_switch);
// Draws the overlay over the fractal.
void show_interface(void);

// Read-only view, for tools and tests.
const interface_type *get_interface(void);
