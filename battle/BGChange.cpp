/*
 * Picks an index from 0 to size - 1; without pictures the image stays unchanged.
 */
#include "battle/BGChange.h"

#include "platform/engine/Random.h"
#include "platform/ui/UIImage.h"

namespace battle {

void BGChange::Awake() {
    if (!BG || BGs.empty()) return;
    BG->sprite = BGs[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(BGs.size())))];
}

}  // namespace battle
