// Q_scripted_run.cpp -- the settings of a replayable run, read with their limits and their one
// wording for what is wrong, and the run itself on a window through the host's two halves.
#include "Q_scripted_run.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <system_error>

#include "Q_argument_text.h"
#include "Q_platform.h"

// Pointer positions travel as unsigned 16-bit halves of a message parameter.
constexpr long max_pointer_coordinate = 65535;
// Start-up reads only the clock's last four decimal digits.
constexpr std::uint64_t start_up_clock_period = 10000;

std::string Q_bad_setting_message(const std::string &name, const std::string &value,
                                  const std::string &reason) {
    // The name and the value each pass through Q_printable_argument before being quoted, but the
    // reason is appended as given, so a reason must already be printable text.
    return "bad " + Q_printable_argument(name) + " '" + Q_printable_argument(value) +
           "': " + reason;
}

// Always writes into *error, so error must not be null, and returns Q_RUN_SETTING_REFUSED so that
// each reader can return the call directly.
static Q_run_setting_result refuse(std::string_view name, std::string_view value,
                                   const std::string &reason, std::string *error) {
    *error = Q_bad_setting_message(std::string(name), std::string(value), reason);
    return Q_RUN_SETTING_REFUSED;
}

enum class number_parse { ok, malformed, out_of_range };

// Reads all of text as a decimal integer within low..high: digits, with a minus sign only
// where integer_type has one (a negative number is then out of range), nothing else.
template <typename integer_type>
static number_parse parse_number(std::string_view text, integer_type low, integer_type high,
                                 integer_type *value) {
    integer_type parsed = 0;
    const char *end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, parsed);
    // Leftover characters such as "12x" leave stop short of end and count as malformed. A leading
    // '+', a space, or a '-' for an unsigned type give invalid_argument, also malformed.
    if (text.empty() || stop != end || result == std::errc::invalid_argument)
        return number_parse::malformed;
    // An overflowing text such as "99999999999999999999" for long reaches this line with stop at
    // end, because from_chars consumes all its digits. It is then out of range, not malformed.
    if (result == std::errc::result_out_of_range || parsed < low || parsed > high)
        return number_parse::out_of_range;
    *value = parsed;
    return number_parse::ok;
}

static Q_run_setting_result read_size(Q_run_settings *settings, std::string_view name,
                                      std::string_view value, const Q_window_description &window,
                                      std::string *error) {
    // The example comes from the window's framed client area and is built before any parsing, so
    // every malformed size shows the same example.
    int example_width = 0, example_height = 0;
    Q_framed_client_size(&window, &example_width, &example_height);
    const std::string expected = "expected WxH, such as " + std::to_string(example_width) + "x" +
                                 std::to_string(example_height);
    // Only the first lowercase 'x' splits. "640x480x2" leaves "480x2" as the height, which is
    // malformed, and "640X480" has no cross at all.
    const std::size_t cross = value.find('x');
    if (cross == std::string_view::npos) return refuse(name, value, expected, error);
    long width = 0, height = 0;
    const number_parse width_result =
        parse_number<long>(value.substr(0, cross), 1, window.max_client_width, &width);
    const number_parse height_result =
        parse_number<long>(value.substr(cross + 1), 1, window.max_client_height, &height);
    // Malformed wins over out of range. "0x" has an out-of-range width and an empty height, so it
    // gets the expected-form message.
    if (width_result == number_parse::malformed || height_result == number_parse::malformed)
        return refuse(name, value, expected, error);
    if (width_result != number_parse::ok || height_result != number_parse::ok) {
        const std::string range =
            window.max_client_width == window.max_client_height
                ? "width and height must be 1.." + std::to_string(window.max_client_width)
                : "width must be 1.." + std::to_string(window.max_client_width) +
                      " and height 1.." + std::to_string(window.max_client_height);
        return refuse(name, value, range, error);
    }
    // Both sides are stored only once both have passed, so a refused size leaves any earlier size
    // untouched.
    settings->client_width = static_cast<int>(width);
    settings->client_height = static_cast<int>(height);
    return Q_RUN_SETTING_TAKEN;
}

static Q_run_setting_result read_frames(Q_run_settings *settings, std::string_view name,
                                        std::string_view value, std::string *error) {
    // parse_number writes only on success, so a refused frames keeps the value from an earlier
    // frames setting.
    switch (parse_number<long>(value, 1, Q_max_run_frames, &settings->frames)) {
        case number_parse::ok:
            return Q_RUN_SETTING_TAKEN;
        case number_parse::malformed:
            return refuse(name, value, "expected a whole number", error);
        // Only out_of_range reaches here, for example "0" or "1000001".
        default:
            return refuse(name, value, "must be 1.." + std::to_string(Q_max_run_frames), error);
    }
}

static Q_run_setting_result read_clock(Q_run_settings *settings, std::string_view name,
                                       std::string_view value, std::string *error) {
    constexpr std::uint64_t largest = UINT64_MAX;
    // For an unsigned type, "-1" is malformed, not out of range. Every failure gets the one
    // message with the full range.
    if (parse_number<std::uint64_t>(value, 0, largest, &settings->clock) != number_parse::ok)
        return refuse(name, value, "expected a whole number 0.." + std::to_string(largest), error);
    // Set only after a successful parse, so a refused clock never turns on the fixed clock.
    settings->fixed_clock = true;
    return Q_RUN_SETTING_TAKEN;
}

// X,Y@F: the frame is checked against frames once every setting is read.
static Q_run_setting_result read_pointer_event(Q_run_settings *settings, unsigned message,
                                               std::string_view name, std::string_view value,
                                               std::string *error) {
    const char *expected = "expected X,Y@F, such as 100,50@1";
    const std::size_t comma = value.find(',');
    const std::size_t at = value.find('@');
    // The '@' must come after the first comma. "1@2,3" is refused here, while "1,2,3@4" passes
    // this check and fails later with Y "2,3" malformed.
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma)
        return refuse(name, value, expected, error);
    long x = 0, y = 0, frame = 0;
    const number_parse x_result =
        parse_number<long>(value.substr(0, comma), 0, max_pointer_coordinate, &x);
    const number_parse y_result =
        parse_number<long>(value.substr(comma + 1, at - comma - 1), 0, max_pointer_coordinate, &y);
    // The frame is bounded here only by LONG_MAX. Its real limit depends on frames, which may come
    // later, so Q_finish_run_settings checks it.
    const number_parse frame_result = parse_number<long>(value.substr(at + 1), 0, LONG_MAX, &frame);
    if (x_result == number_parse::malformed || y_result == number_parse::malformed ||
        frame_result == number_parse::malformed)
        return refuse(name, value, expected, error);
    if (x_result != number_parse::ok || y_result != number_parse::ok)
        return refuse(name, value, "X and Y must be 0..65535", error);
    if (frame_result != number_parse::ok) return refuse(name, value, "frame out of range", error);
    // The name and value are copied because the views may not outlive this call, and a later frame
    // error must quote them.
    settings->events.push_back({message, static_cast<int>(x), static_cast<int>(y), frame,
                                std::string(name), std::string(value)});
    return Q_RUN_SETTING_TAKEN;
}

Q_run_setting_result Q_read_run_setting(Q_run_settings *settings, std::string_view key,
                                        std::string_view shown_name, std::string_view value,
                                        const Q_window_description &window, std::string *error) {
    // Keys are compared exactly. Any other key returns Q_RUN_SETTING_UNKNOWN without touching
    // settings or error.
    if (key == "size") return read_size(settings, shown_name, value, window, error);
    if (key == "frames") return read_frames(settings, shown_name, value, error);
    if (key == "clock") return read_clock(settings, shown_name, value, error);
    if (key == "press")
        return read_pointer_event(settings, Q_WM_LBUTTONDOWN, shown_name, value, error);
    if (key == "release")
        return read_pointer_event(settings, Q_WM_LBUTTONUP, shown_name, value, error);
    if (key == "move")
        return read_pointer_event(settings, Q_WM_MOUSEMOVE, shown_name, value, error);
    return Q_RUN_SETTING_UNKNOWN;
}

bool Q_finish_run_settings(Q_run_settings *settings, std::string *error) {
    for (const Q_scripted_event &event : settings->events) {
        // With frames 0 (not given), no frame is out of range. With frames 3, an event at frame 3
        // is refused with "frame out of range (0..2)". Only the first such event is reported.
        if (settings->frames > 0 && event.frame >= settings->frames) {
            refuse(event.shown_name, event.value,
                   "frame out of range (0.." + std::to_string(settings->frames - 1) + ")", error);
            return false;
        }
    }
    // Each frame's events are routed in one pass; a stable sort keeps their order.
    std::stable_sort(
        settings->events.begin(), settings->events.end(),
        [](const Q_scripted_event &a, const Q_scripted_event &b) { return a.frame < b.frame; });
    return true;
}

void Q_seed_scripted_start_up(const Q_run_settings &settings) {
    // For example, clock 1234567 hands on 4567. Without a fixed clock, start-up is left alone.
    if (settings.fixed_clock)
        Q_set_start_up_clock(static_cast<unsigned long>(settings.clock % start_up_clock_period));
}

void Q_route_scripted_events(Q_scripted_run *run, bool send_at_once) {
    const std::vector<Q_scripted_event> &events = run->settings->events;
    // This relies on the events being sorted by frame. The loop stops at the first event of a
    // later frame, which waits in next_event for its own frame.
    while (run->next_event < events.size() && events[run->next_event].frame == run->frame) {
        const Q_scripted_event &event = events[run->next_event++];
        const std::intptr_t point = Q_make_point_lparam(event.x, event.y);
        if (send_at_once) {
            // A sent message runs the window procedure before this returns. A posted one waits in
            // the queue for handle_waiting_messages.
            Q_send_message(run->window, event.message, 0, point);
        } else {
            Q_post_message(run->window, event.message, 0, point);
        }
    }
}

bool Q_count_scripted_frame(Q_scripted_run *run) {
    ++run->frame;
    // With frames 0, this never reports the run done, though the frame is still counted.
    return run->settings->frames > 0 && run->frame >= run->settings->frames;
}

bool Q_run_next_frame(Q_scripted_run *run, int *exit_code) {
    // Events are posted, not sent, so the handle_waiting_messages call just after routes them
    // along with whatever else is waiting.
    Q_route_scripted_events(run, false);
    // If the quit is taken here, nothing is painted and the frame is not counted.
    if (!run->host.handle_waiting_messages(exit_code)) return false;
    if (run->frame == 0) {
        // The first paint follows start-up directly, with no frame step before it.
        if (run->before_paint) run->before_paint();
        // Invalidating the whole window, then updating it, paints it now rather than when the
        // queue next runs dry.
        Q_invalidate_window(run->window);
        Q_update_window(run->window);
    } else {
        run->host.idle_frame(run->window, run->before_paint);
    }
    // The done flag is not needed here, because Q_run_remaining_frames bounds the loop itself.
    Q_count_scripted_frame(run);
    return true;
}

bool Q_run_remaining_frames(Q_scripted_run *run, bool (*after_frame)(long frame, void *context),
                            void *context, int *exit_code) {
    // A run without frames given makes one: the first paint.
    const long frames = std::max(run->settings->frames, 1L);
    while (run->frame < frames) {
        if (!Q_run_next_frame(run, exit_code)) return false;
        // Q_run_next_frame has already advanced run->frame, so run->frame - 1 is the frame just
        // made. A false from after_frame ends the run with true, because the program did not quit.
        if (after_frame && !after_frame(run->frame - 1, context)) return true;
    }
    return true;
}

bool Q_close_scripted_run(Q_scripted_run *run, int *exit_code) {
    // Default handling destroys the window, which stops the program and queues the quit.
    Q_post_message(run->window, Q_WM_CLOSE, 0, 0);
    // The window pointer is cleared at once, because the close destroys the window while the
    // messages are handled.
    run->window = nullptr;
    // handle_waiting_messages returns false once the quit is taken, so the result is true only
    // when the program has quit and *exit_code holds its code.
    return !run->host.handle_waiting_messages(exit_code);
}
