#pragma once
// Orthographic camera component. Its Transform gives the centre of the view
// (x, y) and its depth (z); it looks along +z, so points with a smaller z than
// the camera lie behind it. The view is 2 × orthographicSize world units high
// and as wide as the screen's aspect makes it, on every screen at least as wide
// as 16:9: a wider phone sees more at the sides, never a stretched picture. A
// squarer screen (a 4:3 tablet, a tall window) keeps the width of the 16:9 view
// and sees more above and below, so the sides of the fight never go missing.
//
// Screen points are pixels of the frame (Screen.h), origin top-left, y down;
// their z is the distance in front of the camera (world z − camera z).
//
// Camera::main() is the first enabled camera tagged "MainCamera", else the
// first enabled camera, else nullptr. RenderSystem draws the world through it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Camera : public Component {
  public:
    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    // The narrowest view kept: width / height of the reference screen.
    static constexpr float kMinAspect = 16.0f / 9.0f;

    float orthographicSize = 5;                      // half the view height, world units
    Color backgroundColor = Color::Rgb(18, 14, 20);  // the frame is cleared to this

    static Camera* main();

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Pixels per world unit at the current size.
    float pixelsPerUnit() const;
    // The world rectangle in view (x, y = bottom-left corner).
    Rect viewRect() const;
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    // Whether a world point lies behind the camera (before its depth).
    bool IsBehind(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Unlist();
    long serial_;
    bool listed_ = false;
};

}  // namespace platform
