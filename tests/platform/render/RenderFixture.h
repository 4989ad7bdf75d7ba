/*
 * Gives render tests a running headless renderer, a main camera and helpers to compare colours.
 * SetUp starts the renderer and creates the camera; a test then places sprites with Spawn or adds
 * overlay drawers, and calls Frame to draw once and get the pixels. TearDown shuts the renderer
 * down, so tests on this fixture need not do so themselves.
 */
#pragma once
// A headless 1280×720 frame with a main camera at the origin, 72 pixels per
// world unit (orthographic size 5), looking from depth −10.

#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace rendertest {

using platform::Color;
using platform::Rgba8;

inline bool NearTol(Rgba8 a, Rgba8 b, int tol) {
    // The channels are promoted to int before subtracting, so a negative difference does not wrap.
    // The tolerance is inclusive, and alpha counts like the colours.
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}
inline bool Near(Rgba8 a, Rgba8 b) {
    // Fixed tolerance, so that the function takes two arguments as EXPECT_PRED2 needs.
    return NearTol(a, b, 3);
}

inline std::ostream& operator<<(std::ostream& os, Rgba8 c) {
    // Cast to int, because a stream prints 8-bit values as characters.
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Its channels all differ, so swapped ones show in a background check.
constexpr Rgba8 kBackground{10, 20, 30, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

class HeadlessFrame : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so tests may rely on the
        // renderer and camera.
        ASSERT_TRUE(platform::RenderSystem::Init({.headless = true}));
        auto* go = platform::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().localPosition = {0, 0, -10};
        camera = go->AddComponent<platform::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = kBackground.ToColor();
    }
    void TearDown() override { platform::RenderSystem::Shutdown(); }

    // A sprite renderer of a solid sprite, `units` world units a side.
    platform::SpriteRenderer* Spawn(Color color, platform::Vec3 pos, float units = 1) {
        auto* go = platform::GameObject::Create("sprite");
        go->transform().localPosition = pos;
        auto* sr = go->AddComponent<platform::SpriteRenderer>();
        // 16 texels at 16 / units texels per unit span exactly `units`: for 2 the density is 8 and
        // 16 / 8 = 2, which is 144 pixels in the frame. `units` must not be 0.
        sr->sprite = platform::ProceduralSprite::Solid(color, 16, 16, 16 / units);
        return sr;
    }

    // Drawers of a test go with the objects of the test (torn down before the next).
    platform::RenderSystem::DrawerId AddDrawer(int order,
                                               std::function<void(platform::Renderer&)> fn) {
        if (!drawerOwner_) drawerOwner_ = platform::GameObject::Create("test drawers");
        return platform::RenderSystem::AddOverlayDrawer(order, std::move(fn), drawerOwner_);
    }

    platform::Image Frame() {
        // Needs a running renderer, so it must not be called after a test has shut it down.
        platform::RenderSystem::RenderFrame();
        return platform::RenderSystem::renderer()->ReadPixels();
    }

    platform::Camera* camera = nullptr;

  private:
    // Null at the start of each test, since GoogleTest makes a new fixture object every time; the
    // first AddDrawer creates the owner and later ones share it.
    platform::GameObject* drawerOwner_ = nullptr;
};

}  // namespace rendertest
