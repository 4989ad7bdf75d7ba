/*
 * Keeps the item records in a slot vector, with two hash indexes that map a full name and a
 * level-1 base id to the lowest slot holding it. Set is the one way to change a record after Init:
 * it takes the old record out of the indexes, writes the new one and indexes that. A cursor
 * remembers where the search for a free slot may begin.
 */
#include "items/StoreData.h"

#include <algorithm>

namespace items {

namespace {
// The level-1 lookup always cuts 3 characters: it only looks for "[1]" records.
bool LevelOneBase(const StoreItem& it, std::string& base) {
    if (it.lvl != 1 || it.name.size() < 3) return false;
    // "Helm[1]" gives "Helm"; the suffix is cut by length and its text is not checked.
    base = it.name.substr(0, it.name.size() - 3);
    return true;
}
}  // namespace

void StoreData::Init(std::vector<StoreItem> authored, size_t capacity) {
    items_ = std::move(authored);
    if (items_.size() < capacity) items_.resize(capacity);
    byName_.clear();
    levelOne_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) Index(i);
    firstFree_ = 0;
}

void StoreData::Index(int slot) {
    const StoreItem& it = items_[slot];
    if (!it.name.empty()) {
        auto [pos, added] = byName_.emplace(it.name, slot);
        // Init indexes upwards, so the first slot stays. Set can write a lower one: with the name
        // at slot 7, writing it to slot 3 moves the entry to 3.
        if (!added && pos->second > slot) pos->second = slot;
    }
    std::string base;
    if (LevelOneBase(it, base)) {
        auto [pos, added] = levelOne_.emplace(base, slot);
        if (!added && pos->second > slot) pos->second = slot;
    }
}

void StoreData::Unindex(int slot) {
    const StoreItem old = items_[slot];
    auto rescan = [&](std::unordered_map<std::string, int>& index, const std::string& key,
                      auto matches) {
        auto pos = index.find(key);
        // If the entry points to another slot, removing this one changes nothing. Otherwise the
        // upward scan finds the next lowest match.
        if (pos == index.end() || pos->second != slot) return;
        index.erase(pos);
        // Another slot may carry the same name (only restored data can do that).
        for (int i = 0; i < static_cast<int>(items_.size()); ++i)
            if (i != slot && matches(items_[i])) {
                index.emplace(key, i);
                return;
            }
    };
    if (!old.name.empty())
        rescan(byName_, old.name, [&](const StoreItem& o) { return o.name == old.name; });
    std::string base;
    if (LevelOneBase(old, base))
        rescan(levelOne_, base, [&](const StoreItem& o) {
            std::string b;
            return LevelOneBase(o, b) && b == base;
        });
}

void StoreData::Set(size_t slot, StoreItem item) {
    if (slot >= items_.size()) return;
    const int s = static_cast<int>(slot);
    // Must run before the write, as it reads the old name and level from the slot.
    Unindex(s);
    items_[slot] = std::move(item);
    Index(s);
    if (items_[slot].IsFree()) firstFree_ = std::min(firstFree_, s);
}

int StoreData::Find(std::string_view key) const {
    auto it = byName_.find(std::string(key));
    return it == byName_.end() ? -1 : it->second;
}

int StoreData::FindLevelOne(std::string_view baseId) const {
    auto it = levelOne_.find(std::string(baseId));
    return it == levelOne_.end() ? -1 : it->second;
}

int StoreData::FirstFree() const {
    // Slots passed here are in use, so later calls need not look at them again; Set moves the
    // cursor back when it frees a lower slot.
    while (firstFree_ < static_cast<int>(items_.size()) && !items_[firstFree_].IsFree())
        ++firstFree_;
    return firstFree_ < static_cast<int>(items_.size()) ? firstFree_ : -1;
}

size_t StoreData::UsedCount() const {
    return static_cast<size_t>(std::count_if(items_.begin(), items_.end(),
                                             [](const StoreItem& i) { return !i.IsFree(); }));
}

}  // namespace items
