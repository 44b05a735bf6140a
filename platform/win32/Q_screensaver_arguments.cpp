// Q_screensaver_arguments.cpp -- the screensaver's command line read: the action Windows asks
// for and the window it names.
#include "Q_screensaver_arguments.h"

#include <cctype>

#include "Q_argument_text.h"

// A window handle as Windows writes it: decimal digits only, within 64 bits.
static bool read_window_handle(const char *text, std::uint64_t *window) {
    // An empty handle, such as "/p:" with nothing after the colon, is refused here rather than
    // read as 0.
    if (*text == '\0') return false;
    std::uint64_t value = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        const unsigned digit = static_cast<unsigned>(*c - '0');
        // The overflow test comes before the multiply: value * 10 + digit fits in 64 bits only
        // while value is at most (UINT64_MAX - digit) / 10. For "18446744073709551616", value
        // reaches 1844674407370955161 before its last digit, which is more than
        // 1844674407370955160, so it is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    *window = value;
    return true;
}

static Q_screensaver_request refuse(std::string error) {
    Q_screensaver_request request;
    request.action = Q_SCREENSAVER_REFUSED;
    request.error = std::move(error);
    return request;
}

static std::string quoted(const char *argument) {
    std::string shown = "'";
    shown += Q_printable_argument(argument);
    return shown += "'";
}

Q_screensaver_request Q_read_screensaver_arguments(int argc, const char *const *argv) {
    Q_screensaver_request request;
    // With no argument after the program's name, Windows wants the settings dialog, with no owner
    // window.
    if (argc < 2) {
        request.action = Q_SCREENSAVER_SETTINGS;
        return request;
    }
    const char *action = argv[1];
    const char *usage = " (use /s, /p HWND or /c)";
    // The action is exactly two characters, or two and a colon: "/s" and "-p:12" pass, "/sx", "/"
    // and "s" do not. action[1] is tested for '\0' before action[2] is read, so a one-character
    // argument is never read past its end.
    if ((action[0] != '/' && action[0] != '-') || action[1] == '\0' ||
        (action[2] != '\0' && action[2] != ':')) {
        return refuse("unknown argument " + quoted(action) + usage);
    }
    // The cast to unsigned char keeps tolower defined for characters above 127.
    switch (std::tolower(static_cast<unsigned char>(action[1]))) {
        case 's':
            request.action = Q_SCREENSAVER_SHOW;
            break;
        case 'p':
            request.action = Q_SCREENSAVER_PREVIEW;
            break;
        case 'c':
            request.action = Q_SCREENSAVER_SETTINGS;
            break;
        default:
            return refuse("unknown argument " + quoted(action) + usage);
    }

    // The window handle: after the colon, or the next argument.
    const char *handle = nullptr;
    // next is the first argument not yet used. It moves to 3 where argv[2] is the handle, so
    // anything after the handle is refused at the end.
    int next = 2;
    if (action[2] == ':') {
        handle = action + 3;
    } else if (argc > 2 && request.action != Q_SCREENSAVER_SHOW) {
        handle = argv[2];
        next = 3;
    }
    if (request.action == Q_SCREENSAVER_SHOW && handle != nullptr) {
        return refuse(quoted(action) + " takes no window handle");
    }
    // /c without a handle keeps window at 0, so the dialog gets no owner.
    if (handle != nullptr && !read_window_handle(handle, &request.window)) {
        return refuse("malformed window handle " + quoted(handle) + " for " + quoted(action) +
                      " (unsigned decimal)");
    }
    // A preview needs a real parent: a missing handle and "/p 0" are both refused here.
    if (request.action == Q_SCREENSAVER_PREVIEW && request.window == 0) {
        return refuse(handle == nullptr ? quoted(action) + " needs the handle of its window"
                                        : quoted(action) + " needs a window handle other than 0");
    }
    if (argc > next) return refuse("unexpected argument " + quoted(argv[next]) + usage);
    return request;
}
