// Q_main_web.cpp -- the entry point in the browser: the page calls main once the program is
// loaded, and the program's own start does everything (its loop then runs from the
// browser's animation frames, so main does not return).
#include "Q_window.h"

int main() {
    return Q_run_program();
}
