#pragma once
// Where units go that the bag cannot take (a full stack, no free cell) or that
// the player drops out of it: the ground at the scene's drop point. The units
// lie there, shown in the bag panel's ground tray, until the player picks them
// up again; they are kept with the bag's stored record, so a full bag never
// loses a reward, whichever scene granted it.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace items {

class InventoryDrop {
  public:
    struct Unit {
        std::string item;
        int count = 0;
    };
    // The units on the ground, oldest first; the same key lies in one entry.
    static std::vector<Unit> ground;

    // Puts count units of the key on the ground; nothing for count <= 0 or an empty key.
    static void DropItem(std::string_view item, int count);
    // Tries to put the entry back into the bag; false (and an alert) when it still
    // does not fit. What fits goes in; the rest stays on the ground.
    static bool PickUp(size_t index);
    static int CountOnGround(std::string_view item);
};

}  // namespace items
