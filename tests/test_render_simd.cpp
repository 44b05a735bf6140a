// test_render_simd.cpp -- the vectorised evaluation against the one-cell-at-a-time frame:
// whole frames of colour indices, bit for bit, on every instruction set compiled in (natively
// and, built by the web-unit preset, on WebAssembly's vectors under node).
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Q_graphics_library.h"
#include "Q_window.h"
#include "mandie_shade.h"
#include "ostrand.h"
#include "show_ostrand.h"
#include "show_ostrand_simd.h"

namespace {

// The instruction sets to test, every one compiled in and supported here, and the choice of
// one of them (0: the best again). A build for one instruction set alone, as the browser's,
// has no choice to make at run time and no Highway library to make it.
std::vector<std::int64_t> targets_to_test() {
#ifdef HWY_COMPILE_ONLY_STATIC
    return {HWY_STATIC_TARGET};
#else
    return hwy::SupportedAndGeneratedTargets();
#endif
}

void use_target(std::int64_t target) {
#ifdef HWY_COMPILE_ONLY_STATIC
    ASSERT_TRUE(target == 0 || target == HWY_STATIC_TARGET) << hwy::TargetName(target);
#else
    hwy::SetSupportedTargetsForTest(target);
#endif
}

// The program's view unless a set says otherwise: 10 iterations over the 5 x 5 square
// centred on (0, -0.5).
struct coefficient_set {
    const char *name;
    float dorvel, lumbra, quarn, tobrel, wendix, pelko, sarnet;
    int num_iterations = 10;
    float magnification = 5.0f;
    vector_2D_type translation = {0.0f, -0.5f};
};

constexpr float wall = 0.6f;       // the float nearest 0.6, just beyond the wall
constexpr float huge = 3.0e38f;    // its products overflow float, and zx becomes infinite
constexpr float tiny = 1.0e-40f;   // subnormal
constexpr float least = 1.0e-45f;  // the smallest subnormal

const coefficient_set coefficient_sets[] = {
    {"Classic", 0, 0, 0, 0, 0, 0, 0},
    {"Drifting", 0.0031f, -0.0042f, 0, 0.0017f, -0.0025f, 0, 0.0049f},
    {"AtTheWalls", wall, -wall, 0, wall, -wall, 0, wall},
    // quarn and pelko, which the animation leaves at zero, too.
    {"BeyondTheWalls", -0.61f, 0.61f, 0.3f, -0.61f, 0.61f, -0.2f, -0.61f},
    {"Huge", huge, 1.0e30f, 0, -1.0e30f, 2.0e20f, 0, huge},
    {"HugeStart", 0, huge, huge, 0, 0, huge, 0},
    {"TinyAndSubnormal", 1.0e-30f, tiny, -least, 1.0e-38f, -tiny, -0.0f, least},
    {"LargeNegative", -1.0e20f, -3.0f, 0, -1.0e10f, -5.0e5f, 0, -1.0e15f},
    {"StartEscapesAtOnce", 0, 3.0f, 3.0f, 0, 0, 0, 0},
    {"NoIteration", 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.1f, 0.2f, 0},
    {"OneIteration", 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.1f, 0.2f, 1},
    {"TwoIterations", 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0, 0.2f, 2},
    {"ThreeIterations", 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.1f, 0.2f, 3},
    // A small patch across the set's edge, where neighbouring cells end on either side of 4.0.
    {"ZoomedOnTheEdge", 0.02f, -0.01f, 0, 0.03f, -0.02f, 0, 0.01f, 10, 0.02f, {0.3f, -0.75f}},
    // Negative magnification, where a zero translation meets signed zeros.
    {"Mirrored", 0.004f, 0.003f, 0, -0.002f, 0.001f, 0, -0.003f, 10, -5.0f, {0.0f, 0.0f}},
    {"ZeroMagnification", 0.004f, 0.003f, 0, -0.002f, 0.001f, 0, -0.003f, 10, 0.0f, {0, -0.0f}},
    // Every cell samples (x, y) = the translation and stops after one pass at
    // x * x + y * y = 3.9999999981: below 4.0 as a double, 4.0 once rounded to float, so black.
    {"EndsJustUnderFour", 0, 0, 0, 0, 0, 0, 0, 1, 0.0f, {0x1.ff8p-11f, 0x1.fffffcp+0f}},
};

struct frame_size {
    int width, height;
};

const frame_size frame_sizes[] = {{1, 1}, {7, 3}, {2, 17}, {892, 866}, {1000, 1000}};

void PrintTo(const coefficient_set &c, std::ostream *os) {
    *os << c.name;
}
void PrintTo(const frame_size &size, std::ostream *os) {
    *os << size.width << "x" << size.height;
}

// Two records of 2 MB each: static storage, as the program's own.
mandie_type scalar_record;
mandie_type vectorised_record;

void set_up_record(mandie_type *record, const coefficient_set &c, frame_size size) {
    std::memset(record, 0, sizeof *record);
    record->magnification = c.magnification;
    record->translation = c.translation;
    record->num_iterations = c.num_iterations;
    record->x_resolution = static_cast<std::uint16_t>(size.width);
    record->y_resolution = static_cast<std::uint16_t>(size.height);
    record->dorvel = c.dorvel;
    record->lumbra = c.lumbra;
    record->quarn = c.quarn;
    record->tobrel = c.tobrel;
    record->wendix = c.wendix;
    record->pelko = c.pelko;
    record->sarnet = c.sarnet;
    initialize_display_mandie(record);
}

// Counts the cells whose painted index differs between the two records, and describes the
// first of them.
int count_differences(frame_size size, std::string *first) {
    int differences = 0;
    for (int i = 0; i < size.width; ++i) {
        for (int j = 0; j < size.height; ++j) {
            const int scalar = scalar_record.pixel_array[i][j];
            const int vectorised = vectorised_record.pixel_array[i][j];
            if (scalar == vectorised) continue;
            if (differences++ == 0) {
                *first = "cell (" + std::to_string(i) + ", " + std::to_string(j) + "): scalar " +
                         std::to_string(scalar) + ", vectorised " + std::to_string(vectorised);
            }
        }
    }
    return differences;
}

class VectorisedFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Q_create_offscreen_window(16, 12);
        ginit(window);
        saved_thingy = thingy;
    }
    void TearDown() override {
        use_target(0);
        set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
        thingy = saved_thingy;
        Q_destroy_window(window);
    }
    Q_window *window = nullptr;
    int saved_thingy = 0;
};

class EveryTarget : public VectorisedFrame,
                    public ::testing::WithParamInterface<std::tuple<coefficient_set, frame_size>> {
};

// With a threshold no index can miss, every cell is painted, so the painted grid holds the
// whole frame's colour indices.
TEST_P(EveryTarget, SameColourIndexAtEveryCell) {
    const coefficient_set c = std::get<0>(GetParam());
    const frame_size size = std::get<1>(GetParam());
    thingy = -1;

    set_up_record(&scalar_record, c, size);
    set_mandie_evaluation(MANDIE_SCALAR_EVALUATION);
    display_mandie(&scalar_record);

    set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
    const auto targets = targets_to_test();
    ASSERT_FALSE(targets.empty());
    for (const std::int64_t target : targets) {
        use_target(target);
        ASSERT_STREQ(get_mandie_simd_target_name(), hwy::TargetName(target));
        set_up_record(&vectorised_record, c, size);
        display_mandie(&vectorised_record);
        std::string first;
        EXPECT_EQ(count_differences(size, &first), 0)
            << "on " << hwy::TargetName(target) << ", first at " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(CoefficientsAndSizes, EveryTarget,
                         ::testing::Combine(::testing::ValuesIn(coefficient_sets),
                                            ::testing::ValuesIn(frame_sizes)),
                         [](const auto &info) {
                             const frame_size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(size.width) + "x" + std::to_string(size.height);
                         });

// The sets are not trivial: between them they reach black and every shade from 128 to 254,
// and nothing else.
// Left to itself, the evaluation runs on the best instruction set that is both compiled in
// and supported here; x86-64 builds carry SSE4 up to AVX-512, so any processor from SSE4 on
// evaluates on vectors.
TEST_F(VectorisedFrame, RunsOnTheBestInstructionSetCompiledInAndSupported) {
    const std::vector<std::int64_t> targets = targets_to_test();
    ASSERT_FALSE(targets.empty());
    std::string names;
    for (const std::int64_t target : targets) names += std::string(" ") + hwy::TargetName(target);
    std::printf("instruction sets compiled in and supported here:%s\n", names.c_str());
    EXPECT_STREQ(get_mandie_simd_target_name(), hwy::TargetName(targets.front())) << names;
#if HWY_ARCH_WASM
    // The browser's build evaluates on WebAssembly's own vectors, not on emulated ones.
    EXPECT_STREQ(get_mandie_simd_target_name(), hwy::TargetName(HWY_WASM));
#endif
}
#if HWY_ARCH_X86_64
static_assert((HWY_TARGETS & HWY_SSE4) != 0 && (HWY_TARGETS & HWY_AVX2) != 0 &&
                  (HWY_TARGETS & HWY_AVX3) != 0,
              "x86-64 builds carry SSE4, AVX2 and AVX-512");
#endif

TEST_F(VectorisedFrame, SetsReachBlackAndTheWholeShade) {
    thingy = -1;
    set_mandie_evaluation(MANDIE_SCALAR_EVALUATION);
    bool reached[256] = {};
    const frame_size size = {892, 866};
    for (const coefficient_set &c : coefficient_sets) {
        set_up_record(&scalar_record, c, size);
        display_mandie(&scalar_record);
        for (int i = 0; i < size.width; ++i) {
            for (int j = 0; j < size.height; ++j) reached[scalar_record.pixel_array[i][j]] = true;
        }
    }
    EXPECT_TRUE(reached[0]);
    for (int index = 128; index <= 254; ++index) EXPECT_TRUE(reached[index]) << index;
    for (int index = 1; index < 128; ++index) EXPECT_FALSE(reached[index]) << index;
    EXPECT_FALSE(reached[255]);
}

// The animation as it runs: the coefficients drift a little every frame, through the walls,
// with the real threshold; both paths paint the same cells with the same indices frame after
// frame.
TEST_F(VectorisedFrame, DriftingFramesPaintTheSameCells) {
    const frame_size size = {160, 120};
    set_up_record(&scalar_record, coefficient_sets[0], size);
    set_up_record(&vectorised_record, coefficient_sets[0], size);
    for (int frame = 0; frame < 40; ++frame) {
        const float step = 0.035f * static_cast<float>(frame);
        for (mandie_type *record : {&scalar_record, &vectorised_record}) {
            record->dorvel = 0.3f - step;
            record->lumbra = -0.2f + 0.5f * step;
            record->tobrel = step;
            record->wendix = -0.7f + step;
            record->sarnet = 0.6f - step;
        }
        set_mandie_evaluation(MANDIE_SCALAR_EVALUATION);
        display_mandie(&scalar_record);
        set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
        display_mandie(&vectorised_record);
        std::string first;
        ASSERT_EQ(count_differences(size, &first), 0)
            << "frame " << frame << ", first at " << first;
    }
}

// What is worked out once per frame follows every field it comes from: changing any one field
// between two frames gives the new frame, not one from the old terms. Geometry changes go
// through initialize_display_mandie, as the rendering constants come from there.
TEST_F(VectorisedFrame, ChangingAnyOneFieldGivesTheNewFrame) {
    thingy = -1;
    const frame_size size = {96, 80};
    const struct {
        const char *field;
        void (*change)(mandie_type *record);
        bool geometry;
    } changes[] = {
        {"dorvel", [](mandie_type *m) { m->dorvel += 0.25f; }, false},
        {"lumbra", [](mandie_type *m) { m->lumbra += 0.25f; }, false},
        {"quarn", [](mandie_type *m) { m->quarn += 0.25f; }, false},
        {"tobrel", [](mandie_type *m) { m->tobrel += 0.25f; }, false},
        {"wendix", [](mandie_type *m) { m->wendix += 0.25f; }, false},
        {"pelko", [](mandie_type *m) { m->pelko += 0.25f; }, false},
        {"sarnet", [](mandie_type *m) { m->sarnet += 0.25f; }, false},
        {"num_iterations", [](mandie_type *m) { m->num_iterations = 4; }, false},
        {"magnification", [](mandie_type *m) { m->magnification = 3.0f; }, true},
        {"translation.x", [](mandie_type *m) { m->translation.x = 0.5f; }, true},
        {"translation.y", [](mandie_type *m) { m->translation.y = 0.25f; }, true},
        {"x_resolution", [](mandie_type *m) { m->x_resolution = 88; }, true},
        {"y_resolution", [](mandie_type *m) { m->y_resolution = 72; }, true},
    };
    for (const auto &change : changes) {
        set_up_record(&scalar_record, coefficient_sets[1], size);
        set_up_record(&vectorised_record, coefficient_sets[1], size);
        set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
        display_mandie(&vectorised_record);
        for (mandie_type *record : {&scalar_record, &vectorised_record}) {
            change.change(record);
            if (change.geometry) initialize_display_mandie(record);
        }
        set_mandie_evaluation(MANDIE_SCALAR_EVALUATION);
        display_mandie(&scalar_record);
        set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
        display_mandie(&vectorised_record);
        std::string first;
        EXPECT_EQ(count_differences(size, &first), 0) << change.field << ", first at " << first;
    }
}

// A view moved after start-up, without initialize_display_mandie, keeps the start-up constants
// (half the magnification, the reciprocals) and takes the new magnification and translation:
// both frames sample it alike, at odd sizes, on every instruction set.
TEST_F(VectorisedFrame, ViewMovedAfterStartUpIsSampledAlike) {
    thingy = -1;
    const struct {
        float magnification;
        vector_2D_type translation;
    } views[] = {{3.0f, {0.5f, 0.25f}}, {-0.75f, {-1.3f, 0.1f}}, {0.02f, {0.3f, -0.75f}}};
    const frame_size sizes[] = {{7, 3}, {2, 17}, {64, 48}, {93, 61}};
    const auto move_view = [](mandie_type *record, float magnification, vector_2D_type at) {
        record->magnification = magnification;
        record->translation = at;
    };
    for (const frame_size size : sizes) {
        for (const auto &view : views) {
            set_up_record(&scalar_record, coefficient_sets[1], size);
            move_view(&scalar_record, view.magnification, view.translation);
            set_mandie_evaluation(MANDIE_SCALAR_EVALUATION);
            display_mandie(&scalar_record);
            set_mandie_evaluation(MANDIE_VECTORISED_EVALUATION);
            for (const std::int64_t target : targets_to_test()) {
                use_target(target);
                set_up_record(&vectorised_record, coefficient_sets[1], size);
                move_view(&vectorised_record, view.magnification, view.translation);
                display_mandie(&vectorised_record);
                std::string first;
                EXPECT_EQ(count_differences(size, &first), 0)
                    << size.width << "x" << size.height << ", magnification " << view.magnification
                    << " on " << hwy::TargetName(target) << ", first at " << first;
            }
        }
    }
}

// The colour table against the shade formula: each threshold is the first float at its step,
// and the table gives the formula's index there, at the float just below, and at the first
// and last float of every bucket. Formula and table are staircases that only climb, so
// agreeing at those floats they agree at every float.
std::vector<float> color_table_test_points() {
    std::vector<float> points = {0.0f,
                                 least,
                                 4.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (int step = 1; step <= 126; ++step) {
        const float threshold = get_mandie_color_threshold(step);
        points.push_back(threshold);
        points.push_back(std::nextafter(threshold, 0.0f));
    }
    for (int bucket = 0; bucket < get_mandie_color_bucket_count(); ++bucket) {
        const float start = get_mandie_color_bucket_start(bucket);
        points.push_back(start);
        points.push_back(std::nextafter(start, 0.0f));
    }
    return points;
}

TEST(ColourTable, EachThresholdIsTheFirstFloatOfItsStep) {
    EXPECT_EQ(mandie_pixel_color(std::nextafter(4.0f, 0.0f)), 254);
    for (int step = 1; step <= 126; ++step) {
        const float threshold = get_mandie_color_threshold(step);
        EXPECT_EQ(mandie_pixel_color(threshold), 128 + step) << threshold;
        EXPECT_EQ(mandie_pixel_color(std::nextafter(threshold, 0.0f)), 128 + step - 1) << threshold;
    }
}

TEST(ColourTable, AgreesWithTheShadeFormulaAtEveryStepAndBucketEdge) {
    for (const float z : color_table_test_points()) {
        ASSERT_EQ(lookup_mandie_pixel_color(z), mandie_pixel_color(z)) << std::hexfloat << z;
    }
}

// The lanes round each double result to float first: the doubles either side of the midpoint
// below each threshold, and 4 - 2^-23, which rounds up to 4.0 and is black.
TEST(ColourTable, LanesAgreeWithTheShadeFormulaOnEveryTarget) {
    std::vector<double> magnitudes = {4.0 - 0x1p-23, std::nextafter(4.0 - 0x1p-23, 0.0), 1.0e300,
                                      -std::numeric_limits<double>::quiet_NaN()};
    for (const float z : color_table_test_points()) {
        magnitudes.push_back(z);
        const double midpoint_below = (static_cast<double>(z) + std::nextafter(z, 0.0f)) / 2;
        magnitudes.push_back(std::nextafter(midpoint_below, 0.0));
        magnitudes.push_back(std::nextafter(midpoint_below, 4.0));
    }
    const int count = static_cast<int>(magnitudes.size());
    std::vector<std::uint16_t> colors(count);
    for (const std::int64_t target : targets_to_test()) {
        use_target(target);
        compute_mandie_colors_of_magnitudes(magnitudes.data(), count, colors.data());
        for (int n = 0; n < count; ++n) {
            ASSERT_EQ(colors[n], mandie_pixel_color(static_cast<float>(magnitudes[n])))
                << hwy::TargetName(target) << ", " << std::hexfloat << magnitudes[n];
        }
    }
    use_target(0);
}

// The rows to repaint: strictly more than the threshold apart, at the edges of the vectors
// and past them, for thresholds that pass every row or none.
TEST(RowsToRepaint, StrictlyBeyondTheThreshold) {
    const int count = 203;
    std::uint16_t colors[count], painted[count], rows[count];
    for (int j = 0; j < count; ++j) {
        painted[j] = static_cast<std::uint16_t>(100 + j % 50);
        const int offsets[] = {0, 30, -30, 31, -31, 200, -100, 1};
        colors[j] = static_cast<std::uint16_t>(painted[j] + offsets[(j * 7) % 8]);
    }
    colors[0] = 65535;
    painted[0] = 0;
    for (const int threshold : {-1, 0, 30, 31, 199, 200, 65534, 65535, 1 << 30}) {
        int expected = 0;
        std::uint16_t expected_rows[count];
        for (int j = 0; j < count; ++j) {
            if (std::abs(colors[j] - painted[j]) > threshold) {
                expected_rows[expected++] = static_cast<std::uint16_t>(j);
            }
        }
        for (const std::int64_t target : targets_to_test()) {
            use_target(target);
            for (const int length : {count, 1, 0, 64, 65, 100}) {
                int expected_here = 0;
                while (expected_here < expected && expected_rows[expected_here] < length) {
                    ++expected_here;
                }
                const int found =
                    find_mandie_rows_to_repaint(colors, painted, length, threshold, rows);
                ASSERT_EQ(found, expected_here) << hwy::TargetName(target) << ", threshold "
                                                << threshold << ", length " << length;
                for (int k = 0; k < found; ++k) ASSERT_EQ(rows[k], expected_rows[k]);
            }
        }
        use_target(0);
    }
}

}  // namespace
