// soak.cpp -- a long headless run of the whole program under a stream of random presses,
// releases and moves: resident memory must stay flat, the run must end with code 0, and (with
// --frame-time-limit, as scripts/soak runs it) the frame time must not creep. The suite runs
// it short, beside other tests and under the sanitizers, where a frame's time says nothing.
// Usage: soak [--frames N] [--size WxH] [--seed S] [--frame-time-limit]
// (defaults 100000, 64x48, 1)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "control.h"
#include "interface.h"

// Under AddressSanitizer freed blocks wait in a quarantine instead of being reused, so the
// message queue's recycled blocks would look like growth; this run measures memory, so blocks
// are reused at once. (An ASAN_OPTIONS in the environment still wins.)
extern "C" const char *__asan_default_options(void) {
    return "quarantine_size_mb=0";
}

// Growth of resident memory allowed after warm-up.
constexpr long max_growth_bytes = 1 << 20;
// The last tenth's mean frame time may be at most this many times the first tenth's.
constexpr double max_frame_time_ratio = 3.0;

// Read without the C library's buffered files, which would allocate on every reading.
static long resident_bytes(void) {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[128] = {};
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    long size_pages = 0, resident_pages = 0;
    if (length <= 0 || std::sscanf(text, "%ld %ld", &size_pages, &resident_pages) != 2) return -1;
    return resident_pages * sysconf(_SC_PAGESIZE);
}

// Processor time of this thread: a frame's own cost, whatever else the machine runs.
static double thread_seconds(void) {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The events' own generator (xorshift), apart from the program's rand(), so that the
// stream does not disturb the animation's sequence.
static std::uint64_t event_state = 1;
static std::uint32_t next_random(void) {
    event_state ^= event_state << 13;
    event_state ^= event_state >> 7;
    event_state ^= event_state << 17;
    return static_cast<std::uint32_t>(event_state >> 32);
}

// Mostly inside the client area, now and then anywhere a 16-bit position can say.
static int random_coordinate(int extent) {
    return next_random() % 8 == 0 ? static_cast<int>(next_random() % 65536)
                                  : static_cast<int>(next_random() % static_cast<unsigned>(extent));
}

// Up to three presses, releases or moves of either button, queued for the next pass.
static void post_random_events(Q_window *window, int width, int height) {
    const unsigned count = next_random() % 4;
    for (unsigned e = 0; e < count; ++e) {
        const std::intptr_t point =
            Q_make_point_lparam(random_coordinate(width), random_coordinate(height));
        static const unsigned kinds[] = {Q_WM_LBUTTONDOWN, Q_WM_LBUTTONUP, Q_WM_RBUTTONDOWN,
                                         Q_WM_RBUTTONUP,   Q_WM_MOUSEMOVE, Q_WM_MOUSEMOVE};
        Q_post_message(window, kinds[next_random() % 6], 0, point);
    }
}

// Reads the flags into the run's settings; false for anything it does not know or allow.
static bool parse_arguments(int argc, char **argv, long *frames, int *width, int *height,
                            bool *limit_frame_time) {
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--frames") == 0 && has_value) {
            *frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--size") == 0 && has_value) {
            if (std::sscanf(argv[++i], "%dx%d", width, height) != 2) return false;
        } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
            event_state = std::strtoull(argv[++i], nullptr, 10) | 1;
        } else if (std::strcmp(argv[i], "--frame-time-limit") == 0) {
            *limit_frame_time = true;
        } else {
            return false;
        }
    }
    return *frames >= 100 && *width >= 1 && *width <= 1000 && *height >= 1 && *height <= 1000;
}

int main(int argc, char **argv) {
    long frames = 100000;
    int width = 64, height = 48;
    bool limit_frame_time = false;
    if (!parse_arguments(argc, argv, &frames, &width, &height, &limit_frame_time)) {
        std::fprintf(stderr,
                     "usage: soak [--frames N (>= 100)] [--size WxH (1..1000)] [--seed S] "
                     "[--frame-time-limit]\n");
        return 2;
    }

    Q_window *window = Q_create_offscreen_window(width, height);
    Q_set_start_up_clock(1);
    Q_start_window(window);
    Q_show_window(window);
    Q_invalidate_window(window);
    Q_update_window(window);

    // The first tenth warms up (caches, first touches of code and data); the rest is measured.
    // Only sums are kept: a record of every frame would itself grow the memory measured.
    const long warm_up = std::max(frames / 10, 50L);
    const long tenth = (frames - warm_up) / 10;
    double first_tenth_seconds = 0.0, last_tenth_seconds = 0.0;
    long baseline = 0, peak = 0;
    long help_frames = 0;

    const double start = thread_seconds();
    for (long frame = 0; frame < frames; ++frame) {
        post_random_events(window, width, height);
        int exit_code = 0;
        if (!Q_handle_waiting_messages(&exit_code)) {
            std::fprintf(stderr, "soak: the loop ended at frame %ld (exit code %d)\n", frame,
                         exit_code);
            return 1;
        }
        const double before = thread_seconds();
        Q_idle_frame(window);
        const double after = thread_seconds();

        const int page = get_interface()->help_screen.page;
        if (page < 1 || page > 15 || Q_get_view_level() != 0) {
            std::fprintf(stderr, "soak: frame %ld: help page %d, world-view level %d\n", frame,
                         page, Q_get_view_level());
            return 1;
        }
        help_frames += get_interface()->help_screen.on_off_switch != 0;

        if (frame == warm_up) baseline = peak = resident_bytes();
        if (frame >= warm_up && frame < warm_up + tenth) first_tenth_seconds += after - before;
        if (frame >= frames - tenth) last_tenth_seconds += after - before;
        if (frame >= warm_up && frame % 64 == 0) peak = std::max(peak, resident_bytes());
    }
    peak = std::max(peak, resident_bytes());
    const double total = thread_seconds() - start;

    // The window closes the ordinary way: the program stops and the loop ends with code 0.
    Q_destroy_window(window);
    int exit_code = -1;
    const bool still_running = Q_handle_waiting_messages(&exit_code);

    const double first_mean = first_tenth_seconds / static_cast<double>(tenth);
    const double last_mean = last_tenth_seconds / static_cast<double>(tenth);
    const long growth = peak - baseline;

    std::printf("soak: %ld frames at %dx%d in %.2f s (help screen open in %ld), warm-up %ld\n",
                frames, width, height, total, help_frames, warm_up);
    std::printf("soak: resident memory %ld KiB after warm-up, peak growth %ld KiB (limit %ld)\n",
                baseline / 1024, growth / 1024, max_growth_bytes / 1024);
    std::printf("soak: mean frame %.1f us in the first tenth, %.1f us in the last (ratio %.2f, ",
                first_mean * 1e6, last_mean * 1e6, last_mean / first_mean);
    if (limit_frame_time) {
        std::printf("limit %.1f)\n", max_frame_time_ratio);
    } else {
        std::printf("not judged)\n");
    }

    std::fflush(stdout);

    bool ok = true;
    if (still_running || exit_code != 0) {
        std::fprintf(stderr, "soak: closing the window did not end the loop with code 0\n");
        ok = false;
    }
    if (baseline <= 0) {
        std::fprintf(stderr, "soak: could not read /proc/self/statm\n");
        ok = false;
    } else if (growth >= max_growth_bytes) {
        std::fprintf(stderr, "soak: resident memory grew by %ld bytes\n", growth);
        ok = false;
    }
    if (limit_frame_time && last_mean > max_frame_time_ratio * first_mean) {
        std::fprintf(stderr, "soak: the frame time crept up\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
