#pragma once
// A picture in the UI (the usual "Image" control; named UIImage because
// platform::Image is the pixel buffer of the renderer).
//
// - No sprite: a solid rectangle of color.
// - Simple: the sprite stretched over the rectangle; a sprite with a nine-slice
//   border keeps its corners (scaled with the canvas) and stretches the rest.
// - Filled: only fillAmount (0..1) of it, horizontally, vertically or radially
//   (a clockwise sweep from the fill origin by default: cooldown dials).
// preserveAspect fits the picture inside the rectangle at its own aspect.
// The object's own localRotation turns a Simple picture about its centre
// (drawing only: layout and ray casts stay unrotated). A spinner, for example.

#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: kLeft = 0, kRight = 1. Vertical: kBottom = 0, kTop = 1.
// Radial360: kBottom = 0, kRight = 1, kTop = 2, kLeft = 3.
struct FillOrigin {
    static constexpr int kLeft = 0, kRight = 1;
    static constexpr int kBottom = 0, kTop = 1;
    static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;
};

class UIImage : public Graphic {
  public:
    UIImage() = default;
    UIImage(const UIImage&) = default;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The sprite's size in texels (canvas units at 1:1); (0, 0) without a sprite.
    Vec2 nativeSize() const;
    // Sizes the rectangle to nativeSize(), anchors collapsed to anchorMin.
    void SetNativeSize();

    void Paint(Renderer& r, const UIElementState& st) override;
};

}  // namespace platform
