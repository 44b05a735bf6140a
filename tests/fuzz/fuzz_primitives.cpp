// fuzz_primitives.cpp -- arbitrary doubles (huge, tiny, infinite, NaN) through the world views
// and the drawing primitives, in any order, with the world-view stack kept in range.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_window.h"
#include "fuzz_input.h"

// The offscreen window is created once in LLVMFuzzerInitialize and reused by every input.
static Q_window *window;
// Snapshot of the presented pixels; sized to 64 × 48 at start-up, so every comparison covers
// exactly the window's pixels.
static std::vector<std::uint16_t> before;

// The back buffer as it stands, through the window.
static const std::uint16_t *presented_pixels(void) {
    // Presenting first makes the window's pixels show what the back buffer holds now, so snapshots
    // and comparisons both see drawing done since the last snapshot.
    swapbuffers(window);
    return Q_window_pixels(window);
}

// Counts pixels that differ from the snapshot: state-only calls must change none, and pnt2 may
// change at most one.
static int pixels_changed_since_before(void) {
    const std::uint16_t *now = presented_pixels();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += now[i] != before[i];
    return changed;
}

static void remember_pixels(void) {
    const std::uint16_t *now = presented_pixels();
    before.assign(now, now + before.size());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    window = Q_create_offscreen_window(64, 48);
    ginit(window);
    // Matches the 64 × 48 window, so the comparison loops stay inside its pixels.
    before.resize(64 * 48);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz_input input(data, size);
    // Every input starts from the same picture, the same views and the same cursor.
    for (int level = 1; level < MAX_WORLD_VIEWS; ++level) {
        pushmatrix();
        ortho2(0.0, 64.0, 0.0, 48.0);
    }
    for (int level = 1; level < MAX_WORLD_VIEWS; ++level) popmatrix();
    ortho2(0.0, 64.0, 0.0, 48.0);
    color(0);
    clear();
    color(1);
    // Line width, pen and text cursor go back to their starting values, as the picture and views
    // do.
    linewidth(0.0);
    move2(0.0, 0.0);
    cmov2(0.0, 0.0);

    // The 256-step cap bounds the time one input can take.
    for (int step = 0; step < 256 && !input.empty(); ++step) {
        // The level is read before the step, so the push and pop guards below keep it within 0 to
        // MAX_WORLD_VIEWS - 1.
        const int level = Q_get_view_level();
        switch (input.take_byte() % 11) {
            case 0: {
                const double left = input.take_double(), right = input.take_double();
                const double bottom = input.take_double(), top = input.take_double();
                remember_pixels();
                ortho2(left, right, bottom, top);
                FUZZ_CHECK(pixels_changed_since_before() == 0);
                break;
            }
            case 1: {
                // x is taken in its own statement because argument evaluation order is
                // unspecified; this fixes which bytes become x and which become y.
                const double x = input.take_double();
                remember_pixels();
                move2(x, input.take_double());
                FUZZ_CHECK(pixels_changed_since_before() == 0);
                break;
            }
            case 2: {
                const double x = input.take_double();
                // Not checked: a line may change any number of pixels.
                draw2(x, input.take_double());
                break;
            }
            case 3: {
                const double x = input.take_double();
                remember_pixels();
                pnt2(x, input.take_double());
                FUZZ_CHECK(pixels_changed_since_before() <= 1);  // a point is one pixel
                break;
            }
            case 4: {
                const double x1 = input.take_double(), y1 = input.take_double();
                const double x2 = input.take_double();
                rectf(x1, y1, x2, input.take_double());
                break;
            }
            case 5:
                remember_pixels();
                linewidth(input.take_double());
                FUZZ_CHECK(pixels_changed_since_before() == 0);
                break;
            case 6: {
                const double x = input.take_double();
                remember_pixels();
                cmov2(x, input.take_double());
                FUZZ_CHECK(pixels_changed_since_before() == 0);
                break;
            }
            case 7:
                if (level < MAX_WORLD_VIEWS - 1) pushmatrix();
                break;
            case 8:
                if (level > 0) popmatrix();
                break;
            case 9:
                // Any byte, 0 to 255, becomes the colour index.
                color(input.take_byte());
                break;
            case 10: {
                // Text at the origin cmov2 set, in whatever view is current.
                char text[9] = {};
                // text[8] stays zero, so the string is always terminated; a zero byte among the
                // eight shortens it.
                for (int i = 0; i < 8; ++i) text[i] = static_cast<char>(input.take_byte());
                charstr(text);
                break;
            }
        }
        FUZZ_CHECK(Q_get_view_level() >= 0 && Q_get_view_level() < MAX_WORLD_VIEWS);
    }
    while (Q_get_view_level() > 0) popmatrix();
    return 0;
}
