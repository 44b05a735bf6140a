// show_interface.cpp -- draws the interface overlay over the fractal in its own world view.
#include "show_interface.h"

#include "Q_graphics_library.h"

void display_interface_graphics(interface_type *the_interface) {
    pushmatrix();
    ortho2(0.0, the_interface->width, 0.0, the_interface->height);
    char_size(the_interface->height * 0.02);
    popmatrix();
}
