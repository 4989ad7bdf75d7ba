#include "scenes/SceneViews.h"

#include "core/GameLoadManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiBuild.h"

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

using ui::Node;
using ui::Picture;

// A title or a line of the loading screen, on one line.
Text* Label(GameObject* parent, const char* name, const char* text, int size, Color color) {
    Text* t = ui::Label(parent, name, text, size, color);
    t->wrap = false;
    return t;
}

void Backdrop(GameObject* canvas) {
    auto* bg = Picture(canvas, "bg", "", Color::Rgb(18, 16, 24));
    bg->GetComponent<RectTransform>()->Stretch();
    auto* glow = Picture(canvas, "glow", "", Color::Rgb(60, 40, 90, 90));
    glow->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 60}, {900, 420});
    glow->sprite = Resources::Load<Sprite>("UI/PanelStone");
}

}  // namespace

void BuildLoadingView() {
    auto* canvas = ui::OverlayCanvas("LoadingCanvas", 0);
    Backdrop(canvas);
    auto* title = Label(canvas, "title", "CORVATH", 96, Color::Rgb(232, 196, 120));
    title->bold = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 110}, {900, 130});
    auto* sub = Label(canvas, "subtitle", "Loading…", 30, Color::Rgb(200, 200, 215));
    sub->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 10}, {600, 50});

    auto* track = Picture(canvas, "barTrack", "UI/SliderTrack");
    track->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -70}, {640, 28});
    // The fill runs inside the groove's rim.
    auto* area = Node(track, "barArea")->GetComponent<RectTransform>();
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
