// assertion_box.cpp -- a failed assertion in a Windows program: a colour index outside the
// table is chosen, as a fault in the program would choose it, either with the window up or
// during start-up, inside the window's creation (WM_CREATE), before it shows. The report
// goes to stderr and into a message box captioned "Assertion Failure"; once the box is
// dismissed, the process aborts. Driven by assertion_box_under_wine.sh.
// Usage: assertion_box [start-up]
#include <cstring>

#include "Q_graphics_library.h"
#include "Q_program.h"
#include "Q_window.h"

namespace {

// Starts up as a program does, inside the creation, and chooses the colour there.
std::intptr_t failing_at_start_up(Q_window *window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
    if (message == Q_WM_CREATE) {
        ginit(window);
        color(256);
        return 0;  // not reached
    }
    return Q_default_window_procedure(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char **argv) {
    const bool at_start_up = argc > 1 && std::strcmp(argv[1], "start-up") == 0;
    Q_window *window = Q_create_main_window(
        &Q_program_window, at_start_up ? failing_at_start_up : Q_default_window_procedure);
    if (window == nullptr) return 1;
    Q_show_window(window);
    ginit(window);
    color(256);
    return 0;  // not reached: the assertion ends the process
}
