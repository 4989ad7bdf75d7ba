#pragma once
// A frame-driven list of timers, stepped once per frame with the frame's delta
// (the boot object steps the framework's list with unscaled time).
//
// - A timer fires at most once per step; surplus time carries over.
// - A zero-interval timer first fires on its second step, then on every step.
// - A timer set during Update (from a callback) starts stepping on the next Update.
// - Removing a timer, even from its own callback, never breaks the walk.
// - runCount < 1 repeats without limit.
// Keyed operations do nothing (or return 0 / false) for an unknown key.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {

class STimer {
  public:
    using Listener = std::function<void()>;

    struct TimerNode {
        std::shared_ptr<TimerNode> _next;
        TimerNode* _prev = nullptr;
        float _interval = 0;
        float _passTime = 0;
        std::string _key;
        bool _hasKey = false;
        int _runIndex = 0;
        int _runCount = 0;
        Listener _listener;
        bool _disposed = false;
        bool _running = true;
        bool _tagToAdd = false;
    };

    ~STimer();

    // key empty: an anonymous timer.
    void SetTimer(float interval, Listener callback, const std::string& key = "",
                  int runCount = -1);
    void RemoveTimer(const std::string& key);
    void PauseTimerByKey(const std::string& key);
    void ResumeTimerByKey(const std::string& key);
    void ReClock(const std::string& key);
    void CallTimer(const std::string& key);
    void SetInterval(const std::string& key, float v);
    void SetPassTime(const std::string& key, float v);
    float GetPassTime(const std::string& key) const;
    float GetLeftTime(const std::string& key) const;
    int GetRunIndex(const std::string& key) const;
    bool HasTimer(const std::string& key) const;
    int Count() const { return _count; }
    // Disposes every timer, also those set during the update that is running now
    // (from a callback); a timer set after the Clear lives on.
    void Clear();
    void Update(float delta);

  private:
    std::shared_ptr<TimerNode> Lookup(const std::string& key) const;
    void Append(const std::shared_ptr<TimerNode>& node);
    void RemoveNode(TimerNode* node);
    void Step(const std::shared_ptr<TimerNode>& node, float delta);

    bool _isLocked = false;
    std::shared_ptr<TimerNode> _head;
    TimerNode* _tail = nullptr;
    std::map<std::string, std::shared_ptr<TimerNode>> _timers;
    std::vector<std::shared_ptr<TimerNode>> _delayAddList;
    int _count = 0;
};

}  // namespace core
