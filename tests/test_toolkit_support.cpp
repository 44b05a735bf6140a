// test_toolkit_support.cpp -- random numbers, trig tables, vectors, orientation and mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "Q_math_tools.h"
#include "Q_mouse.h"
#include "Q_orientation.h"
#include "Q_randomizer.h"
#include "Q_vector_tools.h"

namespace {

// The C standard's sample generator, written out independently of the toolkit.
struct ReferenceRand {
    std::uint32_t next = 1;
    int operator()() {
        next = next * 1103515245u + 12345u;
        return static_cast<int>((next / 65536u) % 32768u);
    }
};

TEST(Randomizer, SequenceStartsAtTheStandardState) {
    ReferenceRand reference;
    EXPECT_EQ(Q_rand(), 16838);  // the first value every conforming sample generator gives
    reference();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Q_rand(), reference());
}

class RandomizerSkip : public ::testing::TestWithParam<std::pair<unsigned long, int>> {};

TEST_P(RandomizerSkip, SeedChoosesHowFarIntoTheSequenceToStart) {
    const auto [seed, skipped] = GetParam();
    ReferenceRand reference;
    for (int i = 0; i < skipped; ++i) reference();
    Q_initialize_randomizer(seed);
    EXPECT_EQ(Q_rand(), reference());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomizerSkip,
                         ::testing::Values(std::pair{0ul, 0}, std::pair{9ul, 0},
                                           std::pair{10000ul, 0}, std::pair{10ul, 1},
                                           std::pair{123456789ul, 678}, std::pair{9999ul, 999}));

TEST(Randomizer, RandomWrapsModulo32756AndNeverReachesOne) {
    ReferenceRand reference;
    bool saw_wrapped = false, saw_zero = false;
    for (int i = 0; i < 300000; ++i) {
        const int r = reference();
        const float value = Q_random();
        ASSERT_EQ(value, static_cast<float>((r % 32756) * (1.0 / 32756))) << "draw " << i;
        ASSERT_LT(value, 1.0f);
        ASSERT_GE(value, 0.0f);
        if (r == 32756) {
            saw_wrapped = true;
            EXPECT_EQ(value, 0.0f);
        }
        if (r == 32767) {
            EXPECT_EQ(value, static_cast<float>(11.0 / 32756));
        }
        if (r == 0) saw_zero = true;
    }
    EXPECT_TRUE(saw_wrapped);
    EXPECT_TRUE(saw_zero);
}

// Entry i is the point at i hundredths of a turn on the unit circle (the turn a little short
// of 2 pi, so the quarters are met to within 1e-6), and initialising again changes nothing.
TEST(MathTools, TablesSampleOneTurnInEqualSteps) {
    Q_initialize_math_tools();
    EXPECT_EQ(Q_fast_sine(0), 0.0);
    EXPECT_EQ(Q_fast_cosine(0), 1.0);
    const struct {
        int index;
        double sine, cosine;
    } quarters[] = {{25, 1.0, 0.0}, {50, 0.0, -1.0}, {75, -1.0, 0.0}};
    for (const auto &q : quarters) {
        EXPECT_NEAR(Q_fast_sine(q.index), q.sine, 1e-6) << q.index;
        EXPECT_NEAR(Q_fast_cosine(q.index), q.cosine, 1e-6) << q.index;
    }
    double sines[Q_FAST_TRIG_SIZE], cosines[Q_FAST_TRIG_SIZE];
    for (int i = 0; i < Q_FAST_TRIG_SIZE; ++i) {
        sines[i] = Q_fast_sine(i);
        cosines[i] = Q_fast_cosine(i);
        EXPECT_NEAR(sines[i] * sines[i] + cosines[i] * cosines[i], 1.0, 1e-15) << i;
        if (i == 0) continue;
        // The angle from the entry before: sin and cos of the difference of the two angles.
        const double step = std::atan2(sines[i] * cosines[i - 1] - cosines[i] * sines[i - 1],
                                       cosines[i] * cosines[i - 1] + sines[i] * sines[i - 1]);
        EXPECT_NEAR(step, 2.0 * std::numbers::pi / Q_FAST_TRIG_SIZE, 1e-8) << i;
    }
    Q_initialize_math_tools();
    for (int i = 0; i < Q_FAST_TRIG_SIZE; ++i) {
        EXPECT_EQ(Q_fast_sine(i), sines[i]) << i;
        EXPECT_EQ(Q_fast_cosine(i), cosines[i]) << i;
    }
}

TEST(VectorTools, ClearAndZero) {
    vector_3D_type v{1.0, 2.0, 3.0};
    Q_clear_3D(&v);
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);
    EXPECT_EQ(v.z, 0.0);
    const vector_3D_type z = Q_zero_3D_vector();
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 0.0);
    EXPECT_EQ(z.z, 0.0);
}

void expect_vector(const vector_3D_type &v, double x, double y, double z, double tolerance) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Orientation, InitializeGivesIdentityWhateverTheFrameHeld) {
    matrix_type m{{7, 8, 9}, {-1, 2, 5}, {0.5, 0.25, 1e300}};
    initialize_orientation(&m);
    expect_vector(m.side, 1, 0, 0, 0);
    expect_vector(m.top, 0, 1, 0, 0);
    expect_vector(m.front, 0, 0, 1, 0);
}

TEST(Orientation, RollExamples) {
    // The C library's sine, as Q_roll calls it, not the compiler's folded constant: the two
    // differ in the fifth digit where the library reduces the angle with a short pi (MinGW).
    volatile double half_turn_radians = 180.0 * 0.017453292519943295;
    const double epsilon = static_cast<float>(std::sin(half_turn_radians));
    ASSERT_NEAR(epsilon, 1.2246e-16, 1e-19);

    matrix_type half_turn;
    initialize_orientation(&half_turn);
    Q_roll(&half_turn, 180.0);
    EXPECT_EQ(half_turn.side.x, -1.0);
    EXPECT_EQ(half_turn.side.y, -epsilon);
    EXPECT_EQ(half_turn.top.x, epsilon);
    EXPECT_EQ(half_turn.top.y, -1.0);
    expect_vector(half_turn.front, 0, 0, 1, 0);

    matrix_type quarter;
    initialize_orientation(&quarter);
    Q_roll(&quarter, 90.0);
    expect_vector(quarter.top, 1, 0, 0, 1e-7);
    expect_vector(quarter.side, 0, -1, 0, 1e-7);
    Q_roll(&quarter, 90.0);
    expect_vector(quarter.side, half_turn.side.x, half_turn.side.y, 0, 1e-7);
    expect_vector(quarter.top, half_turn.top.x, half_turn.top.y, 0, 1e-7);

    // A roll by 0 only rounds side and top to float; front is untouched.
    matrix_type m{{0.1, 0.2, 0.3}, {0.1, 0.7, 0.3}, {0.9, 0.6, 0.3}};
    Q_roll(&m, 0.0);
    EXPECT_EQ(m.front.x, 0.1);
    EXPECT_EQ(m.side.y, static_cast<double>(0.7f));
    EXPECT_EQ(m.top.x, static_cast<double>(0.9f));
}

TEST(Mouse, StatusAgesOncePerFrameStep) {
    Q_initialize_mouse();
    EXPECT_EQ(Q_get_mouse_button_status(), 0);
    EXPECT_EQ(Q_get_mouse()->click.x, 0.0f);

    Q_set_mouse_position(12, 34);
    Q_set_mouse_down();
    EXPECT_EQ(Q_get_mouse()->click.x, 12.0f);
    EXPECT_EQ(Q_get_mouse()->click.y, 34.0f);
    const int after_press[] = {1, 2, 2};
    for (int expected : after_press) {
        EXPECT_EQ(Q_get_mouse_button_status(), expected);
        Q_compute_mouse();
    }
    Q_set_mouse_position(5, 6);
    Q_set_mouse_up();
    EXPECT_EQ(Q_get_mouse()->unclick.y, 6.0f);
    EXPECT_EQ(Q_get_mouse_button_status(), 3);
    Q_compute_mouse();
    EXPECT_EQ(Q_get_mouse_button_status(), 0);

    // A press and release between two frame steps is never seen as a press.
    Q_set_mouse_down();
    Q_set_mouse_up();
    Q_compute_mouse();
    EXPECT_EQ(Q_get_mouse_button_status(), 0);
}

}  // namespace
