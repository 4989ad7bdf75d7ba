/*
 * Runs the level select: it turns the highest unlocked level into a page and a slot, shows the
 * chosen level's numbers and starts the fight. OpenPanel(), NextorPrev() and SelectLvl() each keep
 * selectCurLvl equal to selectLvl + kPageSize * pageNum + 1, then call ShowLevel(). That publishes
 * the boss to the statics, writes the text and calls Refresh(), which Update() also runs each
 * frame while the panel is open.
 */
#include "hub/PanelSelectDiff.h"

#include <cfloat>
#include <cmath>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "core/Currency.h"
#include "core/GameManager.h"
#include "hub/RunStart.h"
#include "platform/engine/ClassState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/SoundManager.h"
#include "presentation/VT.h"

namespace hub {

using core::GameManager;

platform::Ref<PanelSelectDiff> PanelSelectDiff::instance;
int PanelSelectDiff::idBoss = -1;
int PanelSelectDiff::valueBoss = 0;
std::function<int()> PanelSelectDiff::chosenRune;

namespace {

const platform::ClassState::Registrar kReset("PanelSelectDiff", [] {
    PanelSelectDiff::instance = nullptr;
    PanelSelectDiff::idBoss = -1;
    PanelSelectDiff::valueBoss = 0;
    PanelSelectDiff::chosenRune = nullptr;
});

// The number formatter never sees infinity: levels far up overflow a float.
std::string Amount(float v) {
    return presentation::VT::StringTransformation(std::isfinite(v) ? v : FLT_MAX);
}

int RuneChosen() {
    return PanelSelectDiff::chosenRune ? PanelSelectDiff::chosenRune() : PanelSelectDiff::kNoRune;
}

}  // namespace

PanelSelectDiff::EnemyStrength PanelSelectDiff::StrengthOf(int level) {
    EnemyStrength s = level <= 6 ? EnemyStrength{1, 4, 24, 31} : EnemyStrength{3, 6, 25, 32};
    // The enemies' own multipliers, so the text says what the level's enemies roll.
    const auto [healthMult, damageMult] = combat::ActiveSpellManager::LevelMultipliers(level);
    // A level of 0 or less keeps the base values. Testing the minima for infinity is enough: each
    // maximum starts higher and takes the same factors.
    for (int i = 0; i < level; ++i) {
        s.damageMin *= damageMult;
        s.damageMax *= damageMult;
        s.healthMin *= healthMult;
        s.healthMax *= healthMult;
        // Past a float's range nothing changes any more.
        if (std::isinf(s.damageMin) && std::isinf(s.healthMin)) break;
    }
    return s;
}

std::string PanelSelectDiff::InfoText(int level) {
    const EnemyStrength s = StrengthOf(level);
    return "Level: " + std::to_string(level) + "\nEnemies Damage: <color=#FF4E4E>" +
           Amount(s.damageMin) + "-" + Amount(s.damageMax) +
           "</color>\nEnemy health: <color=#FF4E4E>" + Amount(s.healthMin) + "-" +
           Amount(s.healthMax) + "</color>";
}

int PanelSelectDiff::PageOf(int level) {
    if (level < 1) return 0;
    // Level 7 gives 7 / 5 = 1, the page of 6 to 10. Level 10 would give 2, so a multiple of the
    // page size steps back to 1.
    return level / kPageSize - (level % kPageSize == 0 ? 1 : 0);
}

void PanelSelectDiff::Awake() {
    instance = platform::Ref<PanelSelectDiff>(this);
    if (Panel) Panel->SetActive(false);
}

void PanelSelectDiff::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelSelectDiff::isOpen() const {
    return Panel && Panel->activeSelf();
}

void PanelSelectDiff::Labels() {
    for (int i = 0; i < kPageSize; ++i)
        if (auto& t = textLvl[static_cast<size_t>(i)])
            t->text = "Lvl. " + std::to_string(kPageSize * pageNum + i + 1);
}

void PanelSelectDiff::ShowLevel() {
    // Reads selectCurLvl, so callers set it before they come here.
    GetPowerBoss();
    if (textInfo) textInfo->text = InfoText(selectCurLvl);
    Refresh();
}

void PanelSelectDiff::OpenPanel() {
    const int lvlMax = GameManager::lvlMax;
    pageLvl = lvlMax;
    pageNum = PageOf(lvlMax);
    // With lvlMax 8 the page is 1 and the slot 8 - 5 - 1 = 2. The clamp matters for lvlMax 0,
    // where the sum gives -1.
    selectLvl = std::clamp(lvlMax - kPageSize * pageNum - 1, 0, kPageSize - 1);
    Labels();
    selectCurLvl = selectLvl + kPageSize * pageNum + 1;
    if (Panel) Panel->SetActive(true);
    ShowLevel();
    presentation::SoundManager::Play(presentation::Sound::SelectMenu);
}

void PanelSelectDiff::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void PanelSelectDiff::NextorPrev(bool next) {
    // What the arrows allow, also for a press that does not come from them.
    if (next ? kPageSize * pageNum + kPageSize >= GameManager::lvlMax : pageNum == 0) return;
    // Moving by a whole page keeps the place within the page, so PageOf() lands on the neighbour:
    // from 8, next gives 13 and page 2.
    pageLvl += next ? kPageSize : -kPageSize;
    pageNum = PageOf(pageLvl);
    // After a step forward slot 0 is unlocked, since the check above means the old page's last
    // level is below lvlMax.
    selectLvl = 0;
    selectCurLvl = kPageSize * pageNum + 1;
    Labels();
    ShowLevel();
}

void PanelSelectDiff::SelectLvl(int slot) {
    if (slot < 0 || slot >= kPageSize) return;
    // A locked level cannot be chosen (its button is off).
    if (slot + kPageSize * pageNum + 1 > GameManager::lvlMax) return;
    selectLvl = slot;
    selectCurLvl = slot + kPageSize * pageNum + 1;
    ShowLevel();
}

void PanelSelectDiff::GetPowerBoss() {
    const BossTypeItem b = (BossData ? *BossData : BossTypeData::Shipped()).For(selectCurLvl);
    idBoss = b.id;
    valueBoss = b.value;
    // The battle gets its own copy of the pair here, at choice time; Fight() does not look the
    // boss up again.
    combat::Character::idSpellBoss = b.id;
    combat::Character::valueBoss = static_cast<float>(b.value);
    if (textBoss) {
        static const char* const kKinds[3] = {"Magic", "Physical", "Poison"};
        textBoss->text = b.id >= 0 && b.id <= 2 ? std::string("Boss: resists ") + kKinds[b.id] +
                                                      " damage by " + std::to_string(b.value) + "%"
                                                : "Boss: no special ability";
    }
}

void PanelSelectDiff::Fight() {
    if (Panel) Panel->SetActive(false);
    GameManager::lvlGeneral = selectLvl + kPageSize * pageNum + 1;
    StartRun(false);
}

void PanelSelectDiff::Update() {
    if (isOpen()) Refresh();
}

// Reads lvlMax, the runes and the rune choice afresh each time, as they can change elsewhere while
// the panel is open.
void PanelSelectDiff::Refresh() {
    const int lvlMax = GameManager::lvlMax;
    const int rune = RuneChosen();
    if (Notif) {
        bool anyRune = false;
        for (int n : core::Currency::Rune) anyRune = anyRune || n > 0;
        // The hint shows only while the player owns a rune and has put none into the run.
        Notif->SetActive(anyRune && rune == kNoRune);
    }
    if (selectedRune) {
        // kNoRune falls outside 0 to 2, so it hides the picture and runeSprite is not asked for
        // it.
        const bool chosen = rune >= 0 && rune <= 2;
        selectedRune->gameObject()->SetActive(chosen);
        if (chosen && runeSprite) selectedRune->sprite = runeSprite(rune);
    }
    // The same limits as in NextorPrev(); change both together, or an arrow will look live and do
    // nothing.
    if (buttonArrow[1]) buttonArrow[1]->interactable = kPageSize * pageNum + kPageSize < lvlMax;
    if (buttonArrow[0]) buttonArrow[0]->interactable = pageNum != 0;
    for (int i = 0; i < kPageSize; ++i) {
        const size_t s = static_cast<size_t>(i);
        const int level = kPageSize * pageNum + i + 1;
        if (buttonLevel[s]) buttonLevel[s]->interactable = level <= lvlMax;
        if (auto& overlay = closeImage[s]) {
            // With lvlMax 8, page 1 shows 6 and 7 with the finished picture, 8 without overlay,
            // and 9 and 10 with the locked one.
            overlay->gameObject()->SetActive(level != lvlMax);
            overlay->sprite = spriteFinish[level < lvlMax ? 1 : 0];
        }
        if (selectBG[s]) selectBG[s]->gameObject()->SetActive(i == selectLvl);
    }
}

}  // namespace hub
