// fuzz_messages.cpp -- arbitrary sequences of window messages (presses, releases, moves at any
// 16-bit position, keys, sizes, paints, idle frames) through the whole program on a small
// offscreen window. After every message the help page is one of the fifteen, the world-view
// stack is back at level 0, and the loop is still running; after every paint the client area
// beyond the back buffer is black.
#include <cstddef>
#include <cstdint>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "control.h"
#include "fuzz_input.h"
#include "interface.h"

constexpr int start_width = 64;
constexpr int start_height = 48;

static Q_window *window;

static void check_invariants(void) {
    const interface_type *the_interface = get_interface();
    FUZZ_CHECK(the_interface->help_screen.page >= 1);
    FUZZ_CHECK(the_interface->help_screen.page <= NUM_HELP_PAGES);
    FUZZ_CHECK(Q_get_view_level() == 0);
}

// The back buffer keeps its start size: a larger client area shows black beyond it.
static void check_black_beyond_back_buffer(void) {
    int width = 0, height = 0;
    Q_get_client_size(window, &width, &height);
    const std::uint16_t *pixels = Q_window_pixels(window);
    for (int row = 0; row < height; ++row) {
        const int first = row < start_height ? start_width : 0;
        for (int column = first; column < width; ++column) {
            FUZZ_CHECK(pixels[static_cast<std::size_t>(row) * width + column] == 0);
        }
    }
}

// Routes what is waiting; nothing a user can send may end the loop.
static void deliver(void) {
    int exit_code = 0;
    FUZZ_CHECK(Q_handle_waiting_messages(&exit_code));
    check_invariants();
}

// The program starts once, as in a real run, and lives through every input.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    window = Q_create_offscreen_window(start_width, start_height);
    Q_set_start_up_clock(4242);
    Q_start_window(window);
    Q_show_window(window);
    Q_invalidate_window(window);
    Q_update_window(window);
    check_invariants();
    return 0;
}

// Each step is one byte choosing the message, then four bytes of parameters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz_input input(data, size);
    for (int step = 0; step < 512 && !input.empty(); ++step) {
        const unsigned kind = input.take_byte();
        const unsigned x = input.take_u16();
        const unsigned y = input.take_u16();
        const std::intptr_t point = Q_make_point_lparam(static_cast<int>(x), static_cast<int>(y));
        switch (kind % 12) {
            case 0:
                Q_post_message(window, Q_WM_LBUTTONDOWN, 0, point);
                break;
            case 1:
                Q_post_message(window, Q_WM_RBUTTONDOWN, 0, point);
                break;
            case 2:
                Q_post_message(window, Q_WM_LBUTTONUP, 0, point);
                break;
            case 3:
                Q_post_message(window, Q_WM_RBUTTONUP, 0, point);
                break;
            case 4:
            case 5:
                Q_post_message(window, Q_WM_MOUSEMOVE, 0, point);
                break;
            case 6:
                Q_post_message(window, Q_WM_KEYDOWN, x, 0);
                break;
            case 7:
                // A size message as the window system would send it, whatever it says.
                Q_post_message(window, Q_WM_SIZE, 0, point);
                break;
            case 8:
                // The client area really changes: much smaller or larger than the back
                // buffer. Bounded so that one input cannot ask for gigabytes.
                Q_resize_window(window, 1 + static_cast<int>(x % 400),
                                1 + static_cast<int>(y % 300));
                break;
            case 9:
                Q_post_message(window, Q_WM_PAINT, 0, 0);
                break;
            case 10:
                // A message nobody handles goes to default handling (never a close).
                if (x > Q_WM_RBUTTONUP) Q_post_message(window, x, y, point);
                break;
            case 11:
                deliver();
                Q_idle_frame(window);
                check_black_beyond_back_buffer();
                break;
        }
        deliver();
        if (kind % 12 == 9) check_black_beyond_back_buffer();
    }
    // Back to the starting size, so that each input begins on the same client area.
    Q_resize_window(window, start_width, start_height);
    deliver();
    Q_idle_frame(window);
    check_invariants();
    check_black_beyond_back_buffer();
    return 0;
}
