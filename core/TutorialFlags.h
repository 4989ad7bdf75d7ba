#pragma once
// Whether the hub and battle tutorials are finished. The tutorial overlay sets
// them (true at its creation, stored when a tutorial ends); the save store reads
// isOverTut, and skips saving until the hub tutorial is over. They live here,
// under the save store, so that the store does not depend on the overlay.

namespace core {

struct TutorialFlags {
    static bool isOverTut;        // hub tutorial finished
    static bool isOverTutBattle;  // battle tutorial finished
};

}  // namespace core
