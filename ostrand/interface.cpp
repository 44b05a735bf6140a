// interface.cpp -- the interface overlay's model: the record with its 33 screen buttons, the
// layout computed once from the window size, the button states under the mouse, the hit
// test that turns a press into a selection code, and the screen switches.
#include "interface.h"

#include "graphics.h"
#include "show_interface.h"

// Overlay geometry is in world units of one pixel, x to the right and y upward from the
// bottom edge. Zero until initialize_interface.
static interface_type the_interface;

// The info button at the top left, the zap button to its right.
static void initialize_main_interface_buttons(float /*button_width*/, float button_height) {
    const float x_spacing = static_cast<float>(button_height * 0.4);
    const float y_spacing = static_cast<float>(button_height * 0.8);
    const float height = the_interface.height;

    button_type &info = the_interface.button[INFO_BUTTON];
    info.left = static_cast<float>(x_spacing * 2.0);
    info.top = height - y_spacing;
    info.right = info.left + info.width;
    info.bottom = info.top - info.height;

    button_type &zap = the_interface.button[ZAP_BUTTON];
    zap.left = info.right + x_spacing;
    zap.top = height - y_spacing;
    zap.right = zap.left + zap.width;
    zap.bottom = zap.top - zap.height;
}

// The help panel with its cancel, previous and next page buttons along the
// bottom. The 10 and 20 are pixels and do not scale with the window.
static void initialize_help_screen(float button_width, float button_height) {
    help_screen_type &panel = the_interface.help_screen;
    const float width = the_interface.width;
    const float height = the_interface.height;

    panel.on_off_switch = 0;
    panel.left = static_cast<float>(width * 0.05);
    panel.bottom = static_cast<float>(height * 0.05);
    panel.right = static_cast<float>(width * 0.95);
    panel.top = static_cast<float>(height * 0.9);

    button_type &cancel = the_interface.button[HELP_CANCEL_BUTTON];
    cancel.left = panel.left + 10;
    cancel.bottom = panel.bottom + 20;
    cancel.right = static_cast<float>(cancel.left + button_width * 1.2);
    cancel.top = static_cast<float>(cancel.bottom + button_height * 1.3);

    button_type &next = the_interface.button[NEXT_PAGE_BUTTON];
    next.right = panel.right - 10;
    next.bottom = panel.bottom + 20;
    next.left = static_cast<float>(next.right - button_width * 1.9);
    next.top = static_cast<float>(next.bottom + button_height * 1.3);

    button_type &previous = the_interface.button[PREVIOUS_PAGE_BUTTON];
    previous.right = next.left - 10;
    previous.left = static_cast<float>(previous.right - button_width * 1.9);
    previous.bottom = panel.bottom + 20;
    previous.top = static_cast<float>(previous.bottom + button_height * 1.3);
}

// The file panel: save slots down the left, load slots down the right, twelve presets in
// three columns of four, cancel and confirm along the bottom.
static void initialize_file_screen(float button_width, float button_height) {
    file_screen_type &panel = the_interface.file_screen;
    const float width = the_interface.width;
    const float height = the_interface.height;
    const float xs = static_cast<float>(width * 0.03);
    const float ys = static_cast<float>(height * 0.02);

    panel.on_off_switch = 0;
    panel.left = static_cast<float>(width * 0.05);
    panel.bottom = static_cast<float>(height * 0.15);
    panel.right = static_cast<float>(width * 0.95);
    panel.top = static_cast<float>(height * 0.85);

    for (int n = 0; n < NUM_FILE_SLOTS; ++n) {
        button_type &save = the_interface.button[FIRST_SAVE_SLOT + n];
        save.left = panel.left + xs;
        save.top = static_cast<float>(panel.top - 3.0 * ys - 3.0 * ys * n);
        save.right = static_cast<float>(save.left + 2.0 * xs);
        save.bottom = static_cast<float>(save.top - 2.0 * ys);
    }
    for (int n = 0; n < NUM_FILE_SLOTS; ++n) {
        button_type &load = the_interface.button[FIRST_LOAD_SLOT + n];
        load.left = static_cast<float>(panel.left + 14.0 * xs);
        load.top = static_cast<float>(panel.top - 3.0 * ys - 3.0 * ys * n);
        load.right = static_cast<float>(load.left + 2.0 * xs);
        load.bottom = static_cast<float>(load.top - 2.0 * ys);
    }

    static const double column_offset[3] = {0.05, 0.32, 0.59};
    for (int c = 0; c < 3; ++c) {
        for (int n = 0; n < 4; ++n) {
            button_type &preset = the_interface.button[FIRST_PRESET + 4 * c + n];
            preset.left = static_cast<float>(panel.left + column_offset[c] * width);
            preset.right = static_cast<float>(preset.left + 8.0 * xs);
            preset.top = static_cast<float>(panel.top - 19.0 * ys - 2.4 * ys * n);
            preset.bottom = static_cast<float>(preset.top - 1.7 * ys);
        }
    }

    button_type &cancel = the_interface.button[FILE_CANCEL_BUTTON];
    cancel.left = panel.left + 10;
    cancel.bottom = panel.bottom + 10;
    cancel.right = static_cast<float>(cancel.left + button_width * 1.5);
    cancel.top = static_cast<float>(cancel.bottom + button_height * 1.5);

    button_type &confirm = the_interface.button[FILE_CONFIRM_BUTTON];
    confirm.right = panel.right - 10;
    confirm.bottom = panel.bottom + 10;
    confirm.left = static_cast<float>(confirm.right - button_width * 1.5);
    confirm.top = static_cast<float>(confirm.bottom + button_height * 1.5);
}

static void initiailize_all_button_states(void) {
    for (int b = 1; b < NUM_INTERFACE_BUTTONS; ++b) the_interface.button[b].state = 0;
}

// Strictly inside: a point on an edge is outside, and an all-zero rectangle holds nothing.
static int cursor_over_button(float x, float y, int b) {
    const button_type &button = the_interface.button[b];
    return button.left < x && x < button.right && button.bottom < y && y < button.top;
}

// The overlay's y grows upward from the bottom edge; the pointer's grows downward.
static float world_y_of_pointer(int y) {
    return static_cast<float>(static_cast<int>(the_interface.height - y));
}

void initialize_interface(void) {
    int sizex = 0;
    int sizey = 0;
    get_window_size(&sizex, &sizey);
    the_interface.height = static_cast<float>(sizey);
    the_interface.width = static_cast<float>(sizex);

    const float button_width = static_cast<float>(the_interface.width * 0.16);
    const float button_height = static_cast<float>(button_width * 0.3);
    for (int b = FILE_BUTTON; b <= GOOD_BUTTON; ++b) {
        the_interface.button[b].width = button_width;
        the_interface.button[b].height = button_height;
    }

    initialize_main_interface_buttons(button_width, button_height);
    initialize_help_screen(button_width, button_height);
    initialize_file_screen(button_width, button_height);
    initiailize_all_button_states();

    the_interface.file_screen.file_action = 0;
    the_interface.file_screen.file_number = 0;
    the_interface.file_screen.load_error = 0;
    the_interface.help_screen.on_off_switch = 0;
    the_interface.help_screen.page = 1;
    the_interface.death_message = 0;
    the_interface.frozen_message = 0;
    the_interface.chaos_message = 0;
    the_interface.showing_title = 0;
}

// Every button gets a state, whether or not its screen is open.
void compute_button_states(int x, int y, int mouse_status) {
    const float world_x = static_cast<float>(x);
    const float world_y = world_y_of_pointer(y);
    for (int b = 1; b < NUM_INTERFACE_BUTTONS; ++b) {
        button_type &button = the_interface.button[b];
        button.state = 0;
        if (cursor_over_button(world_x, world_y, b)) button.state = mouse_status == 2 ? 2 : 1;
    }
}

// Groups are tested help screen, file screen, main row; a later group overrides an earlier
// one, and within a group the first hit in test order wins. A save or load slot chooses its
// file and action at once.
int compute_interface(int x, int y) {
    const float world_x = static_cast<float>(x);
    const float world_y = world_y_of_pointer(y);
    static constexpr int help_buttons[] = {HELP_CANCEL_BUTTON, PREVIOUS_PAGE_BUTTON,
                                           NEXT_PAGE_BUTTON};
    static constexpr int main_buttons[] = {INFO_BUTTON, ZAP_BUTTON, BAD_BUTTON, MEDIUM_BUTTON,
                                           GOOD_BUTTON};
    int selection = NO_SELECTION;

    if (the_interface.help_screen.on_off_switch) {
        for (int b : help_buttons) {
            if (cursor_over_button(world_x, world_y, b)) {
                selection = b;
                break;
            }
        }
    }

    if (the_interface.file_screen.on_off_switch) {
        file_screen_type &file_screen = the_interface.file_screen;
        for (int b = FIRST_SAVE_SLOT; b <= FILE_CONFIRM_BUTTON; ++b) {
            if (!cursor_over_button(world_x, world_y, b)) continue;
            file_screen.load_error = 0;
            if (b >= FIRST_SAVE_SLOT && b < FIRST_SAVE_SLOT + NUM_FILE_SLOTS) {
                file_screen.file_action = 1;
                file_screen.file_number = b - FIRST_SAVE_SLOT + 1;
            }
            if (b >= FIRST_LOAD_SLOT && b < FIRST_LOAD_SLOT + NUM_FILE_SLOTS) {
                file_screen.file_action = 2;
                file_screen.file_number = b - FIRST_LOAD_SLOT + 1;
            }
            selection = b;
            break;
        }
    }

    for (int b : main_buttons) {
        if (cursor_over_button(world_x, world_y, b)) return b;
    }
    return selection;
}

// Opening or closing the help screen always starts it again at page 1.
void switch_help_graphics(int on_off_switch) {
    the_interface.help_screen.on_off_switch = on_off_switch;
    the_interface.help_screen.page = 1;
}

int get_help_graphics_on_off_status(void) {
    return the_interface.help_screen.on_off_switch;
}

// Reads the pending file action (0 none, 1 save, 2 load) and its file number; changes nothing.
int get_file_IO_action(int *file_number) {
    *file_number = the_interface.file_screen.file_number;
    return the_interface.file_screen.file_action;
}

// Closing the file screen drops the pending action and the error but keeps the file chosen.
void switch_file_graphics(int on_off_switch) {
    file_screen_type &file_screen = the_interface.file_screen;
    file_screen.on_off_switch = on_off_switch;
    if (on_off_switch == 0) {
        file_screen.load_error = 0;
        file_screen.file_action = 0;
    }
}

void forward_help_screen(void) {
    int &page = the_interface.help_screen.page;
    page += 1;
    if (page > NUM_HELP_PAGES) page = NUM_HELP_PAGES;
}

void rewind_help_screen(void) {
    int &page = the_interface.help_screen.page;
    page -= 1;
    if (page < 1) page = 1;
}

void switch_title(int on_off_switch) {
    the_interface.showing_title = on_off_switch;
}

void show_interface(void) {
    display_interface_graphics(&the_interface);
}

const interface_type *get_interface(void) {
    return &the_interface;
}
