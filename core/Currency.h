#pragma once
// The game's currencies: gold, gems, spare parts, rune upgrades, legendary
// essence and the three runes (0 "Rare Rune", 1 "Epic Rune", 2 "Legendary Rune").
// Class-wide values, loaded from the save store when a scene's Currency
// component wakes; every change writes its store key and saves at once.
//
// Calling rules:
// - Nothing here refuses a subtraction: a balance can go negative. Every
//   spending screen checks first (CanAfford) and only then calls Minus...
// - Gem changes made by the game (PlusGems, MinusGems) go out through
//   onGemsChanged, which the pay client registers to upload the balance.
//   SemGems (a balance that came from the server) does not call it.
// - While the player is logged out, gems read 0 at every scene start: the
//   balance is held by the server, and only a logged-in start asks for it.
// Main thread only.

#include <array>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace core {

class Currency : public platform::Component {
  public:
    static float gold;
    static int gems;
    static int spareParts;
    static int runeUpgrade;
    static int legEssence;
    static std::array<int, 3> Rune;

    // Store keys.
    static constexpr const char* kGold = "gold";
    static constexpr const char* kGems = "gems";
    static constexpr const char* kSpareParts = "spareParts";
    static constexpr const char* kRuneUpgrade = "runeUpgrade";
    static constexpr const char* kLegEssence = "legEssence";

    // Hooks the pay client registers. isLoggedIn: whether an account is signed in
    // (none: logged out). onFetchGems: asked at a logged-in load for the server's
    // balance (the answer comes back through SemGems). onGemsChanged: the new
    // balance after PlusGems / MinusGems, to upload.
    static std::function<bool()> isLoggedIn;
    static std::vector<std::function<void()>> onFetchGems;
    static std::vector<std::function<void(int)>> onGemsChanged;

    static void PlusGold(float val);
    static void MinusGold(float val);
    static void PlusSpare(int val);
    static void MinusSpare(int val);
    static void PlusRuneUpgrade(int val);
    static void MinusRuneUpgrade(int val);
    static void PlusEssence(int val);
    static void MinusEssence(int val);
    // id 0..2; other ids change nothing. Writes "Rune" + id and saves only when save is set.
    static void PlusRune(int id, int val, bool save);
    static void MinusRune(int id, int val, bool save);
    static void PlusGems(int val);
    static void MinusGems(int val);
    static void SemGems(int val);

    // What the spending screens ask before they subtract.
    enum class Kind { Gold, Gems, SpareParts, RuneUpgrade, LegEssence, Rune0, Rune1, Rune2 };
    static bool CanAfford(Kind kind, double amount);
    static double Balance(Kind kind);

    // Reads every balance from the store (the values in memory are the defaults).
    // testMode gives the developer balances in memory only.
    static void Load(bool testMode = false);

    void Awake() override { Load(); }
};

}  // namespace core
