/*
 * Entries and attack buttons feed one panel. A click on an entry only stores the chosen spell and
 * entry index in SkillsPanel, and the panel's Update turns them into title, text, stat icons,
 * highlight and the state of the appoint button. AppointSkill then sets isAppointExecute, and an
 * accepted tap passed on by SkillButtonChooseHelper ends in AppointSkillFinish, which writes the
 * shared ActiveSpellManager::skillId table, saves it and rebuilds the list through OpenSkillPanel.
 * The spell book has to be loaded before the first rebuild, so Awake loads it and Start fills the
 * panel.
 */
#include "combat/SkillsPanel.h"

#include <algorithm>

#include "combat/AttackButtons.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/SoundManager.h"
#include "presentation/UIScript.h"

namespace combat {

using platform::Color;
using platform::Ref;
using presentation::UIScript;
using A = ActiveSpellManager;

Ref<SkillsPanel> SkillsPanel::instance;
Ref<SkillButtonChooseHelper> SkillButtonChooseHelper::instance;

namespace {

const platform::ClassState::Registrar kReset("combat::SkillsPanel", [] {
    SkillsPanel::instance = nullptr;
    SkillButtonChooseHelper::instance = nullptr;
});

constexpr Color kNameColor{0.978f, 1, 0.654f, 1};

// Gives null for an index past the end as well as for an unset reference, so callers skip what the
// scene has not wired: with three names, index 3 yields null.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void SetActive(platform::GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

bool OnAnyButton(int spell) {
    return std::find(A::skillId.begin(), A::skillId.end(), spell) != A::skillId.end();
}

}  // namespace

// ---------------- entries ----------------

void SkillIdSet::SetIdSkill() {
    // The spell id drives the texts and stat icons, the index drives the highlight, check mark and
    // lock, so both must be set together. Nothing is drawn here; the panel's next Update does
    // that. Without a panel the spell still counts as seen.
    if (SkillsPanel* p = SkillsPanel::instance.get()) {
        p->chooseIdSkill = id;
        p->chooseIdNumSkill = idNum;
    }
    if (Notif) Notif->SetActive(false);
    core::GameGPS::SetBool(SkillsPanel::IsClickKey(id), true);
    if (!SkillsPanel::IsClicked(id + 1)) UIScript::isNotifSkill = false;
    core::GameGPS::Save();
}

void SkillIdSet::Load() {
    const bool open = id >= 0 && id < kSpellCount && A::skillOpen[static_cast<size_t>(id)] != 0;
    if (Notif) SetActive(Notif.get(), !SkillsPanel::IsClicked(id) && id > 1 && open);
}

// Ids 0 and 1 never get a dot, and an entry without a button counts as not locked. The flag is
// only raised here: one unseen entry is enough to raise it again after SetIdSkill has lowered it.
void SkillIdSet::Update() {
    const bool locked = btn && !btn->interactable;
    if (SkillsPanel::IsClicked(id) || id < 2 || locked) {
        SetActive(Notif.get(), false);
        return;
    }
    SetActive(Notif.get(), true);
    UIScript::isNotifSkill = true;
}

// ---------------- attack button taps ----------------

void SkillButtonChooseHelper::Awake() {
    instance = Ref<SkillButtonChooseHelper>(this);
}

void SkillButtonChooseHelper::OnPointerClick(platform::PointerEventData&) {
    AppointSkillFinish();
}

void SkillButtonChooseHelper::AppointSkillFinish() {
    if (SkillsPanel* p = SkillsPanel::instance.get()) p->AppointSkillFinish(id);
}

// ---------------- the panel ----------------

bool SkillsPanel::IsClicked(int id) {
    return core::GameGPS::GetBool(IsClickKey(id), false);
}

std::shared_ptr<platform::Sprite> SkillsPanel::StatSprite(const std::string& stat) {
    return platform::Resources::Load<platform::Sprite>("UI/Stat" + stat);
}

Color SkillsPanel::StatColor(const std::string& stat) {
    if (stat == "Defense") return {0.136f, 1, 0, 1};
    if (stat == "Agility") return {0, 1, 0.53f, 1};
    if (stat == "Power") return {1, 0.62f, 0, 1};
    if (stat == "Intelligence") return {0, 0.92f, 1, 1};
    return Color::White();
}

// The order matters: SetIconStat puts the first name in icon 0 and the second in icon 1, and it
// shows no more than two. Spell 4 shows Intelligence, then Power.
std::vector<std::string> SkillsPanel::StatsOf(int id) {
    switch (id) {
        case 0:
            return {"Power"};
        case 3:
            return {"Agility"};
        case 2:
        case 4:
        case 5:
            return {"Intelligence", "Power"};
        case 1:
        case 8:
        case 9:
            return {"Power", "Agility"};
        default:
            return {};
    }
}

// Can be null when the reference is unset and AttackButtons::instance is null too, so callers test
// the result.
AttackButtons* SkillsPanel::Buttons() const {
    return attackButtons ? attackButtons.get() : AttackButtons::instance;
}

SkillIdSet* SkillsPanel::Entry(size_t i) const {
    platform::GameObject* g = At(SkillObj, i);
    return g ? g->GetComponent<SkillIdSet>() : nullptr;
}

void SkillsPanel::Awake() {
    SetActive(Panel.get(), true);
    for (auto& s : selectBG)
        if (s) SetActive(s->gameObject(), false);
    instance = Ref<SkillsPanel>(this);
    // The hub has no spell caster: the book is read here.
    A::LoadSpellBook();
}

void SkillsPanel::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void SkillsPanel::Start() {
    if (AttackButtons* b = Buttons()) b->GetIcon();
    OpenSkillPanel();
    SetActive(Panel.get(), false);
}

// Rebuilds the list from the current ActiveSpellManager state, for the first fill and after an
// appointment. It also clears isAppointExecute, so a call while the panel waits for a tap cancels
// the wait.
void SkillsPanel::OpenSkillPanel() {
    if (AttackButtons* b = Buttons()) b->LerpBG(0);
    isAppointExecute = false;
    A::OpenSpell();
    A::GetInfoSkill();
    for (auto& c : checkMark) SetActive(c.get(), false);

    auto fill = [&](size_t entry, int id, bool unlocked) {
        if (SkillIdSet* e = Entry(entry)) {
            e->id = id;
            e->idNum = static_cast<int>(entry);
            if (e->btn) e->btn->interactable = unlocked;
        }
        if (platform::UIImage* icon = At(iconSkill, entry)) {
            icon->sprite = AttackButtons::IconFor(id, A::heroClass);
            icon->color = {1, 1, 1, unlocked ? 1.0f : 0.25f};
        }
        auto erase = [&](int spell) {
            activeSpell.erase(std::remove(activeSpell.begin(), activeSpell.end(), spell),
                              activeSpell.end());
        };
        // activeSpell lasts between rebuilds and nothing here puts an erased id back, so what
        // remains is the locked spells in their order. Erasing an id that is already gone changes
        // nothing.
        if (unlocked) erase(id);
    };

    // Entry 0: the basic attack, always on its button.
    fill(0, 0, true);
    if (platform::Text* n = At(nameSkill, 0)) n->text = A::nameSkill[0];
    if (platform::Text* t = At(textLvl, 0)) t->text = "Level: " + std::to_string(A::lvlSpell[0]);
    SetActive(At(checkMark, 0), true);

    // The next free entry for the locked spells. Open spells are drawn at their own slot number
    // while this merely counts them, so the two agree when the open slots are packed from 1: with
    // slots 1 to 3 filled it ends at 4, where the locked list starts.
    size_t a = 1;
    for (size_t slot = 1; slot < static_cast<size_t>(kSpellCount); ++slot) {
        const int id = A::skillOpen[slot];
        if (id == 0) continue;
        fill(slot, id, true);
        if (platform::Text* n = At(nameSkill, slot)) {
            n->text = A::nameSkill[static_cast<size_t>(id)];
            n->color = kNameColor;
        }
        if (platform::Text* t = At(textLvl, slot))
            t->text = "Level: " + std::to_string(A::lvlSpell[static_cast<size_t>(id)]);
        SetActive(At(checkMark, slot), OnAnyButton(id));
        ++a;
    }
    // The locked spells, in the scene's order.
    for (int id : activeSpell) {
        if (a >= static_cast<size_t>(kSpellCount)) break;
        if (id < 0 || id >= kSpellCount) continue;
        // Passing false keeps fill from erasing, which matters because this loop is walking
        // activeSpell and an erase would invalidate its iterators.
        fill(a, id, false);
        if (platform::Text* n = At(nameSkill, a)) {
            n->text = A::nameSkill[static_cast<size_t>(id)];
            n->color = {kNameColor.r, kNameColor.g, kNameColor.b, 0.25f};
        }
        // The text names the level before the required one: a spell that needs level 5 reads
        // "Unlocked upon passing level 4".
        if (platform::Text* t = At(textLvl, a))
            t->text =
                kUnlockedUpon + std::to_string(A::needLvlForSpell[static_cast<size_t>(id)] - 1);
        ++a;
    }
    SetActive(Panel.get(), true);
}

// Closing during the wait cancels it, so a later tap on an attack button cannot place the spell.
void SkillsPanel::ClosePanel() {
    if (isAppointExecute) {
        isAppointExecute = false;
        if (AttackButtons* b = Buttons()) b->LerpBG(0);
    }
    SetActive(Panel.get(), false);
}

void SkillsPanel::ChooseSkill(int idNum, int id) {
    chooseIdNumSkill = idNum;
    chooseIdSkill = id;
}

void SkillsPanel::AppointSkill() {
    if (chooseIdSkill < 0 || chooseIdSkill >= kSpellCount) return;  // none (kNone) or no spell
    // A spell that is not open yet is never appointed.
    if (std::find(A::skillOpen.begin(), A::skillOpen.end(), chooseIdSkill) == A::skillOpen.end())
        return;
    isAppointExecute = true;
    if (AttackButtons* b = Buttons()) b->LerpBG(1);
}

void SkillsPanel::AppointSkillFinish(int id) {
    if (!isAppointExecute) return;
    // The basic attack keeps its spell, and a locked slot takes none: keep waiting.
    if (id < 1 || id >= kButtonCount || AttackButtons::SlotLocked(id, core::GameManager::lvlMax))
        return;
    // The wait ends before the spell is checked, so a refused spell needs a new AppointSkill,
    // while a tap on an unsuitable slot above leaves the wait running.
    const int spell = chooseIdSkill;
    isAppointExecute = false;
    if (AttackButtons* b = Buttons()) b->LerpBG(0);
    // AppointSkill does not ask whether the spell already has a button, and Update only disables
    // the appoint button for that, so this is the test that enforces it.
    if (spell < 0 || spell >= kSpellCount || OnAnyButton(spell)) {
        platform::log::Warn("SkillsPanel: spell " + std::to_string(spell) +
                            " is no spell to appoint; nothing changed");
        return;
    }
    A::skillId[static_cast<size_t>(id)] = spell;
    for (int i = 0; i < kButtonCount; ++i)
        core::GameGPS::SetInt(A::SkillIdKey(i), A::skillId[static_cast<size_t>(i)]);
    core::GameGPS::Save();
    OpenSkillPanel();
    if (AttackButtons* b = Buttons()) b->GetIcon();
    presentation::SoundManager::Play(presentation::Sound::Upgrade);
}

void SkillsPanel::ShowStat(size_t i, const std::string& stat) {
    if (platform::UIImage* img = imageStat[i].get()) {
        img->sprite = StatSprite(stat);
        SetActive(img->gameObject(), true);
    }
    if (platform::Text* t = textStat[i].get()) {
        t->text = stat;
        t->color = StatColor(stat);
    }
}

void SkillsPanel::HideStats() {
    for (auto& img : imageStat)
        if (img) SetActive(img->gameObject(), false);
}

void SkillsPanel::GetStatIcon(const std::string& stat) {
    ShowStat(0, stat);
    if (imageStat[1]) SetActive(imageStat[1]->gameObject(), false);
}

void SkillsPanel::GetStatIcon(const std::string& stat, const std::string& stat2) {
    ShowStat(0, stat);
    ShowStat(1, stat2);
}

void SkillsPanel::SetIconStat(int id) {
    if (id > 9) return;  // keeps what the last selection showed
    const std::vector<std::string> stats = StatsOf(id);
    if (stats.empty())
        HideStats();
    else if (stats.size() == 1)
        GetStatIcon(stats[0]);
    else
        GetStatIcon(stats[0], stats[1]);
}

void SkillsPanel::Update() {
    for (size_t i = 2; i < SkillObj.size(); ++i) {
        SkillIdSet* e = Entry(i);
        if (!e) continue;
        e->Load();
        if (i < A::skillOpen.size() && A::skillOpen[i] != 0 && !IsClicked(e->id))
            UIScript::isNotifSkill = true;
    }
    const bool shown = Panel && Panel->activeInHierarchy();
    // Hiding the panel drops the selection, so it reopens with the prompt and no highlight.
    // chooseIdNumSkill keeps its old value, but the return below comes before it is used.
    if (!shown) chooseIdSkill = kNone;
    platform::Button* appoint = buttonAppoint.get();
    if (chooseIdSkill == kNone) {
        if (titleSkill) titleSkill->text.clear();
        if (descrSkill) descrSkill->text = kPleaseSelect;
        if (appoint) appoint->interactable = false;
        HideStats();
        for (auto& s : selectBG)
            if (s) SetActive(s->gameObject(), false);
        return;
    }
    // The clamp guards the table lookups alone: with eleven spells a stray 12 reads element 10,
    // while SetIconStat gets the raw value and leaves the icons as they were.
    const size_t id = static_cast<size_t>(std::clamp(chooseIdSkill, 0, kSpellCount - 1));
    if (titleSkill) titleSkill->text = A::nameSkill[id];
    if (descrSkill) descrSkill->text = isAppointExecute ? kChooseToReplace : A::descrSkill[id];
    SetIconStat(chooseIdSkill);
    if (chooseIdNumSkill == kNone) return;
    for (size_t i = 0; i < selectBG.size(); ++i)
        if (selectBG[i])
            SetActive(selectBG[i]->gameObject(), static_cast<int>(i) == chooseIdNumSkill);
    platform::GameObject* check = At(checkMark, static_cast<size_t>(chooseIdNumSkill));
    const SkillIdSet* entry = Entry(static_cast<size_t>(chooseIdNumSkill));
    const bool locked = entry && entry->btn && !entry->btn->interactable;
    // Off for a spell already on a button, which its check mark tells, and for a locked one.
    // OpenSkillPanel keeps the mark of entry 0 on, so the basic attack is not offered for a second
    // button.
    if (appoint) appoint->interactable = !(check && check->activeSelf()) && !locked;
}

}  // namespace combat
