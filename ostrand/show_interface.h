// show_interface.h -- draws the interface overlay in its own world view.
#pragma once

#include "interface_types.h"

void display_interface_graphics(interface_type *the_interface);
