/*
 * Turns the current level and a theme draw into generator settings, builds the level, and later
 * adds single objects to it. dungeonStarter settles the theme's templates first, then the room
 * count, then the spawn amounts, which grow with that count, and ends by clearing the old level
 * and generating. The later spawns build a Placement and hand it to the generator's instancer;
 * without a generator or instancer they log a warning and add nothing. The static instance is
 * shared state, cleared by the destructor and by the class-state reset.
 */
#include "dungeon/dungeonBuilderStarter.h"

#include "core/GameManager.h"
#include "core/TutorialFlags.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/GoblinChoose.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace dungeon {

dungeonBuilderStarter* dungeonBuilderStarter::instance = nullptr;

namespace {

const platform::ClassState::Registrar kReset("dungeonBuilderStarter",
                                             [] { dungeonBuilderStarter::instance = nullptr; });

using platform::Random;

SpawnOption Option(const std::string& templ, int minCount, int maxCount) {
    SpawnOption o;
    o.gameObject = templ;
    o.minSpawnCount = minCount;
    o.maxSpawnCount = maxCount;
    return o;
}

}  // namespace

// An object that another has already replaced as the instance leaves the newer one in place.
dungeonBuilderStarter::~dungeonBuilderStarter() {
    if (instance == this) instance = nullptr;
}

void dungeonBuilderStarter::BecomeInstance() {
    instance = this;
}

void dungeonBuilderStarter::dungeonStarter() {
    if (!dungeonBuilder) {
        platform::log::Error("dungeonBuilderStarter: no dungeon generator");
        return;
    }
    DungeonBuilder& b = *dungeonBuilder;

    theme = Random::Range(0, kThemeCount);
    struct Look {
        const std::string* floor;
        const std::string* corridorWall;
        const std::string* roomWall;
        const std::string* corner;
    };
    // Rows follow the Theme enum's order, because the draw is used directly as the index; a new
    // theme needs a row at its own position. The entries point at the members, so a template path
    // changed on this object is picked up.
    const Look looks[kThemeCount] = {
        {&tile, &wall1, &wall, &corner},
        {&tileBlue, &wall1Blue, &wallBlue, &cornerBlue},
        {&tileStone, &wall1Stone, &wallStone, &cornerStone},
        {&tileStone, &wall1, &wallWood, &cornerWood},
        {&tile, &wallDirt, &wall, &corner},
        {&tileGreen, &wall1Green, &wallGreen, &cornerGreen},
    };
    const Look& look = looks[theme];
    b.floorTemplate = *look.floor;
    b.corridorFloorTemplate = *look.floor;
    b.corridorWallTemplate = *look.corridorWall;
    b.wallTemplate = *look.roomWall;
    b.cornerTemplate = *look.corner;

    // Every room becomes 13 x 13 (the size draw is raised to odd).
    b.maxRoomSize = 14;
    b.minRoomSize = 12;

    if (_goblinChoose)
        b.exitTemplate = _goblinChoose->ChooseCurGoblin();
    else
        platform::log::Warn("dungeonBuilderStarter: no goblin chooser; the level has no boss");

    const int level = core::GameManager::lvlGeneral;
    // Two rooms is the arena's count. Elsewhere the count grows with the level, and each draw
    // leaves out its upper bound: level 3 gives 3 or 4 rooms, level 7 gives 4 to 6, level 11 gives
    // 6 to 8. Test mode is applied last, so its 2 overrides them all.
    int c = 2;
    if (!core::GameManager::arena) {
        if (level <= 4)
            c = Random::Range(3, 5);
        else if (level <= 10)
            c = Random::Range(4, 7);
        else
            c = Random::Range(6, 9);
    }
    if (core::GameManager::testMode) c = 2;
    roomCount = c;

    if (theme == kBlue) b.spawnOptions.push_back(Option(snow, 3 * c, 5 * c));

    b.maximumRoomCount = c;
    b.minimumRoomMargin = 6;
    b.roomMargin = 6;

    const bool test = core::GameManager::testMode;
    if (!core::GameManager::arena) {
        b.spawnOptions.push_back(Option(chest, test ? c + 16 : c, test ? c + 17 : c + 2));
        b.spawnOptions.push_back(Option(animBarrel, 2 * c, 3 * c));
    }
    // Stored the wrong way round; the generator draws such a count between the two.
    b.spawnOptions.push_back(Option(crystal, 6 * c, 4 * c));
    if (!core::GameManager::arena) b.spawnOptions.push_back(Option(coin, c + 1, c + 4));
    // Drawn here and passed as both bounds, which fixes the number of groups: with 4 rooms at
    // level 3 that is 12 to 19, plus one while the battle tutorial is unfinished.
    int groups;
    if (level < 6) {
        groups = Random::Range(3 * c, 5 * c);
        if (!core::TutorialFlags::isOverTutBattle) groups += 1;
    } else {
        groups = Random::Range(5 * c, 6 * c);
    }
    b.spawnOptions.push_back(Option(goblinObj, groups, groups));

    b.ClearOldDungeon(false);
    b.Generate();
}

void dungeonBuilderStarter::SpawnGoblin(float x, float y, float z) {
    if (!_goblinChoose || !dungeonBuilder || !dungeonBuilder->instancer) {
        platform::log::Warn("dungeonBuilderStarter: cannot spawn a goblin here");
        return;
    }
    std::string name = _goblinChoose->ChooseCurGoblin();
    // An empty choice ends the call before any placement is made.
    if (name.empty()) return;
    Placement p = Placement::Goblin(std::move(name), x, y, z);
    p.isSpawn = true;
    dungeonBuilder->instancer->Instantiate(p);
}

void dungeonBuilderStarter::SpawnChest(float landingX, float landingY, float chestDepth) {
    if (!dungeonBuilder || !dungeonBuilder->instancer) {
        platform::log::Warn("dungeonBuilderStarter: no level to drop the final chest into");
        return;
    }
    dungeonBuilder->instancer->Instantiate(Placement::At(
        Placement::Role::FinalChest, chest, landingX, landingY + kChestDrop, chestDepth));
}

void dungeonBuilderStarter::SetPortal(float x, float y) {
    if (!dungeonBuilder || !dungeonBuilder->instancer) {
        platform::log::Warn("dungeonBuilderStarter: no level to open the portal in");
        return;
    }
    dungeonBuilder->instancer->Instantiate(
        Placement::At(Placement::Role::Portal, portal, x, y, kPortalDepth));
}

// Compares with the current template members in this order, so if two held the same path the
// earlier label would win.
std::string dungeonBuilderStarter::SpawnLabel(const std::string& templ) const {
    if (templ == chest) return "chest";
    if (templ == animBarrel) return "barrel";
    if (templ == crystal) return "crystal";
    if (templ == coin) return "coin";
    if (templ == goblinObj) return "goblin";
    if (templ == snow) return "snow";
    return templ;
}

}  // namespace dungeon
