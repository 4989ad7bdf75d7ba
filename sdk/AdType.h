#pragma once
// Kinds of ad listener events, and the listener callback (position id, kind).

#include "sdk/Callback.h"

namespace sdk {

enum class AdType { AdShow = 0, AdReward = 1, AdClose = 2, AdFail = 3, AdClick = 4 };

using AdAction = Callback<void(int position, AdType type)>;

}  // namespace sdk
