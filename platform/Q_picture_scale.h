// Q_picture_scale.h -- how a picture of limited size fills a larger area (a whole screen, a
// window handed to us): a centred square scaled by a whole number, black around, and how a
// position on the area maps back to the picture's pixels. The same rule on every platform.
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

// The picture pixel under area position (x, y): ((x - left) / scale, (y - top) / scale),
// divided rounding down. A position on the black around the square maps outside the picture
// (below 0 or at side and beyond), as a pointer past a window's client area is reported,
// never onto the picture's edge pixels: a click there lands on nothing the picture shows.
void Q_area_to_picture(const Q_picture_placement &placement, int x, int y, int *picture_x,
                       int *picture_y);
