/*
 * Finds unset points on dungeon objects: a template is built once, asked and destroyed, while
 * PointOr gives callers a position even when the point is unset.
 */
#include "battle/ObjectPoints.h"

#include "battle/BarrelScript.h"
#include "battle/ChestScript.h"
#include "battle/CoinScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace battle {

std::string MissingPoints(std::string_view field,
                          std::span<const platform::Ref<platform::GameObject>> points) {
    std::string out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i]) continue;
        // With field "point" and entries 0 and 2 unset, the result is "point[0] is missing,
        // point[2] is missing".
        if (!out.empty()) out += ", ";
        out += std::string(field) + "[" + std::to_string(i) + "] is missing";
    }
    return out;
}

platform::Vec3 PointOr(const platform::Ref<platform::GameObject>& point, platform::Vec3 fallback) {
    return point ? point->transform().position() : fallback;
}

std::string CheckObjectTemplate(std::string_view path) {
    // Tested before building, so an unregistered path gets its own message rather than "built
    // nothing".
    if (!platform::Resources::HasTemplate(path))
        return "Template " + std::string(path) + " is not registered";
    std::string missing;
    {
        // Nothing of it wakes: the check must not roll, play or count anything.
        platform::Engine::ConstructionScope scope;
        platform::GameObject* g = platform::Resources::Instantiate(path);
        if (!g) return "Template " + std::string(path) + " built nothing";
        if (auto* c = g->GetComponent<ChestScript>()) missing = c->MissingPoints();
        if (auto* b = g->GetComponent<BarrelScript>()) missing = b->MissingPoints();
        // A coin has a single point, so its message carries no index.
        if (auto* c = g->GetComponent<CoinScript>(); c && !c->hitPoint)
            missing = "hitPoint is missing";
        // The instance is destroyed while the construction scope is still open, before anything
        // could wake it.
        platform::DestroyImmediate(g);
    }
    return missing.empty() ? "" : "Template " + std::string(path) + ": " + missing;
}

}  // namespace battle
