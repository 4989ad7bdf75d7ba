/*
 * Builds the objects of the fight in code. Spells, the arrow, hit effects and the health bar are
 * registered as factories that make a new object when they run, while the hero and the enemies are
 * dressed in place on objects that exist already. Spells, hit effects and stun marks get their
 * moving pictures from one helper, which takes its animator set-ups from a cache shared by them
 * all. Dressing fills in a rig's clips only when the object already has a CharacterRig, so the rig
 * has to be added first.
 */
#include "combat/CombatTemplates.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/ArrowScript.h"
#include "combat/AttackArea.h"
#include "combat/Character.h"
#include "combat/CharacterRig.h"
#include "combat/HitsComponent.h"
#include "combat/HitsPool.h"
#include "combat/Pointers.h"
#include "combat/SpellDestroy.h"
#include "combat/SpellHelper.h"
#include "combat/SpriteFrames.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace combat {

using namespace platform;

namespace {

constexpr int kSpellOrder = 30;  // spell objects over characters of the same depth

// One clip of sprite frames <base>0 .. <base>n-1, with an event at its end.
std::shared_ptr<const AnimatorController> Frames(const std::string& base, int n, float fps,
                                                 bool loop, const char* endEvent) {
    // A few dozen set-ups, looked up each time a spell, a hit or a stun mark is
    // made: compared field by field, without building a key.
    struct Made {
        std::string base;
        int n;
        float fps;
        bool loop;
        std::string endEvent;
        std::shared_ptr<const AnimatorController> controller;
    };
    // Grows by one entry per new set-up and is never emptied. The controllers are shared as const,
    // so one can serve many animators at once.
    static std::vector<Made> cache;
    // A missing event is compared as an empty string, since the stored name cannot be null.
    const std::string_view event = endEvent ? endEvent : "";
    // The numbers are compared before the strings, so most misses cost little. Exact float
    // comparison is enough here: a speed that differs at all simply gets a set-up of its own.
    for (const Made& m : cache)
        if (m.n == n && m.fps == fps && m.loop == loop && m.base == base && m.endEvent == event)
            return m.controller;
    // The length follows from the frames, so `fps` must not be 0: 6 frames at 14 a second last
    // about 0.43 s.
    AnimationClip clip{.name = "Play", .length = static_cast<float>(n) / fps, .loop = loop};
    for (int i = 0; i < n; ++i) clip.sprites.push_back(base + std::to_string(i));
    clip.frameRate = fps;
    // Placed at the full length, not at the start of the last frame, so that the last picture has
    // had its time when the function is called.
    if (endEvent) clip.events.push_back({.time = clip.length, .function = endEvent});
    auto c = AnimatorController::FromClips({clip});
    cache.push_back({base, n, fps, loop, std::string(event), c});
    return c;
}

// Gives an object the renderer, animator and frame component that play one clip. Frame 0 is set by
// hand, so there is a picture before the animator has taken a step. The renderer is returned for
// callers that tint it, as the hit effects do.
SpriteRenderer* Animated(GameObject* g, const std::string& base, int n, float fps, bool loop,
                         const char* endEvent, int order) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::Load<Sprite>(base + "0");
    r->sortingOrder = order;
    g->AddComponent<Animator>(Frames(base, n, fps, loop, endEvent));
    g->AddComponent<SpriteFrames>();
    return r;
}

// One row of the spell table. A `radius` above 0 makes a circle and leaves `box` unused. In the
// table, rows that loop have a `timeAlive` above 0, and rows that play once have 0 because the
// event at the end of their clip finishes them. `isEnemy` comes last with a default, so the hero's
// rows can leave it out.
struct SpellDef {
    const char* path;
    const char* frames;  // sprite base
    int n;
    float fps;
    bool loop;
    float radius;  // circle area; 0: box
    Vec2 box;
    int id;
    bool isAction;
    bool isProceeding;
    float timeAlive;
    bool isEnemy = false;
};

// path, frames, count, fps, loop, radius, box, id, moves, ticks, life, an enemy's
const SpellDef kSpells[] = {
    {"Prefab/Spell/Explosion", "Spells/Explosion", 6, 14, false, 1.5f, {}, 1, false, false, 0},
    {"Prefab/Spell/Energy", "Spells/Energy", 4, 12, true, 0.55f, {}, 2, true, false, 2},
    // One tick a second for the five seconds its description promises.
    {"Prefab/Spell/Stream", "Spells/Stream", 4, 8, true, 0, {3.6f, 1.6f}, 4, false, true, 5},
    {"Prefab/Spell/Stun", "Spells/Stun", 5, 12, false, 1.6f, {}, 3, false, false, 0},
    {"Prefab/Spell/Poison", "Spells/Poison", 4, 8, true, 1.5f, {}, 5, false, true, 4},
    {"Prefab/Spell/LifeDrain", "Spells/Drain", 6, 12, false, 1.6f, {}, 9, false, false, 0},
    {"Prefab/Spell/EnemyBolt", "Spells/Bolt", 3, 12, true, 0.3f, {}, 0, true, false, 1.2f, true},
    {"Prefab/Spell/EnemySpit", "Spells/Spit", 3, 12, true, 0.3f, {}, 0, true, false, 1.2f, true},
    {"Prefab/Spell/EnemyOrb", "Spells/Orb", 3, 10, true, 0.32f, {}, 0, true, false, 1.2f, true},
};

// Registers the factory of one row. The lambda captures the row by value, so it does not depend on
// the reference passed here when it runs later.
void RegisterSpell(const SpellDef& d) {
    Resources::RegisterTemplate(d.path, [d] {
        GameObject* g = GameObject::Create("Spell");
        g->tag = "Spell";
        g->transform().localPosition.z = -6;
        // Kinematic, so forces and gravity do not move the body; the collider is a trigger, which
        // reports contacts without pushing anything.
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
        // Stream is the only row with radius 0, so it alone gets a box, 3.6 wide and 1.6 high.
        if (d.radius > 0)
            g->AddComponent<CircleCollider2D>(
                CircleCollider2DDef{.radius = d.radius, .isTrigger = true});
        else
            g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = d.box, .isTrigger = true});
        // A one-shot clip ends the object; the others live their time.
        Animated(g, d.frames, d.n, d.fps, d.loop, d.loop ? nullptr : "DestroySpell", kSpellOrder);
        // The row's values are written after the component is added, so whatever runs inside
        // AddComponent still sees the helper's defaults.
        auto* h = g->AddComponent<SpellHelper>();
        h->id = d.id;
        h->isAction = d.isAction;
        h->isProceeding = d.isProceeding;
        h->timeAlive = d.timeAlive;
        h->isEnemy = d.isEnemy;
        return g;
    });
}

// The arrow has a single still picture, so it takes a plain renderer instead of Animated, and no
// clip event ends it.
void RegisterArrow() {
    Resources::RegisterTemplate("Prefab/Spell/Arrow", [] {
        GameObject* g = GameObject::Create("Arrow");
        g->tag = "Arrow";
        g->transform().localPosition.z = -6;
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
        // The box lies almost wholly above the object's origin: centred at 0.58 and 1.37 high, it
        // runs from y -0.105 to 1.265.
        g->AddComponent<BoxCollider2D>(
            BoxCollider2DDef{.size = {0.66f, 1.37f}, .offset = {0.01f, 0.58f}, .isTrigger = true});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Resources::Load<Sprite>("Spells/Arrow");
        r->sortingOrder = kSpellOrder;
        g->AddComponent<ArrowScript>();
        return g;
    });
}

// Hit effects: four looks, a few turns and tints each; the last one is the
// empowered blow of "Directed Anger".
struct HitLook {
    // Sprite base without the frame number; RegisterHitEffects also takes the frame count from
    // this name.
    const char* frames;
    Color tint;
    float scale;
};
// A row's index is the number in its template path, so moving a row changes which effect a caller
// gets. A row too few would be filled with zeros and leave `frames` null, so the table and
// kHitEffects have to grow together.
const HitLook kHitLooks[kHitEffects] = {
    {"Spells/HitSpark", {1, 1, 1, 1}, 1},
    {"Spells/HitSpark", {1, 0.92f, 0.7f, 1}, 1.2f},
    {"Spells/HitSpark", {0.85f, 0.95f, 1, 1}, 0.9f},
    {"Spells/HitStar", {1, 1, 1, 1}, 1},
    {"Spells/HitStar", {1, 0.85f, 0.6f, 1}, 1.15f},
    {"Spells/HitStar", {1, 1, 0.85f, 1}, 0.85f},
    {"Spells/HitImpact", {1, 1, 1, 1}, 1},
    {"Spells/HitImpact", {0.9f, 0.95f, 1, 1}, 1.2f},
    {"Spells/HitImpact", {1, 0.9f, 0.8f, 1}, 0.9f},
    {"Spells/HitBlood", {1, 1, 1, 1}, 1},
    {"Spells/HitBlood", {0.9f, 0.85f, 0.85f, 1}, 1.15f},
    {"Spells/HitBlood", {1, 1, 1, 1}, 0.85f},
    {"Spells/HitSpark", {1, 0.8f, 0.8f, 1}, 1.3f},
    {"Spells/HitEmpowered", {1, 1, 1, 1}, 1},
};

void RegisterHitEffects() {
    for (int i = 0; i < kHitEffects; ++i) {
        // Copied for the lambda, which runs after this loop has ended.
        const HitLook look = kHitLooks[i];
        Resources::RegisterTemplate("Prefab/Effect/Hit" + std::to_string(i), [look] {
            GameObject* g = GameObject::Create("HitEffect");
            g->transform().localPosition.z = -6.2f;
            g->transform().localScale = {look.scale, look.scale};
            // This look has five frames and the others four, so at 18 frames a second it lasts
            // about 0.28 s instead of 0.22 s. A new look with another count needs its own case
            // here.
            const bool empowered = std::string(look.frames) == "Spells/HitEmpowered";
            SpriteRenderer* r =
                Animated(g, look.frames, empowered ? 5 : 4, 18, false, "Death", kSpellOrder + 1);
            r->color = look.tint;
            g->AddComponent<SpellDestroy>();
            return g;
        });
    }
}

GameObject* UI(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->Place(anchor, pos, size);
    return g;
}

// Registers the health bar: a root without a visible picture that carries the frame with its fill,
// the text and two icons. Raycasts are turned off on each graphic, so a bar does not catch touches
// meant for what lies beneath it.
void RegisterHPBar() {
    Resources::RegisterTemplate("Prefab/UI/HPBar", [] {
        // Anchored at the canvas' bottom-left: the character moves it to its head.
        GameObject* bar = GameObject::Create("HPBar");
        auto* rt = bar->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        // With the pivot in the middle of the bottom edge, the bar stands on the point it is moved
        // to and stays centred over it.
        rt->pivot = {0.5f, 0};
        rt->sizeDelta = {84, 30};
        auto* frame = bar->AddComponent<UIImage>();
        frame->sprite = ProceduralSprite::Solid(Color::Clear());
        frame->raycastTarget = false;

        GameObject* normal = UI("NormalBar", &bar->transform(), {0.5f, 0}, {0, 0}, {84, 13});
        auto* back = normal->AddComponent<UIImage>();
        back->sprite = Resources::Load<Sprite>("UI/HPFrame");
        back->raycastTarget = false;
        // At 78 by 7, centred in a frame of 84 by 13, the fill leaves a border of 3 units on each
        // side.
        GameObject* fill = UI("Fill", &normal->transform(), {0.5f, 0.5f}, {0, 0}, {78, 7});
        auto* f = fill->AddComponent<UIImage>();
        f->sprite = Resources::Load<Sprite>("UI/HPFill");
        // A filled image is cut off rather than squeezed: with its origin at the left, losing
        // health removes the right end and the picture keeps its proportions.
        f->type = ImageType::Filled;
        f->fillMethod = FillMethod::Horizontal;
        f->fillOrigin = FillOrigin::kLeft;
        f->raycastTarget = false;

        GameObject* text = UI("HPText", &bar->transform(), {0.5f, 0}, {0, 12}, {120, 18});
        auto* t = text->AddComponent<Text>();
        t->fontSize = 13;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::Rgb(244, 236, 220);
        t->raycastTarget = false;

        GameObject* boss = UI("BossIcon", &bar->transform(), {0, 0}, {-10, 6}, {24, 24});
        auto* bi = boss->AddComponent<UIImage>();
        bi->sprite = Resources::Load<Sprite>("Hits/Boss");
        bi->raycastTarget = false;
        GameObject* mob = UI("IconMob", &bar->transform(), {0.5f, 0}, {0, 2}, {20, 20});
        auto* mi = mob->AddComponent<UIImage>();
        mi->sprite = Resources::Load<Sprite>("Hits/Mob");
        mi->raycastTarget = false;
        // A new bar starts with the boss icon active and only this one off.
        mob->SetActive(false);
        return bar;
    });
}

// Makes an empty child used as a position. It moves with its parent, so the offset holds wherever
// the fighter goes.
GameObject* Point(GameObject* parent, const char* name, Vec2 at) {
    GameObject* p = GameObject::Create(name, &parent->transform());
    p->transform().localPosition = {at.x, at.y, 0};
    return p;
}

// Hangs a hidden mark over the fighter and hands it to the character, which can then show it by
// activating it. The clip loops and has no end event, so the mark plays for as long as it is
// active. Its sorting order, 29, is one below the spells'.
void StunMark(GameObject* g, Character* c, float height) {
    GameObject* mark = GameObject::Create("StunMark", &g->transform());
    mark->transform().localPosition = {0, height, -0.05f};
    mark->transform().localScale = {1.5f, 1.5f};  // stars that read at a glance on a phone
    Animated(mark, "Spells/StunMark", 4, 10, true, nullptr, kSpellOrder - 1);
    mark->SetActive(false);
    c->stunMark = mark;
}

}  // namespace

// Registers 25 paths: nine spells, the arrow, 14 hit effects and the health bar. Sprites are asked
// for inside the factories, not here.
void RegisterCombatTemplates() {
    for (const SpellDef& d : kSpells) RegisterSpell(d);
    RegisterArrow();
    RegisterHitEffects();
    RegisterHPBar();
}

// Turns an object into the hero. To be called once per object, since each call adds another
// Character and another set of children.
void DressHero(GameObject* hero) {
    auto* c = hero->AddComponent<Character>();
    // The hero's reach: an enemy whose body touches it has the hero as its target.
    // It sits on the hero rather than on every enemy, so a crowd of enemies makes
    // one pair each with the hero, never pairs among themselves. Reaching 1.1 from
    // the hero's centre to an enemy's, it lets one stand a full cell above or below.
    GameObject* reach = GameObject::Create("Reach", &hero->transform());
    reach->tag = "Player";
    reach->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.75f, .isTrigger = true});
    // Facing right, left, up (the back), down (the front): a box just before the hero.
    struct Area {
        const char* name;
        Vec2 offset, size;
    };
    // The boxes start near the hero's centre and reach outwards: Right covers x 0.15 to 1.35, Back
    // y 0.25 to 1.45 and Front y -1.25 to -0.05.
    const Area areas[4] = {{"Right", {0.75f, 0.1f}, {1.2f, 1.3f}},
                           {"Left", {-0.75f, 0.1f}, {1.2f, 1.3f}},
                           {"Back", {0, 0.85f}, {1.3f, 1.2f}},
                           {"Front", {0, -0.65f}, {1.3f, 1.2f}}};
    // Entry i here receives the box of `areas[i]`, so both lists must keep the same order.
    Ref<Collider2D>* slots[4] = {&c->Right, &c->Left, &c->Back, &c->Front};
    for (int i = 0; i < 4; ++i) {
        GameObject* a = GameObject::Create(areas[i].name, &hero->transform());
        auto* box = a->AddComponent<BoxCollider2D>(
            BoxCollider2DDef{.size = areas[i].size, .offset = areas[i].offset, .isTrigger = true});
        a->AddComponent<AttackArea>();
        *slots[i] = box;
        // Only Front starts enabled, which matches the facing a rig starts with, Down.
        box->SetEnabled(i == 3);
    }
    // Shot and spell points by facing: down, up, left, right.
    const Vec2 shots[4] = {{0, -0.45f}, {0, 0.6f}, {-0.5f, 0.05f}, {0.5f, 0.05f}};
    // Spells start farther out than shots, 1.1 to 1.3 from the centre instead of 0.45 to 0.6.
    const Vec2 spells[4] = {{0, -1.1f}, {0, 1.3f}, {-1.3f, 0.1f}, {1.3f, 0.1f}};
    const char* dirs[4] = {"Down", "Up", "Left", "Right"};
    auto* ptr = hero->AddComponent<Pointers>();
    // These arrays follow the values of Facing, so a facing cast to an index finds its point. The
    // attack areas above are in a different order and cannot share that index.
    for (int i = 0; i < 4; ++i) {
        ptr->ShotPoint[static_cast<size_t>(i)] =
            Point(hero, (std::string("Shot") + dirs[i]).c_str(), shots[i]);
        c->spellPoint[static_cast<size_t>(i)] =
            Point(hero, (std::string("Spell") + dirs[i]).c_str(), spells[i]);
    }
    // Numbers start above the health bar (at the head point) and apart from each other.
    c->hitPoint = {Point(hero, "Hit0", {0, 1.3f}), Point(hero, "Hit1", {-0.5f, 1.15f}),
                   Point(hero, "Hit2", {0.5f, 1.15f})};
    c->headPoint = Point(hero, "Head", {0, 0.72f});
    StunMark(hero, c, 0.5f);
    if (auto* rig = hero->GetComponent<CharacterRig>()) {
        // A strike has to fall inside its clip: Slash lasts 3 / 14, about 0.21 s, and strikes at
        // 0.1 s; Shot lasts 0.25 s and strikes at 0.17 s. Death keeps the default of -1 and so has
        // no strike.
        rig->clips = {
            {.name = "Slash", .frames = 3, .fps = 14, .strike = 0.1f, .fx = true},
            {.name = "Heavy", .frames = 4, .fps = 12, .strike = 0.2f, .fx = true},
            {.name = "Stab", .frames = 3, .fps = 16, .strike = 0.08f, .fx = true},
            {.name = "Shot", .frames = 3, .fps = 12, .strike = 0.17f, .fx = true},
            {.name = "Death", .frames = 4, .fps = 8},
        };
    }
}

// Turns an object into an enemy. It gets no attack areas and no reach of its own, because the
// reach circle on the hero makes the contact between the two. Like DressHero, it is meant to run
// once per object.
void DressEnemy(GameObject* enemy, const std::string& look, int curClass, float cd) {
    auto* c = enemy->AddComponent<Character>();
    c->curClass = curClass;
    c->CD = cd;
    // Set on every enemy, whatever `look` it wears now.
    c->bossLook = "Goblin/Boss";
    c->hitPoint = {Point(enemy, "Hit0", {0, 1.2f}), Point(enemy, "Hit1", {-0.45f, 1.05f}),
                   Point(enemy, "Hit2", {0.45f, 1.05f})};
    // Left, right, up, down: where its shots leave.
    c->hitPointEnemy = {Point(enemy, "HitLeft", {-0.45f, 0.1f}),
                        Point(enemy, "HitRight", {0.45f, 0.1f}), Point(enemy, "HitUp", {0, 0.5f}),
                        Point(enemy, "HitDown", {0, -0.3f})};
    c->headPoint = Point(enemy, "Head", {0, 0.62f});
    StunMark(enemy, c, 0.42f);
    // Apart from the folder, every enemy rig gets the same values here, so rigs of different looks
    // can still share one animator controller.
    if (auto* rig = enemy->GetComponent<CharacterRig>()) {
        rig->spriteFolder = look;
        rig->fourFacings = true;
        rig->idleFrames = 2;
        rig->idleFps = 2.5f;
        rig->runFrames = 4;
        rig->runFps = 9;
        // Attack and Shot last 3 / 8 = 0.375 s and strike after more than half of it, at 0.22 s
        // and 0.25 s. Hit is a single frame of 0.125 s; neither it nor Death has a strike.
        rig->clips = {
            {.name = "Attack", .frames = 3, .fps = 8, .strike = 0.22f},
            {.name = "Shot", .frames = 3, .fps = 8, .strike = 0.25f},
            {.name = "Hit", .frames = 1, .fps = 8},
            {.name = "Death", .frames = 4, .fps = 8},
        };
    }
}

GameObject* BuildHitsCanvas(int sortingOrder) {
    // The pool wakes once its template text is complete.
    Engine::ConstructionScope scope;
    GameObject* canvas = GameObject::Create("CanvasHits");
    canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    GameObject* pool = GameObject::Create("Hits", &canvas->transform());
    // Stretched over the whole canvas, so the bottom-left anchor of a text inside it is the
    // canvas' own corner.
    pool->AddComponent<RectTransform>()->Stretch();
    auto* hp = pool->AddComponent<HitsPool>();

    // The template text: anchored at the canvas' bottom-left, moved to its point.
    GameObject* hit = GameObject::Create("Hit", &pool->transform());
    auto* rt = hit->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {220, 40};
    auto* hc = hit->AddComponent<HitsComponent>();
    hc->_RectTransform = rt;
    // Made before the text, so it is the earlier sibling and lies beneath it, shifted 2 units
    // right and 2 down.
    GameObject* shadow = GameObject::Create("Shadow", &hit->transform());
    auto* srt = shadow->AddComponent<RectTransform>();
    srt->Stretch();
    srt->anchoredPosition = {2, -2};
    GameObject* text = GameObject::Create("Text", &hit->transform());
    text->AddComponent<RectTransform>()->Stretch();
    // Both texts get the same settings; a difference in size, weight or alignment would pull the
    // shadow away from its letters.
    for (GameObject* g : {shadow, text}) {
        auto* t = g->AddComponent<Text>();
        t->fontSize = 24;
        t->bold = true;
        t->alignment = TextAnchor::MiddleCenter;
        // Without wrapping, a text wider than the 220 units of its box stays on one line.
        t->wrap = false;
        t->supportRichText = false;
        t->raycastTarget = false;
    }
    hc->shadow = shadow->GetComponent<Text>();
    hc->_Text = text->GetComponent<Text>();
    GameObject* icon = UI("Icon", &hit->transform(), {0.5f, 0.5f}, {-40, 0}, {30, 30});
    icon->AddComponent<UIImage>()->raycastTarget = false;
    // Off in the sample, so a text has no icon until `coinObj` is activated.
    icon->SetActive(false);
    hc->coinObj = icon;
    // Set before the function returns and `scope` ends, so the pool finds its sample when it
    // wakes.
    hp->sample = hc;
    return canvas;
}

}  // namespace combat
