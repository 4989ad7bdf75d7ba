#pragma once
// The loading screen's pictures.

namespace scenes {

void BuildLoadingView();

}  // namespace scenes
