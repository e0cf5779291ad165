/*
 * Drives the bar menu for a plot. A town-owned plot gets buy buttons; the player's own plot gets
 * sell or unlist plus the construct buttons. Clicks become calls on the selected plot, or switches
 * to a construct menu. The plate's text depends on the button under the pointer.
 * GetDisabledClickTopic and GetButtonTextKey are static and read the current selection, so they
 * answer for whatever plot is selected. The file also holds the table that registers each plot-tab
 * menu type with the bar's menu makers.
 */
#include "game/play/BarMenuPlot.h"

#include "game/play/Bar.h"
#include "game/play/BarMenuConstruct.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuPaint.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/sim/House.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

namespace {

// The caller must pass a non-null house. Ownership is read from the house's owner.
bool IsOwnPlotHouse(CHouse* pHouse) { return pHouse->GetOwner() == PLAYER_OWNER_ID; }

}  // namespace

bool CBarMenuPlot::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse || !GetGuiMgr()) return false;
  const int y = BARMENU_BUTTON_Y, w = BARMENU_BUTTON_WIDEN;
  // A plot the player does not own shows only the buy buttons, with no sell or construct row.
  if (!IsOwnPlotHouse(pHouse)) {
    BarMenu_AddTownBuyButtons(*this, pPlot, {BARPLOT_BUY, BARPLOT_BUYOFFERLESS, BARPLOT_BUYLOWBALL});
    return true;
  }
  // Any plot state other than normal disables Sell and all four construct buttons. Unlist is never
  // added disabled.
  const bool bBusy = pPlot->GetState() != PLOTSTATE_NORMAL;
  // Sell and Unlist share the slot at x 414; which one appears depends on whether the plot is
  // listed.
  if (pPlot->IsForSale())
    AddGuiButton(BARPLOT_UNLIST, 414, y, "GAME_BAR_BUTTONS_UNLIST", false, false, w);
  else
    AddGuiButton(BARPLOT_SELL, 414, y, "GAME_BAR_BUTTONS_SELL", bBusy, false, w);
  // The construct buttons run house, park, shop, building from left to right, each 118 px apart.
  AddGuiButton(BARPLOT_CONSTRUCTHOUSE, 517, y, "GAME_BAR_BUTTONS_CONSTRUCTHOUSE", bBusy, false, w);
  AddGuiButton(BARPLOT_CONSTRUCTPARK, 635, y, "GAME_BAR_BUTTONS_CONSTRUCTPARK", bBusy, false, w);
  AddGuiButton(BARPLOT_CONSTRUCTSHOP, 753, y, "GAME_BAR_BUTTONS_CONSTRUCTSHOP", bBusy, false, w);
  AddGuiButton(BARPLOT_CONSTRUCTBUILDING, 871, y, "GAME_BAR_BUTTONS_CONSTRUCTBUILDING", bBusy, false, w);
  return true;
}

void CBarMenuPlot::RemoveGuiButtons() {
  BarMenu_RemoveControls({BARPLOT_BUY, BARPLOT_BUYOFFERLESS, BARPLOT_BUYLOWBALL, BARPLOT_SELL, BARPLOT_UNLIST,
                          BARPLOT_CONSTRUCTHOUSE, BARPLOT_CONSTRUCTBUILDING, BARPLOT_CONSTRUCTPARK,
                          BARPLOT_CONSTRUCTSHOP});
}

bool CBarMenuPlot::OnCommand(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot) return false;
  // -1 means no result; only the five plot operations below overwrite it.
  int nDone = -1;
  switch (nID) {
    case BARPLOT_BUY:
      nDone = pPlot->DoPlayerBuy();
      break;
    case BARPLOT_BUYOFFERLESS:
      nDone = pPlot->DoPlayerBuy_OfferLess();
      break;
    case BARPLOT_BUYLOWBALL:
      nDone = pPlot->DoPlayerBuy_LowBall();
      break;
    case BARPLOT_SELL:
      nDone = pPlot->DoSell();
      break;
    case BARPLOT_UNLIST:
      nDone = pPlot->DoUnlist();
      break;
    // The construct buttons switch menus directly and skip the reselection below.
    case BARPLOT_CONSTRUCTHOUSE:
      g_Bar.SetMenu(BARMENU_CONSTRUCTHOUSE, true);
      return true;
    case BARPLOT_CONSTRUCTBUILDING:
      g_Bar.SetMenu(BARMENU_CONSTRUCTBUILDING, true);
      return true;
    case BARPLOT_CONSTRUCTSHOP:
      g_Bar.SetMenu(BARMENU_CONSTRUCTSHOP, true);
      return true;
    case BARPLOT_CONSTRUCTPARK:
      g_Bar.SetMenu(BARMENU_CONSTRUCTPARK, true);
      return true;
    default:
      return false;
  }
  // The plot's new situation picks the next menu, on the next message.
  if (nDone > 0) g_MapMgr.SetBarMenuForPlot(pPlot, true);
  // A zero or negative result leaves the current menu in place, but the click still counts as
  // handled.
  return true;
}

bool CBarMenuPlot::OnButtonHoverChange(int) {
  Draw();
  return true;
}

const char* CBarMenuPlot::GetDisabledClickTopic(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return nullptr;
  // On the player's own plot a listing explains every disabled button. Otherwise only Buy has a
  // reason, and disabled Sell or construct buttons get no line.
  if (IsOwnPlotHouse(pHouse)) {
    if (pPlot->IsForSale()) return "Worker_CantPerformActionBecauseLotIsForSale";
    return nID == BARPLOT_BUY ? "Worker_CantBuyLotBecauseYouOwnIt" : nullptr;
  }
  // On a town plot a disabled buy button means the plot is listed but unaffordable, or not listed
  // at all. Any other id is answered with not-the-owner.
  if (nID == BARPLOT_BUY || nID == BARPLOT_BUYOFFERLESS || nID == BARPLOT_BUYLOWBALL)
    return pPlot->IsForSale() ? "Worker_CantAffordLot" : "Worker_LotNotForSale";
  return "Worker_NotTheOwnerOfLot";
}

bool CBarMenuPlot::OnDisabledButtonClick(int nID) {
  if (BarMenu_IsTutorialRunning()) return true;
  if (!GetSelectedPlot() || !GetSelectedHouse()) return false;
  if (const char* sTopic = GetDisabledClickTopic(nID)) BarMenu_WorkerSay(sTopic);
  return true;
}

// --- the plate ----------------------------------------------------------------

bool CBarMenuPlot::DrawHeaderText() { return BarMenu_DrawPlotHeader(*this, GetSelectedPlot()); }

bool CBarMenuPlot::DrawDefaultPicture() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  return BarMenu_DrawModelPicture(*this, pPlot->GetHouseModel(), pHouse->GetOwner(), true);
}

const char* CBarMenuPlot::GetButtonTextKey(int nID, int& nMoney) {
  // Set first, so every early return leaves the amount at -1, which draws the text without money.
  nMoney = -1;
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return nullptr;
  const bool bOwner = IsOwnPlotHouse(pHouse), bMarket = pPlot->IsForSale();
  const int nValue = pHouse->GetValue(0);
  // The three cases of the construct buttons: owner on the market, owner
  // not on the market, town.
  auto threeWays = [&](const char* sMarket, const char* sOwned, const char* sTown) {
    return bOwner ? (bMarket ? sMarket : sOwned) : sTown;
  };
  switch (nID) {
    case BARPLOT_BUY:
      if (bOwner) return "ZPS_PLOT_5";
      if (!bMarket) return "ZPS_PLOT_8";
      // For a full-price buy, the text carries the plot's value only when the player can buy it.
      if (!pPlot->CanPlayerBuyPlot()) return "ZPS_PLOT_7";
      nMoney = nValue;
      return "ZPS_PLOT_6";
    case BARPLOT_BUYOFFERLESS:
    case BARPLOT_BUYLOWBALL: {
      if (bOwner) return "ZPS_PLOT_5";
      if (!bMarket) return "ZPS_PLOT_8";
      const bool bOfferLess = nID == BARPLOT_BUYOFFERLESS;
      // The offer-less and low-ball texts always carry their price, whether or not the player can
      // buy.
      nMoney = bOfferLess ? pPlot->GetOfferLessPrice() : pPlot->GetLowBallPrice();
      const bool bCan = bOfferLess ? pPlot->CanPlayerBuyPlot_OfferLess() : pPlot->CanPlayerBuyPlot_LowBall();
      return bCan ? "ZPS_PLOT_19" : "ZPS_PLOT_20";
    }
    case BARPLOT_SELL:
      return bOwner ? "ZPS_PLOT_9" : "ZPS_PLOT_10";
    case BARPLOT_UNLIST:
      return "ZPS_PLOT_11";
    case BARPLOT_CONSTRUCTHOUSE:
      return threeWays("ZPS_PLOT_12", "ZPS_PLOT_13", "ZPS_PLOT_14");
    case BARPLOT_CONSTRUCTBUILDING:
      return threeWays("ZPS_PLOT_15", "ZPS_PLOT_16", "ZPS_PLOT_17");
    case BARPLOT_CONSTRUCTPARK:
      return threeWays("ZPS_PLOT_21", "ZPS_PLOT_22", "ZPS_PLOT_23");
    case BARPLOT_CONSTRUCTSHOP:
      return threeWays("ZPS_PLOT_24", "ZPS_PLOT_25", "ZPS_PLOT_26");
    // Reached with no matching button under the pointer. A listed town plot shows its value; the
    // other cases show plain text.
    default:
      if (bOwner) return bMarket ? "ZPS_PLOT_1" : "ZPS_PLOT_2";
      if (!bMarket) return "ZPS_PLOT_4";
      nMoney = nValue;
      return "ZPS_PLOT_3";
  }
}

bool CBarMenuPlot::RenderPlate_Buy(int nID) {
  // Maps the button id onto a BARBUY_ way index; any id other than the two cheaper buys counts as
  // full.
  const int nWay = nID == BARPLOT_BUY ? BARBUY_FULL : nID == BARPLOT_BUYOFFERLESS ? BARBUY_OFFERLESS : BARBUY_LOWBALL;
  return BarMenu_DrawBuyLine(*this, GetSelectedPlot(), 2, nWay);
}

bool CBarMenuPlot::RenderPlate() {
  BarMenu_BeginPlotPlate(*this);
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  DrawHeaderText();
  DrawDefaultPicture();
  DrawLineItemZif_Money(1, "ZPS_GENERAL_LOT_VALUE", pHouse->GetValue(0));
  const int nID = GetMouseID();
  if (nID == BARPLOT_BUY || nID == BARPLOT_BUYOFFERLESS || nID == BARPLOT_BUYLOWBALL) RenderPlate_Buy(nID);
  int nMoney = -1;
  const char* sKey = GetButtonTextKey(nID, nMoney);
  return BarMenu_DrawButtonTextMoney(*this, sKey, nMoney);
}

// --- the type table -----------------------------------------------------------

namespace {

// One instantiation per menu class gives the table a plain function pointer that allocates a new
// menu.
template <class T>
CBarMenuBase* Make() {
  return new T;
}

// Register and unregister both walk this one table, so they always cover the same eight types.
const struct {
  int nType;
  BarMenuMaker pMaker;
} kPlotMenus[] = {{BARMENU_PLOT, Make<CBarMenuPlot>},
                  {BARMENU_CONSTRUCTHOUSE, Make<CBarMenuConstructHouse>},
                  {BARMENU_CONSTRUCTHOUSEMORE, Make<CBarMenuConstructHouseMore>},
                  {BARMENU_CONSTRUCTBUILDING, Make<CBarMenuConstructBuilding>},
                  {BARMENU_HOUSE, Make<CBarMenuHouse>},
                  {BARMENU_PAINT, Make<CBarMenuPaint>},
                  {BARMENU_CONSTRUCTPARK, Make<CBarMenuConstructPark>},
                  {BARMENU_CONSTRUCTSHOP, Make<CBarMenuConstructShop>}};

}  // namespace

void BarMenu_RegisterPlotMenus() {
  for (const auto& m : kPlotMenus) BarMenu_SetMaker(m.nType, m.pMaker);
}

void BarMenu_UnregisterPlotMenus() {
  // Takes the same types out by giving them a null maker.
  for (const auto& m : kPlotMenus) BarMenu_SetMaker(m.nType, nullptr);
}
