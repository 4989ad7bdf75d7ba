/*
 * Runs the hero and the enemies of a battle through one component, with isPlayer choosing the
 * branch. Awake and Start set up health, stats, the bar and the living list; Update then counts
 * timers, detects death and decides on attacks, while FixedUpdate moves enemies and keeps the hero
 * out of walls. The two halves share state: EnemyStep measures distXY, EnemyDecision turns it into
 * needFindPlayer, and the next EnemyStep acts on that. Blows come in through TakeDamage, which
 * only lowers health; a later Update notices the zero and calls PreDeath, which schedules Death to
 * remove the object.
 */
#include "combat/Character.h"

#include <algorithm>
#include <cmath>

#include "combat/CameraFollow2D.h"
#include "combat/CombatNumbers.h"
#include "combat/Hits.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/VT.h"

namespace combat {

using platform::Collider2D;
using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec3;

Character* Character::instance = nullptr;
Vec3 Character::deathCoord;
float Character::notBattleTimer = 0;
int Character::idSpellBoss = -1;
float Character::valueBoss = 0;
bool Character::afterResp = false;
int Character::countedKilled = 0;
std::vector<std::function<void(Character&)>> Character::onStarted;
std::vector<std::function<void(Character&)>> Character::onKilled;
std::vector<std::function<void(Character&, float)>> Character::onDamaged;
std::vector<std::function<void(Character&)>> Character::onDeath;

namespace {

// Raw pointers, so each entry must go before its character does: Start adds it, and Death or
// OnDestroy takes it out, with listed_ telling whether it is still there.
std::vector<Character*> g_living;
// The hero, cached: every enemy asks for it twice a frame.
Ref<Character> g_hero;
int g_heroMissingFrame = -1;  // the frame a search last found none

const platform::ClassState::Registrar kReset("combat::Character", [] {
    Character::instance = nullptr;
    Character::deathCoord = {};
    Character::notBattleTimer = 0;
    Character::idSpellBoss = -1;
    Character::valueBoss = 0;
    Character::afterResp = false;
    Character::countedKilled = 0;
    Character::onStarted.clear();
    Character::onKilled.clear();
    Character::onDamaged.clear();
    Character::onDeath.clear();
    g_living.clear();
    g_hero.reset();
    g_heroMissingFrame = -1;
});

// A character's hooks run as the list is when the run begins: a hook may add hooks
// (they run from the next time on) or clear the list (the run stops). Each runs from
// its own copy, since an added hook may move the list; the hooks are small lambdas,
// so the copy stays off the heap (this runs for every blow).
template <class List, class... Args>
void RunHooks(const List& list, Args&... args) {
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const auto h = list[i];
        if (h) h(args...);
    }
}

// Lands exactly on the target when it is within one step, so a walker does not jitter around it.
// From (0,0) to (3,4) with step 1 the length is 5 and the result (0.6,0.8). The tiny-length test
// also keeps the division away from zero.
Vec2 MoveTowards(Vec2 from, Vec2 to, float step) {
    const Vec2 d = to - from;
    const float len = d.Length();
    if (len <= step || len < 1e-6f) return to;
    return from + d * (step / len);
}

Vec2 FacingVector(Facing f) {
    switch (f) {
        case Facing::Down:
            return {0, -1};
        case Facing::Up:
            return {0, 1};
        case Facing::Left:
            return {-1, 0};
        case Facing::Right:
            return {1, 0};
    }
    return {};
}

Vec3 PointOr(const Ref<GameObject>& p, Vec3 fallback) {
    return p ? p->transform().position() : fallback;
}

}  // namespace

// This is the live list, not a copy. Death erases from it at once, so a loop whose body may end in
// Death needs its own copy.
const std::vector<Character*>& Character::Living() {
    return g_living;
}

Character* Character::Hero() {
    if (Character* h = g_hero.get(); h && h->isPlayer) return h;
    // Without a hero (fallen, not yet made) search once a frame, not once per enemy.
    const int frame = platform::Time::frameCount();
    if (g_heroMissingFrame == frame) return nullptr;
    GameObject* g = GameObject::FindWithTag("Player");
    Character* h = g ? g->GetComponent<Character>() : nullptr;
    g_hero = h;
    // A miss holds for the rest of this frame, but Start writes g_hero directly, so a hero that
    // starts meanwhile is found without a new search.
    if (!h) g_heroMissingFrame = frame;
    return h;
}

// A dying enemy still counts while its death clip plays, because counted_ is cleared in Death and
// not in PreDeath.
int Character::CountedAlive() {
    int n = 0;
    for (const Character* c : g_living)
        if (c->counted_) ++n;
    return n;
}

// Every scene but the hub counts as battle. In the hub, Awake still sets rig_ and isPlayer, but
// Start leaves before listing the character, and both update methods do nothing.
bool Character::InBattle() {
    return platform::SceneManager::GetActiveSceneName() != core::kHubScene;
}

platform::Collider2D* Character::AreaFor(Facing f) const {
    switch (f) {
        case Facing::Left:
            return Left.get();
        case Facing::Right:
            return Right.get();
        case Facing::Up:
            return Back.get();
        case Facing::Down:
            return Front.get();
    }
    return nullptr;
}

Vec3 Character::HitPosition(bool random) const {
    const Vec3 self = transform().position() + Vec3{0, 0.8f, 0};
    std::array<const GameObject*, 3> points{};
    int n = 0;
    // Packs the points that are set to the front, so the random index below cannot hit an empty
    // one: with only the third set, n is 1 and index 0 yields it. Without random the first set
    // point is used.
    for (const auto& p : hitPoint)
        if (p) points[static_cast<size_t>(n++)] = p.get();
    if (n == 0) return self;
    const int i = random ? platform::Random::Range(0, n) : 0;
    return points[static_cast<size_t>(i)]->transform().position();
}

// ---------------- life cycle ----------------

void Character::Awake() {
    // Holds whichever character woke last, hero or enemy; use Hero() to reach the hero.
    instance = this;
    rig_ = GetComponent<CharacterRig>();
    isPlayer = gameObject()->CompareTag("Player");
    if (!InBattle()) return;
    if (isPlayer) StartCoroutine(SetHealth());
}

platform::Routine Character::SetHealth() {
    // The worn equipment's stats arrive in the first frames (the equipment panel
    // starts with the scene); a hero with no defence on never gets above 100, so
    // the wait is bounded.
    for (int frames = 0; StartHealth <= 100 && frames < 30; ++frames)
        co_await platform::NextFrame();
    if (!core::GameManager::arena) {
        curHealth = StartHealth;
    } else if (afterResp) {
        curHealth = StartHealth;
        afterResp = false;
    } else {
        const float h = core::GameGPS::GetFloat(kArenaHealthKey, 0);
        // Between arena fights the hero gets back a third of full health: 200 saved with a
        // StartHealth of 600 gives 398. A saved 0 reads as nothing saved and gives full health. A
        // sum above StartHealth is trimmed in Update.
        curHealth = h == 0 ? StartHealth : h + 0.33f * StartHealth;
    }
    // Opens regeneration in HeroFrame, which would otherwise heal before the starting health is
    // known.
    healthSet_ = true;
}

void Character::Start() {
    if (!InBattle()) return;
    if (!isPlayer) StartStats();
    MakeBar();
    if (isPlayer) {
        auto area = [this](const char* name) -> Ref<Collider2D> {
            platform::Transform* t = transform().Find(name);
            return t ? t->gameObject()->GetComponent<Collider2D>() : nullptr;
        };
        if (!Right) Right = area("Right");
        if (!Left) Left = area("Left");
        if (!Front) Front = area("Front");
        if (!Back) Back = area("Back");
        // Index 3 is Right in the facing order. It gives HeroFrame a point to keep when the
        // current facing has none.
        curSpellPoint = spellPoint[3];
    }
    startPos = transform().position().xy();
    if (!isPlayer) {
        // Spawned enemies stay out of both CountedAlive and countedKilled.
        counted_ = !isSpawn;
        speed = platform::Random::Range(1.5f, 1.97f);
    }
    // The spell takes effect when the animation raises this event, not when the attack starts.
    if (platform::Animator* a = rig_ ? rig_->animator() : nullptr)
        a->AddEventReceiver("UseSpellGeneral", this, [this] { UseSpellGeneral(); });
    g_living.push_back(this);
    listed_ = true;
    if (isPlayer) g_hero = this;
    started_ = true;
    if (!isPlayer && !core::TutorialFlags::isOverTutBattle)
        Invoke(
            "TuTDeath", [this] { TuTDeath(); }, 0.3f);
    // Hooks come last so that they meet a character that is already listed, has its bar and is
    // marked as started.
    Character& self = *this;
    RunHooks(onStarted, self);
}

void Character::OnDestroy() {
    // Covers characters destroyed without passing through Death, such as when the scene closes;
    // those do not add to countedKilled.
    if (listed_) {
        std::erase(g_living, this);
        listed_ = false;
    }
    if (instance == this) instance = nullptr;
    // The bar hangs under the canvas and not under this object, so it would outlive its owner.
    if (newHpBar) platform::Destroy(newHpBar.get());
}

void Character::TuTDeath() {
    Character* hero = Hero();
    if (!hero || isPlayer) return;
    const Vec2 d = transform().position().xy() - hero->transform().position().xy();
    // Sum of both axes, not a straight line: 8 across and 5 up is 13 and falls within the limit,
    // 10 and 10 is 20 and does not.
    const float dist = std::fabs(d.x) + std::fabs(d.y);
    if (dist < 14) {
        platform::log::Info("Death " + core::NumberFormat::General(dist));
        // Goes past PreDeath, so there is no death clip, no stored kill count and no onKilled,
        // though onDeath still runs.
        Death();
    }
}

// ---------------- the roll ----------------

void Character::StartStats() {
    const EnemyRoll r = ActiveSpellManager::RollEnemy(core::GameManager::lvlGeneral, isBoss);
    damage = r.damage;
    StartHealth = curHealth = r.health;
    if (r.isRange) {
        isRange = true;
        CD = r.cd;
        idEffect = r.idEffect;
    }
    if (isBoss) {
        transform().localScale = {r.scale, r.scale};
        if (rig_ && !bossLook.empty()) rig_->SetLook(bossLook);
    }
    maxDistance = 11;
    targetDistance = 0.5f;
}

// ---------------- damage ----------------

float Character::Reduced(float amount, float armor, int lvlGeneral, int heroClass) {
    // The most, in percent, that armour can approach. Armour 100 at level 2 gives 100 / (100 +
    // 100) * 88 = 44, so a blow of 50 deals 28; for the archer it is 48 percent and 26.
    const float k = heroClass == kArcher ? 96.0f : 88.0f;
    const float denom = armor + 50.0f * static_cast<float>(lvlGeneral);
    // No armour (or a level of 0) reduces nothing; never a division by zero.
    const float r = denom > 0 && armor > 0 ? armor / denom * k : 0;
    return amount * (1 - r / 100);
}

// Each boss spell 0 to 2 resists two damage types. Another id, including the starting -1, resists
// none.
bool Character::BossResists(int type, int id) {
    switch (id) {
        case 0:
            return type == 2 || type == 4;
        case 1:
            return type == 1 || type == 8;
        case 2:
            return type == 5 || type == 9;
        default:
            return false;
    }
}

void Character::TakeDamage(float amount, int type) {
    // Further blows on a fallen character are dropped, so it shows no more numbers and runs no
    // more damage hooks.
    if (curHealth <= 0) return;
    float a = Reduced(amount, armor, core::GameManager::lvlGeneral, ActiveSpellManager::heroClass);
    if (isPlayer) {
        // Set ahead of the dodge roll, so a missed blow also keeps the hero in combat and holds
        // back regeneration.
        timerCombat = 3;
        // The roll is 1 to 100 and must be strictly below the chance: a chance of 30 dodges on 1
        // to 29.
        if (static_cast<float>(platform::Random::Range(1, 101)) < dodgeChance) {
            Hits::AddHit(HitPosition(true), "Miss", Hits::kRed, 1.5f);
            return;
        }
        // Aura damage ignores armour, yet it can still be dodged above.
        if (type == kTypeAura) a = amount;
    } else {
        // A valueBoss of 40 leaves 60 percent of what armour let through.
        if (isBoss && BossResists(type, idSpellBoss)) a *= 1 - valueBoss / 100;
        // Striking an enemy ends the pause during which enemies hold their attacks.
        notBattleTimer = 0;
    }
    // May go below zero; Update brings it back to 0 and starts the death.
    curHealth -= a;
    if (Hits::HasFree())
        Hits::AddHit(HitPosition(true), "-" + CombatNumbers::Amount(a), Hits::kRed, 1.5f);
    if (rig_) rig_->PlayHit();
    Character& self = *this;
    RunHooks(onDamaged, self, a);
}

void Character::UseSpellGeneral() {
    // Checked again here because a stun or a fatal blow can land between the start of the attack
    // and its animation event.
    if (inStun || curHealth <= 0) return;
    if (isPlayer) {
        if (ActiveSpellManager* m = ActiveSpellManager::instance)
            m->UseSpell(ActiveSpellManager::spellIdChar);
        return;
    }
    ActiveSpellManager::UseSpellEnemy(curIdEnemySpell, *this);
}

// ---------------- death ----------------

void Character::PreDeath() {
    // Update calls this on every frame at zero health; the flag lets the kill count, hooks and
    // timer happen once.
    if (isDeathInAction) return;
    isDeathInAction = true;
    curHealth = 0;
    if (!isPlayer) {
        core::GameGPS::SetInt(kDeathCountKey, core::GameGPS::GetInt(kDeathCountKey, 0) + 1);
        Character& self = *this;
        RunHooks(onKilled, self);
    }
    // No more blows, blocking or targets: contacts end at once on both sides.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) c->SetEnabled(false);
    if (stunMark) stunMark->SetActive(false);
    float wait = 0.8f;
    if (rig_) {
        rig_->SetState(CharacterRig::kDeath);
        // The extra quarter second leaves the finished pose on screen: a clip of 1.2 s waits 1.45
        // s. Without a clip the wait stays 0.8 s.
        if (const float l = rig_->ClipLength("Death"); l > 0) wait = l + 0.25f;
    }
    Invoke(
        "Death", [this] { Death(); }, wait);
}

void Character::Death() {
    if (!gameObject() || !IsAlive()) return;
    // Death can also be called directly, so a scheduled one must not follow.
    CancelInvoke("Death");
    Character& self = *this;
    // Runs while the character is still listed and counted, so a hook that reads Living or
    // CountedAlive still finds it there.
    RunHooks(onDeath, self);
    if (isPlayer) deathCoord = transform().position();
    if (Character* hero = Hero(); hero && hero != this) hero->EnemyLeft(this);
    if (counted_) {
        ++countedKilled;
        counted_ = false;
    }
    if (listed_) {
        std::erase(g_living, this);
        listed_ = false;
    }
    if (newHpBar) platform::Destroy(newHpBar.get());
    platform::Destroy(gameObject());
}

// ---------------- contacts ----------------

void Character::EnemyEntered(Character* enemy) {
    if (!enemy || enemy == this) return;
    for (const auto& e : Enemies)
        if (e.get() == enemy) return;
    // Entries whose character is gone are cleared whenever a new one is added, which keeps the
    // list from growing over a long fight.
    std::erase_if(Enemies, [](const Ref<Character>& e) { return !e; });
    Enemies.emplace_back(enemy);
}

void Character::EnemyLeft(Character* enemy) {
    std::erase_if(Enemies, [enemy](const Ref<Character>& e) { return !e || e.get() == enemy; });
}

void Character::OnTriggerEnter2D(Collider2D* other) {
    if (isPlayer || !other || !other->CompareTag("Player")) return;
    Enemy = other->gameObject()->GetComponentInParent<Character>();
}

void Character::OnTriggerStay2D(Collider2D* other) {
    if (isPlayer || !other || !other->CompareTag("Player")) return;
    Character* hero = other->gameObject()->GetComponentInParent<Character>();
    if (!hero) return;
    platform::Transform& ht = hero->transform();
    const Vec3 h = ht.position();
    const Vec3 e = transform().position();
    if (h.y > e.y && h.y - e.y >= 1) {
        ht.SetPosition({h.x, h.y, e.z + 0.1f});
        FaceTo(Facing::Up);
    } else if (h.y <= e.y && h.y + e.y >= 1) {
        ht.SetPosition({h.x, h.y, e.z - 0.1f});
        FaceTo(Facing::Down);
    }
    // Set on every contact step, not just on entry, because EnemyDecision may have cleared Enemy
    // in the meantime.
    Enemy = hero;
}

void Character::OnTriggerExit2D(Collider2D* other) {
    if (isPlayer || !other || !other->CompareTag("Player")) return;
    // With no Enemy set, EnemyStep stops standing still and takes up the chase again if the hero
    // is in range.
    Enemy = nullptr;
}

void Character::FaceTo(Facing f) {
    Direction = FacingVector(f);
    if (rig_) rig_->SetFacing(f);
}

// ---------------- the bar ----------------

void Character::MakeBar() {
    GameObject* canvas = GameObject::Find("CanvasHits");
    if (!canvas || HPBar.empty() || !platform::Resources::HasTemplate(HPBar)) return;
    GameObject* bar = platform::Resources::Instantiate(HPBar, &canvas->transform());
    if (!bar) return;
    newHpBar = bar;
    // Under the floating texts of the same canvas.
    bar->transform().SetAsFirstSibling();
    auto part = [bar](const char* name) -> GameObject* {
        platform::Transform* t = bar->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    };
    bossIcon = part("BossIcon");
    mobIcon = part("IconMob");
    NormalBar = part("NormalBar");
    if (GameObject* t = part("HPText")) HPText = t->GetComponent<platform::Text>();
    if (GameObject* f = part("NormalBar/Fill")) barFill = f->GetComponent<platform::UIImage>();
    if (barFill)
        barFill->color = isPlayer ? platform::Color::Rgb(92, 214, 92)
                         : isBoss ? platform::Color::Rgb(255, 150, 40)
                                  : platform::Color::Rgb(226, 58, 52);
    if (bossIcon) bossIcon->SetActive(isBoss);
    if (mobIcon) mobIcon->SetActive(false);
    FollowBar();
}

// The bar does not move with its owner, so the head's world position is turned into screen and
// then canvas coordinates every frame while the character lives.
void Character::FollowBar() {
    if (!newHpBar) return;
    platform::Camera* cam = platform::Camera::main();
    auto* rt = newHpBar->GetComponent<platform::RectTransform>();
    if (!cam || !rt) return;
    const Vec3 head = PointOr(headPoint, transform().position() + Vec3{0, 0.95f, 0});
    const Vec3 s = cam->WorldToScreenPoint(head);
    platform::Canvas* canvas = rt->canvas();
    rt->anchoredPosition = canvas ? canvas->ScreenToCanvas({s.x, s.y}) : Vec2{s.x, s.y};
}

void Character::ShowBar() {
    if (!newHpBar) return;
    const bool map = CameraFollow2D::isLargeSize;
    // 0 normal; 1 map view enemy; 2 map view boss; 3 map view hero.
    const int look = !map ? 0 : isPlayer ? 3 : isBoss ? 2 : 1;
    if (look != shownLook_) {
        shownLook_ = look;
        // The value -1 matches no shown health, so the numbers are written again on return to the
        // normal view even if health did not change.
        shownHealth_ = shownStart_ = -1;
        if (auto* img = newHpBar->GetComponent<platform::UIImage>())
            img->color = {1, 1, 1, map ? 0.0f : 1.0f};
        if (NormalBar) NormalBar->SetActive(!map);
        if (bossIcon) bossIcon->SetActive(isBoss);
        if (mobIcon) mobIcon->SetActive(look == 1);
        if (HPText) HPText->text = look == 3 ? "Player" : "";
    }
    if (look == 0 && curHealth > 0 && HPText) {
        const long h = std::lround(curHealth), s = std::lround(StartHealth);
        // Compares rounded values so the text is rebuilt only when a whole number changes; 250.2
        // and 250.4 both count as 250.
        if (h != shownHealth_ || s != shownStart_) {
            shownHealth_ = h;
            shownStart_ = s;
            HPText->text = presentation::VT::StringTransformation(curHealth) + "/" +
                           presentation::VT::StringTransformation(StartHealth);
        }
    }
}

// ---------------- each frame ----------------

void Character::Update() {
    if (!started_ || !InBattle()) return;
    const float dt = platform::Time::deltaTime();
    if (curHealth > 0) {
        FollowBar();
        hpPercent = StartHealth > 0 ? curHealth / StartHealth * 100 : 0;
    }
    // A fraction below 1 counts as dead, so 0.6 health left falls in this same frame.
    if (curHealth < 1) curHealth = 0;
    ShowBar();
    // The flag follows the timer as it stood at the start of the frame, so the frame in which it
    // runs out still counts as stunned and the next one clears it.
    if (stunTimer > 0) {
        inStun = true;
        stunTimer -= dt;
    } else {
        inStun = false;
    }
    if (bleedTimer > 0) {
        inBleed = true;
        bleedTimer -= dt;
    } else {
        inBleed = false;
    }
    if (stunMark && stunMark->activeSelf() != (inStun && curHealth > 0))
        stunMark->SetActive(inStun && curHealth > 0);
    // Trims the last regeneration tick, the arena bonus, and health left over when StartHealth
    // drops.
    if (curHealth > StartHealth) curHealth = StartHealth;
    if (curHealth <= 0) {
        PreDeath();
    } else if (inStun && rig_) {
        rig_->SetState(CharacterRig::kIdle);
    }
    if (curHealth > 0 && inBleed) {
        bleedSecTimer += dt;
        if (bleedSecTimer >= 1) {
            // Bleeding goes through TakeDamage once per second, so it shows a number and runs the
            // damage hooks like any other blow.
            TakeDamage(bleedDamage, kTypeBleed);
            bleedSecTimer = 0;
        }
    }
    if (!isPlayer && rig_) {
        const int i = static_cast<int>(rig_->facing());
        // Facing order down, up, left, right -> hit points left, right, up, down.
        static constexpr int kPointOf[4] = {3, 2, 0, 1};
        curHitPointEnemy = hitPointEnemy[static_cast<size_t>(kPointOf[i])];
    }
    if (isPlayer) HeroFrame(dt);
    // Cooldown between attacks; it stops at 0, which is what the attack checks wait for.
    if (Timer >= 0) Timer = std::max(0.0f, Timer - dt);
    if (!isPlayer) EnemyDecision();
}

// Class, armour and dodge are read anew each frame, so a change of equipment counts from the next
// frame. The shared notBattleTimer runs down only here, so it stands still while there is no hero.
void Character::HeroFrame(float dt) {
    curClass = ActiveSpellManager::heroClass;
    armor = ActiveSpellManager::Armor(curClass);
    dodgeChance = std::min(ActiveSpellManager::Dodge(), ActiveSpellManager::kMaxDodge);
    if (notBattleTimer > 0) notBattleTimer -= dt;
    if (timerCombat > 0) {
        isCombat = true;
        timerCombat -= dt;
    } else {
        isCombat = false;
    }
    // Regeneration, outside the arena, and never for a fallen hero. A tick waits
    // for the end of combat too: a hit on a healthy hero must not heal it at once.
    if (!core::GameManager::arena && curHealth > 0 && healthSet_) {
        if (healthTimer <= 0 && !isCombat && curHealth < StartHealth) {
            // With a StartHealth of 500 the warrior gets 25 and other classes 40, every 3 s. The
            // timer below also stands still in combat, so a fight delays the next tick by its
            // whole length.
            const float heal = StartHealth * (curClass == kWarrior ? 0.05f : 0.08f);
            curHealth += heal;
            Hits::AddHit(PointOr(hitPoint[0], transform().position() + Vec3{0, 0.8f, 0}),
                         "+" + CombatNumbers::Amount(heal), Hits::kGreen, 1.5f);
            healthTimer = 3;
        }
        if (healthTimer > 0 && !isCombat && curHealth < StartHealth) healthTimer -= dt;
    }
    if (rig_) {
        const Facing f = rig_->facing();
        Direction = FacingVector(f);
        curSpellPoint =
            spellPoint[static_cast<size_t>(f)] ? spellPoint[static_cast<size_t>(f)] : curSpellPoint;
        // Leaves just the area on the facing side enabled. The health test matters: PreDeath has
        // switched the colliders off, and this loop would turn one on again.
        if (curHealth > 0) {
            Collider2D* on = AreaFor(f);
            for (Collider2D* a : {Left.get(), Right.get(), Back.get(), Front.get()})
                if (a && a->enabled() != (a == on)) a->SetEnabled(a == on);
        }
    }
}

void Character::EnemyDecision() {
    Character* hero = Hero();
    if (!hero) {
        needFindPlayer = false;
        Enemy = nullptr;
        return;
    }
    if (distXY < targetDistance || distXY > maxDistance) {
        needFindPlayer = false;
        // For an archer beyond maxDistance this is undone by the next check, so in effect it holds
        // only for a hero closer than targetDistance.
        if (curClass == kArcher) Enemy = hero;
    } else {
        needFindPlayer = true;
    }
    if (curClass == kArcher && distXY >= 10) Enemy = nullptr;
    if (Enemy && Timer <= 0 && curHealth > 0 && !inStun && notBattleTimer <= 0) {
        // Must be set with the attack, since UseSpellGeneral reads it later when the animation
        // event arrives. Spell 0 is used here on contact; EnemyStep uses spell 1 for ranged
        // attacks during a chase.
        curIdEnemySpell = 0;
        ActiveSpellManager::DefaultAttackEnemy(*this, 0);
    }
}

// ---------------- each physics step ----------------

void Character::FixedUpdate() {
    if (!started_ || !InBattle()) return;
    if (curHealth <= 0) {
        if (barFill) barFill->fillAmount = 0;
        // ShowBar stops writing numbers at zero health, so the final text is written here, once.
        if (HPText && shownHealth_ != 0) {
            shownHealth_ = 0;
            HPText->text = "0/" + core::NumberFormat::Custom(StartHealth, "#");
        }
    }
    hpPercent = StartHealth > 0 ? curHealth / StartHealth * 100 : 0;
    // Health may lie outside 0 to StartHealth until the next Update, hence the clamp.
    if (barFill) barFill->fillAmount = std::clamp(hpPercent / 100, 0.0f, 1.0f);
    if (isPlayer) {
        KeepOutOfWalls();
        return;
    }
    EnemyStep(platform::Time::deltaTime());
}

// However the hero got there (a crowd shoving it at a wall's end, a jump), a hero
// whose centre is inside a wall goes back to where it last stood clear: the physics
// step would push it out at the nearest face, which may be the far side. The move
// back is swept, so it slides out the way it came.
void Character::KeepOutOfWalls() {
    // Tiny on purpose: it tests the centre, so a hero merely leaning on a wall is not sent back.
    constexpr float kWallProbe = 0.05f;
    platform::Transform& t = transform();
    const Vec2 at = t.position().xy();
    bool inWall = false;
    for (const char* tag : {"Wall", "Corner"}) {
        platform::PhysicsFilter2D solid;
        solid.tag = tag;
        solid.hitTriggers = false;
        if (platform::Physics2D::OverlapCircle(at, kWallProbe, solid)) inWall = true;
    }
    if (!inWall) {
        clearAt_ = at;
        hasClear_ = true;
    } else if (hasClear_) {
        // A hero that has not yet stood clear has no place to return to and is left where it is.
        t.SetPosition({clearAt_.x, clearAt_.y, t.position().z});
    }
}

// Ends in one of three ways: standing while Enemy is set during a chase, running to the hero, or
// running back to startPos. With no hero it returns early, leaving the last measured distance in
// place.
void Character::EnemyStep(float dt) {
    platform::Transform& t = transform();
    curPos = t.position().xy();
    Character* hero = Hero();
    if (!hero) return;
    const Vec2 h = hero->transform().position().xy();
    distance = curPos - h;
    distXY = std::fabs(distance.x) + std::fabs(distance.y);
    const bool alive = curHealth > 0;
    auto stepTo = [&](Vec2 target) {
        const Vec2 p = MoveTowards(curPos, target, speed * dt);
        t.SetPosition({p.x, p.y, t.position().z});
    };
    if (needFindPlayer) {
        if (Enemy) {
            if (alive && rig_) rig_->SetState(CharacterRig::kIdle);
            return;
        }
        FaceTo(curPos.x < h.x ? Facing::Right : Facing::Left);
        if (!alive || inStun) return;
        if (rig_) rig_->SetState(CharacterRig::kRun);
        stepTo(h);
        // Ranged enemies attack while they run, as Enemy is still unset at this point.
        if (isRange && Timer <= 0 && notBattleTimer <= 0) {
            curIdEnemySpell = 1;
            ActiveSpellManager::DefaultAttackEnemy(*this, 1);
        }
        return;
    }
    const bool away = (curPos - startPos).Length() > 1e-4f;
    if (away && !inStun) {
        if (!alive) return;
        if (rig_) rig_->SetState(CharacterRig::kRun);
        FaceTo(curPos.x < startPos.x ? Facing::Right : Facing::Left);
        // MoveTowards returns startPos itself on the last step, so the enemy ends within the
        // tolerance above and goes idle.
        stepTo(startPos);
    } else if (alive) {
        if (rig_) rig_->SetState(CharacterRig::kIdle);
        FaceTo(Facing::Right);
    }
}

}  // namespace combat
