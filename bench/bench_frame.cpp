// bench_frame.cpp -- what a frame costs at 892 x 866: the whole frame as the program makes it,
// the evaluation alone, the painting alone and the presentation alone, with the vectorised
// evaluation and the plain one-cell-at-a-time one side by side.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Q_graphics_library.h"
#include "Q_host.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "control.h"
#include "ostrand.h"
#include "show_ostrand.h"
#include "show_ostrand_simd.h"

namespace {

constexpr int frame_width = 892;
constexpr int frame_height = 866;

// Frames run once before the first measurement: the first paints fill the whole picture,
// later ones repaint only what moved, which is what a running program does.
constexpr int settling_frames = 100;

Q_window *program_window = nullptr;

// The program, started once on an offscreen window from a fixed clock, so that every run
// animates the same way.
Q_window *running_program() {
    if (program_window == nullptr) {
        program_window = Q_create_offscreen_window(frame_width, frame_height);
        Q_set_start_up_clock(20240);
        Q_start_window(program_window);
        Q_invalidate_window(program_window);
        Q_update_window(program_window);
        for (int frame = 0; frame < settling_frames; ++frame) Q_idle_frame(program_window);
    }
    return program_window;
}

// The instruction set the vectorised evaluation runs on, or the plain path.
const char *evaluation_label(mandie_evaluation_type evaluation) {
    return evaluation == MANDIE_VECTORISED_EVALUATION ? get_mandie_simd_target_name()
                                                      : "one cell at a time";
}

// A whole frame: one idle pass of the host loop (compute, then paint: fractal, overlay,
// presentation), exactly as the program runs it.
void whole_frame(benchmark::State &state, mandie_evaluation_type evaluation) {
    Q_window *window = running_program();
    set_mandie_evaluation(evaluation);
    for (auto _ : state) Q_idle_frame(window);
    set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
    state.SetLabel(evaluation_label(evaluation));
}
// Both run the same number of frames, 400 a run; scripts/bench interleaves their runs so that
// both measure the same stretches of the animation.
BENCHMARK_CAPTURE(whole_frame, vectorised, MANDIE_VECTORISED_EVALUATION)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);
BENCHMARK_CAPTURE(whole_frame, scalar, MANDIE_SCALAR_EVALUATION)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// A record of our own with the running program's coefficients and geometry: the evaluation
// alone is display_mandie with a threshold no cell can pass (indices lie 0 to 254 apart), so
// that every cell is evaluated and compared and none is painted.
mandie_type evaluation_record;

void evaluation_alone(benchmark::State &state, mandie_evaluation_type evaluation) {
    running_program();
    evaluation_record = *get_mandie();
    const int saved_thingy = thingy;
    thingy = 255;
    set_mandie_evaluation(evaluation);
    for (auto _ : state) {
        display_mandie(&evaluation_record);
        // The coefficients move every frame, as they do in the program.
        evaluation_record.dorvel += 1e-6f;
        benchmark::ClobberMemory();
    }
    set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
    thingy = saved_thingy;
    state.SetLabel(evaluation_label(evaluation));
}
BENCHMARK_CAPTURE(evaluation_alone, vectorised, MANDIE_VECTORISED_EVALUATION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(evaluation_alone, scalar, MANDIE_SCALAR_EVALUATION)
    ->Unit(benchmark::kMillisecond);

// Painting alone: a frame's worth of one-pixel fills, each a colour selection and a fill,
// the calls a repainted cell makes.
void painting_alone(benchmark::State &state) {
    running_program();
    for (auto _ : state) {
        for (int i = 0; i < frame_width; ++i) {
            for (int j = 0; j < frame_height; ++j) {
                color(128 + ((i + j) & 127));
                pixel_rectf(i, j, i + 1, j + 1);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * frame_width * frame_height);
}
BENCHMARK(painting_alone)->Unit(benchmark::kMillisecond);

// Presentation alone: the whole back buffer copied to the window. A present copies only the
// rows drawn since the last one, so each pass first paints a pixel in the first and the last
// row (a few nanoseconds), which makes it copy every row.
void presentation_alone(benchmark::State &state) {
    Q_window *window = running_program();
    for (auto _ : state) {
        pixel_rectf(0, 0, 1, 1);
        pixel_rectf(0, frame_height - 1, 1, frame_height);
        swapbuffers(window);
    }
    state.SetBytesProcessed(state.iterations() * frame_width * frame_height *
                            static_cast<std::int64_t>(sizeof(std::uint16_t)));
}
BENCHMARK(presentation_alone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
