#pragma once
// Frame time. Game code reads time only from here (never the wall clock), so a
// seeded run replays exactly. The engine advances it; tests drive it through
// Engine::Step(dt).

namespace platform {

class Time {
  public:
    // Seconds of the current frame, scaled by timeScale; inside FixedUpdate the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 pauses game time; typical 1
    // Seconds per physics step. Usually 0.02 (50 steps a second).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled seconds since start; unscaled seconds since start.
    static double time();
    static double unscaledTime();
    // Real seconds since start: the sum of frame deltas when stepped (tests,
    // headless), the monotonic clock when the engine runs on real time.
    static double realtimeSinceStartup();
    // The number of the frame in progress (1 in the first Step); 0 before any frame.
    static int frameCount();
    static bool inFixedTimeStep();

  private:
    friend class Engine;
    static void BeginFrame(float unscaledDt, double realtime);
    static void SetFixedStep(bool inside);
    static void EndFrame();
    static void Reset();
};

}  // namespace platform
