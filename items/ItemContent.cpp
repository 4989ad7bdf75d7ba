/*
 * Parses the content JSON into static lists and two index maps, and answers lookups from them.
 * Ensure loads the content file once, and LoadFromJson clears the lists and refills them in a
 * fixed order: rig, templates, records, capacity, merchants. The order matters because records are
 * linked to their templates by id and merchant stock is checked against the templates. A bad entry
 * is dropped alone, so one mistake does not lose the rest of the file.
 */
#include "items/ItemContent.h"

#include <set>

#include "core/JsonText.h"
#include "items/ItemWords.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace items {

std::vector<RigItem> ItemContent::itemColl;
std::vector<std::shared_ptr<InventoryTemplate>> ItemContent::templates;
std::vector<StoreItem> ItemContent::authored;
std::string ItemContent::storeName;
size_t ItemContent::capacity = 0;
std::vector<MerchantContent> ItemContent::merchants;
bool ItemContent::loaded_ = false;
std::unordered_map<std::string, size_t> ItemContent::templateIndex_;
std::unordered_map<std::string, int> ItemContent::rigIndex_;

namespace {

const platform::ClassState::Registrar kReset("items::ItemContent", [] {
    ItemContent::itemColl.clear();
    ItemContent::templates.clear();
    ItemContent::authored.clear();
    ItemContent::storeName.clear();
    ItemContent::capacity = 0;
    ItemContent::merchants.clear();
    // The index maps and the loaded flag are private, so they are reset through this call: empty
    // text makes LoadFromJson clear them and return early.
    ItemContent::LoadFromJson("");  // back to "not loaded"
});

constexpr size_t kMaxCapacity = 100000;
constexpr const char* kContentPath = "items/items";

using Json = nlohmann::json;

// A missing key and a value of another type both give "", so callers need a single emptiness test
// for required fields.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}
// Whole numbers within [lo, hi] only (a float like 1e30 must not reach an int cast).
bool IntValue(const Json& v, long lo, long hi, int& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // The negated range test also catches NaN, and it stops the evaluation before the cast to
    // long. 3.0 passes as 3, while 3.5 fails because it truncates to 3. On failure out keeps its
    // old value.
    if (!(d >= lo && d <= hi) || d != static_cast<double>(static_cast<long>(d))) return false;
    out = static_cast<int>(d);
    return true;
}
// A missing key fails just like a bad value, so callers with an optional field test contains
// first.
bool Int(const Json& j, const char* key, long lo, long hi, int& out) {
    auto it = j.find(key);
    return it != j.end() && IntValue(*it, lo, hi, out);
}
// A missing, non-numeric, negative or over-large stat becomes 0 without a log line, and the record
// is kept.
float Stat(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    double v = it->get<double>();
    return v >= 0 && v <= 1e6 ? static_cast<float>(v) : 0;
}

// The factory holds a weak pointer, so a registration left over from earlier content does not keep
// its template alive. Item and icon are read when the object is created, so it carries the key the
// template has at that moment. If the template is gone, the object still gets its
// InventoryComponent, but no data and no sprite.
void RegisterPickup(const std::shared_ptr<InventoryTemplate>& t) {
    std::weak_ptr<InventoryTemplate> weak = t;
    platform::Resources::RegisterTemplate("Prefab/" + t->name, [weak, name = t->name] {
        auto* g = platform::GameObject::Create(name);
        auto* c = g->AddComponent<InventoryComponent>();
        if (auto t = weak.lock()) {
            c->data = t;
            c->item = t->item;
            auto* r = g->AddComponent<platform::SpriteRenderer>();
            r->sprite = t->icon;
            r->sortingOrder = 5;
        }
        return g;
    });
}

// The name must differ from the main catalogue's and from earlier merchants', because lists are
// looked up by name and the first match wins. Templates must be loaded before this runs, or each
// stock entry would be skipped.
void ReadMerchant(const Json& e) {
    MerchantContent m;
    m.storeName = Str(e, "storeName");
    if (m.storeName.empty() || m.storeName == ItemContent::storeName ||
        ItemContent::Merchant(m.storeName)) {
        platform::log::Error("Items: skipping a merchant without a name of its own " +
                             e.dump().substr(0, 120));
        return;
    }
    if (auto share = e.find("sellShare"); share != e.end()) {
        // A value that is not a number becomes -1, which fails the range test below and ends in
        // the same log line, leaving the default share in place.
        double v = share->is_number() ? share->get<double>() : -1;
        if (v >= 0 && v <= 1)
            m.sellShare = static_cast<float>(v);
        else
            platform::log::Error("Items: merchant " + m.storeName +
                                 ": the sell share is not between 0 and 1; 0.25 taken");
    }
    if (auto ps = e.find("prices"); ps != e.end() && ps->is_object())
        for (auto it = ps->begin(); it != ps->end(); ++it) {
            int price = 0;
            if (IntValue(it.value(), 1, 100000000, price))
                m.prices[it.key()] = price;
            else
                platform::log::Error("Items: merchant " + m.storeName + ": no price for " +
                                     it.key().substr(0, 64));
        }
    if (auto st = e.find("stock"); st != e.end() && st->is_array())
        for (const Json& s : *st) {
            MerchantContent::Stock k;
            k.id = Str(s, "id");
            // Without a "lvl" the default of 1 stands. A bad one is marked -1 so that the test
            // below rejects it together with the other faults. The count has no such default and
            // must be given.
            if (s.contains("lvl") && !Int(s, "lvl", 1, 1000, k.lvl)) k.lvl = -1;
            if (k.id.empty() || k.lvl < 1 || !Int(s, "count", 1, 9999, k.count) ||
                !ItemContent::Template(k.id)) {
                platform::log::Error("Items: merchant " + m.storeName +
                                     ": skipping a stock entry " + s.dump().substr(0, 120));
                continue;
            }
            m.stock.push_back(std::move(k));
        }
    ItemContent::merchants.push_back(std::move(m));
}

}  // namespace

void ItemContent::Ensure() {
    if (loaded_) return;
    auto text = platform::Resources::Load<platform::TextAsset>(kContentPath);
    if (!text) {
        platform::log::Error("Items: no content file assets/items/items.json");
        loaded_ = true;  // do not retry every call
        return;
    }
    // LoadFromJson leaves the flag false when it fails. Setting it here keeps a broken file from
    // being parsed and logged again on each call.
    if (!LoadFromJson(text->text)) loaded_ = true;
}

// The lists are emptied before the text is looked at, so a failed load leaves no old entries
// behind. Pointers into itemColl or merchants from before the call are no longer valid after it.
bool ItemContent::LoadFromJson(std::string_view text) {
    loaded_ = false;
    itemColl.clear();
    templates.clear();
    authored.clear();
    templateIndex_.clear();
    rigIndex_.clear();
    merchants.clear();
    capacity = 0;
    if (text.empty()) return false;
    Json j = core::JsonText::Parse(text);
    if (j.is_discarded() || !j.is_object()) {
        platform::log::Error("Items: the content file is not a JSON object");
        return false;
    }
    storeName = Str(j, "storeName");
    // Stays 0 when the capacity is missing or out of range; the real value is settled once the
    // records are counted.
    int cap = 0;
    if (!Int(j, "capacity", 1, kMaxCapacity, cap))
        platform::log::Error(
            "Items: content capacity missing or out of range; using the authored count");

    if (auto rig = j.find("rig"); rig != j.end() && rig->is_array()) {
        for (const Json& e : *rig) {
            RigItem r;
            r.id = Str(e, "id");
            r.spriteId = Str(e, "sprite");
            if (r.id.empty() || !Int(e, "rarity", -2, 3, r.rarity) ||
                !Int(e, "type", 0, 99, r.type) || !Int(e, "class", 0, 99, r.classCode)) {
                platform::log::Error("Items: skipping a malformed rig entry " +
                                     e.dump().substr(0, 120));
                continue;
            }
            if (r.spriteId.empty()) r.spriteId = r.id;
            // The size before push_back is the position the entry is about to take. emplace keeps
            // an id that is already there, so a repeated id stays in the list but RigIndex gives
            // the first one.
            rigIndex_.emplace(r.id, static_cast<int>(itemColl.size()));
            itemColl.push_back(std::move(r));
        }
    }
    if (auto ts = j.find("templates"); ts != j.end() && ts->is_array()) {
        for (const Json& e : *ts) {
            auto t = std::make_shared<InventoryTemplate>();
            t->name = Str(e, "id");
            t->iconName = Str(e, "icon");
            // A missing limit means 99, while an invalid one becomes -1 and rejects the template.
            int limit = 99;
            if (e.contains("limit") && !Int(e, "limit", 1, 9999, limit)) limit = -1;
            if (t->name.empty() || limit < 1 || !ShapeFromName(Str(e, "shape"), t->size)) {
                platform::log::Error("Items: skipping a malformed template " +
                                     e.dump().substr(0, 120));
                continue;
            }
            t->limit = limit;
            if (!t->iconName.empty())
                t->icon = platform::Resources::Load<platform::Sprite>(t->iconName);
            templateIndex_.emplace(t->name, templates.size());
            templates.push_back(t);
        }
    }
    if (auto rs = j.find("records"); rs != j.end() && rs->is_array()) {
        for (const Json& e : *rs) {
            StoreItem s;
            std::string id = Str(e, "id");
            s.namepublic = Str(e, "name");
            if (id.empty() || s.namepublic.empty()) {
                platform::log::Error("Items: skipping a malformed record " +
                                     e.dump().substr(0, 120));
                continue;
            }
            auto c = e.find("consumable");
            bool consumable = c != e.end() && c->is_boolean() && c->get<bool>();
            // Gear is stored under its level-1 key, such as "Fang[1]", and a consumable under its
            // bare id. The catalogue relies on this difference to decide whether a stocked item is
            // scaled.
            s.name = consumable ? id : ItemKey(id, 1);
            s.lvl = 1;
            s.description = Str(e, "description");
            s.type = Str(e, "type");
            s.subtype = Str(e, "subtype");
            s.damage = Stat(e, "damage");
            s.def = Stat(e, "def");
            s.agility = Stat(e, "agility");
            s.intellect = Stat(e, "intellect");
            s.template_ = Template(id);
            // The template starts out with the level-1 key or bare id; a later grant replaces it
            // with the key granted.
            if (s.template_) s.template_->item = s.name;
            authored.push_back(std::move(s));
        }
    }
    capacity = cap > 0 ? static_cast<size_t>(cap) : authored.size();
    // Each authored record needs a slot, so a capacity of 5 with 8 records is raised to 8.
    if (capacity < authored.size()) capacity = authored.size();
    // Every rarity and slot needs an entry, or loot rolls for it find nothing.
    for (int rarity : {kCommon, kRare, kEpic, kLegendary})
        for (const char* word : {"Helmet", "Armor", "Shield", "Sword", "Bow"}) {
            // The optional is read without a test because these five words are all in the slot
            // table. A word added here needs an entry there first.
            auto slot = *SlotByWord(word);
            bool any = false;
            for (const RigItem& r : itemColl)
                any = any || (r.rarity == rarity && r.type == slot.typeCode &&
                              (slot.typeCode != kTypeWeapon || r.classCode == slot.classCode));
            if (!any)
                platform::log::Error(std::string("Items: no ") + RarityByCode(rarity)->word + " " +
                                     word + " in the rig's item list");
        }
    if (auto ms = j.find("merchants"); ms != j.end() && ms->is_array())
        for (const Json& e : *ms) ReadMerchant(e);
    for (auto& t : templates) RegisterPickup(t);
    loaded_ = true;
    return true;
}

const MerchantContent* ItemContent::Merchant(std::string_view storeName) {
    for (const MerchantContent& m : merchants)
        if (m.storeName == storeName) return &m;
    return nullptr;
}

// The map holds positions, not pointers, so it stays right only while templates is appended to in
// step with it and both are cleared together.
std::shared_ptr<InventoryTemplate> ItemContent::Template(std::string_view baseId) {
    auto it = templateIndex_.find(std::string(baseId));
    return it == templateIndex_.end() ? nullptr : templates[it->second];
}

// Searches the list because item changes with each grant, which an index would have to follow. A
// template matches just its current key: after a grant of "Fang[3]" it no longer answers to
// "Fang[1]".
std::shared_ptr<InventoryTemplate> ItemContent::TemplateForKey(std::string_view key) {
    for (auto& t : templates)
        if (t->item == key) return t;
    return nullptr;
}

int ItemContent::RigIndex(std::string_view id) {
    auto it = rigIndex_.find(std::string(id));
    return it == rigIndex_.end() ? -1 : it->second;
}

// Accepts the -1 of a failed RigIndex and returns nullptr, so the two calls can be chained.
const RigItem* ItemContent::RigAt(int position) {
    return position >= 0 && position < static_cast<int>(itemColl.size()) ? &itemColl[position]
                                                                         : nullptr;
}

// Rarity codes -2 and 0 pass the loader but have no entry in the rarity table, so such items give
// "" as well.
std::string ItemContent::RarityOf(std::string_view baseId) {
    const RigItem* r = RigAt(RigIndex(baseId));
    if (!r) return "";
    auto info = RarityByCode(r->rarity);
    return info ? info->word : "";
}

}  // namespace items
