// Q_web_query.cpp -- splits the page's query string into names and values and hands them on:
// the run's settings to the scripted run's reader, the pace read here with the program's
// --fps limits, anything else set aside.
#include "Q_web_query.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "Q_argument_text.h"
#include "Q_pacer.h"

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

// The pace the program's --fps sets, with its limits and wording.
static bool parse_frames_per_second(const std::string &name, const std::string &value,
                                    Q_web_query *query, std::string *error) {
    long frames_per_second = 0;
    const char *end = value.data() + value.size();
    const auto [stop, result] = std::from_chars(value.data(), end, frames_per_second);
    if (value.empty() || stop != end || result == std::errc::invalid_argument) {
        *error = Q_bad_setting_message(name, value, "expected a whole number");
        return false;
    }
    if (result == std::errc::result_out_of_range || frames_per_second < Q_min_frames_per_second ||
        frames_per_second > Q_max_frames_per_second) {
        *error = Q_bad_setting_message(name, value,
                                       "must be " + std::to_string(Q_min_frames_per_second) + ".." +
                                           std::to_string(Q_max_frames_per_second));
        return false;
    }
    query->frames_per_second = static_cast<int>(frames_per_second);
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

bool Q_parse_web_query(const std::string &text, const Q_window_description &window,
                       Q_web_query *query, std::string *error) {
    *query = Q_web_query{};
    for (const parameter_type &p : split_query(text)) {
        if (p.name == "fps") {
            if (!parse_frames_per_second(p.name, p.value, query, error)) return false;
            continue;
        }
        switch (Q_read_run_setting(&query->run, p.name, p.name, p.value, window, error)) {
            case Q_RUN_SETTING_TAKEN:
                break;
            case Q_RUN_SETTING_REFUSED:
                return false;
            case Q_RUN_SETTING_UNKNOWN:
                // Addresses pick up parameters of their own on the way (a link's tracking tag,
                // a cache breaker); they are no reason to refuse to start.
                query->ignored.push_back(Q_printable_argument(p.name));
                break;
        }
    }
    return Q_finish_run_settings(&query->run, error);
}
