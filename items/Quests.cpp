/*
 * Carries the goals from stored counter to paid reward. Start loads the saved targets over the
 * built-in ones, RefreshCounters fetches progress, Claimable compares the two, and Claim pays,
 * raises the target, saves and redraws through OpenPanel. Targets and progress are static and so
 * outlive the component, which holds just the widgets of its scene. Counters can change while the
 * panel is closed, so they are refreshed before a goal is judged.
 */
#include "items/Quests.h"

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/RunReport.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"
#include "presentation/UIScript.h"
#include "presentation/VT.h"

namespace items {

using core::GameGPS;
using presentation::UIScript;

platform::Ref<Quests> Quests::instance;
std::array<std::string, Quests::kGoals> Quests::descrQuest;
std::array<int, Quests::kGoals> Quests::lvlQuest{};
// Also the fallback in LoadTargets, which hands the value in memory to the store as the default.
std::array<float, Quests::kGoals> Quests::statQuest = Quests::kStartTarget;
std::array<float, Quests::kGoals> Quests::reward = Quests::kReward;
std::array<int, Quests::kGoals> Quests::curProgress{};
bool Quests::isFirstEnter = true;

namespace {

const platform::ClassState::Registrar kReset("items::Quests", [] {
    Quests::instance = nullptr;
    Quests::descrQuest = {};
    Quests::lvlQuest = {};
    Quests::statQuest = Quests::kStartTarget;
    Quests::reward = Quests::kReward;
    Quests::curProgress = {};
    Quests::isFirstEnter = true;
});

bool ValidGoal(int m) {
    return m >= 0 && m < Quests::kGoals;
}

}  // namespace

std::string Quests::TargetText(float target) {
    return core::NumberFormat::General(target);
}

// A goal number outside the six gives an empty text.
std::string Quests::Description(int m, float target) {
    const std::string n = TargetText(target);
    switch (m) {
        case kLevels:
            return "Complete " + n + " Levels";
        case kKills:
            return "Kill " + n + " Enemies";
        case kArena:
            return "Reach Arena Level " + n;
        case kCraft:
            return "Craft " + n + " Items";
        case kUpgrade:
            return "Upgrade " + n + " Items";
        case kDisassemble:
            return "Disassemble " + n + " Items";
    }
    return "";
}

// Depends only on the old target, not on the progress. Kills go 5, 20, 80, 320, so a player with
// 100 kills can claim three times in a row before 320 stops them. Levels go 1, 11, 21 and the
// arena 2, 6, 10; the remaining goals double.
float Quests::NextTarget(int m, float target) {
    switch (m) {
        case kLevels:
            return target + 10;
        case kKills:
            return target * 4;
        case kArena:
            return target + 4;
        default:
            return target * 2;
    }
}

void Quests::LoadTargets() {
    for (int i = 0; i < kGoals; ++i) {
        lvlQuest[i] = GameGPS::GetInt(LvlQuestKey(i), lvlQuest[i]);
        const float t = GameGPS::GetFloat(StatQuestKey(i), statQuest[i]);
        // An edited profile's target below 1 (or no number) would pay every frame.
        if (t >= 1) {
            statQuest[i] = t;
        } else {
            // NaN also lands here, since it compares false with t >= 1. The target in memory
            // stays, but the stored value is not rewritten until the goal is next claimed.
            platform::log::Warn("Quests: stored " + StatQuestKey(i) + " is no target; keeping " +
                                TargetText(statQuest[i]));
        }
    }
}

// The level goal counts completed levels, so lvlMax = 1 means a progress of 0. Goals without a
// store key take their progress from GameManager and are skipped by the loop; a counter not yet
// stored keeps its value in memory.
void Quests::RefreshCounters() {
    curProgress[kLevels] = core::GameManager::lvlMax - 1;
    curProgress[kArena] = core::GameManager::recordLvlArena;
    for (int i = 0; i < kGoals; ++i)
        if (*kCounterKey[i]) curProgress[i] = GameGPS::GetInt(kCounterKey[i], curProgress[i]);
}

bool Quests::Claimable(int m) {
    // ValidGoal comes first because it guards both array reads. Reaching the target exactly is
    // enough: 5 kills meet a target of 5.
    return ValidGoal(m) && statQuest[m] <= static_cast<float>(curProgress[m]);
}

bool Quests::AnyClaimable() {
    for (int i = 0; i < kGoals; ++i)
        if (Claimable(i)) return true;
    return false;
}

void Quests::RefreshNotif() {
    RefreshCounters();
    if (AnyClaimable()) UIScript::isNotifQuest = true;
}

void Quests::AddProgress(int goal) {
    if (!ValidGoal(goal) || !*kCounterKey[goal]) {
        platform::log::Warn("Quests: goal " + std::to_string(goal) + " counts no progress");
        return;
    }
    // Starts from the stored count rather than curProgress, because other code may have written
    // the counter since the last refresh. A stored 4 becomes 5 in memory and in the store alike.
    const int n = GameGPS::GetInt(kCounterKey[goal], curProgress[goal]) + 1;
    curProgress[goal] = n;
    GameGPS::SetInt(kCounterKey[goal], n);
    GameGPS::Save();
}

void Quests::Awake() {
    instance = platform::Ref<Quests>(this);
}

void Quests::OnDestroy() {
    // If another Quests has already taken over instance, its reference must survive the end of
    // this one.
    if (instance.get() == this) instance = nullptr;
}

void Quests::Start() {
    if (Panel) Panel->SetActive(false);
    // Has to precede the bars and the claim check below, which both read statQuest.
    LoadTargets();
    isFirstEnter = false;
    RefreshCounters();
    for (int i = 0; i < kGoals; ++i) ShowBar(i);
    if (AnyClaimable()) UIScript::isNotifQuest = true;
}

void Quests::ShowBar(int m) {
    if (platform::Slider* s = slider[m].get()) {
        // The range is set before the value, so the bar is placed against the current target and
        // not the one before a claim. Setting the value without notifying keeps a redraw from
        // looking like player input.
        s->minValue = 0;
        s->maxValue = statQuest[m];
        s->SetValueWithoutNotify(static_cast<float>(curProgress[m]));
    }
}

// Also serves as the full redraw after a claim. Each widget is optional, so a scene that lacks
// some of them still shows the rest.
void Quests::OpenPanel() {
    for (int i = 0; i < kGoals; ++i) descrQuest[i] = Description(i, statQuest[i]);
    RefreshCounters();
    for (int i = 0; i < kGoals; ++i) {
        const bool ready = Claimable(i);
        if (btn[i]) btn[i]->interactable = ready;
        if (textInfo[i]) textInfo[i]->text = descrQuest[i];
        if (textReward[i]) textReward[i]->text = presentation::VT::StringTransformation(reward[i]);
        ShowBar(i);
        if (textProgress[i])
            textProgress[i]->text = std::to_string(curProgress[i]) + "/" + TargetText(statQuest[i]);
        if (Notif[i]) Notif[i]->SetActive(ready);
    }
    if (Panel) Panel->SetActive(true);
    presentation::SoundManager::Play(presentation::Sound::SelectMenu);
}

void Quests::ClosePanel() {
    RefreshCounters();
    // Assigned rather than only raised, so this is where the mark goes out once nothing is left to
    // claim.
    UIScript::isNotifQuest = AnyClaimable();
    if (Panel) Panel->SetActive(false);
}

void Quests::Claim(int m) {
    // Refreshed first so that the check uses the counts as they are now, not as they were when the
    // panel opened.
    RefreshCounters();
    if (!Claimable(m)) return;
    const float r = reward[m];
    // What the goal pays, under the report's name of its currency (the legendary
    // essence "legEssence", the Rare Rune "runes" with "rune": 0).
    static constexpr std::array<const char*, kGoals> kPaid = {"gems",       "gold", "runeUpgrades",
                                                              "legEssence", "gold", "runes"};
    // The cases must agree with the order of kPaid above, which names the same currencies for the
    // report.
    switch (m) {
        case kLevels:
            core::Currency::PlusGems(static_cast<int>(r));
            break;
        case kKills:
        case kUpgrade:
            core::Currency::PlusGold(r);
            break;
        case kArena:
            core::Currency::PlusRuneUpgrade(static_cast<int>(r));
            break;
        case kCraft:
            core::Currency::PlusEssence(static_cast<int>(r));
            break;
        case kDisassemble:
            core::Currency::PlusRune(0, static_cast<int>(r), true);
            break;
    }
    // Only the target moves; the progress is not reduced. Target and claim count are then written
    // together before the save, so both survive a restart.
    statQuest[m] = NextTarget(m, statQuest[m]);
    presentation::SoundManager::Play(presentation::Sound::CoinDrop);
    lvlQuest[m] += 1;
    GameGPS::SetInt(LvlQuestKey(m), lvlQuest[m]);
    GameGPS::SetFloat(StatQuestKey(m), statQuest[m]);
    GameGPS::Save();
    if (core::RunReport::enabled()) {
        const std::string paid = kPaid[static_cast<size_t>(m)];
        core::RunReport::Fields line = {{"goal", m}};
        // The rune reward also reports which rune it was, the same index 0 that PlusRune receives.
        if (m == kDisassemble) line["rune"] = 0;
        // Gold is fractional; the other currencies are whole.
        const bool whole = m != kKills && m != kUpgrade;
        if (whole)
            line[paid] = static_cast<int>(r);
        else
            line[paid] = r;
        line["progress"] = curProgress[m];
        // Already the raised target. Claiming 5 kills with 23 done reports progress 23 and
        // nextTarget 20, and the goal can be claimed again.
        line["nextTarget"] = statQuest[m];
        // The last argument carries one claim and the amount under a name built from the currency,
        // such as "goldFromQuests".
        core::RunReport::Emit(
            "quest_claimed", line,
            {{"questsClaimed", 1}, {paid + "FromQuests", whole ? static_cast<int>(r) : r}});
    }
    ShowBar(m);
    // Judges every goal again, so the button stays on if the progress already meets the new
    // target.
    OpenPanel();
}

}  // namespace items
