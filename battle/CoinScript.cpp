/*
 * Draws a coin's worth when it starts and, on the hero's touch, pays it into the run's gold with a
 * sparkle, a text and a sound, then reports the gain and switches the coin off.
 */
#include "battle/CoinScript.h"

#include "battle/ObjectPoints.h"
#include "battle/ObjectReport.h"
#include "combat/Hits.h"
#include "core/ItemList.h"
#include "core/NumberFormat.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "presentation/SoundManager.h"

namespace battle {

void CoinScript::Start() {
    transform().localPosition.z = kDepth;
    amount = platform::Random::Range(1.0f, 4.0f);
}

void CoinScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (other && other->CompareTag("Player")) PickUp();
}

void CoinScript::PickUp() {
    // The coin is switched off at the end of a pick-up, so a further contact cannot pay it twice.
    if (!gameObject()->activeSelf()) return;
    const platform::Vec3 here = transform().position();
    if (!impact.empty())
        if (platform::GameObject* fx =
                platform::Resources::Instantiate(impact, transform().parent())) {
            fx->transform().SetPosition({here.x, here.y, fx->transform().position().z});
            fx->transform().localRotation = -2.1f;
        }
    combat::Hits::AddHit(PointOr(hitPoint, here), "+" + core::NumberFormat::Custom(amount, "#"),
                         combat::Hits::kYellow, 2, "coin");
    // The fraction is paid though the text hides it: a coin of 2.3 floats "+2" and adds 2.3.
    core::ItemList::goldList += amount;
    presentation::SoundManager::Play(presentation::Sound::CoinDrop);
    ObjectGain gain;
    gain.kind = ObjectGain::Kind::Coin;
    gain.position = here;
    gain.gold = amount;
    ObjectReport::Tell(gain);
    gameObject()->SetActive(false);
}

}  // namespace battle
