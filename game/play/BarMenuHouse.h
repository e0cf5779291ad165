// The bar menu of a house (type 13). A house of the town can be bought at
// full value, offer-less or with a low-ball offer; a house of the player
// can be listed or taken off the market, upgraded, repaired, painted,
// inspected, landscaped, given a permit and demolished, each button enabled
// when the plot's check passes. The plate tells, for the button under the
// pointer, what the action yields and needs.
#pragma once

#include <vector>

#include "game/play/BarMenuBase.h"

enum {
  BARHOUSE_BUY = 3024,
  BARHOUSE_SELL = 3025,
  BARHOUSE_UNLIST = 3026,
  BARHOUSE_UPGRADE = 3027,
  BARHOUSE_REPAIR = 3028,
  BARHOUSE_DEMOLISH = 3029,
  BARHOUSE_INSPECT = 3030,
  BARHOUSE_PERMIT = 3031,
  BARHOUSE_BUYOFFERLESS = 3032,
  BARHOUSE_BUYLOWBALL = 3033,
  BARHOUSE_PAINT = 3034,
  BARHOUSE_LANDSCAPE = 3035
};

class CBarMenuHouse : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_HOUSE"; }
  int GetTabType() override { return 5; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
  bool RenderPlate() override;

  using CBarMenuBase::DrawFooterText;
  using CBarMenuBase::DrawHeaderText;
  bool DrawHeaderText();
  bool DrawDefaultPicture();
  bool DrawFooterText() { return false; }

  // The player's row: the ids in row order and their centres.
  static void GetOwnerRow(std::vector<int>& ids, std::vector<int>& xs);
  // The foreman's topics for a click on the disabled button, in the order
  // he starts them (empty: he says nothing).
  static std::vector<const char*> GetDisabledClickTopics(int nID);
  // The key of the plate's button text for the button under the pointer
  // (null: no text); nMoney gets the amount its money text shows, or -1.
  static const char* GetButtonTextKey(int nID, int& nMoney);
  // Whether the Upgrade button of the player's house can be pressed.
  static bool CanUpgrade(CMapPlot* pPlot, CHouse* pHouse);
  // The key of the button text the plate last drew (null: none yet).
  const char* GetDrawnTextKey() const { return m_sDrawnKey; }

 private:
  const char* m_sDrawnKey = nullptr;
  bool RenderPlate_Buy(int nID);
  bool RenderPlate_Upgrade();
  bool RenderPlate_Repair();
  bool RenderPlate_Job(int nID);
  bool DrawCommonLines(int nID);
};
