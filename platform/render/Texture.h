#pragma once
// A picture in memory: RGBA pixels, row 0 at the top. Back ends upload it to
// their own texture the first time it is drawn and again after Apply().
// Pictures are always sampled nearest (pixel art stays crisp when scaled).
//
//   auto tex = std::make_shared<Texture>("UI/Glow", 64, 64);
//   tex->SetPixel(3, 4, Color::White());
//   tex->Apply();  // edits show from the next draw on
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);  // clamps to 0..1
    Color ToColor() const;
};

class Texture {
  public:
    // Fully transparent pixels. Sizes below 1 become 1.
    Texture(std::string name, int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Out-of-range reads give a transparent pixel; out-of-range writes are ignored.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 c);
    void SetPixel(int x, int y, Color c) { SetPixel(x, y, Rgba8::From(c)); }
    void Fill(Rgba8 c);
    // width * height pixels, row-major from the top-left.
    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& mutablePixels() { return pixels_; }
    // Makes pixel edits visible: back ends upload again at the next draw.
    void Apply() { ++version_; }

    // For back ends: a process-unique id, the edit count, and a token that
    // expires with the texture (so a back end can free what it uploaded).
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    std::weak_ptr<const void> lifetime() const { return token_; }

  private:
    std::string name_;
    int width_, height_;
    std::vector<Rgba8> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::shared_ptr<const int> token_;
};

}  // namespace platform
