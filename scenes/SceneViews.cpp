#include "scenes/SceneViews.h"

#include "core/GameLoadManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace scenes {
namespace {

using namespace platform;

// Fills the bar over the loading screen's hold and turns the ring. The bar is a
// sliced picture whose right edge follows the progress, so its rounded ends
// keep their shape at every length.
class LoadingProgress : public Component {
  public:
    Ref<RectTransform> bar;
    Ref<GameObject> ring;
    void Update() override {
        elapsed_ += Time::unscaledDeltaTime();
        const float done = Clamp(elapsed_ / core::GameLoadManager::kHoldSeconds, 0, 1);
        if (bar) bar->anchorMax.x = done;
        if (ring) ring->transform().localRotation -= 240 * Time::unscaledDeltaTime();
    }

  private:
    float elapsed_ = 0;
};

GameObject* MakeCanvas(const char* name) {
    auto* root = GameObject::Create(name);
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>()->Stretch();
    return root;
}

GameObject* Child(GameObject* parent, const char* name) {
    auto* g = GameObject::Create(name, &parent->transform());
    g->AddComponent<RectTransform>();
    return g;
}

UIImage* Picture(GameObject* parent, const char* name, const char* sprite,
                 Color color = Color::White()) {
    auto* g = Child(parent, name);
    auto* img = g->AddComponent<UIImage>();
    if (sprite) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}

Text* Label(GameObject* parent, const char* name, const char* text, int size, Color color) {
    auto* g = Child(parent, name);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    return t;
}

void Backdrop(GameObject* canvas) {
    auto* bg = Picture(canvas, "bg", nullptr, Color::Rgb(18, 16, 24));
    bg->GetComponent<RectTransform>()->Stretch();
    auto* glow = Picture(canvas, "glow", nullptr, Color::Rgb(60, 40, 90, 90));
    glow->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 60}, {900, 420});
    glow->sprite = Resources::Load<Sprite>("UI/PanelStone");
}

}  // namespace

void BuildLoadingView() {
    auto* canvas = MakeCanvas("LoadingCanvas");
    Backdrop(canvas);
    auto* title = Label(canvas, "title", "CORVATH", 96, Color::Rgb(232, 196, 120));
    title->bold = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 110}, {900, 130});
    auto* sub = Label(canvas, "subtitle", "Loading…", 30, Color::Rgb(200, 200, 215));
    sub->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 10}, {600, 50});

    auto* track = Picture(canvas, "barTrack", "UI/SliderTrack");
    track->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -70}, {640, 28});
    // The fill runs inside the groove's rim.
    auto* area = Child(track->gameObject(), "barArea")->GetComponent<RectTransform>();
    area->Stretch();
    area->SetOffsetMin({3, 3});
    area->SetOffsetMax({-3, -3});
    auto* fill = Picture(area->gameObject(), "barFill", "UI/SliderFill");
    auto* fillRect = fill->GetComponent<RectTransform>();
    fillRect->Stretch();
    fillRect->anchorMax.x = 0;

    auto* ring = Picture(canvas, "ring", "UI/LoadingSpinner", Color::Rgb(232, 196, 120));
    ring->GetComponent<RectTransform>()->Place({1, 0}, {-70, 70}, {64, 64});

    auto* progress = canvas->AddComponent<LoadingProgress>();
    progress->bar = Ref<RectTransform>(fillRect);
    progress->ring = Ref<GameObject>(ring->gameObject());
}

}  // namespace scenes
