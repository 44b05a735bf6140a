// Q_randomizer.h -- the program's one source of randomness: uniform floats in [0, 1).
#pragma once

// The C standard's sample generator, state 1 at start, so every platform draws the same
// sequence: next = next * 1103515245 + 12345; returns (next / 65536) % 32768.
int Q_rand(void);

// Moves the generator (initial_seed % 10000) / 10 draws into its one sequence.
void Q_initialize_randomizer(unsigned long initial_seed);

// A float in [0, 1): (Q_rand() % 32756) / 32756.
float Q_random(void);
