// Q_argument_text.h -- the text a program is handed from outside (its flags, a screensaver's
// environment, a page's address): a window id read the one way every platform writes it, and
// any argument made fit to echo on the one line an error gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An argument echoed in an error is cut to this many characters (and "..." added), so that a
// runaway one stays on its line.
constexpr std::size_t Q_longest_echoed_argument = 64;

// text as an error can echo it on one line: control characters shown as '?', and a text longer
// than longest cut short with "..." (a whole message of parts the user chose, such as a path
// and why it cannot be written, passes std::string_view::npos: nothing cut).
std::string Q_printable_argument(std::string_view text,
                                 std::size_t longest = Q_longest_echoed_argument);

// Reads all of text as a window id, decimal or hexadecimal after 0x (as a screensaver daemon,
// its settings dialog or a shell writes it) into *id; false for anything else, 0 included.
bool Q_parse_window_id(std::string_view text, std::uint64_t *id);
