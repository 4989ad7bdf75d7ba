#pragma once
// One instance a generated level asks for: which template, where, how turned.

#include <iosfwd>
#include <string>
#include <string_view>

namespace dungeon {

// A template's path as placements carry it: every copy of a path shares one string
// kept for the process (a level names a few dozen templates and places thousands of
// instances of them), so a placement copies, compares and frees no text. Reads as
// the path it holds; empty when default-made.
class TemplatePath {
  public:
    TemplatePath() = default;
    TemplatePath(std::string_view path) : s_(Intern(path)) {}
    TemplatePath(const std::string& path) : TemplatePath(std::string_view(path)) {}
    TemplatePath(const char* path) : TemplatePath(std::string_view(path)) {}

    const std::string& str() const { return *s_; }
    operator const std::string&() const { return *s_; }
    operator std::string_view() const { return *s_; }
    bool empty() const { return s_->empty(); }

    // The same path is the same string: equal paths compare by address.
    bool operator==(const TemplatePath& o) const { return s_ == o.s_; }
    bool operator==(std::string_view o) const { return *s_ == o; }
    bool operator==(const std::string& o) const { return *s_ == o; }
    bool operator==(const char* o) const { return *s_ == o; }

  private:
    static const std::string* Intern(std::string_view path);
    static const std::string kEmpty;
    const std::string* s_ = &kEmpty;
};
std::ostream& operator<<(std::ostream& out, const TemplatePath& path);

struct Placement {
    enum class Role {
        Tile,        // a map tile (floor, wall, corner, corridor piece)
        Start,       // the start object
        Exit,        // the exit object (the level boss in 2D mode)
        Scattered,   // an object of a spawn option
        Door,        // a door over an opened room wall
        Goblin,      // a goblin placed outside the generator (group spawner, barrel)
        FinalChest,  // the level's final chest, dropped when the level is cleared
        Portal,      // the exit portal, opened when the level is cleared
    };

    Role role = Role::Tile;
    TemplatePath templateName;  // never empty
    int cellX = 0, cellY = 0;   // grid cell
    // World position in world units. 2D: x east, y north, z depth (0). 3D: the grid lies
    // on the ground plane, y is up.
    float x = 0, y = 0, z = 0;
    float rotation = 0;          // degrees, as the level computes them (not reduced mod 360)
    bool aboutVertical = false;  // 3D mode turns about the vertical axis, 2D about the view axis

    int tile = -1;         // Tile: index into the level's map
    int tileKind = 0;      // Tile: the tile's kind
    int floorNumber = 0;   // room floors: 1, 2, ... in instancing order (the floor script's num)
    int spawnOption = -1;  // Scattered: index into the generator's spawn options
    bool isBoss = false;   // Exit in 2D mode: the character is the level boss
    bool isSpawn = false;  // Goblin from a barrel: not counted towards level clear

    bool operator==(const Placement&) const = default;

    // One object the level's clear adds at a world position (FinalChest, Portal);
    // its depth is z itself, not added to the template's.
    static Placement At(Role role, TemplatePath templ, float x, float y, float z) {
        Placement p;
        p.role = role;
        p.templateName = templ;
        p.x = x;
        p.y = y;
        p.z = z;
        return p;
    }

    // A goblin of the given template at a world position.
    static Placement Goblin(TemplatePath templ, float x, float y, float z) {
        Placement p;
        p.role = Role::Goblin;
        p.templateName = templ;
        p.x = x;
        p.y = y;
        p.z = z;
        return p;
    }
};

}  // namespace dungeon
