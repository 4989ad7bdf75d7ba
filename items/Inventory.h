#pragma once
// The player's bag: a 7 x 5 grid of item stacks (BagGrid), a money counter and
// the item operations the rest of the game uses. The bag's contents are
// process-wide (they outlive the panel and the scene); the Inventory component
// is the panel that shows them, lets the player drag, drop and focus icons, and
// is created with each scene that has a bag.
//
// Persistence: the bag is written as JSON under the save-store key "Inventory"
// at the end of every save (GameGPS::onSaved), so it reaches storage with the
// following save. It is read once per process, on first use after the save
// table is loaded. A stored text that cannot be read, or entries of it that
// name no item or hold impossible numbers, are logged and skipped; the stored
// text is then kept under "Inventory.corrupt" (never overwritten by another
// text) and the bag starts with what could be read.
//
// Units the bag cannot take go to the ground at the drop point (InventoryDrop)
// with a log line in the grid's words and a "bag is full" alert. Showing the bag
// clears the HUD's bag mark (UIScript::isNotifInventory).
//
// Dragging: an icon lifted off its cells (BeginDrag) lands on free cells of the
// bag, goes back, or, released outside the grid, goes to the ground (its last
// unit) or opens the drop dialog (a stack). A unit taken off the ground
// (BeginGroundDrag) joins its stack or lands on free cells. While an icon is in
// the hand or the drop dialog is open, nothing re-packs the bag.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameGPS.h"
#include "items/BagGrid.h"
#include "platform/engine/Component.h"
#include "platform/input/Input.h"

namespace items {

class InventoryTemplate;

class Inventory : public platform::Component {
  public:
    static constexpr const char* kStoreKey = "Inventory";
    static constexpr const char* kCorruptKey = "Inventory.corrupt";
    static constexpr const char* kBagFullAlert = "The bag is full";
    static constexpr const char* kName = "Inventory";  // the grid's name in its log lines

    // ---- class-wide state ----
    static platform::Ref<Inventory> internal;  // the panel of the current scene
    static bool Active;                        // the bag is shown
    static int Money;
    static int MoneyLimit;
    static constexpr int kStartMoney = 10000;
    static constexpr int kMoneyLimit = 9999999;

    // The bag's grid (pIcon is its icon list); loaded on first use.
    static BagGrid& bag();
    static std::vector<InventoryIcon>& pIcon() { return bag().icons(); }

    // ---- item operations ----
    static void AddItem(std::string_view item, int count);
    static void UseItem(std::string_view item, int count);
    static void RemoveItem(std::string_view item, int count);
    static int CountItem(std::string_view item);
    static bool CheckItem(std::string_view item);
    static void AdjustMoney(long long value);
    // The player looks at a stack: the equipment panel shows its card.
    static void Focus(std::string_view item);
    // Adds without dropping: false (nothing changed) when the units do not fit.
    static bool TryAdd(std::string_view item, int count);

    // ---- persistence ----
    static std::string ToJson();
    // Replaces the bag with a stored text; false when some of it was unreadable.
    static bool FromJson(std::string_view text);
    static void SaveInternal();
    static void LoadFromStore();
    // Saves the store (the whole profile is written each time), or, inside a
    // SaveBatch, once when the batch ends.
    static void SaveStore();
    // Saves asked for while one lives are made once, when the last one ends: a
    // grant (its unit and its record), a run's rewards, a purchase of several.
    // The store's own batch, so the currencies' saves wait for it too.
    using SaveBatch = core::GameGPS::SaveBatch;
    // Runs the load if it has not run in this process.
    static void EnsureLoaded();

    // ---- hooks ----
    // A short message for the player: the HUD's alert (UIScript::TextAllert).
    static void Alert(const std::string& text);
    // The bag's or the ground's contents changed (panels redraw).
    static std::vector<std::function<void()>> onChanged;
    static void Changed();

    // Template of a key: the one whose `item` is the key, else the one of the
    // key's base id (older levels of the same gear).
    static std::shared_ptr<InventoryTemplate> TemplateOf(std::string_view key);

    // ---- the panel (instance) ----
    int money = kStartMoney;
    int moneyLimit = kMoneyLimit;
    bool isDrop = false;  // the drop dialog is open
    // Shows or hides the bag (not while the drop dialog is open); None: no key.
    platform::KeyCode key = platform::KeyCode::I;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Show(bool isUpgrade);
    void Hide();
    // Re-packs every icon in pIcon order (not while the drop dialog is open or
    // an icon is in the hand).
    void Sort();
    // Removes the first icon of pIcon and frees its cells.
    void ResetInv();

    // ---- dragging (the panel's pointer events call these) ----
    // Where a released icon lands: over the grid area with its top-left on cell
    // (x, y), or outside the grid area.
    struct DropTarget {
        bool overGrid = false;
        int x = -1, y = -1;
    };
    enum class Release {
        None,        // nothing was in the hand
        Placed,      // on free cells of the bag
        Stacked,     // a unit from the ground joined its stack
        Returned,    // back where it came from (the bag's cells or the ground)
        Dropped,     // the last unit went to the ground
        DropDialog,  // the drop dialog asks how many
    };
    // Lifts a bag icon off its cells (it stays in pIcon); false when none can be
    // lifted now (no such icon, the drop dialog open, an icon in the hand).
    bool BeginDrag(uint64_t iconId);
    // Takes one unit of the key off this scene's ground into the hand.
    bool BeginGroundDrag(std::string_view item);
    Release EndDrag(DropTarget at);
    // Puts what is in the hand back.
    void CancelDrag();
    bool dragging() const { return hand_.active; }
    // The icon in the hand (0 for a unit from the ground) and its key.
    uint64_t draggedId() const { return hand_.iconId; }
    const std::string& draggedItem() const { return hand_.item; }

    // ---- the drop dialog ----
    // Opens it over a stack: how many units go to the ground (1 .. counter).
    void ShowDrop(uint64_t iconId);
    void DropSlider(int count);
    void DropApply();
    void DropCancel();
    uint64_t iconDrop = 0;  // the stack the dialog is about
    int dropCount = 0, dropMax = 0;
    // Panel parts (set by the panel's builder): the bag, the equipment figure,
    // the backdrop shown in the hub, the currency box.
    platform::Ref<platform::GameObject> inventory, PersEquip, overlapBG, currencyObj;
    // What the panel draws from the bag, rebuilt on Changed.
    std::function<void()> redraw;

    // Tests: the store's hook list was cleared with the rest of the process state.
    static void ResetHook() { hooked_ = false; }

  private:
    static bool loaded_;
    static bool hooked_;
    static void KeepAside(const std::string& text);
    struct Hand {
        bool active = false;
        uint64_t iconId = 0;  // 0: a unit from the ground
        std::string item;
    } hand_;
};

}  // namespace items
