// interface_types.h -- the interface overlay's record: its 33 screen buttons, whose index is
// also the selection code that a press on one returns, the help screen and the file screen.
#pragma once

constexpr int NUM_INTERFACE_BUTTONS = 33;
constexpr int NUM_HELP_PAGES = 15;

// The buttons by index, which is also their selection code. 0 is what a press on no button
// selects; 29 to 31 have no rectangle and are never hit; 1 and 32 are never tested.
constexpr int NO_SELECTION = 0;
constexpr int FILE_BUTTON = 1;
constexpr int ZAP_BUTTON = 2;
constexpr int FIRST_SAVE_SLOT = 3;   // 3 to 6: save to file 1 to 4
constexpr int FIRST_PRESET = 7;      // 7 to 18: the twelve presets
constexpr int FIRST_LOAD_SLOT = 19;  // 19 to 22: load file 1 to 4
constexpr int NUM_FILE_SLOTS = 4;
constexpr int NUM_PRESETS = 12;
constexpr int FILE_CANCEL_BUTTON = 23;
constexpr int FILE_CONFIRM_BUTTON = 24;
constexpr int INFO_BUTTON = 25;
constexpr int HELP_CANCEL_BUTTON = 26;
constexpr int PREVIOUS_PAGE_BUTTON = 27;
constexpr int NEXT_PAGE_BUTTON = 28;
constexpr int BAD_BUTTON = 29;
constexpr int MEDIUM_BUTTON = 30;
constexpr int GOOD_BUTTON = 31;
constexpr int SPARE_BUTTON = 32;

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
