/*
 * Changes the gem balance and tells the registered listeners. AddGems and SetGems both update
 * core::Currency first and fire their event afterwards, so a handler that reads the balance sees
 * the new value. Listeners are stored by owner and event type, and an owner must be removed before
 * it is destroyed.
 */
#include "pay/SGameDataManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Currency.h"
#include "core/SManager.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace pay {

SGameDataManager::Listener SGameDataManager::listener;
std::function<void(int)> SGameDataManager::playSound;

namespace {

const platform::ClassState::Registrar kReset("pay::SGameDataManager", [] {
    SGameDataManager::listener = SGameDataManager::Listener{};
    SGameDataManager::playSound = nullptr;
});

}  // namespace

void SGameDataManager::Listener::OnGemsAdd(const void* owner, Callback cb) {
    items_.Add(owner, GemsEventType::OnGemsAdd, std::move(cb));
}

void SGameDataManager::Listener::OnGemsSet(const void* owner, Callback cb) {
    items_.Add(owner, GemsEventType::OnGemsSet, std::move(cb));
}

void SGameDataManager::Listener::Remove(const void* owner) {
    items_.Remove(owner);
}

void SGameDataManager::Listener::EmitEvent(GemsEventType type, int gems) {
    items_.Call(type, [gems](Callback& cb) {
        // An empty callback is skipped, because calling one would throw.
        if (cb) cb(gems);
    });
}

SGameDataManager& SGameDataManager::instance() {
    return *core::SManager<SGameDataManager>::instance();
}

void SGameDataManager::AddGems(int num) {
    // The balance is an int: a gain past its top stops there. Wrapping round would
    // make it negative, and that would go to the server as the player's balance.
    const int room = std::numeric_limits<int>::max() - std::max(core::Currency::gems, 0);
    if (num > room) {
        platform::log::Warn("SGameDataManager: " + std::to_string(num) +
                            " gems do not fit the balance; " + std::to_string(room) + " added");
        num = room;
    }
    core::Currency::PlusGems(num);
    if (playSound) playSound(kRewardSound);
    listener.EmitEvent(GemsEventType::OnGemsAdd, num);
}

void SGameDataManager::SetGems(int num) {
    core::Currency::SemGems(num);
    listener.EmitEvent(GemsEventType::OnGemsSet, num);
}

}  // namespace pay
