// bench_window.cpp -- frames per second in a real window, for scripts/bench window, which runs
// it in a virtual display: the program itself, or a bare SDL loop that only presents a window
// of the same client size. One measurement per process, since the program's start-up runs
// once per process.
//
//   bench_window program SECONDS
//       the program's start-up, then its loop (messages, then one frame step, paint and
//       present) in its real window; after one settling second, counts frames for SECONDS.
//       Prints "program FRAMES_PER_SECOND CLIENT_WIDTH CLIENT_HEIGHT".
//   bench_window fullscreen SECONDS
//       the same on the whole screen (--fullscreen): the picture scaled by the rule.
//       Prints "fullscreen FRAMES_PER_SECOND CLIENT_WIDTH CLIENT_HEIGHT".
//   bench_window headless WIDTH HEIGHT SECONDS
//       the same start-up and loop on an offscreen window of that client size: the frames the
//       program makes when presenting costs nothing but the copy into the window's pixels.
//       Prints "headless FRAMES_PER_SECOND".
//   bench_window bare-surface WIDTH HEIGHT SECONDS
//       an SDL window of that client size that puts its whole surface on the screen as often
//       as it can (SDL's window surface, which waits for the display server after every put:
//       the program's way to the screen where its own shared images cannot be had), taking its
//       events and nothing else. Prints "bare-surface FRAMES_PER_SECOND".
//   bench_window bare-renderer WIDTH HEIGHT SECONDS
//       the same with SDL's default renderer: clear, then present. Prints
//       "bare-renderer FRAMES_PER_SECOND".
//
// Exit 2 with a line on stderr for arguments it cannot use, 1 where no window can be had.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Q_host.h"
#include "Q_platform.h"
#include "Q_program.h"
#include "Q_window.h"
#include "control.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The first frames paint the whole picture; later ones repaint only what moved, as a running
// program does. The bare loops settle as long, so that both start counting alike.
constexpr double settling_seconds = 1.0;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

[[noreturn]] void usage(const char *why) {
    std::fprintf(stderr, "bench_window: %s\n", why);
    std::exit(2);
}

// SECONDS: more than 0, at most an hour.
double seconds_argument(const char *text) {
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0) || value > 3600.0) {
        std::fprintf(stderr, "bench_window: SECONDS '%s' is not a number above 0 up to 3600\n",
                     text);
        std::exit(2);
    }
    return value;
}

// WIDTH or HEIGHT: a whole number of pixels from 1 to 16384.
int extent_argument(const char *text, const char *what) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 16384) {
        std::fprintf(stderr, "bench_window: %s '%s' is not a whole number from 1 to 16384\n", what,
                     text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

// Makes frames with make_frame (false once it can make no more) for the settling time, then
// counts them for seconds; returns the frames per second counted, 0 where they stopped first.
template <typename make_frame_type>
double count_frames(double seconds, make_frame_type make_frame) {
    long frames = 0;
    bool counting = false;
    clock_type::time_point start = clock_type::now();
    while (make_frame()) {
        ++frames;
        const double elapsed = seconds_since(start);
        if (!counting && elapsed >= settling_seconds) {
            counting = true;
            frames = 0;
            start = clock_type::now();
        } else if (counting && elapsed >= seconds) {
            return static_cast<double>(frames) / elapsed;
        }
    }
    return 0.0;
}

// Runs the program's start-up and then its loop, as Q_main.cpp and the platform's loop do,
// for the settling time and then for seconds; returns the frames per second counted.
double run_loop(Q_window *window, double seconds) {
    // The same animation in every run.
    Q_set_start_up_clock(20240);
    Q_start_window(window);
    Q_show_window(window);
    Q_invalidate_window(window);
    Q_update_window(window);

    int exit_code = 0;
    // 0 where the window was closed before the end.
    return count_frames(seconds, [window, &exit_code] {
        if (!Q_handle_waiting_messages(&exit_code)) return false;
        Q_idle_frame(window);
        return true;
    });
}

int run_program(const char *kind, double seconds) {
    if (std::strcmp(kind, "fullscreen") == 0) {
        Q_display_mode mode;
        mode.kind = Q_DISPLAY_FULLSCREEN;
        Q_set_display_mode(mode);
    }
    // Start-up comes in run_loop, as for the headless window, not inside the creation.
    Q_window *window = Q_create_main_window(&Q_program_window, nullptr);
    if (window == nullptr) return 1;
    const double rate = run_loop(window, seconds);
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    std::printf("%s %.1f %d %d\n", kind, rate, width, height);
    Q_destroy_window(window);
    Q_shutdown_platform();
    return rate > 0.0 ? 0 : 1;
}

int run_headless(int width, int height, double seconds) {
    Q_window *window = Q_create_offscreen_window(width, height);
    const double rate = run_loop(window, seconds);
    std::printf("headless %.1f\n", rate);
    Q_destroy_window(window);
    return rate > 0.0 ? 0 : 1;
}

int run_bare(const char *kind, int width, int height, double seconds) {
    const bool renderer_kind = std::strcmp(kind, "bare-renderer") == 0;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: no display (%s)\n", SDL_GetError());
        return 1;
    }
    // As the program's window does on X11 through SDL's surface: the window system's own
    // image, not OpenGL.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!renderer_kind && driver && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // On a high-density screen SDL puts the surface on the window's own pixels, as the
    // program's window is put there.
    SDL_Window *window =
        SDL_CreateWindow("bare present loop", 100, 100, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer *renderer = window && renderer_kind
                                 ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)
                                 : nullptr;
    if (!window || (renderer_kind && !renderer) ||
        (!renderer_kind && !SDL_GetWindowSurface(window))) {
        std::fprintf(stderr, "bench_window: no window to present (%s)\n", SDL_GetError());
        return 1;
    }
    const double rate = count_frames(seconds, [renderer_kind, renderer, window] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (renderer_kind) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        } else {
            // A resize makes the surface anew, so it is asked for every time, as the program does.
            SDL_GetWindowSurface(window);
            SDL_UpdateWindowSurface(window);
        }
        return true;
    });
    std::printf("%s %.1f\n", kind, rate);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 3 &&
        (std::strcmp(argv[1], "program") == 0 || std::strcmp(argv[1], "fullscreen") == 0)) {
        return run_program(argv[1], seconds_argument(argv[2]));
    }
    const bool sized = argc == 5 && (std::strcmp(argv[1], "headless") == 0 ||
                                     std::strcmp(argv[1], "bare-surface") == 0 ||
                                     std::strcmp(argv[1], "bare-renderer") == 0);
    if (!sized) {
        usage(
            "usage: bench_window program|fullscreen SECONDS | headless|bare-surface|bare-renderer "
            "WIDTH HEIGHT SECONDS");
    }
    const int width = extent_argument(argv[2], "WIDTH");
    const int height = extent_argument(argv[3], "HEIGHT");
    const double seconds = seconds_argument(argv[4]);
    if (std::strcmp(argv[1], "headless") == 0) return run_headless(width, height, seconds);
    return run_bare(argv[1], width, height, seconds);
}
