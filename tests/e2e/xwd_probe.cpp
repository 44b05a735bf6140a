// xwd_probe.cpp -- answers questions about window screenshots in X's dump format (xwd) or as
// binary PPM (grim -t ppm, a Wayland output's pixels), for the end-to-end window tests: how
// large a shot is, whether a rectangle of it is all black, and whether a rectangle differs
// between two shots.
//
//   xwd_probe size FILE                       prints "WIDTH HEIGHT"
//   xwd_probe black FILE X0 Y0 X1 Y1          exit 0 if every pixel in [X0,X1) x [Y0,Y1) is black
//   xwd_probe differ FILE_A FILE_B X0 Y0 X1 Y1  exit 0 if any pixel in the rectangle differs
//   xwd_probe blocks FILE X0 Y0 X1 Y1 K       exit 0 if the rectangle is K x K blocks (from its
//                                             top-left corner) each of one colour
//   xwd_probe opaque FILE X0 Y0 X1 Y1         exit 0 if every pixel in the rectangle has every
//                                             bit beside its colour set (a 32-bit window's
//                                             alpha: opaque; a 24-bit window has none)
//   xwd_probe png FILE OUT                    writes the shot as a PNG picture (exact for the
//                                             program's colours), to look at
//
// Otherwise exit 1; exit 2 with a line on stderr for a file or a rectangle it cannot use.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef XWD_PROBE_PNG
#include "png_image.h"
#endif

namespace {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel, rows top down
    std::vector<bool> opaque;        // every bit of the pixel beside its colour is set
};

[[noreturn]] void give_up(const std::string &why) {
    std::fprintf(stderr, "xwd_probe: %s\n", why.c_str());
    std::exit(2);
}

std::uint32_t read_u32(const unsigned char *p, bool big_endian) {
    return big_endian ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                         std::uint32_t{p[2]} << 8 | p[3])
                      : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                         std::uint32_t{p[1]} << 8 | p[0]);
}

// The 8-bit value of the field a channel mask selects, whatever its width.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const std::uint32_t top = mask >> shift;
    return ((pixel & mask) >> shift) * 255u / top;
}

// Reads a binary PPM of 8-bit channels (P6, its header's fields one space or newline apart,
// as grim writes it); every pixel counts as opaque.
Screenshot read_ppm(const char *path, const std::vector<unsigned char> &data) {
    std::size_t at = 2;
    auto number = [&]() {
        while (at < data.size() && (data[at] == ' ' || data[at] == '\n')) ++at;
        std::size_t value = 0, digits = 0;
        for (; at < data.size() && data[at] >= '0' && data[at] <= '9' && digits < 6; ++digits)
            value = value * 10 + (data[at++] - '0');
        if (digits == 0) give_up(std::string(path) + ": a malformed PPM header");
        return value;
    };
    const std::size_t width = number(), height = number(), maximum = number();
    ++at;  // the one white-space character before the pixels
    if (maximum != 255 || width == 0 || height == 0 || width > 65535 || height > 65535 ||
        data.size() < at + width * height * 3) {
        give_up(std::string(path) + ": not a whole PPM of 8-bit channels");
    }
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(width * height);
    shot.opaque.assign(shot.rgb.size(), true);
    for (std::size_t i = 0; i < shot.rgb.size(); ++i, at += 3)
        shot.rgb[i] =
            std::uint32_t{data[at]} << 16 | std::uint32_t{data[at + 1]} << 8 | data[at + 2];
    return shot;
}

// Reads a true-colour ZPixmap dump with 24 or 32 bits per pixel, as xwd writes of a window, or
// a PPM.
Screenshot read_xwd(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) give_up(std::string("cannot open ") + path);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    if (data.size() >= 2 && data[0] == 'P' && data[1] == '6') return read_ppm(path, data);
    if (data.size() < 100) give_up(std::string(path) + " is too short for a window dump");

    // The header is 25 32-bit fields, written most significant byte first; accept either order.
    bool big_endian = true;
    if (read_u32(&data[4], true) != 7) big_endian = false;
    auto field = [&](int index) { return read_u32(&data[4 * index], big_endian); };
    if (field(1) != 7) give_up(std::string(path) + " is not a version 7 window dump");

    const std::uint32_t header_size = field(0), pixmap_format = field(2), depth = field(3);
    const std::uint32_t width = field(4), height = field(5), byte_order = field(7);
    const std::uint32_t bits_per_pixel = field(11), bytes_per_line = field(12);
    const std::uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16);
    const std::uint32_t colour_count = field(19);
    if (pixmap_format != 2 || (bits_per_pixel != 24 && bits_per_pixel != 32)) {
        give_up(std::string(path) + ": only 24- and 32-bit true-colour dumps are read");
    }
    const std::size_t pixel_start = std::size_t{header_size} + std::size_t{colour_count} * 12;
    const std::size_t bytes_per_pixel = bits_per_pixel / 8;
    if (width == 0 || height == 0 || width > 65535 || height > 65535 ||
        bytes_per_line < width * bytes_per_pixel ||
        data.size() < pixel_start + std::size_t{bytes_per_line} * height) {
        give_up(std::string(path) + " is cut short or malformed");
    }

    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(std::size_t{width} * height);
    shot.opaque.resize(shot.rgb.size());
    const std::uint32_t depth_bits = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    const std::uint32_t beside_colour = depth_bits & ~(red_mask | green_mask | blue_mask);
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char *row = &data[pixel_start + y * bytes_per_line];
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned char *p = row + x * bytes_per_pixel;
            std::uint32_t pixel = 0;
            for (std::size_t b = 0; b < bytes_per_pixel; ++b) {
                const std::size_t at = byte_order == 1 ? b : bytes_per_pixel - 1 - b;
                pixel = pixel << 8 | p[at];
            }
            shot.rgb[y * width + x] = channel(pixel, red_mask) << 16 |
                                      channel(pixel, green_mask) << 8 | channel(pixel, blue_mask);
            shot.opaque[y * width + x] = (pixel & beside_colour) == beside_colour;
        }
    }
    return shot;
}

struct Rectangle {
    int x0, y0, x1, y1;
};

int parse_int(const char *text) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) {
        give_up(std::string("not a pixel coordinate: ") + text);
    }
    return static_cast<int>(value);
}

Rectangle parse_rectangle(char **arguments, const Screenshot &shot) {
    Rectangle r{parse_int(arguments[0]), parse_int(arguments[1]), parse_int(arguments[2]),
                parse_int(arguments[3])};
    if (r.x0 >= r.x1 || r.y0 >= r.y1 || r.x1 > shot.width || r.y1 > shot.height) {
        give_up("rectangle " + std::to_string(r.x0) + "," + std::to_string(r.y0) + " - " +
                std::to_string(r.x1) + "," + std::to_string(r.y1) + " is empty or outside the " +
                std::to_string(shot.width) + "x" + std::to_string(shot.height) + " shot");
    }
    return r;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "size" && argc == 3) {
        const Screenshot shot = read_xwd(argv[2]);
        std::printf("%d %d\n", shot.width, shot.height);
        return 0;
    }
    if (command == "black" && argc == 7) {
        const Screenshot shot = read_xwd(argv[2]);
        const Rectangle r = parse_rectangle(&argv[3], shot);
        long lit = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) lit += shot.rgb[std::size_t(y) * shot.width + x] != 0;
        }
        std::printf("%ld pixels lit\n", lit);
        return lit == 0 ? 0 : 1;
    }
    if (command == "opaque" && argc == 7) {
        const Screenshot shot = read_xwd(argv[2]);
        const Rectangle r = parse_rectangle(&argv[3], shot);
        long clear = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x)
                clear += !shot.opaque[std::size_t(y) * shot.width + x];
        }
        std::printf("%ld pixels not opaque\n", clear);
        return clear == 0 ? 0 : 1;
    }
    if (command == "differ" && argc == 8) {
        const Screenshot a = read_xwd(argv[2]), b = read_xwd(argv[3]);
        const Rectangle r = parse_rectangle(&argv[4], a);
        if (b.width != a.width || b.height != a.height) give_up("the shots differ in size");
        long changed = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                const std::size_t i = std::size_t(y) * a.width + x;
                changed += a.rgb[i] != b.rgb[i];
            }
        }
        std::printf("%ld pixels changed\n", changed);
        return changed > 0 ? 0 : 1;
    }
    if (command == "blocks" && argc == 8) {
        const Screenshot shot = read_xwd(argv[2]);
        const Rectangle r = parse_rectangle(&argv[3], shot);
        const int k = parse_int(argv[7]);
        if (k < 1 || (r.x1 - r.x0) % k != 0 || (r.y1 - r.y0) % k != 0)
            give_up("the rectangle is not made of whole " + std::to_string(k) + "-pixel blocks");
        long mixed = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                const int corner_x = r.x0 + (x - r.x0) / k * k,
                          corner_y = r.y0 + (y - r.y0) / k * k;
                mixed += shot.rgb[std::size_t(y) * shot.width + x] !=
                         shot.rgb[std::size_t(corner_y) * shot.width + corner_x];
            }
        }
        std::printf("%ld pixels unlike their block's corner\n", mixed);
        return mixed == 0 ? 0 : 1;
    }
#ifdef XWD_PROBE_PNG
    if (command == "png" && argc == 4) {
        const Screenshot shot = read_xwd(argv[2]);
        // The program's colours are 5-bit components widened, so narrowing them back loses
        // nothing.
        std::vector<std::uint16_t> pixels(shot.rgb.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t c = shot.rgb[i];
            pixels[i] = static_cast<std::uint16_t>((c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 |
                                                   (c >> 3 & 31));
        }
        std::string error;
        if (!write_rgb555_png(argv[3], pixels.data(), shot.width, shot.height, &error))
            give_up(error);
        return 0;
    }
#endif
    give_up(
        "usage: xwd_probe size FILE | black FILE X0 Y0 X1 Y1 | opaque FILE X0 Y0 X1 Y1 | "
        "differ A B X0 Y0 X1 Y1 | blocks FILE X0 Y0 X1 Y1 K | png FILE OUT");
}
