// Q_wayland_shm.cpp -- presents to a Wayland surface through shared-memory buffers. Where no
// GPU draws OpenGL, SDL's renderer (and its window surface, which it emulates with one) draws
// a texture onto the window in software, which takes most of a frame; here the rows are
// widened where the compositor reads them. A buffer attached to a surface replaces all of
// it, so each buffer is brought up to date before it goes: the rows presented since it was
// last written are written again from the client area as last presented. A buffer is written
// only once the compositor has said that it let it go; a third is made where both are held.
#include "Q_wayland_shm.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <string_view>

#include "Q_picture_scale.h"
#include "Q_pixel_convert.h"

namespace {

// A compositor that has read none of our buffers for this long will not: the presenter gives
// up rather than hang the program.
constexpr auto release_timeout = std::chrono::seconds(10);
constexpr int most_buffers = 3;

struct shared_buffer {
    wl_buffer *buffer = nullptr;
    std::uint32_t *pixels = nullptr;
    std::size_t bytes = 0;
    bool held = false;  // attached, and the compositor has not yet let it go
    // Picture rows presented since this buffer was last written (none where first >= end),
    // and whether all of it is to be written, the black around the picture included.
    int stale_first = 0, stale_end = 0;
    bool whole_due = true;
};

void buffer_released(void *data, wl_buffer *) {
    static_cast<shared_buffer *>(data)->held = false;
}
const wl_buffer_listener buffer_listener = {buffer_released};

}  // namespace

struct Q_wayland_shm_presenter {
    wl_display *display = nullptr;
    wl_surface *surface = nullptr;
    wl_event_queue *queue = nullptr;  // the shared memory's and the buffers' events
    wl_shm *shm = nullptr;
    int width = 0, height = 0;  // the buffers' size, 0 x 0 before the first present
    shared_buffer buffers[most_buffers];
    int buffer_count = 0;
    bool failed = false;
};

static void registry_global(void *data, wl_registry *registry, std::uint32_t name,
                            const char *interface, std::uint32_t /*version*/) {
    auto *presenter = static_cast<Q_wayland_shm_presenter *>(data);
    if (!presenter->shm && std::string_view(interface) == wl_shm_interface.name) {
        presenter->shm =
            static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}
static void registry_global_remove(void *, wl_registry *, std::uint32_t) {}
static const wl_registry_listener registry_listener = {registry_global, registry_global_remove};

static void release_buffer(shared_buffer &buffer) {
    if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
    if (buffer.pixels) munmap(buffer.pixels, buffer.bytes);
    buffer = shared_buffer{};
}

static void release_buffers(Q_wayland_shm_presenter *presenter) {
    for (shared_buffer &buffer : presenter->buffers) release_buffer(buffer);
    presenter->buffer_count = 0;
    presenter->width = presenter->height = 0;
}

// Makes a width x height buffer of 32-bit pixels in memory shared with the compositor, black.
static bool make_buffer(Q_wayland_shm_presenter *presenter, shared_buffer &buffer) {
    const int stride = presenter->width * 4;
    buffer.bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(presenter->height);
    const int fd = memfd_create("ostrand-picture", MFD_CLOEXEC);
    if (fd < 0) return false;
    void *memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(buffer.bytes)) == 0) {
        memory = mmap(nullptr, buffer.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (memory == MAP_FAILED) {
        close(fd);
        buffer = shared_buffer{};
        return false;
    }
    buffer.pixels = static_cast<std::uint32_t *>(memory);
    wl_shm_pool *pool =
        wl_shm_create_pool(presenter->shm, fd, static_cast<std::int32_t>(buffer.bytes));
    buffer.buffer = wl_shm_pool_create_buffer(pool, 0, presenter->width, presenter->height, stride,
                                              WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);  // the compositor has its own hold on the memory once the request is sent
    if (!buffer.buffer) return false;
    wl_buffer_add_listener(buffer.buffer, &buffer_listener, &buffer);
    return true;
}

// Waits for the compositor to let a buffer go; false after the timeout or a broken connection.
static bool wait_for_release(Q_wayland_shm_presenter *presenter) {
    const auto deadline = std::chrono::steady_clock::now() + release_timeout;
    for (;;) {
        for (int i = 0; i < presenter->buffer_count; ++i) {
            if (!presenter->buffers[i].held) return true;
        }
        if (wl_display_prepare_read_queue(presenter->display, presenter->queue) != 0) {
            if (wl_display_dispatch_queue_pending(presenter->display, presenter->queue) < 0)
                return false;
            continue;
        }
        wl_display_flush(presenter->display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd connection = {wl_display_get_fd(presenter->display), POLLIN, 0};
        if (left.count() <= 0 || poll(&connection, 1, static_cast<int>(left.count()) + 1) <= 0) {
            wl_display_cancel_read(presenter->display);
            return false;
        }
        // Every queue's events are read, SDL's among them, which its loop dispatches.
        if (wl_display_read_events(presenter->display) < 0 ||
            wl_display_dispatch_queue_pending(presenter->display, presenter->queue) < 0) {
            return false;
        }
    }
}

// Grows the span of rows *first..*end to take in rows add_first..add_end too (a span with
// first >= end holds no row).
static void take_in_rows(int *first, int *end, int add_first, int add_end) {
    if (add_first >= add_end) return;
    if (*first >= *end) {
        *first = add_first;
        *end = add_end;
    } else {
        *first = std::min(*first, add_first);
        *end = std::max(*end, add_end);
    }
}

// A buffer the compositor is not reading: one it let go, else a new one while there may be
// more, else the first it lets go. Null where none can be had.
static shared_buffer *free_buffer(Q_wayland_shm_presenter *presenter) {
    if (wl_display_dispatch_queue_pending(presenter->display, presenter->queue) < 0) return nullptr;
    for (;;) {
        for (int i = 0; i < presenter->buffer_count; ++i) {
            if (!presenter->buffers[i].held) return &presenter->buffers[i];
        }
        if (presenter->buffer_count < most_buffers) {
            shared_buffer &buffer = presenter->buffers[presenter->buffer_count];
            if (!make_buffer(presenter, buffer)) return nullptr;
            ++presenter->buffer_count;
            return &buffer;
        }
        if (!wait_for_release(presenter)) return nullptr;
    }
}

Q_wayland_shm_presenter *Q_wayland_shm_open(wl_display *display, wl_surface *surface) {
    auto *presenter = new Q_wayland_shm_presenter{};
    presenter->display = display;
    presenter->surface = surface;
    presenter->queue = wl_display_create_queue(display);
    // The registry on our queue, so that only we hear of its globals.
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), presenter->queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(registry, &registry_listener, presenter);
    wl_display_roundtrip_queue(display, presenter->queue);
    wl_registry_destroy(registry);
    if (!presenter->shm) {
        Q_wayland_shm_close(presenter);
        return nullptr;
    }
    return presenter;
}

// Widens the picture rows of plan into buffer, each a block row of place.scale pixels.
static void write_rows(shared_buffer &buffer, int buffer_width, const std::uint16_t *pixels,
                       int width, const Q_picture_placement &place, const Q_scaled_present &plan) {
    const int rows = plan.end_row - plan.first_row;
    if (rows <= 0 || plan.columns <= 0) return;
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(buffer_width) * 4;
    Q_widen_rows_scaled(
        pixels + static_cast<std::size_t>(plan.first_row) * static_cast<std::size_t>(width),
        static_cast<std::size_t>(width), plan.columns, rows, place.scale,
        buffer.pixels +
            static_cast<std::ptrdiff_t>(place.top + plan.first_row * place.scale) * buffer_width +
            place.left,
        pitch);
}

bool Q_wayland_shm_present(Q_wayland_shm_presenter *presenter, const std::uint16_t *pixels,
                           int width, int height, int first_row, int end_row,
                           const Q_picture_placement &placement, void (*before_commit)(void *),
                           void *data) {
    if (presenter->failed) return false;
    if (placement.area_width != presenter->width || placement.area_height != presenter->height) {
        // Buffers of another size: the old ones go (the compositor keeps what it shows).
        release_buffers(presenter);
        presenter->width = placement.area_width;
        presenter->height = placement.area_height;
    }
    shared_buffer *buffer = free_buffer(presenter);
    if (!buffer) {
        presenter->failed = true;
        return false;
    }
    // What changed on the screen: the plan. What this buffer lacks besides: the rows presented
    // through the others since it was last written, or all of it.
    const bool whole_due = buffer->whole_due;
    Q_scaled_present plan =
        Q_plan_scaled_present(placement, width, height, first_row, end_row, false);
    if (!whole_due && !Q_scaled_present_puts_anything(plan)) return true;
    if (whole_due) {
        std::fill_n(buffer->pixels, buffer->bytes / 4, 0u);
        write_rows(*buffer, presenter->width, pixels, width, placement,
                   Q_plan_scaled_present(placement, width, height, 0, height, false));
    } else {
        int catch_first = buffer->stale_first, catch_end = buffer->stale_end;
        take_in_rows(&catch_first, &catch_end, plan.first_row, plan.end_row);
        write_rows(*buffer, presenter->width, pixels, width, placement,
                   Q_plan_scaled_present(placement, width, height, catch_first, catch_end, false));
    }
    buffer->whole_due = false;
    buffer->stale_first = buffer->stale_end = 0;
    for (int i = 0; i < presenter->buffer_count; ++i) {
        shared_buffer &other = presenter->buffers[i];
        if (&other != buffer && !other.whole_due)
            take_in_rows(&other.stale_first, &other.stale_end, plan.first_row, plan.end_row);
    }

    wl_surface_attach(presenter->surface, buffer->buffer, 0, 0);
    const int scale = std::max(placement.scale, 1);
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy *>(presenter->surface)) < 4) {
        wl_surface_damage(presenter->surface, 0, 0, INT32_MAX, INT32_MAX);
    } else if (whole_due) {
        wl_surface_damage_buffer(presenter->surface, 0, 0, presenter->width, presenter->height);
    } else {
        wl_surface_damage_buffer(presenter->surface, placement.left,
                                 placement.top + plan.first_row * scale, plan.columns * scale,
                                 (plan.end_row - plan.first_row) * scale);
    }
    if (before_commit) before_commit(data);
    wl_surface_commit(presenter->surface);
    buffer->held = true;
    if (wl_display_flush(presenter->display) < 0 && errno != EAGAIN) presenter->failed = true;
    return !presenter->failed;
}

void Q_wayland_shm_expose(Q_wayland_shm_presenter *presenter) {
    if (!presenter) return;
    for (shared_buffer &buffer : presenter->buffers) buffer.whole_due = true;
}

void Q_wayland_shm_close(Q_wayland_shm_presenter *presenter) {
    if (!presenter) return;
    release_buffers(presenter);
    if (presenter->shm) wl_proxy_destroy(reinterpret_cast<wl_proxy *>(presenter->shm));
    if (presenter->queue) wl_event_queue_destroy(presenter->queue);
    delete presenter;
}
