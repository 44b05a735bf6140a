// Q_buttons.cpp -- the general screen-button table's file-level state. It is static, so
// nothing outside this file can reach it, and nothing in the file reads or writes it: it
// stays zero, and number_of_buttons never exceeds MAX_BUTTONS. A program that lays out its own
// buttons on the toolkit keeps a table of its own, of the types in Q_buttons.h.
#include "Q_buttons.h"

#include <cstdint>

[[maybe_unused]] static std::uint16_t number_of_buttons;
[[maybe_unused]] static Q_button_type button[MAX_BUTTONS];
[[maybe_unused]] static float font_size;
