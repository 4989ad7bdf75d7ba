#pragma once
// A barrel of the dungeon. The first time the hero bumps into it, it may hold
// gold (and then, half of the times, rune upgrades) or, failing that, hide a
// goblin that jumps out; after that it is an empty barrel, and nothing happens
// however often it is touched. It stays where it is; a bump only rocks it.
//
// Calling rules: the template carries the two `hitPoint` children where gains
// float ([0] gold, [1] rune upgrades), checked at load (CheckObjectTemplate); a
// barrel lacking one logs it when it wakes and floats at its own position. The
// goblin comes from the run setup (dungeonBuilderStarter::SpawnGoblin) and does
// not count for the level's clear. Main thread only.

#include <array>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NotCopied.h"

namespace battle {

class BarrelScript : public platform::Component {
  public:
    // What the first bump gives for its draws.
    struct Loot {
        bool gold = false;
        bool runeUpgrades = false;
        bool goblin = false;
        bool operator==(const Loot&) const = default;
    };
    using Draw = std::function<int(int a, int b)>;
    // Gold with R(1, 101) <= chanceGold, then rune upgrades with R(0, 2) = 1;
    // without gold, a goblin with R(1, 101) <= 25. Draws in that order.
    static Loot Roll(int chanceGold, const Draw& draw);
    static constexpr int kGoblinChance = 25;

    std::array<platform::Ref<platform::GameObject>, 2> hitPoint;
    int gold = 0;
    int chanceGold = 28;  // percent
    int amount = 0;       // rune upgrades
    bool isOpen = false;
    platform::Ref<platform::GameObject> view;  // the picture that rocks when bumped

    void HitRuneUpg();
    // The first bump; nothing once open.
    void Open();
    std::string MissingPoints() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

  private:
    platform::NotCopied<float> rock_ = -1;  // seconds into the rocking; < 0 still
};

}  // namespace battle
