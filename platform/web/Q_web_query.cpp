// Q_web_query.cpp -- reads the page's query string into what the browser run replays, with
// the capture tool's limits (the client size's from the program's window) and its wording for
// what is wrong.
#include "Q_web_query.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <system_error>

#include "Q_pacer.h"
#include "Q_window.h"

constexpr long max_frames = 1'000'000;
// Pointer positions travel as unsigned 16-bit halves of a message parameter.
constexpr long max_pointer_coordinate = 65535;
// A value is echoed in an error at most this long, so that a runaway address stays one line.
constexpr std::size_t max_echoed_length = 60;

static int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// '+' is a space and %XX a byte, as a form encodes them; a '%' without two hex digits after
// it stays as it is, as browsers leave it.
static std::string decode_component(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex_digit_value(text[i + 1]) >= 0 &&
                   hex_digit_value(text[i + 2]) >= 0) {
            decoded +=
                static_cast<char>(hex_digit_value(text[i + 1]) * 16 + hex_digit_value(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A value as it can be echoed on one line: control characters become '?', and a long one is
// cut short.
static std::string printable(const std::string &text) {
    std::string shown = text.substr(0, max_echoed_length);
    for (char &c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    if (text.size() > max_echoed_length) shown += "...";
    return shown;
}

static bool reject(const std::string &name, const std::string &value, const char *reason,
                   std::string *error) {
    *error = "bad " + printable(name) + " '" + printable(value) + "': " + reason;
    return false;
}

enum class number_parse { ok, malformed, out_of_range };

// Reads all of text as a decimal integer within low..high.
static number_parse parse_number(std::string_view text, long low, long high, long *value) {
    long parsed = 0;
    const char *end = text.data() + text.size();
    const auto [stop, result] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || stop != end || result == std::errc::invalid_argument)
        return number_parse::malformed;
    if (result == std::errc::result_out_of_range || parsed < low || parsed > high)
        return number_parse::out_of_range;
    *value = parsed;
    return number_parse::ok;
}

static bool parse_size(const std::string &name, const std::string &value,
                       const Q_web_size_limits &limits, Q_web_query *query, std::string *error) {
    const std::string example = "expected WxH, such as " +
                                std::to_string(limits.default_client_width) + "x" +
                                std::to_string(limits.default_client_height);
    const std::string_view all(value);
    const std::size_t cross = all.find('x');
    if (cross == std::string_view::npos) return reject(name, value, example.c_str(), error);
    long width = 0, height = 0;
    const number_parse width_result =
        parse_number(all.substr(0, cross), 1, limits.max_client_width, &width);
    const number_parse height_result =
        parse_number(all.substr(cross + 1), 1, limits.max_client_height, &height);
    if (width_result == number_parse::malformed || height_result == number_parse::malformed)
        return reject(name, value, example.c_str(), error);
    if (width_result != number_parse::ok || height_result != number_parse::ok) {
        const std::string range =
            limits.max_client_width == limits.max_client_height
                ? "width and height must be 1.." + std::to_string(limits.max_client_width)
                : "width must be 1.." + std::to_string(limits.max_client_width) +
                      " and height 1.." + std::to_string(limits.max_client_height);
        return reject(name, value, range.c_str(), error);
    }
    query->client_width = static_cast<int>(width);
    query->client_height = static_cast<int>(height);
    return true;
}

static bool parse_frames(const std::string &name, const std::string &value, Q_web_query *query,
                         std::string *error) {
    switch (parse_number(value, 1, max_frames, &query->frames)) {
        case number_parse::ok:
            return true;
        case number_parse::malformed:
            return reject(name, value, "expected a whole number", error);
        default:
            return reject(name, value, "must be 1..1000000", error);
    }
}

// The pace the program's --fps sets, with its limits and wording.
static bool parse_frames_per_second(const std::string &name, const std::string &value,
                                    Q_web_query *query, std::string *error) {
    long frames_per_second = 0;
    switch (
        parse_number(value, Q_min_frames_per_second, Q_max_frames_per_second, &frames_per_second)) {
        case number_parse::ok:
            query->frames_per_second = static_cast<int>(frames_per_second);
            return true;
        case number_parse::malformed:
            return reject(name, value, "expected a whole number", error);
        default:
            return reject(name, value, "must be 1..1000", error);
    }
}

// The clock is what the processor clock would be, an unsigned long of this platform.
static bool parse_clock(const std::string &name, const std::string &value, Q_web_query *query,
                        std::string *error) {
    unsigned long clock_value = 0;
    const char *end = value.data() + value.size();
    const auto [stop, result] = std::from_chars(value.data(), end, clock_value);
    if (value.empty() || result != std::errc() || stop != end) {
        const std::string reason =
            "expected a whole number 0.." + std::to_string(static_cast<unsigned long>(ULONG_MAX));
        return reject(name, value, reason.c_str(), error);
    }
    query->fixed_clock = true;
    query->clock_value = clock_value;
    return true;
}

// X,Y@F: the frame is checked against frames once every parameter is read.
static bool parse_pointer_event(const std::string &name, const std::string &value, unsigned message,
                                Q_web_query *query, std::string *error) {
    const std::string_view all(value);
    const std::size_t comma = all.find(',');
    const std::size_t at = all.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma)
        return reject(name, value, "expected X,Y@F, such as 100,50@1", error);
    long x = 0, y = 0, frame = 0;
    const number_parse x_result = parse_number(all.substr(0, comma), 0, max_pointer_coordinate, &x);
    const number_parse y_result =
        parse_number(all.substr(comma + 1, at - comma - 1), 0, max_pointer_coordinate, &y);
    const number_parse frame_result = parse_number(all.substr(at + 1), 0, LONG_MAX, &frame);
    if (x_result == number_parse::malformed || y_result == number_parse::malformed ||
        frame_result == number_parse::malformed)
        return reject(name, value, "expected X,Y@F, such as 100,50@1", error);
    if (x_result != number_parse::ok || y_result != number_parse::ok)
        return reject(name, value, "X and Y must be 0..65535", error);
    if (frame_result != number_parse::ok) return reject(name, value, "frame out of range", error);
    query->events.push_back({message, static_cast<int>(x), static_cast<int>(y), frame});
    return true;
}

// Names and values as the address gives them, decoded, in its order.
struct parameter_type {
    std::string name;
    std::string value;
};

static std::vector<parameter_type> split_query(std::string_view rest) {
    std::vector<parameter_type> parameters;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        parameters.push_back({decode_component(pair.substr(0, equals)),
                              equals == std::string_view::npos
                                  ? std::string()
                                  : decode_component(pair.substr(equals + 1))});
    }
    return parameters;
}

bool Q_parse_web_query(const std::string &text, const Q_web_size_limits &limits, Q_web_query *query,
                       std::string *error) {
    *query = Q_web_query{};
    const std::vector<parameter_type> parameters = split_query(text);
    std::vector<const parameter_type *> event_parameters;  // beside query->events
    for (const parameter_type &p : parameters) {
        bool parsed = true;
        if (p.name == "size") {
            parsed = parse_size(p.name, p.value, limits, query, error);
        } else if (p.name == "clock") {
            parsed = parse_clock(p.name, p.value, query, error);
        } else if (p.name == "frames") {
            parsed = parse_frames(p.name, p.value, query, error);
        } else if (p.name == "fps") {
            parsed = parse_frames_per_second(p.name, p.value, query, error);
        } else if (p.name == "press" || p.name == "release" || p.name == "move") {
            const unsigned message = p.name == "press"     ? Q_WM_LBUTTONDOWN
                                     : p.name == "release" ? Q_WM_LBUTTONUP
                                                           : Q_WM_MOUSEMOVE;
            parsed = parse_pointer_event(p.name, p.value, message, query, error);
            event_parameters.push_back(&p);
        } else {
            // Addresses pick up parameters of their own on the way (a link's tracking tag, a
            // cache breaker); they are no reason to refuse to start.
            query->ignored.push_back(printable(p.name));
        }
        if (!parsed) return false;
    }
    for (std::size_t i = 0; i < query->events.size(); ++i) {
        if (query->frames > 0 && query->events[i].frame >= query->frames) {
            const std::string reason =
                "frame out of range (0.." + std::to_string(query->frames - 1) + ")";
            return reject(event_parameters[i]->name, event_parameters[i]->value, reason.c_str(),
                          error);
        }
    }
    // Each frame's events are posted in one pass; a stable sort keeps their order.
    std::stable_sort(query->events.begin(), query->events.end(),
                     [](const Q_web_pointer_event &a, const Q_web_pointer_event &b) {
                         return a.frame < b.frame;
                     });
    return true;
}
