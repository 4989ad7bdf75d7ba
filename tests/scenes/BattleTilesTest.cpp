// A level's tiles drawn in tile layers against the same level with an object per
// tile: the same pixels wherever the camera looks (the whole level in the map
// view too), and the same cells solid under each tag, doors open.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleStarter.h"
#include "combat/CameraFollow2D.h"
#include "core/GameManager.h"
#include "dungeon/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TileMapRenderer.h"
#include "scenes/BattleScene.h"
#include "scenes/DungeonTemplates.h"

namespace {

using namespace platform;

// What a level shows and where it stops a walker.
struct Seen {
    std::vector<Image> frames;
    std::set<std::tuple<int, int, std::string>> solid;  // cell and tag
    int objects = 0;                                    // game objects of the level
};

int Count(const Transform& t) {
    int n = 1;
    for (int i = 0; i < t.childCount(); ++i) n += Count(*t.GetChild(i));
    return n;
}

// Level `level` of `seed`, tiles in layers or as objects, looked at from each
// room's centre, from a few doors and from the map view's height over the level.
Seen Look(int level, uint64_t seed, bool layers) {
    Seen seen;
    Random::Seed(seed);
    core::GameManager::lvlGeneral = level;
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    GameObject* root = GameObject::Create("Dungeon");
    auto* starter = root->AddComponent<battle::BattleStarter>();
    starter->instancer.tileLayers = layers;
    starter->Generate();
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);  // doors have met the walls under them
    const dungeon::Level& l = starter->builder.level();

    std::vector<std::pair<Vec2, float>> views;  // centre, orthographic size
    for (const dungeon::Room& r : l.rooms)
        views.push_back({{r.x + r.w / 2.0f, r.y + r.h / 2.0f}, scenes::kBattleCameraSize});
    int doors = 0;
    for (const dungeon::Placement& p : l.placements)
        if (p.role == dungeon::Placement::Role::Door && doors++ < 4)
            views.push_back({{p.x + 0.3f, p.y - 0.2f}, scenes::kBattleCameraSize});
    views.push_back({{l.rooms[l.startRoom].x + 6.5f, l.rooms[l.startRoom].y + 6.5f},
                     combat::CameraFollow2D::kMapSize});
    for (auto [at, size] : views) {
        camObj->transform().localPosition = {at.x, at.y, -10};
        cam->orthographicSize = size;
        RenderSystem::RenderFrame();
        seen.frames.push_back(RenderSystem::renderer()->ReadPixels());
    }

    for (const BoxCollider2D* box : GameObject::FindObjectsOfType<BoxCollider2D>()) {
        if (box->isTrigger() || !box->isActiveAndEnabled()) continue;
        const Rect b = box->bounds();
        for (int x = static_cast<int>(std::ceil(b.x)); x < b.x + b.width; ++x)
            for (int y = static_cast<int>(std::ceil(b.y)); y < b.y + b.height; ++y)
                seen.solid.insert({x, y, box->gameObject()->tag});
    }
    seen.objects = Count(starter->instancer.levelRoot()->transform());
    starter->instancer.ClearAll(true);
    DestroyImmediate(root);
    DestroyImmediate(camObj);
    return seen;
}

// How many pixels of two frames differ, and the first of them.
std::string Difference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return "frames of different sizes";
    int n = 0, first = -1;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (!(a.pixels[i] == b.pixels[i])) {
            if (first < 0) first = static_cast<int>(i);
            ++n;
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels, the first at " + std::to_string(first % a.width) + "," +
           std::to_string(first / a.width);
}

class TileLayers : public testing::TestWithParam<std::pair<int, uint64_t>> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RenderSystem::Init({.headless = true}));
        scenes::RegisterDungeonTemplates();
    }
    void TearDown() override { RenderSystem::Shutdown(); }
};

TEST_P(TileLayers, DrawAndStopTheHeroExactlyAsAnObjectPerTile) {
    const auto [level, seed] = GetParam();
    const Seen objects = Look(level, seed, false);
    const Seen layers = Look(level, seed, true);
    ASSERT_EQ(layers.frames.size(), objects.frames.size());
    for (size_t i = 0; i < layers.frames.size(); ++i)
        EXPECT_EQ(Difference(layers.frames[i], objects.frames[i]), "") << "view " << i;
    EXPECT_EQ(layers.solid, objects.solid);
    EXPECT_LT(layers.objects * 3, objects.objects) << "no object per tile";
}

// Columns: level, seed.
INSTANTIATE_TEST_SUITE_P(Levels, TileLayers,
                         testing::Values(std::pair{3, uint64_t{5}}, std::pair{11, uint64_t{2}},
                                         std::pair{11, uint64_t{9}}));

}  // namespace
