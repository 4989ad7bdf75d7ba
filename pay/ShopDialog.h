#pragma once
// "ShopPage": the gem shop. Two tabs ("bg/tabs/gems", "bg/tabs/medals") show the
// gem packs and the medal packs, each a GeneralProductList. The panel "bg" keeps
// 200 units to the left and right and 50 above and below on a landscape screen,
// 50 and 200 on a portrait one.
//
// While the shop cannot sell yet (no catalogue; with IapModel, no store) the loading
// icon "loadingIcon" shows. Without a catalogue the dialog asks for it again when it
// opens; when that request fails a "retry" button shows beside the icon, so a player
// who lost the network can try again, or close the shop ("bg/closeBtn", no click
// delay) and come back.

#include "core/SDialog.h"

namespace pay {

class ShopDialog : public core::SDialog {
  public:
    enum Tab { Gems = 1, Medals = 2 };

    void SelectTab(int shopType);
    int tab() const { return tab_; }
    bool loading() const;
    // Asks for the catalogue again (what the retry button does).
    void Retry();

  protected:
    void OnInit() override;
    void OnEnter() override;
    void InitTouchListener() override;
    void OnExit() override;
    void OnClose() override;

  private:
    void Ready();
    void ShowRetry(bool shown);

    int tab_ = Gems;
    int serial_ = 0;
};

}  // namespace pay
