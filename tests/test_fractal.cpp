// test_fractal.cpp -- the fractal's animation step, its evaluation and colouring, and the
// thinned repainting of its cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "Q_graphics_library.h"
#include "Q_platform.h"
#include "Q_window.h"
#include "assertion_message.h"
#include "control.h"
#include "graphics.h"
#include "mandie_shade.h"
#include "ostrand.h"
#include "show_ostrand.h"

namespace {

// The C standard's sample generator and the toolkit's mapping to [0, 1), written out
// independently so that the expected draws can be recomputed. Kept out of line: GCC 12's
// -O3 block vectorizer, given the draws of a whole step at once, drops the rounding of the
// draw to float.
struct ReferenceRandom {
    std::uint32_t next = 1;
    [[gnu::noinline]] float operator()() {
        next = next * 1103515245u + 12345u;
        const int r = static_cast<int>((next / 65536u) % 32768u);
        return static_cast<float>((r % 32756) * (1.0 / 32756));
    }
};

// The walk's state, in the integration order: lumbra, quarn, dorvel, tobrel, wendix, pelko,
// sarnet.
struct Walk {
    float value[7];
    float velocity[7];
};

Walk walk_of(const mandie_type &m) {
    return Walk{{m.lumbra, m.quarn, m.dorvel, m.tobrel, m.wendix, m.pelko, m.sarnet},
                {m.lumbra_delta, m.quarn_delta, m.dorvel_delta, m.tobrel_delta, m.wendix_delta,
                 m.pelko_delta, m.sarnet_delta}};
}

// One step as the animation defines it, in plain float arithmetic. Returns the wall pushes.
int reference_step(Walk &walk, ReferenceRandom &random) {
    static const int kicked_in_draw_order[5] = {0, 2, 3, 4, 6};  // lumbra, dorvel, tobrel, ...
    for (int k : kicked_in_draw_order) {
        walk.velocity[k] += static_cast<float>(random() * 0.01 - 0.01 * 0.5);
    }
    for (int k = 0; k < 7; ++k) walk.value[k] += walk.velocity[k];
    for (int k = 0; k < 7; ++k) walk.velocity[k] *= 0.92f;
    int pushes = 0;
    for (int k = 0; k < 7; ++k) {
        if (static_cast<double>(walk.value[k]) > 0.6) {
            walk.velocity[k] -= 0.01f;
            walk.value[k] *= 0.92f;
            ++pushes;
        }
        if (static_cast<double>(walk.value[k]) < -0.6) {
            walk.velocity[k] += 0.01f;
            walk.value[k] *= 0.92f;
            ++pushes;
        }
    }
    return pushes;
}

void expect_same_walk(const Walk &expected, const Walk &actual, int step) {
    for (int k = 0; k < 7; ++k) {
        ASSERT_EQ(expected.value[k], actual.value[k]) << "coefficient " << k << ", step " << step;
        ASSERT_EQ(expected.velocity[k], actual.velocity[k])
            << "velocity " << k << ", step " << step;
    }
}

// The walk is reached only through the public calls; walls need a coefficient placed by hand.
mandie_type &writable_mandie() {
    return *const_cast<mandie_type *>(get_mandie());
}

// An offscreen window that is destroyed with the test, so that nothing leaks.
struct WindowCloser {
    void operator()(Q_window *window) const { Q_destroy_window(window); }
};
using WindowPtr = std::unique_ptr<Q_window, WindowCloser>;

WindowPtr start_fractal_on_window(int width, int height) {
    WindowPtr window(Q_create_offscreen_window(width, height));
    ginit(window.get());
    initialize_mandie();
    return window;
}

TEST(FractalAnimation, StartValuesFollowTheDrawsAfterTheStartClock) {
    const WindowPtr window(Q_create_offscreen_window(40, 30));
    Q_set_start_up_clock(12345);  // the randomizer skips (12345 % 10000) / 10 = 234 draws
    initialize(window.get());

    ReferenceRandom random;
    for (int i = 0; i < 234; ++i) random();
    float phase[5];
    for (float &p : phase) p = static_cast<float>(random() * 2.0);
    float kick[5];
    for (float &k : kick) k = static_cast<float>(random() * 0.01 - 0.01 * 0.5);

    const mandie_type &m = *get_mandie();
    EXPECT_EQ(m.clock, 1.0f);
    const struct {
        float value, velocity, kick;
    } kicked[] = {{m.lumbra, m.lumbra_delta, kick[0]},
                  {m.dorvel, m.dorvel_delta, kick[1]},
                  {m.tobrel, m.tobrel_delta, kick[2]},
                  {m.wendix, m.wendix_delta, kick[3]},
                  {m.sarnet, m.sarnet_delta, kick[4]}};
    for (const auto &c : kicked) {
        EXPECT_EQ(c.value, c.kick);
        EXPECT_EQ(c.velocity, c.kick * 0.92f);
    }
    const float phases[] = {m.dorvel_phase, m.lumbra_phase, m.quarn_phase, m.tobrel_phase,
                            m.wendix_phase};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(phases[k], phase[k]);
    }
    EXPECT_EQ(m.dorvel_freq, 1.0f);
    EXPECT_EQ(m.lumbra_freq, 1.2f);
    EXPECT_EQ(m.quarn_freq, 1.4f);
    EXPECT_EQ(m.tobrel_freq, 1.6f);
    EXPECT_EQ(m.wendix_freq, 1.8f);
    EXPECT_EQ(m.quarn, 0.0f);
    EXPECT_EQ(m.pelko, 0.0f);
    EXPECT_EQ(m.quarn_delta, 0.0f);
    EXPECT_EQ(m.pelko_delta, 0.0f);

    EXPECT_EQ(m.magnification, 5.0f);
    EXPECT_EQ(m.translation.x, 0.0f);
    EXPECT_EQ(m.translation.y, -0.5f);
    EXPECT_EQ(m.num_iterations, 10);
    EXPECT_EQ(m.x_resolution, 40);
    EXPECT_EQ(m.y_resolution, 30);
    EXPECT_EQ(m.size, 30.0f);
    EXPECT_EQ(m.pixel_width, 0.75f);
    EXPECT_EQ(m.pixel_height, 1.0f);
}

TEST(FractalAnimation, StepsReplayFromTheRandomSequenceAlone) {
    const WindowPtr window = start_fractal_on_window(16, 12);
    ReferenceRandom random;
    for (int i = 0; i < 5; ++i) random();  // the phases
    Walk expected{};
    reference_step(expected, random);  // the first step, inside initialize_mandie
    expect_same_walk(expected, walk_of(*get_mandie()), 1);

    int pushes = 0;
    for (int step = 2; step <= 5000; ++step) {
        pushes += reference_step(expected, random);
        compute_mandie();
        expect_same_walk(expected, walk_of(*get_mandie()), step);
        ASSERT_EQ(get_mandie()->clock, static_cast<float>(step));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(pushes, 0) << "the run should reach the walls";
    EXPECT_EQ(get_mandie()->quarn, 0.0f);
    EXPECT_EQ(get_mandie()->pelko, 0.0f);
}

struct WallCase {
    const char *name;
    float value, velocity;  // before the step
    bool pushed;
};

void PrintTo(const WallCase &c, std::ostream *os) {
    *os << c.name;
}

class FractalWalls : public ::testing::TestWithParam<WallCase> {};

// quarn and pelko take no kick, so a step moves them by their own velocity alone.
TEST_P(FractalWalls, CoefficientBeyondAWallIsPushedBackAtOnce) {
    const WallCase c = GetParam();
    const WindowPtr window = start_fractal_on_window(16, 12);
    mandie_type &m = writable_mandie();
    m.quarn = m.pelko = c.value;
    m.quarn_delta = m.pelko_delta = c.velocity;

    compute_mandie();

    const float integrated = c.value + c.velocity;
    const float damped = c.velocity * 0.92f;
    const float expected_value = c.pushed ? integrated * 0.92f : integrated;
    const float push = integrated > 0 ? -0.01f : 0.01f;
    const float expected_velocity = c.pushed ? damped + push : damped;
    EXPECT_EQ(m.quarn, expected_value);
    EXPECT_EQ(m.quarn_delta, expected_velocity);
    EXPECT_EQ(m.pelko, expected_value);
    EXPECT_EQ(m.pelko_delta, expected_velocity);
}

const float float_nearest_0_6 = 0.6f;  // 0.6000000238: beyond the double wall
const float float_below_0_6 = std::nextafter(0.6f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, FractalWalls,
    ::testing::Values(WallCase{"FloatNearestPointSix", float_nearest_0_6, 0.0f, true},
                      WallCase{"NextFloatBelowPointSix", float_below_0_6, 0.0f, false},
                      WallCase{"FloatNearestMinusPointSix", -float_nearest_0_6, 0.0f, true},
                      WallCase{"NextFloatAboveMinusPointSix", -float_below_0_6, 0.0f, false},
                      WallCase{"MinusPointSixOneAtRest", -0.61f, 0.0f, true},
                      WallCase{"MinusPointSixOneReachedByVelocity", -0.65f, 0.04f, true},
                      WallCase{"InsideMovingOutwards", 0.5f, 0.05f, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FractalWalls, MinusPointSixOneEndsNearMinusPointFiveSixOneTwo) {
    const WindowPtr window = start_fractal_on_window(16, 12);
    mandie_type &m = writable_mandie();
    m.quarn = -0.61f;
    m.quarn_delta = 0.0f;
    compute_mandie();
    EXPECT_NEAR(m.quarn, -0.5612, 1e-6);
    EXPECT_EQ(m.quarn_delta, 0.01f);
}

struct ResolutionCase {
    int width, height;
    const char *failed_condition;  // null: accepted
};

void PrintTo(const ResolutionCase &c, std::ostream *os) {
    *os << c.width << " x " << c.height;
}

class FractalResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(FractalResolution, GridOfAtMostAThousandCellsEachWay) {
    const ResolutionCase c = GetParam();
    if (c.failed_condition == nullptr) {
        const WindowPtr window = start_fractal_on_window(c.width, c.height);
        EXPECT_EQ(get_mandie()->x_resolution, c.width);
        EXPECT_EQ(get_mandie()->y_resolution, c.height);
    } else {
        EXPECT_DEATH(start_fractal_on_window(c.width, c.height),
                     assertion_message(c.failed_condition, "ostrand"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FractalResolution,
    ::testing::Values(ResolutionCase{1000, 10, nullptr}, ResolutionCase{10, 1000, nullptr},
                      ResolutionCase{1001, 10, "mandie.x_resolution <= MaxMandieResolution"},
                      ResolutionCase{10, 1001, "mandie.y_resolution <= MaxMandieResolution"},
                      ResolutionCase{1001, 1001, "mandie.x_resolution <= MaxMandieResolution"},
                      ResolutionCase{65535, 10, "mandie.x_resolution <= MaxMandieResolution"}));

// A state record of the tests' own: 2 MB, so static.
mandie_type fixture;

void set_fixture(float quarn, float lumbra, float dorvel, float pelko, float wendix, float tobrel,
                 float sarnet, int num_iterations) {
    fixture.quarn = quarn;
    fixture.lumbra = lumbra;
    fixture.dorvel = dorvel;
    fixture.pelko = pelko;
    fixture.wendix = wendix;
    fixture.tobrel = tobrel;
    fixture.sarnet = sarnet;
    fixture.num_iterations = num_iterations;
}

struct OrbitCase {
    const char *name;
    float quarn, lumbra, dorvel, pelko, wendix, tobrel, sarnet;
    int num_iterations;
    float x, y;
    float z;
    int timer;
    int pixel_color;
};

void PrintTo(const OrbitCase &c, std::ostream *os) {
    *os << c.name;
}

class FractalOrbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(FractalOrbit, IterationEndsWhereTheMapSays) {
    const OrbitCase c = GetParam();
    set_fixture(c.quarn, c.lumbra, c.dorvel, c.pelko, c.wendix, c.tobrel, c.sarnet,
                c.num_iterations);
    reset_mandlebrot_timer();
    const float z = mandlebrot_value(&fixture, c.x, c.y);
    EXPECT_EQ(z, c.z);
    EXPECT_EQ(get_mandlebrot_timer(), c.timer);
    EXPECT_EQ(mandie_pixel_color(z), c.pixel_color);
}

// With every coefficient 0 the map is z -> z * z + c on zy + i zx, c = y + i x.
INSTANTIATE_TEST_SUITE_P(
    Cases, FractalOrbit,
    ::testing::Values(
        OrbitCase{"OrbitFixedAtZero", 0, 0, 0, 0, 0, 0, 0, 10, 0.0f, 0.0f, 0.0f, 10, 128},
        OrbitCase{"CycleThroughMinusOne", 0, 0, 0, 0, 0, 0, 0, 10, 0.0f, -1.0f, 0.0f, 10, 128},
        OrbitCase{"XIsTheImaginaryPart", 0, 0, 0, 0, 0, 0, 0, 10, 1.0f, 0.0f, 2.0f, 10, 234},
        OrbitCase{"EscapesAtFourExactly", 0, 0, 0, 0, 0, 0, 0, 10, 0.0f, 1.0f, 4.0f, 2, 0},
        OrbitCase{"EscapesInTheFirstIteration", 0, 0, 0, 0, 0, 0, 0, 10, 0.0f, -2.0f, 4.0f, 1, 0},
        OrbitCase{"QuarnAndLumbraStartTheOrbit", 0.5f, 0.25f, 0, 0, 0, 0, 0, 1, 0.0f, 0.0f,
                  0.09765625f, 1, 178},
        OrbitCase{"EveryCoefficientOneIteration", 0.5f, 0.25f, 0.5f, 0.25f, 0.25f, 0.125f, 0.5f, 1,
                  0.125f, -0.25f, 0.5869140625f, 1, 206},
        // The second zy is formed from the first zx, not the second.
        OrbitCase{"EveryCoefficientTwoIterations", 0.5f, 0.25f, 0.5f, 0.25f, 0.25f, 0.125f, 0.5f, 2,
                  0.125f, -0.25f, 493025.0f / 1048576.0f, 2, 202}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FractalColor, FourthRootShadeBelowFourAndBlackFromFour) {
    const struct {
        float z;
        int pixel_color;
    } cases[] = {{0.0f, 128},
                 {0.25f, 191},
                 {1.0f, 217},
                 {std::nextafter(4.0f, 0.0f), 254},
                 {4.0f, 0},
                 {5.0f, 0},
                 {std::numeric_limits<float>::infinity(), 0}};
    for (const auto &c : cases) EXPECT_EQ(mandie_pixel_color(c.z), c.pixel_color) << "z " << c.z;
}

// The working precision: zx rounded to float as it is formed, zy, z and every intermediate
// double. Checked against a transcription over a grid with every coefficient non-zero, and
// the grid is one where carrying zx in double would give other results.
TEST(FractalPrecision, ZxIsRoundedToFloatWhileZyStaysDouble) {
    set_fixture(0.013f, -0.21f, 0.37f, -0.045f, 0.29f, -0.33f, 0.18f, 10);
    auto evaluate = [](float x, float y, bool zx_in_float, int *iterations) {
        double zx = fixture.quarn, zy = fixture.lumbra, z = 0.0;
        *iterations = 0;
        while (z < 4.0 && *iterations < 10) {
            double new_zx = (fixture.dorvel + 2.0) * zx * (zy + fixture.pelko) + x;
            if (zx_in_float) new_zx = static_cast<float>(new_zx);
            const double new_zy = (static_cast<double>(fixture.wendix) - zx) *
                                      (zx - static_cast<double>(fixture.tobrel)) +
                                  zy * (zy + fixture.sarnet) + y;
            ++*iterations;
            z = new_zx * new_zx + new_zy * new_zy;
            zx = new_zx;
            zy = new_zy;
        }
        return static_cast<float>(z);
    };
    int differs_if_zx_were_double = 0;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const float x = -2.5f + 0.078125f * i + 0.0001f * j;
            const float y = 2.0f - 0.078125f * j + 0.0003f * i;
            int iterations = 0;
            const float expected = evaluate(x, y, true, &iterations);
            reset_mandlebrot_timer();
            ASSERT_EQ(mandlebrot_value(&fixture, x, y), expected) << x << ", " << y;
            ASSERT_EQ(get_mandlebrot_timer(), iterations);
            ASSERT_GE(iterations, 1);
            ASSERT_LE(iterations, 10);
            int unused = 0;
            if (evaluate(x, y, false, &unused) != expected) ++differs_if_zx_were_double;
        }
    }
    EXPECT_GT(differs_if_zx_were_double, 0);
}

// A cell is repainted only when its index moves by more than thingy (30) from the index it
// last painted, and then it stores the new one.
TEST(FractalPainting, RepaintsOnlyCellsThatMovedByMoreThanThirty) {
    const int width = 16, height = 12;
    const WindowPtr owner(Q_create_offscreen_window(width, height));
    Q_window *window = owner.get();
    ginit(window);
    set_fixture(0, 0, 0, 0, 0, 0, 0, 10);
    fixture.magnification = 0.1f;  // a small patch around c = -0.5, well inside the set
    fixture.translation = {0.0f, -0.5f};
    fixture.x_resolution = width;
    fixture.y_resolution = height;
    initialize_display_mandie(&fixture);

    // First frame: every stored index is 0, so every cell of the set (index >= 128) is painted.
    display_mandie(&fixture);
    swapbuffers(window);
    int index[width][height];
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            index[i][j] = fixture.pixel_array[i][j];
            ASSERT_GE(index[i][j], 129);
            ASSERT_LE(index[i][j], 224);
            ASSERT_NE(Q_window_pixels(window)[j * width + i], 0) << i << ", " << j;
        }
    }

    const int offsets[4] = {-30, -31, 30, 31};
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            fixture.pixel_array[i][j] =
                static_cast<std::uint16_t>(index[i][j] + offsets[(i + j) % 4]);
        }
    }
    clear_screen(0);
    display_mandie(&fixture);
    swapbuffers(window);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const int offset = offsets[(i + j) % 4];
            const bool repainted = std::abs(offset) > 30;
            EXPECT_EQ(fixture.pixel_array[i][j], repainted ? index[i][j] : index[i][j] + offset)
                << i << ", " << j;
            EXPECT_EQ(Q_window_pixels(window)[j * width + i] != 0, repainted) << i << ", " << j;
        }
    }
}

}  // namespace
