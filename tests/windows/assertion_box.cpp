// assertion_box.cpp -- a failed assertion in a Windows program with its window up: a colour
// index outside the table is chosen, as a fault in the program would choose it. The report
// goes to stderr and into a message box captioned "Assertion Failure"; once the box is
// dismissed, the process aborts. Driven by assertion_box_under_wine.sh.
#include "Q_graphics_library.h"
#include "Q_program.h"
#include "Q_window.h"

int main() {
    Q_window *window = Q_create_main_window(&Q_program_window, Q_default_window_procedure);
    if (window == nullptr) return 1;
    Q_show_window(window);
    ginit(window);
    color(256);
    return 0;  // not reached: the assertion ends the process
}
