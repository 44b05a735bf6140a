// Q_web_query.h -- what the page's address asks of the program in the browser: the client
// size, the start clock, pointer events at given frames, a number of frames to stop after,
// and a pace. They mean what the flags of the same names mean to a capture tool that runs the
// program offscreen, so that a test can replay in a browser exactly the run such a tool makes.
#pragma once

#include <string>
#include <vector>

// A left-button press or release, or a pointer move, at client pixel (x, y), routed just
// before frame `frame`'s idle pass (for frame 0: after start-up, before the first paint).
struct Q_web_pointer_event {
    unsigned message;  // Q_WM_LBUTTONDOWN, Q_WM_LBUTTONUP or Q_WM_MOUSEMOVE
    int x, y;
    long frame;
};

struct Q_web_query {
    int client_width = 0;  // 0 x 0: the page's default size
    int client_height = 0;
    bool fixed_clock = false;  // clock_value seeds start-up instead of the processor clock
    unsigned long clock_value = 0;
    long frames = 0;            // stop after this many frames; 0: run while the page is open
    int frames_per_second = 0;  // at most this many frames a second; 0: as many as fit
    std::vector<Q_web_pointer_event> events;  // by frame; one frame's events in address order
    std::vector<std::string> ignored;         // names of parameters that mean nothing here
};

// The client sizes the program's window allows the address to ask for, and the page's own,
// which a malformed size is shown as an example.
struct Q_web_size_limits {
    int max_client_width, max_client_height;
    int default_client_width, default_client_height;
};

// Reads a query string, the part of the address after '?' (without it): name=value pairs
// joined by '&', percent escapes and '+' decoded. Parameters: size=WxH (up to the limits),
// clock=C, frames=N (1..1000000), fps=N (1..1000, as the program's --fps), and press, release
// and move=X,Y@F (X, Y 0..65535; F below frames where frames is given), which may repeat. A
// repeated size, clock, frames or fps keeps the last. On a malformed or out-of-range value,
// returns false with one line naming it in *error, and *query is left unspecified.
bool Q_parse_web_query(const std::string &text, const Q_web_size_limits &limits, Q_web_query *query,
                       std::string *error);
