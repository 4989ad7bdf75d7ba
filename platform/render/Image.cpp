/*
 * Moves pictures between Image's tightly packed RGBA pixels and PNG or other picture files, using
 * SDL_image. LoadPNG and Decode differ only in where the bytes come from: both end in FromSurface,
 * which converts whatever format was loaded and copies it row by row. SavePNG goes the other way
 * and wraps the existing pixels without copying them. Failures are logged and returned as false or
 * nullopt.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <string>

#include "platform/engine/Log.h"

namespace platform {

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<size_t>(y) * width + x];
}

bool Image::SavePNG(const std::filesystem::path& file) const {
    // SDL will read width * height * 4 bytes from the buffer, so a pixel count that does not match
    // the size must be refused before wrapping it.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        log::Error("Screenshot: no picture to write to " + file.string());
        return false;
    }
    // SDL only reads the buffer; the surface does not own it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(pixels.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::Error(std::string("Screenshot: cannot wrap the pixels: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log::Error("Screenshot: cannot write " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

namespace {

// Takes the surface; nullopt with a log line when it cannot become RGBA.
std::optional<Image> FromSurface(SDL_Surface* loaded, const std::string& what) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The source surface is released before the result is tested, so it is freed on the failure
    // path as well.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log::Error("Image: cannot convert " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    // FromSurface relies on Rgba8 being four bytes in the order r, g, b, a, which is the byte
    // order RGBA32 has on either endianness.
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        // The surface's rows may be padded, the image's are not, so one copy of the whole block
        // would skew the picture.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        SDL_memcpy(&img.pixels[static_cast<size_t>(y) * img.width], row,
                   static_cast<size_t>(img.width) * 4);
    }
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

std::optional<Image> Image::LoadPNG(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::Error("Image: cannot read " + file.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(loaded, file.string());
}

std::optional<Image> Image::Decode(std::string_view bytes, std::string_view what) {
    SDL_Surface* loaded = nullptr;
    // SDL takes the length as an int, so a larger buffer is turned away before the cast could
    // change its size.
    if (!bytes.empty() && bytes.size() <= static_cast<size_t>(INT_MAX)) {
        // Read only: SDL_image never writes through the stream.
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
            loaded = IMG_Load_RW(rw, 1);
    }
    if (!loaded) {
        // For an empty input SDL_image was not called, and its error text could belong to an
        // earlier failure.
        log::Error("Image: " + std::string(what) + " is not a picture: " +
                   (bytes.empty() ? std::string("no bytes") : std::string(IMG_GetError())));
        return std::nullopt;
    }
    return FromSurface(loaded, std::string(what));
}

}  // namespace platform
