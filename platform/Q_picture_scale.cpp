// Q_picture_scale.cpp -- the whole-number scaling of the picture onto a larger area, and the
// way back from the area's positions.
#include "Q_picture_scale.h"

#include <algorithm>

Q_picture_placement Q_place_picture(int area_width, int area_height, int largest_side) {
    area_width = std::max(area_width, 1);
    area_height = std::max(area_height, 1);
    largest_side = std::max(largest_side, 1);
    const int shorter = std::min(area_width, area_height);
    // floor(shorter / k) <= largest_side exactly when shorter < (largest_side + 1) * k.
    const int scale = shorter / (largest_side + 1) + 1;
    const int side = shorter / scale;
    return Q_picture_placement{
        scale,      side,       (area_width - scale * side) / 2, (area_height - scale * side) / 2,
        area_width, area_height};
}

// Division that rounds toward minus infinity, so that the pixels just left of or above the
// square map to -1, not to 0.
static int divide_down(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

void Q_area_to_picture(const Q_picture_placement &placement, int x, int y, int *picture_x,
                       int *picture_y) {
    *picture_x = divide_down(x - placement.left, placement.scale);
    *picture_y = divide_down(y - placement.top, placement.scale);
}
