#pragma once
// The pages of the payment screens, registered as templates under "Prefab/":
// "ShopPage" (the gem shop with its item card), "paymentComponent" (the payment
// channels), "HistoryPage" and "HistoryDetailPage" (the mailbox), "RewardPage" (the
// reward view). Each carries the node names its dialog looks up; the art is ours
// (tools/pay_art.py writes the pictures of the catalogue and the icons).
//
// Also the hub's gem counter and mailbox button, which a scene builder places.
// Main thread only; registering again replaces the same templates.

namespace platform {
class GameObject;
}

namespace pay {

void RegisterPayPages();

// The gem counter of the hub's top bar: the balance with a gem and a "+", opening
// the shop when pressed. Placed at the top left of parent.
platform::GameObject* BuildGemButton(platform::GameObject* parent);
// The mailbox button of the hub (OpenMail), placed beside the gem counter.
platform::GameObject* BuildMailButton(platform::GameObject* parent);

}  // namespace pay
