#pragma once
// Chests of the dungeon. An ordinary chest is scattered by the run setup and opens
// when the hero walks into it; the final chest is dropped when the level is clear:
// it falls from 10 units above the point where the last enemy died (the battle
// starter's SpawnChest instances it there and marks it with MakeFinal),
// and opens on contact only once it has landed. Either opens once; what it gives
// floats up over it and waits in the run totals (ItemList), except the final
// chest's gear and rune, which are granted at once.
//
// Calling rules:
// - The template carries the three `point` children where gains float ([0] rune
//   upgrades and gear names, [1] spare parts and runes, [2] potions and the final
//   rune upgrades); the scene checks them at load (CheckObjectTemplate). A chest
//   that lacks one logs it once when it wakes and floats at its own position.
// - The draws happen at Start in the order chance, chanceRune, chanceParts,
//   curRuneChance; the opening draws follow the order of the rolls below, so a
//   seeded run opens the same chests the same way.
// - The final chest's gear goes through `armorFinal` (the game flow's level
//   reward, ArmorFinal), unless the third rune is active: then a legendary piece of
//   a random kind. Without `armorFinal` no gear is granted (logged).
// Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/NotCopied.h"

namespace platform {
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace battle {

class ChestScript : public platform::Component {
  public:
    // What an ordinary chest gives for its rolls (each 1 to 100).
    struct Loot {
        bool potion = false;        // a health potion into the bag
        int spareParts = 0;         // 1 to 2
        int bonusRuneUpgrades = 0;  // 2 to 4, half of the times there are parts
        int runeUpgrades = 0;       // 1 to 3
        bool operator==(const Loot&) const = default;
    };
    // A draw R(a, b): a to b - 1.
    using Draw = std::function<int(int a, int b)>;
    // The ordinary chest's table: a potion for chance <= 30; spare parts (and, with
    // R(0, 2) = 1, R(2, 5) more rune upgrades) for chanceParts <= 40; R(1, 4) rune
    // upgrades for chanceParts > 30. Draws in that order.
    static Loot OrdinaryLoot(int chance, int chanceParts, const Draw& draw);
    // The final chest's rune: 0 "Rare Rune" up to 65, 1 "Epic Rune" 66 to 89,
    // 2 "Legendary Rune" from 90.
    static int RuneFor(int curRuneChance);
    static constexpr int kRuneChance = 23;   // a rune when chanceRune <= it
    static constexpr float kFallSpeed = 14;  // units a second
    static constexpr float kDropHeight = 10;
    static constexpr float kDepth = -2.9f;
    static constexpr float kLandedDepth = -2;
    static constexpr const char* kTemplate = "Prefab/Dungeon/Chest";

    // ---- fields ----
    std::string impactEffect;                       // template shown on opening
    std::shared_ptr<platform::Sprite> openChest;    // the open look
    std::shared_ptr<platform::Sprite> openFinal;    // the final chest's open look
    std::shared_ptr<platform::Sprite> closedFinal;  // the final chest's closed look
    bool isOpen = false;
    std::array<platform::Ref<platform::GameObject>, 3> point;
    platform::Ref<platform::GameObject> effect;       // an ordinary chest's glow
    platform::Ref<platform::GameObject> effectFinal;  // the final chest's glow
    platform::Ref<platform::GameObject> landingMark;  // the shadow where it will land
    bool finalChest = false;
    bool isGrounded = false;
    int lvlArmor = 0;
    int chance = 0, chanceRune = 0, curRuneChance = 0, chanceParts = 0;
    platform::Ref<platform::SpriteRenderer> _sprite;

    // Where the final chest lands: the last enemy to die writes it.
    static platform::Vec3 finalChestCoord;
    // The final chest's level reward (the game flow's ArmorFinal); set by the layer
    // that owns it.
    static std::function<void()> armorFinal;

    // Turns a chest instance that has not started yet into the final chest landing
    // at `landing` (which becomes finalChestCoord), for whoever instances it.
    // No sound. False when `chest` carries no ChestScript.
    static bool MakeFinal(platform::GameObject* chest, platform::Vec3 landing);

    // Opens the chest if it may open now (not open; a final chest only grounded).
    void ChestOpen();
    // Floats the name of the gear just granted (ProbabilityArmor::equipName) and clears it.
    void HitsArmorName();
    // "" when the template gave all three points.
    std::string MissingPoints() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerStay2D(platform::Collider2D* other) override;

  private:
    void OpenOrdinary();
    void OpenFinal();
    void Opened();
    platform::Vec3 At(int i) const;
    platform::NotCopied<float> pop_ = -1;  // seconds into the opening bounce; < 0 none
};

}  // namespace battle
