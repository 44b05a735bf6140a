// Q_math_tools.h -- sine and cosine tables over one turn, a hundred steps each.
#pragma once

constexpr int Q_FAST_TRIG_SIZE = 100;

// Fills both tables; may be called again and rebuilds the same values.
void Q_initialize_math_tools(void);

// Entry i of the tables: sine and cosine of i * 0.01 * 6.2831852.
double Q_fast_sine(int i);
double Q_fast_cosine(int i);
