#pragma once
// What the bag knows of an item kind: its shape, stack limit and icon. One
// template per base id and per consumable, loaded with the content and also
// registered as the world pick-up "Prefab/" + base id. A grant points the
// template's `item` at the key it created last, so the grid finds the template
// by key (older levels of the same base id find theirs through the catalogue).

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Sprite;
}

namespace items {

enum class InventoryEnum {
    size1x1 = 0,
    size2x1 = 1,
    size2x2 = 2,
    size1x3 = 3,
    size1x2 = 4,
    size3x1 = 5,
    size3x2 = 6,
    size2x3 = 7,
};
inline constexpr int kShapeCount = 8;
struct ShapeSize {
    int w, h;  // cells
};
ShapeSize ShapeOf(InventoryEnum e);
// "size2x3" -> size2x3; false for an unknown name.
bool ShapeFromName(std::string_view name, InventoryEnum& out);

struct InventoryTemplate {
    std::string name;  // the base id (the template's object name)
    int limit = 99;    // units per stack
    std::string iconName;
    std::shared_ptr<platform::Sprite> icon;  // loaded with the content
    std::string item = "myItem";             // the key it stands for now
    InventoryEnum size = InventoryEnum::size1x1;
    int lvl = 0;
};

// The component of a world pick-up: the unit it gives when picked up.
class InventoryComponent : public platform::Component {
  public:
    InventoryComponent() = default;
    InventoryComponent(const InventoryComponent&) = default;
    std::shared_ptr<InventoryTemplate> data;
    std::string item;  // the key of this unit
};

}  // namespace items
