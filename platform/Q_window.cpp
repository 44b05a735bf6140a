// Q_window.cpp -- the window handle and the thread's message queue, shared by every backend.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <thread>

#include "Q_pacer.h"
#include "Q_surface.h"
#include "Q_window_backend.h"

// One queue for the thread, as a window system keeps it: messages for any window.
static std::deque<Q_message> message_queue;
// Live windows, so that taking a message first gathers every backend's pending events.
static std::vector<Q_window *> windows;
static Q_message_box_handler message_box_handler = nullptr;
static Q_display_mode display_mode;
static bool display_mode_refused = false;
// Set from signal handlers (Q_request_close), so nothing but a flag.
static volatile std::sig_atomic_t close_requested = 0;

// Sizes are kept at least 1 x 1 and within what a 16-bit message parameter can carry.
static int clamp_client_extent(int extent) {
    return std::clamp(extent, 1, 0xFFFF);
}

Q_window *Q_create_window(const Q_window_backend *backend, void *backend_data, int client_width,
                          int client_height) {
    Q_window *window = new Q_window{};
    window->backend = backend;
    window->backend_data = backend_data;
    window->client_width = clamp_client_extent(client_width);
    window->client_height = clamp_client_extent(client_height);
    window->pixels.assign(static_cast<std::size_t>(window->client_width) *
                              static_cast<std::size_t>(window->client_height),
                          0);
    window->procedure = Q_default_window_procedure;
    window->needs_full_present = true;
    windows.push_back(window);
    return window;
}

void Q_record_client_size(Q_window *window, int client_width, int client_height) {
    client_width = clamp_client_extent(client_width);
    client_height = clamp_client_extent(client_height);
    // What the screen showed may be gone after a size change, even where the size came out
    // the same: the next present shows every row.
    window->needs_full_present = true;
    if (client_width == window->client_width && client_height == window->client_height) return;
    // Keep what was presented at the top-left; whatever is new shows the black background.
    std::vector<std::uint16_t> pixels(
        static_cast<std::size_t>(client_width) * static_cast<std::size_t>(client_height), 0);
    const int keep_width = std::min(client_width, window->client_width);
    const int keep_height = std::min(client_height, window->client_height);
    for (int row = 0; row < keep_height; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * client_width],
                    &window->pixels[static_cast<std::size_t>(row) * window->client_width],
                    static_cast<std::size_t>(keep_width) * sizeof(std::uint16_t));
    }
    window->pixels.swap(pixels);
    window->client_width = client_width;
    window->client_height = client_height;
}

void Q_set_client_size(Q_window *window, int client_width, int client_height) {
    Q_record_client_size(window, client_width, client_height);
    Q_post_message(window, Q_WM_SIZE, 0,
                   Q_make_point_lparam(window->client_width, window->client_height));
    // A window system repaints the whole client area after a size change.
    window->needs_paint = true;
}

void Q_expose_window(Q_window *window) {
    window->needs_full_present = true;
    window->needs_paint = true;
}

// A title bar and thin borders, as the desktops the program's windows were first made for
// draw them.
constexpr int desktop_frame_width = 8;
constexpr int desktop_frame_height = 34;

void Q_framed_client_size(const Q_window_description *description, int *width, int *height) {
    *width = std::max(1, description->outer_width - desktop_frame_width);
    *height = std::max(1, description->outer_height - desktop_frame_height);
}

void Q_get_client_size(const Q_window *window, int *width, int *height) {
    *width = window->client_width;
    *height = window->client_height;
}

const std::uint16_t *Q_window_pixels(const Q_window *window) {
    return window->pixels.data();
}

void Q_present(Q_window *window, Q_surface *back_buffer) {
    int first_row = 0, end_row = 0;
    Q_take_drawn_rows(back_buffer, &first_row, &end_row);
    if (window->needs_full_present || window->last_presented != back_buffer) {
        // Another back buffer may be smaller than the last: nothing of that one stays beyond.
        if (window->last_presented != back_buffer && window->last_presented != nullptr)
            std::fill(window->pixels.begin(), window->pixels.end(), std::uint16_t{0});
        window->needs_full_present = false;
        window->last_presented = back_buffer;
        first_row = 0;
        end_row = window->client_height;
    }
    end_row = std::min(end_row, window->client_height);
    if (first_row >= end_row) return;  // nothing on the screen changes

    const int width = Q_surface_width(back_buffer);
    const int copy_width = std::min(width, window->client_width);
    const int copy_end_row = std::min(end_row, Q_surface_height(back_buffer));
    const std::uint16_t *pixels = Q_surface_pixels(back_buffer);
    for (int row = first_row; row < copy_end_row; ++row) {
        std::memcpy(&window->pixels[static_cast<std::size_t>(row) * window->client_width],
                    &pixels[static_cast<std::size_t>(row) * width],
                    static_cast<std::size_t>(copy_width) * sizeof(std::uint16_t));
    }
    if (window->backend->present) {
        window->backend->present(window, window->pixels.data(), window->client_width,
                                 window->client_height, first_row, end_row);
    }
}

void Q_resize_window(Q_window *window, int client_width, int client_height) {
    if (window->backend->resize) {
        window->backend->resize(window, client_width, client_height);
    } else {
        Q_set_client_size(window, client_width, client_height);
    }
}

void Q_show_window(Q_window *window) {
    if (window->backend->show) window->backend->show(window);
}

void Q_set_window_procedure(Q_window *window, Q_window_procedure procedure) {
    window->procedure = procedure;
}

std::intptr_t Q_send_message(Q_window *window, unsigned message, std::uintptr_t wparam,
                             std::intptr_t lparam) {
    return window->procedure(window, message, wparam, lparam);
}

void Q_post_message(Q_window *window, unsigned message, std::uintptr_t wparam,
                    std::intptr_t lparam) {
    message_queue.push_back(Q_message{window, message, wparam, lparam});
}

void Q_post_quit_message(int exit_code) {
    // While a window system's own window is up, its loop reads that system's queue.
    for (const Q_window *window : windows) {
        if (window->backend->post_quit) {
            window->backend->post_quit(exit_code);
            return;
        }
    }
    message_queue.push_back(
        Q_message{nullptr, Q_WM_QUIT, static_cast<std::uintptr_t>(exit_code), 0});
}

bool Q_peek_message(Q_message *msg) {
    // A window system that dispatches its own messages while gathering (Win32) may destroy a
    // window meanwhile, and the list with it: counted, not iterated.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Q_window *window = windows[i];
        if (window->backend->gather_events) window->backend->gather_events(window);
    }
    if (message_queue.empty()) return false;
    *msg = message_queue.front();
    message_queue.pop_front();
    return true;
}

std::intptr_t Q_dispatch_message(const Q_message *msg) {
    if (msg->window == nullptr) return 0;
    return Q_send_message(msg->window, msg->message, msg->wparam, msg->lparam);
}

std::intptr_t Q_default_window_procedure(Q_window *window, unsigned message, std::uintptr_t wparam,
                                         std::intptr_t lparam) {
    if (window->backend->default_procedure)
        return window->backend->default_procedure(window, message, wparam, lparam);
    if (message == Q_WM_CLOSE) Q_destroy_window(window);
    return 0;
}

void Q_invalidate_window(Q_window *window) {
    if (window->backend->invalidate) {
        window->backend->invalidate(window);
        return;
    }
    window->needs_paint = true;
}

void Q_update_window(Q_window *window) {
    if (window->backend->update) {
        window->backend->update(window);
        return;
    }
    if (!window->needs_paint) return;
    window->needs_paint = false;
    Q_send_message(window, Q_WM_PAINT, 0, 0);
}

void Q_destroy_window(Q_window *window) {
    if (window->backend->destroy_window) {
        window->backend->destroy_window(window);
        return;
    }
    Q_send_message(window, Q_WM_DESTROY, 0, 0);
    Q_release_window(window);
}

// The window the host loop runs for; null once it is gone.
static Q_window *host_loop_window = nullptr;

void Q_release_window(Q_window *window) {
    if (window == host_loop_window) host_loop_window = nullptr;
    // Messages still queued for the window would reach a handle that no longer exists.
    std::erase_if(message_queue, [window](const Q_message &m) { return m.window == window; });
    std::erase(windows, window);
    if (window->backend->destroy) window->backend->destroy(window);
    delete window;
}

Q_surface *Q_create_back_buffer(Q_window *window, int width, int height) {
    std::uint16_t *store = nullptr;
    if (window->backend->create_store && width > 0 && height > 0)
        store = window->backend->create_store(window, width, height);
    return Q_create_surface(width, height, store);
}

void Q_message_box(const char *caption, const char *text) {
    if (message_box_handler) message_box_handler(caption, text);
}

void Q_set_message_box_handler(Q_message_box_handler handler) {
    message_box_handler = handler;
}

void Q_set_display_mode(const Q_display_mode &mode) {
    display_mode = mode;
    display_mode_refused = false;
}

const Q_display_mode &Q_get_display_mode(void) {
    return display_mode;
}

void Q_refuse_display_mode(void) {
    display_mode_refused = true;
}

bool Q_display_mode_was_refused(void) {
    return display_mode_refused;
}

void Q_request_close(void) {
    close_requested = 1;
}

bool Q_take_close_request(void) {
    if (!close_requested) return false;
    close_requested = 0;
    return true;
}

bool Q_close_request_pending(void) {
    return close_requested != 0;
}

void Q_set_window_seen(Q_window *window, bool seen) {
    if (window->unseen && seen) Q_expose_window(window);
    window->unseen = !seen;
}

bool Q_window_is_seen(const Q_window *window) {
    return !window->unseen;
}

// How long an unseen window's loop waits at a time: events end the wait at once, so this only
// bounds how late a close asked for by a signal is noticed where a wait does not end on it.
static constexpr std::int64_t unseen_wait_ns = 250'000'000;

// Waits for the window system's next event, or timeout_ns, whichever comes first; not at all
// while a close is asked for, which the next gathering of events takes.
static void wait_for_events(Q_window *window, std::int64_t timeout_ns) {
    if (Q_close_request_pending()) return;
    if (window->backend->wait_for_events) {
        window->backend->wait_for_events(window, timeout_ns);
    } else {
        std::this_thread::sleep_for(std::chrono::nanoseconds(timeout_ns));
    }
}

// How long the loop waits for the quit message once its window is gone without one.
static constexpr std::int64_t quit_after_window_wait_ns = 1'000'000'000;

int Q_run_host_loop(Q_window *window, Q_host_loop host) {
    int exit_code = 0;
    bool rested = false;  // the window was unseen since the last frame
    host_loop_window = window;
    std::int64_t gone_at = -1;  // when the loop found its window gone
    // Whatever ends a wait, the messages come first and the window and the due time are asked
    // again.
    while (host.handle_waiting_messages(&exit_code)) {
        if (host_loop_window == nullptr) {
            // The window was destroyed and no quit message came with it (its procedure posts
            // none): the quit has a second to arrive, then the loop ends as a closed window's
            // does. Nothing is left to wait on but the toolkit's own queue.
            const std::int64_t now = Q_steady_clock();
            if (gone_at < 0) gone_at = now;
            const std::int64_t left = gone_at + quit_after_window_wait_ns - now;
            if (left <= 0) return 0;
            std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(left, unseen_wait_ns)));
            continue;
        }
        if (window->unseen) {
            wait_for_events(window, unseen_wait_ns);
            rested = true;
            continue;
        }
        if (host.pacer != nullptr) {
            // The pace starts again with the first frame shown after a rest.
            if (rested) Q_restart_pacer(host.pacer);
            rested = false;
            const std::int64_t wait = Q_time_to_next_frame(host.pacer);
            if (wait > 0) {
                wait_for_events(window, wait);
                continue;
            }
        }
        rested = false;
        host.idle_frame(window);
        if (host.pacer != nullptr) Q_frame_shown(host.pacer);
    }
    host_loop_window = nullptr;
    return exit_code;
}
