/*
 * Lets the player put one rune into the next run, take it out again or swap it for another.
 * idAppoint names the rune that is in, and SelectRune changes it together with the run flag and
 * the owned count, so a unit is either counted as owned or placed in the run. Refresh only reads
 * that state back into the labels and buttons.
 */
#include "items/PanelModifiers.h"

#include "core/Currency.h"
#include "core/GameManager.h"
#include "core/RunReport.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"

namespace items {

using core::Currency;
using core::GameManager;

platform::Ref<PanelModifiers> PanelModifiers::instance;
int PanelModifiers::idAppoint = PanelModifiers::kNone;

namespace {

const platform::ClassState::Registrar kReset("items::PanelModifiers", [] {
    PanelModifiers::instance = nullptr;
    PanelModifiers::idAppoint = PanelModifiers::kNone;
});

bool Valid(int m) {
    return m >= 0 && m < PanelModifiers::kRunes;
}

}  // namespace

void PanelModifiers::Awake() {
    instance = platform::Ref<PanelModifiers>(this);
    // A new hub visit starts without a rune: whatever was put in went into
    // the run that just ended, or (no battle came) was never taken.
    idAppoint = kNone;
    GameManager::isActiveRune = {false, false, false};
    if (Panel) Panel->SetActive(false);
}

void PanelModifiers::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelModifiers::isShown() const {
    return Panel && Panel->activeSelf();
}

const char* PanelModifiers::ButtonText(int m) {
    return m == idAppoint ? kTakeAway : kUse;
}

bool PanelModifiers::CanSelect(int m) {
    if (!Valid(m)) return false;
    // The rune that is in must stay selectable at a count of 0: putting in the last one has
    // already taken it off the count, and it could not be taken out otherwise.
    return m == idAppoint || Currency::Rune[m] >= 1;
}

void PanelModifiers::Refresh() {
    for (int i = 0; i < kRunes; ++i) {
        if (textModifier[i]) textModifier[i]->text = kNames[i];
        if (countModifier[i])
            countModifier[i]->text =
                i == idAppoint ? "In your next run" : "Owned: " + std::to_string(Currency::Rune[i]);
        if (textButton[i]) textButton[i]->text = ButtonText(i);
        if (btnModifier[i]) btnModifier[i]->interactable = CanSelect(i);
    }
}

void PanelModifiers::OpenPanel() {
    Refresh();
    presentation::SoundManager::Play(presentation::Sound::SelectMenu);
    if (Panel) Panel->SetActive(true);
}

void PanelModifiers::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void PanelModifiers::SelectRune(int m) {
    if (!CanSelect(m)) return;
    if (m == idAppoint) {
        GameManager::isActiveRune[m] = false;
        Currency::PlusRune(m, 1, false);
        core::RunReport::Emit("rune_taken_out", {{"rune", m}, {"runes", 1}});
        idAppoint = kNone;
    } else {
        // The old rune goes back before idAppoint is overwritten, as that id is what tells which
        // one to return. With rune 0 in, counts of 1 and 2 for runes 0 and 1 become 2 and 1 when
        // rune 1 is chosen.
        if (Valid(idAppoint)) {
            Currency::PlusRune(idAppoint, 1, false);
            GameManager::isActiveRune[idAppoint] = false;
            core::RunReport::Emit("rune_taken_out", {{"rune", idAppoint}, {"runes", 1}});
        }
        idAppoint = m;
        GameManager::isActiveRune[m] = true;
        Currency::MinusRune(m, 1, false);
        core::RunReport::Emit("rune_put_in", {{"rune", m}, {"runes", -1}}, {{"runesPutIn", 1}});
    }
    Refresh();
    ClosePanel();
}

}  // namespace items
