#pragma once
// The hero's combat numbers and spell book.
//
//   Stats      the four totals the worn equipment sums (class-wide: the equipment
//              panel, the stats panel and the spells read them) and the hero's
//              class as the worn weapon makes it.
//   Spells     eleven spells (index = spell id): names, descriptions, base powers,
//              cooldowns, unlock levels; the five attack buttons' spells
//              (skillId, stored as "skillId<i>"), the display levels (stored as
//              "lvlSpell<i>"), the unlock order by lvlMax (skillOpen).
//   Casting    StartAnim(button) starts a cast from an attack button: the rig's
//              attack clip plays and its strike calls UseSpell(spellIdChar). While
//              a cast runs (isInAction) no other starts.
//   Enemies    the roll of an enemy for a level, and the enemies' two attacks.
//
// Calling rules:
// - Equipment changes the stats only through SetLoadStats (deltas) after
//   ResetStats at a full restore; both save the store.
// - One component per battle scene (instance); it finds the hero (tag "Player")
//   again while missing. Cooldowns run only outside the hub.
// - Spell ids and button numbers from outside are checked: a bad one is logged
//   and does nothing.
// Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace combat {

class Character;

// Character class codes.
inline constexpr int kWarrior = 0, kMage = 1, kArcher = 2;

inline constexpr int kSpellCount = 11;
inline constexpr int kButtonCount = 5;

// Damage types of TakeDamage: the spell id of the blow (0 plain, 1 explosion, 2
// energy, 4 stream, 5 the aura's own bite, 8 bleeding, 9 life drain).
inline constexpr int kTypePlain = 0, kTypeAura = 5, kTypeBleed = 8;

// The animation a cast plays on the hero's rig.
enum class CastAnim { None, Slash, HeavySlash, Stab, BowShot };

// What a level's enemy rolls (data first; the character applies it).
struct EnemyRoll {
    float damage = 0;
    float health = 0;
    bool isRange = false;
    float cd = 0;      // attack cooldown when ranged, seconds
    int idEffect = 0;  // ranged effect 0..2
    float scale = 1;   // boss: 1.7
};

class ActiveSpellManager : public platform::Component {
  public:
    // ---- stats (class-wide) ----
    // Equipment totals, shown as "Strength", "Defense", "Agility", "Intelligence".
    static float mainDamage;
    static float mainDef;
    static float mainAgility;
    static float mainIntellect;
    static float diffDef;           // armour added by "Temporary Protection" while it runs; 0
    static float xDamageFromSpell;  // basic-attack multiplier; 1 (1.5 under "Directed Anger")
    // The hero's class: kWarrior with a sword (or no weapon), kArcher with a bow.
    static int heroClass;

    // Run after every SetLoadStats (the passive spells reload from here).
    static std::vector<std::function<void()>> onStatsLoaded;

    // Adds the four values to the totals, reloads the passives and saves.
    static void SetLoadStats(float damage, float def, float agility, float intellect);
    // The totals back to 0 (a full restore of the equipment follows).
    static void ResetStats();

    // Derived numbers: health 100 + 10 per point of defence + the passive bonus;
    // basic damage (5 + strength) x the basic-attack multiplier; armour (defence +
    // buff) x 0.8 for a warrior, x 0.9 otherwise; dodge agility / 10 up to 100
    // agility, then 10 + (agility - 100) / 40, at most kMaxDodge.
    static float StartHealth();
    static float BasicDamage();
    static float Armor(int heroClass);
    static float Dodge();
    static constexpr float kMaxDodge = 27;

    // ---- the spell book (class-wide) ----
    static constexpr std::array<float, kSpellCount> startDamageSpell = {5, 18, 14, 2,  5, 5,
                                                                        5, 5,  5,  15, 10};
    static constexpr std::array<float, kSpellCount> startSpecialCD = {0.6f, 8,  8,  10, 10, 15,
                                                                      12,   20, 13, 15, 20};
    static constexpr std::array<int, kSpellCount> needLvlForSpell = {0, 0,  5,  2,  7, 11,
                                                                     4, 14, 17, 21, 27};
    // lvlMax from which slot 2..10 of skillOpen holds its spell, and that spell.
    static constexpr std::array<int, kSpellCount> kOpenFrom = {0,  0,  2,  4,  5, 7,
                                                               11, 14, 17, 21, 27};
    static constexpr std::array<int, kSpellCount> kOpenSpell = {0, 1, 3, 2, 6, 4, 5, 7, 8, 9, 10};

    static std::array<std::string, kSpellCount> nameSkill;
    static std::array<std::string, kSpellCount> descrSkill;
    static std::array<float, kSpellCount> specialCD;  // current cooldowns, seconds
    static std::array<int, kSpellCount> lvlSpell;     // display levels; stored; 1
    static std::array<int, kButtonCount> skillId;     // spell on each attack button; stored
    static std::array<int, kSpellCount> skillOpen;    // spell ids in unlock order
    static bool isInAction;                           // a cast is running
    static int spellIdChar;                           // the spell being cast
    static std::string damageType;                    // "Phys", "Magic" or "Poison"
    static float xDamageTimer;                        // seconds of "Directed Anger" left
    static float xDamageTimeActive;                   // its length; 4
    static float damageEnemy;                         // 3; not read
    static ActiveSpellManager* instance;

    // Store keys.
    static std::string LvlSpellKey(int i) { return "lvlSpell" + std::to_string(i); }
    static std::string SkillIdKey(int i) { return "skillId" + std::to_string(i); }

    // Fills the names and descriptions for the hero's class.
    static void GetInfoSkill();
    // The power shown and used for each spell from the stats (damageSpell).
    static std::array<float, kSpellCount> PowersFor(float xDamage);
    // Fills skillOpen from lvlMax.
    static void OpenSpell();
    // Reads the display levels and the five buttons' spells from the save store
    // (the caster at creation, and the hub's skill panel, where no caster lives).
    static void LoadSpellBook();
    // The animation of a spell for a class.
    static CastAnim AnimFor(int spell, int heroClass);
    // Whether an id names a spell; logs the caller when not.
    static bool ValidSpell(int id, const char* where);

    // The enemy of a level: base stats, the level curve, the ranged draw, the boss.
    static EnemyRoll RollEnemy(int lvlGeneral, bool isBoss);
    // (health multiplier, damage multiplier) of a level, applied L times.
    static std::pair<float, float> LevelMultipliers(int lvlGeneral);

    // Enemy attacks. DefaultAttackEnemy starts the attack animation (kind 0 melee
    // or bow, kind 1 the ranged effect); UseSpellEnemy applies it at the strike.
    static void DefaultAttackEnemy(combat::Character& enemy, int kind);
    static void UseSpellEnemy(int kind, combat::Character& enemy);

    // ---- the scene's spell caster (instance) ----
    // Spell object templates: 0 explosion, 1 energy bundle, 2 magic stream, 3 stun
    // burst, 4 poison aura, 5 life drain; the enemies' ranged effects; the arrow.
    static inline const std::array<std::string, 6> kSpellTemplates = {
        "Prefab/Spell/Explosion", "Prefab/Spell/Energy", "Prefab/Spell/Stream",
        "Prefab/Spell/Stun",      "Prefab/Spell/Poison", "Prefab/Spell/LifeDrain"};
    static inline const std::array<std::string, 3> kEnemySpellTemplates = {
        "Prefab/Spell/EnemyBolt", "Prefab/Spell/EnemySpit", "Prefab/Spell/EnemyOrb"};
    std::array<std::string, 6> Spell = kSpellTemplates;
    std::array<std::string, 3> SpellEnemy = kEnemySpellTemplates;
    std::string arrow = "Prefab/Spell/Arrow";
    std::array<float, kSpellCount> specialTimer{};  // remaining cooldowns, seconds
    std::array<float, kSpellCount> damageSpell{};   // current powers
    platform::Ref<combat::Character> Character;     // the hero
    int spellIdEnemy = 0;
    int shotPoint = 0;  // 0 down, 1 up, 2 left, 3 right
    float plusHealthEquip = 0;
    float startPlusHealthEquip = 0;
    int idButton = 0;
    float sprintTimer = 0, defTimer = 0;
    float newSpeed = 0, oldSpeed = 0, diffSpeed = 0;

    // Starts a cast from an attack button (0 basic, 1..4 the special slots).
    void StartAnim(int button);
    // Applies a spell (the strike of the cast's animation, or at once for 6, 7, 10).
    void UseSpell(int id);
    // Clears a cast that cannot strike any more (the hero died, respawned).
    static void CancelCast() { isInAction = false; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    bool FindHero();
    void Derive();
    void MeleeHit(combat::Character& target, float power, int type);
    void SpellArrow(int id);
    platform::GameObject* Place(int index, bool atShotPoint,
                                const std::function<void(platform::GameObject&)>& setup);
    int castSerial_ = 0;  // the cast whose strike is awaited
    bool castStruck_ = false;
    float castWatch_ = 0;  // seconds the running cast has waited for its strike
};

}  // namespace combat
