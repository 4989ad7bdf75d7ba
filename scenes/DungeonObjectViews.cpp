/*
 * Builds the dungeon's interactive objects and their one-time effects as templates, and the health
 * potion button of the battle screen. A template function assembles the picture, trigger shape,
 * script and the child points that script works with, then returns the root. Scripts refer to
 * effects by template path, so the paths given to them must match those registered in
 * RegisterDungeonObjectTemplates. That function also checks the chest, barrel and coin once they
 * are registered. The potion button is built directly on a canvas, from the shared table of HUD
 * controls.
 */
#include "scenes/DungeonObjectViews.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/AnimEnv.h"
#include "battle/BarrelScript.h"
#include "battle/BattleFrameLoop.h"
#include "battle/BattleThemeLook.h"
#include "battle/CharacterControls.h"
#include "battle/ChestScript.h"
#include "battle/CoinScript.h"
#include "battle/EnvScript.h"
#include "battle/ObjectPoints.h"
#include "battle/SelfDestruct.h"
#include "battle/SupplyObj.h"
#include "core/ControlNames.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "scenes/CombatViews.h"

namespace scenes {

using namespace platform;

namespace {

// A namespace-scope string, built during static initialisation, so the functions that use it must
// not be called from another file's static initialiser.
const std::string kD = "Prefab/Dungeon/";

// Whole paths, written out: they must stay equal to kD plus the names registered below. Both the
// load check and CheckedObjectTemplates read this list, so a template added here is covered by
// both.
constexpr const char* kChecked[] = {"Prefab/Dungeon/Chest", "Prefab/Dungeon/Barrel",
                                    "Prefab/Dungeon/Coin"};

std::shared_ptr<Sprite> Pic(const std::string& name) {
    return Resources::Load<Sprite>(name);
}

// An empty name leaves the renderer without a sprite; the crystal's glint starts that way and gets
// its pictures from its frame loop.
SpriteRenderer* Draw(GameObject* g, const std::string& sprite, int order = 0) {
    auto* r = g->AddComponent<SpriteRenderer>();
    if (!sprite.empty()) r->sprite = Pic(sprite);
    r->sortingOrder = order;
    return r;
}

GameObject* Child(GameObject* parent, const char* name, Vec3 at) {
    GameObject* g = GameObject::Create(name, &parent->transform());
    g->transform().localPosition = at;
    return g;
}

// Numbers run from 0 to n - 1: "Objects/ChestGlow" with 4 gives ChestGlow0 to ChestGlow3.
std::vector<std::string> Frames(const std::string& base, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(base + std::to_string(i));
    return out;
}

// A one-time effect: its frames once, then gone.
void Effect(const std::string& path, const std::string& base, int frames, float fps, float depth,
            float scale = 1) {
    // Captures by value, because the builder runs long after the strings passed to Effect are
    // gone.
    Resources::RegisterTemplate(path, [=] {
        GameObject* g = GameObject::Create("Effect");
        g->transform().localPosition.z = depth;
        g->transform().localScale = {scale, scale};
        Draw(g, base + "0", 20);
        auto* loop = g->AddComponent<battle::BattleFrameLoop>();
        loop->frames = Frames(base, frames);
        loop->fps = fps;
        loop->once = true;
        // The life is the playing time plus 0.05 s, so the last frame is not cut short: six frames
        // at 16 a second take 0.375 s, and the object goes after 0.425 s. The fps must not be
        // zero.
        g->AddComponent<battle::SelfDestruct>()->selfdestruct_in =
            static_cast<float>(frames) / fps + 0.05f;
        return g;
    });
}

GameObject* Chest() {
    GameObject* g = GameObject::Create("Chest");
    g->tag = "Chest";
    g->transform().localPosition.z = battle::ChestScript::kDepth;
    // Kinematic: the final chest moves as it falls, and its contacts move with it.
    g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    // A trigger reports the overlap without blocking whoever walks into the chest.
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.9f, 0.8f}, .isTrigger = true});
    Draw(g, "Objects/Chest", 2);
    auto* c = g->AddComponent<battle::ChestScript>();
    c->impactEffect = kD + "ChestBurst";
    c->openChest = Pic("Objects/ChestOpen");
    c->closedFinal = Pic("Objects/ChestFinal");
    c->openFinal = Pic("Objects/ChestFinalOpen");
    // Gains float from above the lid: rune upgrades and gear in the middle, parts
    // and runes to the left, potions to the right.
    c->point = {Child(g, "Point0", {0, 0.95f, 0}), Child(g, "Point1", {-0.85f, 0.45f, 0}),
                Child(g, "Point2", {0.85f, 0.45f, 0})};
    // The glows lie behind the chest.
    GameObject* glow = Child(g, "Glow", {0, 0.05f, 0.05f});
    // Order 1 puts it under the chest's 2, in agreement with its depth, 0.05 farther away.
    Draw(glow, "Objects/ChestGlow0", 1);
    auto* pulse = glow->AddComponent<battle::BattleFrameLoop>();
    pulse->frames = Frames("Objects/ChestGlow", 4);
    pulse->fps = 5;
    c->effect = glow;
    GameObject* rays = Child(g, "GlowFinal", {0, 0.1f, 0.05f});
    Draw(rays, "Objects/ChestRays0", 1);
    auto* turn = rays->AddComponent<battle::BattleFrameLoop>();
    turn->frames = Frames("Objects/ChestRays", 4);
    turn->fps = 6;
    // Both glows are built into the one template and only the ordinary one starts active; the
    // script holds both, so it can swap them for a final chest.
    rays->SetActive(false);
    c->effectFinal = rays;
    GameObject* mark = Child(g, "Landing", {0, 0, 3});
    // The mark lies 3 behind the chest: with chests at -2.9 that is 0.1, over the floor at 1 and
    // behind the walls at 0.
    Draw(mark, "Objects/LandingShadow");
    mark->SetActive(false);
    c->landingMark = mark;
    return g;
}

GameObject* Barrel() {
    GameObject* g = GameObject::Create("Barrel");
    g->tag = "Barrel";
    g->transform().localPosition.z = -2.5f;
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.75f, 0.85f}, .isTrigger = true});
    // The picture rocks about the barrel's foot.
    GameObject* view = Child(g, "View", {0, -0.4f, 0});
    // The picture has its own object so that rocking it leaves the trigger on the root still.
    Draw(view, "Objects/BarrelRock");
    auto* b = g->AddComponent<battle::BarrelScript>();
    b->view = view;
    // Children of the root, not of the view, so these points do not rock with the picture.
    b->hitPoint = {Child(g, "Hit0", {-0.2f, 0.7f, 0}), Child(g, "Hit1", {0.3f, 0.9f, 0})};
    return g;
}

GameObject* Coin() {
    GameObject* g = GameObject::Create("Coin");
    g->tag = "Coin";
    g->transform().localPosition.z = battle::CoinScript::kDepth;
    Draw(g, "Objects/Coin0");
    auto* loop = g->AddComponent<battle::BattleFrameLoop>();
    // Three pictures played there and back. Picture 1 is listed twice to make the return smooth,
    // and the four steps at 8 a second take half a second.
    loop->frames = {"Objects/Coin0", "Objects/Coin1", "Objects/Coin2", "Objects/Coin1"};
    loop->fps = 8;
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.55f, 0.55f}, .isTrigger = true});
    auto* c = g->AddComponent<battle::CoinScript>();
    c->impact = kD + "CoinSparkle";
    c->hitPoint = Child(g, "Hit", {0, 0.45f, 0});
    return g;
}

// One controller serves all crystals: it is built when the first one is made and is const from
// then on. It rests in "Still" until the "Play" trigger moves it to "Shatter", from which no
// transition leads back. States, clips, transitions and the trigger are joined by name, so a
// rename has to be made in each place.
std::shared_ptr<const AnimatorController> ShatterController() {
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{.name = "Play", .type = ParameterType::Trigger}};
        // The burst swells to 1.22 by 0.08 s, then shrinks and, from 0.12 s, fades. At 0.2 s the
        // scale is 0.735, the alpha 0.6 and the tilt 6 degrees. The "Death" event sits at 0.32 s,
        // the clip's very end, when alpha has reached 0, so whatever it triggers does not cut the
        // picture off.
        c->clips = {
            {.name = "Still", .length = 1, .loop = true},
            {.name = "Shatter",
             .length = 0.32f,
             .events = {{.time = 0.32f, .function = "Death"}},
             .curves = {{.property = "localScale",
                         .keys = {{0, 1}, {0.08f, 1.22f}, {0.32f, 0.25f}}},
                        {.property = "localRotation", .keys = {{0, 0}, {0.08f, -8}, {0.2f, 6}}},
                        {.property = "alpha", .keys = {{0, 1}, {0.12f, 1}, {0.32f, 0}}}}},
        };
        c->states = {{.name = "Still", .clip = "Still"}, {.name = "Shatter", .clip = "Shatter"}};
        c->defaultState = "Still";
        c->transitions = {{.from = "Still",
                           .to = "Shatter",
                           .conditions = {{.mode = ConditionMode::If, .parameter = "Play"}}}};
        return c;
    }();
    return shared;
}

// A decoration that takes the level's theme, picks one of three looks and bursts
// when the hero walks into it.
GameObject* Crystal() {
    GameObject* g = GameObject::Create("Crystal");
    g->tag = "Crystal";
    g->transform().localPosition.z = battle::EnvScript::kDepth;
    // Made once: a level places dozens of crystals.
    static const std::vector<std::string> kLooks = {"Crystal0", "CrystalB", "CrystalC"};
    // The same three looks in the same order as kLooks, already in the blue theme.
    static const std::string kBlue[] = {"Objects/Blue/Crystal0", "Objects/Blue/CrystalB",
                                        "Objects/Blue/CrystalC"};
    // Five glint frames and five empty ones: at 7 a second the crystal twinkles for about 0.7 s,
    // then rests as long.
    static const std::vector<std::string> kGlint = {
        "Objects/Glint0",    "Objects/Glint1",    "Objects/Glint2",    "Objects/Glint1",
        "Objects/Glint0",    "Objects/GlintNone", "Objects/GlintNone", "Objects/GlintNone",
        "Objects/GlintNone", "Objects/GlintNone"};
    static const std::string kShards = kD + "Shards";
    auto* r = g->AddComponent<SpriteRenderer>();
    auto* env = g->AddComponent<battle::EnvScript>();
    env->sprites.reserve(kLooks.size());
    for (const std::string& name : kBlue) env->sprites.push_back(Pic(name));
    // Gives the renderer a picture from the start; front() is valid because kBlue is not empty.
    r->sprite = env->sprites.front();
    auto* look = g->AddComponent<battle::BattleThemeLook>();
    look->frames = kLooks;
    look->view = r;
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.6f, 0.7f}, .isTrigger = true});
    g->AddComponent<Animator>(ShatterController());
    g->AddComponent<battle::AnimEnv>()->burst = kShards;
    GameObject* glint = Child(g, "Glint", {0.12f, 0.32f, -0.01f});
    Draw(glint, "", 1);
    auto* twinkle = glint->AddComponent<battle::BattleFrameLoop>();
    twinkle->frames = kGlint;
    twinkle->fps = 7;
    return g;
}

}  // namespace

// count must not be null; it receives the array's length, now 3. The array is static, so the
// caller does not free it.
const char* const* CheckedObjectTemplates(int* count) {
    *count = static_cast<int>(sizeof(kChecked) / sizeof(kChecked[0]));
    return kChecked;
}

void RegisterDungeonObjectTemplates() {
    Resources::RegisterTemplate(kD + "Chest", Chest);
    Resources::RegisterTemplate(kD + "Barrel", Barrel);
    Resources::RegisterTemplate(kD + "Coin", Coin);
    Resources::RegisterTemplate(kD + "Crystal", Crystal);
    // An effect's depth is a little nearer than its object's: -3.2 against the chest's -2.9, -4.1
    // against the coin's -4, -2.3 against the crystal's -2.15.
    Effect(kD + "ChestBurst", "Objects/ChestBurst", 6, 16, -3.2f, 1.6f);
    Effect(kD + "CoinSparkle", "Objects/CoinSparkle", 4, 16, -4.1f);
    Effect(kD + "Shards", "Objects/Shards", 5, 16, -2.3f);
    // After the registrations, since the check finds a template by its path. An error is only
    // logged; the template stays registered.
    for (const char* path : kChecked)
        if (const std::string error = battle::CheckObjectTemplate(path); !error.empty())
            log::Error(error);
}

// The outer object carries the layout's name, the halo and the script, and the inner face is what
// is pressed. Moving or hiding the outer one therefore takes the face and both labels with it.
void BuildPotionButton(GameObject* canvas, battle::CharacterControls* controls) {
    // Where the player's layout starts from (CombatViews.h).
    const HudControl& home = kHudControls[6];
    const float kSize = home.size.x;
    GameObject* b = GameObject::Create(home.name, &canvas->transform());
    b->AddComponent<RectTransform>()->Place(home.anchor, home.position, home.size);
    auto* halo = b->AddComponent<UIImage>();
    halo->sprite = Pic("UI/SkillHalo");
    halo->raycastTarget = false;
    // controls may be null; the button is then built without being handed to the battle controls.
    if (controls) controls->healthPotionButton = Ref<GameObject>(b);
    GameObject* face = GameObject::Create(core::controls::kHealthPotion, &b->transform());
    face->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {kSize, kSize});
    auto* img = face->AddComponent<UIImage>();
    img->sprite = Pic("UI/PotionButton");
    auto* button = face->AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(img);
    auto text = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size, int fontSize) {
        GameObject* t = GameObject::Create(name, &b->transform());
        t->AddComponent<RectTransform>()->Place(anchor, pos, size);
        auto* label = t->AddComponent<Text>();
        label->fontSize = fontSize;
        label->bold = true;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::Rgb(255, 246, 226);
        // The seconds label is as large as the face, so if it took presses the button under it
        // would get none.
        label->raycastTarget = false;
        return label;
    };
    auto* supply = b->AddComponent<battle::SupplyObj>();
    supply->healthPotionObj = button;
    supply->HPImage = img;
    supply->HpCountText = text("Count", {1, 0}, {-16, 18}, {48, 36}, 26);
    supply->timerText = text("Seconds", {0.5f, 0.5f}, {0, 0}, {kSize, kSize}, 44);
}

}  // namespace scenes
