// gif_reader.h -- reads an animated GIF back with giflib's own reader, for tests that compare
// its frames with the run's PNG pictures.
#pragma once

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "png_image.h"

// An animation as the tests look at it: every frame whole, as 8-bit RGB.
struct gif_animation_read_type {
    int width = 0;
    int height = 0;
    std::vector<rgb_image_type> frames;
    std::vector<int> delays;  // hundredths of a second, per frame; -1 where none is given
    int loop_count = -1;      // from the looping extension (0: for ever); -1 without one
};

// Reads the GIF at path. Returns false, with a reason in *error, when it cannot be read or a
// frame does not cover the whole picture (the writer never makes such frames).
inline bool read_gif_animation(const char *path, gif_animation_read_type *animation,
                               std::string *error) {
    int gif_error = 0;
    GifFileType *gif = DGifOpenFileName(path, &gif_error);
    if (gif == nullptr) {
        *error = std::string("cannot open: ") + GifErrorString(gif_error);
        return false;
    }
    const auto give_up = [&](const std::string &reason) {
        *error = reason;
        DGifCloseFile(gif, nullptr);
        return false;
    };
    if (DGifSlurp(gif) != GIF_OK)
        return give_up(std::string("cannot read: ") + GifErrorString(gif->Error));

    animation->width = gif->SWidth;
    animation->height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        const GifImageDesc &place = image.ImageDesc;
        if (place.Left != 0 || place.Top != 0 || place.Width != gif->SWidth ||
            place.Height != gif->SHeight || place.Interlace)
            return give_up("frame " + std::to_string(i) + " is not the whole picture, in order");
        const ColorMapObject *table = place.ColorMap ? place.ColorMap : gif->SColorMap;
        if (table == nullptr) return give_up("frame " + std::to_string(i) + " has no colours");

        rgb_image_type frame;
        frame.width = place.Width;
        frame.height = place.Height;
        const std::size_t pixels = static_cast<std::size_t>(place.Width) * place.Height;
        frame.rgb.resize(pixels * 3);
        for (std::size_t p = 0; p < pixels; ++p) {
            const int index = image.RasterBits[p];
            if (index >= table->ColorCount)
                return give_up("frame " + std::to_string(i) + " indexes past its colours");
            frame.rgb[p * 3 + 0] = table->Colors[index].Red;
            frame.rgb[p * 3 + 1] = table->Colors[index].Green;
            frame.rgb[p * 3 + 2] = table->Colors[index].Blue;
        }
        animation->frames.push_back(std::move(frame));

        GraphicsControlBlock timing{};
        animation->delays.push_back(
            DGifSavedExtensionToGCB(gif, i, &timing) == GIF_OK ? timing.DelayTime : -1);
        // The looping extension: "NETSCAPE2.0", then a sub-block 1 with the loop count.
        for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock &name = image.ExtensionBlocks[b];
            const ExtensionBlock &data = image.ExtensionBlocks[b + 1];
            if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
                std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 &&
                data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 &&
                data.Bytes[0] == 1)
                animation->loop_count = data.Bytes[1] | (data.Bytes[2] << 8);
        }
    }
    DGifCloseFile(gif, nullptr);
    return true;
}
