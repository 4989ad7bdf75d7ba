/*
 * Builds widgets with the ui:: helpers on a 1280×720 canvas and reads the result back as
 * transforms, screen rects and the button or slider that reacts. The fixture creates the canvas
 * before SetUp() puts in a sprite loader that touches no files, so a test can start building at
 * once. Pointer input goes through the shared scene helpers, which run one engine frame for each
 * press, move or release.
 */
#include "platform/ui/UiBuild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

// A canvas whose sprite loads are recorded instead of read from files.
class UiBuild : public testing::Test {
  protected:
    void SetUp() override {
        // The sprite carries its path as its name, so a test can tell which path a picture ended
        // up with.
        Resources::SetLoader<Sprite>([this](std::string_view path) {
            loaded.emplace_back(path);
            auto s = std::make_shared<Sprite>();
            s->name = std::string(path);
            return s;
        });
    }

    UIScene scene;
    std::vector<std::string> loaded;
};

TEST_F(UiBuild, NodesGoUnderAnObjectATransformAComponentOrTheScene) {
    GameObject* under = GameObject::Create("under", scene.t());
    UIImage* face = ui::Picture(scene.root, "face", "");
    // One parameter type takes an object, a transform or a component, and each must resolve to the
    // transform of the object it belongs to. A null parent gives a node with no parent transform.
    const struct {
        ui::Parent parent;
        Transform* expected;
    } cases[] = {
        {scene.root, scene.t()},    {scene.t(), scene.t()}, {under, &under->transform()},
        {face, &face->transform()}, {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        GameObject* g = ui::Node(c.parent, "node");
        EXPECT_EQ(g->transform().parent(), c.expected);
        EXPECT_NE(ui::RT(g), nullptr);
        EXPECT_EQ(g->name, "node");
    }
}

TEST_F(UiBuild, APictureLoadsItsSpriteOnlyWhenItNamesOne) {
    UIImage* plain = ui::Picture(scene.root, "dim", "", Color::Rgb(8, 6, 12, 170));
    EXPECT_EQ(plain->sprite, nullptr);
    EXPECT_EQ(plain->color, Color::Rgb(8, 6, 12, 170));
    EXPECT_TRUE(loaded.empty());

    // The path must reach the loader unchanged and only once. With no colour given, the tint is
    // white.
    UIImage* framed = ui::Picture(scene.root, "frame", "UI/Frame");
    ASSERT_NE(framed->sprite, nullptr);
    EXPECT_EQ(framed->sprite->name, "UI/Frame");
    EXPECT_EQ(framed->color, Color::White());
    EXPECT_EQ(loaded, std::vector<std::string>{"UI/Frame"});
}

// A caption over its button, a label laid over another button: the presses reach
// the buttons.
TEST_F(UiBuild, PressesGoThroughLabelsToTheButtonsUnderThem) {
    int captioned = 0, covered = 0;
    Button* b = ui::TextButton(scene.root, "ok", "OK", {"UI/Button", 30, Color::White()}, {0, 0},
                               {100, 100}, {200, 80}, [&] { ++captioned; });
    // The caption is a child named "label" with exactly the button's rect, so a click at its
    // centre is also at the button's centre.
    Text* caption = b->transform().Find("label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "OK");
    EXPECT_EQ(caption->fontSize, 30);
    EXPECT_TRUE(caption->bold);
    const Rect cr = ui::RT(caption)->screenRect(), br = ui::RT(b)->screenRect();
    EXPECT_EQ(Vec2(cr.x, cr.y), Vec2(br.x, br.y));
    EXPECT_EQ(Vec2(cr.width, cr.height), Vec2(br.width, br.height));
    Click(CenterOf(caption->gameObject()));
    EXPECT_EQ(captioned, 1);

    UIImage* face = ui::Picture(scene.root, "face", "");
    ui::RT(face)->Place({0, 0}, {500, 100}, {200, 80});
    ui::MakeButton(face, [&] { ++covered; });
    // The label is added after the face, under the same parent and with the same rect, so it
    // covers the whole button.
    Text* over = ui::Label(scene.root, "over", "Sale!", 24, Color::White());
    ui::RT(over)->Place({0, 0}, {500, 100}, {200, 80});
    Click(CenterOf(face->gameObject()));
    EXPECT_EQ(covered, 1);
}

// Press() must return normally with an empty handler. The button's target graphic is the image it
// was made from.
TEST_F(UiBuild, AButtonWithoutAHandlerCanBePressed) {
    Button* b = ui::MakeButton(ui::Picture(scene.root, "b", ""), {});
    b->Press();
    EXPECT_EQ(b->targetGraphic.get(), b->GetComponent<UIImage>());
}

// A track of 400 units with a fill 10 inside its rim and a handle that stops 20
// short of each end and stands 6 above and below the track.
TEST_F(UiBuild, ASliderFillsToItsValueAndItsHandleTakesPressesOutsideTheTrack) {
    Slider* s = ui::MakeSlider(scene.root, "volume",
                               {.track = "UI/Track",
                                .fill = "UI/Fill",
                                .handle = "UI/Handle",
                                .fillInset = 10,
                                .handleInset = 20,
                                .handleSize = {24, 12}},
                               {0, 0}, {100, 100}, {400, 40});
    // The fill area runs from 100 + 10 to 500 - 10, 380 units, so a quarter is 95. The handle's
    // centre travels 360 units from 120, so it stands at 210. Its height is the track's 40 plus
    // the 12 in handleSize.
    s->SetValueWithoutNotify(0.25f);
    Frame();
    const Rect fill = s->fillRect->screenRect();
    EXPECT_FLOAT_EQ(fill.x, 110);
    EXPECT_FLOAT_EQ(fill.width, 380 * 0.25f);
    EXPECT_FLOAT_EQ(fill.height, 20);
    const Rect handle = s->handleRect->screenRect();
    EXPECT_FLOAT_EQ(handle.x + handle.width / 2, 120 + 360 * 0.25f);
    EXPECT_FLOAT_EQ(handle.height, 52);

    // Just above the track, on the handle: the slider takes the drag.
    const Vec2 onHandle{handle.x + handle.width / 2, handle.y + 2};
    // The press lands 4 units outside the track. Moving 180 of the 360 units of travel adds 0.5 to
    // 0.25.
    DragMouse(onHandle, onHandle + Vec2{180, 0});
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
}

TEST_F(UiBuild, AnOverlayCanvasTakesThePressesOverTheCanvasesBelowIt) {
    GameObject* under = Box(scene.t(), "under", 0, 0, 1280, 720);
    GameObject* overlay = ui::OverlayCanvas("Overlay", 5);
    UIImage* dim = ui::Picture(overlay, "dim", "");
    ui::RT(dim)->Stretch();
    // The overlay sorts at 5 and the scene at 0, so the stretched picture is hit first. Once
    // inactive it no longer blocks the box below.
    EXPECT_EQ(EventSystem::Raycast({640, 360}), dim->gameObject());
    dim->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast({640, 360}), under);
}

}  // namespace
