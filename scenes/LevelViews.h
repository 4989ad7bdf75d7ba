#pragma once
// The hub's run panels: the level select (with the boss panel it opens) and the
// arena panel, added to the hub's buttons as "levels" and "arena".

namespace scenes {

void BuildLevelPanels();

}  // namespace scenes
