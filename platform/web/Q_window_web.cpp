// Q_window_web.cpp -- the browser backend: the program's window is a canvas at the top-left
// of the page. Its mouse and key events become posted messages, each present turns the rows
// drawn since the last one from RGB555 into the canvas's RGBA pixels, and the browser's
// animation frames drive the loop. The page's address may script a replayable run (Q_web_query.h).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Q_pacer.h"
#include "Q_platform.h"
#include "Q_web_query.h"
#include "Q_window_backend.h"

// Each of the browser's animation frames makes frames for this share of the display's
// refresh interval; the rest is left for the page to take in the picture and show it.
constexpr double busy_share_of_refresh = 0.85;
// Refresh intervals outside this range (ms) are a page coming back from the background or a
// timer's jitter, not a display.
constexpr double shortest_refresh_interval = 1000.0 / 250.0;
constexpr double longest_refresh_interval = 1000.0 / 24.0;
// The refresh interval is the shortest gap among this many recent animation frames: a frame
// that ran long only ever lengthens a gap.
constexpr int refresh_gap_count = 32;
// Each pass's duration moves the expected one by this share of the difference.
constexpr double pass_smoothing = 0.25;

// What the page's side keeps for the canvas, as four numbers an event: kind, button or key
// code, x, y.
enum dom_event_kind : int {
    DOM_BUTTON_DOWN = 0,
    DOM_BUTTON_UP = 1,
    DOM_POINTER_MOVE = 2,
    DOM_KEY_DOWN = 3,
};
// The DOM's mouse button numbers.
constexpr int dom_left_button = 0;
constexpr int dom_right_button = 2;

// The program has one window; this is everything the page holds for it.
struct web_window_type {
    Q_window *window;
    std::vector<std::uint32_t> canvas_pixels;  // RGBA bytes in the canvas's order
    int canvas_width;
    int canvas_height;
    bool picture_waiting;  // presented since the canvas last took a picture
    bool close_posted;     // one close per window, however many ways it was asked for
};

// The run the loop drives: what the address scripted, and how far it has come.
struct web_run_type {
    Q_web_query query;
    // The scripted run: its events routed so far, and the frames made (frame 0 is the first
    // paint after start-up). The page's own loop makes the frames.
    Q_scripted_run script;
    Q_host_loop host;
    Q_pacer own_pace;        // the address's fps, where it gives one
    Q_pacer *pace;           // the pace the frames keep, null for as many as fit
    std::string title;       // the window's, which the page's title shows
    double last_frame_time;  // the previous animation frame's time stamp (ms), 0 before any
    double refresh_gaps[refresh_gap_count];
    int refresh_gap_next;
    double pass_duration;  // how long a pass takes (ms), smoothed over the recent ones
};

static web_window_type web_window;
static web_run_type web_run;

// ---- The page's side (Q_window_web.js) ----

extern "C" {
// Finds the page's canvas, gives it width x height pixels and starts keeping its events;
// 0 where the page has none.
int web_attach_canvas(int width, int height);
// Stops keeping the canvas's events.
void web_detach_canvas(void);
// Takes the oldest kept event into event[0..3] (kind, button or key code, x, y); 0 when none.
int web_take_dom_event(int *event);
void web_show_canvas(void);
// Puts width x height RGBA pixels on the canvas, 1:1 at its top-left.
void web_put_pixels(const void *pixels, int width, int height);
// Shows text in the page's message line.
void web_show_message(const char *text);
void web_set_title(const char *text);
// Copies the page's query string (no '?') into buffer; returns the bytes it takes with its NUL.
int web_copy_query(char *buffer, int size);
}

static std::string page_query(void) {
    std::string query(static_cast<std::size_t>(web_copy_query(nullptr, 0)), '\0');
    web_copy_query(query.data(), static_cast<int>(query.size()));
    query.pop_back();
    return query;
}

// ---- The window's hooks ----

// The processor clock, as start-up reads it, has no counterpart for a page: the C library's
// clock starts at 0 with its first reading, which would start every visit with the same
// animation. The time the page has run, in clock ticks, varies from visit to visit as the
// processor time a program has used at start-up does.
static unsigned long page_clock_at_start_up(void) {
    const double ticks = emscripten_get_now() * (static_cast<double>(CLOCKS_PER_SEC) / 1000.0);
    return ticks > 0.0 && ticks < static_cast<double>(ULONG_MAX) ? static_cast<unsigned long>(ticks)
                                                                 : 0;
}

static void post_close(Q_window *window) {
    if (web_window.close_posted) return;
    web_window.close_posted = true;
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
}

// The DOM's key codes are the virtual-key codes the window's messages carry; a key the DOM
// has no code for, and any code past the virtual keys' byte, posts 0.
static unsigned virtual_key_for(int dom_key_code) {
    return dom_key_code > 0 && dom_key_code < 0xFF ? static_cast<unsigned>(dom_key_code) : 0;
}

// Both buttons act alike, so each goes to its own pair of messages; others are not passed on.
static void post_button(Q_window *window, int button, bool down, int x, int y) {
    unsigned message;
    if (button == dom_left_button) {
        message = down ? Q_WM_LBUTTONDOWN : Q_WM_LBUTTONUP;
    } else if (button == dom_right_button) {
        message = down ? Q_WM_RBUTTONDOWN : Q_WM_RBUTTONUP;
    } else {
        return;
    }
    Q_post_message(window, message, 0, Q_make_point_lparam(x, y));
}

static void web_gather_events(Q_window *window) {
    if (Q_take_close_request()) post_close(window);
    int event[4];
    while (web_take_dom_event(event)) {
        const int x = event[2], y = event[3];
        switch (event[0]) {
            case DOM_BUTTON_DOWN:
            case DOM_BUTTON_UP:
                post_button(window, event[1], event[0] == DOM_BUTTON_DOWN, x, y);
                break;
            case DOM_POINTER_MOVE:
                // Left of or above the canvas (while a button holds the pointer) the position
                // is negative; the packing wraps it to unsigned 16 bits.
                Q_post_message(window, Q_WM_MOUSEMOVE, 0, Q_make_point_lparam(x, y));
                break;
            case DOM_KEY_DOWN:
                Q_post_message(window, Q_WM_KEYDOWN, virtual_key_for(event[1]), 0);
                break;
            default:
                break;
        }
    }
}

// A 5-bit component as 8 bits, its top bits repeated below so that 31 becomes 255.
static std::uint32_t widen_component(unsigned component) {
    return (component << 3) | (component >> 2);
}

// Every RGB555 value (bit 15 unused) as the canvas's RGBA bytes, opaque: a present then
// costs one table read a pixel.
static std::vector<std::uint32_t> build_rgba_table(void) {
    std::vector<std::uint32_t> table(0x8000);
    for (unsigned pixel = 0; pixel < table.size(); ++pixel) {
        table[pixel] = widen_component((pixel >> 10) & 31) |
                       widen_component((pixel >> 5) & 31) << 8 | widen_component(pixel & 31) << 16 |
                       0xFF000000u;
    }
    return table;
}

static const std::vector<std::uint32_t> rgba_of_rgb555 = build_rgba_table();

// Rows first_row to end_row - 1 of a width x height client area into the canvas's pixels,
// which take the client area's size (the rows outside the span are kept).
static void convert_rows(const std::uint16_t *pixels, int width, int height, int first_row,
                         int end_row) {
    const std::size_t row_length = static_cast<std::size_t>(width);
    web_window.canvas_pixels.resize(row_length * static_cast<std::size_t>(height));
    web_window.canvas_width = width;
    web_window.canvas_height = height;
    const std::uint32_t *rgba = rgba_of_rgb555.data();
    std::uint32_t *canvas = web_window.canvas_pixels.data();
    const std::size_t end = row_length * static_cast<std::size_t>(end_row);
    for (std::size_t i = row_length * static_cast<std::size_t>(first_row); i < end; ++i)
        canvas[i] = rgba[pixels[i] & 0x7FFF];
}

// The rows drawn since the last present into the canvas's pixels (every row after a resize).
// The canvas takes them once the animation frame's passes are done: the browser shows one
// picture a refresh, whatever number were made.
static void web_present(Q_window * /*window*/, const std::uint16_t *pixels, int width, int height,
                        int first_row, int end_row) {
    convert_rows(pixels, width, height, first_row, end_row);
    web_window.picture_waiting = true;
}

// Gives the canvas the last picture presented, if it has not had it yet.
static void show_waiting_picture(void) {
    if (!web_window.picture_waiting) return;
    web_window.picture_waiting = false;
    web_put_pixels(web_window.canvas_pixels.data(), web_window.canvas_width,
                   web_window.canvas_height);
}

// Start-up has run and the first paint comes next: events scripted for frame 0 belong in
// between. As a window system sends a window some messages while it shows it, the page
// sends them now, straight to the window's procedure.
static void web_show(Q_window * /*window*/) {
    web_show_canvas();
    Q_route_scripted_events(&web_run.script, true);
}

static void web_destroy(Q_window * /*window*/) {
    // The canvas keeps what it showed last.
    show_waiting_picture();
    Q_set_message_box_handler(nullptr);
    web_detach_canvas();
    web_window = web_window_type{};
}

static const Q_window_backend web_backend = {
    .gather_events = web_gather_events,
    .present = web_present,
    .show = web_show,
    .destroy = web_destroy,
};

// A failed assertion's report, on the page as well as in the console.
static void show_message_box(const char *caption, const char *text) {
    const std::string line = std::string(caption) + ": " + text;
    web_show_message(line.c_str());
}

// Says on the page and in the console why the program does not start.
static void refuse_to_start(const char *title, const std::string &reason) {
    std::fprintf(stderr, "%s: %s\n", title, reason.c_str());
    const std::string shown = std::string(title) + ": " + reason + ". The program did not start.";
    web_show_message(shown.c_str());
}

Q_window *Q_create_main_window(const Q_window_description *description,
                               Q_window_procedure procedure) {
    const char *title = description->title;
    if (web_window.window) {
        std::fprintf(stderr, "%s: only one window can be open at a time\n", title);
        return nullptr;
    }
    // The page takes the window's title first, so that it has it also when the program
    // refuses to start.
    web_set_title(title);
    web_run = web_run_type{};
    web_run.title = title;
    std::string error;
    if (!Q_parse_web_query(page_query(), *description, &web_run.query, &error)) {
        refuse_to_start(title, error + " (in the page's address)");
        return nullptr;
    }
    for (const std::string &name : web_run.query.ignored)
        std::fprintf(stderr, "%s: ignoring '%s' in the page's address\n", title, name.c_str());

    // The page has no frame around the canvas: by default the canvas is the client area that
    // the program's window has inside its frame on a desktop.
    int client_width = web_run.query.run.client_width;
    int client_height = web_run.query.run.client_height;
    if (client_width == 0) Q_framed_client_size(description, &client_width, &client_height);
    if (!web_attach_canvas(client_width, client_height)) {
        refuse_to_start(title, "the page has no canvas to draw in");
        return nullptr;
    }
    if (web_run.query.run.fixed_clock) {
        Q_seed_scripted_start_up(web_run.query.run);
    } else {
        Q_set_start_up_clock(page_clock_at_start_up());
    }

    web_window = web_window_type{};
    Q_window *handle = Q_create_window(&web_backend, &web_window, client_width, client_height);
    web_window.window = handle;
    web_run.script = Q_scripted_run{&web_run.query.run, handle, Q_scripted_host{}};
    Q_set_message_box_handler(show_message_box);
    // The program starts up inside the window's creation, as a window system delivers it.
    Q_set_window_procedure(handle, procedure ? procedure : Q_default_window_procedure);
    Q_send_message(handle, Q_WM_CREATE, 0, 0);
    return handle;
}

// The refresh interval (ms) as the recent animation frames show it; a 60 Hz display's until
// there are any.
static double refresh_interval(void) {
    double shortest = 0.0;
    for (const double gap : web_run.refresh_gaps) {
        if (gap > 0.0 && (shortest == 0.0 || gap < shortest)) shortest = gap;
    }
    return shortest > 0.0 ? shortest : 1000.0 / 60.0;
}

static void note_animation_frame_time(double time) {
    if (web_run.last_frame_time > 0.0) {
        const double gap = time - web_run.last_frame_time;
        if (gap >= shortest_refresh_interval && gap <= longest_refresh_interval) {
            web_run.refresh_gaps[web_run.refresh_gap_next] = gap;
            web_run.refresh_gap_next = (web_run.refresh_gap_next + 1) % refresh_gap_count;
        }
    }
    web_run.last_frame_time = time;
}

// The loop has ended: the program has stopped and the page says so.
static void end_run(int exit_code) {
    Q_shutdown_platform();
    std::printf("%s: stopped after %ld frame%s (exit code %d)\n", web_run.title.c_str(),
                web_run.script.frame, web_run.script.frame == 1 ? "" : "s", exit_code);
    std::fflush(stdout);
    const std::string done = web_run.title + " (done)";
    web_set_title(done.c_str());
}

// After the frames the address asked for, the page closes the program as a user would: its
// destroy path runs and the loop ends with the quit message.
static void close_after_last_frame(Q_window *window) {
    show_waiting_picture();
    post_close(window);
    int exit_code = 0;
    web_run.host.handle_waiting_messages(&exit_code);
    end_run(exit_code);
}

// Routes every waiting message; false, the run ended, once the quit message is taken.
static bool handle_waiting_messages(void) {
    int exit_code = 0;
    if (web_run.host.handle_waiting_messages(&exit_code)) return true;
    show_waiting_picture();
    end_run(exit_code);
    return false;
}

// One pass of the loop: the frame's scripted events, every waiting message, then one frame
// step and one paint, counted shown where a pace is kept. False once the run has ended.
static bool run_idle_pass(Q_window *window) {
    Q_route_scripted_events(&web_run.script, false);
    if (!handle_waiting_messages()) return false;
    web_run.host.idle_frame(window);
    if (web_run.pace) Q_frame_shown(web_run.pace);
    if (Q_count_scripted_frame(&web_run.script)) {
        close_after_last_frame(window);
        return false;
    }
    return true;
}

static void note_pass_duration(double duration) {
    double &smoothed = web_run.pass_duration;
    smoothed = smoothed > 0.0 ? smoothed + (duration - smoothed) * pass_smoothing : duration;
}

// Makes frames for most of the refresh interval, a pass at a time while one more still fits,
// then lets the browser show the last one. At least one pass each time, however slow, unless
// a pace is kept: then only frames that are due, and where none is, only the waiting messages.
static EM_BOOL animation_frame(double time, void *user_data) {
    Q_window *window = static_cast<Q_window *>(user_data);
    note_animation_frame_time(time);
    const double interval = refresh_interval();
    // The browser began the frame at time; a callback that comes late has less of it left.
    const double now = emscripten_get_now();
    const double frame_start = time <= now && now - time < interval ? time : now;
    const double busy_until = frame_start + busy_share_of_refresh * interval;
    double pass_end = now;
    do {
        if (web_run.pace && Q_time_to_next_frame(web_run.pace) > 0) {
            if (!handle_waiting_messages()) return EM_FALSE;
            break;
        }
        const double pass_start = pass_end;
        if (!run_idle_pass(window)) return EM_FALSE;
        pass_end = emscripten_get_now();
        note_pass_duration(pass_end - pass_start);
    } while (pass_end + web_run.pass_duration <= busy_until);
    show_waiting_picture();
    return EM_TRUE;
}

int Q_run_main_loop(Q_window *window, Q_host_loop host) {
    web_run.host = host;
    // The address's pace, else the one the program's start keeps. Either counts from frame 0,
    // the paint before the loop, just shown.
    web_run.pace = host.pacer;
    if (web_run.query.frames_per_second > 0) {
        Q_start_pacer(&web_run.own_pace, web_run.query.frames_per_second, Q_steady_clock);
        web_run.pace = &web_run.own_pace;
    }
    // The paint before the loop was frame 0.
    const bool last_frame_made = Q_count_scripted_frame(&web_run.script);
    show_waiting_picture();
    if (last_frame_made) {
        close_after_last_frame(window);
    } else {
        emscripten_request_animation_frame_loop(animation_frame, window);
    }
    // The browser runs the loop from its animation frames; nothing is left to return to.
    emscripten_unwind_to_js_event_loop();
}

void Q_shutdown_platform(void) {
    web_detach_canvas();
}
