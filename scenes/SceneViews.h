#pragma once
// The pictures of the first scenes: the loading screen and, until the hub's
// panels exist, the hub's backdrop.

namespace scenes {

void BuildLoadingView();
void BuildHubBackdrop();

}  // namespace scenes
