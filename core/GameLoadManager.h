#pragma once
// The loading screen between scenes: at the start of "Loading" it loads NameScene
// in the background with activation held, waits 2 s of real time, then lets the
// scene activate.

#include <string>

#include "platform/engine/Component.h"

namespace core {

class GameLoadManager : public platform::Component {
  public:
    static std::string NameScene;  // scene to load next
    static constexpr float kHoldSeconds = 2.0f;

    void Start() override;

  private:
    platform::Routine LoadNext();
};

}  // namespace core
