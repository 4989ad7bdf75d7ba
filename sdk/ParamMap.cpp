/*
 * Keeps string parameters in insertion order in a vector that is searched linearly.
 */
#include "sdk/ParamMap.h"

#include <algorithm>

namespace sdk {

void ParamMap::Put(std::string_view key, std::optional<std::string> value) {
    if (key.empty()) return;
    auto it =
        std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.first == key; });
    if (!value) {
        if (it != items_.end()) items_.erase(it);
        return;
    }
    // To replace a value, put none for the key first; the new pair then goes to the end.
    if (it != items_.end()) throw DuplicateKey(std::string(key));
    items_.emplace_back(std::string(key), std::move(*value));
}

// The pointer is valid only until Put next changes the map.
const std::string* ParamMap::Find(std::string_view key) const {
    for (const auto& [k, v] : items_)
        if (k == key) return &v;
    return nullptr;
}

void ParamMap::AppendTo(nlohmann::ordered_json& object) const {
    for (const auto& [k, v] : items_) object[k] = v;
}

}  // namespace sdk
