#pragma once
// The battle camera: follows the hero with a horizontal lead towards the side the
// hero last moved to, and toggles a zoomed-out map view that the player pans by
// dragging the primary pointer.
//
// Calling rules: put it on the object that carries the Camera (tag "MainCamera").
// The hero is the object tagged "Player"; it may appear later (found again each
// frame while missing). Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"

namespace combat {

class CameraFollow2D : public platform::Component {
  public:
    float damping = 3;      // per second: share of the way to the target covered each second
    platform::Vec2 offset;  // lead (x, made non-negative at start) and height, world units
    bool faceLeft = false;  // the hero last moved left
    platform::Ref<platform::GameObject> player;
    int lastX = 0;        // hero's x rounded, last frame
    float startSize = 0;  // orthographic size at start
    platform::Ref<platform::Camera> cam;
    platform::Vec2 startPos;               // world point where a drag began
    float targetPosY = 0, targetPosX = 0;  // map-view target, world units
    float speed = 5;                       // per second: map-view pan speed

    static constexpr float kMapSize = 21;  // orthographic size of the map view
    static constexpr float kDragLimit = 1000;

    static CameraFollow2D* _internal;  // the battle camera's, set at start
    static bool isLargeSize;           // map view on

    // Toggles the map view (the map button and key M).
    void SetSize();
    // Finds the hero and puts the camera on it at once, leading to the given side.
    void FindPlayer(bool playerFaceLeft);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Pan();
};

}  // namespace combat
