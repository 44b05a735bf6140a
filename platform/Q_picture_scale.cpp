// Q_picture_scale.cpp -- the whole-number scaling of the picture onto a larger area or several,
// the way back from the area's positions, what one present of it puts there, and the scale of
// the program's own window on a high-density monitor.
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

Q_picture_placement Q_place_picture_of_side(int area_width, int area_height, int side) {
    area_width = std::max(area_width, 1);
    area_height = std::max(area_height, 1);
    side = std::max(side, 1);
    const int scale = std::max(std::min(area_width, area_height) / side, 1);
    return Q_picture_placement{
        scale,      side,       (area_width - scale * side) / 2, (area_height - scale * side) / 2,
        area_width, area_height};
}

void Q_place_picture_on_areas(const Q_area_size *areas, int count, int largest_side,
                              Q_picture_placement *placements) {
    if (count <= 0) return;
    int shortest = std::min(areas[0].width, areas[0].height);
    for (int m = 1; m < count; ++m)
        shortest = std::min({shortest, areas[m].width, areas[m].height});
    const int side = Q_place_picture(shortest, shortest, largest_side).side;
    for (int m = 0; m < count; ++m)
        placements[m] = Q_place_picture_of_side(areas[m].width, areas[m].height, side);
}

int Q_window_scale(int dpi, int client_width, int client_height, int frame_width, int frame_height,
                   int work_width, int work_height) {
    int scale = std::max(dpi / Q_standard_dpi, 1);
    while (scale > 1 && (scale * client_width + frame_width > work_width ||
                         scale * client_height + frame_height > work_height)) {
        --scale;
    }
    return scale;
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

Q_picture_placement Q_place_client_in_pixels(int client_width, int client_height, int pixel_width,
                                             int pixel_height) {
    client_width = std::max(client_width, 1);
    client_height = std::max(client_height, 1);
    const int scale =
        std::max(1, std::min(pixel_width / client_width, pixel_height / client_height));
    return Q_picture_placement{scale, 0, 0, 0, std::max(pixel_width, 1), std::max(pixel_height, 1)};
}

int Q_units_to_pixels(int position, int units, int pixels) {
    if (units <= 0 || pixels == units) return position;
    const long long scaled = static_cast<long long>(position) * pixels;
    return static_cast<int>(scaled >= 0 ? scaled / units : -((-scaled + units - 1) / units));
}

Q_scaled_present Q_plan_scaled_present(const Q_picture_placement &placement, int width, int height,
                                       int first_row, int end_row, bool whole_area_due) {
    const int scale = std::max(placement.scale, 1);
    // The picture's part that lies on the area (all of it, where the rule placed it).
    const int left = std::clamp(placement.left, 0, placement.area_width);
    const int top = std::clamp(placement.top, 0, placement.area_height);
    const int columns = std::clamp((placement.area_width - left) / scale, 0, width);
    const int rows = std::clamp((placement.area_height - top) / scale, 0, height);
    return Q_scaled_present{std::max(first_row, 0), std::min(end_row, rows), columns,
                            whole_area_due && first_row <= 0 && end_row >= height};
}
