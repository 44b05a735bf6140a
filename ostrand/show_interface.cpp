// show_interface.cpp -- draws the interface overlay over the fractal in its own world view:
// the file screen, the help screen, the title and the state messages.
#include "show_interface.h"

#include "Q_graphics_library.h"
#include "show_help.h"

// The title's heading and its two credit lines, each padded so that the three sit as one
// block.
static const char title_heading[] = "        TORRENTINE        ";
static const char title_credit_line_1[] = "  A GLIDER BREEDING WORKBENCH ";
static const char title_credit_line_2[] = "   ^ THE TORRENTINE PROJECT   ";
static_assert(sizeof title_credit_line_1 == 31 && sizeof title_credit_line_2 == 31,
              "each credit line is 30 characters");

// The file names beside the save and load slots, file 1 to 4.
static const char *const slot_file_names[NUM_FILE_SLOTS] = {"CA1.CEL", "CA2.CEL", "CA3.CEL",
                                                            "CA4.CEL"};

// The captions of the preset buttons, in order.
static const char *const preset_captions[NUM_PRESETS] = {
    "CONWAY",   "BRAIN",    "BRAINBITS", "BLOBS",    "Q_LIFE",  "SPACESHIP",
    "SPARKLES", "Q_LIFE_2", "Q_BRAIN",   "TERMITES", "PUFFERS", "FLUTTERS",
};

// Moves to the first point and draws on through the other two.
static void polyline(double x1, double y1, double x2, double y2, double x3, double y3) {
    move2(x1, y1);
    draw2(x2, y2);
    draw2(x3, y3);
}

// The caption of button b, or nullptr for a button without one.
static const char *button_caption(const interface_type *the_interface, int b) {
    switch (b) {
        case FILE_BUTTON:
            return "FILE";
        case ZAP_BUTTON:
            return "ZAP";
        case FILE_CANCEL_BUTTON:
            return "CANCEL";
        case FILE_CONFIRM_BUTTON:
            return the_interface->file_screen.load_error ? "?" : "OK";
        case INFO_BUTTON:
            return "INFO";
        case BAD_BUTTON:
            return "BAD";
        case MEDIUM_BUTTON:
            return "MEDIUM";
        case GOOD_BUTTON:
            return "GOOD";
        default:
            return nullptr;
    }
}

// Draws button b as its state shows it: idle, under the pointer, or held down.
static void show_button(interface_type *the_interface, int b) {
    const button_type &button = the_interface->button[b];
    const float left = button.left, right = button.right;
    const float bottom = button.bottom, top = button.top;
    const bool held = button.state == 2;

    if (button.state != 0) {
        color(18);
        rectf(left, bottom, right, top);
    }

    linewidth(2.0);
    color(held ? 19 : 17);
    polyline(left, top, left, bottom, right, bottom);
    color(held ? 19 : 20);
    polyline(left, top, right, top, right, bottom);

    if (!held) {
        color(1);
        pnt2(right - 1, top);
    }

    linewidth(1.0);
    color(0);
    polyline(left - 1, top - 1, left - 1, bottom - 1, right - 1, bottom - 1);

    // The caption is placed by the base button size, so on the file screen's larger
    // buttons it sits low and to the left.
    color(20);
    cmov2(left + 0.1 * button.width, bottom + 0.2 * button.height);
    const char *caption = button_caption(the_interface, b);
    if (caption == nullptr) return;
    if (b == FILE_CANCEL_BUTTON || b == FILE_CONFIRM_BUTTON) color(0);
    charstr(caption);
}

// Draws a raised panel; it leaves the line width at 1.
static void show_panel(float left, float bottom, float right, float top) {
    color(19);
    rectf(left, bottom, right, top);

    linewidth(3.0);
    color(18);
    polyline(left, top, left, bottom, right, bottom);
    color(20);
    polyline(left + 2, top, right - 2, top, right - 2, bottom);

    linewidth(1.0);
    color(16);
    polyline(left - 2, top - 2, left - 2, bottom - 2, right - 2, bottom - 2);

    color(22);
    pnt2(right - 3, top - 1);
}

// Draws a tick in the current colour whose lowest point is (x, y): thin at both ends and
// thick in the middle. It leaves the line width at 1.
static void draw_check_mark(float x, float y) {
    const double s = 7.0;
    move2(x - 0.7 * s, y + s);
    linewidth(2.0);
    draw2(x - 0.3 * s, y + 0.5 * s);
    linewidth(4.0);
    draw2(x, y);
    draw2(x + s, y + s);
    linewidth(3.0);
    draw2(x + 2 * s, y + 2 * s);
    linewidth(1.0);
    draw2(x + 3 * s, y + 2.4 * s);
}

// Draws the check mark with its shadow 3 to the left of and 5 below it, on slot b.
static void show_slot_check_mark(const button_type &slot) {
    color(18);
    draw_check_mark(slot.left + 9, slot.bottom);
    color(0);
    draw_check_mark(slot.left + 12, slot.bottom + 5);
}

// Draws the four sunken slot boxes from button first_slot on, each with its file name.
static void show_file_slots(const interface_type *the_interface, int first_slot) {
    for (int n = 0; n < NUM_FILE_SLOTS; ++n) {
        const button_type &slot = the_interface->button[first_slot + n];
        linewidth(3.0);
        color(20);
        polyline(slot.left, slot.top, slot.left, slot.bottom, slot.right, slot.bottom);
        color(18);
        polyline(slot.left, slot.top, slot.right, slot.top, slot.right, slot.bottom);
        color(0);
        linewidth(1.0);
        cmov2(slot.right + 10, slot.bottom);
        charstr(slot_file_names[n]);
    }
}

// Draws the file screen: panel, headings, presets, save and load slots with the check mark
// of a pending action, the cancel and confirm buttons and the error line.
static void display_file_screen(interface_type *the_interface) {
    const file_screen_type &file_screen = the_interface->file_screen;
    const button_type *button = the_interface->button;

    show_panel(file_screen.left, file_screen.bottom, file_screen.right, file_screen.top);

    linewidth(1.0);
    color(21);
    cmov2(button[FIRST_PRESET].left, button[FIRST_PRESET].top + 5);
    charstr("ORVIK'S FAVORITES:");
    cmov2(button[FIRST_SAVE_SLOT].left, button[FIRST_SAVE_SLOT].top + 10);
    charstr("SAVE CA AS...");
    cmov2(button[FIRST_LOAD_SLOT].left, button[FIRST_LOAD_SLOT].top + 10);
    charstr("LOAD CA FILE...");

    for (int n = 0; n < NUM_PRESETS; ++n) {
        const button_type &preset = button[FIRST_PRESET + n];
        linewidth(3.0);
        color(18);
        polyline(preset.left, preset.top, preset.left, preset.bottom, preset.right, preset.bottom);
        color(20);
        polyline(preset.left, preset.top, preset.right, preset.top, preset.right, preset.bottom);
        cmov2(preset.left + 2, preset.bottom + 2);
        linewidth(1.0);
        color(0);
        charstr(preset_captions[n]);
    }

    // The file number is 1 to 4 whenever an action is pending; the range test keeps any
    // other value from reaching past the slots.
    const bool file_chosen =
        file_screen.file_number >= 1 && file_screen.file_number <= NUM_FILE_SLOTS;

    show_file_slots(the_interface, FIRST_SAVE_SLOT);
    if (file_screen.file_action == 1 && file_chosen)
        show_slot_check_mark(button[FIRST_SAVE_SLOT - 1 + file_screen.file_number]);

    show_file_slots(the_interface, FIRST_LOAD_SLOT);
    if (file_screen.file_action == 2 && file_chosen)
        show_slot_check_mark(button[FIRST_LOAD_SLOT - 1 + file_screen.file_number]);

    show_button(the_interface, FILE_CANCEL_BUTTON);
    show_button(the_interface, FILE_CONFIRM_BUTTON);

    if (file_screen.load_error) {
        color(1);
        cmov2(file_screen.left + 20, button[FILE_CANCEL_BUTTON].top + 10);
        charstr("YO, I CAN'T FIND THAT FILE!");
    }
}

// Draws the title five times, each pass a little further up and right, so that the strokes
// thicken.
static void show_title(interface_type *the_interface) {
    const float width = the_interface->width, height = the_interface->height;
    for (int t = 0; t < 5; ++t) {
        const float offset = t * 0.0005;
        const float x = (0.07 + offset) * width;
        float y = (0.8 + offset) * height;
        const float s = height * 0.04;
        char_size(s * 0.6);
        color(1);
        cmov2(x, y);
        charstr(title_heading);
        y = y - 3 * s;
        color(1);
        cmov2(x, y);
        charstr(title_credit_line_1);
        y = y - s;
        cmov2(x, y);
        charstr(title_credit_line_2);
    }
}

// The status message has no text of its own: it draws nothing.
static void show_status_message([[maybe_unused]] interface_type *the_interface) {}

// Draws one state message; all three share one place near the top right.
static void show_state_message(interface_type *the_interface, const char *message) {
    char_size(the_interface->width * 0.02);
    color(1);
    cmov2(the_interface->width * 0.7, the_interface->height * 0.9);
    charstr(message);
}

// The three state messages, one word each.
static void show_death_message(interface_type *the_interface) {
    show_state_message(the_interface, "DEATH");
}

static void show_chaos_message(interface_type *the_interface) {
    show_state_message(the_interface, "CHAOTIC");
}

static void show_frozen_message(interface_type *the_interface) {
    show_state_message(the_interface, "FROZEN");
}

void display_interface_graphics(interface_type *the_interface) {
    pushmatrix();
    ortho2(0.0, the_interface->width, 0.0, the_interface->height);
    char_size(the_interface->height * 0.02);

    if (the_interface->file_screen.on_off_switch) display_file_screen(the_interface);
    if (the_interface->help_screen.on_off_switch) show_help_text(the_interface);
    if (the_interface->showing_title) show_title(the_interface);
    show_status_message(the_interface);
    if (the_interface->death_message) show_death_message(the_interface);
    if (the_interface->chaos_message) show_chaos_message(the_interface);
    if (the_interface->frozen_message) show_frozen_message(the_interface);

    popmatrix();
}
