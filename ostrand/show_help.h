// show_help.h -- draws the fifteen-page help screen.
#pragma once

#include "interface_types.h"

void show_help_text(interface_type *the_interface);
