/*
 * Points a decoration at its theme's sprites, by whichever component drives its look. With an
 * EnvScript the sprites are loaded here as choices; otherwise the first frame is shown and a frame
 * loop, if present, gets the full names.
 */
#include "battle/BattleThemeLook.h"

#include <string>

#include "battle/BattleFrameLoop.h"
#include "battle/EnvScript.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace battle {

void BattleThemeLook::Dress(std::string_view themeFolder) {
    if (frames.empty()) return;
    // "Objects/<folder>/", then each frame's name after it.
    std::string name = "Objects/";
    name.append(themeFolder).append("/");
    const size_t folderEnd = name.size();
    // Returns the one shared buffer, cut back to the folder each time, so a result must be used or
    // copied before the next call.
    auto named = [&](const std::string& frame) -> const std::string& {
        name.resize(folderEnd);
        return name.append(frame);
    };
    if (auto* env = GetComponent<EnvScript>()) {
        // The frames are the decoration's looks, one picked when it starts.
        env->sprites.clear();
        for (const std::string& f : frames)
            env->sprites.push_back(platform::Resources::Load<platform::Sprite>(named(f)));
        if (view) view->sprite = env->sprites.front();
        return;
    }
    if (view) view->sprite = platform::Resources::Load<platform::Sprite>(named(frames.front()));
    // The loop loads these names in its Start, so Dress has to run before that.
    if (auto* loop = GetComponent<BattleFrameLoop>()) {
        loop->frames.clear();
        for (const std::string& f : frames) loop->frames.push_back(named(f));
    }
}

}  // namespace battle
