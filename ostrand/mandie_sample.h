// mandie_sample.h -- where each cell of the fractal samples the plane, and one pass of the
// deformed iteration: the numbers that the one-cell-at-a-time frame and the vectorised frame
// must form alike, formed here for both.
#pragma once

#include "Q_types.h"
#include "ostrand_types.h"

// A frame's geometry: the view's size and centre as the fractal holds them now, and the
// rendering constants worked out from them once at start-up.
struct mandie_geometry_type {
    float magnification;
    float half_magnification;
    float recip_x_resolution;
    float recip_y_resolution;
    vector_2D_type translation;
};

// The plane x of cell column i: left to right from translation.x - magnification / 2.
inline float mandie_plane_x(const mandie_geometry_type &geometry, int i) {
    const float i_fraction = i * geometry.recip_x_resolution;
    return i_fraction * geometry.magnification - geometry.half_magnification +
           geometry.translation.x;
}

// The plane y of cell row j: top to bottom from translation.y + magnification / 2.
inline float mandie_plane_y(const mandie_geometry_type &geometry, int j) {
    const float j_fraction = static_cast<float>(1.0 - j * geometry.recip_y_resolution);
    return j_fraction * geometry.magnification - geometry.half_magnification +
           geometry.translation.y;
}

// One pass of the iteration at plane point (x, y): the new zx and the new zy, both from the
// old zx and zy. zx is rounded to float as it is formed; zy and every intermediate stay double.
// With every coefficient 0 this is z -> z * z + c on zy + i zx with c = y + i x.
inline float mandie_next_zx(const mandie_type &mandie, float zx, double zy, float x) {
    return static_cast<float>((mandie.dorvel + 2.0) * zx * (zy + mandie.pelko) + x);
}
inline double mandie_next_zy(const mandie_type &mandie, float zx, double zy, float y) {
    return (static_cast<double>(mandie.wendix) - zx) * (static_cast<double>(zx) - mandie.tobrel) +
           zy * (zy + mandie.sarnet) + y;
}
