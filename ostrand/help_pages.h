// help_pages.h -- the fifteen help pages as data: each page's heading and its text lines,
// with the line each one sits on and its colour.
#pragma once

// Every text line is padded with spaces to this many characters, and none is longer than
// HELP_LINE_MAX_LENGTH.
constexpr int HELP_LINE_LENGTH = 33;
constexpr int HELP_LINE_MAX_LENGTH = 35;

struct help_line_type {
    int line;          // counted down from the page header, which is line 0
    int colour;        // colour index the line is drawn in
    const char *text;  // capitals, drawn whole
};

struct help_page_type {
    const char *heading;  // drawn on the header line; nullptr when the page has none
    int num_lines;
    const help_line_type *lines;
};

// The help page 1 to NUM_HELP_PAGES, or nullptr for any other number.
const help_page_type *get_help_page(int page);
