// Q_buttons.h -- the toolkit's general screen-button table: declared, no operations.
#pragma once

// Sizes the static button table in Q_buttons.cpp.
constexpr int MAX_BUTTONS = 100;

enum button_style {
    BUTTON_NULL_STYLE = -1,
    BUTTON_NORMAL_STYLE = 0,
    BUTTON_INSET_STYLE = 1,
    BUTTON_EMPTY_STYLE = 2,
    BUTTON_INVISIBLE_STYLE = 3,
    BUTTON_UP_ARROW_STYLE = 4,
    BUTTON_DOWN_ARROW_STYLE = 5,
    BUTTON_LEFT_ARROW_STYLE = 6,
    BUTTON_RIGHT_ARROW_STYLE = 7,
    BUTTON_IN_ARROW_STYLE = 8,
    BUTTON_OUT_ARROW_STYLE = 9,
    // Counts the styles numbered 0 to 9, so it can size a per-style table; BUTTON_NULL_STYLE lies
    // below that range.
    BUTTON_NUM_STYLES = 10,
};

struct Q_button_type {
    int color_ramp;
    int enabled;
    button_style style;
    int color_index;
    int color_index2;
    int font_color_index;
    int state;
    float left;
    float right;
    float bottom;
    float top;
    float width;
    float height;
    // A fixed 64-byte array inside the record, so copying an entry copies its name too.
    char name[64];
};
