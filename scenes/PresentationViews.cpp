/*
 * Builds the settings panel, the tutorial overlay, the scene music object and the rating page in
 * code. Both scene entry points run the same steps, settings, tutorial, then music, and a battle
 * flag picks the titles, the pausing and the way the panel is opened. The settings and tutorial
 * builders put their script on a canvas of its own, make the widgets and store Refs to them in the
 * script's fields. Presses come back through handlers that hold a Ref to the script and test it
 * first. SettingsScript::openAccount has to be set before the hub is built, or no account entry is
 * registered.
 */
#include "scenes/PresentationViews.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiBuild.h"
#include "presentation/SettingsScript.h"
#include "presentation/SoundManager.h"
#include "presentation/Tutorial.h"
#include "scenes/HubScene.h"
#include "scenes/ViewKit.h"

namespace scenes {

using namespace platform;

namespace {

using kit::kGold;
using kit::kParchment;
using ui::Label;
using ui::MakeButton;
using ui::Node;
using ui::Picture;
using ui::RT;
// Alpha 170 of 255 is two thirds opaque, so the scene still shows through.
const Color kDim = Color::Rgb(8, 6, 12, 170);

// Draw orders of the overlays: above the scene's panels.
constexpr int kSettingsOrder = 40;
// Above the settings at 40, and also above the overlays of scenes/ProgressViews.cpp, which go up
// to 50.
constexpr int kTutorialOrder = 60;

// A bronze button with a text.
Button* TextButton(Transform* parent, const char* name, const char* text, Vec2 anchor, Vec2 pos,
                   Vec2 size, std::function<void()> onClick) {
    return ui::TextButton(parent, name, text, {"UI/Button", 28, kit::kButtonText}, anchor, pos,
                          size, std::move(onClick));
}

// A square bronze button with an icon; the icon's image is returned.
UIImage* IconButton(Transform* parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos,
                    float size, std::function<void()> onClick) {
    // The settings keep the icon, not the button, beside a pair of on and off sprites to swap on
    // it.
    return kit::IconButton(parent, name, icon, anchor, pos, size, std::move(onClick)).icon;
}

// A slider of the panel: an engraved track, a gold fill and an iron grip.
Slider* VolumeSlider(Transform* parent, const char* name, float y) {
    // Only the height differs between the two sliders. At x 20 and 300 wide a slider runs from
    // -130 to 170, between its label, which ends at -140, and the mute button at 238.
    Slider* slider = ui::MakeSlider(parent, name,
                                    {.track = "UI/SliderTrack",
                                     .fill = "UI/SliderFill",
                                     .handle = "UI/SliderHandle",
                                     .fillInset = 6,
                                     .handleInset = 12,
                                     .handleSize = {24, 12}},
                                    {0.5f, 0.5f}, {20, y}, {300, 30});
    // Press and hover tints go to the grip.
    slider->targetGraphic = Ref<Graphic>(slider->handleRect->GetComponent<UIImage>());
    // Starts at full without raising onValueChanged, so the start value does not count as a change
    // by the player.
    slider->SetValueWithoutNotify(1);
    return slider;
}

// One panel serves both scenes. sceneCanvas is used only in battle, as the parent of the pause
// button; the panel itself sits on its own canvas.
void BuildSettings(GameObject* sceneCanvas, bool battle) {
    GameObject* root = ui::OverlayCanvas("SettingsCanvas", kSettingsOrder);
    auto* settings = root->AddComponent<presentation::SettingsScript>();
    settings->pausesGame = battle;
    // The handlers capture this Ref, not the raw pointer, so that each can test it and do nothing
    // when it is empty.
    Ref<presentation::SettingsScript> self(settings);

    // The panel: a dim that takes every press, and the frame.
    UIImage* dim = Picture(&root->transform(), "Panel", "", kDim);
    RT(dim->gameObject())->Stretch();
    // Panel is the dim, and the frame is its child, so switching this one object shows or hides
    // both.
    settings->Panel = Ref<GameObject>(dim->gameObject());
    UIImage* frame = Picture(&dim->transform(), "bg", "UI/DialogFrame");
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {660, 520});
    Transform* f = &frame->transform();
    Text* title = Label(f, "title", battle ? "Paused" : "Settings", 40, kGold);
    title->bold = true;
    RT(title->gameObject())->Place({0.5f, 1}, {0, -52}, {500, 56});

    Text* sound = Label(f, "soundLabel", "Sound", 30, kParchment, TextAnchor::MiddleLeft);
    RT(sound->gameObject())->Place({0.5f, 0.5f}, {-215, 110}, {150, 44});
    Slider* sliderSound = VolumeSlider(f, "sliderSound", 110);
    Text* music = Label(f, "musicLabel", "Music", 30, kParchment, TextAnchor::MiddleLeft);
    RT(music->gameObject())->Place({0.5f, 0.5f}, {-215, 25}, {150, 44});
    Slider* sliderMusic = VolumeSlider(f, "sliderMusic", 25);
    settings->sliderSound = Ref<Slider>(sliderSound);
    settings->sliderMusic = Ref<Slider>(sliderMusic);
    // The new value is dropped here; OnChange has the two slider Refs stored just above to read
    // from, so they are set before the listeners are added.
    sliderSound->onValueChanged.AddListener([self](float) {
        if (self) self->OnChange();
    });
    sliderMusic->onValueChanged.AddListener([self](float) {
        if (self) self->OnChange();
    });

    UIImage* soundIcon =
        IconButton(f, "soundMute", "UI/IconSoundOn", {0.5f, 0.5f}, {238, 110}, 72, [self] {
            // MuteSound tells the channels apart by number: 0 is sound, 1 is music.
            if (self) self->MuteSound(0);
        });
    UIImage* musicIcon =
        IconButton(f, "musicMute", "UI/IconMusicOn", {0.5f, 0.5f}, {238, 25}, 72, [self] {
            if (self) self->MuteSound(1);
        });
    settings->soundImage = Ref<UIImage>(soundIcon);
    settings->musicImage = Ref<UIImage>(musicIcon);
    // In both pairs index 0 is off and index 1 is on. The buttons start with the on picture, in
    // keeping with sliders that start at full.
    settings->soundSprite = {Resources::Load<Sprite>("UI/IconSoundOff"),
                             Resources::Load<Sprite>("UI/IconSoundOn")};
    settings->musicSprite = {Resources::Load<Sprite>("UI/IconMusicOff"),
                             Resources::Load<Sprite>("UI/IconMusicOn")};

    // The account button only where the account layer has said how to open its dialog.
    bool account = static_cast<bool>(presentation::SettingsScript::openAccount);
    settings->ac =
        Ref<Button>(TextButton(f, "account", "Account", {0.5f, 0}, {-140, 70}, {240, 68}, [] {}));
    settings->editButton = Ref<Button>(
        TextButton(f, "editControls", "Edit controls", {0.5f, 0.5f}, {0, -62}, {520, 64}, [] {}));
    // With an account hook this button moves to x 140, opposite the account button at -140; at 240
    // wide each, they leave 40 between them. Without one it sits in the middle. The choice is made
    // once, while building.
    TextButton(f, "closeButton", battle ? "Resume" : "Done", {0.5f, 0}, {account ? 140.0f : 0, 70},
               {240, 68}, [self] {
                   if (self) self->ClosePanel();
               });
    UIImage* close = Picture(f, "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-34, -34}, {56, 56});
    MakeButton(close, [self] {
        if (self) self->ClosePanel();
    });

    // The button that opens it: a cog in the hub, pause in battle (top left, clear of
    // the map and bag buttons).
    if (battle) {
        IconButton(&sceneCanvas->transform(), "PauseButton", "UI/IconPause", {0, 1}, {56, -52}, 80,
                   [self] {
                       if (self) self->OpenPanel();
                   });
    } else {
        // The hub lays out its own buttons.
        AddHubPanel({.id = "settings",
                     .open =
                         [self] {
                             if (self) self->OpenPanel();
                         },
                     .isOpen = [] { return presentation::SettingsScript::isOpen; },
                     .close =
                         [self] {
                             if (self) self->ClosePanel();
                         },
                     .order = kSettingsOrder});
        // The hook is tested now to decide on the entry, and again at the press, so a hook
        // replaced later is the one that runs and one cleared later makes the press do nothing.
        if (presentation::SettingsScript::openAccount)
            AddHubPanel({.id = "account", .open = [] {
                             if (auto& open = presentation::SettingsScript::openAccount) open();
                         }});
    }
}

// One tutorial step. Its place in the list is the step's number, and the target path begins with
// the canvas's name.
struct FrameSpot {
    const char* target;  // the control it lights up; "" for none
};

// Fills StageFrames and frameTargets side by side, so index i means the same step in both. A step
// with an empty target still gets a frame, which keeps the later steps at their numbers.
void BuildTutorial(const std::vector<FrameSpot>& spots) {
    GameObject* root = ui::OverlayCanvas("TutorialCanvas", kTutorialOrder);
    auto* tut = root->AddComponent<presentation::Tutorial>();
    Ref<presentation::Tutorial> self(tut);

    // Takes every press for the second before the first step.
    UIImage* block = Picture(&root->transform(), "NonTouch", "", Color::Rgb(0, 0, 0, 1));
    // Black at alpha 1 of 255 is all but invisible, yet the picture is there to catch presses.
    RT(block->gameObject())->Stretch();
    tut->NonTouch = Ref<GameObject>(block->gameObject());

    GameObject* panel = Node(&root->transform(), "Panel");
    RT(panel)->Stretch();
    tut->Panel = Ref<GameObject>(panel);
    // This is also the order of the shades in the script's array. Their rectangles are not set
    // here.
    const char* shadeNames[4] = {"shadeTop", "shadeBottom", "shadeLeft", "shadeRight"};
    for (int i = 0; i < 4; ++i) {
        UIImage* s = Picture(&panel->transform(), shadeNames[i], "", kDim);
        tut->shades[size_t(i)] = Ref<GameObject>(s->gameObject());
    }
    for (size_t i = 0; i < spots.size(); ++i) {
        std::string name = "frame" + std::to_string(i);
        UIImage* fr = Picture(&panel->transform(), name.c_str(), "UI/TutorialFrame");
        // The frame lies over a real control and must not take the press meant for it.
        fr->raycastTarget = false;
        fr->gameObject()->SetActive(false);
        tut->StageFrames.push_back(Ref<GameObject>(fr->gameObject()));
        tut->frameTargets.emplace_back(spots[i].target);
    }
    // Made after the shades and frames, so it is drawn over them.
    UIImage* box = Picture(&panel->transform(), "Box", "UI/DialogFrame");
    RT(box->gameObject())->Place({0.5f, 1}, {0, -40}, {760, 200});
    Text* text = Label(&box->transform(), "text", "", 27, kParchment, TextAnchor::UpperLeft);
    RT(text->gameObject())->Stretch();
    // Insets of 40 at the sides, 76 below and 30 above leave 680 by 94 of the box; the deep bottom
    // one makes room for the Next button.
    RT(text->gameObject())->SetOffsetMin({40, 76});
    RT(text->gameObject())->SetOffsetMax({-40, -30});
    tut->textOnPanel = Ref<Text>(text);
    tut->Box = Ref<GameObject>(box->gameObject());
    TextButton(&box->transform(), "next", "Next", {1, 0}, {-110, 44}, {180, 60}, [self] {
        if (self) self->NextStage();
    });
    // Both start hidden, so the overlay neither dims the scene nor takes presses until one of them
    // is switched on.
    panel->SetActive(false);
    block->gameObject()->SetActive(false);
}

// Makes the structure only: the buttons get empty handlers and no script is added. The parts are
// told apart by name, such as star1, clicked and text1.
GameObject* BuildGuidePage() {
    GameObject* root = GameObject::Create("GuidePage");
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<UIImage>()->color = kDim;  // takes the presses behind it

    UIImage* bg = Picture(&root->transform(), "bg", "UI/DialogFrame");
    RT(bg->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {640, 460});
    Transform* b = &bg->transform();
    Text* title = Label(b, "title", "Enjoying Corvath?", 38, kGold);
    title->bold = true;
    RT(title->gameObject())->Place({0.5f, 1}, {0, -56}, {520, 54});

    GameObject* stars = Node(b, "Image");
    RT(stars)->Place({0.5f, 0.5f}, {0, 36}, {520, 100});
    for (int n = 1; n <= 5; ++n) {
        std::string name = "star" + std::to_string(n);
        UIImage* star = Picture(&stars->transform(), name.c_str(), "UI/StarEmpty");
        // n - 3 centres the row on the third star: x runs -192, -96, 0, 96, 192, with 12 between
        // stars 84 wide.
        RT(star->gameObject())->Place({0.5f, 0.5f}, {(n - 3) * 96.0f, 0}, {84, 84});
        star->preserveAspect = true;
        MakeButton(star, [] {});
        UIImage* lit = Picture(&star->transform(), "clicked", "UI/StarFull");
        RT(lit->gameObject())->Stretch();
        lit->preserveAspect = true;
        // The full star covers the empty one exactly and would otherwise take its taps.
        lit->raycastTarget = false;
        lit->gameObject()->SetActive(false);
    }
    const char* texts[3] = {
        "How do you like the game? Tap the stars to rate it.",
        "Wonderful! Write to us what you would love to see next.",
        "Thank you! Tell us on the store page how we can do better.",
    };
    for (int n = 1; n <= 3; ++n) {
        std::string name = "text" + std::to_string(n);
        Text* t = Label(b, name.c_str(), texts[n - 1], 26, kParchment);
        RT(t->gameObject())->Place({0.5f, 0.5f}, {0, -48}, {540, 70});
        // The three texts share one spot, so just the first shows at the start.
        t->gameObject()->SetActive(n == 1);
    }
    GameObject* go = Node(b, "gobtn");
    RT(go)->Place({0.5f, 0}, {0, 62}, {260, 72});
    TextButton(&go->transform(), "go", "Go", {0.5f, 0.5f}, {0, 0}, {260, 72}, [] {});
    UIImage* close = Picture(&root->transform(), "close", "UI/CloseButton");
    RT(close->gameObject())->Place({0.5f, 0.5f}, {270, 182}, {56, 56});
    MakeButton(close, [] {});
    return root;
}

}  // namespace

// Entry 0 has no target, so a list index equals the step number. Some of these buttons are also
// looked up by name in BuildHud, so renaming one means changing both places.
void BuildHubPresentation(GameObject* hubCanvas) {
    BuildSettings(hubCanvas, false);
    // Steps 1 to 9 light up the hub's sections; a section not built yet gets the text alone.
    BuildTutorial({{""},
                   {"HubCanvas/SkillsButton"},
                   {"HubCanvas/BagButton"},
                   {"HubCanvas/ShopButton"},
                   {"HubCanvas/CraftButton"},
                   {"HubCanvas/UpgradeButton"},
                   {"HubCanvas/HeroButton"},
                   {"HubCanvas/PlayButton"},
                   {"HubCanvas/ArenaButton"},
                   {"HubCanvas/QuestsButton"}});
    GameObject::Create("SceneMusic")->AddComponent<presentation::SceneMusic>();
}

void BuildBattlePresentation(GameObject* canvas) {
    BuildSettings(canvas, true);
    (void)canvas;
    BuildTutorial({{""}, {"Canvas/AttackButtons"}, {"Canvas/MapButton"}, {"Canvas/Progress"}});
    // The hub leaves this flag at its default; only the battle sets it.
    GameObject::Create("SceneMusic")->AddComponent<presentation::SceneMusic>()->battle = true;
}

void RegisterGuidePage() {
    // Hands over the builder, not a finished page.
    Resources::RegisterTemplate("Prefab/GuidePage", BuildGuidePage);
}

}  // namespace scenes
