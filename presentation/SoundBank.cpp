/*
 * One background thread turns queued names into clips while callers carry on. Request queues a
 * name under the mutex, Run takes it off and loads it with the mutex released, and the result
 * lands in made_ or failed_, where Get and Idle see it. A name found in either of those, or in
 * current_, is not queued again, so a failed one is not retried.
 */
#include "presentation/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/audio/SoundSynth.h"

namespace presentation {
namespace {

class Worker {
  public:
    // stopping_ is set under the lock so Run cannot miss it between testing its condition and
    // going to sleep. The lock must be gone before join, since Run needs it to finish.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Request(const std::vector<std::string>& names, bool urgent) {
        {
            std::lock_guard lock(mutex_);
            auto known = [this](const std::string& name) {
                return made_.count(name) || failed_.count(name) || name == current_;
            };
            // Walking backwards keeps the order: for {a, b}, b is pushed to the front and then a,
            // giving a, b, rest. The erase moves a waiting name instead of queueing it twice.
            if (urgent) {
                // First, in the order given.
                for (auto it = names.rbegin(); it != names.rend(); ++it) {
                    if (known(*it)) continue;
                    std::erase(queue_, *it);
                    queue_.push_front(*it);
                }
            } else {
                for (const std::string& name : names)
                    if (!known(name) &&
                        std::find(queue_.begin(), queue_.end(), name) == queue_.end())
                        queue_.push_back(name);
            }
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    std::shared_ptr<const platform::AudioClip> Get(std::string_view name) {
        std::lock_guard lock(mutex_);
        auto it = made_.find(std::string(name));
        return it == made_.end() ? nullptr : it->second;
    }

    bool Idle() {
        std::lock_guard lock(mutex_);
        return queue_.empty() && current_.empty();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && current_.empty(); });
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // Popped and marked current in one locked step, so Idle cannot report true with this
            // name still to be made.
            current_ = queue_.front();
            queue_.pop_front();
            std::string name = current_;
            lock.unlock();
            std::shared_ptr<const platform::AudioClip> clip =
                platform::SoundSynth::LoadResource("Sounds/" + name);
            lock.lock();
            if (clip) {
                made_[name] = std::move(clip);
            } else {
                failed_.insert(name);  // LoadResource said why
            }
            // Cleared after the result is stored and before the notify, because WaitIdle needs
            // both queue_ and current_ empty.
            current_.clear();
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    std::string current_;
    std::map<std::string, std::shared_ptr<const platform::AudioClip>, std::less<>> made_;
    std::set<std::string> failed_;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& W() {
    static Worker w;
    return w;
}

}  // namespace

void SoundBank::Request(const std::vector<std::string>& names, bool urgent) {
    W().Request(names, urgent);
}

std::shared_ptr<const platform::AudioClip> SoundBank::Get(std::string_view name) {
    return W().Get(name);
}

bool SoundBank::Idle() {
    return W().Idle();
}

void SoundBank::WaitIdle() {
    W().WaitIdle();
}

}  // namespace presentation
