// Q_main_sdl.cpp -- the process entry point where the real window comes from SDL2: the
// program's own start does everything.
#include "Q_window.h"

int main() {
    return Q_run_program();
}
