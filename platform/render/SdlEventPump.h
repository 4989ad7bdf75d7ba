#pragma once
// Turns SDL window events into Input's feed (and quit requests). RenderSystem
// polls SDL once per frame in the Input phase and hands every event here;
// tests hand synthetic events.
//
// Positions arrive in window coordinates (touches normalised 0..1) and reach
// Input in frame pixels through `toFrame`.

#include <functional>

#include "platform/engine/Math.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace platform {

class SdlEventPump {
  public:
    struct Mapping {
        Vec2 windowSize{1280, 720};         // for normalised touch positions
        std::function<Vec2(Vec2)> toFrame;  // window point → frame pixels; empty: identity
    };

    static void Handle(const SDL_Event& event, const Mapping& mapping);
    // KeyCode::None for keys the game does not know.
    static KeyCode KeyFromSdl(int sdlKeycode);
};

}  // namespace platform
