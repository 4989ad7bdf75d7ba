// Opening the hub's panels from nothing: the panel's objects built and started
// (a frame), its open call, and the next frame (its Update, the UI layout and the
// frame's draw list). With rasterised:0 that is the game's own work, which should
// stay well below 5 ms so that nothing stutters when a player taps a hub button;
// rasterised:1 adds the headless back end's software drawing of the whole frame
// (a phone's GPU does that part), for comparison.
//
// The pictures are loaded by the first round (the hub loads them as it starts);
// what is timed is every later round.

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "combat/SkillsPanel.h"
#include "core/GameManager.h"
#include "items/GearUpgrade.h"
#include "items/PanelCraft.h"
#include "items/PanelDisassemble.h"
#include "items/PanelModifiers.h"
#include "items/PanelNewItem.h"
#include "items/Quests.h"
#include "items/Shop.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "scenes/GearViews.h"
#include "scenes/ProgressViews.h"

namespace {

using namespace platform;

void Open(benchmark::State& state, GameObject* (*build)(), const std::function<void()>& open) {
    ClassState::ResetAll();
    core::GameManager::lvlMax = 12;
    RenderSystem::Init({.headless = true, .rasteriseEveryFrame = state.range(0) != 0});
    Canvas::SetScreenSize({1280, 720});
    auto once = [&] {
        GameObject* root = nullptr;
        {
            Engine::ConstructionScope scope;
            root = build();
        }
        Engine::Step(1.0f / 60);  // started (hidden), as the hub starts it
        open();
        Engine::Step(1.0f / 60);
        return root;
    };
    DestroyImmediate(once());  // the pictures, loaded once for the hub
    for (auto _ : state) {
        GameObject* root = once();
        state.PauseTiming();
        DestroyImmediate(root);
        state.ResumeTiming();
    }
    RenderSystem::Shutdown();
}

// Each hub panel: how it is built and opened. A new panel of the hub gets a line
// here.
struct PanelCase {
    const char* name;
    GameObject* (*build)();
    void (*open)();
};
const PanelCase kPanels[] = {
    {"Skills", scenes::BuildSkillsPanel,
     [] {
         if (auto p = combat::SkillsPanel::instance) p->OpenSkillPanel();
     }},
    {"Quests", scenes::BuildQuestsPanel,
     [] {
         if (auto q = items::Quests::instance) q->OpenPanel();
     }},
    {"Shop", scenes::BuildShopPanel,
     [] {
         if (auto s = items::Shop::instance) s->OpenPanel();
     }},
    {"NewItem", scenes::BuildNewItemPanel,
     [] {
         if (auto p = items::PanelNewItem::instance) p->OpenPanel(2, nullptr, nullptr, "a", "b");
     }},
    // Its own panel only: the bag it opens beside is not built here.
    {"Upgrade", scenes::BuildUpgradePanel,
     [] {
         if (auto p = items::GearUpgrade::instance) p->Open();
     }},
    {"Craft", scenes::BuildCraftPanel,
     [] {
         if (auto p = items::PanelCraft::instance) p->OpenPanel();
     }},
    {"Disassemble", scenes::BuildDisassemblePanel,
     [] {
         if (auto p = items::PanelDisassemble::instance) p->OpenPanel(nullptr);
     }},
    {"Runes", scenes::BuildRunesPanel,
     [] {
         if (auto p = items::PanelModifiers::instance) p->OpenPanel();
     }},
};

const bool kRegistered = [] {
    for (const PanelCase& c : kPanels)
        benchmark::RegisterBenchmark((std::string("BM_Open") + c.name).c_str(),
                                     [c](benchmark::State& state) { Open(state, c.build, c.open); })
            ->ArgName("rasterised")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
