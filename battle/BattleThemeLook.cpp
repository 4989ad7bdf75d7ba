#include "battle/BattleThemeLook.h"

#include "battle/BattleFrameLoop.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace battle {

void BattleThemeLook::Dress(std::string_view themeFolder) {
    if (frames.empty()) return;
    std::vector<std::string> names;
    for (const std::string& f : frames)
        names.push_back("Objects/" + std::string(themeFolder) + "/" + f);
    if (view) view->sprite = platform::Resources::Load<platform::Sprite>(names.front());
    if (auto* loop = GetComponent<BattleFrameLoop>()) loop->frames = names;
}

}  // namespace battle
