/*
 * Changes a bag of item stacks and its money, stores both as JSON, and runs the panel on which
 * icons are dragged, sorted and dropped. Item operations reach the grid through bag(), which loads
 * the stored state on first use, and then call Changed() so that the hooks and the panel redraw. A
 * load fills the icon list, lets the grid pack it and sends what does not fit to the ground. On
 * the panel, hand_ holds the dragged icon or ground unit and isDrop marks the open drop dialog;
 * Sort() does nothing until both are over.
 */
#include "items/Inventory.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameGPS.h"
#include "core/JsonText.h"
#include "core/SceneNames.h"
#include "items/GearUpgrade.h"
#include "items/InventoryDrop.h"
#include "items/InventoryShop.h"
#include "items/InventoryTemplate.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "presentation/SoundManager.h"
#include "presentation/UIScript.h"

namespace items {

platform::Ref<Inventory> Inventory::internal;
bool Inventory::Active = false;
int Inventory::Money = Inventory::kStartMoney;
int Inventory::MoneyLimit = Inventory::kMoneyLimit;
std::vector<std::function<void()>> Inventory::onChanged;
bool Inventory::loaded_ = false;
bool Inventory::hooked_ = false;

namespace {

// A function-local static is built on the first call, so it does not depend on the initialisation
// order of other globals. Calling this instead of bag() starts no load, which the loading, saving
// and reset code relies on.
BagGrid& Grid() {
    static BagGrid grid(true);
    return grid;
}

// The order matters: internal is cleared before FromJson(""), which would otherwise take the money
// limit from the old panel. FromJson("") leaves Money alone, so that is set here. Resetting the
// hook flag lets the next EnsureLoaded() register the save hook again.
const platform::ClassState::Registrar kReset("items::Inventory", [] {
    Inventory::internal = nullptr;
    Inventory::Active = false;
    Inventory::Money = Inventory::kStartMoney;
    Inventory::MoneyLimit = Inventory::kMoneyLimit;
    Inventory::onChanged.clear();
    Grid().Clear();
    Inventory::FromJson("");  // and "not loaded"
    Inventory::ResetHook();
});

using Json = nlohmann::json;
using core::GameGPS;

constexpr int kCellUnits = 72;  // a cell's side on the panel, canvas units
// Largest stack count accepted from stored text; an entry above it is skipped. It is a double
// because WholeNumber compares before it converts.
constexpr double kMaxCounter = 1000000;

// The bracket opened before the key is not closed here, so the rest has to begin with " ]".
void Log(std::string_view key, std::string_view rest) {
    platform::log::Warn(std::string(Inventory::kName) + " --> item: [ " + std::string(key) +
                        std::string(rest));
}

// A whole number in [lo, hi]; anything else (text, 1.5, 1e300) is no number.
bool WholeNumber(const Json& j, double lo, double hi, long long& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    // The negated form also rejects NaN, for which both comparisons are false. Testing the range
    // first keeps the cast within what long long can hold. With bounds 1 and 1000000, 3.0 passes
    // as 3, while 0 and 2.5 are refused.
    if (!(v >= lo && v <= hi) || std::floor(v) != v) return false;
    out = static_cast<long long>(v);
    return true;
}

// A member that is a string, else "" (value() would throw on another type).
std::string StringField(const Json& e, const char* key) {
    if (!e.is_object()) return "";
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : "";
}

// A stored key needs both a catalogue record and a template; with just one of them its entry is
// skipped at load.
bool Known(std::string_view key) {
    return ItemCatalogue::Record(key) != nullptr && Inventory::TemplateOf(key) != nullptr;
}

// Drops what the bag could not take, with the grid's log words.
void DropWithLog(std::string_view key, int count, BagGrid::AddResult why) {
    if (why == BagGrid::AddResult::OverLimit)
        Log(key, " ] count: [ " + std::to_string(count) +
                     " ] | Предмет(ы) добавить невозможно! Превышен лимит для данного типа.");
    else
        Log(key, " ] count: [ " + std::to_string(count) +
                     " ] | Предмет(ы) добавить невозможно! В инвентаре нет места!");
    // DropItem does not save, so that is left to the caller; AddItem does it after this returns.
    InventoryDrop::DropItem(key, count);
    Inventory::Alert(Inventory::kBagFullAlert);
}

}  // namespace

// The load itself may call back into this method. EnsureLoaded() sets its flag first, so such a
// call gets the grid as it stands instead of starting a second load.
BagGrid& Inventory::bag() {
    EnsureLoaded();
    return Grid();
}

std::shared_ptr<InventoryTemplate> Inventory::TemplateOf(std::string_view key) {
    if (auto t = ItemContent::TemplateForKey(key)) return t;
    // Older levels: the record's level gives the suffix to cut (3 when there is none).
    const StoreItem* r = ItemCatalogue::Record(key);
    return ItemContent::Template(BaseId(key, r ? r->lvl : 1));
}

bool Inventory::TryAdd(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return false;
    auto t = TemplateOf(item);
    if (!t) return false;
    // The template supplies the shape and the stack limit. Success is not saved here: PickUp calls
    // this once per unit and saves once after its loop.
    auto r = bag().AddQuickly(item, t->size, t->limit, count);
    if (r == BagGrid::AddResult::Stacked || r == BagGrid::AddResult::Placed) {
        Changed();
        return true;
    }
    return false;
}

void Inventory::AddItem(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return;
    auto t = ItemContent::TemplateForKey(item);
    if (!t) t = TemplateOf(item);
    if (!t) {
        Log(item, " ] | Предмет(ы) добавить невозможно! Запрашиваемого предмета не существует!");
        return;
    }
    auto r = bag().AddQuickly(item, t->size, t->limit, count);
    // On a refusal the full requested count goes to the ground: if 10 were asked for, 10 are
    // dropped. This relies on AddQuickly having added none of them.
    if (r == BagGrid::AddResult::OverLimit || r == BagGrid::AddResult::NoSpace)
        DropWithLog(item, count, r);
    Changed();
    SaveStore();
}

void Inventory::UseItem(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return;
    if (!bag().Use(item, count))
        Log(item,
            " ] | Предмет(ы) использовать невозможно! Запрашиваемого предмета не существует!");
    Changed();
    SaveStore();  // a failed use saves as well
}

// Unlike UseItem, this does not save; a caller that needs the removal stored must call
// SaveStore().
void Inventory::RemoveItem(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return;
    if (!bag().Remove(item, count))
        Log(item,
            " ] | Предмет(ы) использовать невозможно! Запрашиваемого предмета не существует!");
    Changed();
}

int Inventory::CountItem(std::string_view item) {
    return bag().Count(item);
}

bool Inventory::CheckItem(std::string_view item) {
    return bag().Check(item);
}

void Inventory::AdjustMoney(long long value) {
    // The sum is formed in 64 bits so that a result outside the int range is clamped rather than
    // wrapped. With Money at 10000, a value of -15000 gives 0, so a caller must check beforehand
    // whether a price can be paid.
    long long m = static_cast<long long>(Money) + value;
    Money = static_cast<int>(std::clamp<long long>(m, 0, MoneyLimit));
    Changed();
}

void Inventory::Focus(std::string_view item) {
    if (auto shop = InventoryShop::internal) shop->ItemInfo(item);
}

void Inventory::Alert(const std::string& text) {
    presentation::UIScript::TextAllert(text);
}

void Inventory::Changed() {
    // The list is copied because a hook may add to or clear onChanged while it runs, which would
    // invalidate the loop's iterators.
    auto hooks = onChanged;
    for (auto& h : hooks)
        if (h) h();
    if (internal && internal->redraw) internal->redraw();
}

void Inventory::SaveStore() {
    GameGPS::Save();
}

// ---- persistence ----

std::string Inventory::ToJson() {
    // Reads the grid without starting a load; SaveInternal has already made sure that one has run.
    const BagGrid& g = Grid();
    Json j;
    Json icons = Json::array();
    for (const InventoryIcon& i : g.icons()) {
        // The shape's size in cells gives the centre written below. An icon at x 2 that is 1 wide
        // is centred at (2 + 0.5) * 72 = 180; one at y 0 that is 2 high gets -72, as y is negated.
        ShapeSize s = ShapeOf(i.size);
        Json e;
        e["Item"] = i.item;
        e["Size"] = static_cast<int>(i.size);
        e["Counter"] = i.counter;
        // The icon's centre on the panel; provisional, every show re-packs.
        e["Position"] = {{"x", (i.x + s.w / 2.0) * kCellUnits},
                         {"y", -(i.y + s.h / 2.0) * kCellUnits}};
        icons.push_back(std::move(e));
    }
    j["items"] = std::move(icons);
    Json field = Json::array();
    for (const InventoryCells& c : g.cells()) field.push_back(c.item);
    j["Field"] = std::move(field);
    // Written as text, and FromJson accepts nothing but a string here, so the two must change
    // together.
    j["Money"] = std::to_string(Money);
    if (!InventoryDrop::ground.empty()) {
        Json dropped = Json::array();
        for (const auto& u : InventoryDrop::ground)
            dropped.push_back({{"Item", u.item}, {"Counter", u.count}, {"Scene", u.scene}});
        j["Dropped"] = std::move(dropped);
    }
    // Invalid UTF-8 in a string is replaced; the default handler would throw in the middle of a
    // save.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Empty text clears the grid and the ground, leaves Money as it is and keeps loaded_ false. Text
// that is not a JSON object gives an empty bag with the starting money. Otherwise entries are
// judged one by one, so a bad one is left out while the others still load, and the result becomes
// false.
bool Inventory::FromJson(std::string_view text) {
    BagGrid& g = Grid();
    g.Clear();
    InventoryDrop::ground.clear();
    loaded_ = false;
    // Set before the money is read, because the amount is clamped to this limit.
    MoneyLimit = internal ? internal->moneyLimit : kMoneyLimit;
    if (text.empty()) return true;
    // Set before parsing: DropItem at the end calls Changed(), and a hook asking for bag() would
    // otherwise start another load inside this one.
    loaded_ = true;
    Json j = core::JsonText::Parse(text);
    if (j.is_discarded() || !j.is_object()) {
        platform::log::Error(std::string(kName) + ": the stored bag is not readable");
        Money = internal ? internal->money : kStartMoney;
        return false;
    }
    bool clean = true;
    auto bad = [&](const std::string& what) {
        platform::log::Error(std::string(kName) + ": stored bag: " + what);
        clean = false;
    };
    Money = 0;
    if (auto m = j.find("Money"); m != j.end() && m->is_string()) {
        long long v = 0;
        const std::string& s = m->get_ref<const std::string&>();
        // At most 18 characters keeps std::stoll in range, so it cannot throw. A lone "-" leaves
        // no characters to test and would pass, hence the separate check. "-5" parses and is then
        // clamped to 0; "12a" is reported and counts as 0.
        bool digits = !s.empty() && s.size() <= 18 &&
                      std::all_of(s.begin() + (s[0] == '-' ? 1 : 0), s.end(),
                                  [](char c) { return c >= '0' && c <= '9'; }) &&
                      s != "-";
        if (digits) v = std::stoll(s);
        if (!digits) bad("the money \"" + s.substr(0, 32) + "\" is no number; 0 taken");
        Money = static_cast<int>(std::clamp<long long>(v, 0, MoneyLimit));
    } else {
        bad("no money");
    }
    if (auto items = j.find("items"); items != j.end() && items->is_array()) {
        for (const Json& e : *items) {
            long long size = -1, counter = 0;
            std::string key = StringField(e, "Item");
            // The order of the tests matters: operator[] on a const object requires the key to
            // exist, so contains() comes first. Size must be a valid shape index because it is
            // cast to the enum below.
            if (!e.is_object() || key.empty() || !e.contains("Size") ||
                !WholeNumber(e["Size"], 0, kShapeCount - 1, size) || !e.contains("Counter") ||
                !WholeNumber(e["Counter"], 1, kMaxCounter, counter)) {
                bad("an entry with impossible values was skipped: " + e.dump().substr(0, 100));
                continue;
            }
            if (!Known(key)) {
                bad("\"" + key.substr(0, 64) + "\" names no item; skipped");
                continue;
            }
            // No cell is assigned here; the Sort() at the end places the icon. A count above the
            // template's limit is kept as stored.
            InventoryIcon icon;
            icon.id = g.NewId();
            icon.item = key;
            icon.size = static_cast<InventoryEnum>(size);
            icon.counter = static_cast<int>(counter);
            g.icons().push_back(std::move(icon));
        }
    } else if (j.contains("items")) {
        bad("the item list is not a list");
    }
    // The contents of this list are not read. A mismatch just makes the result false, and
    // LoadFromStore then keeps the text aside.
    if (auto f = j.find("Field"); f == j.end() || !f->is_array() || f->size() != g.cells().size())
        bad("the cell list is missing or of the wrong length");
    if (auto d = j.find("Dropped"); d != j.end() && d->is_array()) {
        for (const Json& e : *d) {
            long long counter = 0;
            std::string key = StringField(e, "Item");
            if (key.empty() || !e.contains("Counter") ||
                !WholeNumber(e["Counter"], 1, kMaxCounter, counter) || !Known(key)) {
                bad("a dropped entry was skipped: " + e.dump().substr(0, 100));
                continue;
            }
            // Where it lies; a scene that keeps no ground (or an older record) means the hub.
            std::string scene = StringField(e, "Scene");
            if (scene != core::kBattleScene) scene = core::kHubScene;
            bool merged = false;
            for (auto& u : InventoryDrop::ground)
                if (u.item == key && u.scene == scene && u.count + counter <= kMaxCounter) {
                    u.count += static_cast<int>(counter);
                    merged = true;
                }
            if (!merged) InventoryDrop::ground.push_back({key, static_cast<int>(counter), scene});
        }
    }
    // The saved cells are only where the icons were last drawn; the bag is
    // packed in the saved order, as every showing does. What no longer fits
    // lies on the ground rather than being lost.
    for (InventoryIcon& left : g.Sort()) InventoryDrop::DropItem(left.item, left.counter);
    return clean;
}

// Tries "Inventory.corrupt", then "Inventory.corrupt.2", "Inventory.corrupt.3" and so on, until a
// name is free or already holds this text. Meeting the same broken text again therefore adds no
// further copy.
void Inventory::KeepAside(const std::string& text) {
    std::string key = kCorruptKey;
    for (int n = 2; GameGPS::HasKey(key); ++n) {
        if (GameGPS::GetString(key) == text) return;  // this text is kept already
        key = std::string(kCorruptKey) + "." + std::to_string(n);
    }
    GameGPS::SetString(key, text);
    platform::log::Error(std::string(kName) + ": the unreadable stored bag is kept under \"" + key +
                         "\"");
}

void Inventory::LoadFromStore() {
    if (!GameGPS::HasKey(kStoreKey)) {
        // This leaves loaded_ false and Money untouched, so both have to be set after it.
        FromJson("");
        loaded_ = true;
        Money = internal ? internal->money : kStartMoney;
        MoneyLimit = internal ? internal->moneyLimit : kMoneyLimit;
        return;
    }
    std::string text = GameGPS::GetString(kStoreKey);
    if (!FromJson(text)) KeepAside(text);
    // Needed when the stored text is empty: FromJson then returns early with loaded_ false, and
    // SaveInternal would refuse to write.
    loaded_ = true;
}

void Inventory::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;  // before the load: it asks the catalogue, which may ask back
    ItemCatalogue::LoadItems();
    // Has its own flag because FromJson("") can turn loaded_ back to false; registering twice
    // would run SaveInternal twice per save.
    if (!hooked_) {
        hooked_ = true;
        GameGPS::onSaved.push_back(&Inventory::SaveInternal);
    }
    LoadFromStore();
}

void Inventory::SaveInternal() {
    if (!loaded_) return;  // nothing read yet: never write an empty bag over a stored one
    GameGPS::SetString(kStoreKey, ToJson());
}

// ---- the panel ----

void Inventory::Awake() {
    // Set before EnsureLoaded(), so that a first load takes its starting money and limit from this
    // panel. If the bag is loaded already, Money stays as it is.
    internal = platform::Ref<Inventory>(this);
    MoneyLimit = moneyLimit;
    EnsureLoaded();
    Active = false;
    if (inventory) inventory->SetActive(false);
    if (PersEquip) PersEquip->SetActive(false);
}

void Inventory::Update() {
    if (isDrop || key == platform::KeyCode::None || !platform::Input::GetKeyDown(key)) return;
    if (Active)
        Hide();
    else
        Show(false);
}

void Inventory::OnDestroy() {
    // A newer panel may have put itself here before this one is destroyed; its reference must
    // survive.
    if (internal.get() == this) internal = nullptr;
}

void Inventory::Sort() {
    // A lifted icon is still in the icon list, so packing now would give it cells while it is in
    // the hand.
    if (isDrop || hand_.active) return;
    for (InventoryIcon& left : Grid().Sort()) InventoryDrop::DropItem(left.item, left.counter);
    Changed();
}

void Inventory::ResetInv() {
    if (Grid().icons().empty() || hand_.active) return;
    // The stack does not go to the ground, and nothing is saved here.
    Grid().RemoveAt(0);
    Changed();
}

void Inventory::Show(bool isUpgrade) {
    Active = true;
    Sort();
    if (inventory) inventory->SetActive(true);
    if (PersEquip) PersEquip->SetActive(!isUpgrade);
    if (overlapBG) overlapBG->SetActive(true);
    presentation::UIScript::isNotifInventory = false;
    if (!isUpgrade) presentation::SoundManager::Play(presentation::Sound::OpenInv);
    Changed();
}

void Inventory::Hide() {
    if (isDrop) return;
    // Has to come before the Sort() at the end, which returns at once while something is in the
    // hand.
    CancelDrag();
    Active = false;
    if (inventory) inventory->SetActive(false);
    if (PersEquip) PersEquip->SetActive(false);
    if (overlapBG) overlapBG->SetActive(false);
    if (auto up = GearUpgrade::instance) up->Close();
    Sort();
}

// ---- dragging ----

bool Inventory::BeginDrag(uint64_t iconId) {
    if (isDrop || hand_.active) return false;
    BagGrid& g = bag();
    int i = g.FindId(iconId);
    if (i < 0 || !g.icons()[i].isInside) return false;
    // The cells are freed, but the icon keeps its x and y, which CancelDrag uses to put it back.
    // Freed cells also allow a move that overlaps the old place, such as a 2-wide icon going from
    // x 1 to x 2.
    g.Lift(g.icons()[i]);
    hand_ = Hand{true, iconId, g.icons()[i].item};
    Changed();
    return true;
}

bool Inventory::BeginGroundDrag(std::string_view item) {
    if (isDrop || hand_.active || InventoryDrop::CountHere(item) <= 0) return false;
    // The id 0 marks a ground unit. The ground's count is not lowered yet; EndDrag does that once
    // the bag has taken the unit, so cancelling has nothing to undo.
    hand_ = Hand{true, 0, std::string(item)};
    Changed();
    return true;
}

void Inventory::CancelDrag() {
    if (!hand_.active) return;
    BagGrid& g = bag();
    if (int i = g.FindId(hand_.iconId); hand_.iconId != 0 && i >= 0) {
        InventoryIcon& icon = g.icons()[i];
        // Its cells stayed free while it was in the hand: nothing else is placed meanwhile.
        if (!g.PlaceAt(icon, icon.x, icon.y)) {
            // Copied first, because icon refers into the list that RemoveAt changes.
            InventoryIcon lost = icon;
            g.RemoveAt(static_cast<size_t>(i));
            InventoryDrop::DropItem(lost.item, lost.counter);
        }
    }
    hand_ = Hand{};
    Changed();
}

Inventory::Release Inventory::EndDrag(DropTarget at) {
    if (!hand_.active) return Release::None;
    BagGrid& g = bag();
    const Hand h = hand_;
    if (h.iconId == 0) {  // a unit from the ground
        hand_ = Hand{};
        Release r = Release::Returned;
        auto t = TemplateOf(h.item);
        if (at.overGrid && t) {
            // The cell matters only when the bag has no stack of this key; otherwise a release
            // anywhere over the grid joins the stack. With a limit of 5 and 5 held, the unit stays
            // on the ground even if cells are free.
            if (int s = g.FindStack(h.item); s >= 0) {
                if (g.icons()[s].counter + 1 <= t->limit) {
                    g.icons()[s].counter += 1;
                    r = Release::Stacked;
                } else {
                    Alert(kBagFullAlert);
                }
            } else if (g.Fits(t->size, at.x, at.y)) {
                InventoryIcon icon;
                icon.id = g.NewId();
                icon.item = h.item;
                icon.size = t->size;
                icon.counter = 1;
                g.PlaceAt(icon, at.x, at.y);
                g.icons().push_back(std::move(icon));
                r = Release::Placed;
            }
        }
        if (r != Release::Returned) {
            InventoryDrop::Take(h.item, 1);
            SaveStore();
        }
        Changed();
        return r;
    }
    int i = g.FindId(h.iconId);
    // UseItem and RemoveItem do not check for a drag, so the icon may have left the bag while it
    // was in the hand.
    if (i < 0) {
        hand_ = Hand{};
        Changed();
        return Release::None;
    }
    InventoryIcon& icon = g.icons()[i];
    if (at.overGrid && g.Fits(icon.size, at.x, at.y)) {
        hand_ = Hand{};
        g.PlaceAt(icon, at.x, at.y);
        Changed();
        return Release::Placed;
    }
    // Outside the grid a single unit drops at once, while two or more ask how many. With the shop
    // open, this is passed over and the icon goes back to its cells.
    if (!at.overGrid && !InventoryShop::Active) {
        if (icon.counter < 2) {
            hand_ = Hand{};
            const std::string key = icon.item;
            g.RemoveAt(static_cast<size_t>(i));
            InventoryDrop::DropItem(key, 1);
            Changed();
            SaveStore();
            return Release::Dropped;
        }
        // ShowDrop refuses to open while the hand is in use, so the stack returns to its cells
        // first.
        CancelDrag();
        ShowDrop(h.iconId);
        return Release::DropDialog;
    }
    CancelDrag();
    return Release::Returned;
}

// ---- the drop dialog ----

void Inventory::ShowDrop(uint64_t iconId) {
    int i = bag().FindId(iconId);
    if (i < 0 || hand_.active) return;
    iconDrop = iconId;
    dropMax = bag().icons()[i].counter;
    dropCount = 1;
    isDrop = true;
    Changed();
}

void Inventory::DropSlider(int count) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs its bounds in order.
    // With dropMax 4, a count of 9 becomes 4 and 0 becomes 1.
    if (isDrop) dropCount = std::clamp(count, 1, std::max(dropMax, 1));
    Changed();
}

void Inventory::DropApply() {
    if (!isDrop) return;
    BagGrid& g = bag();
    int i = g.FindId(iconDrop);
    isDrop = false;
    if (i >= 0) {
        InventoryIcon& icon = g.icons()[i];
        // Clamped again to the live counter, since the stack can shrink while the dialog is open.
        // If 4 of 5 were chosen and 3 are left, 3 are dropped and the icon is removed.
        const int n = std::clamp(dropCount, 1, icon.counter);
        const std::string key = icon.item;
        icon.counter -= n;
        if (icon.counter <= 0) g.RemoveAt(static_cast<size_t>(i));
        InventoryDrop::DropItem(key, n);
        SaveStore();
    }
    iconDrop = 0;
    dropCount = dropMax = 0;
    Changed();
}

// The stack needs no repair, because its counter is not touched before DropApply.
void Inventory::DropCancel() {
    isDrop = false;
    iconDrop = 0;
    dropCount = dropMax = 0;
    Changed();
}

}  // namespace items
