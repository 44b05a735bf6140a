// Q_randomizer.cpp -- uniform floats in [0, 1) from the C standard's sample generator.
#include "Q_randomizer.h"

#include <cstdint>

// The generator's state; never reseeded, so every run walks the same one sequence.
static std::uint32_t next_random = 1;

int Q_rand(void) {
    next_random = next_random * 1103515245u + 12345u;
    return static_cast<int>((next_random / 65536u) % 32768u);
}

// The seed picks how far into the sequence the run starts, not which sequence.
void Q_initialize_randomizer(unsigned long initial_seed) {
    const unsigned long times = (initial_seed % 10000ul) / 10ul;
    for (unsigned long i = 0; i < times; ++i) Q_random();
}

// The modulus is 32756, not 32768: the top twelve values of Q_rand wrap to 0..11.
float Q_random(void) {
    const int r = Q_rand();
    return static_cast<float>((r % 32756) * (1.0 / 32756));
}
