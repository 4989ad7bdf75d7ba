/*
 * Keeps the hero's summed stats and turns them into health, armor, dodge and spell powers, carries
 * the hero's casts from button to effect, and rolls and strikes for enemies. A cast enters at
 * StartAnim, which locks the buttons, starts the cooldown and plays a clip; UseSpell then unlocks
 * them and either hits enemies in reach, places spell objects or starts a timer. Update runs those
 * timers down and takes their bonuses back, and LateUpdate recomputes powers and cooldowns from
 * the stats. Stats, spell book and unlocks are static, so they outlive the scene's instance until
 * the registered reset. Awake must fill the powers before Start writes them into the descriptions.
 */
#include "combat/ActiveSpellManager.h"

#include <algorithm>
#include <cmath>

#include "combat/ArrowScript.h"
#include "combat/AttackButtons.h"
#include "combat/Character.h"
#include "combat/CharacterControls.h"
#include "combat/CombatNumbers.h"
#include "combat/CombatSounds.h"
#include "combat/Hits.h"
#include "combat/PassiveSpell.h"
#include "combat/Pointers.h"
#include "combat/SpellEffects.h"
#include "combat/SpellHelper.h"
#include "combat/SpellPool.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "presentation/VT.h"

namespace combat {

using platform::GameObject;
using platform::Vec3;

float ActiveSpellManager::mainDamage = 0;
float ActiveSpellManager::mainDef = 0;
float ActiveSpellManager::mainAgility = 0;
float ActiveSpellManager::mainIntellect = 0;
float ActiveSpellManager::diffDef = 0;
float ActiveSpellManager::xDamageFromSpell = 1;
int ActiveSpellManager::heroClass = kWarrior;
std::vector<std::function<void()>> ActiveSpellManager::onStatsLoaded;

std::array<std::string, kSpellCount> ActiveSpellManager::nameSkill;
std::array<std::string, kSpellCount> ActiveSpellManager::descrSkill;
std::array<float, kSpellCount> ActiveSpellManager::specialCD = ActiveSpellManager::startSpecialCD;
std::array<int, kSpellCount> ActiveSpellManager::lvlSpell{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
std::array<int, kButtonCount> ActiveSpellManager::skillId{0, 1, 0, 0, 0};
std::array<int, kSpellCount> ActiveSpellManager::skillOpen{0, 1};
bool ActiveSpellManager::isInAction = false;
int ActiveSpellManager::spellIdChar = 0;
std::string ActiveSpellManager::damageType;
float ActiveSpellManager::xDamageTimer = 0;
float ActiveSpellManager::xDamageTimeActive = 4;
float ActiveSpellManager::damageEnemy = 3;
ActiveSpellManager* ActiveSpellManager::instance = nullptr;

namespace {

// The default button layout, used both by the reset and for stored buttons that are absent or name
// no spell. The initialiser of skillId above repeats these values, so change the two together.
constexpr std::array<int, kButtonCount> kInitialSkillId{0, 1, 0, 0, 0};

// Puts the statics back to their starting values when class state is reset. A static added to the
// class needs a line here as well, or its value leaks from one run into the next.
const platform::ClassState::Registrar kReset("combat::ActiveSpellManager", [] {
    using A = ActiveSpellManager;
    A::ResetStats();
    A::diffDef = 0;
    A::xDamageFromSpell = 1;
    A::heroClass = kWarrior;
    A::onStatsLoaded.clear();
    A::nameSkill = {};
    A::descrSkill = {};
    A::specialCD = A::startSpecialCD;
    A::lvlSpell.fill(1);
    A::skillId = kInitialSkillId;
    A::skillOpen = {0, 1};
    A::isInAction = false;
    A::spellIdChar = 0;
    A::damageType.clear();
    A::xDamageTimer = 0;
    A::xDamageTimeActive = 4;
    A::damageEnemy = 3;
    A::instance = nullptr;
});

bool InHub() {
    return platform::SceneManager::GetActiveSceneName() == core::kHubScene;
}

}  // namespace

// ---------------- stats ----------------

void ActiveSpellManager::SetLoadStats(float damage, float def, float agility, float intellect) {
    // Adds to the totals instead of replacing them, so several sources can contribute. Loading the
    // same 5 damage twice gives 10; call ResetStats first for a fresh sum.
    mainDamage += damage;
    mainDef += def;
    mainAgility += agility;
    mainIntellect += intellect;
    PassiveSpell::SetStartPassSpell();
    // Runs over a copy, because a hook that registers another would change onStatsLoaded during
    // the loop. A hook added that way first runs on the next load. Saving comes last, after the
    // passive spells and the hooks have seen the new totals.
    auto hooks = onStatsLoaded;
    for (auto& h : hooks)
        if (h) h();
    core::GameGPS::Save();
}

void ActiveSpellManager::ResetStats() {
    mainDamage = mainDef = mainAgility = mainIntellect = 0;
}

float ActiveSpellManager::StartHealth() {
    // The same sum that Derive writes to the hero, without startPlusHealthEquip, and usable with
    // no instance in the scene. With mainDef 5 and no passive bonus it is 150.
    return 100 + 10 * mainDef + PassiveSpell::powerSpell[0];
}

float ActiveSpellManager::BasicDamage() {
    // Must stay equal to entry 0 of PowersFor when that is given xDamageFromSpell.
    return (5 + mainDamage) * xDamageFromSpell;
}

float ActiveSpellManager::Armor(int cls) {
    // diffDef is the temporary bonus of spell 7 and is scaled by class along with the lasting
    // defence: 10 in total counts as 8 for a warrior and 9 for other classes.
    return (mainDef + diffDef) * (cls == kWarrior ? 0.8f : 0.9f);
}

float ActiveSpellManager::Dodge() {
    // One point per 10 agility up to 100, then one per 40. Both branches give 10 at 100, so there
    // is no jump there; 180 agility gives 80 / 40 + 10 = 12.
    return mainAgility <= 100 ? mainAgility / 10 : (mainAgility - 100) / 40 + 10;
}

// Computes the table from the static stats alone, so it also works before an instance exists.
// Entries are damage except 3, 6 and 7, which UseSpell takes as seconds of stun, sprint and
// protection. xDamage reaches only entry 0 and, through it, entry 10: with mainDamage 10 and a
// factor of 1.5 they are 22.5 and 7.875.
std::array<float, kSpellCount> ActiveSpellManager::PowersFor(float xDamage) {
    std::array<float, kSpellCount> d{};
    d[0] = (5 + mainDamage) * xDamage;
    d[1] = 18 + mainDamage / 2.15f + mainAgility / 1.85f;
    d[2] = 14 + mainIntellect / 1.2f + mainDamage / 2.4f;
    d[3] = 2;
    d[4] = 5 + mainIntellect / 3 + mainDamage * 0.25f;
    d[5] = 5 + mainIntellect * 0.5f + mainDamage / 3.3f;
    d[6] = 5;
    d[7] = 5;
    d[8] = 5 + mainDamage / 4.2f + mainAgility / 3.6f;
    d[9] = 15 + mainDamage / 3.4f + mainAgility / 3.45f;
    d[10] = d[0] * 0.35f;
    return d;
}

// Guards the indexing of the per-spell tables. The where text names the caller in the log, so a
// bad id can be traced to its source.
bool ActiveSpellManager::ValidSpell(int id, const char* where) {
    if (id >= 0 && id < kSpellCount) return true;
    platform::log::Warn(std::string(where) + ": no spell " + std::to_string(id));
    return false;
}

// ---------------- names, unlocks, animations ----------------

void ActiveSpellManager::GetInfoSkill() {
    // The texts are a snapshot of the class, powers and cooldowns at the time of the call. After a
    // change to any of these they stay stale until this runs again.
    const bool archer = heroClass == kArcher;
    nameSkill = {archer ? "Shot" : "Slash",
                 "Explosion",
                 "A Bundle of Pure Energy",
                 "Stun",
                 "Witchcraft Flow",
                 "Poisonous Aura",
                 "Sprint",
                 "Temporary Protection",
                 "Bleeding",
                 "Healing Strike",
                 "Directed Anger"};
    // Each suffix ends inside an open colour tag, which the cooldown string built in the loop
    // below closes. A new suffix must end the same way or the colour runs on.
    const std::string damageTo = "</color> damage to the enemy \nCooldown: <color=#4CDFFF>";
    struct Text {
        const char* prefix;
        std::string suffix;
    };
    // Indexed by spell id. The empty pair at 7 only holds the place, since that text shows no
    // power and is written separately in the loop; removing it would shift the entries after it.
    const Text texts[kSpellCount] = {
        {"Basic attack that deals <color=green>", damageTo},
        {archer ? "Releases an arrow that, when hit, causes an explosion that hits opponents and "
                  "deals <color=green>"
                : "Deals melee weapon damage and causes an explosion that deals <color=green>",
         archer ? "</color> damage to all nearby enemies. \nCooldown: <color=#4CDFFF>" : damageTo},
        {"Releases a bundle of energy, hitting enemies in its path and dealing them "
         "<color=green>",
         "</color> damage \nCooldown: <color=#4CDFFF>"},
        {archer ? "Releases an arrow that hits opponents and stuns them for <color=green>"
                : "Hits nearby opponents, stunning them for <color=green>",
         "</color> seconds \nCooldown: <color=#4CDFFF>"},
        {"Summons a magic stream that deals <color=green>",
         "</color> damage once per second to all enemies in it for 5 seconds \nCooldown: "
         "<color=#4CDFFF>"},
        {"Summons a poisonous aura following the character. The aura deals <color=green> ",
         "</color> damage every second and slows them down. Aura also deals damage to the "
         "character in the amount of <color=red>6%</color> of the maximum health once per "
         "second. Valid for <color=green>4</color> seconds \nCooldown: <color=#4CDFFF>"},
        {"Increases movement speed for <color=green>",
         "</color> seconds \nCooldown: <color=#4CDFFF>"},
        {"", ""},
        {"Inflicts a bleed effect on the enemy for<color=green> 5</color> seconds, dealing "
         "<color=green>",
         "</color> damage every second \nCooldown: <color=#4CDFFF>"},
        {"Deal <color=green>",
         "</color> damage and restore <color=green> 7%</color> health per enemy hit (max 4 "
         "targets) \nCooldown: <color=#4CDFFF>"},
        {"Inflicts an additional <color=green>",
         "</color> damage to the enemy from the main attack. Valid for <color=green>4</color> "
         "seconds \nCooldown: <color=#4CDFFF>"},
    };
    // With an instance, the numbers shown are the ones its casts use; without one they are worked
    // out from the stats directly.
    const std::array<float, kSpellCount> power =
        instance ? instance->damageSpell : PowersFor(xDamageFromSpell);
    for (int i = 0; i < kSpellCount; ++i) {
        const std::string cd =
            core::NumberFormat::Custom(specialCD[static_cast<size_t>(i)], "0.00") + "</color> sec.";
        if (i == 7) {
            descrSkill[7] =
                "Increases Armor for <color=green> 2</color> times \nCooldown: "
                "<color=#4CDFFF>" +
                cd;
            continue;
        }
        const Text& t = texts[i];
        descrSkill[static_cast<size_t>(i)] =
            t.prefix + presentation::VT::StringTransformation(power[static_cast<size_t>(i)]) +
            t.suffix + cd;
    }
}

void ActiveSpellManager::OpenSpell() {
    // Starts again from the two spells that are open from the beginning, so a lower lvlMax closes
    // slots too. Slots whose level is not reached keep 0.
    skillOpen = {0, 1};
    for (int slot = 2; slot < kSpellCount; ++slot)
        if (core::GameManager::lvlMax >= kOpenFrom[static_cast<size_t>(slot)])
            skillOpen[static_cast<size_t>(slot)] = kOpenSpell[static_cast<size_t>(slot)];
}

CastAnim ActiveSpellManager::AnimFor(int spell, int cls) {
    const bool archer = cls == kArcher;
    switch (spell) {
        case 0:
            return archer ? CastAnim::BowShot : CastAnim::Slash;
        case 1:
        case 2:
        case 9:
            return archer ? CastAnim::BowShot : CastAnim::HeavySlash;
        case 3:
        case 8:
            return archer ? CastAnim::BowShot : CastAnim::Stab;
        case 4:
        case 5:
            return CastAnim::HeavySlash;
        default:
            // Spells 6, 7 and 10 end up here. They have no clip, so StartAnim applies them at once
            // instead of waiting for a strike.
            return CastAnim::None;
    }
}

namespace {

const char* ClipOf(CastAnim a) {
    switch (a) {
        case CastAnim::Slash:
            return "Slash";
        case CastAnim::HeavySlash:
            return "Heavy";
        case CastAnim::Stab:
            return "Stab";
        case CastAnim::BowShot:
            return "Shot";
        case CastAnim::None:
            break;
    }
    // StartAnim tests for None before it asks for a clip, so the empty name is not played from
    // there.
    return "";
}

}  // namespace

// ---------------- enemies ----------------

std::pair<float, float> ActiveSpellManager::LevelMultipliers(int L) {
    if (L <= 6) return {1.065f, 1.015f};
    if (L <= 10) return {1.12f, 1.088f};
    if (L <= 15) return {1.194f, 1.163f};
    if (L <= 24) return {1.24f, 1.184f};
    if (L <= 28) return {1.25f, 1.21f};
    if (L <= 33) return {1.264f, 1.228f};
    return {1.268f + static_cast<float>(L / 180), 1.24f + static_cast<float>(L / 95)};
}

EnemyRoll ActiveSpellManager::RollEnemy(int L, bool isBoss) {
    EnemyRoll r;
    using platform::Random;
    // The order of the random draws here and below matters for seeded runs: moving or adding one
    // changes the later rolls for the same seed.
    if (L > 6) {
        r.damage = static_cast<float>(Random::Range(3, 6));
        r.health = static_cast<float>(Random::Range(25, 32));
    } else {
        r.damage = static_cast<float>(Random::Range(1, 4));
        r.health = static_cast<float>(Random::Range(24, 31));
    }
    // The factor of the final level's band is applied L times; lower bands are not walked through.
    // At level 10, a health roll of 25 becomes 25 × 1.12^10, about 77.6. A level of 0 or less
    // leaves the roll as drawn.
    const auto [hm, dm] = LevelMultipliers(L);
    for (int i = 0; i < L; ++i) {
        r.health *= hm;
        r.damage *= dm;
    }
    // About half of the enemies become ranged. idEffect then picks the shot that UseSpellEnemy
    // launches, so its range has to fit the list of enemy spells.
    if (Random::Range(0.0f, 2.5f) <= 1.25f) {
        r.isRange = true;
        r.cd = 1.25f;
        r.idEffect = Random::Range(0, 3);
    }
    // Applied after the growth, as a plain multiple. The step lies above level 10: the 77.6 health
    // from a level 10 roll becomes about 233 for a boss, while from level 11 the factor is 5.
    if (isBoss) {
        r.scale = 1.7f;
        r.damage *= L > 10 ? 6.0f : 4.0f;
        r.health *= L > 10 ? 5.0f : 3.0f;
    }
    return r;
}

void ActiveSpellManager::DefaultAttackEnemy(combat::Character& enemy, int kind) {
    // The wait for the next attack starts with the swing, not with the blow, so the length of the
    // clip does not add to it.
    enemy.Timer = enemy.CD;
    CombatSounds::Play(6);
    const bool bow = kind == 0 && enemy.isRange;
    CharacterRig* rig = enemy.rig();
    // When there is no rig or it cannot play the clip, no strike would follow from the animation,
    // so the blow is dealt immediately.
    if (!rig || !rig->PlayAttack(bow ? "Shot" : "Slash")) UseSpellEnemy(kind, enemy);
}

void ActiveSpellManager::UseSpellEnemy(int kind, combat::Character& enemy) {
    // Tested at the moment of the strike because the enemy may have been stunned or killed since
    // its swing began; the blow is then lost.
    if (enemy.inStun || enemy.curHealth <= 0) return;
    if (kind == 0) {
        if (combat::Character* target = enemy.Enemy.get()) {
            CombatSounds::Play(11);
            target->TakeDamage(enemy.damage, kTypePlain);
        }
        return;
    }
    if (kind != 1) return;
    // Falls back to the shared templates when no caster is in the scene. The index is checked
    // against whichever list was chosen, as their lengths may differ.
    const auto& list = instance ? instance->SpellEnemy : kEnemySpellTemplates;
    if (enemy.idEffect < 0 || enemy.idEffect >= static_cast<int>(list.size())) {
        platform::log::Warn("UseSpellEnemy: no ranged effect " + std::to_string(enemy.idEffect));
        return;
    }
    combat::Character* hero = combat::Character::Hero();
    if (!hero) return;
    const Vec3 from = enemy.curHitPointEnemy ? enemy.curHitPointEnemy->transform().position()
                                             : enemy.transform().position();
    GameObject* shot = nullptr;
    {
        // The shot wakes only when this scope ends, so its position, damage and owner flag are in
        // place before its own code runs.
        platform::Engine::ConstructionScope scope;
        shot = SpellPool::Instantiate(list[static_cast<size_t>(enemy.idEffect)]);
        if (!shot) return;
        shot->transform().localPosition = from;
        if (auto* h = shot->GetComponent<SpellHelper>()) {
            h->isEnemy = true;
            h->damage = enemy.damage;
            // This is the hero's position at the moment of firing, not a unit vector. It is not
            // updated here afterwards, so a moving hero can leave the spot.
            h->direction = hero->transform().position();
            h->timeAlive = 1.2f;
        }
    }
}

// ---------------- the scene's caster ----------------

void ActiveSpellManager::Awake() {
    instance = this;
    LoadSpellBook();
    combat::Character::countedKilled = 0;
    // Filled here so that Start can write the descriptions with real numbers; the next refresh
    // comes only with LateUpdate.
    damageSpell = PowersFor(xDamageFromSpell);
}

// Absent keys give level 1 and the default buttons. A replaced button id is corrected in memory
// only; the stored value is not rewritten here.
void ActiveSpellManager::LoadSpellBook() {
    for (int i = 0; i < kSpellCount; ++i)
        lvlSpell[static_cast<size_t>(i)] = core::GameGPS::GetInt(LvlSpellKey(i), 1);
    for (int i = 0; i < kButtonCount; ++i) {
        int id = core::GameGPS::GetInt(SkillIdKey(i), kInitialSkillId[static_cast<size_t>(i)]);
        // A stored id that names no spell would index past the tables: the default.
        if (id < 0 || id >= kSpellCount) {
            platform::log::Warn("ActiveSpellManager: stored " + SkillIdKey(i) + " " +
                                std::to_string(id) + " names no spell; using " +
                                std::to_string(kInitialSkillId[static_cast<size_t>(i)]));
            id = kInitialSkillId[static_cast<size_t>(i)];
        }
        skillId[static_cast<size_t>(i)] = id;
    }
}

void ActiveSpellManager::Start() {
    isInAction = false;
    FindHero();
    GetInfoSkill();
    OpenSpell();
}

void ActiveSpellManager::OnDestroy() {
    // Another caster may already have taken over in its Awake; clearing without the test would
    // drop that one.
    if (instance == this) instance = nullptr;
}

bool ActiveSpellManager::FindHero() {
    // Looks the hero up only while the reference is empty, so it is cheap to call before each use
    // and picks up a hero who appears later or replaces a removed one.
    if (!Character) Character = combat::Character::Hero();
    return static_cast<bool>(Character);
}

void ActiveSpellManager::Update() {
    FindHero();
    // In the hub, cooldowns and timed bonuses stand still: they neither run down nor get taken
    // back until the hero is in another scene.
    if (InHub()) return;
    const float dt = platform::Time::deltaTime();
    // Stops at exactly 0, which StartAnim accepts as ready. Negative timers are left as they are
    // and count as ready too.
    for (float& t : specialTimer)
        if (t >= 0) t = std::max(0.0f, t - dt);
    if (sprintTimer > 0) {
        sprintTimer -= dt;
    } else {
        // Runs on every frame without a sprint, which is harmless only because diffSpeed is zeroed
        // right after: the 3 that UseSpell added is subtracted once, then 0.
        if (CharacterControls* c = CharacterControls::instance)
            c->MovementSpeed -= static_cast<int>(std::floor(diffSpeed));
        diffSpeed = 0;
    }
    // The factor is set before the timer is reduced, so the frame in which the time runs out still
    // has it. LateUpdate carries it into damageSpell in the same frame.
    if (xDamageTimer > 0) {
        xDamageFromSpell = 1.5f;
        xDamageTimer -= dt;
    } else {
        xDamageFromSpell = 1;
    }
    if (defTimer > 0) {
        defTimer -= dt;
    } else {
        // As with the sprint, zeroing diffDef makes this a single subtraction when the protection
        // ends.
        if (Character) Character->armor -= diffDef;
        diffDef = 0;
    }
    // A cast whose strike can no longer come (the hero fell, the clip was cut)
    // must not keep the buttons locked.
    combat::Character* hero = Character.get();
    CharacterRig* rig = hero ? hero->rig() : nullptr;
    // The lock is dropped only after more than 0.1 s of such frames in a row; a single frame with
    // a running attack starts the count again. At 0.04 s a frame, the third frame releases it.
    if (isInAction && (!hero || hero->curHealth <= 0 || !rig || !rig->InAttack())) {
        castWatch_ += dt;
        if (castWatch_ > 0.1f) isInAction = false;
    } else {
        castWatch_ = 0;
    }
}

void ActiveSpellManager::LateUpdate() {
    Derive();
}

// Overwrites the hero's StartHealth, the powers and the cooldowns each time, so a change made to
// them elsewhere lasts only until the next LateUpdate. Lasting changes belong in the inputs: the
// stats, the passive power or the start values.
void ActiveSpellManager::Derive() {
    plusHealthEquip = startPlusHealthEquip + 10 * mainDef + PassiveSpell::powerSpell[0];
    if (Character) Character->StartHealth = plusHealthEquip + 100;
    damageSpell = PowersFor(xDamageFromSpell);
    specialCD = startSpecialCD;
}

void ActiveSpellManager::StartAnim(int button) {
    // One cast at a time: presses during a running cast are dropped, not queued.
    if (isInAction) return;
    if (button < 0 || button >= kButtonCount) {
        platform::log::Warn("StartAnim: no attack button " + std::to_string(button));
        return;
    }
    const int spell = skillId[static_cast<size_t>(button)];
    if (!ValidSpell(spell, "StartAnim")) return;
    idButton = button;
    spellIdChar = spell;
    if (specialTimer[static_cast<size_t>(spell)] > 0) return;
    FindHero();
    if (Character && Character->curHealth <= 0) return;
    isInAction = true;
    castWatch_ = 0;
    if (AttackButtons* b = AttackButtons::instance) b->CastFrom(button);
    // The cooldown belongs to the spell, not to the button, so the same spell on two buttons
    // shares it. It is charged at the press, and a cast that is cut off before its strike does not
    // get it back.
    specialTimer[static_cast<size_t>(spell)] = specialCD[static_cast<size_t>(spell)];
    const CastAnim anim = AnimFor(spell, heroClass);
    CharacterRig* rig = Character ? Character->rig() : nullptr;
    // Without a playable clip the spell takes effect now. Otherwise the lock stays until the
    // strike calls UseSpell, or until Update notices that the attack is no longer running.
    if (anim == CastAnim::None || !rig || !rig->PlayAttack(ClipOf(anim))) UseSpell(spellIdChar);
}

GameObject* ActiveSpellManager::Place(int index, bool atShotPoint,
                                      const std::function<void(GameObject&)>& setup) {
    if (index < 0 || index >= static_cast<int>(Spell.size())) {
        platform::log::Warn("UseSpell: no spell object " + std::to_string(index));
        return nullptr;
    }
    // The hero's own position is the fallback. A missing shot point does not fall through to
    // curSpellPoint; that one is used only when atShotPoint is false.
    Vec3 at = Character ? Character->transform().position() : Vec3{};
    if (atShotPoint) {
        if (Pointers* p = Pointers::instance; p && p->ShotPoint[static_cast<size_t>(shotPoint)])
            at = p->ShotPoint[static_cast<size_t>(shotPoint)]->transform().position();
    } else if (Character && Character->curSpellPoint) {
        at = Character->curSpellPoint->transform().position();
    }
    platform::Engine::ConstructionScope scope;
    GameObject* g = SpellPool::Instantiate(Spell[static_cast<size_t>(index)]);
    if (!g) return nullptr;
    // Only x and y come from the chosen point. The object keeps its own z, and with it its depth
    // in the scene.
    g->transform().localPosition = {at.x, at.y, g->transform().localPosition.z};
    // Set up before it wakes (the scope's end).
    if (setup) setup(*g);
    return g;
}

// Launches the arrow from the shot point for the hero's facing. UseSpell sets shotPoint just
// before, so a call from elsewhere would use the direction of an earlier cast. Id 0 is the plain
// shot, and other ids mark the arrow as carrying that spell.
void ActiveSpellManager::SpellArrow(int id) {
    Vec3 at = Character ? Character->transform().position() : Vec3{};
    if (Pointers* p = Pointers::instance; p && p->ShotPoint[static_cast<size_t>(shotPoint)])
        at = p->ShotPoint[static_cast<size_t>(shotPoint)]->transform().position();
    platform::Engine::ConstructionScope scope;
    GameObject* g = SpellPool::Instantiate(arrow);
    if (!g) return;
    g->transform().localPosition = at;
    g->transform().localRotation = 0;
    if (auto* a = g->GetComponent<ArrowScript>()) {
        a->direction = shotPoint;
        a->isFly = true;
        a->isSpell = id != 0;
        a->idSpell = id;
    }
}

void ActiveSpellManager::MeleeHit(combat::Character& target, float power, int type) {
    target.TakeDamage(power, type);
    if (SpellEffects* fx = SpellEffects::instance)
        fx->GetSpellEffect(target.HitPosition(false) - Vec3{0, 0.35f, 0});
}

void ActiveSpellManager::UseSpell(int id) {
    // Higher ids are ignored silently, while negative ones reach ValidSpell and are logged.
    if (id > 10) return;
    if (!ValidSpell(id, "UseSpell")) return;
    FindHero();
    // The strike has come, so the buttons are free again even if the spell finds no target.
    isInAction = false;
    if (Character && Character->rig()) shotPoint = static_cast<int>(Character->rig()->facing());
    const bool archer = heroClass == kArcher;
    // Cases 0, 2, 4 and 5 take their power from the spell recorded by StartAnim, not from id. When
    // StartAnim calls directly the two are equal. The clamp keeps the index inside the table
    // whatever was recorded.
    const size_t cast = static_cast<size_t>(std::clamp(spellIdChar, 0, kSpellCount - 1));
    // The enemies in reach now; a blow may kill (and so remove) one of them.
    std::vector<platform::Ref<combat::Character>> inReach;
    // The blows below run over this copy because Character->Enemies may change under them, and the
    // loops test each reference again before use. Leaving out the dead also means that front() is
    // a living target for the basic attack.
    if (Character)
        for (const auto& e : Character->Enemies)
            if (e && e->curHealth > 0) inReach.push_back(e);
    switch (id) {
        case 0:
            if (archer) {
                CombatSounds::Play(3);
                SpellArrow(0);
            } else {
                CombatSounds::Play(4);
                // The basic melee attack hits only the first enemy in reach, unlike the area
                // spells below.
                if (!inReach.empty()) MeleeHit(*inReach.front(), damageSpell[cast], kTypePlain);
            }
            break;
        case 1:
            damageType = "Phys";
            if (archer) {
                SpellArrow(1);
            } else {
                // The blast is shown; its damage goes to the enemies in reach directly.
                Place(0, false, [](GameObject& g) {
                    // Switched off during setup, before the object wakes, so the blast cannot make
                    // contacts of its own and hurt the same enemies a second time.
                    if (auto* c = g.GetComponent<platform::Collider2D>()) c->SetEnabled(false);
                });
                for (auto& e : inReach)
                    if (e) MeleeHit(*e, damageSpell[1], 1);
            }
            break;
        case 2:
            damageType = "Magic";
            Place(1, archer, [&](GameObject& g) {
                if (auto* h = g.GetComponent<SpellHelper>()) {
                    h->damage = damageSpell[cast];
                    h->id = 2;
                }
            });
            break;
        case 3:
            if (archer) {
                SpellArrow(3);
            } else {
                // The burst is shown; the stun goes to the enemies in reach directly.
                Place(3, false, [](GameObject& g) {
                    if (auto* c = g.GetComponent<platform::Collider2D>()) c->SetEnabled(false);
                    if (auto* h = g.GetComponent<SpellHelper>()) h->timeAlive = 0.6f;
                });
                for (auto& e : inReach) {
                    if (!e) continue;
                    // Set, not added: a second stun restarts the 2 seconds instead of stacking
                    // them.
                    e->stunTimer = damageSpell[3];
                    Hits::AddHit(e->HitPosition(false), "STUN", Hits::kRed,
                                 platform::Random::Range(2.0f, 3.0f));
                }
            }
            break;
        case 4:
            damageType = "Magic";
            Place(2, false, [&](GameObject& g) {
                if (auto* h = g.GetComponent<SpellHelper>()) {
                    h->damage = damageSpell[cast];
                    h->id = 4;
                }
            });
            break;
        case 5:
            damageType = "Poison";
            Place(4, false, [&](GameObject& g) {
                const Vec3 p = Character ? Character->transform().position() : Vec3{};
                // Replaces the position that Place chose, so the aura is centred on the hero and
                // not on the spell point. This works because setup runs after Place has positioned
                // the object.
                g.transform().localPosition = {p.x, p.y, -6};
                if (auto* h = g.GetComponent<SpellHelper>()) {
                    h->damage = damageSpell[cast];
                    h->timeAlive = 4;
                    h->id = 5;
                    h->followHero = true;
                }
            });
            break;
        case 6:
            if (CharacterControls* c = CharacterControls::instance) {
                // A second sprint while one runs only extends it.
                if (diffSpeed <= 0) {
                    oldSpeed = static_cast<float>(c->MovementSpeed);
                    c->MovementSpeed += 3;
                    newSpeed = static_cast<float>(c->MovementSpeed);
                    diffSpeed = 3;
                }
            }
            // Restarts the full time: a recast with 2 s left gives 5 s, not 7. Without
            // CharacterControls the timer still runs, but diffSpeed stays 0 and nothing is taken
            // back.
            sprintTimer = damageSpell[6];
            break;
        case 7:
            defTimer = damageSpell[7];
            // The bonus equals the armor at the moment of the cast. A recast while it is active
            // renews defTimer only and does not measure the armor again.
            if (Character && diffDef <= 0) diffDef = Character->armor;
            break;
        case 8:
            damageType = "Phys";
            if (archer) {
                SpellArrow(8);
            } else {
                for (auto& e : inReach) {
                    if (!e) continue;
                    // No damage is dealt at the cast itself. The fields are overwritten, so
                    // bleeding an enemy again renews the effect instead of adding a second one.
                    e->bleedTimer = 5;
                    e->bleedSecTimer = 1;
                    e->bleedDamage = damageSpell[8];
                }
            }
            break;
        case 9:
            damageType = "Poison";
            if (archer) {
                SpellArrow(9);
            } else {
                Place(5, false, [](GameObject& g) {
                    if (auto* h = g.GetComponent<SpellHelper>()) h->id = 9;
                });
            }
            break;
        case 10:
            // Only starts the timer; the stronger factor appears with the next Update. Casting
            // again resets the time to the full length without raising the factor further.
            xDamageTimer = xDamageTimeActive;
            break;
        default:
            break;
    }
}

}  // namespace combat
