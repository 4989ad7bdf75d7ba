/*
 * Maps small indexes and reward words to resource names and loads the sprite behind each. The
 * indexed getters share Pick, which turns an index outside its table into nullptr, and ForWord
 * translates a word into a call of one of the other getters.
 */
#include "items/SpriteCollector.h"

#include <string>

#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace items {

namespace {
std::shared_ptr<platform::Sprite> Load(const char* name) {
    return platform::Resources::Load<platform::Sprite>(name);
}
// N is deduced from the table, so the bound follows when a name is added.
template <size_t N>
std::shared_ptr<platform::Sprite> Pick(const char* const (&names)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? Load(names[i]) : nullptr;
}
}  // namespace

std::shared_ptr<platform::Sprite> SpriteCollector::Hit(int i) {
    static const char* const kNames[] = {"Objects/Coin0", "Items/HealthPotion", "Items/SpareParts"};
    return Pick(kNames, i);
}

std::shared_ptr<platform::Sprite> SpriteCollector::Equip(int i) {
    static const char* const kNames[] = {"Items/SlotHelmet", "Items/SlotArmor", "Items/SlotShield",
                                         "Items/SlotWeapon"};
    return Pick(kNames, i);
}

std::shared_ptr<platform::Sprite> SpriteCollector::Rune(int i) {
    // The order matches the rune ids that Shop::OnBuyRune passes in.
    static const char* const kNames[] = {"Items/Rune0", "Items/Rune1", "Items/Rune2"};
    return Pick(kNames, i);
}

std::shared_ptr<platform::Sprite> SpriteCollector::RuneUpgrade() {
    return Load("Items/RuneUpgrade");
}

std::shared_ptr<platform::Sprite> SpriteCollector::Essence() {
    return Load("Items/Essence");
}

std::shared_ptr<platform::Sprite> SpriteCollector::Plus() {
    return Load("Items/UpgradeSocket");
}

std::shared_ptr<platform::Sprite> SpriteCollector::ForWord(std::string_view w) {
    if (w == "coin") return Hit(0);
    if (w == "healthPotion") return Hit(1);
    if (w == "spareParts") return Hit(2);
    // Same order as the names in Equip, because the position found here is passed on as its index.
    static const char* const kEquip[] = {"Helmet", "Armor", "Shield", "Weapon"};
    for (int i = 0; i < 4; ++i)
        if (w == kEquip[i]) return Equip(i);
    // "Rune1" gives Rune(1), while "Rune3" matches nothing and ends as nullptr. "RuneUpgrade"
    // equals none of the three and reaches its own test below.
    for (int i = 0; i < 3; ++i)
        if (w == "Rune" + std::to_string(i)) return Rune(i);
    if (w == "RuneUpgrade") return RuneUpgrade();
    return nullptr;
}

}  // namespace items
