/*
 * Keeps pixels in one row-major array and converts between float colours and bytes. Edits made
 * here leave the version alone until Apply raises it.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

// Clamping first keeps 1.2 at 255 instead of wrapping; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp(v, 0.0f, 1.0f) * 255.0f));
}

uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Rgba8 Rgba8::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Rgba8::ToColor() const {
    return Color::Rgb(r, g, b, a);
}

// The pixel array is sized from the members already raised to at least 1, so width_ and height_
// must stay declared before pixels_.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_),
      id_(NextTextureId()),
      token_(std::make_shared<const int>(0)) {}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture::Fill(Rgba8 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

}  // namespace platform
