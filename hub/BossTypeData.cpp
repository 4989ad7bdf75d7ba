/*
 * Parses a boss table from JSON, keeps the shipped one in a process-wide slot and maps levels onto
 * its entries. Shipped() fills the slot on first use through FromJson(). The registered reset
 * empties it, which ends the life of references handed out earlier and makes the next call load
 * again.
 */
#include "hub/BossTypeData.h"

#include <algorithm>
#include <memory>

#include "core/JsonText.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace hub {

namespace {

std::unique_ptr<BossTypeData>& ShippedSlot() {
    static std::unique_ptr<BossTypeData> data;
    return data;
}

const platform::ClassState::Registrar kReset("BossTypeData", [] { ShippedSlot().reset(); });

// Compares as long long before narrowing to int, and leaves `out` alone on failure. A float such
// as 20.0 is refused too.
bool IntIn(const nlohmann::json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

BossTypeItem BossTypeData::For(int level) const {
    if (level < 1 || item.empty()) return {};
    const int last = LastLevel();
    if (level <= last) return item[static_cast<size_t>(level)];
    // Past the table: its last block again and again.
    const int block = std::max(1, std::min(repeat, last));
    // With last 10 and repeat 3, first is 8: level 11 reads entry 8 and level 13 entry 10. A table
    // holding only entry 0 has its block raised to 1, which keeps the modulo from dividing by
    // zero.
    const int first = last - block + 1;  // the block is levels first .. last
    const long long into = (static_cast<long long>(level) - first) % block;
    return item[static_cast<size_t>(first + into)];
}

bool BossTypeData::FromJson(std::string_view text, BossTypeData& out, std::string& error) {
    const nlohmann::json j = core::JsonText::Parse(text);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled locally and moved out at the end, so a failed read leaves the caller's table as it
    // was.
    BossTypeData d;
    if (!IntIn(j, "repeat", 1, 100000, d.repeat)) {
        error = "\"repeat\" must be a whole number of at least 1";
        return false;
    }
    auto items = j.find("item");
    if (items == j.end() || !items->is_array()) {
        error = "\"item\" must be a list";
        return false;
    }
    for (size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& e = (*items)[i];
        BossTypeItem b;
        if (!e.is_object() || !IntIn(e, "id", -1000, 1000, b.id) ||
            !IntIn(e, "value", 0, 100, b.value)) {
            error = "entry " + std::to_string(i) +
                    " needs a whole \"id\" and a \"value\" from 0 to 100";
            return false;
        }
        d.item.push_back(b);
    }
    out = std::move(d);
    return true;
}

const BossTypeData& BossTypeData::Shipped() {
    auto& slot = ShippedSlot();
    if (slot) return *slot;
    // The slot is set before loading, so a failed load is kept as an empty table and logged once,
    // not on each call.
    slot = std::make_unique<BossTypeData>();
    auto text = platform::Resources::Load<platform::TextAsset>(kAsset);
    std::string error;
    if (!text)
        platform::log::Error(
            "Boss data: no file assets/levels/bosses.json; bosses have no ability");
    else if (!FromJson(text->text, *slot, error))
        platform::log::Error("Boss data: assets/levels/bosses.json: " + error +
                             "; bosses have no ability");
    return *slot;
}

}  // namespace hub
