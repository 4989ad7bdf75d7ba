/*
 * Walks the player through the hub or battle screen one stage at a time, lighting a control and
 * shading the rest. Start picks the texts by scene and, if that tutorial is not done, Run opens
 * stage 0 after a second. NextStage moves on through OpenStage, which shows the text and has
 * PlaceFrame lay out frame, shades and text box, or calls Finish past the last stage. Finish
 * records completion in the save store, separately for hub and battle. Update animates the box
 * growing in.
 */
#include "presentation/Tutorial.h"

#include <algorithm>

#include "core/GameGPS.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace presentation {

platform::Ref<Tutorial> Tutorial::instance;
bool Tutorial::showOnStart = false;

namespace {

const platform::ClassState::Registrar kReset("presentation::Tutorial", [] {
    Tutorial::instance.reset();
    Tutorial::showOnStart = false;
});

constexpr float kHiddenScale = 0.01f;
constexpr float kFramePad = 10;  // canvas units around the lit control
constexpr int kBattleSteps = 4;

// The position in the list is the stage number, shared with StageFrames and frameTargets.
// Reordering one means reordering all three.
const std::vector<std::string> kHubTexts = {
    "Welcome! I will tell you very briefly about the main points",
    "In this section, you will be able to view and assign different abilities to use in combat.",
    "The inventory serves as a storage for all the equipment and potions received. There you can "
    "put on / take off the character's equipment",
    "In the Shop you can purchase various amplifiers that can help you complete dungeons",
    "In the crafting panel, you can create the equipment you need in exchange for resources",
    "Here you can increase the level of equipment items",
    "By clicking here, you can see the detailed stats of the character",
    "You can start the game by clicking on this button and selecting a level",
    "Arena is a separate game mode. You will receive rewards depending on the last completed stage",
    "Complete tasks and get valuable rewards in this section",
};

const std::vector<std::string> kBattleTexts = {
    "Let's take a quick look at the basic controls and indicators in combat",
    "This is where your abilities are located. As you progress through the levels, new abilities "
    "and slots for their use will open.",
    "Here you can look at the level map, use a healing potion and exit the dungeon by returning "
    "back to the menu",
    "The level will be considered completed when all opponents in the dungeon are defeated. Here "
    "we can see the progress",
};

// With both anchors and the pivot at the lower left corner, the position is the offset from the
// parent's corner and sizeDelta is the full size. Negative sizes become 0, as when a lit control
// reaches past the screen edge.
void PlaceRect(platform::GameObject* g, platform::Rect r) {
    if (!g) return;
    auto* rt = g->GetComponent<platform::RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {std::max(0.0f, r.width), std::max(0.0f, r.height)};
}

}  // namespace

std::vector<std::string> Tutorial::TextsFor(bool hub) {
    return hub ? kHubTexts : kBattleTexts;
}

void Tutorial::Awake() {
    instance = platform::Ref<Tutorial>(this);
    if (Panel) Panel->SetActive(false);
    if (NonTouch) NonTouch->SetActive(false);
    // Marks both tutorials done for this instance so that Start opens nothing. Nothing is written
    // to the save store here.
    if (!showOnStart) {
        isOverTut = true;
        isOverTutBattle = true;
    }
}

void Tutorial::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void Tutorial::Start() {
    // Fixed once here. OpenStage and Finish rely on it for the stage limit and for which
    // completion flag to set.
    hub_ = platform::SceneManager::GetActiveSceneName() == core::kHubScene;
    std::vector<std::string> texts = TextsFor(hub_);
    // Slots beyond the available texts are blanked, so text set there earlier does not show.
    for (size_t i = 0; i < stageText.size(); ++i) stageText[i] = i < texts.size() ? texts[i] : "";
    bool done = hub_ ? isOverTut : isOverTutBattle;
    if (!done) StartCoroutine(Run());
}

// NonTouch is active during the wait and goes off only after the first stage is open, leaving no
// gap between the two.
platform::Routine Tutorial::Run() {
    if (NonTouch) NonTouch->SetActive(true);
    co_await platform::WaitForSeconds(1);
    stage = 0;
    OpenStage(0);
    if (NonTouch) NonTouch->SetActive(false);
}

bool Tutorial::showing() const {
    return Panel && Panel->activeSelf();
}

void Tutorial::NextStage() {
    stage += 1;
    OpenStage(stage);
}

void Tutorial::OpenStage(int id) {
    // Hub stages end with the shorter of frames and texts: 8 frames and 10 texts give stages 0 to
    // 7. Battle has four, fewer if there are fewer frames. The first id out of range finishes the
    // tutorial, which is how NextStage ends it.
    int steps = hub_ ? static_cast<int>(std::min<size_t>(StageFrames.size(), stageText.size()))
                     : kBattleSteps;
    if (id < 0 || id >= steps || (!hub_ && id >= static_cast<int>(StageFrames.size()))) {
        Finish();
        return;
    }
    for (size_t i = 0; i < StageFrames.size(); ++i)
        if (StageFrames[i]) StageFrames[i]->SetActive(static_cast<int>(i) == id);
    if (textOnPanel) textOnPanel->text = stageText[static_cast<size_t>(id)];
    if (Panel) Panel->SetActive(true);
    // Comes after the loop above because it may hide the frame just activated, when there is no
    // control to point at.
    PlaceFrame(id);
}

// Expects an id already checked by OpenStage, as it indexes StageFrames directly.
void Tutorial::PlaceFrame(int id) {
    if (!Panel) return;
    platform::Rect screen = platform::RectTransform::Resolve(Panel.get()).CanvasRect();
    platform::GameObject* frame = StageFrames[static_cast<size_t>(id)].get();
    platform::GameObject* target = nullptr;
    // A stage may have no target: the list can be shorter than the stages, or hold an empty name.
    // A control that is found but hidden counts as none.
    if (static_cast<size_t>(id) < frameTargets.size() && !frameTargets[size_t(id)].empty())
        target = platform::GameObject::Find(frameTargets[size_t(id)]);
    if (target && !target->activeInHierarchy()) target = nullptr;
    // Canvas units relative to the overlay's corner.
    platform::Rect lit{0, 0, 0, 0};
    if (target) {
        platform::Rect r = platform::RectTransform::Resolve(target).CanvasRect();
        // The padding is added on both sides. A control at x 100, 50 wide, on an overlay at 0
        // gives a lit area from 90, 70 wide.
        lit = {r.x - screen.x - kFramePad, r.y - screen.y - kFramePad, r.width + 2 * kFramePad,
               r.height + 2 * kFramePad};
        PlaceRect(frame, lit);
    } else if (frame) {
        frame->SetActive(false);  // nothing to point at: the text alone
    }
    float w = screen.width, h = screen.height;
    if (!target) {
        // One shade covers the whole screen and the other three shrink to nothing, clearing what
        // the previous stage left.
        PlaceRect(shades[0].get(), {0, 0, w, h});
        for (int i = 1; i < 4; ++i) PlaceRect(shades[size_t(i)].get(), {0, 0, 0, 0});
    } else {
        // The four shades tile the screen around the lit area without overlapping. On 800 by 600
        // with lit at (90, 190), 70 by 70, above is 340 high and below 190, which with 70 makes
        // 600; left is 90 wide and right 640, which with 70 makes 800.
        float top = lit.y + lit.height;
        PlaceRect(shades[0].get(), {0, top, w, h - top});           // above
        PlaceRect(shades[1].get(), {0, 0, w, lit.y});               // below
        PlaceRect(shades[2].get(), {0, lit.y, lit.x, lit.height});  // left
        PlaceRect(shades[3].get(),
                  {lit.x + lit.width, lit.y, w - lit.x - lit.width, lit.height});  // right
    }
    // The text box goes to the half of the screen the lit control leaves free.
    platform::GameObject* box = Box ? Box.get() : nullptr;
    if (box) {
        if (auto* rt = box->GetComponent<platform::RectTransform>()) {
            // Compares the middle of the lit area with half the height. In that example 225 is
            // under 300, so the box hangs 40 units below the top edge; a higher control sends it
            // 40 above the bottom. Without a target it stays at the top.
            bool litHigh = target && lit.y + lit.height / 2 > h / 2;
            rt->anchorMin = rt->anchorMax = {0.5f, litHigh ? 0.0f : 1.0f};
            rt->pivot = {0.5f, litHigh ? 0.0f : 1.0f};
            rt->anchoredPosition = {0, litHigh ? 40.0f : -40.0f};
        }
    }
}

void Tutorial::Finish() {
    if (Panel) Panel->SetActive(false);
    if (NonTouch) NonTouch->SetActive(false);
    if (hub_) {
        isOverTut = true;
        core::GameGPS::SetBool("isOverTut", true);
    } else {
        isOverTutBattle = true;
        core::GameGPS::SetBool("isOverTutBattle", true);
    }
    // The flag set above is saved at once, together with whatever else the store holds.
    core::GameGPS::Save();
}

void Tutorial::Update() {
    platform::GameObject* pop = Box ? Box.get() : Panel.get();
    if (!pop) return;
    // A reference to the live scale, so the steps below build on the value left by the previous
    // frame.
    float& scale = pop->transform().localScale.x;
    if (!showing()) {
        // Shrunk while hidden so that the next opening grows from 0.01. Moving between stages
        // keeps the panel active and does not replay the growth.
        pop->transform().localScale = {kHiddenScale, kHiddenScale};
        return;
    }
    if (scale < 1) {
        // A fixed step per frame, not per second: from 0.01 it takes 15 updates, the last one
        // capped at 1.
        float next = std::min(1.0f, scale + 1.0f / 15);
        pop->transform().localScale = {next, next};
    }
}

}  // namespace presentation
