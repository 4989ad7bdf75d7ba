/*
 * Tracks through trigger callbacks whether the hero's body is in the portal, and switches the exit
 * pictures to match. The flag is static, so it is shared by all portals.
 */
#include "battle/PortalScript.h"

#include "battle/CharacterControls.h"
#include "platform/engine/ClassState.h"
#include "platform/physics/Collider2D.h"

namespace battle {

bool PortalScript::isInPortal = false;

namespace {
const platform::ClassState::Registrar kReset("battle::PortalScript",
                                             [] { PortalScript::isInPortal = false; });
}

bool PortalScript::IsHeroBody(const platform::Collider2D* other) {
    return other && !other->isTrigger() && other->CompareTag("Player");
}

void PortalScript::Start() {
    auto& p = transform().localPosition;
    p.z = kDepth;
    if (CharacterControls* cc = CharacterControls::instance) buttonExitIcon = cc->buttonExitIcon;
    // Sets the pictures at once, without waiting for a first contact.
    ShowInside(isInPortal);
}

void PortalScript::ShowInside(bool inside) {
    if (buttonExitIcon[0]) buttonExitIcon[0]->SetActive(inside);
    if (buttonExitIcon[1]) buttonExitIcon[1]->SetActive(!inside);
}

void PortalScript::OnTriggerEnter2D(platform::Collider2D* other) {
    OnTriggerStay2D(other);
}

void PortalScript::OnTriggerStay2D(platform::Collider2D* other) {
    if (!IsHeroBody(other)) return;
    // Stay repeats while the hero stands here, so the pictures are switched only when the flag is
    // about to change.
    if (!isInPortal) ShowInside(true);
    isInPortal = true;
}

void PortalScript::OnTriggerExit2D(platform::Collider2D* other) {
    if (!IsHeroBody(other)) return;
    isInPortal = false;
    ShowInside(false);
}

void PortalScript::OnDestroy() {
    // The static flag outlives this object; left true, it would make the next portal start as
    // occupied.
    isInPortal = false;
}

}  // namespace battle
