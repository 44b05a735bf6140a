// Q_buttons.cpp -- the general screen-button table's file-level state, kept for programs that
// lay out their own buttons on the toolkit. It starts at zero, and nothing in this program
// reads or writes it; number_of_buttons never exceeds MAX_BUTTONS.
#include "Q_buttons.h"

#include <cstdint>

[[maybe_unused]] static std::uint16_t number_of_buttons;
[[maybe_unused]] static Q_button_type button[MAX_BUTTONS];
[[maybe_unused]] static float font_size;
