// interface.h -- the interface overlay's model: the record with its 33 screen buttons,
// their layout, their states under the mouse, the hit test and the screen switches.
#pragma once

constexpr int NUM_INTERFACE_BUTTONS = 33;
constexpr int NUM_HELP_PAGES = 15;

struct help_screen_type {
    int on_off_switch;
    int page;  // 1 to 15
    float left, bottom, right, top;
};

struct file_screen_type {
    int load_error;
    int on_off_switch;
    int file_number;  // 1 to 4; 0 before any choice
    int file_action;  // 0 none, 1 save, 2 load
    float left, bottom, right, top;
};

struct button_type {
    int state;  // 0 idle, 1 pointer over, 2 pointer over while held
    float left, right, bottom, top;
    float width, height;  // the base button size, which captions are placed by
};

struct interface_type {
    int showing_title;
    int death_message;
    int frozen_message;
    int chaos_message;
    int status_message;
    float width;
    float height;
    help_screen_type help_screen;
    file_screen_type file_screen;
    button_type button[NUM_INTERFACE_BUTTONS];
};

void initialize_interface(void);
void compute_button_states(int x, int y, int mouse_status);
// The selection code at a press: the index of the button hit, or 0.
int compute_interface(int x, int y);
void switch_help_graphics(int on_off_switch);
int get_help_graphics_on_off_status(void);
int get_file_IO_action(int *file_number);
void switch_file_graphics(int on_off_switch);
void forward_help_screen(void);
void rewind_help_screen(void);
void switch_title(int on_off_switch);
// Draws the overlay over the fractal.
void show_interface(void);

// Read-only view, for tools and tests.
const interface_type *get_interface(void);
