#pragma once
// The head-up display of the hub and the battle: the gold and gem labels, the
// three notice marks (a new spell, a new piece in the bag, a quest to claim),
// the arena buttons' locked look, and the short alert that pops in and fades.
//
//   presentation::UIScript::TextAllert("Purchase Error");   // from anywhere
//   presentation::UIScript::isNotifQuest = true;            // the quests' mark
//
// - The marks are class-wide flags that their owners raise and clear (the loot
//   rolls, crafting and the shop raise isNotifInventory and opening the bag clears
//   it; the quests own isNotifQuest; the skill panel isNotifSkill). Outside the
//   battle scene every frame shows them, and the gold (short form) and gem
//   (whole number) labels follow the balances; in battle none of these change.
// - Start: in the hub every arena button is tinted kArenaLocked while lvlMax is
//   below kArenaFromLevel, white otherwise; the alert's own colour is kept
//   (`clear`) and the alert is hidden.
// - The alert: hidden it sits at scale 0.01; shown, its scale grows by 1/17.5 a
//   frame up to 1 (about 18 frames), its alpha is 1 - curTime / lifeTime, and
//   curTime runs on unscaled time (a paused battle still fades it); past lifeTime
//   (1.6 s) it hides and curTime is 0 again. A TextAllert while one shows swaps
//   the text and keeps the running fade.
// - TextAllert without a HUD in the scene only logs the text.
// - In the hub the gem shop's own counter shows the gems (it counts up as they
//   come); gemText is for a HUD without it.
// One HUD per scene (instance). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
class UIImage;
}  // namespace platform

namespace presentation {

class UIScript : public platform::Component {
  public:
    UIScript() = default;
    UIScript(const UIScript&) = default;

    static platform::Ref<UIScript> instance;
    static bool isNotifSkill;
    static bool isNotifInventory;
    static bool isNotifQuest;

    static constexpr int kArenaFromLevel = 6;
    static constexpr platform::Color kArenaLocked{0.76f, 0.76f, 0.76f, 0.85f};
    static constexpr float kPopStep = 1 / 17.5f;  // alert scale gained per frame

    // Shows text as the alert of the scene's HUD.
    static void TextAllert(const std::string& text);

    platform::Ref<platform::GameObject> NotifImage;  // the skill mark
    platform::Ref<platform::GameObject> NotifImageInventory;
    platform::Ref<platform::GameObject> NotifImageQuest;
    std::vector<platform::Ref<platform::UIImage>> btnArena;
    platform::Ref<platform::Text> textAllert;
    // The object that pops in and hides (a banner holding textAllert); textAllert's
    // own object when not set. alertBack fades with the text when set.
    platform::Ref<platform::GameObject> alertObj;
    platform::Ref<platform::UIImage> alertBack;
    platform::Color clear = platform::Color::White();
    float lifeTime = 1.6f;
    float curTime = 0;
    platform::Ref<platform::Text> goldText;
    platform::Ref<platform::Text> gemText;

    bool alertShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(const std::string& text);
    void HideAlert();
    platform::GameObject* AlertObject() const;
    void ApplyAlpha(float a);
    float backAlpha_ = 1;
};

}  // namespace presentation
