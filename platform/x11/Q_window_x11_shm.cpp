// Q_window_x11_shm.cpp -- presents to an X window through shared memory, put on the screen
// without waiting. SDL's own window surface puts its image and then waits for the display
// server to finish before it returns, so the program's one thread idles while the server
// (another process, often on another core) copies the pixels. Here each present
// widens its rows into one of two shared images, asks the server to put them and to say when
// it is done, and returns at once; the next present fills the other image, and an image is
// written again only after the server has said that it finished reading it.
#include "Q_window_x11_shm.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"

namespace {

// One image the server reads from our shared memory.
struct shared_image {
    XImage *image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    bool in_flight = false;  // put, and the server has not yet said it is done with it
};

// A put the server has not finished within this long will not be finished: the presenter
// gives up rather than hang the program.
constexpr auto completion_timeout = std::chrono::seconds(10);

// The X error handler is one for the whole process and SDL's connection shares it: errors on
// our connection mark the presenter failed, any other goes on to the handler found before.
Display *presenter_display = nullptr;
bool presenter_failed = false;
XErrorHandler handler_before = nullptr;

int on_x_error(Display *display, XErrorEvent *error) {
    if (display == presenter_display) {
        presenter_failed = true;
        return 0;
    }
    return handler_before ? handler_before(display, error) : 0;
}

// The byte order in which this processor stores a 32-bit pixel, as X names it.
constexpr int native_byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

struct Q_x11_shm_presenter {
    Display *display = nullptr;
    Window window = 0;
    Visual *visual = nullptr;
    int depth = 0;
    Q_pixel_layout layout;
    GC gc = nullptr;
    int completion_event_type = 0;
    int width = 0, height = 0;  // the images' size, 0 x 0 before the first present
    shared_image images[2];
    int next_image = 0;
    // The window shows nothing of ours yet, or lost it: the next present of every row puts
    // the whole area, the black around the picture included.
    bool whole_area_due = true;
};

// Takes the events waiting on our connection (completions only: it asks for nothing else)
// without blocking.
static void take_completions(Q_x11_shm_presenter *presenter) {
    while (XPending(presenter->display) > 0) {
        XEvent event;
        XNextEvent(presenter->display, &event);
        if (event.type != presenter->completion_event_type) continue;
        const auto &completion = reinterpret_cast<const XShmCompletionEvent &>(event);
        for (shared_image &image : presenter->images) {
            if (image.attached && image.segment.shmseg == completion.shmseg) {
                image.in_flight = false;
            }
        }
    }
}

// Waits until the server is done reading image; false where it refused something or did not
// finish in time.
static bool wait_until_read(Q_x11_shm_presenter *presenter, const shared_image &image) {
    const auto deadline = std::chrono::steady_clock::now() + completion_timeout;
    for (;;) {
        take_completions(presenter);
        if (presenter_failed) return false;
        if (!image.in_flight) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd connection = {ConnectionNumber(presenter->display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

static void release_image(Q_x11_shm_presenter *presenter, shared_image &image) {
    if (image.attached) XShmDetach(presenter->display, &image.segment);
    if (image.image) {
        image.image->data = nullptr;  // the shared memory is not Xlib's to free
        XDestroyImage(image.image);
    }
    if (image.segment.shmaddr) shmdt(image.segment.shmaddr);
    image = shared_image{};
}

static void release_images(Q_x11_shm_presenter *presenter) {
    for (shared_image &image : presenter->images) release_image(presenter, image);
    presenter->width = presenter->height = 0;
}

// Makes a width x height image in memory shared with the server; false where the server
// cannot take it or its pixels are not 32-bit words in this processor's byte order.
static bool make_image(Q_x11_shm_presenter *presenter, shared_image &image, int width, int height) {
    image.image = XShmCreateImage(
        presenter->display, presenter->visual, static_cast<unsigned>(presenter->depth), ZPixmap,
        nullptr, &image.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image.image || image.image->bits_per_pixel != 32 ||
        image.image->byte_order != native_byte_order) {
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(image.image->bytes_per_line) * static_cast<std::size_t>(height);
    image.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image.segment.shmid < 0) return false;
    void *memory = shmat(image.segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void *>(-1)) {
        shmctl(image.segment.shmid, IPC_RMID, nullptr);
        return false;
    }
    image.segment.shmaddr = image.image->data = static_cast<char *>(memory);
    // New shared memory is all zero: black, and in a 32-bit window transparent, unless the
    // bits every pixel has are set.
    if (presenter->layout.always_set != 0) {
        std::fill_n(static_cast<std::uint32_t *>(memory), bytes / sizeof(std::uint32_t),
                    presenter->layout.always_set);
    }
    image.segment.readOnly = True;
    const bool asked = XShmAttach(presenter->display, &image.segment);
    // Once the server has attached it too (or refused), the segment is marked to go away
    // with the last process holding it, however the program ends.
    XSync(presenter->display, False);
    shmctl(image.segment.shmid, IPC_RMID, nullptr);
    image.attached = asked && !presenter_failed;
    return image.attached;
}

// Makes both images width x height, after the server is done with the old ones.
static bool resize_images(Q_x11_shm_presenter *presenter, int width, int height) {
    if (!Q_x11_shm_finish(presenter)) return false;
    release_images(presenter);
    for (shared_image &image : presenter->images) {
        if (!make_image(presenter, image, width, height)) return false;
    }
    presenter->width = width;
    presenter->height = height;
    presenter->next_image = 0;
    presenter->whole_area_due = true;
    return true;
}

// Our error handler goes, unless another was set over it since, which stays.
static void forget_display(void) {
    const XErrorHandler current = XSetErrorHandler(handler_before);
    if (current != on_x_error) XSetErrorHandler(current);
    presenter_display = nullptr;
    handler_before = nullptr;
}

// A local display (the shared memory is this machine's), as a connection names it.
static bool is_local_display(const char *name) {
    return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

bool Q_x11_pixel_layout(int depth, unsigned long red_mask, unsigned long green_mask,
                        unsigned long blue_mask, Q_pixel_layout *layout) {
    if ((depth != 24 && depth != 32) || green_mask != 0xFF00) return false;
    const bool red_high = red_mask == 0xFF0000 && blue_mask == 0xFF;
    const bool red_low = red_mask == 0xFF && blue_mask == 0xFF0000;
    if (!red_high && !red_low) return false;
    *layout = Q_pixel_layout{};
    layout->red_low = red_low;
    // Deeper than the colour: the rest is alpha, which a compositor would otherwise take as
    // transparent.
    if (depth == 32) layout->always_set = 0xFF000000u;
    return true;
}

Q_x11_shm_presenter *Q_x11_shm_open_window(const char *display_name, unsigned long window) {
    if (presenter_display != nullptr) return nullptr;  // one window, one presenter
    if (!is_local_display(display_name)) return nullptr;

    // A connection of our own: the completions come to us, and the window's own event loop
    // never sees them.
    Display *display = XOpenDisplay(display_name);
    if (!display) return nullptr;
    // Our handler is in place before the first request that may fail: a window that is
    // gone must not end the process through Xlib's own handler.
    presenter_display = display;
    presenter_failed = false;
    handler_before = XSetErrorHandler(on_x_error);
    // 8-bit components, in an order the widening writes. SDL gives its windows a
    // direct-colour visual where the display has one, with a colour map that passes every
    // component on as it is: on the screen that is true colour.
    XWindowAttributes attributes;
    Q_pixel_layout layout;
    const bool suitable =
        XShmQueryExtension(display) && XGetWindowAttributes(display, window, &attributes) &&
        !presenter_failed &&
        (attributes.visual->c_class == TrueColor || attributes.visual->c_class == DirectColor) &&
        Q_x11_pixel_layout(attributes.depth, attributes.visual->red_mask,
                           attributes.visual->green_mask, attributes.visual->blue_mask, &layout);
    if (!suitable) {
        forget_display();
        XCloseDisplay(display);
        return nullptr;
    }

    auto *presenter = new Q_x11_shm_presenter{};
    presenter->display = display;
    presenter->window = window;
    presenter->visual = attributes.visual;
    presenter->depth = attributes.depth;
    presenter->layout = layout;
    presenter->completion_event_type = XShmGetEventBase(display) + ShmCompletion;
    XGCValues values{};
    values.graphics_exposures = False;  // a put never asks for an exposure
    presenter->gc = XCreateGC(display, presenter->window, GCGraphicsExposures, &values);
    XSync(display, False);
    if (presenter_failed) {
        Q_x11_shm_close(presenter);
        return nullptr;
    }
    return presenter;
}

bool Q_x11_shm_present(Q_x11_shm_presenter *presenter, const std::uint16_t *pixels, int width,
                       int height, int first_row, int end_row,
                       const Q_picture_placement *placement) {
    if (presenter_failed) return false;
    const int area_width = placement ? placement->area_width : width;
    const int area_height = placement ? placement->area_height : height;
    if ((area_width != presenter->width || area_height != presenter->height) &&
        !resize_images(presenter, area_width, area_height)) {
        return false;
    }
    // Without a placement, the picture 1:1 at the top-left of an area of its own size.
    const Q_picture_placement own_size{1, width, 0, 0, width, height};
    const Q_picture_placement &place = placement ? *placement : own_size;
    const Q_scaled_present plan =
        Q_plan_scaled_present(place, width, height, first_row, end_row, presenter->whole_area_due);
    if (!Q_scaled_present_puts_anything(plan)) return true;

    shared_image &image = presenter->images[presenter->next_image];
    take_completions(presenter);
    if (image.in_flight && !wait_until_read(presenter, image)) return false;
    // Only the rows put need to be right in this image: the screen's other rows came from
    // earlier presents. Around the picture both images stay black as they were made.
    const int scale = place.scale;
    const int rows = plan.end_row - plan.first_row;
    const int put_top = place.top + plan.first_row * scale;
    if (rows > 0 && plan.columns > 0) {
        const std::ptrdiff_t pitch = image.image->bytes_per_line;
        Q_widen_rows_scaled(
            pixels + static_cast<std::size_t>(plan.first_row) * static_cast<std::size_t>(width),
            static_cast<std::size_t>(width), plan.columns, rows, scale,
            reinterpret_cast<std::uint32_t *>(image.image->data +
                                              static_cast<std::ptrdiff_t>(put_top) * pitch) +
                place.left,
            pitch, presenter->layout);
    }
    if (plan.whole_area) {
        XShmPutImage(presenter->display, presenter->window, presenter->gc, image.image, 0, 0, 0, 0,
                     static_cast<unsigned>(area_width), static_cast<unsigned>(area_height), True);
        presenter->whole_area_due = false;
    } else {
        XShmPutImage(presenter->display, presenter->window, presenter->gc, image.image, place.left,
                     put_top, place.left, put_top, static_cast<unsigned>(plan.columns * scale),
                     static_cast<unsigned>(rows * scale), True);
    }
    image.in_flight = true;
    presenter->next_image ^= 1;
    XFlush(presenter->display);
    return !presenter_failed;
}

void Q_x11_shm_expose(Q_x11_shm_presenter *presenter) {
    if (presenter) presenter->whole_area_due = true;
}

bool Q_x11_shm_finish(Q_x11_shm_presenter *presenter) {
    // Once the server has answered, every completion it owes us has arrived before the
    // answer.
    XSync(presenter->display, False);
    take_completions(presenter);
    return !presenter_failed;
}

void Q_x11_shm_close(Q_x11_shm_presenter *presenter) {
    if (!presenter) return;
    Q_x11_shm_finish(presenter);
    release_images(presenter);
    if (presenter->gc) XFreeGC(presenter->display, presenter->gc);
    XSync(presenter->display, False);
    forget_display();
    XCloseDisplay(presenter->display);
    delete presenter;
}
