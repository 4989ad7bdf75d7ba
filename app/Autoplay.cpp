#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "battle/BattleStarter.h"
#include "battle/CharacterControls.h"
#include "battle/PortalScript.h"
#include "combat/ActiveSpellManager.h"
#include "combat/AttackButtons.h"
#include "combat/Character.h"
#include "core/ControlNames.h"
#include "core/GameManager.h"
#include "core/RunReport.h"
#include "core/SceneNames.h"
#include "dungeon/Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace app {

using combat::Character;
using platform::GameObject;
using platform::Input;
using platform::KeyCode;
using platform::Vec2;
namespace controls = core::controls;

// ---------------- memory ----------------

namespace {

long StatusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

}  // namespace

long PeakRssKb() {
    return StatusKb("VmHWM");
}
long RssKb() {
    return StatusKb("VmRSS");
}
void ResetPeakRss() {
    // Linux: "5" resets the peak resident size to the current one.
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// ---------------- the player ----------------

namespace {

// Seconds the autoplayer waits for a chest it stands at to open and for the
// portal before it takes the exit's shortcut, in frames of 60 a second.
constexpr int kChestFrames = 90, kChestGiveUp = 1500, kPortalGiveUp = 2400;
constexpr int kSettleFrames = 20;    // frames a new scene is left alone
constexpr float kLowHealth = 0.35f;  // of the start health: drink
constexpr float kSpellRange = 3.5f;
// Centre to centre, an enemy grabs the hero (takes it as its target) at 1.1: the
// hero's reach and the enemy's body. The blade's area reaches 1.7 before the hero.
constexpr float kGrab = 1.1f + 0.12f;
constexpr float kBladeTip = 1.7f;
constexpr int kCoverWait = 20;       // frames a covering blade waits for the contact
constexpr float kKeepTarget = 0.8f;  // how much farther the fought enemy may be
// Health shares at which the hero runs to heal, and comes back; how far a refuge
// lies from every enemy (beyond the chase band) and how far the hero looks for one.
constexpr float kRetreatHealth = 0.6f, kRestedHealth = 0.95f;
// On a hard level a fight is broken off later: a refuge from a group lies far, and a
// hero that runs early deals too little between its rests.
constexpr float kHardRetreatHealth = 0.45f;
constexpr float kRefugeDistance = 12.5f;
constexpr int kRefugeCells = 24;
constexpr int kMaxArenaStages = 2;  // stages played before leaving with the loot
// Frames a battle panel takes to pop in before its buttons take a press, and
// frames after a press that did nothing before it is pressed again.
constexpr int kPanelSettleFrames = 20, kPanelRetryFrames = 60;
// Frames without a kill before the level is given up through the exit (as a
// player who finds no way on leaves), so a soak run never stalls.
constexpr int kGiveUpFrames = 2 * 60 * 60;
// A level is hard when its enemies, one at a time, last at least half as long as the
// hero (kHardRatio: the hero's time over theirs); a pull spot lies this far inside its
// enemy's band and outside every other's.
constexpr float kHardRatio = 2.0f;
constexpr float kBandMargin = 0.8f;
// Focused fighting: the weakest enemy within kFocusReach is fought first; an enemy's
// body radius (for which of the blade's areas holds it); an enemy's blow lands within
// kSwingTime of its swing's start, on a hero within its reach and kDodgeMargin.
constexpr float kFocusReach = 3.0f;
constexpr float kBody = 0.35f;
constexpr float kSwingTime = 0.26f;
constexpr float kDodgeMargin = 0.15f;

const std::array<KeyCode, 4> kWalkKeys = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};

// The walkable cells of the level: room and corridor floors.
class Grid {
  public:
    void Build(const dungeon::Level& level, float scale) {
        scale_ = scale > 0 ? scale : 1;
        if (level.map.empty()) return;
        minX_ = maxX_ = level.map.front().x;
        minY_ = maxY_ = level.map.front().y;
        for (const auto& t : level.map) {
            minX_ = std::min(minX_, t.x);
            maxX_ = std::max(maxX_, t.x);
            minY_ = std::min(minY_, t.y);
            maxY_ = std::max(maxY_, t.y);
        }
        w_ = maxX_ - minX_ + 1;
        h_ = maxY_ - minY_ + 1;
        open_.assign(static_cast<size_t>(w_ * h_), 0);
        std::vector<uint8_t> wall(open_.size(), 0);
        for (const auto& t : level.map) {
            const size_t i = Index(t.x, t.y);
            if (t.type == dungeon::MapTile::kRoomFloor ||
                t.type == dungeon::MapTile::kCorridorFloor)
                open_[i] = 1;
            else if (!t.isDoor)
                wall[i] = 1;
        }
        for (size_t i = 0; i < open_.size(); ++i)
            if (wall[i]) open_[i] = 0;
        built_ = true;
    }
    bool built() const { return built_; }
    bool Open(int x, int y) const {
        return x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_ && open_[Index(x, y)];
    }
    std::array<int, 2> CellOf(Vec2 p) const {
        return {static_cast<int>(std::lround(p.x / scale_)),
                static_cast<int>(std::lround(p.y / scale_))};
    }
    Vec2 Centre(int x, int y) const {
        return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_};
    }
    // The open cells within `reach` cells of a point's cell (row by row) whose centre
    // passes `keep`.
    template <class Keep>
    std::vector<std::array<int, 2>> OpenCellsAround(Vec2 at, int reach, Keep keep) const {
        std::vector<std::array<int, 2>> out;
        const auto c = CellOf(at);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = c[0] + dx, y = c[1] + dy;
                if (Open(x, y) && keep(Centre(x, y))) out.push_back({x, y});
            }
        return out;
    }
    // A mask of the cells, one byte each, for Path to keep out of.
    std::vector<uint8_t> NoCells() const { return std::vector<uint8_t>(open_.size(), 0); }
    // Marks the cells within a Manhattan distance of a point.
    void MarkWithin(Vec2 at, float distance, std::vector<uint8_t>& mask) const {
        if (mask.size() != open_.size()) return;
        const auto c = CellOf(at);
        const int r = static_cast<int>(std::ceil(distance / scale_)) + 1;
        for (int y = std::max(minY_, c[1] - r); y <= std::min(maxY_, c[1] + r); ++y)
            for (int x = std::max(minX_, c[0] - r); x <= std::min(maxX_, c[0] + r); ++x) {
                const Vec2 p = Centre(x, y);
                if (std::fabs(p.x - at.x) + std::fabs(p.y - at.y) <= distance)
                    mask[Index(x, y)] = 1;
            }
    }
    // Cells from `from` to the first of `goals` reached (breadth first, eight ways,
    // no corner cut, none marked in `avoid` when given), without `from`; empty when
    // none is reachable.
    std::vector<std::array<int, 2>> Path(std::array<int, 2> from,
                                         const std::vector<std::array<int, 2>>& goals,
                                         const std::vector<uint8_t>* avoid = nullptr) const {
        if (avoid && avoid->size() != open_.size()) avoid = nullptr;
        std::vector<std::array<int, 2>> out;
        if (!built_ || goals.empty()) return out;
        // Standing on a wall's cell (pushed there in a fight, or risen there): from
        // the nearest floor cell, which the first step walks to.
        if (!Open(from[0], from[1])) {
            const auto near = NearestOpen(from);
            if (!near) return out;
            out.push_back(*near);
            from = *near;
        }
        std::vector<int> parent(open_.size(), -2);
        std::vector<uint8_t> goal(open_.size(), 0);
        for (const auto& g : goals)
            if (Open(g[0], g[1])) goal[Index(g[0], g[1])] = 1;
        std::deque<int> q;
        const int start = static_cast<int>(Index(from[0], from[1]));
        parent[static_cast<size_t>(start)] = -1;
        q.push_back(start);
        int found = -1;
        static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        while (!q.empty() && found < 0) {
            const int i = q.front();
            q.pop_front();
            if (goal[static_cast<size_t>(i)]) {
                found = i;
                break;
            }
            const int x = i % w_ + minX_, y = i / w_ + minY_;
            for (const auto& s : kSteps) {
                const int nx = x + s[0], ny = y + s[1];
                if (!Open(nx, ny)) continue;
                if (s[0] != 0 && s[1] != 0 && (!Open(x + s[0], y) || !Open(x, y + s[1]))) continue;
                const size_t n = Index(nx, ny);
                if (parent[n] != -2 || (avoid && (*avoid)[n])) continue;
                parent[n] = i;
                q.push_back(static_cast<int>(n));
            }
        }
        if (found < 0) return {};
        const size_t first = out.size();
        for (int i = found; i != start; i = parent[static_cast<size_t>(i)])
            out.push_back({i % w_ + minX_, i / w_ + minY_});
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        return out;
    }
    // The floor cell nearest to `c` within three cells, if any.
    std::optional<std::array<int, 2>> NearestOpen(std::array<int, 2> c) const {
        std::optional<std::array<int, 2>> best;
        int bestD = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int d = dx * dx + dy * dy;
                if (Open(c[0] + dx, c[1] + dy) && (!best || d < bestD)) {
                    best = std::array<int, 2>{c[0] + dx, c[1] + dy};
                    bestD = d;
                }
            }
        return best;
    }

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>((y - minY_) * w_ + (x - minX_)); }
    bool built_ = false;
    float scale_ = 1;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, w_ = 0, h_ = 0;
    std::vector<uint8_t> open_;
};

struct State {
    AutoplayOptions options;
    bool active = false;
    std::mt19937 rng;

    // ---- inputs in flight ----
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::vector<KeyCode> tapped;  // pressed last frame, released this one
    // Released this frame: the input layer takes one change of a key a frame, so a
    // new press now would queue behind the release (pressed every frame, the queue
    // grew and the hero struck later and later).
    std::vector<KeyCode> released;
    bool pointerDown = false;
    Vec2 pointerAt;

    // ---- where we are ----
    std::string scene;
    int sceneFrames = 0;
    int runsStarted = 0, runsDone = 0;
    bool inRun = false;  // a battle was entered since the hub

    // ---- the battle ----
    Grid grid;
    std::vector<std::array<int, 2>> path;
    int pathAge = 0;
    Vec2 lastPos;
    int stuckCheck = 0, unstick = 0;
    Vec2 unstickDir;
    int chestFrames = 0, chestAge = 0, portalAge = 0;
    bool chestDone = false;
    int arenaStages = 0;
    // The next-stage panel: frames it has shown (0: hidden), its choice for this
    // showing, and `stageShown` at its press (-1: not pressed yet).
    int stageShown = 0;
    bool stageNext = false;
    int stagePressedAt = -1;
    int closeFrames = 0;  // frames beside an enemy that the blade does not reach
    size_t enemiesLeft = 0;
    int sinceKill = 0;
    bool givingUp = false;
    bool resting = false;             // away from the enemies until health is back
    platform::Ref<Character> target;  // the enemy fought
    int hard = -1;    // the level's enemies are too strong for a brawl (-1: not known yet)
    int planAge = 0;  // frames to the next look for an enemy to pull
    std::vector<std::array<int, 2>> pullSpots;  // where the hero sees only the target
    float foesHealth = 0;                       // the living enemies' health, summed
    int coverFrames = 0;                        // frames waited for a covered enemy's contact

    // ---- the hub ----
    std::vector<HubAction> hubActions;
    size_t hubAction = 0;  // the one playing; past the end once the run is started
    HubTurn turn;
    int hubIdle = 0;  // frames since the run was started without a scene change
};

State& S() {
    static State s;
    return s;
}

// ---- presses ----

void Hold(KeyCode k, bool down) {
    auto& h = S().held[static_cast<size_t>(k)];
    if (h == down) return;
    h = down;
    Input::FeedKey(k, down);
}

void ReleaseWalk() {
    for (KeyCode k : kWalkKeys) Hold(k, false);
}

void Tap(KeyCode k) {
    if (S().held[static_cast<size_t>(k)]) return;
    if (std::find(S().released.begin(), S().released.end(), k) != S().released.end()) return;
    Input::FeedKey(k, true);
    S().tapped.push_back(k);
}

// A button that a player can press now: shown, enabled and interactable.
platform::Button* Pressable(const char* name) {
    GameObject* g = GameObject::Find(name);
    if (!g || !g->activeInHierarchy()) return nullptr;
    auto* b = g->GetComponent<platform::Button>();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return nullptr;
    return b;
}

// Presses a shown object's rectangle at a share of its width and height (the
// middle by default): a button, or a picture that takes taps, like a piece in
// the bag.
bool PressAt(GameObject* g, Vec2 at = {0.5f, 0.5f}) {
    if (!g || !g->activeInHierarchy() || S().pointerDown) return false;
    auto* rt = g->GetComponent<platform::RectTransform>();
    if (!rt) return false;
    const platform::Rect r = rt->screenRect();
    S().pointerAt = {r.x + r.width * at.x, r.y + r.height * at.y};
    Input::FeedPointer(S().pointerAt);
    Input::FeedPointer(S().pointerAt, 0, true);
    S().pointerDown = true;
    return true;
}

bool Press(platform::Button* b) {
    return b && PressAt(b->gameObject());
}

bool Press(const char* name) {
    return Press(Pressable(name));
}

bool Shown(const platform::Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}

// ---- walking ----

// Holds the keys that move towards `to`; false when there already.
bool WalkTowards(Vec2 from, Vec2 to, float near = 0.12f) {
    const Vec2 d = to - from;
    const bool x = std::fabs(d.x) > near, y = std::fabs(d.y) > near;
    Hold(KeyCode::D, x && d.x > 0);
    Hold(KeyCode::A, x && d.x < 0);
    Hold(KeyCode::W, y && d.y > 0);
    Hold(KeyCode::S, y && d.y < 0);
    return x || y;
}

// Follows the grid towards the nearest of `goals` (keeping out of the cells marked in
// `avoid`, when given); false when there is no way.
bool FollowPath(Vec2 hero, const std::vector<std::array<int, 2>>& goals,
                const std::vector<uint8_t>* avoid = nullptr) {
    State& s = S();
    if (s.unstick > 0) {
        --s.unstick;
        WalkTowards(hero, hero + s.unstickDir, 0);
        return true;
    }
    if (s.path.empty() || ++s.pathAge > 12) {
        s.path = s.grid.Path(s.grid.CellOf(hero), goals, avoid);
        s.pathAge = 0;
    }
    // Drop the cells already reached.
    while (!s.path.empty()) {
        const Vec2 c = s.grid.Centre(s.path.front()[0], s.path.front()[1]);
        if ((c - hero).Length() > 0.3f) break;
        s.path.erase(s.path.begin());
    }
    if (s.path.empty()) return false;
    const Vec2 next = s.grid.Centre(s.path.front()[0], s.path.front()[1]);
    WalkTowards(hero, next, 0.08f);
    // Stuck against something (an enemy's body, a wall's corner): step aside a moment.
    if (++s.stuckCheck >= 40) {
        s.stuckCheck = 0;
        if ((hero - s.lastPos).Length() < 0.25f) {
            std::uniform_int_distribution<int> pick(0, 3);
            static constexpr float kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            const auto& d = kDirs[pick(s.rng)];
            s.unstickDir = {d[0], d[1]};
            s.unstick = 15;
            s.path.clear();
        }
        s.lastPos = hero;
    }
    return true;
}

std::vector<std::array<int, 2>> Around(Vec2 p) {
    const auto c = S().grid.CellOf(p);
    std::vector<std::array<int, 2>> out;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) out.push_back({c[0] + dx, c[1] + dy});
    return out;
}

// ---- fighting ----

bool ButtonReady(int button) {
    auto* ab = combat::AttackButtons::instance;
    platform::Button* b = ab ? ab->ButtonOf(button) : nullptr;
    return b && b->isActiveAndEnabled() && b->IsInteractable();
}

// Whether the blade's area of a facing covers an enemy `d` from the hero (its body
// included): then the hero keeps facing so, rather than turning between two enemies.
bool BladeCovers(combat::Facing f, Vec2 d) {
    const float side =
        std::fabs(f == combat::Facing::Left || f == combat::Facing::Right ? d.y : d.x);
    const float ahead = f == combat::Facing::Right  ? d.x
                        : f == combat::Facing::Left ? -d.x
                        : f == combat::Facing::Up   ? d.y
                                                    : -d.y;
    return ahead > 0.1f && ahead < kBladeTip - 0.1f && side < 0.8f;
}

void Fight(Character& hero, Character& target) {
    const Vec2 h = hero.transform().position().xy();
    const Vec2 e = target.transform().position().xy();
    const Vec2 d = e - h;
    const float dist = d.Length();
    const bool archer = combat::ActiveSpellManager::heroClass == combat::kArcher;
    if (combat::ActiveSpellManager::isInAction) {
        ReleaseWalk();
        return;
    }
    // In reach of the hero's blade (its attack area holds an enemy) or of its bow
    // (lined up): strike.
    const bool inReach =
        !hero.Enemies.empty() &&
        std::any_of(hero.Enemies.begin(), hero.Enemies.end(), [](const auto& r) { return r; });
    // Spells first: each unlocked slot whose dial is full, a warrior's when its blade
    // reaches (they strike what the blade reaches), an archer's when the enemy is near.
    if (archer ? dist < kSpellRange : inReach)
        for (int slot = 1; slot <= 4; ++slot)
            if (!combat::AttackButtons::SlotLocked(slot, core::GameManager::lvlMax) &&
                ButtonReady(slot)) {
                ReleaseWalk();
                Tap(combat::AttackButtons::kKeys[static_cast<size_t>(slot)]);
                return;
            }
    const bool lined = archer && dist < 9 && (std::fabs(d.x) < 0.4f || std::fabs(d.y) < 0.4f);
    const bool close = !archer && dist < kBladeTip;
    if (inReach || lined || close) {
        ReleaseWalk();
        // Face it first: a tap of the key that points at it.
        KeyCode face = std::fabs(d.x) >= std::fabs(d.y) ? (d.x > 0 ? KeyCode::D : KeyCode::A)
                                                        : (d.y > 0 ? KeyCode::W : KeyCode::S);
        const combat::Facing want = face == KeyCode::D   ? combat::Facing::Right
                                    : face == KeyCode::A ? combat::Facing::Left
                                    : face == KeyCode::W ? combat::Facing::Up
                                                         : combat::Facing::Down;
        // A blade that covers the enemy waits for its contact a moment (a wall
        // between them never gives one).
        State& s = S();
        const bool covers =
            hero.rig() && BladeCovers(hero.rig()->facing(), d) && s.coverFrames < kCoverWait;
        if (hero.rig() && hero.rig()->facing() != want && dist > 0.3f && !covers) {
            Tap(face);
            return;
        }
        if (inReach || lined) {
            s.coverFrames = 0;
            if (ButtonReady(0)) Tap(combat::AttackButtons::kKeys[0]);
            return;
        }
        if (covers) {
            ++s.coverFrames;
            return;
        }
        // Facing it, short of the blade: step to the blade's tip on its line, and now
        // and then aside, as a player shuffles until the blade reaches.
        const int phase = s.closeFrames++ % 40;
        const Vec2 tip = e - d * ((kGrab + 0.2f) / std::max(dist, 0.01f));
        if (phase < 30)
            WalkTowards(h, tip, 0.05f);
        else
            WalkTowards(h, h + Vec2{-d.y, d.x}, 0.05f);
        return;
    }
    S().closeFrames = S().coverFrames = 0;
    if (!FollowPath(h, Around(e))) WalkTowards(h, e);
}

// An enemy that chases the hero or has it as its target.
bool Engaged(const Character& c) {
    return c.alive() && (c.needFindPlayer || c.Enemy);
}

float Manhattan(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

std::vector<Character*> Foes() {
    std::vector<Character*> out;
    for (Character* c : Character::Living())
        if (c && !c->isPlayer && c->alive()) out.push_back(c);
    return out;
}

// The cells where an enemy that does not chase yet would see the hero: within its
// band (and a margin) of where it stands and of its home, where it walks back to.
// Except for `except`, the one to be pulled.
std::vector<uint8_t> Watched(const Character* except = nullptr) {
    const Grid& g = S().grid;
    std::vector<uint8_t> mask = g.NoCells();
    for (const Character* c : Foes()) {
        if (c == except || Engaged(*c)) continue;
        const float band = c->maxDistance + kBandMargin;
        g.MarkWithin(c->transform().position().xy(), band, mask);
        g.MarkWithin(c->startPos, band, mask);
    }
    return mask;
}

// Cells far enough from every enemy that none chases (its band ends at 11), near the hero.
std::vector<std::array<int, 2>> Refuges(Vec2 h) {
    const Grid& g = S().grid;
    std::vector<Vec2> enemies;
    for (const Character* c : Character::Living())
        if (c && !c->isPlayer && c->alive()) enemies.push_back(c->transform().position().xy());
    return g.OpenCellsAround(h, kRefugeCells, [&](Vec2 c) {
        return std::all_of(enemies.begin(), enemies.end(), [&](Vec2 e) {
            return std::fabs(e.x - c.x) + std::fabs(e.y - c.y) > kRefugeDistance;
        });
    });
}

// With no respawn left (a respawn stands up at full health where the hero fell), a
// player runs when low (the hero is quicker than any goblin), heals out of combat and
// comes back: the enemies do not heal. On a hard level it does so from the first life
// on. True while resting takes the frame.
bool Rest(const Character& hero) {
    State& s = S();
    if (core::GameManager::arena || !s.grid.built() || hero.StartHealth <= 0) return false;
    // (A respawn stands up among the enemies that felled the hero.)
    if (s.hard != 1 && core::GameManager::respawnCount < battle::CharacterControls::RespawnLimit())
        return false;
    const float share = hero.curHealth / hero.StartHealth;
    if (!s.resting && share < (s.hard == 1 ? kHardRetreatHealth : kRetreatHealth)) {
        s.resting = true;
        s.path.clear();
    }
    if (!s.resting) return false;
    if (share >= kRestedHealth) {
        s.resting = false;
        s.path.clear();
        return false;
    }
    if (combat::ActiveSpellManager::isInAction) {
        ReleaseWalk();
        return true;
    }
    const Vec2 h = hero.transform().position().xy();
    const auto goals = Refuges(h);
    const auto here = s.grid.CellOf(h);
    if (std::find(goals.begin(), goals.end(), here) != goals.end()) {
        ReleaseWalk();
        return true;
    }
    if (FollowPath(h, goals)) return true;
    // Nowhere to run: fight on.
    s.resting = false;
    return false;
}

Character* NearestEnemy(const Character& hero) {
    Character* best = nullptr;
    float bestD = 0;
    const Vec2 h = hero.transform().position().xy();
    for (Character* c : Character::Living()) {
        if (!c || c->isPlayer || !c->alive()) continue;
        const float d = (c->transform().position().xy() - h).Length();
        if (!best || d < bestD) {
            best = c;
            bestD = d;
        }
    }
    return best;
}

// The enemy to fight: the one fought so far while it lives and stays about as near
// as the nearest (turning to every nearer one spreads the blows and kills none).
Character* Target(const Character& hero) {
    State& s = S();
    Character* nearest = NearestEnemy(hero);
    Character* kept = s.target.get();
    if (kept && kept->alive() && nearest) {
        const Vec2 h = hero.transform().position().xy();
        if ((kept->transform().position().xy() - h).Length() <
            (nearest->transform().position().xy() - h).Length() + kKeepTarget)
            return kept;
    }
    s.target = nearest;
    return nearest;
}

// ---- the hard levels ----
//
// Where one enemy, blow for blow, lasts about as long as the hero (level 11 in the
// starting gear), a brawl spread over a group is lost without a kill. A player then
// plays it otherwise: an enemy chases only while the hero is within its band
// (Manhattan distance) and otherwise walks home, so the hero walks up to where only
// one of them sees it when there is such a place; in a fight it puts every blow on
// one enemy (enemies do not heal, so what is dealt stays dealt, through the hero's
// respawns too) and steps out of reach when a swing starts; when low it runs to heal.

// Whether the level's enemies, one at a time, are too strong for the hero to take on
// several at once: an average one would last at least half as long as the hero.
bool HardLevel(const Character& hero) {
    auto* m = combat::ActiveSpellManager::instance;
    const std::vector<Character*> foes = Foes();
    if (!m || foes.empty() || hero.StartHealth <= 0) return false;
    const int basic =
        std::clamp(combat::ActiveSpellManager::skillId[0], 0, combat::kSpellCount - 1);
    const float cd =
        std::max(0.3f, combat::ActiveSpellManager::specialCD[static_cast<size_t>(basic)]);
    const float heroDps = m->damageSpell[static_cast<size_t>(basic)] / cd;
    float health = 0, dps = 0;
    int n = 0;
    for (const Character* c : foes) {
        if (c->isBoss) continue;
        health += c->StartHealth;
        dps += Character::Reduced(c->damage, hero.armor, core::GameManager::lvlGeneral,
                                  combat::ActiveSpellManager::heroClass) /
               std::max(0.5f, c->CD);
        ++n;
    }
    if (n == 0 || dps <= 0) return false;
    if (heroDps <= 0) return true;
    const float heroLasts = hero.StartHealth / (dps / static_cast<float>(n));
    const float foeLasts = health / static_cast<float>(n) / heroDps;
    return heroLasts < kHardRatio * foeLasts;
}

// The way to a cell from which only `one` of the enemies sees the hero (it is within
// that one's band, well outside every other's, at where it stands and at its home),
// through cells no other sees; empty when there is none.
std::vector<std::array<int, 2>> PullSpots(const Character& one,
                                          const std::vector<Character*>& foes) {
    const Grid& g = S().grid;
    const Vec2 at = one.transform().position().xy();
    const int reach = static_cast<int>(one.maxDistance) + 1;
    return g.OpenCellsAround(at, reach, [&](Vec2 p) {
        if (Manhattan(p, at) > one.maxDistance - kBandMargin) return false;
        return std::all_of(foes.begin(), foes.end(), [&](const Character* o) {
            if (o == &one) return true;
            const float band = o->maxDistance + kBandMargin;
            return Manhattan(p, o->transform().position().xy()) > band &&
                   Manhattan(p, o->startPos) > band;
        });
    });
}

// Whether the hero's body fits at a point: the floor cells under its edges are open
// (walls stand on the closed cells' edges).
bool Fits(Vec2 p) {
    const Grid& g = S().grid;
    for (const Vec2 o : {Vec2{0.45f, 0}, Vec2{-0.45f, 0}, Vec2{0, 0.45f}, Vec2{0, -0.45f}}) {
        const auto c = g.CellOf(p + o);
        if (!g.Open(c[0], c[1])) return false;
    }
    return true;
}

// The facing whose blade holds `target` with the fewest others besides (a blow goes
// to the first enemy the blade holds), if any holds it.
std::optional<combat::Facing> FacingFor(const Character& hero, const Character& target) {
    const Vec2 h = hero.transform().position().xy();
    std::optional<combat::Facing> best;
    int fewest = 0;
    for (const combat::Facing f :
         {combat::Facing::Right, combat::Facing::Left, combat::Facing::Up, combat::Facing::Down}) {
        const auto* box = dynamic_cast<const platform::BoxCollider2D*>(hero.AreaFor(f));
        if (!box) continue;
        const Vec2 c = h + box->offset(), half = box->size() * 0.5f;
        auto holds = [&](const Character& e) {
            const Vec2 p = e.transform().position().xy();
            return std::fabs(p.x - c.x) < half.x + kBody && std::fabs(p.y - c.y) < half.y + kBody;
        };
        if (!holds(target)) continue;
        int others = 0;
        for (const Character* e : Foes())
            if (e != &target && holds(*e)) ++others;
        if (!best || others < fewest) {
            best = f;
            fewest = others;
        }
    }
    return best;
}

bool FacingHoldsAlone(const Character& hero, const Character& target, combat::Facing f) {
    const auto* box = dynamic_cast<const platform::BoxCollider2D*>(hero.AreaFor(f));
    if (!box) return false;
    const Vec2 c = hero.transform().position().xy() + box->offset(), half = box->size() * 0.5f;
    for (const Character* e : Foes()) {
        const Vec2 p = e->transform().position().xy();
        const bool in =
            std::fabs(p.x - c.x) < half.x + kBody && std::fabs(p.y - c.y) < half.y + kBody;
        if (in != (e == &target)) return false;
    }
    return true;
}

KeyCode KeyOf(combat::Facing f) {
    switch (f) {
        case combat::Facing::Right:
            return KeyCode::D;
        case combat::Facing::Left:
            return KeyCode::A;
        case combat::Facing::Up:
            return KeyCode::W;
        case combat::Facing::Down:
            return KeyCode::S;
    }
    return KeyCode::S;
}

// An enemy's blow lands a moment after its swing starts, and only on a hero still
// within its reach: a hero that steps out when a swing starts takes none, and the
// enemy waits its cooldown before the next. True while stepping out takes the frame.
bool DodgeSwings(const Character& hero) {
    const Vec2 h = hero.transform().position().xy();
    Vec2 away;
    bool any = false;
    for (const Character* g : Foes()) {
        const Vec2 d = h - g->transform().position().xy();
        if (d.Length() > kGrab + kDodgeMargin || g->Timer < g->CD - kSwingTime) continue;
        away += d.Normalized();
        any = true;
    }
    if (!any) return false;
    if (away.Length() < 0.1f) away = {-away.y, away.x};
    const Vec2 dir = away.Normalized();
    // Along the open way nearest to straight out.
    for (const float turn : {0.0f, 0.785f, -0.785f, 1.57f, -1.57f}) {
        const Vec2 w{dir.x * std::cos(turn) - dir.y * std::sin(turn),
                     dir.x * std::sin(turn) + dir.y * std::cos(turn)};
        if (Fits(h + w * 0.6f)) {
            WalkTowards(h, h + w, 0.3f);
            return true;
        }
    }
    return false;
}

// A hard level's blows: all on one enemy as far as the blade allows, so that they
// bring it down rather than spread over the group. A blow goes to the first enemy the
// blade holds: the hero turns to a facing that holds the target alone, else strikes
// the first held, and that one becomes the target when it is the weaker.
void FocusFight(Character& hero, Character& target) {
    State& s = S();
    // A blow dodged is worth more than one dealt: out even in the middle of a strike.
    if (DodgeSwings(hero)) return;
    if (combat::ActiveSpellManager::isInAction) {
        ReleaseWalk();
        return;
    }
    const auto facing = hero.rig() ? FacingFor(hero, target) : std::nullopt;
    Character* first = nullptr;
    for (const auto& r : hero.Enemies)
        if (r && r->alive()) {
            first = r.get();
            break;
        }
    // The blade's area is judged from its box; when the contact does not come (a
    // wall between them, a body in the way), as on any level.
    if (!first && facing && s.coverFrames++ > kCoverWait) {
        Fight(hero, target);
        return;
    }
    if (first) s.coverFrames = 0;
    if (!facing && !first) {
        Fight(hero, target);
        return;
    }
    ReleaseWalk();
    const combat::Facing now = hero.rig() ? hero.rig()->facing() : combat::Facing::Down;
    const combat::Facing want = facing.value_or(now);
    if (want != now && (!first || FacingHoldsAlone(hero, target, want))) {
        Tap(KeyOf(want));
        return;
    }
    if (!first) return;  // the contact comes with the next physics step
    if (first != &target && first->curHealth < target.curHealth) s.target = first;
    for (int slot = 1; slot <= 4; ++slot)
        if (!combat::AttackButtons::SlotLocked(slot, core::GameManager::lvlMax) &&
            ButtonReady(slot)) {
            Tap(combat::AttackButtons::kKeys[static_cast<size_t>(slot)]);
            return;
        }
    if (ButtonReady(0)) Tap(combat::AttackButtons::kKeys[0]);
}

// One frame of a hard level's fighting; false to fight as on any level.
bool FightOneAtATime(Character& hero) {
    State& s = S();
    const std::vector<Character*> foes = Foes();
    std::vector<Character*> engaged;
    for (Character* c : foes)
        if (Engaged(*c)) engaged.push_back(c);
    Character* kept = s.target.get();
    if (kept && !kept->alive()) kept = nullptr;
    if (!engaged.empty()) {
        // The one to bring down: the one fought so far while it is near, else the
        // weakest of those near, else the nearest.
        s.planAge = 0;
        Character* t = nullptr;
        const Vec2 h = hero.transform().position().xy();
        if (kept && (kept->transform().position().xy() - h).Length() < kFocusReach) t = kept;
        if (!t)
            for (Character* c : engaged)
                if ((c->transform().position().xy() - h).Length() < kFocusReach &&
                    (!t || c->curHealth < t->curHealth))
                    t = c;
        if (!t) t = NearestEnemy(hero);
        if (!t) return false;
        s.target = t;
        FocusFight(hero, *t);
        return true;
    }
    // Nobody sees the hero: walk up to the one that can be pulled alone, the wounded
    // first (what was dealt stays dealt), then the nearest.
    const Vec2 h = hero.transform().position().xy();
    if (s.planAge-- <= 0 || !kept) {
        s.planAge = 30;
        std::vector<Character*> order = foes;
        std::sort(order.begin(), order.end(), [&](const Character* a, const Character* b) {
            const bool wa = a->curHealth < a->StartHealth, wb = b->curHealth < b->StartHealth;
            if (wa != wb) return wa;
            return Manhattan(a->transform().position().xy(), h) <
                   Manhattan(b->transform().position().xy(), h);
        });
        if (order.size() > 8) order.resize(8);
        s.target = nullptr;
        s.pullSpots.clear();
        for (Character* c : order) {
            auto spots = PullSpots(*c, foes);
            if (spots.empty()) continue;
            const std::vector<uint8_t> watched = Watched(c);
            if (s.grid.Path(s.grid.CellOf(h), spots, &watched).empty()) continue;
            s.target = c;
            s.pullSpots = std::move(spots);
            s.path.clear();
            break;
        }
    }
    if (!s.target || s.pullSpots.empty()) return false;
    const std::vector<uint8_t> watched = Watched(s.target.get());
    return FollowPath(h, s.pullSpots, &watched);
}

void DrinkIfLow(const Character& hero) {
    if (hero.StartHealth <= 0 || hero.curHealth > kLowHealth * hero.StartHealth) return;
    platform::Button* b = Pressable(controls::kHealthPotion);
    if (!b)
        if (auto* cc = battle::CharacterControls::instance; cc && Shown(cc->healthPotionButton))
            if (auto* btn = cc->healthPotionButton->GetComponentInChildren<platform::Button>())
                if (btn->IsInteractable()) b = btn;
    Press(b);
}

// The arena's next-stage panel: one choice per showing, made once it has popped
// in (a press on its first frame hits the buttons where they are not yet). The
// choice starts the next stage or leaves a frame later; a second press then would
// land on what loads. Only when the panel still shows long after the press (the
// tap was lost) is it pressed again, with the same choice.
void NextStagePanel() {
    State& s = S();
    if (s.stageShown++ == 0) {
        s.stageNext = s.arenaStages + 1 < kMaxArenaStages;
        s.stagePressedAt = -1;
    }
    if (s.stageShown < kPanelSettleFrames) return;
    if (s.stagePressedAt >= 0 && s.stageShown - s.stagePressedAt < kPanelRetryFrames) return;
    if (!Press(s.stageNext ? controls::kNextStage : controls::kStageLeave)) return;
    if (s.stagePressedAt < 0) ++s.arenaStages;
    s.stagePressedAt = s.stageShown;
}

void Battle() {
    State& s = S();
    auto* cc = battle::CharacterControls::instance;
    if (!cc) return;
    // Panels first: they take every press.
    if (Shown(cc->PanelWin)) {
        ReleaseWalk();
        Press(controls::kWinReturn);
        return;
    }
    if (Shown(cc->PanelNextStage)) {
        ReleaseWalk();
        NextStagePanel();
        return;
    }
    s.stageShown = 0;
    if (Shown(cc->exitPanel)) {
        ReleaseWalk();
        // Asked to leave only when the hero is down for good or the level is given up.
        Press(Shown(cc->PanelLose) || s.givingUp ? controls::kExitLeave : controls::kExitStay);
        return;
    }
    if (Shown(cc->PanelLose)) {
        ReleaseWalk();
        if (!Press(controls::kRespawn)) Press(controls::kLoseLeave);
        return;
    }
    if (Shown(cc->PanelItemsRec)) {
        Press(controls::kLootClose);
        return;
    }
    Character* hero = Character::Hero();
    if (!hero || !hero->alive()) {
        ReleaseWalk();
        return;
    }
    if (!s.grid.built())
        if (auto* starter = battle::BattleStarter::instance; starter && starter->generated())
            s.grid.Build(starter->builder.level(), starter->builder.tileScaling);
    DrinkIfLow(*hero);
    const Vec2 h = hero->transform().position().xy();

    if (!Shown(cc->buttonExit)) {
        if (cc->Chars.size() != s.enemiesLeft) {
            s.enemiesLeft = cc->Chars.size();
            s.sinceKill = 0;
        }
        // On a hard level a kill takes long (the hero heals between blows): a blow
        // dealt is progress too.
        if (s.hard == 1) {
            float health = 0;
            for (const Character* c : Foes()) health += c->curHealth;
            if (health < s.foesHealth) s.sinceKill = 0;
            s.foesHealth = health;
        }
        if (++s.sinceKill > kGiveUpFrames || s.givingUp) {
            if (!s.givingUp)
                platform::log::Warn("Autoplay: no kill for two minutes; leaving the level");
            s.givingUp = true;
            ReleaseWalk();
            Press(core::GameManager::arena ? controls::kArenaExit : controls::kExit);
            return;
        }
        // Judged once the hero's gear is on (its health set) and the enemies rolled.
        if (s.hard < 0 && s.sceneFrames > 45 && Character::Living().size() > 1)
            s.hard = HardLevel(*hero) ? 1 : 0;
        if (Rest(*hero)) return;
        if (s.hard == 1 && FightOneAtATime(*hero)) return;
        if (Character* target = Target(*hero))
            Fight(*hero, *target);
        else
            ReleaseWalk();
        return;
    }
    // Cleared: enemies spawned later still get a blow on the way when they come close.
    if (Character* target = NearestEnemy(*hero);
        target && (target->transform().position().xy() - h).Length() < 1.2f) {
        Fight(*hero, *target);
        return;
    }
    auto* starter = battle::BattleStarter::instance;
    GameObject* chest = starter ? starter->instancer.finalChest() : nullptr;
    if (!s.chestDone && chest && ++s.chestAge < kChestGiveUp) {
        const Vec2 landing = battle::BattleStarter::finalChestCoord.xy();
        if ((landing - h).Length() < 0.5f) {
            ReleaseWalk();
            if (++s.chestFrames >= kChestFrames) s.chestDone = true;
        } else if (!FollowPath(h, {s.grid.CellOf(landing)})) {
            WalkTowards(h, landing);
        }
        return;
    }
    s.chestDone = true;
    if (battle::PortalScript::isInPortal) {
        ReleaseWalk();
        Press(controls::kLevelExit);
        return;
    }
    GameObject* portal = starter ? starter->instancer.portal() : nullptr;
    if (!portal || ++s.portalAge > kPortalGiveUp) {
        // No way found: the exit button takes the hero there.
        ReleaseWalk();
        Press(controls::kLevelExit);
        return;
    }
    const Vec2 at = portal->transform().position().xy();
    if (!FollowPath(h, {s.grid.CellOf(at)})) WalkTowards(h, at, 0.05f);
}

void Hub() {
    State& s = S();
    ReleaseWalk();
    if (s.hubAction >= s.hubActions.size()) {
        // Started: the loading screen comes. If it does not, the actions again.
        if (++s.hubIdle > kHubActionFrames) {
            platform::log::Warn("Autoplay: the run did not start; the hub's actions again");
            s.hubAction = 0;
            s.turn.frames = s.turn.phase = s.turn.phaseFrame = 0;
            s.hubIdle = 0;
        }
        return;
    }
    const HubAction& a = s.hubActions[s.hubAction];
    const bool done = a.step(s.turn);
    if (!done && ++s.turn.frames < kHubActionFrames) return;
    if (!done)
        platform::log::Warn(std::string("Autoplay: hub action \"") + a.name +
                            "\" given up in its step " + std::to_string(s.turn.phase));
    core::RunReport::Emit("hub_action",
                          {{"action", a.name}, {"done", done}, {"note", s.turn.note}});
    s.turn.frames = s.turn.phase = s.turn.phaseFrame = 0;
    s.turn.note.clear();
    if (++s.hubAction == s.hubActions.size()) {
        ++s.runsStarted;
        s.hubIdle = 0;
    }
}

void SceneChanged(const std::string& name) {
    State& s = S();
    const std::string was = s.scene;
    s.scene = name;
    s.sceneFrames = 0;
    ReleaseWalk();
    if (name == core::kBattleScene) {
        if (!s.inRun) ResetPeakRss();
        s.inRun = true;
        s.grid = Grid{};
        s.path.clear();
        s.chestDone = false;
        s.chestFrames = s.chestAge = s.portalAge = 0;
        s.unstick = s.stuckCheck = 0;
        s.enemiesLeft = 0;
        s.sinceKill = 0;
        s.givingUp = false;
        s.resting = false;
        s.target = nullptr;
        s.hard = -1;
        s.planAge = 0;
        s.pullSpots.clear();
        s.foesHealth = 0;
        s.stageShown = 0;
        if (!core::GameManager::arena) s.arenaStages = 0;
    }
    if (name == core::kHubScene) {
        s.hubAction = 0;
        s.hubIdle = 0;
        s.turn = HubTurn{};
        s.turn.run = s.runsStarted + 1;
        s.turn.arena = s.options.arenaEvery > 0 && s.turn.run % s.options.arenaEvery == 0;
    }
}

void Frame() {
    State& s = S();
    if (!s.active) return;
    for (KeyCode k : s.tapped) Input::FeedKey(k, false);
    s.released.swap(s.tapped);
    s.tapped.clear();
    if (s.pointerDown) {
        Input::FeedPointer(s.pointerAt, 0, false);
        s.pointerDown = false;
        return;
    }
    const std::string name = platform::SceneManager::GetActiveSceneName();
    if (name != s.scene) SceneChanged(name);
    if (++s.sceneFrames == 2 && name == core::kHubScene && s.inRun) {
        // Back in the hub after a battle: one run done, the scene change behind it.
        s.inRun = false;
        ++s.runsDone;
        core::RunReport::Fields f = {{"run", s.runsDone},
                                     {"liveObjects", platform::Engine::LiveObjectCount()},
                                     {"liveComponents", platform::Engine::LiveComponentCount()},
                                     {"lvlMax", core::GameManager::lvlMax}};
        if (s.options.measureMemory) {
            f["peakRssKb"] = PeakRssKb();
            f["rssKb"] = RssKb();
        }
        core::RunReport::Emit("run_end", f, {{"runs", 1}});
    }
    if (s.sceneFrames < kSettleFrames) return;
    if (s.options.runs > 0 && s.runsDone >= s.options.runs) {
        ReleaseWalk();
        return;
    }
    if (name == core::kBattleScene)
        Battle();
    else if (name == core::kHubScene)
        Hub();
}

}  // namespace

namespace autoplay {

bool CanPress(const char* name) {
    return Pressable(name) != nullptr;
}
bool Press(const char* name) {
    return app::Press(name);
}
bool PressAt(GameObject* g, Vec2 at) {
    return app::PressAt(g, at);
}
void Tap(KeyCode key) {
    app::Tap(key);
}
bool Shown(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g && g->activeInHierarchy();
}

}  // namespace autoplay

void Autoplay::Start(const AutoplayOptions& options) {
    State& s = S();
    s = State{};
    s.options = options;
    s.rng.seed(options.seed);
    s.hubActions = HubActions();
    s.active = true;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Before the input layer applies the frame's events, so they count this frame.
        platform::Engine::AddFrameHook(
            platform::FramePhase::Input, [] { Frame(); }, Input::kBeginFrameOrder - 10);
    }
    ResetPeakRss();
    platform::log::Info("Autoplay: on" + (options.runs > 0
                                              ? " for " + std::to_string(options.runs) + " runs"
                                              : std::string()));
}

bool Autoplay::active() {
    return S().active;
}

int Autoplay::runsDone() {
    return S().runsDone;
}

bool Autoplay::Finished() {
    return S().active && S().options.runs > 0 && S().runsDone >= S().options.runs;
}

}  // namespace app
