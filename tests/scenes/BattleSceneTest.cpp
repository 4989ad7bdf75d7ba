// The battle scene end to end: a generated level made of the registered templates,
// the hero walking it with a held key, through a door and against a wall, the
// portal point in the goal room, the map button, and the final chest of a
// cleared level.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleStarter.h"
#include "battle/ChestScript.h"
#include "combat/CameraFollow2D.h"
#include "combat/CharacterControls.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "dungeon/Level.h"
#include "dungeon/MapTile.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BattleScene.h"

namespace {

using namespace platform;
using dungeon::Placement;
using dungeon::Room;

// One engine step. Frame counts below convert at 60 to a second, so 30 frames are half a second
// and 240 are four.
constexpr float kDt = 1.0f / 60;
constexpr int kLevel = 3;

// The parameter is the random seed, so each test body runs on several generated levels and may not
// count on one layout.
class BattleScene : public testing::TestWithParam<uint64_t> {
  protected:
    // Everything the level depends on comes before LoadScene: the screen size for the layout, the
    // seed and the level number for the generator. Seeding later would leave the layout to
    // whatever was drawn before. A failed ASSERT here keeps the test body from running with null
    // pointers.
    void SetUp() override {
        Input::Install();
        Canvas::SetScreenSize({1280, 720});
        scenes::RegisterBattleScene();
        Random::Seed(GetParam());
        core::GameManager::lvlGeneral = kLevel;
        SceneManager::LoadScene(core::kBattleScene);
        Frames(2);
        starter = battle::BattleStarter::instance;
        ASSERT_NE(starter, nullptr);
        hero = GameObject::FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kDt);
    }
    // Refers into the builder of the loaded scene rather than copying, so it needs starter to be
    // set and the scene to be alive.
    const dungeon::Level& level() const { return starter->builder.level(); }
    const Room& StartRoom() const { return level().rooms[level().startRoom]; }
    Vec2 HeroAt() const { return hero->transform().position().xy(); }
    int Speed() const { return combat::CharacterControls::instance->MovementSpeed; }

    battle::BattleStarter* starter = nullptr;
    GameObject* hero = nullptr;
};

TEST_P(BattleScene, BuildsTheCurrentLevelFromTheRegisteredTemplates) {
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "SampleScene");
    ASSERT_GE(level().rooms.size(), 3u);
    EXPECT_LE(level().rooms.size(), 4u);
    int goblinGroups = 0;
    for (const Placement& p : level().placements) {
        EXPECT_TRUE(Resources::HasTemplate(p.templateName)) << p.templateName;
        if (p.templateName == starter->starter.goblinObj) ++goblinGroups;
    }
    // Every placement became an object or a tile of a layer, and every goblin group
    // one goblin.
    const battle::BattleInstancer& in = starter->instancer;
    // A goblin group counts twice, once as its own placement and once for the goblin it brings. A
    // level of 100 placements with 3 groups has to give 103 objects and tiles.
    EXPECT_EQ(in.instances().size() + in.tilesDrawn(), level().placements.size() + goblinGroups);
    EXPECT_EQ(static_cast<int>(GameObject::FindGameObjectsWithTag("Enemy").size()),
              goblinGroups + 1)  // and the boss
        << "goblins stand still where they were placed";

    // Solid walls and corners; doors only a small trigger; floors at their depth.
    for (const auto& ref : in.instances()) {
        GameObject* g = ref.get();
        ASSERT_NE(g, nullptr);
        if (g->CompareTag("Door")) {
            auto* box = g->GetComponent<BoxCollider2D>();
            EXPECT_TRUE(box && box->isTrigger());
        }
    }
    // Tells whether an enabled, non-trigger box with this tag covers the middle of a cell. Cells
    // have their middle at whole coordinates, so the cell's x and y serve as the test point
    // directly. Empty references are passed over.
    auto solidUnder = [&](int x, int y, const char* tag) {
        for (const auto& ref : in.solids()) {
            const auto* box = ref ? ref->GetComponent<BoxCollider2D>() : nullptr;
            if (box && ref->CompareTag(tag) && !box->isTrigger() && box->enabled() &&
                box->bounds().Contains({static_cast<float>(x), static_cast<float>(y)}))
                return true;
        }
        return false;
    };
    for (int i = 0; i < static_cast<int>(level().map.size()); ++i) {
        const dungeon::MapTile& t = level().map[i];
        // The index into the map is also the key to what was drawn for that cell; a null layer
        // means that the cell was left undrawn.
        const auto drawn = in.drawnTile(i);
        ASSERT_NE(drawn.layer, nullptr) << "tile " << i;
        if (dungeon::MapTile::IsCorner(t.type)) {
            EXPECT_TRUE(solidUnder(t.x, t.y, "Corner")) << t.x << "," << t.y;
        } else if (t.type == dungeon::MapTile::kRoomFloor) {
            EXPECT_FLOAT_EQ(drawn.layer->transform().position().z, 1);
            EXPECT_TRUE(drawn.layer->gameObject()->CompareTag("Floor"));
        }
    }

    // The hero starts in the middle of the first room; the camera looks at it.
    const Room& r = StartRoom();
    // Integer division picks the middle cell: in a 13-cell room starting at x = 10, 13 / 2 is 6
    // and the hero stands at 16, with six cells on either side.
    EXPECT_EQ(HeroAt(),
              (Vec2{static_cast<float>(r.x + r.w / 2), static_cast<float>(r.y + r.h / 2)}));
    ASSERT_NE(combat::CameraFollow2D::_internal, nullptr);
    EXPECT_TRUE(combat::CameraFollow2D::_internal->gameObject()->CompareTag("MainCamera"));

    // The portal point stands on the goal room's centre cell.
    const Room& g = level().rooms[level().goalRoom];
    // The reference is tested before it is followed, so a missing portal point fails this test
    // instead of crashing the run.
    ASSERT_TRUE(starter->portalPoint);
    EXPECT_EQ(starter->portalPoint->transform().position().xy(),
              (Vec2{static_cast<float>(g.x + g.w / 2), static_cast<float>(g.y + g.h / 2)}));
}

TEST_P(BattleScene, EveryWallShowsItsFaceOrItsLipTowardsTheFloorBesideIt) {
    // Collected first as a set of cells, so that the loop below can ask whether the neighbour a
    // wall turns to is floor.
    std::set<std::pair<int, int>> floors;
    for (const dungeon::MapTile& t : level().map)
        if (t.type == dungeon::MapTile::kRoomFloor || t.type == dungeon::MapTile::kCorridorFloor)
            floors.insert({t.x, t.y});
    int walls = 0, faces = 0;
    for (int i = 0; i < static_cast<int>(level().map.size()); ++i) {
        const dungeon::MapTile& t = level().map[i];
        if (!t.isWall() && !dungeon::MapTile::IsCorridorWall(t.type)) continue;
        const auto drawn = starter->instancer.drawnTile(i);
        ASSERT_NE(drawn.layer, nullptr);
        ASSERT_GE(drawn.count, 1);
        EXPECT_TRUE(drawn.layer->gameObject()->CompareTag("Wall"));
        // first and count name a run of tiles inside the layer: the wall's own tile, then for a
        // face the top piece. The tile's sprite number in turn indexes the layer's sprite list.
        const TileMapRenderer::Tile& own = drawn.layer->tiles()[drawn.first];
        const Sprite* sprite = drawn.layer->sprites()[own.sprite].get();
        ASSERT_NE(sprite, nullptr);
        const bool face = sprite->name.ends_with("Front");
        // The lip (or the face) is drawn at the sprite's bottom edge: turn that way.
        const float a = own.rotation * 3.14159265f / 180;
        // Turns the sprite's downward edge by its rotation. At 0 degrees this gives (0, -1), the
        // cell below; at 90 degrees (1, 0), the cell to the right.
        const Vec2 towards{std::sin(a), -std::cos(a)};
        // Rounded, not cut off: sine and cosine leave tiny errors, and a sum of 4.9999 would
        // otherwise become cell 4 instead of 5.
        const int x = static_cast<int>(std::lround(static_cast<float>(own.x) + towards.x));
        const int y = static_cast<int>(std::lround(static_cast<float>(own.y) + towards.y));
        EXPECT_EQ((Vec2{static_cast<float>(own.x), static_cast<float>(own.y)}),
                  (Vec2{static_cast<float>(t.x), static_cast<float>(t.y)}));
        EXPECT_TRUE(floors.count({x, y})) << sprite->name << " at " << t.x << "," << t.y;
        if (face) {
            ++faces;
            // Has to stop the test here, because the next line reads the second tile of the run.
            ASSERT_EQ(drawn.count, 2) << "a face has its top above it";
            const TileMapRenderer::Tile& top = drawn.layer->tiles()[drawn.first + 1];
            EXPECT_EQ(top.x, t.x);
            EXPECT_EQ(top.y, t.y + 1);
        }
        ++walls;
    }
    EXPECT_GT(walls, 100);
    EXPECT_GE(faces, 13) << "at least one room's north wall";
}

// The start room's walls: which one has a door, and a key towards each.
struct Side {
    KeyCode key;
    Vec2 dir;
    bool hasDoor = false;
    // Holds a position only when hasDoor is true; otherwise it keeps its default.
    Vec2 door;
};

TEST_P(BattleScene, TheHeroWalksAtItsSpeedThroughADoorAndWallsStopIt) {
    // Goblins stand still and block, and a barrel bumped on the way may let one out;
    // clear both so the walk shows walls and doors only.
    for (const char* tag : {"Enemy", "Barrel"})
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) DestroyImmediate(g);

    const Room& r = StartRoom();
    // Taken while the hero still stands at the start. Distances to the wall and the sideways drift
    // are measured from this point, and the hero is put back on it later.
    const Vec2 centre = HeroAt();
    // The order is up, down, left, right, and the side number worked out below indexes this array,
    // so the two must change together.
    Side sides[4] = {{KeyCode::W, {0, 1}, false, {}},
                     {KeyCode::S, {0, -1}, false, {}},
                     {KeyCode::A, {-1, 0}, false, {}},
                     {KeyCode::D, {1, 0}, false, {}}};
    for (const Placement& p : level().placements) {
        if (p.role != Placement::Role::Door) continue;
        // Compares the door's cell with the lines just outside the room. For a room at (10, 20) of
        // 13 by 13 cells, row 33 is side 0, row 19 side 1, column 9 side 2 and column 23 side 3;
        // anything else is -1.
        int s = p.cellY == r.y + r.h   ? 0
                : p.cellY == r.y - 1   ? 1
                : p.cellX == r.x - 1   ? 2
                : p.cellX == r.x + r.w ? 3
                                       : -1;
        // A door of another room can lie on the same row or column further along, so it must also
        // fall within this room's width or height.
        const bool inRoomSpan = (s < 2 && p.cellX >= r.x && p.cellX < r.x + r.w) ||
                                (s >= 2 && p.cellY >= r.y && p.cellY < r.y + r.h);
        // The test for a negative side is needed as well: -1 is less than 2, so such a door can
        // pass the span check and would then index before the array.
        if (s < 0 || !inRoomSpan) continue;
        sides[s].hasDoor = true;
        sides[s].door = {p.x, p.y};
    }
    // Both keep the first side that fits, and point into sides, which no longer changes from here
    // on.
    const Side* open = nullptr;
    const Side* closed = nullptr;
    for (const Side& s : sides) {
        // Rooms of one size meet on their centre lines, so a door faces the centre.
        if (s.hasDoor && (s.door.x == centre.x || s.door.y == centre.y)) open = open ? open : &s;
        // A side whose door lies off the centre line is neither open nor closed, since walking
        // straight at it would prove nothing.
        if (!s.hasDoor) closed = closed ? closed : &s;
    }
    ASSERT_NE(open, nullptr) << "the start room has a door on its centre line";
    ASSERT_NE(closed, nullptr);

    // Against a wall without a door: it moves at its speed, then stops at the wall.
    Input::FeedKey(closed->key, true);
    // Lets the key take effect before the starting point is read, so the 30 frames measured next
    // are all spent moving.
    Frames(1);
    Vec2 a = HeroAt();
    Frames(30);
    // The distance for half a second: a speed of 4 would give 2 units. It has to stay shorter than
    // the way to the wall, or the hero would be stopped early.
    const float step = static_cast<float>(Speed()) * kDt * 30;
    EXPECT_NEAR((HeroAt() - a).x, closed->dir.x * step, 1e-3f);
    EXPECT_NEAR((HeroAt() - a).y, closed->dir.y * step, 1e-3f);
    // Three more seconds of holding the key, so that the hero has reached the wall and is pressing
    // against it.
    Frames(180);
    Input::FeedKey(closed->key, false);
    Frames(3);
    // Half of 13 cells is 6.5, and the hero's centre halts 0.35 before the wall's face, at 6.15.
    const float wallFace = 6.5f - 0.35f;  // from the centre of a 13-cell room
    const Vec2 off = HeroAt() - centre;
    // The product with the key's direction gives the distance walked whichever side was chosen: an
    // offset of (-6.15, 0) towards (-1, 0) comes out as 6.15.
    EXPECT_NEAR(off.x * closed->dir.x + off.y * closed->dir.y, wallFace, 0.03f);

    // Back to the centre line, then through the door and down the corridor.
    hero->transform().SetPosition({centre.x, centre.y, 0});
    // Lets the moved hero settle before the key for the door goes down.
    Frames(2);
    Input::FeedKey(open->key, true);
    Frames(240);
    Input::FeedKey(open->key, false);
    Frames(2);
    // Measured from the door along the walking direction, so a hero stopped in front of it gives a
    // negative number.
    const Vec2 past = HeroAt() - open->door;
    EXPECT_GT(past.x * open->dir.x + past.y * open->dir.y, 1.0f) << "went through the door";
    const Vec2 side = HeroAt() - centre;
    // The part of the offset across the walking direction. Going up, with direction (0, 1), it is
    // just side.x; going right it is -side.y.
    EXPECT_NEAR(side.x * open->dir.y - side.y * open->dir.x, 0, 0.05f) << "straight on";
}

TEST_P(BattleScene, TheMapButtonTogglesTheMapViewHidesTheJoystickAndSaysWhatItDoes) {
    GameObject* button = GameObject::Find("Canvas/MapButton");
    ASSERT_NE(button, nullptr);
    // Fetched once and kept, so the later checks read the same label after each switch.
    const Text* label = GameObject::Find("Canvas/MapButton/Text")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Map");
    Rect rc = button->GetComponent<RectTransform>()->screenRect();
    const Vec2 at{rc.x + rc.width / 2, rc.y + rc.height / 2};
    // Press and release fall in separate frames, since a click needs the button to see both
    // states.
    Input::FeedPointer(at, 0, true);
    Frames(1);
    Input::FeedPointer(at, 0, false);
    Frames(2);
    EXPECT_TRUE(combat::CameraFollow2D::isLargeSize);
    // Find does not return the hidden joystick, so null here means hidden and a pointer later
    // means shown again.
    EXPECT_EQ(GameObject::Find("Canvas/Joystick"), nullptr) << "hidden in the map view";
    EXPECT_EQ(label->text, "Back");
    // The key stays down for both frames, yet the view has to switch once: a second switch would
    // bring the large view back and fail the next check.
    Input::FeedKey(KeyCode::M, true);
    Frames(2);
    EXPECT_FALSE(combat::CameraFollow2D::isLargeSize);
    EXPECT_NE(GameObject::Find("Canvas/Joystick"), nullptr);
    EXPECT_EQ(label->text, "Map") << "the key switches the label too";
}

TEST_P(BattleScene, APushedKnobStaysOnTheGlassAndLeavesTheLitRingInSight) {
    GameObject* base = GameObject::Find("Canvas/Joystick");
    ASSERT_NE(base, nullptr);
    const Rect b = base->GetComponent<RectTransform>()->screenRect();
    const Vec2 centre{b.x + b.width / 2, b.y + b.height / 2};
    // The base's glass ends where its gold ring starts, at 97 of its 120 radius.
    const float glass = b.width / 2 * 97 / 120;
    // The base and its centre are measured once, while at rest; the knob is measured again after
    // each push.
    const RectTransform* knob =
        GameObject::Find("Canvas/Joystick/Knob")->GetComponent<RectTransform>();
    // Screen y runs down: up-right is (+, -).
    for (Vec2 dir : {Vec2{1, -1}, Vec2{-1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        // Starts at the centre in each direction, so the push is a drag that began on the joystick
        // rather than a press somewhere outside it.
        Input::FeedPointer(centre, 0, true);
        Frames(1);
        Input::FeedPointer(centre + dir * 200, 0, true);  // far past the rim
        Frames(1);
        const Rect k = knob->screenRect();
        const Vec2 kc{k.x + k.width / 2, k.y + k.height / 2};
        // Adds half the knob's width to reach its outer edge. With a base 240 wide, glass is 97,
        // so a knob 80 wide may have its centre at most 58 away, counting the one pixel of slack.
        EXPECT_LE((kc - centre).Length() + k.width / 2, glass + 1)
            << "the knob covers the ring towards " << dir.x << "," << dir.y;
        // The lower limit keeps a knob that stays in the middle from passing, as it would meet the
        // upper limit without moving.
        EXPECT_GT((kc - centre).Length(), glass / 3) << "the knob follows";
        // Letting go ends this drag, so that the next direction begins with a new press.
        Input::FeedPointer(centre + dir * 200, 0, false);
        Frames(1);
    }
}

// Something drawn in the world: at a depth, with an order, the tag of its owner.
struct Drawn {
    float z = 0;
    int order = 0;
    std::string tag;
};

// Drawn later, so on top: nearer (a smaller depth), or as near with a higher order.
bool DrawnOver(const Drawn& a, const Drawn& b) {
    // Two things at the same depth and order are not over each other either way. The checks below
    // then count the tie as an error, because the drawing order would be undecided.
    return a.z < b.z || (a.z == b.z && a.order > b.order);
}

// The tag of the object or of its nearest tagged ancestor (a wall's view, a
// character's worn looks and shadow).
std::string OwnerTag(const GameObject& g) {
    // Begins with the object itself, so its own tag wins over that of a parent, and a piece
    // without a tag in its whole chain stays Untagged.
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (t->gameObject()->tag != "Untagged") return t->gameObject()->tag;
    return "Untagged";
}

template <class R>
Drawn DrawnOf(const R& r) {
    // Uses the world position, not the local one, so parts under different parents can be compared
    // by depth.
    return {r.transform().position().z, r.sortingOrder, OwnerTag(*r.gameObject())};
}

TEST_P(BattleScene, CharactersDrawInFrontOfWhatTheyWalkOverAndTheirShadowsBehindIt) {
    // A goblin from a barrel stands where the barrel is.
    const GameObject* barrel = GameObject::FindWithTag("Barrel");
    ASSERT_NE(barrel, nullptr);
    const Vec3 at = barrel->transform().position();
    // The barrel is left standing, which puts a goblin and a barrel on one spot, the closest case
    // for the drawing order.
    starter->starter.SpawnGoblin(at.x, at.y, at.z);
    Frames(1);

    std::vector<Drawn> bodies, shadows, pieces;
    for (const SpriteRenderer* r : SpriteRenderer::Live()) {
        // A shadow carries its owner's tag like the body does, so the object's name is what
        // separates the two lists.
        const GameObject& g = *r->gameObject();
        if (OwnerTag(g) == "Player" || OwnerTag(g) == "Enemy")
            (g.name == "Shadow" ? shadows : bodies).push_back(DrawnOf(*r));
        else
            pieces.push_back(DrawnOf(*r));
    }
    // The floors, corners and walls.
    for (const TileMapRenderer* layer : TileMapRenderer::Live()) pieces.push_back(DrawnOf(*layer));
    // Minimum counts come first: with empty lists the loops below would find nothing wrong and the
    // test would pass without checking.
    ASSERT_GE(bodies.size(), 3u);  // the hero, the goblins of the groups and the barrel's
    ASSERT_GE(shadows.size(), 3u);
    // What is drawn wrongly, by kind: "Enemy behind Crystal".
    std::set<std::string> wrong;
    // Bodies are held against each piece wherever it stands, since a character may walk anywhere
    // on the level. The set folds repeats into one line per kind.
    for (const Drawn& body : bodies)
        for (const Drawn& piece : pieces)
            if (!DrawnOver(body, piece)) wrong.insert(body.tag + " behind " + piece.tag);
    for (const Drawn& shadow : shadows)
        for (const Drawn& piece : pieces) {
            // A shadow has two limits: above the floor, or it would vanish, and below the listed
            // objects and walls, or it would darken them.
            if (piece.tag == "Floor" && !DrawnOver(shadow, piece))
                wrong.insert("shadow under Floor");
            if ((piece.tag == "Chest" || piece.tag == "Barrel" || piece.tag == "Crystal" ||
                 piece.tag == "Coin" || piece.tag == "Door" || piece.tag == "Wall") &&
                !DrawnOver(piece, shadow))
                wrong.insert("shadow over " + piece.tag);
        }
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
}

TEST_P(BattleScene, TheClearedLevelsChestFallsToTheLastDeathAndGivesTheLevelsPiece) {
    // The hero stands where the last enemy fell.
    battle::BattleStarter::finalChestCoord = hero->transform().position();
    // Comes after the coordinate is set, because the chest is placed from it.
    starter->SpawnChest();
    GameObject* g = starter->instancer.finalChest();
    ASSERT_NE(g, nullptr);
    auto* chest = g->GetComponent<battle::ChestScript>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->finalChest);
    EXPECT_GT(g->transform().position().y, HeroAt().y + 5) << "it starts high above";
    // Allows two seconds for the fall and stops at the opening, so the checks after the loop see
    // the frame in which it opened.
    for (int i = 0; i < 120 && !chest->isOpen; ++i) {
        Frames(1);
        if (!chest->isGrounded) {
            EXPECT_FALSE(chest->isOpen) << "opened in the air";
        }
    }
    ASSERT_TRUE(chest->isOpen) << "it landed on the hero and opened";
    // Compared exactly: the chest must come to rest on the stored height, not merely near it.
    EXPECT_EQ(g->transform().position().y, HeroAt().y);
    // Level 3's own piece, into the bag.
    const items::StoreItem* r = items::ItemCatalogue::Record(items::ItemCatalogue::keyItem);
    // Stops here if the catalogue has no record for the key item, as the next lines read its type
    // and level.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, "Armor");
    EXPECT_EQ(r->lvl, kLevel);
    EXPECT_EQ(items::Inventory::CountItem(items::ItemCatalogue::keyItem), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BattleScene, testing::Values(5u, 6u, 11u));

// Every room can be reached on foot: a walk over the floor cells that no solid wall
// or corner covers, from the hero's start, for many levels.
TEST(BattleReach, EveryRoomCanBeReachedFromTheStart) {
    // Does its own set-up instead of using the fixture, because it loads many levels in one test.
    Input::Install();
    Canvas::SetScreenSize({1280, 720});
    scenes::RegisterBattleScene();
    // Two level numbers with twelve seeds each make 24 layouts; the failure text names level, seed
    // and room, which is enough to build the same layout again.
    for (int level : {3, 11}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            Random::Seed(seed);
            core::GameManager::lvlGeneral = level;
            SceneManager::LoadScene(core::kBattleScene);
            Engine::Step(kDt);
            Engine::Step(kDt);  // doors have met the walls under them
            const auto* starter = battle::BattleStarter::instance;
            ASSERT_NE(starter, nullptr);
            const dungeon::Level& l = starter->builder.level();

            // Kept apart because a floor cell may also lie under a solid box; the walk needs cells
            // that are in the first set and not in the second.
            std::set<std::pair<int, int>> open, blocked;
            for (const dungeon::MapTile& t : l.map)
                if (t.type == dungeon::MapTile::kRoomFloor ||
                    t.type == dungeon::MapTile::kCorridorFloor)
                    open.insert({t.x, t.y});
            // Every cell a solid box covers: the level's objects, its walls and corners.
            for (const auto& list : {starter->instancer.instances(), starter->instancer.solids()})
                for (const auto& ref : list) {
                    const GameObject* g = ref.get();
                    const auto* box = g ? g->GetComponent<BoxCollider2D>() : nullptr;
                    // Triggers are left out, so a door does not block, and so are boxes that have
                    // been switched off.
                    if (!box || box->isTrigger() || !box->enabled()) continue;
                    const Rect b = box->bounds();
                    // Lists the whole coordinates inside the box. One from 4.5 to 5.5 starts at 5
                    // and ends before 6, so it covers cell 5 alone.
                    for (int x = static_cast<int>(std::ceil(b.x)); x < b.x + b.width; ++x)
                        for (int y = static_cast<int>(std::ceil(b.y)); y < b.y + b.height; ++y)
                            blocked.insert({x, y});
                }
            const Room& s = l.rooms[l.startRoom];
            // The start cell goes into seen at once, so the walk cannot come back and queue it
            // again.
            std::vector<std::pair<int, int>> todo{{s.x + s.w / 2, s.y + s.h / 2}};
            std::set<std::pair<int, int>> seen(todo.begin(), todo.end());
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    std::pair<int, int> n{x + dx, y + dy};
                    // The insert stands last, so just walkable cells are marked, and its result
                    // lets a cell into the list once. That is what makes the loop end.
                    if (open.count(n) && !blocked.count(n) && seen.insert(n).second)
                        todo.push_back(n);
                }
            }
            // A room counts as reached when its middle cell was visited, found by the same halving
            // as the hero's start.
            for (const Room& r : l.rooms)
                EXPECT_TRUE(seen.count({r.x + r.w / 2, r.y + r.h / 2}))
                    << "level " << level << " seed " << seed << " room " << r.room_id;
        }
    }
}

// The mean colour of a sprite's visible texels.
Vec3 MeanColour(const Sprite& s) {
    Vec3 sum;
    int n = 0;
    for (int y = 0; y < static_cast<int>(s.rect.height); ++y)
        for (int x = 0; x < static_cast<int>(s.rect.width); ++x) {
            // The sprite may be one part of a larger texture, so its own corner is added to each
            // coordinate.
            const Rgba8 c =
                s.texture->GetPixel(static_cast<int>(s.rect.x) + x, static_cast<int>(s.rect.y) + y);
            // Mostly transparent texels are skipped, or the hidden colour behind them would shift
            // the mean.
            if (c.a < 128) continue;
            sum = sum + Vec3{float(c.r), float(c.g), float(c.b)};
            ++n;
        }
    // A sprite with no visible texel returns the untouched sum and avoids a division by zero.
    return n ? sum * (1.0f / n) : sum;
}

// What a theme's level looks like: the mean colour of its tiles and of its decorations.
struct ThemeLook {
    Vec3 tiles, decorations;
};

TEST(BattleThemes, EachOfTheSixThemesHasItsOwnColoursAndDecorations) {
    Input::Install();
    Canvas::SetScreenSize({1280, 720});
    scenes::RegisterBattleScene();
    std::map<int, ThemeLook> looks;
    // Which theme a seed gives is not known beforehand, so seeds are tried until six have turned
    // up. The limit of 59 ends the search if one does not, and the size check after the loop
    // reports it.
    for (uint64_t seed = 1; looks.size() < 6 && seed < 60; ++seed) {
        Random::Seed(seed);
        core::GameManager::lvlGeneral = kLevel;
        SceneManager::LoadScene(core::kBattleScene);
        Engine::Step(kDt);
        const int theme = battle::BattleStarter::instance->starter.theme;
        // A theme already measured is skipped before the costly reading of its textures.
        if (looks.count(theme)) continue;
        Vec3 tiles, decorations;
        int nTiles = 0, nDecorations = 0;
        for (const TileMapRenderer* layer : TileMapRenderer::Live()) {
            const std::string tag = OwnerTag(*layer->gameObject());
            ASSERT_TRUE(tag == "Floor" || tag == "Wall" || tag == "Corner") << tag;
            // One mean per sprite of the layer, in the same order, so that the tiles can look
            // theirs up by sprite number without reading the texture again.
            std::vector<Vec3> means;
            for (const auto& sprite : layer->sprites()) {
                ASSERT_NE(sprite, nullptr);
                EXPECT_FALSE(sprite->isMissing()) << "theme " << theme << ": " << tag;
                means.push_back(MeanColour(*sprite));
            }
            for (const TileMapRenderer::Tile& t : layer->tiles()) {
                // Added once per tile, so a sprite used often weighs more, much as it does on the
                // screen.
                tiles = tiles + means[t.sprite];
                ++nTiles;
            }
        }
        for (const SpriteRenderer* r : SpriteRenderer::Live()) {
            const std::string tag = OwnerTag(*r->gameObject());
            if (!r->sprite) continue;
            EXPECT_FALSE(r->sprite->isMissing()) << "theme " << theme << ": " << tag;
            // Crystal is the tag that stands for decorations here; other sprites are merely
            // checked for a missing image.
            if (tag == "Crystal") {
                decorations = decorations + MeanColour(*r->sprite);
                ++nDecorations;
            }
        }
        ASSERT_GT(nTiles, 0);
        ASSERT_GT(nDecorations, 0);
        // The two ASSERTs before this line keep both divisors above zero.
        looks[theme] = {tiles * (1.0f / nTiles), decorations * (1.0f / nDecorations)};
    }
    ASSERT_EQ(looks.size(), 6u) << "every theme drawn";
    // Mean colours 24 apart (of 441) tell two themes apart at a glance.
    for (const auto& [a, la] : looks)
        for (const auto& [b, lb] : looks) {
            // Takes each pair once and leaves out a theme against itself, whose distance of 0
            // would fail: six themes give 15 pairs.
            if (a >= b) continue;
            // Colours run from 0 to 255 in three channels, so black and white lie about 441 apart,
            // the scale of this limit.
            EXPECT_GE(Vec3::Distance(la.tiles, lb.tiles), 24)
                << "tiles of themes " << a << " and " << b;
            EXPECT_GE(Vec3::Distance(la.decorations, lb.decorations), 24)
                << "decorations of themes " << a << " and " << b;
        }
}

TEST(BattleTemplates, EveryTemplateTheRunSetupNamesIsRegistered) {
    scenes::RegisterBattleScene();
    // Built directly and without a scene: the test reads the template names it holds from
    // construction.
    battle::BattleStarter s;
    const dungeon::dungeonBuilderStarter& t = s.starter;
    // Holds pointers to the fields of s and copies no strings. The list is written by hand, so a
    // template field added later has to be entered here to be checked.
    for (const std::string* path :
         std::initializer_list<const std::string*>{&t.chest,
                                                   &t.portal,
                                                   &t.crystal,
                                                   &t.animBarrel,
                                                   &t.coin,
                                                   &t.snow,
                                                   &t.goblinObj,
                                                   &t.tile,
                                                   &t.wall,
                                                   &t.wall1,
                                                   &t.corner,
                                                   &t.tileBlue,
                                                   &t.wallBlue,
                                                   &t.wall1Blue,
                                                   &t.cornerBlue,
                                                   &t.tileStone,
                                                   &t.wallStone,
                                                   &t.wall1Stone,
                                                   &t.cornerStone,
                                                   &t.wallWood,
                                                   &t.cornerWood,
                                                   &t.wallDirt,
                                                   &t.tileGreen,
                                                   &t.wallGreen,
                                                   &t.wall1Green,
                                                   &t.cornerGreen,
                                                   &s.builder.startTemplate,
                                                   &s.builder.doorTemplate})
        EXPECT_TRUE(Resources::HasTemplate(*path)) << *path;
    // Goblin templates are a list of their own, so new entries in it are covered without a change
    // here.
    for (const std::string& g : s.goblinChoose.goblinTemplates)
        EXPECT_TRUE(Resources::HasTemplate(g)) << g;
}

}  // namespace
