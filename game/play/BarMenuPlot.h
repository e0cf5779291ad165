// The bar menu of an empty plot (type 9): for a plot of the town the three
// ways to buy it (full value, offer-less, low-ball); for a plot of the
// player listing it for sale or taking it off the market, and the four
// construct menus. Each button calls one operation of the selected plot or
// opens another menu; the menu keeps no game state of its own.
#pragma once

#include "game/play/BarMenuBase.h"

// Button ids.
enum {
  BARPLOT_BUY = 3041,
  BARPLOT_SELL = 3042,
  BARPLOT_UNLIST = 3043,
  BARPLOT_LIQUIDATE = 3044,  // named in the command log only: no button carries it
  BARPLOT_CONSTRUCTHOUSE = 3045,
  BARPLOT_CONSTRUCTBUILDING = 3046,
  BARPLOT_BUYOFFERLESS = 3047,
  BARPLOT_BUYLOWBALL = 3048,
  BARPLOT_CONSTRUCTSHOP = 3049,
  BARPLOT_CONSTRUCTPARK = 3050
};

class CBarMenuPlot : public CBarMenuBase {
 public:
  const char* GetRezDir() override { return "GAME_BAR_MENUS_PLOT"; }
  int GetTabType() override { return 5; }
  bool OnCommand(int nID) override;
  bool OnButtonHoverChange(int nID) override;
  bool OnDisabledButtonClick(int nID) override;
  bool AddGuiButtons() override;
  void RemoveGuiButtons() override;
  bool AddSprites() override { return true; }
  void RemoveSprites() override {}
  bool RenderPlate() override;

  using CBarMenuBase::DrawHeaderText;
  using CBarMenuBase::DrawPicture;
  bool DrawHeaderText();
  bool DrawDefaultPicture();

  // The foreman's topic for a click on the disabled button (null: he says
  // nothing).
  static const char* GetDisabledClickTopic(int nID);
  // The key of the plate's button text with the button under the pointer;
  // nMoney gets the amount its money text shows, or -1 when it takes none.
  static const char* GetButtonTextKey(int nID, int& nMoney);

 private:
  bool RenderPlate_Buy(int nID);
};

// Puts the plot-tab menus (plot, construct, house, paint) into the bar's
// type table; BarMenu_UnregisterPlotMenus takes them out again.
void BarMenu_RegisterPlotMenus();
void BarMenu_UnregisterPlotMenus();
