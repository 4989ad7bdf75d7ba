#include "battle/BattleThemeLook.h"

#include "battle/BattleFrameLoop.h"
#include "battle/EnvScript.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace battle {

void BattleThemeLook::Dress(std::string_view themeFolder) {
    if (frames.empty()) return;
    std::vector<std::string> names;
    for (const std::string& f : frames)
        names.push_back("Objects/" + std::string(themeFolder) + "/" + f);
    if (view) view->sprite = platform::Resources::Load<platform::Sprite>(names.front());
    if (auto* env = GetComponent<EnvScript>()) {
        // The frames are the decoration's looks, one picked when it starts.
        env->sprites.clear();
        for (const std::string& n : names)
            env->sprites.push_back(platform::Resources::Load<platform::Sprite>(n));
    } else if (auto* loop = GetComponent<BattleFrameLoop>()) {
        loop->frames = names;
    }
}

}  // namespace battle
