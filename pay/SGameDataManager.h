#pragma once
// The gem service: every change of the gem balance that comes from the server side
// (claimed web payments, store purchases, the balance at login) passes here, so the
// labels that show gems hear of it through two events.
//
//   pay::SGameDataManager::listener.OnGemsAdd(this, [this](int added) { ... });
//   pay::SGameDataManager::listener.Remove(this);   // before the owner goes
//
// - AddGems adds through core::Currency::PlusGems (which uploads the new balance and
//   saves it), plays the reward sound, then fires OnGemsAdd with the amount added.
// - SetGems replaces the balance through core::Currency::SemGems (no upload: the
//   value came from the server), then fires OnGemsSet with the new balance.
// Main thread only. The listener list is reset with the class state.

#include <functional>

#include "core/SLockList.h"
#include "platform/engine/Component.h"

namespace pay {

enum class GemsEventType { OnGemsAdd = 0, OnGemsSet = 1 };

class SGameDataManager : public platform::Component {
  public:
    class Listener {
      public:
        using Callback = std::function<void(int gems)>;
        void OnGemsAdd(const void* owner, Callback cb);
        void OnGemsSet(const void* owner, Callback cb);
        void Remove(const void* owner);
        void EmitEvent(GemsEventType type, int gems);

      private:
        core::SLockList<GemsEventType, Callback> items_;
    };
    static Listener listener;

    // The reward sound (number 1, "openChest"); the sound layer registers it.
    static std::function<void(int sound)> playSound;
    static constexpr int kRewardSound = 1;

    // The one service, made on first use (the boot makes it at start).
    static SGameDataManager& instance();

    static void AddGems(int num);
    static void SetGems(int num);
};

}  // namespace pay
