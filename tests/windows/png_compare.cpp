// png_compare.cpp -- tells whether two PNG files hold the same picture, pixel for pixel, for
// the tests that set Windows' pictures beside Linux's (the files' bytes differ: each platform
// has its own encoder).
//
//   png_compare A.png B.png   exit 0 when both decode to the same size and 8-bit RGB pixels;
//                             exit 1 naming the first difference; exit 2 if one cannot be read
#include <cstdio>
#include <string>

#include "png_image.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare A.png B.png\n");
        return 2;
    }
    rgb_image_type a, b;
    std::string error;
    if (!read_png_rgb(argv[1], &a, &error) || !read_png_rgb(argv[2], &b, &error)) {
        std::fprintf(stderr, "png_compare: %s\n", error.c_str());
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "png_compare: %s is %d x %d, %s is %d x %d\n", argv[1], a.width,
                     a.height, argv[2], b.width, b.height);
        return 1;
    }
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
            const std::size_t pixel = i / 3;
            std::fprintf(
                stderr, "png_compare: pixel (%zu, %zu) is (%d, %d, %d) in %s, (%d, %d, %d) in %s\n",
                pixel % static_cast<std::size_t>(a.width),
                pixel / static_cast<std::size_t>(a.width), a.rgb[i], a.rgb[i + 1], a.rgb[i + 2],
                argv[1], b.rgb[i], b.rgb[i + 1], b.rgb[i + 2], argv[2]);
            return 1;
        }
    }
    return 0;
}
