#include "scenes/BattleScene.h"

#include <string>

#include "battle/BattleStarter.h"
#include "battle/CharacterControls.h"
#include "battle/GameManager.h"
#include "combat/CameraFollow2D.h"
#include "combat/ControlLayout.h"
#include "combat/JoystickActive.h"
#include "combat/JstPos.h"
#include "combat/MapButtonLabel.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/SettingsScript.h"
#include "scenes/CombatViews.h"
#include "scenes/DungeonObjectViews.h"
#include "scenes/DungeonTemplates.h"
#include "scenes/FlowViews.h"
#include "scenes/ItemViews.h"
#include "scenes/PresentationViews.h"
#include "scenes/ProgressViews.h"

namespace scenes {

using namespace platform;

namespace {

GameObject* UIBox(Transform* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                  const char* sprite) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->Place(anchor, pos, size);
    auto* img = g->AddComponent<UIImage>();
    if (sprite) img->sprite = Resources::Load<Sprite>(sprite);
    return g;
}

// Joystick at the bottom left. The knob stays on the base's glass, inside its
// ring, and the ring lights up over an active diagonal zone, where the knob
// never covers it.
FixedJoystick* BuildJoystick(GameObject* canvas) {
    const HudControl& home = kHudControls[0];
    const float kBase = home.size.x, kKnob = 96;
    constexpr float kGlass = 97;              // the glass's radius inside the ring, canvas units
    const float kGlowSize = kBase * 56 / 48;  // the glow's map is 56 cells to the base's 48
    GameObject* base = UIBox(&canvas->transform(), "Joystick", home.anchor, home.position,
                             home.size, "UI/JoystickBase");
    auto* js = base->AddComponent<FixedJoystick>();
    auto* zones = canvas->AddComponent<combat::JstPos>();
    zones->joystick = js;
    // down-left, down-right, up-left, up-right
    const char* names[4] = {"DownLeft", "DownRight", "UpLeft", "UpRight"};
    for (int i = 0; i < 4; ++i) {
        GameObject* h =
            UIBox(&base->transform(), names[i], {0.5f, 0.5f}, {0, 0}, {kGlowSize, kGlowSize},
                  (std::string("Objects/JoystickZone") + names[i]).c_str());
        h->GetComponent<UIImage>()->raycastTarget = false;
        h->SetActive(false);
        zones->backDirection[i] = h;
    }
    // After the glows, so it draws over their inner light.
    GameObject* knob =
        UIBox(&base->transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {kKnob, kKnob}, "UI/JoystickKnob");
    knob->GetComponent<UIImage>()->raycastTarget = false;
    js->handle = knob->GetComponent<RectTransform>();
    js->handleRange = (kGlass - kKnob / 2) / (kBase / 2);
    canvas->AddComponent<combat::JoystickActive>()->Joystick = base;
    return js;
}

// Where a floating joystick may be pressed: the left of the screen below the top
// bar, under every control.
FloatingJoystickArea* BuildFloatingArea(GameObject* canvas, combat::ControlLayoutView* view) {
    GameObject* area = GameObject::Create("JoystickArea", &canvas->transform());
    auto* rt = area->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.45f, 0.78f};
    rt->sizeDelta = {};
    area->AddComponent<UIImage>()->color = Color::Rgb(0, 0, 0, 0);
    auto* floating = area->AddComponent<FloatingJoystickArea>();
    area->SetActive(false);
    view->floatingArea = Ref<GameObject>(area);
    return floating;
}

void BuildMapButton(GameObject* canvas) {
    const HudControl& home = kHudControls[7];
    GameObject* b = UIBox(&canvas->transform(), "MapButton", home.anchor, home.position, home.size,
                          "UI/Button");
    b->GetComponent<RectTransform>()->pivot = home.pivot;
    b->AddComponent<Button>()->onClick.AddListener([] {
        if (auto* cam = combat::CameraFollow2D::_internal) cam->SetSize();
    });
    GameObject* label = GameObject::Create("Text", &b->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* t = label->AddComponent<Text>();
    t->text = "Map";
    t->fontSize = 28;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::Rgb(246, 226, 170);
    t->raycastTarget = false;
    b->AddComponent<combat::MapButtonLabel>()->label = t;
}

}  // namespace

void BuildBattleScene() {
    RegisterDungeonTemplates();

    GameObject::Create("GameManager")->AddComponent<core::GameManager>();
    // The controller first, so the hero has moved when the camera follows it.
    auto* controls =
        GameObject::Create("CharacterControls")->AddComponent<battle::CharacterControls>();

    GameObject* hero = Resources::Instantiate(kHeroTemplate);
    BuildCombat();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = kBattleCameraSize;
    cam->backgroundColor = Color::Rgb(12, 10, 16);
    auto* follow = camObj->AddComponent<combat::CameraFollow2D>();
    follow->offset = {1.5f, 0.5f};

    GameObject* point = GameObject::Create("PortalPoint");
    point->transform().localPosition.z = 0.9f;
    point->AddComponent<SpriteRenderer>()->sprite = Resources::Load<Sprite>("Objects/PortalSeal");

    // Before the equipment panel: the panel's creation generates the dungeon.
    GameObject* dungeonObj = GameObject::Create("Dungeon");
    auto* starter = dungeonObj->AddComponent<battle::BattleStarter>();
    starter->hero = hero;
    starter->portalPoint = point;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Torchlight: the dungeon darkens towards the screen's edges.
    GameObject* dark = GameObject::Create("Vignette", &canvas->transform());
    dark->AddComponent<RectTransform>()->Stretch();
    auto* shade = dark->AddComponent<UIImage>();
    shade->sprite = Resources::Load<Sprite>("Objects/Vignette");
    shade->raycastTarget = false;
    auto* view = canvas->AddComponent<combat::ControlLayoutView>();
    // Under the controls, so a press on one of them is that control's.
    FloatingJoystickArea* area = BuildFloatingArea(canvas, view);
    area->joystick = Ref<FixedJoystick>(BuildJoystick(canvas));
    BuildAttackButtons(canvas);
    BuildPotionButton(canvas, controls);
    BuildMapButton(canvas);
    // The player's layout: every control by its name.
    for (const HudControl& c : kHudControls) {
        GameObject* g = GameObject::Find(std::string("Canvas/") + c.name);
        if (!g) g = GameObject::Find(std::string("Canvas/AttackButtons/") + c.name);
        if (g) view->Add(c.name, g->GetComponent<RectTransform>());
    }
    BuildBattleFlow(canvas, controls);
    BuildBattleItemPanel(canvas);
    BuildBattlePresentation(canvas);
    BuildBattleProgress(canvas);
}

void RegisterBattleScene() {
    // The flow of a battle plugs into the layers below (the dungeon's start, the
    // character hooks, StartBattle's upper parts).
    battle::GameManager::Connect();
    RegisterDungeonTemplates();
    presentation::SettingsScript::editControls = [] { OpenControlsEditor(); };
    SceneManager::RegisterScene(core::kBattleScene, BuildBattleScene);
}

}  // namespace scenes
