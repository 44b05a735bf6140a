// Q_assert.cpp -- reports a failed invariant on stderr and in a message box, then aborts.
#include "Q_assert.h"

#include <cstdio>
#include <cstdlib>

#include "Q_window.h"

void Q_assertion_failed(const char *condition, const char *file, int line) {
    char message[512];
    std::snprintf(message, sizeof message, "Assertion (%s) failed in \"%s\" on line %d\n",
                  condition, file, line);
    std::fputs(message, stderr);
    std::fflush(stderr);
    Q_message_box("Assertion Failure", message);
    std::abort();
}
