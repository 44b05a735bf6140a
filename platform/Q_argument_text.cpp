// Q_argument_text.cpp -- window ids read, and arguments made printable for one-line errors.
#include "Q_argument_text.h"

#include <charconv>

// Keeps at most longest bytes, turns control bytes into '?' and marks a cut with "...": "ab\ncd"
// with longest 3 gives "ab?...".
std::string Q_printable_argument(std::string_view text, std::size_t longest) {
    std::string shown(text.substr(0, longest));
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    if (text.size() > longest) shown += "...";
    return shown;
}

bool Q_parse_window_id(std::string_view text, std::uint64_t *id) {
    int base = 10;
    // A prefix needs a digit after it, so "0x1F" reads as hex 31, while a bare "0x" stays decimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t parsed = 0;
    const auto [stop, error] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    // Fails on empty text, overflow, trailing characters or zero, and leaves *id untouched then; a
    // bare "0x" stops at the x and fails here.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || parsed == 0)
        return false;
    *id = parsed;
    return true;
}
