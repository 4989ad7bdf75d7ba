#pragma once
// Pixels read back from a frame, PNG files and downloaded pictures (SDL_image).

#include <filesystem>
#include <optional>
#include <string_view>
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
    // A picture file's bytes held in memory (PNG, JPEG, ... as a download brings
    // them); nullopt with a log line naming `what` when they are not a picture.
    static std::optional<Image> Decode(std::string_view bytes, std::string_view what = "picture");
};

}  // namespace platform
