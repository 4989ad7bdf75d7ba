#pragma once
// The page templates of the dialog framework: "Prefab/Tips" (a banner with its
// text at "bg/title" and the clips "TipsOpen" and "TipsClose" on "bg") and
// "Prefab/NetLoadingPage" (a dimmed, input-blocking screen with a turning ring).

namespace scenes {

// Registers both templates (again: replaces them).
void RegisterDialogTemplates();

}  // namespace scenes
