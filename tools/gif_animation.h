// gif_animation.h -- writes a run's frames as one animated, looping GIF, each frame in the
// exact colours it was drawn in (no dithering), through giflib. One animation at a time.
#pragma once

#include <cstdint>
#include <string>

// The frame delays an animation may have, in hundredths of a second. Browsers show anything
// shorter than 2 at a tenth of a second instead; 65535 is the most a GIF can hold.
constexpr int min_gif_delay = 2;
constexpr int max_gif_delay = 65535;
// A GIF frame indexes at most this many colours.
constexpr int max_gif_frame_colours = 256;

// Starts an animation of width x height frames for path, each shown for delay hundredths of
// a second, looping for ever. Frames go to a temporary file beside path until the animation
// is finished, so path never holds half a picture; a path that names a device or a pipe is
// written directly. Returns false, with a one-line reason in *error, when it cannot start.
bool begin_gif_animation(const char *path, int width, int height, int delay, std::string *error);

// Adds width x height RGB555 pixels (rows top to bottom, bit 15 ignored) as the next frame.
// Returns false, with a one-line reason in *error, when it cannot be written or has more
// colours than a frame can index; the animation is then abandoned.
bool add_gif_frame(const std::uint16_t *pixels, std::string *error);

// Ends the animation and puts it in place at path. Returns false, with a one-line reason in
// *error, when that fails; nothing is then left behind.
bool finish_gif_animation(std::string *error);

// Drops an unfinished animation: its temporary file is removed and path stays as it was.
void abandon_gif_animation(void);
