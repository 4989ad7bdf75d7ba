#pragma once
// The shared icons: coin, health potion and spare parts for floating rewards,
// the empty-slot pictures of the equipment panel, the three runes and the
// rune-upgrade currency. Loaded by name on first use; an icon word of a
// floating reward ("coin", "Helmet", "Rune1" ...) picks one.

#include <memory>
#include <string_view>

namespace platform {
class Sprite;
}

namespace items {

class SpriteCollector {
  public:
    // [0] coin, [1] health potion, [2] spare parts.
    static std::shared_ptr<platform::Sprite> Hit(int i);
    // [0] helmet, [1] armour, [2] shield, [3] weapon: empty slots and loot icons.
    static std::shared_ptr<platform::Sprite> Equip(int i);
    // [0] rare, [1] epic, [2] legendary rune.
    static std::shared_ptr<platform::Sprite> Rune(int i);
    static std::shared_ptr<platform::Sprite> RuneUpgrade();
    // The legendary essence currency.
    static std::shared_ptr<platform::Sprite> Essence();
    // The upgrade panel's empty socket, before a piece is appointed.
    static std::shared_ptr<platform::Sprite> Plus();
    // The icon of a floating reward's word; nullptr for an unknown word.
    static std::shared_ptr<platform::Sprite> ForWord(std::string_view word);
};

}  // namespace items
