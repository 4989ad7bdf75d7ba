#pragma once
// Pixel maps: our sprites authored as text, turned into textures at load.
//
//   sprite ppu=16 scale=3 pivot=0.5,0.5 border=4,4,4,4
//   // comment lines start with two slashes
//   palette:
//   # = #2a2320
//   o = #6b5238ff
//   pixels:
//   .####.
//   #oooo#
//
// - The header line comes first. ppu: texels per world unit of the finished
//   texture (after scaling), > 0, default 16. scale: each map character becomes
//   scale × scale texels (nearest, no smoothing), 1..16, default 1. pivot:
//   normalised, (0, 0) bottom-left, default 0.5,0.5. border: nine-slice
//   margins left,top,right,bottom in map characters (multiplied by scale).
// - palette: one "<char> = #RRGGBB" or "#RRGGBBAA" a line. '.' is always
//   transparent and cannot be redefined.
// - pixels: rows of palette characters, all of one length. Blank lines after
//   the last row are ignored. The finished texture is at most 2048 texels a side.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Sprite;

struct PixelMapResult {
    std::shared_ptr<Sprite> sprite;  // set on success
    std::string error;               // "line 7: unknown colour character 'x'"
    bool ok() const { return sprite != nullptr; }
};

class PixelMap {
  public:
    static PixelMapResult Parse(std::string_view text, std::string_view name);
    // The file of a sprite name: assets/sprites/<name>.txt; empty for names that
    // would leave the folder (absolute, "..").
    static std::filesystem::path PathFor(std::string_view name);
    // Reads and parses; on failure logs "Sprite <name>: <reason>" and returns
    // Sprite::Missing().
    static std::shared_ptr<Sprite> Load(std::string_view name);
};

}  // namespace platform
