/*
 * Turns the boss ability held in PanelSelectDiff's statics into text and shows or hides the panel
 * around it. The text is made when OpenPanel() runs, so a level chosen later does not change a
 * panel already open.
 */
#include "hub/PanelAboutBoss.h"

#include "hub/PanelSelectDiff.h"
#include "platform/engine/ClassState.h"
#include "platform/ui/Text.h"

namespace hub {

platform::Ref<PanelAboutBoss> PanelAboutBoss::instance;

namespace {

const platform::ClassState::Registrar kReset("PanelAboutBoss",
                                             [] { PanelAboutBoss::instance = nullptr; });

}  // namespace

std::string PanelAboutBoss::GetAbilityDesc() {
    const char* kind = nullptr;
    switch (PanelSelectDiff::idBoss) {
        case 0:
            kind = "Magic Damage Resistance by <color=#FF4E4E>";
            break;
        case 1:
            kind = "Physical Damage Resistance by <color=#FF4E4E>";
            break;
        case 2:
            kind = "Poison Damage Resistance by <color=#FF4E4E>";
            break;
        default:
            return "";
    }
    // Only ids 0 to 2 get here, so `kind` is never null. Id 1 with value 20 reads as Physical
    // Damage Resistance by 20 %.
    return kind + std::to_string(PanelSelectDiff::valueBoss) + "</color> %";
}

void PanelAboutBoss::Awake() {
    instance = platform::Ref<PanelAboutBoss>(this);
    if (Panel) Panel->SetActive(false);
}

void PanelAboutBoss::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelAboutBoss::isOpen() const {
    return Panel && Panel->activeSelf();
}

void PanelAboutBoss::OpenPanel() {
    const std::string desc = GetAbilityDesc();
    if (textInfo) textInfo->text = "Ability: " + desc;
    // The empty description doubles as the sign for a boss without ability, so GetAbilityDesc()
    // must keep returning "" for it.
    if (textHint)
        textHint->text = desc.empty() ? "No resistance: every kind of damage hits this boss fully."
                                      : "Hits of that kind deal this much less damage to it.";
    if (Panel) Panel->SetActive(true);
}

void PanelAboutBoss::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

}  // namespace hub
