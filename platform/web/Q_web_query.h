// Q_web_query.h -- what the page's address asks of the program in the browser: a scripted run
// (the client size, the start clock, pointer events at given frames and a number of frames to
// stop after, read as every front end of a scripted run reads them: Q_scripted_run.h) and a
// pace, so that a test can replay in a browser exactly the run a capture tool makes offscreen.
#pragma once

#include <string>
#include <vector>

#include "Q_scripted_run.h"
#include "Q_window.h"

struct Q_web_query {
    Q_run_settings run;         // frames 0: run while the page is open; size 0 x 0: the default
    int frames_per_second = 0;  // at most this many frames a second; 0: as many as fit
    std::vector<std::string> ignored;  // names of parameters that mean nothing here
};

// Reads a query string, the part of the address after '?' (without it): name=value pairs
// joined by '&', percent escapes and '+' decoded. Parameters: the run's settings by their own
// names (size, clock, frames, press, release, move; the size up to window's largest client
// area), and fps=N (1..1000, as the program's --fps). A repeated size, clock, frames or fps
// keeps the last. On a malformed or out-of-range value, returns false with one line naming
// it in *error, and *query is left unspecified.
bool Q_parse_web_query(const std::string &text, const Q_window_description &window,
                       Q_web_query *query, std::string *error);
