#pragma once
// The scenes every run goes through: "Init" (loads the save table), "Loading"
// (the 2 s loading screen) and "Hub".

namespace scenes {

void RegisterCoreScenes();

// Extra content a later system adds to a scene when it is built (the hub's
// panels, for example). Called in registration order after the scene's own objects.
void AddToScene(const char* sceneName, void (*builder)());

}  // namespace scenes
