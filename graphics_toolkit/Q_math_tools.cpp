// Q_math_tools.cpp -- sine and cosine tables over one turn, a hundred steps each.
#include "Q_math_tools.h"

#include <cmath>

static int math_tools_initialized = 0;
static double fast_sine[Q_FAST_TRIG_SIZE];
static double fast_cosine[Q_FAST_TRIG_SIZE];

void Q_initialize_math_tools(void) {
    math_tools_initialized = 1;
    for (int i = 0; i < Q_FAST_TRIG_SIZE; ++i) {
        // The turn is 6.2831852 as written, a little short of 2 pi.
        const double angle = i * 0.01 * 6.2831852;
        fast_sine[i] = std::sin(angle);
        fast_cosine[i] = std::cos(angle);
    }
}

double Q_fast_sine(int i) {
    return fast_sine[i];
}
double Q_fast_cosine(int i) {
    return fast_cosine[i];
}
