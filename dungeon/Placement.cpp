#include "dungeon/Placement.h"

#include <ostream>
#include <unordered_set>

namespace dungeon {

const std::string TemplatePath::kEmpty;

const std::string* TemplatePath::Intern(std::string_view path) {
    if (path.empty()) return &kEmpty;
    // Kept for the process, like the templates themselves: a set's strings never move.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static auto* const paths = new std::unordered_set<std::string, Hash, std::equal_to<>>;
    auto it = paths->find(path);
    if (it == paths->end()) it = paths->emplace(path).first;
    return &*it;
}

std::ostream& operator<<(std::ostream& out, const TemplatePath& path) {
    return out << path.str();
}

}  // namespace dungeon
