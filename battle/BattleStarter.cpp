/*
 * Wires the generator, run setup, chooser and instancer together by pointer, then drives them
 * through one battle. Awake publishes the instance and the level's parent, and Generate builds the
 * level through them. SpawnChest and SetPortal later place the closing objects at points kept in
 * static state.
 */
#include "battle/BattleStarter.h"

#include "battle/ChestScript.h"
#include "dungeon/WallScript.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "presentation/SoundManager.h"

namespace battle {

BattleStarter* BattleStarter::instance = nullptr;
platform::Vec3 BattleStarter::finalChestCoord;

namespace {

// Statics outlive a scene, so a class-state reset must clear them or the next run would see a
// stale pointer and death point.
const platform::ClassState::Registrar kReset("BattleStarter", [] {
    BattleStarter::instance = nullptr;
    BattleStarter::finalChestCoord = {};
});

}  // namespace

// The members hold pointers to one another, which is why the class cannot be copied.
BattleStarter::BattleStarter() {
    builder.startTemplate = "Prefab/Dungeon/Start";
    builder.doorTemplate = "Prefab/Dungeon/Door";
    builder.cornerRotation = true;
    // The run setup generates; the scene holds no spawn options of its own.
    builder.generate_on_load = false;
    builder.instancer = &instancer;
    instancer.level = &builder.level();
    instancer.setup = &starter;
    starter.dungeonBuilder = &builder;
    starter._goblinChoose = &goblinChoose;
}

// Integer halves pick a whole cell: x 4 and width 7 give cell 7, or 14 units at a tileScaling of
// 2. Without a start room the result is the origin.
platform::Vec2 BattleStarter::HeroStart() const {
    const dungeon::Level& l = builder.level();
    if (l.startRoom < 0) return {};
    const dungeon::Room& r = l.rooms[l.startRoom];
    return {static_cast<float>(r.x + r.w / 2) * builder.tileScaling,
            static_cast<float>(r.y + r.h / 2) * builder.tileScaling};
}

void BattleStarter::Awake() {
    instance = this;
    instancer.root = gameObject();
    starter.BecomeInstance();
    finalChestCoord = {};
}

void BattleStarter::Generate() {
    if (generated_) return;
    generated_ = true;
    starter.dungeonStarter();
    platform::log::Info("Battle scene: " + std::to_string(builder.level().rooms.size()) +
                        " rooms, theme " + std::to_string(starter.theme));
    if (hero) {
        const platform::Vec2 s = HeroStart();
        hero->transform().SetPosition({s.x, s.y, hero->transform().position().z});
    }
}

// The chest is fetched after the starter's call because the instancer records it while
// instantiating the placement.
void BattleStarter::SpawnChest() {
    starter.SpawnChest(finalChestCoord.x, finalChestCoord.y, kChestDepth);
    // Its own script takes over: it falls to the death point and opens once landed.
    if (platform::GameObject* chest = instancer.finalChest())
        ChestScript::MakeFinal(chest, finalChestCoord);
    presentation::SoundManager::Play(presentation::Sound::WinBattle);
}

void BattleStarter::SetPortal() {
    const platform::Vec3 at =
        portalPoint ? portalPoint->transform().position() : dungeon::WallScript::posCenter;
    starter.SetPortal(at.x, at.y);
}

// Follows the centre every frame since it is published only during generation; the point keeps its
// own depth.
void BattleStarter::Update() {
    if (!portalPoint) return;
    const platform::Vec3 c = dungeon::WallScript::posCenter;
    portalPoint->transform().SetPosition({c.x, c.y, portalPoint->transform().position().z});
}

void BattleStarter::OnDestroy() {
    // A newer starter may already have taken the slot, so only the current owner clears it.
    if (instance == this) instance = nullptr;
}

}  // namespace battle
