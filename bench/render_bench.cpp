// Cost of one headless frame as the battle draws it: 3,000 world sprites
// (depth-sorted, culled, some turned) and 50 texts, with the texts cached
// (labels that stay) or all new each frame (numbers that change every frame),
// rasterised every frame as a window does or kept until read (headless runs
// that never look). And the battle's vignette, a 96 × 54 picture with alpha
// over the whole frame, stretched each frame or pre-scaled once.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;

class Scene {
  public:
    Scene(int sprites, int turnedPercent, bool rasteriseEveryFrame = true) {
        RenderSystem::Init({.headless = true, .rasteriseEveryFrame = rasteriseEveryFrame});
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 7;
        // A handful of 16×16 pictures, as tiles and characters share a few sheets:
        // opaque tiles and characters with transparent edges.
        std::vector<std::shared_ptr<Sprite>> pictures;
        for (int i = 0; i < 8; ++i) {
            Color c = Color::Rgb(40 * i, 200, 255 - 30 * i);
            pictures.push_back(i % 2 ? ProceduralSprite::Circle(16, c)
                                     : ProceduralSprite::Solid(c, 16, 16, 16));
        }
        Random::Seed(7);
        for (int i = 0; i < sprites; ++i) {
            auto* go = GameObject::Create("s");
            // Some lie outside the view, as the rest of a level does.
            go->transform().localPosition = {Random::Range(-16.0f, 16.0f),
                                             Random::Range(-9.0f, 9.0f),
                                             Random::Range(-1.0f, 1.0f)};
            if (Random::Range(0, 100) < turnedPercent)
                go->transform().localRotation = Random::Range(0.0f, 360.0f);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = pictures[i % pictures.size()];
            sr->sortingOrder = i % 3;
        }
        objects_ = GameObject::AllRoots();
    }
    ~Scene() {
        for (GameObject* g : objects_) DestroyImmediate(g);
        RenderSystem::Shutdown();
    }

  private:
    std::vector<GameObject*> objects_;
};

void DrawTexts(Renderer& r, int frame, bool changing) {
    for (int i = 0; i < 50; ++i) {
        std::string text =
            changing ? "-" + std::to_string(frame * 50 + i) : "Gold " + std::to_string(i);
        r.DrawText(text, 20 + (i % 5) * 250, 20 + (i / 5) * 60, 20, Color::White(), i % 2 == 0);
    }
}

void BM_Frame(benchmark::State& state) {
    const bool changingTexts = state.range(1) != 0;
    const bool unread = state.range(2) != 0;
    Scene scene(3000, static_cast<int>(state.range(0)), !unread);
    int frame = 0;
    auto id =
        RenderSystem::AddOverlayDrawer(0, [&](Renderer& r) { DrawTexts(r, frame, changingTexts); });
    RenderSystem::RenderFrame();  // uploads and the first text rasterisation
    for (auto _ : state) {
        ++frame;
        RenderSystem::RenderFrame();
    }
    RenderSystem::RemoveOverlayDrawer(id);
    state.counters["quads"] =
        RenderSystem::renderer() ? RenderSystem::renderer()->stats().quads : 0;
}
// Args: percent of sprites turned, texts new every frame (0/1), frames kept
// until read and never read (0/1).
BENCHMARK(BM_Frame)
    ->ArgNames({"turned%", "newTexts", "unread"})
    ->Args({0, 0, 0})
    ->Args({10, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({10, 0, 1})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The same frames, each read back as a screenshot or a test would.
void BM_FrameRead(benchmark::State& state) {
    Scene scene(3000, 10, false);
    RenderSystem::RenderFrame();
    for (auto _ : state) {
        RenderSystem::RenderFrame();
        benchmark::DoNotOptimize(RenderSystem::renderer()->ReadPixels());
    }
}
BENCHMARK(BM_FrameRead)->Unit(benchmark::kMillisecond);

void BM_Vignette(benchmark::State& state) {
    const bool sizeChanges = state.range(0) != 0;
    RenderSystem::Init({.headless = true, .rasteriseEveryFrame = true});
    auto sprite = Resources::Load<Sprite>("Objects/Vignette");
    Renderer& r = *RenderSystem::renderer();
    int frame = 0;
    for (auto _ : state) {
        r.BeginFrame(Color::Rgb(90, 80, 70));
        // One pixel narrower every other frame: stretched anew each time.
        const float w = sizeChanges && frame++ % 2 ? 1279.0f : 1280.0f;
        r.DrawSprite(*sprite, {0, 0, w, 720});
        r.EndFrame();
    }
    RenderSystem::Shutdown();
}
// Arg: the shown size changes every frame (0: pre-scaled once, 1: stretched each frame).
BENCHMARK(BM_Vignette)->ArgName("sizeChanges")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
