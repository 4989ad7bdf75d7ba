#include "platform/engine/Time.h"

#include "platform/engine/ClassState.h"

namespace platform {
namespace {

struct State {
    float dt = 0, unscaledDt = 0, scale = 1, fixedDt = 0.02f;
    double time = 0, unscaledTime = 0, realtime = 0;
    int frame = 0;
    bool inFixed = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

float Time::deltaTime() {
    return S().inFixed ? S().fixedDt : S().dt;
}
float Time::unscaledDeltaTime() {
    return S().inFixed ? S().fixedDt : S().unscaledDt;
}
float Time::timeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    S().scale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return S().fixedDt;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) S().fixedDt = seconds;
}
double Time::time() {
    return S().time;
}
double Time::unscaledTime() {
    return S().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return S().realtime;
}
int Time::frameCount() {
    return S().frame;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}

void Time::BeginFrame(float unscaledDt, double realtime) {
    // frameCount is the number of the frame in progress: 0 before the first Step.
    S().frame++;
    S().unscaledDt = unscaledDt;
    S().dt = unscaledDt * S().scale;
    S().time += S().dt;
    S().unscaledTime += unscaledDt;
    S().realtime = realtime;
}

void Time::SetFixedStep(bool inside) {
    S().inFixed = inside;
}
void Time::EndFrame() {
    // The count moves on in BeginFrame only; between frames it names the last one.
}
void Time::Reset() {
    S() = State{};
}

}  // namespace platform
