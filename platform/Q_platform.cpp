// Q_platform.cpp -- the services of Q_platform.h that are the same on every system.
#include "Q_platform.h"

#include <ctime>

// A start clock the platform was handed; otherwise the processor's own.
static bool start_up_clock_is_given = false;
static unsigned long given_start_up_clock = 0;

unsigned long Q_start_up_clock(void) {
    if (start_up_clock_is_given) return given_start_up_clock;
    return static_cast<unsigned long>(std::clock());
}

void Q_set_start_up_clock(unsigned long clock_value) {
    start_up_clock_is_given = true;
    given_start_up_clock = clock_value;
}
