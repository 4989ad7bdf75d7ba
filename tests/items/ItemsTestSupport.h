#pragma once
// A small gear content for the item tests, and a save store in a temporary folder.

#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "core/TutorialFlags.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "presentation/UIScript.h"
#include "tests/support/TempDir.h"

namespace itemstest {

// One entry per rarity and slot (two Rare helmets), the starting four first,
// and a merchant ("Merchant": 10 potions at 50, a Rare helmet of level 3).
// Capacity 40 unless a test asks for less.
std::string Content(int capacity = 40);

// A HUD with its alert label, as the scenes have one: what the player was told.
struct Hud {
    Hud() {
        platform::GameObject* root = platform::GameObject::Create("HUD");
        auto* hud = root->AddComponent<presentation::UIScript>();
        auto* text = platform::GameObject::Create("alert", &root->transform())
                         ->AddComponent<platform::Text>();
        hud->textAllert = platform::Ref<platform::Text>(text);
        label = platform::Ref<platform::Text>(text);
    }
    // The alert's text while it shows, else "".
    std::string Shown() const {
        return label && label->gameObject()->activeSelf() ? label->text : std::string();
    }
    platform::Ref<platform::Text> label;
};

class ItemsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A second start of the game: the profile is read again, the process state is new.
    void Restart();
    void UseContent(int capacity);
    testsupport::TempDir dir;
    int capacity_ = 40;
};

}  // namespace itemstest
