#pragma once
// The skill loadout: the eleven spells with their levels, the unlocked ones
// first (a check mark on those already on an attack button), then the locked
// ones greyed with the level that opens them. Selecting an entry shows its name,
// description and the stats it grows with; "Appoint" then waits for a tap on one
// of the attack buttons shown in the panel, which puts the spell there.
//
//   SkillsPanel     the panel (instance); its frame step runs while it exists,
//                   shown or not, and keeps the HUD's skill mark (isNotifSkill)
//                   raised while an unlocked spell has never been selected.
//   SkillIdSet      one entry: its spell id, index, notice dot and button.
//   SkillButtonChooseHelper  on an attack button's press target: reports the tap,
//                   whether or not the button takes presses for casting (an
//                   empty slot is not castable but can take a spell).
//
// Rules kept here beyond the screen's own:
// - Only an unlocked special slot (1 to 4) takes a spell: a tap on the basic
//   attack or on a locked slot changes nothing and the panel keeps waiting.
// - A spell already on a button is never put on a second one.
// Persisted: "skillId" + i (the five buttons, written for all five on every
// appointment) and "isClick" + id (the player has selected spell id).
// Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace platform {
class Button;
class GameObject;
class Sprite;
class Text;
class UIImage;
}  // namespace platform

namespace combat {

class AttackButtons;

class SkillIdSet : public platform::Component {
  public:
    SkillIdSet() = default;
    SkillIdSet(const SkillIdSet&) = default;

    int id = 0;     // spell id shown by the entry
    int idNum = 0;  // the entry's index
    platform::Ref<platform::GameObject> Notif;
    platform::Ref<platform::Button> btn;

    // The entry's click: selects it, marks the spell as seen, saves.
    void SetIdSkill();
    // The panel's refresh of the dot.
    void Load();
    void Update() override;
};

class SkillButtonChooseHelper : public platform::Component, public platform::IPointerClickHandler {
  public:
    SkillButtonChooseHelper() = default;
    SkillButtonChooseHelper(const SkillButtonChooseHelper&) = default;

    static platform::Ref<SkillButtonChooseHelper> instance;
    int id = 0;  // the attack button it sits on, 0-4

    void AppointSkillFinish();
    void OnPointerClick(platform::PointerEventData& e) override;
    void Awake() override;
};

class SkillsPanel : public platform::Component {
  public:
    SkillsPanel() = default;
    SkillsPanel(const SkillsPanel&) = default;

    static constexpr int kNone = 999;
    static platform::Ref<SkillsPanel> instance;

    // Texts of the panel.
    static constexpr const char* kPleaseSelect = "Please select a skill";
    static constexpr const char* kChooseToReplace = "Choose a skill to replace";
    static constexpr const char* kUnlockedUpon = "Unlocked upon passing level ";

    int chooseIdSkill = kNone;
    int chooseIdNumSkill = kNone;
    platform::Ref<platform::Text> titleSkill;
    platform::Ref<platform::Text> descrSkill;
    platform::Ref<platform::GameObject> Panel;
    std::vector<platform::Ref<platform::GameObject>> SkillObj;  // one per entry (kSpellCount)
    std::vector<platform::Ref<platform::Text>> nameSkill;
    std::vector<platform::Ref<platform::Text>> textLvl;
    std::vector<platform::Ref<platform::UIImage>> iconSkill;
    std::vector<platform::Ref<platform::UIImage>> selectBG;
    std::vector<platform::Ref<platform::GameObject>> checkMark;
    platform::Ref<platform::Button> buttonAppoint;
    bool isAppointExecute = false;
    std::vector<int> activeSpell;  // every spell id, filled by the scene
    std::array<platform::Ref<platform::UIImage>, 2> imageStat;
    std::array<platform::Ref<platform::Text>, 2> textStat;
    // The attack buttons the player taps to appoint (AttackButtons::instance when unset).
    platform::Ref<AttackButtons> attackButtons;

    static std::string IsClickKey(int id) { return "isClick" + std::to_string(id); }
    static bool IsClicked(int id);
    // The picture and colour of a stat: "Power", "Agility", "Intelligence", "Defense".
    static std::shared_ptr<platform::Sprite> StatSprite(const std::string& stat);
    static platform::Color StatColor(const std::string& stat);
    // The stats spell id grows with (empty for 6 and 7; ids above 9 are not listed).
    static std::vector<std::string> StatsOf(int id);

    void OpenSkillPanel();
    void ClosePanel();
    void ChooseSkill(int idNum, int id);
    void AppointSkill();
    void AppointSkillFinish(int id);
    void SetIconStat(int id);
    // One stat: the first icon shown, the second hidden. Two: both shown.
    void GetStatIcon(const std::string& stat);
    void GetStatIcon(const std::string& stat, const std::string& stat2);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    AttackButtons* Buttons() const;
    SkillIdSet* Entry(size_t i) const;
    void ShowStat(size_t i, const std::string& stat);
    void HideStats();
};

}  // namespace combat
