#include "pay/SGameDataManager.h"

#include "core/Currency.h"
#include "core/SManager.h"
#include "platform/engine/ClassState.h"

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
        if (cb) cb(gems);
    });
}

SGameDataManager& SGameDataManager::instance() {
    return *core::SManager<SGameDataManager>::instance();
}

void SGameDataManager::AddGems(int num) {
    core::Currency::PlusGems(num);
    if (playSound) playSound(kRewardSound);
    listener.EmitEvent(GemsEventType::OnGemsAdd, num);
}

void SGameDataManager::SetGems(int num) {
    core::Currency::SemGems(num);
    listener.EmitEvent(GemsEventType::OnGemsSet, num);
}

}  // namespace pay
