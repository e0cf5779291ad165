/*
 * The bar menu of a house plot: another owner's house gets the three ways to buy, the player's own
 * house gets a row of Sell or Unlist, Upgrade, Repair, whichever jobs the level unlocks, and
 * Demolish. GetJobNeeds feeds the foreman's lines, the button text key and the plate's line items,
 * so all three judge workers, materials, money and helper buildings alike. A click performs a
 * market action or starts a job and then asks the map manager for the plot's bar menu again, while
 * Paint switches to the paint menu. RenderPlate picks its plate from the hovered id, or Upgrade
 * while the bar reports upgrade hover, draws header, picture and lines, and ends with the button
 * text GetButtonTextKey chooses.
 */
#include "game/play/BarMenuHouse.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/sim/House.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

// Distance between two buttons of the owner row; GetOwnerRow also uses it to centre the row.
const int kHouseButtonPitch = 84;
// Extra shift that sets Demolish apart from the other owner buttons.
const int kDemolishGap = 40;

// Every choice between the buy buttons and the owner row rests on this test.
bool IsOwnHouse(const CHouse* pHouse) { return pHouse->GetOwner() == PLAYER_OWNER_ID; }

// The workers and materials of the job behind a button, and whether the
// player has them.
struct JobNeeds {
  // Fields a job's resource getter leaves alone stay zero, so that need is then judged against
  // zero.
  int nWorkers = 0, nMaterials = 0;
  bool bWorkersShort = false, bMaterialsShort = false;
  bool bHelper = false;  // a Workshop, Garden Center or Sawmill is owned
  // Filled only for the permit; every other id keeps a price of 0.
  int nPrice = 0;
  bool bMoneyShort = false;
};

// Asks the plot for the resources of the job behind nID: Upgrade by the house's current upgrade
// level, Repair by its damage type. Any other id, such as a buy button or no button, leaves every
// amount at zero.
JobNeeds GetJobNeeds(CMapPlot* pPlot, int nID) {
  JobNeeds n;
  CHouse* pHouse = pPlot->GetHouse();
  int nSeconds = 0;
  switch (nID) {
    case BARHOUSE_UPGRADE:
      pPlot->GetUpgradeJobResources(pHouse->GetUpgradeLevel(), n.nWorkers, n.nMaterials, nSeconds);
      break;
    case BARHOUSE_REPAIR:
      pPlot->GetRepairJobResources(pHouse->GetDamageType(), n.nWorkers, n.nMaterials, nSeconds);
      break;
    case BARHOUSE_DEMOLISH:
      pPlot->GetDemolishJobResources(n.nWorkers, nSeconds);
      break;
    case BARHOUSE_INSPECT:
      pPlot->GetInspectionJobResources(n.nWorkers, n.bHelper, nSeconds);
      break;
    case BARHOUSE_PAINT:
      pPlot->GetPaintJobResources(n.nWorkers, n.nMaterials, nSeconds);
      break;
    case BARHOUSE_LANDSCAPE:
      pPlot->GetLandscapeJobResources(n.nWorkers, n.nMaterials, n.bHelper, nSeconds);
      break;
    case BARHOUSE_PERMIT:
      pPlot->GetBuyPermitResources(n.nPrice, n.bHelper);
      break;
    default:
      break;
  }
  // Shortage is strict: 3 available workers for a job needing 3 is not short.
  n.bWorkersShort = g_Player.GetNumAvailableWorkers() < n.nWorkers;
  n.bMaterialsShort = g_Player.GetMaterials() < n.nMaterials;
  n.bMoneyShort = g_Player.GetMoney() < n.nPrice;
  return n;
}

// Permits apply from their level on, to the fourth upgrade.
bool IsPermitNeeded(const CHouse* pHouse) {
  // Example: from the permit level on, a house at upgrade level 3 without a permit needs one,
  // while levels 2 and 4 never do.
  return g_nLevel >= CHouse::GetPermitLevel() && pHouse->GetUpgradeLevel() == 3 && !pHouse->HasPermit();
}

}  // namespace

// --- buttons ------------------------------------------------------------------

void CBarMenuHouse::GetOwnerRow(std::vector<int>& ids, std::vector<int>& xs) {
  // Both vectors are emptied first, so a missing plot yields an empty row and no buttons.
  ids.clear();
  xs.clear();
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot) return;
  // Sell and Unlist share the first slot; a listed house shows Unlist.
  ids.push_back(pPlot->IsForSale() ? BARHOUSE_UNLIST : BARHOUSE_SELL);
  ids.push_back(BARHOUSE_UPGRADE);
  ids.push_back(BARHOUSE_REPAIR);
  // Each optional job joins only when the level manager unlocks it, so the row holds four to eight
  // buttons.
  if (g_LevelMgr.IsPaintAvailable()) ids.push_back(BARHOUSE_PAINT);
  if (g_LevelMgr.IsInspectionAvailable()) ids.push_back(BARHOUSE_INSPECT);
  if (g_LevelMgr.IsLandscapeAvailable()) ids.push_back(BARHOUSE_LANDSCAPE);
  if (g_LevelMgr.IsPermitAvailable()) ids.push_back(BARHOUSE_PERMIT);
  ids.push_back(BARHOUSE_DEMOLISH);
  const int nLength = (int)ids.size();
  // Centres the row about x 615. Four buttons: 625 - 126 - 10 = 489; eight: 625 - 294 - 10 = 321,
  // clamped to 400, so a long row grows to the right.
  int x = 625 - ((nLength - 1) * kHouseButtonPitch) / 2 - 10;
  if (x < 400) x = 400;
  // Demolish is the last id pushed, so its gap moves only itself.
  for (int i = 0; i < nLength; i++, x += kHouseButtonPitch)
    xs.push_back(ids[i] == BARHOUSE_DEMOLISH ? x + kDemolishGap : x);
}

bool CBarMenuHouse::AddGuiButtons() {
  // Clearing first lets the menu be rebuilt after a state change without duplicate ids.
  RemoveGuiButtons();
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  // Without a plot, house or GUI manager nothing is added and false is returned.
  if (!pPlot || !pHouse || !GetGuiMgr()) return false;
  const int y = BARMENU_BUTTON_Y, w = BARMENU_BUTTON_WIDEN;
  if (!IsOwnHouse(pHouse)) {
    // Another owner's house shows only the buy buttons, whether listed or not; the helper decides
    // their state.
    BarMenu_AddTownBuyButtons(*this, pPlot, {BARHOUSE_BUY, BARHOUSE_BUYOFFERLESS, BARHOUSE_BUYLOWBALL});
    return true;
  }
  const int nState = pPlot->GetState();
  // Any state other than PLOTSTATE_NORMAL counts as busy and greys Sell and the optional jobs;
  // Unlist is never greyed.
  const bool bBusy = nState != PLOTSTATE_NORMAL;
  std::vector<int> ids, xs;
  GetOwnerRow(ids, xs);
  for (size_t i = 0; i < ids.size(); i++) {
    const char* sSet = nullptr;
    bool bDisabled = false;
    switch (ids[i]) {
      case BARHOUSE_UNLIST:
        sSet = "GAME_BAR_BUTTONS_UNLIST";
        break;
      case BARHOUSE_SELL:
        sSet = "GAME_BAR_BUTTONS_SELL";
        bDisabled = bBusy;
        break;
      case BARHOUSE_UPGRADE:
        sSet = "GAME_BAR_BUTTONS_UPGRADE";
        bDisabled = !CanUpgrade(pPlot, pHouse);
        break;
      case BARHOUSE_REPAIR:
        sSet = "GAME_BAR_BUTTONS_REPAIR";
        // Repair needs the damaged state itself, not just any busy state.
        bDisabled = nState != PLOTSTATE_DAMAGED || !pPlot->CanStartRepairJob();
        break;
      case BARHOUSE_PAINT:
        sSet = pHouse->IsPainted() ? "GAME_BAR_BUTTONS_REPAINT" : "GAME_BAR_BUTTONS_PAINT";
        bDisabled = bBusy || !pPlot->CanStartPaintJob();
        break;
      case BARHOUSE_INSPECT:
        sSet = "GAME_BAR_BUTTONS_INSPECT";
        bDisabled = bBusy || !pPlot->CanStartInspectionJob();
        break;
      case BARHOUSE_LANDSCAPE:
        sSet = "GAME_BAR_BUTTONS_LANDSCAPE";
        bDisabled = bBusy || !pPlot->CanStartLandscapeJob();
        break;
      case BARHOUSE_PERMIT:
        sSet = "GAME_BAR_BUTTONS_PERMIT";
        bDisabled = bBusy || !pPlot->CanBuyPermit();
        break;
      default:
        // Only Demolish reaches the default, being the one id of the row not named above.
        sSet = "GAME_BAR_BUTTONS_DEMOLISH";
        // Demolish stays open on a listed house, or in the normal or damaged state, and then only
        // if the plot can start it.
        bDisabled = (!pPlot->IsForSale() && nState != PLOTSTATE_NORMAL && nState != PLOTSTATE_DAMAGED) ||
                    !pPlot->CanStartDemolishJob();
        break;
    }
    AddGuiButton(ids[i], xs[i], y, sSet, bDisabled, false, w);
  }
  return true;
}

void CBarMenuHouse::RemoveGuiButtons() {
  // Lists every id either layout may add, so a switch between buyer and owner leaves no stray
  // button.
  BarMenu_RemoveControls({BARHOUSE_BUY, BARHOUSE_BUYOFFERLESS, BARHOUSE_BUYLOWBALL, BARHOUSE_SELL, BARHOUSE_UNLIST,
                          BARHOUSE_UPGRADE, BARHOUSE_REPAIR, BARHOUSE_DEMOLISH, BARHOUSE_INSPECT, BARHOUSE_PERMIT,
                          BARHOUSE_PAINT, BARHOUSE_LANDSCAPE});
}

// Without a selected plot every command is left to the caller.
bool CBarMenuHouse::OnCommand(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot) return false;
  switch (nID) {
    case BARHOUSE_BUY:
    case BARHOUSE_BUYOFFERLESS:
    case BARHOUSE_BUYLOWBALL:
    case BARHOUSE_SELL:
    case BARHOUSE_UNLIST: {
      int nDone = 0;
      if (nID == BARHOUSE_BUY) nDone = pPlot->DoPlayerBuy();
      if (nID == BARHOUSE_BUYOFFERLESS) nDone = pPlot->DoPlayerBuy_OfferLess();
      if (nID == BARHOUSE_BUYLOWBALL) nDone = pPlot->DoPlayerBuy_LowBall();
      if (nID == BARHOUSE_SELL) nDone = pPlot->DoSell();
      if (nID == BARHOUSE_UNLIST) nDone = pPlot->DoUnlist();
      // Only a positive result rebuilds the menu, since ownership or the listing changed; zero or
      // less leaves it as it is.
      if (nDone > 0) g_MapMgr.SetBarMenuForPlot(pPlot, true);
      return true;
    }
    case BARHOUSE_UPGRADE:
      pPlot->StartUpgradeJob();
      break;
    case BARHOUSE_REPAIR:
      pPlot->StartRepairJob();
      break;
    case BARHOUSE_DEMOLISH:
      pPlot->StartDemolishJob();
      break;
    case BARHOUSE_INSPECT:
      pPlot->StartInspectionJob();
      break;
    case BARHOUSE_PERMIT:
      pPlot->DoBuyPermit();
      break;
    case BARHOUSE_LANDSCAPE:
      pPlot->StartLandscapeJob();
      break;
    case BARHOUSE_PAINT:
      // Paint starts nothing here: the bar turns to BARMENU_PAINT and returns before the refresh
      // below.
      g_Bar.SetMenu(BARMENU_PAINT, true);
      return true;
    default:
      // Ids of no house button return false so others may handle them.
      return false;
  }
  // A started job turns the bar to the job menu, anything else brings a
  // fresh house menu, on the next message.
  g_MapMgr.SetBarMenuForPlot(pPlot, true);
  return true;
}

bool CBarMenuHouse::OnButtonHoverChange(int) {
  // The plate follows the pointer, so any hover change redraws it.
  Draw();
  return true;
}

// --- the foreman --------------------------------------------------------------

std::vector<const char*> CBarMenuHouse::GetDisabledClickTopics(int nID) {
  // The checks run in order, and the first that fits decides: ownership, then listing, then
  // damage, then what the job lacks.
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return {};
  const bool bBuy = nID == BARHOUSE_BUY || nID == BARHOUSE_BUYOFFERLESS || nID == BARHOUSE_BUYLOWBALL;
  if (!IsOwnHouse(pHouse)) {
    if (bBuy) return {pPlot->IsForSale() ? "Worker_CantAffordHouse" : "Worker_HouseNotForSale"};
    return {"Worker_NotTheOwnerOfHouse"};
  }
  // On a listed house every greyed owner button gets the for-sale line first.
  if (pPlot->IsForSale()) return {"Worker_CantPerformActionBecauseHouseIsForSale"};
  // Damage blocks every job except Repair and Demolish.
  if (pHouse->IsDamaged() && nID != BARHOUSE_REPAIR && nID != BARHOUSE_DEMOLISH)
    return {"Worker_CantPerformActionBecauseHouseIsDamaged"};
  if (bBuy) return {"Worker_CantBuyHouseBecauseYouOwnIt"};
  // What the job lacks, as the panel marks it: the town building it needs,
  // then the hands and materials.
  const JobNeeds n = GetJobNeeds(pPlot, nID);
  // A null result means nothing is short, and each job then falls back to its general line.
  const char* sShort = BarMenu_ShortTopic(n.bWorkersShort, n.bMaterialsShort);
  switch (nID) {
    case BARHOUSE_UPGRADE:
      if (pHouse->AreUpgradesAtMax()) return {"Worker_HouseAlreadyAtMaxUpgrade"};
      if (IsPermitNeeded(pHouse)) return {"Worker_Short_Permit"};
      return {sShort ? sShort : "Worker_CantUpgradeHouse"};
    case BARHOUSE_REPAIR:
      // The second line is refused while the foreman still speaks the first.
      if (!pHouse->IsDamaged()) return {"Worker_HouseNotDamaged", "Worker_CantRepairHouse"};
      return {sShort ? sShort : "Worker_CantRepairHouse"};
    case BARHOUSE_DEMOLISH:
      return {sShort ? sShort : "Worker_CantDemolishHouse"};
    case BARHOUSE_INSPECT:
      if (pHouse->IsInspected()) return {"Worker_HouseAlreadyInspected"};
      // Example: inspecting with too few workers and no Workshop names the Workshop, not the
      // workers.
      if (!n.bHelper) return {"Worker_Short_Workshop"};
      return {sShort ? sShort : "Worker_CantInspectHouse"};
    case BARHOUSE_PERMIT:
      // The permit always gets its one general line; price and helper are not checked here.
      return {"Worker_CantBuyPermit"};
    case BARHOUSE_PAINT:
      return {sShort ? sShort : "Worker_CantPaintHouse"};
    case BARHOUSE_LANDSCAPE:
      if (pHouse->IsLandscaped()) return {"Worker_HouseAlreadyLandscaped"};
      if (!n.bHelper) return {"Worker_Short_GardenCenter"};
      return {sShort ? sShort : "Worker_CantLandscapeHouse"};
    default:
      return {};
  }
}

bool CBarMenuHouse::OnDisabledButtonClick(int nID) {
  // While a tutorial runs the click is swallowed without a word.
  if (BarMenu_IsTutorialRunning()) return true;
  if (!GetSelectedPlot() || !GetSelectedHouse()) return false;
  // Topics go out in list order, which the Repair pair depends on.
  for (const char* sTopic : GetDisabledClickTopics(nID)) BarMenu_WorkerSay(sTopic);
  return true;
}

// --- the plate ----------------------------------------------------------------

const char* CBarMenuHouse::GetButtonTextKey(int nID, int& nMoney) {
  // -1 means no amount goes with the text; only the buy keys set a price.
  nMoney = -1;
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return nullptr;
  const bool bOwner = IsOwnHouse(pHouse), bMarket = pPlot->IsForSale(), bDamaged = pHouse->IsDamaged();
  // The same override as RenderPlate, so the text matches the plate drawn.
  if (g_Bar.IsUpgradeHover()) nID = BARHOUSE_UPGRADE;
  const JobNeeds n = GetJobNeeds(pPlot, nID);
  // Both shortages get a key of their own before the single ones are tested.
  const bool bBoth = n.bWorkersShort && n.bMaterialsShort;
  switch (nID) {
    case BARHOUSE_BUY:
      // Buy keys run: own house, not listed, then whether the player can buy at full price.
      if (bOwner) return "ZPS_HOUSE_6";
      if (!bMarket) return "ZPS_HOUSE_9";
      nMoney = pHouse->GetValue(0);
      return pPlot->CanPlayerBuyPlot() ? "ZPS_HOUSE_7" : "ZPS_HOUSE_8";
    case BARHOUSE_BUYOFFERLESS:
    case BARHOUSE_BUYLOWBALL: {
      if (bOwner) return "ZPS_HOUSE_6";
      if (!bMarket) return "ZPS_HOUSE_9";
      const bool bOfferLess = nID == BARHOUSE_BUYOFFERLESS;
      nMoney = bOfferLess ? pPlot->GetOfferLessPrice() : pPlot->GetLowBallPrice();
      const bool bCan = bOfferLess ? pPlot->CanPlayerBuyPlot_OfferLess() : pPlot->CanPlayerBuyPlot_LowBall();
      return bCan ? "ZPS_HOUSE_52" : "ZPS_HOUSE_53";
    }
    case BARHOUSE_SELL:
      if (!bOwner) return "ZPS_HOUSE_12";
      return bDamaged ? "ZPS_HOUSE_10" : "ZPS_HOUSE_11";
    case BARHOUSE_UNLIST:
      return "ZPS_HOUSE_13";
    case BARHOUSE_DEMOLISH:
      if (!bOwner) return "ZPS_HOUSE_33";
      return n.bWorkersShort ? "ZPS_HOUSE_31" : "ZPS_HOUSE_32";
    case BARHOUSE_INSPECT:
      if (!bOwner) return "ZPS_HOUSE_41";
      if (bDamaged) return "ZPS_HOUSE_34";
      if (bMarket) return "ZPS_HOUSE_35";
      if (pHouse->IsInspected()) return "ZPS_HOUSE_36";
      if (n.bWorkersShort && !n.bHelper) return "ZPS_HOUSE_37";
      if (!n.bHelper) return "ZPS_HOUSE_38";
      return n.bWorkersShort ? "ZPS_HOUSE_39" : "ZPS_HOUSE_40";
    case BARHOUSE_PERMIT:
      if (!bOwner) return "ZPS_HOUSE_49";
      if (bDamaged) return "ZPS_HOUSE_42";
      if (bMarket) return "ZPS_HOUSE_43";
      if (pHouse->HasPermit()) return "ZPS_HOUSE_44";
      if (n.bMoneyShort && !n.bHelper) return "ZPS_HOUSE_45";
      if (!n.bHelper) return "ZPS_HOUSE_46";
      return n.bMoneyShort ? "ZPS_HOUSE_47" : "ZPS_HOUSE_48";
    case BARHOUSE_PAINT:
      if (!bOwner) return "ZPS_HOUSE_63";
      if (bDamaged) return "ZPS_HOUSE_54";
      if (bMarket) return "ZPS_HOUSE_55";
      if (bBoth) return "ZPS_PAINT_1";
      if (n.bWorkersShort) return "ZPS_PAINT_2";
      return n.bMaterialsShort ? "ZPS_PAINT_3" : "ZPS_PAINT_4";
    case BARHOUSE_LANDSCAPE:
      if (!bOwner) return "ZPS_HOUSE_62";
      // Landscaping tests "already done" before damage and listing, unlike Paint and Inspect.
      if (pHouse->IsLandscaped()) return "ZPS_HOUSE_65";
      if (bDamaged) return "ZPS_HOUSE_56";
      if (bMarket) return "ZPS_HOUSE_57";
      if (!n.bHelper) return "ZPS_HOUSE_64";
      if (bBoth) return "ZPS_HOUSE_58";
      if (n.bWorkersShort) return "ZPS_HOUSE_59";
      return n.bMaterialsShort ? "ZPS_HOUSE_60" : "ZPS_HOUSE_61";
    case BARHOUSE_UPGRADE:
      if (!bOwner) return "ZPS_HOUSE_23";
      // A needed permit outranks damage and every other hold.
      if (IsPermitNeeded(pHouse)) return "ZPS_HOUSE_15";
      if (bDamaged) return "ZPS_HOUSE_16";
      if (pHouse->AreUpgradesAtMax()) return "ZPS_HOUSE_17";
      if (bMarket) return "ZPS_HOUSE_18";
      if (bBoth) return "ZPS_HOUSE_19";
      if (n.bWorkersShort) return "ZPS_HOUSE_20";
      if (n.bMaterialsShort) return "ZPS_HOUSE_21";
      // With nothing holding the upgrade back, key 22 is used only if a next upgrade exists;
      // otherwise null, and no button text is drawn.
      return pHouse->GetUpgrade(pHouse->GetUpgradeLevel()) ? "ZPS_HOUSE_22" : nullptr;
    case BARHOUSE_REPAIR:
      if (!bOwner) return "ZPS_HOUSE_30";
      if (!bDamaged) return "ZPS_HOUSE_25";
      if (bBoth) return "ZPS_HOUSE_26";
      if (n.bWorkersShort) return "ZPS_HOUSE_27";
      return n.bMaterialsShort ? "ZPS_HOUSE_28" : "ZPS_HOUSE_29";
    default:
      // Reached with no hovered button, or an id not named above.
      if (bOwner) {
        if (bDamaged) return "ZPS_HOUSE_1";
        if (bMarket) return "ZPS_HOUSE_2";
        // The house's plate invites an upgrade only while Upgrade can be
        // pressed (a lesson may grey the button of a house that could take
        // one); otherwise it says what holds the upgrade back, as the
        // Upgrade plate does.
        CZepGuiCtrl* pUpgrade = GetGuiMgr() ? GetGuiMgr()->GetControlFromID(BARHOUSE_UPGRADE) : nullptr;
        // A control that is missing counts as not greyed.
        const bool bGreyed = pUpgrade && pUpgrade->IsDisabled();
        if (CanUpgrade(pPlot, pHouse) && !bGreyed) return "ZPS_HOUSE_3";
        // The nested call takes the Upgrade case, never this default, so it goes one level deep;
        // key 22 or null mean nothing holds it back, and both give way to key 66.
        const char* sWhy = GetButtonTextKey(BARHOUSE_UPGRADE, nMoney);
        return sWhy && strcmp(sWhy, "ZPS_HOUSE_22") != 0 ? sWhy : "ZPS_HOUSE_66";
      }
      if (!bMarket) return "ZPS_HOUSE_5";
      nMoney = pHouse->GetValue(0);
      return "ZPS_HOUSE_4";
  }
}

// Used both to grey Upgrade and to choose the default plate's invitation.
bool CBarMenuHouse::CanUpgrade(CMapPlot* pPlot, CHouse* pHouse) {
  return pHouse->CanUpgradeAgain() && pPlot->GetState() == PLOTSTATE_NORMAL && pPlot->CanStartUpgradeJob();
}

bool CBarMenuHouse::DrawHeaderText() { return BarMenu_DrawPlotHeader(*this, GetSelectedPlot()); }

bool CBarMenuHouse::DrawDefaultPicture() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  return BarMenu_DrawModelPicture(*this, pPlot->GetHouseModel(), pHouse->GetOwner(), true);
}

// Lines 1 and 2: the rent and value, after the job for paint and landscaping.
bool CBarMenuHouse::DrawCommonLines(int nID) {
  CHouse* pHouse = GetSelectedHouse();
  if (nID == BARHOUSE_PAINT || nID == BARHOUSE_LANDSCAPE) {
    const bool bPaint = nID == BARHOUSE_PAINT;
    // A house already painted or landscaped passes 0 and shows its current rent and value; one not
    // yet done passes 5.
    const int nExtra = (bPaint ? pHouse->IsPainted() : pHouse->IsLandscaped()) ? 0 : 5;
    DrawLineItemZif_Money(1, bPaint ? "ZPS_GENERAL_PAINTED_INCOME" : "ZPS_GENERAL_LANDSCAPED_INCOME",
                          pHouse->GetRent(nExtra));
    return DrawLineItemZif_Money(2, bPaint ? "ZPS_GENERAL_PAINTED_VALUE" : "ZPS_GENERAL_LANDSCAPED_VALUE",
                                 pHouse->GetValue(nExtra));
  }
  DrawLineItemZif_Money(1, "ZPS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
}

bool CBarMenuHouse::RenderPlate_Buy(int nID) {
  // Any id other than the two named falls to the low-ball way, so only buy ids may come here.
  const int nWay = nID == BARHOUSE_BUY ? BARBUY_FULL : nID == BARHOUSE_BUYOFFERLESS ? BARBUY_OFFERLESS : BARBUY_LOWBALL;
  return BarMenu_DrawBuyLine(*this, GetSelectedPlot(), 3, nWay);
}

// The line items of the jobs a house of the player can take.
bool CBarMenuHouse::RenderPlate_Job(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  // Job lines belong to the player's house; others get none and false.
  if (!IsOwnHouse(pHouse)) return false;
  const JobNeeds n = GetJobNeeds(pPlot, nID);
  switch (nID) {
    case BARHOUSE_DEMOLISH:
      return DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
    case BARHOUSE_INSPECT:
      if (pHouse->IsInspected()) return false;
      DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
      // The helper line carries amount 0 and tells only whether the building is owned.
      return DrawLineItem_WorkShop(4, 0, n.bHelper);
    case BARHOUSE_PERMIT:
      if (pHouse->HasPermit()) return false;
      DrawLineItem_Cost(3, n.nPrice, !n.bMoneyShort);
      return DrawLineItem_SawMill(4, 0, n.bHelper);
    case BARHOUSE_PAINT:
      DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
      return DrawLineItem_Materials(4, n.nMaterials, !n.bMaterialsShort);
    case BARHOUSE_LANDSCAPE:
      DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
      DrawLineItem_Materials(4, n.nMaterials, !n.bMaterialsShort);
      return DrawLineItem_GardenCenter(5, 0, n.bHelper);
    default:
      return false;
  }
}

bool CBarMenuHouse::RenderPlate_Upgrade() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  const int u = pHouse->GetUpgradeLevel();
  // Level u at or past HOUSE_NUM_UPGRADES yields no next upgrade, so GetUpgrade is never asked out
  // of range.
  CHouseUpgrade* pNext = u < HOUSE_NUM_UPGRADES ? pHouse->GetUpgrade(u) : nullptr;
  const bool bOwner = IsOwnHouse(pHouse);
  // The header names the next upgrade only when the player's house can take another.
  if (pHouse->CanUpgradeAgain() && bOwner && pNext) {
    char sName[64], sHeader[64];
    // The 64-byte copy bounds a long name before it is upper-cased in place.
    snprintf(sName, sizeof(sName), "%s", pNext->GetName());
    BarMenu_Upper(sName);
    zifsprintf(sHeader, "ZPS_HOUSE_14", (const char*)sName);
    DrawHeaderText(sHeader);
  } else {
    DrawHeaderText();
  }
  // The upgrade's own picture shows only while a next upgrade exists and the player owns the
  // house.
  if (pHouse->AreUpgradesAtMax() || !bOwner || !pNext)
    DrawDefaultPicture();
  else
    DrawPicture("GAME_BAR_MENUS_PICTURES_UPGRADES", pNext->GetID());
  const JobNeeds n = GetJobNeeds(pPlot, BARHOUSE_UPGRADE);
  if (bOwner && !pHouse->AreUpgradesAtMax()) {
    DrawLineItemZif_Money(1, "ZPS_GENERAL_UPGRADED_INCOME", pHouse->GetNextUpgradeRent(0));
    DrawLineItemZif_Money(2, "ZPS_GENERAL_UPGRADED_VALUE", pHouse->GetNextUpgradeValue());
    DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
    DrawLineItem_Materials(4, n.nMaterials, !n.bMaterialsShort);
    // The permit line shows at upgrade level 3 from the permit level on, the same case
    // IsPermitNeeded covers.
    if (g_nLevel >= CHouse::GetPermitLevel() && u == 3) DrawLineItem_Permit(5, n.nMaterials, pHouse->HasPermit());
  } else {
    // Another owner's house, or one at its last upgrade, shows current rent and value.
    DrawCommonLines(0);
  }
  return true;
}

bool CBarMenuHouse::RenderPlate_Repair() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  // Damage name, damage picture and repair needs show only for the player's damaged house.
  const bool bShow = IsOwnHouse(pHouse) && pHouse->IsDamaged();
  if (bShow) {
    char sName[64], sHeader[64];
    snprintf(sName, sizeof(sName), "%s", pHouse->GetDamageName());
    BarMenu_Upper(sName);
    zifsprintf(sHeader, "ZPS_HOUSE_24", (const char*)sName);
    DrawHeaderText(sHeader);
    // The picture is chosen by the damage category, not by the damage name used in the header.
    DrawPicture("GAME_BAR_MENUS_PICTURES_DAMAGES", pHouse->GetDamageCategory());
  } else {
    DrawHeaderText();
    DrawDefaultPicture();
  }
  DrawCommonLines(0);
  if (bShow) {
    const JobNeeds n = GetJobNeeds(pPlot, BARHOUSE_REPAIR);
    DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
    DrawLineItem_Materials(4, n.nMaterials, !n.bMaterialsShort);
  }
  return true;
}

bool CBarMenuHouse::RenderPlate() {
  // The plate is begun before the checks, so a missing plot still leaves a started plate.
  BarMenu_BeginPlotPlate(*this);
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  // Upgrade hover from the bar outranks the button under the pointer.
  const int nID = g_Bar.IsUpgradeHover() ? BARHOUSE_UPGRADE : GetMouseID();
  if (nID == BARHOUSE_UPGRADE) {
    RenderPlate_Upgrade();
  } else if (nID == BARHOUSE_REPAIR) {
    RenderPlate_Repair();
  } else {
    DrawHeaderText();
    DrawDefaultPicture();
    DrawCommonLines(nID);
    // Buy ids get the price line; every other id gets its job lines, which draw nothing for
    // another owner's house.
    if (nID == BARHOUSE_BUY || nID == BARHOUSE_BUYOFFERLESS || nID == BARHOUSE_BUYLOWBALL)
      RenderPlate_Buy(nID);
    else
      RenderPlate_Job(nID);
  }
  int nMoney = -1;
  const char* sKey = GetButtonTextKey(nID, nMoney);
  // Keeps the key just drawn, null when none was.
  m_sDrawnKey = sKey;
  // A null key is no failure: the plate returns true without button text.
  return !sKey || BarMenu_DrawButtonTextMoney(*this, sKey, nMoney);
}
