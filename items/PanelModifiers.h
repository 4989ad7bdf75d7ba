#pragma once
// The rune choice for the next run: one of the three runes (0 "Rare Rune",
// 1 "Epic Rune", 2 "Legendary Rune") put in, which changes the run's loot
// rolls (GameManager::isActiveRune, read by ProbabilityArmor and the final
// chest).
//
// - OpenPanel shows each rune's count and button: the rune put in reads
//   "Take away", the others "Use", interactable only with one owned.
// - SelectRune(m) takes rune m out again when it is the one put in; otherwise
//   it gives back the rune put in (if any) and puts m in. A rune that is not
//   owned cannot be put in: nothing changes then. The panel closes either way.
// - Putting in and giving back change the counts in memory only; the battle's
//   start saves them, and leaving without a battle keeps the stored counts.
// - The choice lives for the hub visit: a new hub starts with none (idAppoint
//   999) and every run flag cleared.
// One per scene (instance). Main thread only.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace items {

class PanelModifiers : public platform::Component {
  public:
    PanelModifiers() = default;
    PanelModifiers(const PanelModifiers&) = default;

    static constexpr int kNone = 999;
    static constexpr int kRunes = 3;
    static constexpr std::array<const char*, kRunes> kNames = {"Rare Rune", "Epic Rune",
                                                               "Legendary Rune"};
    static constexpr const char* kUse = "Use";
    static constexpr const char* kTakeAway = "Take away";

    static platform::Ref<PanelModifiers> instance;
    static int idAppoint;  // the rune put into the next run; 999 none

    platform::Ref<platform::GameObject> Panel;
    std::array<platform::Ref<platform::Text>, kRunes> textModifier;  // the rune's name
    std::array<platform::Ref<platform::Text>, kRunes> countModifier;
    std::array<platform::Ref<platform::Text>, kRunes> textButton;
    std::array<platform::Ref<platform::Button>, kRunes> btnModifier;

    // What a rune's button says and whether it can be pressed now.
    static const char* ButtonText(int m);
    static bool CanSelect(int m);

    void OpenPanel();
    void ClosePanel();
    bool isShown() const;
    void SelectRune(int m);
    // Writes the counts and buttons.
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace items
