// The sprite loop of coins, portals and crystals.

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleFrameLoop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;

// One object carrying a renderer and a frame loop over two sprites at 10 frames a second, stepped
// by hand in sixtieths of a second.
class FrameLoop : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"Test/Coin0", "Test/Coin1"}) {
            auto s = std::make_shared<Sprite>();
            s->name = name;
            // The loop is given names, so the sprites are registered under those same names.
            Resources::Register<Sprite>(name, s);
        }
        coin = GameObject::Create("Coin");
        renderer = coin->AddComponent<SpriteRenderer>();
        auto* loop = coin->AddComponent<battle::BattleFrameLoop>();
        loop->frames = {"Test/Coin0", "Test/Coin1"};
        loop->fps = 10;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
    GameObject* coin = nullptr;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(FrameLoop, ShowsItsFramesInTurn) {
    Frames(1);
    ASSERT_NE(renderer->sprite, nullptr);
    const std::string first = renderer->sprite->name;
    // 6/60 s is 0.1 s, one frame at fps 10; with two sprites, a second change would bring the
    // first back.
    Frames(6);  // a tenth of a second: the next frame
    EXPECT_NE(renderer->sprite->name, first);
}

TEST_F(FrameLoop, KeepsLoopingSafelyWhenItsRendererIsGone) {
    Frames(1);
    DestroyImmediate(renderer);
    // 10/60 s is longer than one 0.1 s frame, so a sprite change falls due with the renderer gone.
    Frames(10);  // the loop must not write to the destroyed renderer
    EXPECT_EQ(coin->GetComponent<SpriteRenderer>(), nullptr);
}

}  // namespace
