// gif_animation.cpp -- RGB555 frames to one animated, looping GIF through giflib: each frame
// gets a colour table of exactly the colours in it, so no pixel is dithered or shifted.
#include "gif_animation.h"

#include <gif_lib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "png_image.h"

namespace fs = std::filesystem;

// Every RGB555 colour, as the 15 bits that name it.
constexpr int rgb555_colour_count = 1 << 15;
constexpr std::int16_t no_index = -1;

struct gif_animation_type {
    GifFileType *gif = nullptr;
    std::FILE *file = nullptr;
    std::string path;     // as the caller named it, for messages
    std::string target;   // where the finished picture goes (a link is followed)
    std::string written;  // the file being written: a temporary one, or the target
    bool direct = false;  // the target is a device or a pipe: written in place
    int write_errno = 0;  // why the first failed write failed
    int width = 0;
    int height = 0;
    int delay = 0;
    long frame_count = 0;
    std::vector<GifPixelType> indices;   // one frame's pixels as table indices
    std::vector<std::uint16_t> colours;  // one frame's colours, by index
    std::array<std::int16_t, rgb555_colour_count> index_of_colour{};  // no_index: unseen
};

static gif_animation_type animation;

static bool fail(std::string *error, const char *reason) {
    if (error) *error = "cannot write '" + animation.path + "': " + reason;
    return false;
}

// Why giflib stopped: the system's word for a failed write, else giflib's own.
static const char *gif_failure_reason(int gif_error) {
    if (animation.write_errno != 0) return std::strerror(animation.write_errno);
    const char *reason = GifErrorString(gif_error);
    return reason ? reason : "GIF encoding failed";
}

static int write_gif_bytes(GifFileType *gif, const GifByteType *bytes, int count) {
    auto *file = static_cast<std::FILE *>(gif->UserData);
    errno = 0;
    const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(count), file);
    if (written != static_cast<std::size_t>(count) && animation.write_errno == 0)
        animation.write_errno = errno != 0 ? errno : EIO;
    return static_cast<int>(written);
}

// Closes whatever is open; a temporary file is removed, a device or pipe never is.
static void close_and_discard(void) {
    if (animation.gif != nullptr) EGifCloseFile(animation.gif, nullptr);
    animation.gif = nullptr;
    if (animation.file == nullptr) return;
    std::fclose(animation.file);
    animation.file = nullptr;
    if (!animation.direct) std::remove(animation.written.c_str());
}

// Decides where the frames go: beside the target in a file of their own, or, for a target
// that is there and is no regular file (a device, a pipe), into the target itself.
static bool open_output_file(std::string *error) {
    std::error_code ignored;
    fs::path target(animation.path);
    // A link is followed, so that the picture replaces the file it names and the link stays.
    if (fs::is_symlink(fs::symlink_status(target, ignored))) {
        const fs::path resolved = fs::canonical(target, ignored);
        if (!resolved.empty()) target = resolved;
    }
    animation.target = target.string();
    const fs::file_status status = fs::status(target, ignored);
    animation.direct = fs::exists(status) && !fs::is_regular_file(status);
    if (animation.direct) {
        animation.written = animation.target;
        animation.file = std::fopen(animation.written.c_str(), "wb");
        return animation.file != nullptr || fail(error, std::strerror(errno));
    }
    // A name of its own: "x" never opens a file that is there already, such as one left by a
    // run that was killed.
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        animation.written = animation.target + ".partial";
        if (attempt > 0) animation.written.append(1, '-').append(std::to_string(attempt));
        errno = 0;
        animation.file = std::fopen(animation.written.c_str(), "wbx");
        if (animation.file != nullptr) return true;
        if (errno != EEXIST) return fail(error, std::strerror(errno));
    }
    return fail(error, "no free name for a temporary file beside it");
}

// The application extension that makes viewers loop the animation for ever.
static bool put_loop_extension(void) {
    static const char application[] = "NETSCAPE2.0";
    const GifByteType loop_forever[] = {1, 0, 0};  // sub-block 1: loop count 0 (for ever)
    return EGifPutExtensionLeader(animation.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(animation.gif, sizeof application - 1, application) == GIF_OK &&
           EGifPutExtensionBlock(animation.gif, sizeof loop_forever, loop_forever) == GIF_OK &&
           EGifPutExtensionTrailer(animation.gif) == GIF_OK;
}

bool begin_gif_animation(const char *path, int width, int height, int delay, std::string *error) {
    abandon_gif_animation();
    animation.path = path;
    animation.write_errno = 0;
    animation.frame_count = 0;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return fail(error, "a GIF frame is 1..65535 pixels a side");
    if (delay < min_gif_delay || delay > max_gif_delay)
        return fail(error, "the frame delay is out of range");
    animation.width = width;
    animation.height = height;
    animation.delay = delay;
    animation.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    animation.colours.clear();
    animation.colours.reserve(max_gif_frame_colours);
    animation.index_of_colour.fill(no_index);

    if (!open_output_file(error)) return false;
    int gif_error = 0;
    animation.gif = EGifOpen(animation.file, write_gif_bytes, &gif_error);
    if (animation.gif == nullptr) {
        close_and_discard();
        return fail(error, gif_failure_reason(gif_error));
    }
    // Frame delays and looping need the 89a format.
    EGifSetGifVersion(animation.gif, true);
    if (EGifPutScreenDesc(animation.gif, width, height, 8, 0, nullptr) != GIF_OK ||
        !put_loop_extension()) {
        const char *reason = gif_failure_reason(animation.gif->Error);
        close_and_discard();
        return fail(error, reason);
    }
    return true;
}

// Turns one frame's pixels into indices and its colours into a table, in the order the
// colours first appear. Returns the number of distinct colours, which may pass the limit.
static int index_frame_colours(const std::uint16_t *pixels) {
    int distinct = 0;
    std::vector<std::uint16_t> &colours = animation.colours;
    colours.clear();
    for (std::size_t i = 0; i < animation.indices.size(); ++i) {
        const std::uint16_t colour = pixels[i] & 0x7fff;
        std::int16_t &index = animation.index_of_colour[colour];
        if (index == no_index) {
            index = static_cast<std::int16_t>(distinct++);
            if (index < max_gif_frame_colours) colours.push_back(colour);
        }
        animation.indices[i] = static_cast<GifPixelType>(index);
    }
    // Cleared colour by colour, so the next frame starts from an empty table at little cost.
    for (std::size_t i = 0; i < animation.indices.size(); ++i)
        animation.index_of_colour[pixels[i] & 0x7fff] = no_index;
    return distinct;
}

bool add_gif_frame(const std::uint16_t *pixels, std::string *error) {
    if (animation.gif == nullptr) return fail(error, "no animation was started");
    const int distinct = index_frame_colours(pixels);
    if (distinct > max_gif_frame_colours) {
        const std::string reason = "frame " + std::to_string(animation.frame_count) +
                                   " of the animation has " + std::to_string(distinct) +
                                   " colours, more than the 256 a GIF frame can hold";
        close_and_discard();
        return fail(error, reason.c_str());
    }

    // A table's size is a power of two, at least 2; entries past the frame's colours are
    // black and never used.
    int table_size = 2;
    while (table_size < distinct) table_size *= 2;
    ColorMapObject *table = GifMakeMapObject(table_size, nullptr);
    if (table == nullptr) {
        close_and_discard();
        return fail(error, "out of memory");
    }
    for (int i = 0; i < distinct; ++i) {
        const unsigned colour = animation.colours[static_cast<std::size_t>(i)];
        table->Colors[i].Red = widen_5_to_8_bits(colour >> 10);
        table->Colors[i].Green = widen_5_to_8_bits(colour >> 5);
        table->Colors[i].Blue = widen_5_to_8_bits(colour);
    }

    GraphicsControlBlock timing{};
    timing.DisposalMode = DISPOSE_DO_NOT;
    timing.UserInputFlag = false;
    timing.DelayTime = animation.delay;
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType timing_bytes[4];
    const std::size_t timing_length = EGifGCBToExtension(&timing, timing_bytes);

    const bool written =
        EGifPutExtension(animation.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(timing_length),
                         timing_bytes) == GIF_OK &&
        EGifPutImageDesc(animation.gif, 0, 0, animation.width, animation.height, false, table) ==
            GIF_OK &&
        EGifPutLine(animation.gif, animation.indices.data(),
                    static_cast<int>(animation.indices.size())) == GIF_OK;
    GifFreeMapObject(table);
    if (!written) {
        const char *reason = gif_failure_reason(animation.gif->Error);
        close_and_discard();
        return fail(error, reason);
    }
    ++animation.frame_count;
    return true;
}

bool finish_gif_animation(std::string *error) {
    if (animation.gif == nullptr) return fail(error, "no animation was started");
    int gif_error = 0;
    const bool encoded = EGifCloseFile(animation.gif, &gif_error) == GIF_OK;
    animation.gif = nullptr;
    std::string reason;
    errno = 0;
    if (!encoded || animation.write_errno != 0) {
        reason = gif_failure_reason(gif_error);
    } else if (std::fflush(animation.file) != 0 || std::ferror(animation.file)) {
        reason = std::strerror(errno != 0 ? errno : EIO);
    }
    errno = 0;
    if (std::fclose(animation.file) != 0 && reason.empty()) reason = std::strerror(errno);
    animation.file = nullptr;
    if (reason.empty() && !animation.direct) {
        std::error_code renamed;
        fs::rename(animation.written, animation.target, renamed);
        if (renamed) reason = renamed.message();
    }
    if (reason.empty()) return true;
    if (!animation.direct) std::remove(animation.written.c_str());
    return fail(error, reason.c_str());
}

void abandon_gif_animation(void) {
    close_and_discard();
}
