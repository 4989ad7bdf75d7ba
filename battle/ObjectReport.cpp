#include "battle/ObjectReport.h"

#include "platform/engine/ClassState.h"

namespace battle {

std::vector<std::function<void(const ObjectGain&)>> ObjectReport::onGain;

namespace {

const platform::ClassState::Registrar kReset("ObjectReport", [] { ObjectReport::onGain.clear(); });

}  // namespace

void ObjectReport::Tell(const ObjectGain& gain) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = onGain;
    for (const auto& fn : listeners)
        if (fn) fn(gain);
}

const char* ObjectReport::Name(ObjectGain::Kind kind) {
    switch (kind) {
        case ObjectGain::Kind::Chest:
            return "chest";
        case ObjectGain::Kind::FinalChest:
            return "finalChest";
        case ObjectGain::Kind::Barrel:
            return "barrel";
        case ObjectGain::Kind::Coin:
            return "coin";
        case ObjectGain::Kind::Potion:
            return "potion";
    }
    return "";
}

}  // namespace battle
