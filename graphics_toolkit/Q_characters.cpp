// Q_characters.cpp -- the stroked vector font: every glyph as a short list of integer points
// joined by one-pixel pen strokes, read from a compact table once at start-up.
#include "Q_characters.h"

#include <array>

namespace {

// One glyph as written in the font table: points "x,y" separated by spaces, y growing upward
// from the baseline; a slash lifts the pen, so the point after it starts a new stroke.
struct glyph_source {
    char code;
    std::int16_t advance;
    const char *points;
};

// clang-format off
constexpr glyph_source font[] = {
    {' ', 8, ""},
    {'!', 12, "5,11 5,3 / 4,0 5,0 5,1 4,1 4,0"},
    {'\'', 5, "0,12 0,8"},
    {'(', 7, "3,-4 1,0 0,3 0,7 1,10 3,14"},
    {')', 10, "2,-4 4,0 5,3 5,7 4,10 2,14"},
    {'+', 0, "5,9 5,1 / 9,5 1,5"},
    {',', 5, "2,0 1,0 1,1 2,1 2,0 0,-5"},
    {'-', 10, "7,4 1,4"},
    {'.', 5, "0,0 1,0 1,1 0,1 0,0"},
    {'/', 9, "0,0 9,9"},
    {'0', 12, "0,2 0,7 2,9 7,9 9,7 9,2 7,0 2,0 0,2"},
    {'1', 8, "3,0 3,9 0,6 / 1,0 6,0"},
    {'2', 12, "1,7 3,9 7,9 9,7 7,5 4,4 1,1 1,0 10,0"},
    {'3', 12, "1,9 9,9 4,5 7,5 9,3 7,0 0,0"},
    {'4', 12, "8,0 8,9 1,3 8,3"},
    {'5', 12, "8,9 1,9 1,5 6,5 8,4 8,2 5,0 0,0"},
    {'6', 12, "6,9 3,9 0,7 0,2 2,0 5,0 7,2 7,4 5,5 2,5 0,4"},
    {'7', 12, "1,7 1,9 7,9 7,8 3,-2"},
    {'8', 12, "3,5 1,7 3,9 6,9 8,7 6,5 8,3 8,1 7,0 3,0 1,1 1,3 3,5 6,5"},
    {'9', 12, "3,0 6,0 9,2 9,7 7,9 4,9 2,7 2,5 4,4 7,4 9,5"},
    {':', 6, "0,0 1,0 1,1 0,1 0,0 / 0,5 1,5 1,6 0,6 0,5"},
    {'=', 2, "9,6 1,6 / 9,4 1,4"},
    {'?', 12, "1,9 3,11 6,11 7,8 5,6 5,2 / 5,0 5,-2"},
    {'@', 10, "9,0 3,0 0,2 0,7 2,9 7,9 9,6 9,3 6,3 6,6 3,6 3,3 6,3"},
    {'A', 12, "0,0 4,9 8,-1 / 2,4 6,4"},
    {'B', 12, "0,0 0,9 6,9 7,7 6,5 0,5 / 7,5 9,3 7,0 0,0"},
    {'C', 12, "8,7 6,9 2,9 0,7 0,2 2,0 6,0 8,2"},
    {'D', 12, "-1,9 6,9 9,6 9,3 6,0 -2,0 / 1,0 1,9"},
    {'E', 12, "6,9 0,9 0,0 9,0 / 0,5 7,5"},
    {'F', 12, "9,9 0,9 0,-1 / 0,5 5,5"},
    {'G', 12, "8,7 6,9 2,9 0,7 0,2 2,0 6,0 8,2 8,4 / 5,4 10,4"},
    {'H', 12, "0,9 0,-1 / 8,9 8,-1 / 0,5 8,5"},
    {'I', 12, "3,9 8,9 / 2,0 9,0 / 5,9 5,0"},
    {'J', 13, "2,3 2,1 5,0 7,0 9,1 9,11"},
    {'K', 12, "0,9 0,0 / 0,5 9,9 / 1,6 9,0"},
    {'L', 10, "0,9 0,0 8,0"},
    {'M', 15, "0,0 0,9 4,3 9,9 9,-2"},
    {'N', 12, "0,0 0,9 8,0 8,11"},
    {'O', 12, "0,2 0,7 2,9 6,9 8,7 8,2 6,0 2,0 0,2"},
    {'P', 10, "0,0 0,9 5,9 7,7 5,5 0,5"},
    {'Q', 15, "0,2 0,7 2,9 7,9 9,7 9,2 7,0 2,0 0,2 / 6,4 10,-3"},
    {'R', 12, "0,0 0,9 6,9 7,7 6,5 0,5 / 3,5 8,-1"},
    {'S', 12, "1,2 3,0 7,0 9,3 7,5 3,5 2,7 3,9 7,9 9,7"},
    {'T', 12, "0,9 9,9 / 4,9 4,-2"},
    {'U', 12, "0,9 0,2 2,0 6,0 8,2 8,9"},
    {'V', 12, "0,10 5,0 9,11"},
    {'W', 12, "0,9 1,0 4,5 8,0 9,9"},
    {'X', 12, "0,0 9,9 / 0,9 9,0"},
    {'Y', 12, "0,9 4,4 4,-2 / 8,9 4,4"},
    {'Z', 12, "0,9 9,9 0,0 9,0"},
    {'^', 12, "0,2 0,7 2,9 6,9 8,7 8,2 6,0 2,0 0,2 / 6,6 3,6 3,3 7,3"},
    {'_', 6, "0,0 5,0"},
    {'a', 9, "1,6 5,6 5,4 5,1 6,-1 / 5,1 4,0 1,0 1,3 5,3"},
    {'b', 7, "0,9 0,0 / 0,1 1,0 4,0 5,1 5,4 4,5 1,5 0,4 0,1"},
    {'c', 7, "5,5 4,6 1,6 0,5 0,1 1,0 4,0 6,1"},
    {'d', 8, "5,11 5,-1 / 5,1 4,0 1,0 0,1 0,4 1,5 4,5 5,4 5,1"},
    {'e', 9, "5,0 1,0 0,1 0,3 1,6 5,6 5,3 0,3"},
    {'f', 6, "1,0 1,8 2,10 4,10 5,8 / 0,5 3,5"},
    {'g', 8, "0,-4 4,-4 4,6 / 4,5 3,6 1,6 0,5 0,1 1,0 3,0 4,1"},
    {'h', 7, "0,12 0,-1 / 0,5 3,6 5,5 5,-1"},
    {'i', 5, "1,10 1,8 / 1,5 1,-1"},
    {'j', 6, "-1,-4 1,-4 2,-3 2,7 / 2,9 2,11"},
    {'k', 9, "2,11 2,-1 / 6,8 3,4 7,-1"},
    {'l', 6, "1,11 1,0 4,0"},
    {'m', 11, "0,0 0,5 2,6 4,5 4,1 / 4,5 6,6 8,5 8,-1"},
    {'n', 8, "0,6 0,-1 / 0,5 3,6 5,5 5,-1"},
    {'o', 8, "0,1 1,0 4,0 5,1 5,5 4,6 1,6 0,5 0,1"},
    {'p', 7, "0,-7 0,7 / 0,5 1,6 4,6 5,5 5,1 4,0 2,0 1,1 0,2"},
    {'q', 7, "5,-7 5,6 / 5,5 4,6 1,6 0,5 0,1 1,0 4,0 5,1 5,4"},
    {'r', 6, "0,6 0,-1 / 0,5 3,6 5,5"},
    {'s', 8, "0,0 5,0 5,3 1,3 1,6 6,6"},
    {'t', 7, "2,11 2,0 5,0 / 0,6 5,6"},
    {'u', 9, "0,6 0,1 1,0 4,0 5,1 5,7"},
    {'v', 8, "0,6 3,0 6,7"},
    {'w', 11, "0,6 2,0 4,4 6,0 8,7"},
    {'x', 9, "0,0 7,7 / 0,6 7,-1"},
    {'y', 7, "0,6 2,0 / 4,6 0,-4 -3,-4"},
    {'z', 8, "0,6 5,6 0,0 6,0"},
};
// clang-format on

constexpr int font_glyph_count = static_cast<int>(sizeof font / sizeof font[0]);

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a signed decimal integer at text[*at], leaving *at just past it; false if none is there.
constexpr bool read_integer(const char *text, int *at, int *value) {
    bool negative = false;
    if (text[*at] == '-') {
        negative = true;
        ++*at;
    }
    if (!is_digit(text[*at])) return false;
    int magnitude = 0;
    while (is_digit(text[*at])) {
        magnitude = magnitude * 10 + (text[*at] - '0');
        if (magnitude > 100) return false;  // glyph points stay within a few pixels of the origin
        ++*at;
    }
    *value = negative ? -magnitude : magnitude;
    return true;
}

// Parses one glyph's points into *glyph (y still growing upward); false on a malformed string.
constexpr bool parse_glyph(const char *text, character_type *glyph) {
    int at = 0;
    int count = 0;
    bool pen_down = false;  // the first point of a glyph and of every stroke is a move
    while (text[at] != '\0') {
        if (text[at] == ' ') {
            ++at;
        } else if (text[at] == '/') {
            pen_down = false;
            ++at;
        } else {
            int x = 0, y = 0;
            if (!read_integer(text, &at, &x) || text[at] != ',') return false;
            ++at;
            if (!read_integer(text, &at, &y)) return false;
            if (text[at] != ' ' && text[at] != '\0') return false;
            if (count == Q_MAX_GLYPH_POINTS) return false;
            glyph->x[count] = static_cast<std::int16_t>(x);
            glyph->y[count] = static_cast<std::int16_t>(y);
            glyph->d[count] = pen_down;
            pen_down = true;
            ++count;
        }
    }
    glyph->num = static_cast<std::int16_t>(count);
    return true;
}

// The whole table reads cleanly, and no code is listed twice or outside 7 bits.
constexpr bool font_is_well_formed() {
    std::array<bool, Q_NUM_CHARACTERS> seen{};
    for (const glyph_source &source : font) {
        const int code = source.code;
        if (code < 0 || code >= Q_NUM_CHARACTERS || seen[code]) return false;
        seen[code] = true;
        character_type glyph{};
        if (!parse_glyph(source.points, &glyph)) return false;
    }
    return true;
}

static_assert(font_glyph_count == 78, "the font has 78 glyphs");
static_assert(font_is_well_formed(), "every glyph string parses");

}  // namespace

void initialize_Q_characters(character_type *C) {
    for (int code = 0; code < Q_NUM_CHARACTERS; ++code) {
        character_type &glyph = C[code];
        glyph.num = 0;
        glyph.k = 12;  // a code without a glyph draws nothing and advances 12
        for (int i = 0; i < Q_MAX_GLYPH_POINTS; ++i) {
            glyph.d[i] = false;
            glyph.x[i] = 0;
            glyph.y[i] = 0;
        }
    }
    for (const glyph_source &source : font) {
        character_type &glyph = C[static_cast<int>(source.code)];
        parse_glyph(source.points, &glyph);
        glyph.k = source.advance;
    }
    // The table is written with y growing upward; the surface counts rows downward.
    for (int code = 0; code < Q_NUM_CHARACTERS; ++code) {
        for (int i = 0; i < Q_MAX_GLYPH_POINTS; ++i) {
            C[code].y[i] = static_cast<std::int16_t>(-C[code].y[i]);
        }
    }
}
