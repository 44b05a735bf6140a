// Q_window_x11_in_window.cpp -- the program drawing into an X window it did not make, through
// Xlib directly: SDL would take over the window's input, which its owner (the screensaver
// daemon, the window manager on the root window) holds. A connection of our own watches the
// window for being destroyed or exposed; the rows go to it through the shared-memory presenter
// where the display offers one, else through plain image puts.
#include "Q_window_x11_in_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "Q_pacer.h"
#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"
#include "Q_window_backend.h"
#include "Q_window_sdl.h"
#include "Q_window_x11_shm.h"

namespace {

// The window's pixels through ordinary image puts, where shared memory is not to be had.
struct plain_image {
    XImage *image = nullptr;
    std::vector<std::uint32_t> pixels;
    bool whole_area_due = true;
};

struct in_window_type {
    Display *display = nullptr;  // our connection, which watches the window
    Window window = 0;
    GC gc = nullptr;
    Q_picture_placement placement{};
    Q_x11_shm_presenter *presenter = nullptr;
    plain_image plain;
    bool close_posted = false;
};

in_window_type in_window;

// X reports errors to one handler for the whole process. An error on our connection means
// the window is gone (or was never there): it is noted, not printed, so that a window
// destroyed under us costs no flood of messages. Others go to the handler found before.
bool window_failed = false;
XErrorHandler handler_before = nullptr;

int on_x_error(Display *display, XErrorEvent *error) {
    if (display == in_window.display) {
        window_failed = true;
        return 0;
    }
    return handler_before ? handler_before(display, error) : 0;
}

void post_close(Q_window *window) {
    if (in_window.close_posted) return;
    in_window.close_posted = true;
    Q_post_message(window, Q_WM_CLOSE, 0, 0);
}

void release_plain_image(void) {
    if (in_window.plain.image) {
        in_window.plain.image->data = nullptr;  // the vector's memory, not Xlib's to free
        XDestroyImage(in_window.plain.image);
    }
    in_window.plain = plain_image{};
}

// The window lost what it showed: the next present of every row puts the whole area.
void expose(Q_window *window) {
    Q_expose_window(window);
    Q_x11_shm_expose(in_window.presenter);
    in_window.plain.whole_area_due = true;
}

void in_window_gather_events(Q_window *window) {
    if (Q_sdl_take_close_request() || window_failed) post_close(window);
    while (XPending(in_window.display) > 0) {
        XEvent event;
        XNextEvent(in_window.display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == in_window.window) {
            post_close(window);
        } else if (event.type == Expose && event.xexpose.count == 0) {
            expose(window);
        }
    }
}

// Makes the plain image the area's size, in the window's own format; false where the window's
// pixels are not 24-bit colour as the widening makes them.
bool make_plain_image(void) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(in_window.display, in_window.window, &attributes)) return false;
    const Visual *visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        return false;
    }
    const int width = in_window.placement.area_width, height = in_window.placement.area_height;
    in_window.plain.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    in_window.plain.image =
        XCreateImage(in_window.display, attributes.visual, static_cast<unsigned>(attributes.depth),
                     ZPixmap, 0, reinterpret_cast<char *>(in_window.plain.pixels.data()),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!in_window.plain.image || in_window.plain.image->bits_per_pixel != 32) {
        release_plain_image();
        return false;
    }
    // The pixels are this processor's 32-bit words; the image says so, and Xlib swaps them
    // on the way to a server of the other byte order.
    in_window.plain.image->byte_order =
        std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    in_window.plain.whole_area_due = true;
    return true;
}

bool present_plain(const std::uint16_t *pixels, int width, int height, int first_row, int end_row) {
    if (!in_window.plain.image && !make_plain_image()) return false;
    const Q_picture_placement &p = in_window.placement;
    const int columns = std::clamp((p.area_width - p.left) / p.scale, 0, width);
    const int rows = std::clamp((p.area_height - p.top) / p.scale, 0, height);
    const bool whole = in_window.plain.whole_area_due && first_row <= 0 && end_row >= height;
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, rows);
    if (first_row < end_row && columns > 0) {
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(p.area_width) * 4;
        Q_widen_rows_scaled(
            pixels + static_cast<std::size_t>(first_row) * width, static_cast<std::size_t>(width),
            columns, end_row - first_row, p.scale,
            in_window.plain.pixels.data() +
                static_cast<std::size_t>(p.top + first_row * p.scale) * p.area_width + p.left,
            pitch);
    }
    if (whole) {
        XPutImage(in_window.display, in_window.window, in_window.gc, in_window.plain.image, 0, 0, 0,
                  0, static_cast<unsigned>(p.area_width), static_cast<unsigned>(p.area_height));
        in_window.plain.whole_area_due = false;
    } else if (first_row < end_row && columns > 0) {
        const int top = p.top + first_row * p.scale;
        XPutImage(in_window.display, in_window.window, in_window.gc, in_window.plain.image, p.left,
                  top, p.left, top, static_cast<unsigned>(columns * p.scale),
                  static_cast<unsigned>((end_row - first_row) * p.scale));
    }
    XFlush(in_window.display);
    return !window_failed;
}

void in_window_present(Q_window *window, const std::uint16_t *pixels, int width, int height,
                       int first_row, int end_row) {
    if (in_window.close_posted) return;
    if (in_window.presenter) {
        if (Q_x11_shm_present(in_window.presenter, pixels, width, height, first_row, end_row,
                              &in_window.placement)) {
            return;
        }
        // Refused: most likely the window is gone, which our connection hears of next; the
        // plain way is tried from a whole present, and ends the run where it fails too.
        Q_x11_shm_close(in_window.presenter);
        in_window.presenter = nullptr;
        expose(window);
        return;
    }
    if (!present_plain(pixels, width, height, first_row, end_row)) post_close(window);
}

// Waits on our connection until an event comes or the time is up; a signal ends it sooner.
void in_window_wait_for_events(Q_window * /*window*/, std::int64_t timeout_ns) {
    if (XPending(in_window.display) > 0) return;
    pollfd connection = {ConnectionNumber(in_window.display), POLLIN, 0};
    poll(&connection, 1, Q_wait_milliseconds(timeout_ns));
}

void in_window_destroy(Q_window * /*window*/) {
    Q_x11_shm_close(in_window.presenter);
    release_plain_image();
    if (in_window.display) {
        if (in_window.gc) XFreeGC(in_window.display, in_window.gc);
        // Our handler goes, unless another was set over it since, which stays.
        XSync(in_window.display, False);
        const XErrorHandler current = XSetErrorHandler(handler_before);
        if (current != on_x_error) XSetErrorHandler(current);
        XCloseDisplay(in_window.display);
    }
    in_window = in_window_type{};
    handler_before = nullptr;
}

const Q_window_backend in_window_backend = {
    .gather_events = in_window_gather_events,
    .present = in_window_present,
    .destroy = in_window_destroy,
    .wait_for_events = in_window_wait_for_events,
};

// A window id as the screensaver daemon writes it into XSCREENSAVER_WINDOW: decimal or 0x hex.
bool parse_window_id(const char *text, std::uint64_t *id) {
    std::string_view all(text);
    int base = 10;
    if (all.size() > 2 && all[0] == '0' && (all[1] == 'x' || all[1] == 'X')) {
        all.remove_prefix(2);
        base = 16;
    }
    const auto [stop, error] = std::from_chars(all.data(), all.data() + all.size(), *id, base);
    return !all.empty() && error == std::errc() && stop == all.data() + all.size() && *id != 0;
}

// Gives up on the display after one line; refused marks a bad argument (exit 2).
Q_window *give_up(bool refused) {
    in_window_destroy(nullptr);
    if (refused) Q_refuse_display_mode();
    return nullptr;
}

}  // namespace

Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char *title, int largest_side,
                                 Q_window_procedure procedure) {
    in_window = in_window_type{};
    window_failed = false;
    in_window.display = XOpenDisplay(nullptr);
    if (!in_window.display) {
        std::fprintf(stderr, "%s: no X display could be opened (DISPLAY is '%s')\n", title,
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return nullptr;
    }
    handler_before = XSetErrorHandler(on_x_error);

    // Which window: the one given, the screensaver's, or the root window.
    std::uint64_t id = mode.window_id;
    const char *named_by = "--window-id";
    if (mode.kind == Q_DISPLAY_ROOT) {
        const char *saver = std::getenv("XSCREENSAVER_WINDOW");
        named_by = "XSCREENSAVER_WINDOW";
        if (saver == nullptr || *saver == '\0') {
            id = DefaultRootWindow(in_window.display);
        } else if (!parse_window_id(saver, &id)) {
            std::fprintf(stderr, "%s: bad XSCREENSAVER_WINDOW '%.64s': expected a window id\n",
                         mode.program_name, saver);
            return give_up(true);
        }
    }
    XWindowAttributes attributes{};
    const bool exists =
        id <= 0xFFFFFFFFu &&
        XGetWindowAttributes(in_window.display, static_cast<Window>(id), &attributes) != 0 &&
        !window_failed;
    if (!exists) {
        std::fprintf(stderr, "%s: bad %s '0x%llx': no such window\n", mode.program_name, named_by,
                     static_cast<unsigned long long>(id));
        return give_up(true);
    }
    in_window.window = static_cast<Window>(id);
    // Its destruction and exposures come to us; its input stays its owner's.
    XSelectInput(in_window.display, in_window.window, StructureNotifyMask | ExposureMask);
    XGCValues values{};
    values.graphics_exposures = False;
    in_window.gc = XCreateGC(in_window.display, in_window.window, GCGraphicsExposures, &values);
    XSync(in_window.display, False);
    if (window_failed) {
        std::fprintf(stderr, "%s: the window 0x%llx went away\n", title,
                     static_cast<unsigned long long>(id));
        return give_up(false);
    }

    in_window.placement = Q_place_picture(attributes.width, attributes.height, largest_side);
    in_window.presenter = Q_x11_shm_open_window(DisplayString(in_window.display), in_window.window);
    if (!in_window.presenter && !make_plain_image()) {
        std::fprintf(stderr, "%s: the window 0x%llx does not take 24-bit colour\n", title,
                     static_cast<unsigned long long>(id));
        return give_up(false);
    }

    Q_window *handle = Q_create_window(&in_window_backend, &in_window, in_window.placement.side,
                                       in_window.placement.side);
    Q_set_window_procedure(handle, procedure ? procedure : Q_default_window_procedure);
    Q_send_message(handle, Q_WM_CREATE, 0, 0);
    return handle;
}
