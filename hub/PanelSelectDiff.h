#pragma once
// The level select of the hub: five dungeon levels a page, each finished,
// current (the highest unlocked, lvlMax) or locked; the chosen level's enemy
// strength and its boss's ability; the rune hint; and the fight that starts it.
//
// Pages: page p holds levels 5p + 1 to 5p + 5; the panel opens on the page that
// holds lvlMax with lvlMax chosen. "Next" is there while a later page holds an
// unlocked level, "previous" while the page is not the first.
//
// Calling rules: the parts are set by the scene's builder; any may be missing
// (tests build the component alone). The boss of the chosen level goes to
// idBoss / valueBoss and to the battle's boss (combat::Character), which reads
// them when it starts. Fight starts the battle through StartRun (RunStart.h).
// Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "hub/BossTypeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
class UIImage;
}  // namespace platform

namespace hub {

class PanelSelectDiff : public platform::Component {
  public:
    static constexpr int kPageSize = 5;
    static constexpr int kNoRune = 999;

    static platform::Ref<PanelSelectDiff> instance;
    static int idBoss;     // the chosen level's boss ability (BossTypeItem::id)
    static int valueBoss;  // its percent
    // The rune put into the next run (the run-modifier panel's choice), kNoRune for
    // none; until that panel exists, none.
    static std::function<int()> chosenRune;

    // ---- the level's numbers, for the text and its tests ----
    struct EnemyStrength {
        float damageMin = 0, damageMax = 0, healthMin = 0, healthMax = 0;
    };
    // Base x multiplier^L (the multiplier chosen once from L), as 32-bit floats.
    static EnemyStrength StrengthOf(int level);
    // "Level: L\nEnemies Damage: <color=#FF4E4E>a-b</color>\nEnemy health: ..."
    static std::string InfoText(int level);
    // The page holding a level: level / 5, less 1 for a multiple of 5; 0 below 1.
    static int PageOf(int level);

    // ---- parts ----
    const BossTypeData* BossData = nullptr;  // the shipped table when null
    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::Button> buttonFight;
    std::array<platform::Ref<platform::Button>, kPageSize> buttonLevel;
    std::array<platform::Ref<platform::Text>, kPageSize> textLvl;
    platform::Ref<platform::Text> textInfo;
    platform::Ref<platform::Text> textBoss;  // the chosen boss's ability in a line
    std::array<platform::Ref<platform::Button>, 2> buttonArrow;          // 0 previous, 1 next
    std::array<platform::Ref<platform::UIImage>, kPageSize> selectBG;    // the chosen slot lit
    std::array<platform::Ref<platform::UIImage>, kPageSize> closeImage;  // the overlays
    std::array<std::shared_ptr<platform::Sprite>, 2> spriteFinish;       // 0 locked, 1 finished
    platform::Ref<platform::GameObject> Notif;                           // the rune hint
    platform::Ref<platform::UIImage> selectedRune;
    // The picture of a rune by id (0 to 2), for selectedRune.
    std::function<std::shared_ptr<platform::Sprite>(int)> runeSprite;

    // ---- page state ----
    int pageLvl = 0;
    int pageNum = 0;       // levels 5 pageNum + 1 ... 5 pageNum + 5
    int selectLvl = 0;     // slot 0 .. 4
    int selectCurLvl = 1;  // the chosen level

    void OpenPanel();
    void ClosePanel();
    bool isOpen() const;
    void NextorPrev(bool next);
    void SelectLvl(int slot);
    void Fight();
    void GetPowerBoss();
    // What the frame shows (arrows, slots, the rune hint), also run at once by the
    // operations above so the panel is right in the frame they happen.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowLevel();
    void Labels();
};

}  // namespace hub
