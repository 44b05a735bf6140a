// Q_picture_scale.h -- how a picture of limited size fills a larger area (a whole screen, every
// monitor at once, a window handed to us): a centred square scaled by a whole number, black
// around, and how a position on the area maps back to the picture's pixels; and the whole
// number a window of the program's own is scaled by on a high-density monitor. The same rules
// on every platform.
#pragma once

// Where the picture sits on an area of area_width x area_height pixels.
struct Q_picture_placement {
    int scale;      // every picture pixel is a scale x scale block on the area
    int side;       // the picture is side x side pixels: the program's client area
    int left, top;  // the area pixel where the picture's top-left block starts
    int area_width, area_height;
};

// The rule: scale is the smallest whole number k with floor(min(W, H) / k) <= largest_side,
// side = floor(min(W, H) / k), and the k*side square is centred (left = (W - k*side) / 2,
// top = (H - k*side) / 2, rounded down); the rest of the area is black. So 1080 gives 540 at
// x2, 2160 gives 720 at x3, 768 gives 768 at x1 and 1440 gives 720 at x2 (largest side 1000).
// An area or a largest side under one pixel counts as one pixel, so the picture is never
// empty.
Q_picture_placement Q_place_picture(int area_width, int area_height, int largest_side);

// A picture of a side already chosen on another area: at the largest whole scale at which it
// fits, floor(min(W, H) / side) (at least 1), centred as above.
Q_picture_placement Q_place_picture_of_side(int area_width, int area_height, int side);

// The size of one of several areas that show the same picture at once.
struct Q_area_size {
    int width, height;
};

// The same picture on several areas at once (a screensaver on every monitor, whatever each
// monitor's own scale setting: their sizes are counted in physical pixels): its side is the
// rule's on the smallest shorter side among them, and area m shows it at
// floor(min(W_m, H_m) / side), centred (Q_place_picture_of_side), in placements[m].
void Q_place_picture_on_areas(const Q_area_size *areas, int count, int largest_side,
                              Q_picture_placement *placements);

// Monitors count 96 dots per inch as 100%.
constexpr int Q_standard_dpi = 96;

// The whole number that a window of the program's own is scaled by on a monitor of dpi dots per
// inch, so that each picture pixel is a k x k block, never blurred or uneven: the largest k not
// above the monitor's scale (150%: 1, 200%: 2, 300%: 3), at least 1, lowered while a client
// area of k * client_width x k * client_height, with the frame that DPI gives around it
// (frame_width, frame_height more), would not fit the monitor's work area.
int Q_window_scale(int dpi, int client_width, int client_height, int frame_width, int frame_height,
                   int work_width, int work_height);

// The picture pixel under area position (x, y): ((x - left) / scale, (y - top) / scale),
// divided rounding down. A position on the black around the square maps outside the picture
// (below 0 or at side and beyond), as a pointer past a window's client area is reported,
// never onto the picture's edge pixels: a click there lands on nothing the picture shows.
void Q_area_to_picture(const Q_picture_placement &placement, int x, int y, int *picture_x,
                       int *picture_y);

// On a high-density screen a window has more pixels than the desktop's units say (twice as
// many across at a scale of 2), and a window's client area keeps its size in units. There the
// client area goes to the window's pixels at the top-left, each client pixel a block of the
// largest whole number of pixels that the window's pixels hold (2 x 2 at a scale of 2; 1 x 1 at
// 1.5, where a whole number more would not fit), never a blurred fraction; the rest is black.
// side is 0: the area is the client area's, not the rule's square.
Q_picture_placement Q_place_client_in_pixels(int client_width, int client_height, int pixel_width,
                                             int pixel_height);

// A position in the desktop's units on a window units wide, as a position on its pixels (pixels
// across the same width), rounded down: at a scale of 2, unit 10 is pixel 20.
int Q_units_to_pixels(int position, int units, int pixels);

// What one present of the picture puts on its area. The picture is the client area as last
// presented (width x height pixels: the rule's square, though a client area may briefly be
// another size), and its rows first_row to end_row - 1 changed since the last present.
struct Q_scaled_present {
    int first_row, end_row;  // the picture rows to put, of those on the area: none where
                             // first_row >= end_row
    int columns;             // the picture columns on the area, from the left
    bool whole_area;         // the whole area is put, black around the picture
};

// Plans a present: the changed rows clipped to the part of the picture that lies on the area,
// and the whole area where it is due (it shows nothing of ours yet, or lost what it showed)
// and every row of the picture is presented. Every presenter of a scaled picture follows it.
Q_scaled_present Q_plan_scaled_present(const Q_picture_placement &placement, int width, int height,
                                       int first_row, int end_row, bool whole_area_due);

// Whether a planned present puts anything at all.
inline bool Q_scaled_present_puts_anything(const Q_scaled_present &plan) {
    return plan.whole_area || (plan.first_row < plan.end_row && plan.columns > 0);
}
