// Q_main_plain.cpp -- the process entry point wherever a process starts at main (SDL2 on
// Linux, the browser, where the page calls main once the program is loaded): the program's
// own start does everything. In the browser its loop then runs from the animation frames,
// so main does not return.
#include "Q_window.h"

int main(int argc, char **argv) {
    return Q_run_program(argc, argv);
}
