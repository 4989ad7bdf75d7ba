#pragma once
// The ability of each dungeon level's boss: a damage kind it resists and by how
// many percent. Authored data (assets/levels/bosses.json, written by
// tools/level_data.py): entry L is the boss of level L.
//
// Reading is bounded: a level past the table repeats the table's last `repeat`
// entries (level N + k reads as level N - repeat + k, wrapped), a level below 1,
// an empty table or a bad file give a boss without ability. Nothing reads past
// the end. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace hub {

struct BossTypeItem {
    int id = -1;    // 0 magic, 1 physical, 2 poison damage resistance; others: no ability
    int value = 0;  // percent
    bool operator==(const BossTypeItem&) const = default;
};

class BossTypeData {
  public:
    static constexpr const char* kAsset = "levels/bosses";

    std::vector<BossTypeItem> item;  // by level; entry 0 stands for no level
    int repeat = 1;                  // entries at the end repeated past the table

    // The boss of a level, within the table's bounds as above.
    BossTypeItem For(int level) const;
    // The highest level the table itself holds (0 for an empty one).
    int LastLevel() const { return item.empty() ? 0 : static_cast<int>(item.size()) - 1; }

    // Reads the JSON form {"repeat": n, "item": [{"id": i, "value": v} ...]}.
    // False with the reason in `error` for text that is not such a table; entries
    // out of range (value outside 0 to 100) make it fail too.
    static bool FromJson(std::string_view text, BossTypeData& out, std::string& error);
    // The shipped table, read once; empty (logged) when the asset is missing or bad.
    static const BossTypeData& Shipped();
};

}  // namespace hub
