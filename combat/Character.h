#pragma once
// The character component of every fighter of a battle: the hero (its object is
// tagged "Player") and each enemy. It keeps and shows health (a bar under the
// screen canvas "CanvasHits"), runs stun and bleeding out, heals the hero out of
// combat, keeps the hero's melee targets (its four attack areas) and an enemy's
// target (the hero touching its reach), and moves an enemy: chase within its band,
// attack on cooldown, walk home outside it.
//
// Calling rules:
// - Lives on the object of a CharacterRig. The hero's attack areas are children
//   named "Right", "Left", "Front", "Back" with a trigger collider and an
//   AttackArea; its reach is a trigger collider on a child tagged "Player", which
//   an enemy's body touches to take the hero as its target. Points (hit, spell,
//   head) are child objects; missing ones fall back to the character's position.
// - In the hub scene it does nothing.
// - TakeDamage may be called any time; a character at 0 health ignores it. A dead
//   character runs PreDeath once (kill count, hooks), plays its death clip, and
//   Death() then destroys it and its bar at the end of that frame.
// - Everything that holds another character holds a Ref: a destroyed one reads null.
// - Higher layers learn of starts, kills, hits and deaths through the hook lists
//   (the battle controller keeps its enemy list and the loot from them).
// Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/CharacterRig.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/NotCopied.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace combat {

class Character : public platform::Component {
  public:
    // ---- what it is ----
    int curClass = kWarrior;  // 0 warrior, 1 mage, 2 archer (enemies: from the template)
    bool isPlayer = false;
    bool isBoss = false;   // the level's boss (set by the instancer)
    bool isSpawn = false;  // spawned later (barrels): not counted for the level clear

    // ---- health and defence ----
    float StartHealth = 100, curHealth = 100;
    float hpPercent = 100;
    float damage = 0;  // an enemy's blow
    float armor = 0, dodgeChance = 0;

    // ---- targets ----
    platform::Ref<Character> Enemy;                 // an enemy's target: the hero
    std::vector<platform::Ref<Character>> Enemies;  // the hero's enemies in its attack area

    // ---- attacks and movement ----
    float Timer = 0;     // attack cooldown left, seconds
    float CD = 1.5f;     // attack cooldown, seconds (ranged enemies 1.25)
    float speed = 1.7f;  // an enemy's walking speed, units a second
    bool needFindPlayer = false;
    platform::Vec2 distance;  // enemy position - hero position
    float distXY = 0;         // |distance.x| + |distance.y|
    platform::Vec2 startPos, curPos;
    float maxDistance = 11, targetDistance = 0.5f;  // the chase band
    bool isRange = false;
    int idEffect = 0;         // ranged effect 0..2
    int curIdEnemySpell = 0;  // 0 melee strike, 1 ranged shot

    // ---- conditions ----
    bool inStun = false;
    float stunTimer = 0;
    bool inBleed = false;
    float bleedTimer = 0, bleedSecTimer = 0, bleedDamage = 0;
    float healthTimer = 0;  // seconds to the next regeneration tick
    bool isCombat = false;
    float timerCombat = 0;  // seconds the hero counts as in combat after a hit
    bool isDeathInAction = false;
    platform::Vec2 Direction;  // facing: one of left, right, up, down

    // ---- points and parts ----
    std::array<platform::Ref<platform::GameObject>, 3> hitPoint;  // where numbers float
    // An enemy's hit points: left, right, up, down (its shots start there).
    std::array<platform::Ref<platform::GameObject>, 4> hitPointEnemy;
    platform::Ref<platform::GameObject> curHitPointEnemy;
    std::array<platform::Ref<platform::GameObject>, 4>
        spellPoint;  // by facing: down, up, left, right
    platform::Ref<platform::GameObject> curSpellPoint;
    platform::Ref<platform::Collider2D> Right, Left, Front, Back;  // the hero's attack areas
    platform::Ref<platform::GameObject> stunMark;                  // shown over a stunned character
    platform::Ref<platform::GameObject> headPoint;
    std::string HPBar = "Prefab/UI/HPBar";  // the bar template
    std::string bossLook;                   // the rig's pictures when it is the boss
    platform::Ref<platform::GameObject> newHpBar;
    platform::Ref<platform::UIImage> barFill;  // the filled part (fillAmount = health share)
    platform::Ref<platform::GameObject> NormalBar;
    platform::Ref<platform::Text> HPText;
    platform::Ref<platform::GameObject> bossIcon, mobIcon;

    // ---- class-wide ----
    static Character* instance;        // the last character created
    static platform::Vec3 deathCoord;  // where the hero died
    static float notBattleTimer;       // seconds during which enemies do not attack
    static int idSpellBoss;            // the boss' resistance: 0 magic, 1 physical, 2 poison
    static float valueBoss;            // its percent
    static bool afterResp;             // the hero has just respawned in the arena
    static constexpr const char* kDeathCountKey = "DeathCountMobs";
    static constexpr const char* kArenaHealthKey = "curHealthArena";
    // Depth of a character: nearer than everything lying on the floor (chests
    // -2.9, barrels, crystals, the portal -3, coins -4), farther than spell
    // objects (-6). The hero stands 0.1 before or behind the enemy it touches.
    static constexpr float kDepth = -5.5f;

    // Hooks for the layers above (the battle controller, quests, the run report).
    // onStarted: a character began (enemies roll first); onKilled: an enemy's
    // health reached 0 (once); onDamaged: health was taken (the amount);
    // onDeath: the character is about to be destroyed.
    static std::vector<std::function<void(Character&)>> onStarted;
    static std::vector<std::function<void(Character&)>> onKilled;
    static std::vector<std::function<void(Character&, float)>> onDamaged;
    static std::vector<std::function<void(Character&)>> onDeath;
    // Characters that have started and not been destroyed, in start order.
    static const std::vector<Character*>& Living();
    // The hero (tag "Player"), or nullptr.
    static Character* Hero();
    // Enemies that count for the level clear and still live (health above 0), and
    // how many counted enemies have died in this battle.
    static int CountedAlive();
    static int countedKilled;

    // ---- combat ----
    void TakeDamage(float amount, int type);
    // Rolls an enemy for the level (EnemyRoll) and applies it.
    void StartStats();
    // The strike of an attack clip: the hero casts, an enemy attacks; nothing while stunned.
    void UseSpellGeneral();
    // Whether the enemy (this) resists a damage type as the level's boss.
    static bool BossResists(int type, int idSpellBoss);
    // The damage left after armour: r = armour / (armour + 50 L) x K, K 96 for an
    // archer hero and 88 otherwise; amount x (1 - r / 100).
    static float Reduced(float amount, float armor, int lvlGeneral, int heroClass);

    // ---- death ----
    void PreDeath();
    void Death();
    void TuTDeath();
    platform::Routine SetHealth();

    bool alive() const { return curHealth > 0; }
    CharacterRig* rig() const { return rig_.get(); }
    // The hero's attack area enabled for a facing (tests).
    platform::Collider2D* AreaFor(Facing f) const;
    // Where a floating number for this character appears.
    platform::Vec3 HitPosition(bool random) const;

    // Attack-area contacts (the hero): an enemy came in / went out.
    void EnemyEntered(Character* enemy);
    void EnemyLeft(Character* enemy);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerStay2D(platform::Collider2D* other) override;
    void OnTriggerExit2D(platform::Collider2D* other) override;
    void OnDestroy() override;

  private:
    void MakeBar();
    void ShowBar();
    void FollowBar();
    void HeroFrame(float dt);
    void EnemyDecision();
    void EnemyStep(float dt);
    void KeepOutOfWalls();
    void FaceTo(Facing f);
    static bool InBattle();

    platform::Ref<CharacterRig> rig_;
    // This live character's own bookkeeping: a copy starts afresh.
    platform::NotCopied<bool> started_;
    platform::NotCopied<bool> listed_;     // in Living()
    platform::NotCopied<bool> counted_;    // counted for the level clear
    platform::NotCopied<bool> healthSet_;  // the hero's starting health is in place
    // Where the hero last stood clear of every wall.
    platform::NotCopied<bool> hasClear_;
    platform::Vec2 clearAt_;
    // What the bar text shows, so it is rebuilt only when the numbers change.
    platform::NotCopied<long> shownHealth_ = -1, shownStart_ = -1;
    platform::NotCopied<int> shownLook_ = -1;
};

}  // namespace combat
