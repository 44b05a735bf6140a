// Q_window_x11_in_window.cpp -- the program drawing into an X window it did not make, through
// Xlib directly: SDL would take over the window's input, which its owner (the screensaver
// daemon, its settings dialog, the window manager on the root window) holds. A connection of
// our own watches the window: destroyed, it ends the run; resized, the picture is placed again
// by the rule; exposed, it is put again whole; unmapped or covered, the run rests. The rows go
// to it through the shared-memory presenter where the display offers one, else through plain
// image puts.
#include "Q_window_x11_in_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Q_argument_text.h"
#include "Q_pacer.h"
#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"
#include "Q_window_backend.h"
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
    Visual *visual = nullptr;
    int depth = 0;
    Q_pixel_layout layout;
    GC gc = nullptr;
    int largest_side = 1;
    Q_picture_placement placement{};
    Q_x11_shm_presenter *presenter = nullptr;
    plain_image plain;
    bool mapped = true;
    bool fully_covered = false;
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

// The window has a new size: the rule places the picture on it anew, and the next present
// puts the whole area, black around the picture. A picture of another side is a client area
// of another size to the program, which keeps drawing at its start size, as in a resized
// window: cut at the right and bottom, or with black beyond.
void place_on(Q_window *window, int width, int height) {
    const Q_picture_placement placed = Q_place_picture(width, height, in_window.largest_side);
    const bool same = placed.side == in_window.placement.side &&
                      placed.area_width == in_window.placement.area_width &&
                      placed.area_height == in_window.placement.area_height;
    if (same) return;
    // The plain image is the area's size: made again at the next present.
    release_plain_image();
    const int side_before = in_window.placement.side;
    in_window.placement = placed;
    expose(window);
    if (placed.side != side_before) Q_set_client_size(window, placed.side, placed.side);
}

void in_window_gather_events(Q_window *window) {
    if (Q_take_close_request() || window_failed) post_close(window);
    while (XPending(in_window.display) > 0) {
        XEvent event;
        XNextEvent(in_window.display, &event);
        switch (event.type) {
            case DestroyNotify:
                if (event.xdestroywindow.window == in_window.window) post_close(window);
                break;
            case ConfigureNotify:
                if (event.xconfigure.window == in_window.window)
                    place_on(window, event.xconfigure.width, event.xconfigure.height);
                break;
            case Expose:
                if (event.xexpose.count == 0) expose(window);
                break;
            case MapNotify:
            case UnmapNotify:
                in_window.mapped = event.type == MapNotify;
                if (in_window.mapped) expose(window);
                break;
            case VisibilityNotify:
                in_window.fully_covered = event.xvisibility.state == VisibilityFullyObscured;
                break;
            default:
                break;
        }
    }
    Q_set_window_seen(window, in_window.mapped && !in_window.fully_covered);
}

// Makes the plain image the area's size, in the window's own format.
bool make_plain_image(void) {
    const int width = in_window.placement.area_width, height = in_window.placement.area_height;
    in_window.plain.pixels.assign(static_cast<std::size_t>(width) * height,
                                  in_window.layout.always_set);
    in_window.plain.image =
        XCreateImage(in_window.display, in_window.visual, static_cast<unsigned>(in_window.depth),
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
    const Q_scaled_present plan =
        Q_plan_scaled_present(p, width, height, first_row, end_row, in_window.plain.whole_area_due);
    const int rows = plan.end_row - plan.first_row;
    const int top = p.top + plan.first_row * p.scale;
    if (rows > 0 && plan.columns > 0) {
        Q_widen_rows_scaled(
            pixels + static_cast<std::size_t>(plan.first_row) * width,
            static_cast<std::size_t>(width), plan.columns, rows, p.scale,
            in_window.plain.pixels.data() + static_cast<std::size_t>(top) * p.area_width + p.left,
            static_cast<std::ptrdiff_t>(p.area_width) * 4, in_window.layout);
    }
    if (plan.whole_area) {
        XPutImage(in_window.display, in_window.window, in_window.gc, in_window.plain.image, 0, 0, 0,
                  0, static_cast<unsigned>(p.area_width), static_cast<unsigned>(p.area_height));
        in_window.plain.whole_area_due = false;
    } else if (rows > 0 && plan.columns > 0) {
        XPutImage(in_window.display, in_window.window, in_window.gc, in_window.plain.image, p.left,
                  top, p.left, top, static_cast<unsigned>(plan.columns * p.scale),
                  static_cast<unsigned>(rows * p.scale));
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

// Gives up on the display after one line; refused marks a bad argument (exit 2).
Q_window *give_up(bool refused) {
    in_window_destroy(nullptr);
    if (refused) Q_refuse_display_mode();
    return nullptr;
}

// Why the picture cannot go into a window of this visual as the widening makes it, into
// reason; false where it can, with the layout of its pixels in *layout.
bool refused_visual(const XWindowAttributes &attributes, Q_pixel_layout *layout,
                    char (&reason)[64]) {
    static const char *const class_names[] = {"StaticGray",  "GrayScale", "StaticColor",
                                              "PseudoColor", "TrueColor", "DirectColor"};
    const int visual_class = attributes.visual->c_class;
    if (visual_class != TrueColor) {
        std::snprintf(
            reason, sizeof reason, "its visual is %s",
            visual_class >= 0 && visual_class < 6 ? class_names[visual_class] : "unknown");
    } else if (attributes.depth != 24 && attributes.depth != 32) {
        std::snprintf(reason, sizeof reason, "it is %d bits deep", attributes.depth);
    } else if (!Q_x11_pixel_layout(attributes.depth, attributes.visual->red_mask,
                                   attributes.visual->green_mask, attributes.visual->blue_mask,
                                   layout)) {
        std::snprintf(reason, sizeof reason, "its colours are not 8 bits each");
    } else {
        return false;
    }
    return true;
}

}  // namespace

Q_window *Q_x11_create_in_window(const Q_display_mode &mode, const char *title, int largest_side,
                                 Q_window_procedure procedure) {
    in_window = in_window_type{};
    window_failed = false;
    in_window.display = XOpenDisplay(nullptr);
    if (!in_window.display) {
        std::fprintf(
            stderr, "%s: no X display could be opened (DISPLAY is '%s')\n", title,
            Q_printable_argument(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "").c_str());
        return nullptr;
    }
    handler_before = XSetErrorHandler(on_x_error);

    // Which window: the one named by its id (also where the screensaver's settings dialog
    // names it beside --root), else the screensaver's, else the root window.
    std::uint64_t id = mode.window_id;
    const char *named_by = "--window-id";
    if (mode.kind == Q_DISPLAY_SCREENSAVER) {
        const char *saver = std::getenv("XSCREENSAVER_WINDOW");
        named_by = "XSCREENSAVER_WINDOW";
        if (saver == nullptr || *saver == '\0') {
            id = DefaultRootWindow(in_window.display);
            named_by = "--root";
        } else if (!Q_parse_window_id(saver, &id)) {
            std::fprintf(stderr, "%s: bad XSCREENSAVER_WINDOW '%s': expected a window id\n",
                         mode.program_name, Q_printable_argument(saver).c_str());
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
    if (char reason[64]; refused_visual(attributes, &in_window.layout, reason)) {
        std::fprintf(stderr,
                     "%s: bad %s '0x%llx': %s, and the picture needs 24 or 32-bit TrueColor\n",
                     mode.program_name, named_by, static_cast<unsigned long long>(id), reason);
        return give_up(true);
    }
    in_window.window = static_cast<Window>(id);
    in_window.visual = attributes.visual;
    in_window.depth = attributes.depth;
    in_window.largest_side = largest_side;
    in_window.mapped = attributes.map_state != IsUnmapped;
    // Its destruction, size, exposures, mapping and visibility come to us; its input stays its
    // owner's.
    XSelectInput(in_window.display, in_window.window,
                 StructureNotifyMask | ExposureMask | VisibilityChangeMask);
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
        std::fprintf(stderr, "%s: the window 0x%llx takes no image of 32-bit pixels\n", title,
                     static_cast<unsigned long long>(id));
        return give_up(false);
    }

    Q_window *handle = Q_create_window(&in_window_backend, &in_window, in_window.placement.side,
                                       in_window.placement.side);
    Q_set_window_seen(handle, in_window.mapped);
    Q_set_window_procedure(handle, procedure ? procedure : Q_default_window_procedure);
    Q_send_message(handle, Q_WM_CREATE, 0, 0);
    return handle;
}
