#pragma once
// Pixels read back from a frame, and PNG files (SDL_image).

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

struct Image {
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;  // row-major from the top-left

    // A transparent pixel outside the image.
    Rgba8 At(int x, int y) const;
    // Writes a PNG; false with a log line when the file cannot be written.
    bool SavePNG(const std::filesystem::path& file) const;
    // nullopt with a log line when the file is missing or not a picture.
    static std::optional<Image> LoadPNG(const std::filesystem::path& file);
};

}  // namespace platform
