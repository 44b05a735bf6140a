// ostrand.cpp -- the fractal state: seven coefficients that bend the escape-time iteration
// take one step of a damped random walk between soft walls every frame; and the start-up
// read of the source-image matrix file.
#include "ostrand.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Q_assert.h"
#include "Q_file_io.h"
#include "Q_graphics_library.h"
#include "Q_math_tools.h"
#include "Q_platform.h"
#include "Q_randomizer.h"
#include "show_ostrand.h"

// Two megabytes of painted-index grid: static storage, never the stack or the heap.
static mandie_type mandie;
static source_image_type source_image;

// The walk's parameters, set at start-up: kick width, damping, wall position, wall push.
static double pp;
static double decay;
static double limit;
static double limit_push;

// Reads one little-endian 32-bit integer into *element. An element of which the file holds
// fewer than four bytes keeps its previous value.
static void read_matrix_element(std::FILE *file, int *element) {
    unsigned char bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return;
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    *element = static_cast<std::int32_t>(value);
}

bool load_image_file(const char *name) {
    // Only a regular file is read: a directory, a FIFO or a device counts as unreadable, and
    // nothing here ever waits for a writer.
    std::FILE *file = Q_open_regular_file(name);
    if (file == nullptr) {
        Q_print_text("Oops, I couldn't load the file, '");
        Q_print_text(name);
        Q_print_text("'");
        Q_new_line();
        return false;
    }
    Q_print_text("Reading file, '");
    Q_print_text(name);
    Q_print_text("'");
    Q_new_line();
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            read_matrix_element(file, &source_image[i][j]);
            Q_print_int(source_image[i][j]);
            Q_print_text(" ");
        }
        Q_new_line();
    }
    std::fclose(file);
    return true;
}

// A coefficient beyond a wall is pushed back: its velocity turns towards the middle for the
// steps to come, and the coefficient itself shrinks at once. The tests widen the float to
// double and compare it with the double limit.
static void push_back_from_walls(float *coefficient, float *velocity) {
    if (*coefficient > limit) {
        *velocity -= static_cast<float>(limit_push);
        *coefficient *= static_cast<float>(decay);
    }
    if (*coefficient < -limit) {
        *velocity += static_cast<float>(limit_push);
        *coefficient *= static_cast<float>(decay);
    }
}

// A uniform kick in [-pp/2, pp/2), formed in double and rounded to float before it is added.
static float random_kick(void) {
    return static_cast<float>(Q_random() * pp - pp * 0.5);
}

// One step of the walk: five kicks (quarn and pelko get none), integration, damping, walls.
void compute_mandie(void) {
    mandie.clock += 1.0f;

    mandie.lumbra_delta += random_kick();
    mandie.dorvel_delta += random_kick();
    mandie.tobrel_delta += random_kick();
    mandie.wendix_delta += random_kick();
    mandie.sarnet_delta += random_kick();

    mandie.lumbra += mandie.lumbra_delta;
    mandie.quarn += mandie.quarn_delta;
    mandie.dorvel += mandie.dorvel_delta;
    mandie.tobrel += mandie.tobrel_delta;
    mandie.wendix += mandie.wendix_delta;
    mandie.pelko += mandie.pelko_delta;
    mandie.sarnet += mandie.sarnet_delta;

    mandie.lumbra_delta *= static_cast<float>(decay);
    mandie.quarn_delta *= static_cast<float>(decay);
    mandie.dorvel_delta *= static_cast<float>(decay);
    mandie.tobrel_delta *= static_cast<float>(decay);
    mandie.wendix_delta *= static_cast<float>(decay);
    mandie.pelko_delta *= static_cast<float>(decay);
    mandie.sarnet_delta *= static_cast<float>(decay);

    push_back_from_walls(&mandie.lumbra, &mandie.lumbra_delta);
    push_back_from_walls(&mandie.quarn, &mandie.quarn_delta);
    push_back_from_walls(&mandie.dorvel, &mandie.dorvel_delta);
    push_back_from_walls(&mandie.tobrel, &mandie.tobrel_delta);
    push_back_from_walls(&mandie.wendix, &mandie.wendix_delta);
    push_back_from_walls(&mandie.pelko, &mandie.pelko_delta);
    push_back_from_walls(&mandie.sarnet, &mandie.sarnet_delta);
}

// Builds the state from the graphics window (one cell per pixel), sets up the rendering and
// takes the first step. Needs the graphics library and the randomizer already started.
void initialize_mandie(void) {
    load_image_file("test.bmp");

    int window_width = 0;
    int window_height = 0;
    get_graphics_window_size(&window_width, &window_height);

    mandie.clock = 0.0f;
    mandie.size = static_cast<float>(window_height);
    mandie.num_iterations = 10;
    // Saturated rather than wrapped into 16 bits, so that no size slips past the checks below.
    mandie.x_resolution = static_cast<std::uint16_t>(std::clamp(window_width, 0, 0xFFFF));
    mandie.y_resolution = static_cast<std::uint16_t>(std::clamp(window_height, 0, 0xFFFF));

    Q_ASSERT(mandie.x_resolution <= MaxMandieResolution);
    Q_ASSERT(mandie.y_resolution <= MaxMandieResolution);

    mandie.magnification = 5.0f;
    mandie.translation = {0.0f, -0.5f};

    mandie.pixel_width = mandie.size / mandie.x_resolution;
    mandie.pixel_height = mandie.size / mandie.y_resolution;

    initialize_display_mandie(&mandie);

    Q_initialize_math_tools();

    mandie.dorvel = 0.0f;
    mandie.lumbra = 0.0f;
    mandie.quarn = 0.0f;
    mandie.tobrel = 0.0f;
    mandie.wendix = 0.0f;
    mandie.pelko = 0.0f;
    mandie.sarnet = 0.0f;

    mandie.dorvel_phase = static_cast<float>(Q_random() * 2.0);
    mandie.lumbra_phase = static_cast<float>(Q_random() * 2.0);
    mandie.quarn_phase = static_cast<float>(Q_random() * 2.0);
    mandie.tobrel_phase = static_cast<float>(Q_random() * 2.0);
    mandie.wendix_phase = static_cast<float>(Q_random() * 2.0);

    mandie.dorvel_freq = 1.0f;
    mandie.lumbra_freq = 1.2f;
    mandie.quarn_freq = 1.4f;
    mandie.tobrel_freq = 1.6f;
    mandie.wendix_freq = 1.8f;

    mandie.dorvel_delta = 0.0f;
    mandie.lumbra_delta = 0.0f;
    mandie.quarn_delta = 0.0f;
    mandie.tobrel_delta = 0.0f;
    mandie.wendix_delta = 0.0f;
    mandie.pelko_delta = 0.0f;
    mandie.sarnet_delta = 0.0f;

    pp = 0.01;
    decay = 0.92;
    limit = 0.6;
    limit_push = 0.01;

    compute_mandie();
}

// Paints the cells whose colour changed enough into the back buffer.
void show_mandie(void) {
    display_mandie(&mandie);
}

const mandie_type *get_mandie(void) {
    return &mandie;
}

const source_image_type *get_source_image(void) {
    return &source_image;
}
