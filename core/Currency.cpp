/*
 * Holds the balances as static values and mirrors them in the GameGPS table under a key each. The
 * Plus and Minus methods change the value in memory first and then write the new total, not the
 * difference. Gem changes made in play also go to the registered hooks before they are stored.
 * Load goes the other way: it settles the gem entry by login state, then reads the stored totals
 * over the values in memory.
 */
#include "core/Currency.h"

#include <string>

#include "core/GameGPS.h"
#include "core/RunReport.h"
#include "platform/engine/ClassState.h"

namespace core {

float Currency::gold = 0;
int Currency::gems = 0;
int Currency::spareParts = 0;
int Currency::runeUpgrade = 0;
int Currency::legEssence = 0;
std::array<int, 3> Currency::Rune = {0, 0, 0};
std::function<bool()> Currency::isLoggedIn;
std::vector<std::function<void()>> Currency::onFetchGems;
std::vector<std::function<void(int)>> Currency::onGemsChanged;

namespace {

const platform::ClassState::Registrar kReset("core::Currency", [] {
    Currency::gold = 0;
    Currency::gems = 0;
    Currency::spareParts = 0;
    Currency::runeUpgrade = 0;
    Currency::legEssence = 0;
    Currency::Rune = {0, 0, 0};
    Currency::isLoggedIn = nullptr;
    Currency::onFetchGems.clear();
    Currency::onGemsChanged.clear();
});

std::string RuneKey(int id) {
    return "Rune" + std::to_string(id);
}

void StoreInt(const char* key, int value) {
    GameGPS::SetInt(key, value);
    GameGPS::Save();
}

// Hooks run before the store is written, and gems is read again afterwards, so a balance that a
// hook sets is the one stored.
void GemsChanged() {
    auto hooks = Currency::onGemsChanged;  // a hook may register another
    for (auto& h : hooks)
        if (h) h(Currency::gems);
    StoreInt(Currency::kGems, Currency::gems);
}

}  // namespace

void Currency::PlusGold(float val) {
    gold += val;
    GameGPS::SetFloat(kGold, gold);
    GameGPS::Save();
}
void Currency::MinusGold(float val) {
    PlusGold(-val);
}
void Currency::PlusSpare(int val) {
    spareParts += val;
    StoreInt(kSpareParts, spareParts);
}
void Currency::MinusSpare(int val) {
    PlusSpare(-val);
}
void Currency::PlusRuneUpgrade(int val) {
    runeUpgrade += val;
    StoreInt(kRuneUpgrade, runeUpgrade);
}
void Currency::MinusRuneUpgrade(int val) {
    PlusRuneUpgrade(-val);
}
void Currency::PlusEssence(int val) {
    legEssence += val;
    StoreInt(kLegEssence, legEssence);
}
void Currency::MinusEssence(int val) {
    PlusEssence(-val);
}

void Currency::PlusRune(int id, int val, bool save) {
    // Checked before indexing; MinusRune relies on this check too.
    if (id < 0 || id >= static_cast<int>(Rune.size())) return;
    Rune[id] += val;
    // Without save the change stays in memory until the next saved change of this rune writes the
    // total: from 0, adding 2 unsaved and then 3 saved stores 5.
    if (!save) return;
    GameGPS::SetInt(RuneKey(id), Rune[id]);
    GameGPS::Save();
}
void Currency::MinusRune(int id, int val, bool save) {
    PlusRune(id, -val, save);
}

void Currency::PlusGems(int val) {
    gems += val;
    GemsChanged();
}
void Currency::MinusGems(int val) {
    gems -= val;
    GemsChanged();
}
void Currency::SemGems(int val) {
    gems = val;
    StoreInt(kGems, gems);
}

double Currency::Balance(Kind kind) {
    switch (kind) {
        case Kind::Gold:
            return gold;
        case Kind::Gems:
            return gems;
        case Kind::SpareParts:
            return spareParts;
        case Kind::RuneUpgrade:
            return runeUpgrade;
        case Kind::LegEssence:
            return legEssence;
        case Kind::Rune0:
            return Rune[0];
        case Kind::Rune1:
            return Rune[1];
        case Kind::Rune2:
            return Rune[2];
    }
    return 0;
}

bool Currency::CanAfford(Kind kind, double amount) {
    // A negative amount is refused because subtracting it would add: with 50 gold, a price of -10
    // gives false.
    return amount >= 0 && Balance(kind) >= amount;
}

void Currency::Load(bool testMode) {
    for (int id = 0; id < static_cast<int>(Rune.size()); ++id)
        Rune[id] = GameGPS::GetInt(RuneKey(id), Rune[id]);
    // The hook is tested first because calling an empty std::function throws.
    if (isLoggedIn && isLoggedIn()) {
        auto hooks = onFetchGems;
        for (auto& h : hooks)
            if (h) h();
    } else {
        // The balance lives on the server: logged out, the game shows none.
        if (const int had = GameGPS::GetInt(kGems, 0); had != 0)
            RunReport::Emit("gems_cleared", {{"gems", -had}, {"why", "logged out"}});
        // Must happen before gems is read back below, which then yields 0 whatever was in memory.
        GameGPS::SetInt(kGems, 0);
    }
    // The value in memory is the default, so a key not yet stored leaves the balance as it was.
    gold = GameGPS::GetFloat(kGold, gold);
    runeUpgrade = GameGPS::GetInt(kRuneUpgrade, runeUpgrade);
    legEssence = GameGPS::GetInt(kLegEssence, legEssence);
    gems = GameGPS::GetInt(kGems, gems);
    spareParts = GameGPS::GetInt(kSpareParts, spareParts);
    // Comes after the store reads, which would overwrite these values.
    if (testMode) {
        runeUpgrade = 1002;
        gold = 100402;
        legEssence = 600;
        spareParts = 26000;
        gems = 1900;
    }
}

}  // namespace core
