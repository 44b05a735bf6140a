// Q_scripted_run.h -- one replayable run of a program on the toolkit: the settings that script
// it (client size, frames, start clock, pointer events at given frames), read with one grammar
// and one wording of errors wherever they come from (a tool's flags, the browser's address, a
// headless run's arguments), and the run itself, one frame at a time or all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Q_window.h"

// A run makes at most this many frames, so that frame numbers stay within six digits.
constexpr long Q_max_run_frames = 1'000'000;

// A left-button press or release, or a pointer move, at client pixel (x, y), routed just
// before frame `frame`'s step (for frame 0: after start-up, before the first paint).
struct Q_scripted_event {
    unsigned message;  // Q_WM_LBUTTONDOWN, Q_WM_LBUTTONUP or Q_WM_MOUSEMOVE
    int x, y;
    long frame;
    std::string shown_name, value;  // as given, for naming it should frames rule it out
};

struct Q_run_settings {
    int client_width = 0;  // 0 x 0: not given
    int client_height = 0;
    long frames = 0;                       // 0: not given
    bool fixed_clock = false;              // clock seeds start-up instead of the processor clock
    std::uint64_t clock = 0;               // the whole 64-bit range on every platform
    std::vector<Q_scripted_event> events;  // once finished: by frame, a frame's in their order
};

enum Q_run_setting_result {
    Q_RUN_SETTING_TAKEN,
    Q_RUN_SETTING_UNKNOWN,  // not a run setting; nothing is changed
    Q_RUN_SETTING_REFUSED,  // malformed or out of range; the one line is in *error
};

// Reads one setting into *settings. key is the setting's own name: size (WxH, each side 1 up
// to the window's largest client area), frames (N, 1..Q_max_run_frames), clock (C,
// 0..18446744073709551615), press, release or move (X,Y@F: X and Y 0..65535, as a message
// carries them; F any frame). A repeated size, frames or clock keeps the last; events add
// up. shown_name is the name as the user wrote it ("--size", "size"), for the error:
// "bad SHOWN_NAME 'VALUE': reason", name and value made printable (Q_argument_text.h). window is
// the program's window: its largest client area bounds size, and the client area it has on a
// desktop is the example a malformed size is shown. The texts are views, not C strings: a value
// decoded from an address may hold a zero byte, and must then be refused whole, not read up to it.
Q_run_setting_result Q_read_run_setting(Q_run_settings *settings, std::string_view key,
                                        std::string_view shown_name, std::string_view value,
                                        const Q_window_description &window, std::string *error);

// The one line for a bad setting, "bad NAME 'VALUE': reason", as Q_read_run_setting words
// it, for a front end's own settings beside the run's.
std::string Q_bad_setting_message(const std::string &name, const std::string &value,
                                  const std::string &reason);

// Once every setting is read: refuses an event at or past frames, where frames is given
// ("frame out of range (0..N-1)", naming the event as given), and sorts the events by frame,
// each frame's in the order they were given.
bool Q_finish_run_settings(Q_run_settings *settings, std::string *error);

// Seeds start-up with the settings' clock, where they fix one. Start-up uses only the clock's
// last four decimal digits, so handing on just those replays the same run from the same clock
// on every platform, whatever the width of its unsigned long.
void Q_seed_scripted_start_up(const Q_run_settings &settings);

// What the run needs of the toolkit's host: routing the waiting messages (false once the quit
// message is taken, its code in *exit_code), and one frame step, before_paint (where not
// null), then one paint.
struct Q_scripted_host {
    bool (*handle_waiting_messages)(int *exit_code);
    void (*idle_frame)(Q_window *window, void (*before_paint)(void));
};

// A run under way, on a window whose start-up has run.
struct Q_scripted_run {
    const Q_run_settings *settings;
    Q_window *window;
    Q_scripted_host host;
    void (*before_paint)(void) = nullptr;  // called just before each frame's paint
    long frame = 0;                        // the next frame to make; 0 is the first paint
    std::size_t next_event = 0;            // the first scripted event not yet routed
};

// Routes the events scripted for run->frame to the window, in their order: posted, or sent to
// its procedure at once (send_at_once) where the frame's paint comes before the loop would
// route what is posted.
void Q_route_scripted_events(Q_scripted_run *run, bool send_at_once);

// Counts a frame made elsewhere (the browser's loop paints them itself); true once the run
// has made every frame its settings ask for.
bool Q_count_scripted_frame(Q_scripted_run *run);

// Makes the next frame: posts its events, routes every waiting message, then paints (frame
// 0) or makes one frame step and paints. False, with the program's exit code, where the
// program quit first.
bool Q_run_next_frame(Q_scripted_run *run, int *exit_code);

// Every frame still to make (one, the first paint, where frames is not given), calling
// after_frame(frame, context) after each; a false from it stops the run there, and what
// failed is the caller's to say. Returns false, with the program's exit code, where the
// program quit before the end.
bool Q_run_remaining_frames(Q_scripted_run *run, bool (*after_frame)(long frame, void *context),
                            void *context, int *exit_code);

// Closes the window as a user would and routes what follows. True, with the program's exit
// code, once the program has quit.
bool Q_close_scripted_run(Q_scripted_run *run, int *exit_code);
