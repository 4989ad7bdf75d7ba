/*
 * Copies the highest level into a text label each frame.
 */
#include "account/UserInfo.h"

#include <string>

#include "core/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace account {

void UserInfo::OnCloned(const platform::CloneMap& map) {
    map.Remap(label);
}

void UserInfo::Awake() {
    // A label set beforehand wins; if none is found either, Update does nothing.
    if (!label) label = gameObject()->GetComponent<platform::Text>();
}

void UserInfo::Update() {
    if (label) label->text = std::to_string(core::GameManager::lvlMax);
}

}  // namespace account
