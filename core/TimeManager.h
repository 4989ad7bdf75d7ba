#pragma once
// The game's own clock: play time (scaled), total unscaled play time, time in
// battle, and the time the game was not running (timePassed), kept in the save
// store. One per process; survives scene changes.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace core {

class TimeManager : public platform::Component {
  public:
    static platform::Ref<TimeManager> instance;
    static float currentTime;  // total unscaled play seconds

    float curTime = 0;  // play seconds since the last start (scaled)
    float currentTimeMinute = 0;
    float timeInBattle = 0;  // unscaled seconds in the battle scene
    std::string time;        // Unix seconds at start, as text
    int intTime = 0;
    int saveTime = 0;
    int newTime = 0;
    int timePassed = 0;  // seconds the game was not running
    float curScale = 1;

    // Starts the offline-time count on the instance (once, from the loader).
    static void StartSetTime();
    void SaveCurTime();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void SetTime();
};

}  // namespace core
