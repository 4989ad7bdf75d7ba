#pragma once
// The shipped sounds (assets/sounds/<name>.toml) by name, synthesised on a worker
// thread so that making a sound never holds up a frame.
//
//   SoundBank::Request({"hit_1", "music_hub_1"});   // queues what is not made yet
//   auto clip = SoundBank::Get("hit_1");            // nullptr until it is made
//
// - Clips are made in the order asked; Request(..., urgent) puts them first.
// - A name that does not load (missing, malformed) is logged once and stays null.
// - Made clips are kept for the process (they are content: the same every run); a
//   class-state reset keeps them.
// Request and Get: main thread. The worker ends with the process (a clip being made
// is finished, the rest of the queue dropped).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace presentation {

class SoundBank {
  public:
    static void Request(const std::vector<std::string>& names, bool urgent = false);
    static std::shared_ptr<const platform::AudioClip> Get(std::string_view name);
    // Whether every name asked for so far is made or failed (tests, tools).
    static bool Idle();
    // Blocks until Idle (tests, tools; never in a frame).
    static void WaitIdle();
};

}  // namespace presentation
