// show_help.cpp -- draws the help screen: its panel, the page header, the current page's
// heading and text, and the cancel and paging buttons with their arrows.
#include "show_help.h"

#include <cstdio>

#include "Q_graphics_library.h"
#include "help_pages.h"

// Draws the help screen's raised panel; it leaves the line width at 2.
static void show_panel(float left, float bottom, float right, float top) {
    linewidth(2.0);
    color(19);
    rectf(left, bottom, right, top);

    color(17);
    move2(left, top);
    draw2(left, bottom);
    draw2(right, bottom);

    color(20);
    move2(left + 2, top);
    draw2(right - 2, top);
    draw2(right - 2, bottom);

    color(1);
    pnt2(right - 3, top - 1);
}

// Draws help button b with the given caption; the help buttons look the same in every state.
static void show_button(interface_type *the_interface, int b, const char *string) {
    const button_type &button = the_interface->button[b];
    const float left = button.left, right = button.right;
    const float bottom = button.bottom, top = button.top;

    linewidth(2.0);
    color(18);
    move2(left, top);
    draw2(left, bottom);
    draw2(right, bottom);

    color(20);
    move2(left, top);
    draw2(right, top);
    draw2(right, bottom);

    cmov2(left + 5, bottom + 5);

    color(21);
    pnt2(right - 1, top);

    linewidth(1.0);
    color(17);
    move2(left - 1, top - 1);
    draw2(left - 1, bottom - 1);
    draw2(right - 1, bottom - 1);

    charstr(string);
}

// Draws the arrow over the next-page button: a shadow, then the arrow 3 pixels up and right.
static void show_right_arrow(const button_type &button) {
    const float left = button.left, right = button.right, top = button.top;
    linewidth(3.0);
    color(18);
    move2(left + 17, top + 17);
    draw2(right - 23, top + 17);
    draw2(right - 33, top + 23);
    move2(right - 23, top + 17);
    draw2(right - 33, top + 11);

    color(20);
    move2(left + 20, top + 20);
    draw2(right - 20, top + 20);
    draw2(right - 30, top + 26);
    move2(right - 20, top + 20);
    draw2(right - 30, top + 14);
}

// Draws the arrow over the previous-page button, the mirror image of the right arrow.
static void show_left_arrow(const button_type &button) {
    const float left = button.left, right = button.right, top = button.top;
    linewidth(3.0);
    color(18);
    move2(right - 23, top + 17);
    draw2(left + 17, top + 17);
    draw2(left + 27, top + 23);
    move2(left + 17, top + 17);
    draw2(left + 27, top + 11);

    color(20);
    move2(right - 20, top + 20);
    draw2(left + 20, top + 20);
    draw2(left + 30, top + 26);
    move2(left + 20, top + 20);
    draw2(left + 30, top + 14);
}

// Draws a page's heading on the header line and its text below it, each line on its own
// line number and in its own colour.
static void show_page_text(const help_page_type &page, float x, float header_y, float s,
                           float title_x) {
    if (page.heading != nullptr) {
        color(1);
        cmov2(x + title_x, header_y);
        charstr(page.heading);
    }
    for (int i = 0; i < page.num_lines; ++i) {
        const help_line_type &line = page.lines[i];
        color(line.colour);
        cmov2(x, header_y - static_cast<float>(line.line) * s);
        charstr(line.text);
    }
}

void show_help_text(interface_type *the_interface) {
    const help_screen_type &help_screen = the_interface->help_screen;
    show_panel(help_screen.left, help_screen.bottom, help_screen.right, help_screen.top);

    const float s = the_interface->height * 0.04;
    const float x = help_screen.left + 10;
    float y = help_screen.top - 10;
    const float title_x = the_interface->width * 0.4;

    // Two digits and the terminator. snprintf keeps a page number that could never arise
    // (three digits or a sign) from running past the buffer; it is cut short instead.
    char page_number_string[3];
    char num_pages_string[3];
    std::snprintf(page_number_string, sizeof page_number_string, "%2d", help_screen.page);
    std::snprintf(num_pages_string, sizeof num_pages_string, "%2d", NUM_HELP_PAGES);

    linewidth(1.0);
    char_size(8.0);
    color(0);

    y = y - s;
    cmov2(x, y);
    charstr("PAGE    OF");
    cmov2(x + the_interface->width * 0.12, y);
    charstr(page_number_string);
    cmov2(x + the_interface->width * 0.26, y);
    charstr(num_pages_string);

    // A page outside 1 to 15 has no text; the header and all three buttons are drawn.
    const help_page_type *page = get_help_page(help_screen.page);
    if (page != nullptr) show_page_text(*page, x, y, s, title_x);

    show_button(the_interface, HELP_CANCEL_BUTTON, "CANCEL");
    if (help_screen.page != NUM_HELP_PAGES) {
        show_button(the_interface, NEXT_PAGE_BUTTON, "NEXT PAGE");
        show_right_arrow(the_interface->button[NEXT_PAGE_BUTTON]);
    }
    if (help_screen.page != 1) {
        show_button(the_interface, PREVIOUS_PAGE_BUTTON, "PREV PAGE");
        show_left_arrow(the_interface->button[PREVIOUS_PAGE_BUTTON]);
    }
    linewidth(1.0);
}
