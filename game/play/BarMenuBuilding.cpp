/*
 * Implements the plot tab's menus for a selected building, park or shop. Each menu builds its
 * buttons from the selected plot's state and the building's model, and turns a click into one job
 * or building call. After a handled click it asks the map to reopen the plot's menu. The shared
 * base draws the plate in a fixed order: the backdrop, then the header, model picture and icons,
 * then the plate of the hovered button, which each subclass renders. The money meter is a pair of
 * sprites with fixed ids, shown or hidden to match that plate, and the fill's logic reads its plot
 * from the user pointer set here.
 */
#include "game/play/BarMenuBuilding.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/play/PlayParts.h"
#include "game/sim/House.h"
#include "game/sim/HouseJob.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

// Every button in these menus shares this y, 4 above the bar's centre line.
const int kButtonY = BARMENU_CENTER_Y - 4;
const char* const kMeterSet = "GAME_BAR_METERS_MONEY";
// Model numbers compared with the selected house's GetModel. The Bank and the Cost-Mart carry the
// money meter, the Bank offers donation and the Workshop the lightning rod.
const int kBank = 7, kWorkshop = 8, kCostMart = 18;
// Plot states the park and shop menus look at.
const int kHelpWanted = 13, kParkDirty = 14;

// The fill's logic words: the plot in the first user pointer, the
// keep-hidden flag in the first word.
const int kMeterHiddenWord = 0;

// Does nothing without a GUI manager. Otherwise each id is passed to RemoveControl in list order,
// so a menu can list every button it might have added.
void RemoveButtons(std::initializer_list<int> ids) {
  if (CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr())
    for (int nID : ids) pGui->RemoveControl(nID);
}

// Owner 1 is taken as the player. The demolish plate keys its workers line and its not-owned text
// on this.
bool IsPlayers(const CHouse* pHouse) { return pHouse->GetOwner() == 1; }

}  // namespace

// --- shared by the plot tab's menus -------------------------------------------------

bool BarMenu_DrawUpperHeader(CBarMenuBase* pMenu, const char* sText) {
  // A null menu or a null text draws nothing and reports false.
  if (!pMenu || !sText) return false;
  char sHeader[65];
  // snprintf cuts the text to 64 characters plus the terminator, so a longer name is truncated
  // rather than written past the buffer.
  snprintf(sHeader, sizeof(sHeader), "%s", sText);
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char* p = sHeader; *p; p++) *p = char(toupper((unsigned char)*p));
  return pMenu->DrawHeaderText(sHeader);
}

bool BarMenu_DrawModelPicture(CBarMenuBase* pMenu, const CHouse* pHouse) {
  if (!pMenu || !pHouse) return false;
  char sSet[64];
  // The picture set is chosen by model number: model 7 gives GAME_BAR_HOUSES_MODELS_HOUSE7. The
  // owner is passed along with it.
  snprintf(sSet, sizeof(sSet), "GAME_BAR_HOUSES_MODELS_HOUSE%i", pHouse->GetModel());
  return pMenu->DrawPicture(sSet, pHouse->GetOwner());
}

bool BarMenu_ForemanRemark(const char* sTopic) {
  if (!sTopic) return false;
  CTipPart* pTips = g_PlayParts.pTips;
  // The remark is held back only when both hold: a tutorial level and an active tutorial. A
  // tutorial level whose tutorial is not active still lets the foreman talk.
  if (g_LevelMgr.IsTutorialLevel() && pTips && pTips->IsTutorialActive()) return false;
  CPersonPart* pWorker = PlayWorker();
  // Returns whether the worker started talking, and false when there is no worker.
  return pWorker && pWorker->StartTalking(sTopic, 0);
}

// --- the common part -----------------------------------------------------------------

bool CBarMenuPlotBuilding::GetPlotAndHouse(CMapPlot*& pPlot, CHouse*& pHouse) {
  // Both outputs are filled even when the check fails. A caller that ignores the result may
  // therefore still see a plot and a house of another type.
  pPlot = GetSelectedPlot();
  pHouse = pPlot ? pPlot->GetHouse() : nullptr;
  // True only when the plot has a house whose type matches the subclass's GetHouseType; for
  // example, a park menu refuses a plot holding a shop.
  return pPlot && pHouse && pHouse->GetType() == GetHouseType();
}

void CBarMenuPlotBuilding::ReopenPlotMenu(CMapPlot* pPlot) { g_MapMgr.SetBarMenuForPlot(pPlot, true); }

bool CBarMenuPlotBuilding::OnButtonHoverChange(int nID) {
  // The base's result is ignored, and the hover is always reported as handled.
  CBarMenuBase::OnButtonHoverChange(nID);
  return true;
}

// The subclass chooses the topic. A null topic makes the remark return false, so ids without a
// topic stay silent.
bool CBarMenuPlotBuilding::OnDisabledButtonClick(int nID) { return BarMenu_ForemanRemark(GetTalkForDisabled(nID)); }

const char* CBarMenuPlotBuilding::RefusalFor(int nJobType, const char* sOther) {
  CMapPlot* pPlot = GetSelectedPlot();
  // Without a selected plot there is nothing to ask, so the caller's fallback topic is returned.
  if (!pPlot) return sOther;
  if (!pPlot->IsOwnedByPlayer()) return "Worker_NotTheOwnerOfLot";
  int nWorkers = 0, nSeconds = 0;
  bool bKnown = false;
  // Only demolish, clean and assign have resource queries. Any other job type leaves bKnown false
  // and ends with sOther.
  if (nJobType == JOBTYPE_DEMOLISH) bKnown = pPlot->GetDemolishJobResources(nWorkers, nSeconds);
  if (nJobType == JOBTYPE_CLEAN) bKnown = pPlot->GetCleanJobResources(nWorkers, nSeconds);
  if (nJobType == JOBTYPE_ASSIGN) bKnown = pPlot->GetAssignJobResources(nWorkers, nSeconds);
  // BarMenu_ShortTopic is consulted only when the plot reported the job's worker count. It is told
  // whether the available workers fall below that count, and a null reply means sOther.
  const char* sShort = bKnown ? BarMenu_ShortTopic(g_Player.GetNumAvailableWorkers() < nWorkers, false) : nullptr;
  return sShort ? sShort : sOther;
}

void CBarMenuPlotBuilding::FillBodyText(char (&sText)[256], int nModel) {
  // Twelve keys for models 19 to 30 in model order, indexed by nModel - 19. For example, model 21
  // takes ZPS_BUILDING_REFINERY and model 27 takes ZPS_SHOP_DESC_COFFEE.
  static const char* const kSpecial[] = {"ZPS_BUILDING_RECYLING", "ZPS_BUILDING_GARDEN", "ZPS_BUILDING_REFINERY",
                                         "ZPS_BUILDING_BUSINESS", "ZPS_PARK_DESC_KID",   "ZPS_PARK_DESC_PICNIC",
                                         "ZPS_PARK_DESC_ZEN",     "ZPS_PARK_DESC_FORMAL", "ZPS_SHOP_DESC_COFFEE",
                                         "ZPS_SHOP_DESC_FLORIST", "ZPS_SHOP_DESC_BOOKSTORE", "ZPS_SHOP_DESC_CAFE"};
  // Cleared first, so a model outside 7 to 30 returns an empty description instead of
  // uninitialised bytes.
  sText[0] = 0;
  char sKey[40];
  // Models 7 to 18 use a numbered key; model 18 gives ZPS_BUILDING_18.
  if (nModel >= 7 && nModel <= 18)
    snprintf(sKey, sizeof(sKey), "ZPS_BUILDING_%i", nModel);
  else if (nModel >= 19 && nModel <= 30)
    snprintf(sKey, sizeof(sKey), "%s", kSpecial[nModel - 19]);
  else
    return;
  // The chosen key goes to zifstrcpy, which writes the result into the caller's 256-character
  // buffer.
  zifstrcpy(sText, sKey);
}

bool CBarMenuPlotBuilding::DrawPlateStart() {
  CHouse* pHouse = GetSelectedHouse();
  // Without a selected house the plate stops here, and RenderPlate then draws no hovered plate.
  if (!pHouse) return false;
  BarMenu_DrawUpperHeader(this, pHouse->GetName());
  DrawDefaultPicture();
  return true;
}

void CBarMenuPlotBuilding::DrawDefaultPicture() {
  BarMenu_DrawModelPicture(this, GetSelectedHouse());
  DrawHouseIcons();
}

bool CBarMenuPlotBuilding::RenderPlate() {
  CleanPlate();
  DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
  // RenderHoveredPlate is reached only after DrawPlateStart found a selected house. The
  // subclasses' plates and the shared plate helpers rely on this as a precondition.
  if (!DrawPlateStart()) return false;
  // m_nMouseID is the hovered button's id. An id the subclass does not handle, including 0, gives
  // its default plate.
  RenderHoveredPlate(m_nMouseID);
  return true;
}

void CBarMenuPlotBuilding::RenderDemolishPlate(const char* sValueKey, const char* sShort, const char* sEnough,
                                               const char* sNotOwned) {
  // Both are used without checks. They come from RenderHoveredPlate, which runs only under
  // RenderPlate's house check.
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  // The meter is hidden on a demolish plate. This matches the fill starting hidden when the
  // demolish button is hovered at the moment the meter is added.
  ShowMeter(false);
  DrawLineItemZif_Money(1, sValueKey, pHouse->GetValue(0));
  int nWorkers = 0, nSeconds = 0;
  pPlot->GetDemolishJobResources(nWorkers, nSeconds);
  // Example: a job needing 2 workers with 1 available gives bEnough false, so the workers line is
  // drawn as short and the text is sShort.
  const bool bEnough = g_Player.GetNumAvailableWorkers() >= nWorkers;
  // A building that is not the player's gets no workers line.
  if (IsPlayers(pHouse)) DrawLineItem_Workers(2, nWorkers, bEnough);
  char sText[256];
  // Choice order: sNotOwned when the building is not the player's and a key was given; otherwise
  // sEnough or sShort by worker count. Park and shop pass null, so they always get a worker-count
  // key.
  zifstrcpy(sText, !IsPlayers(pHouse) && sNotOwned ? sNotOwned : bEnough ? sEnough : sShort);
  DrawButtonText(sText);
}

void CBarMenuPlotBuilding::RenderJobPlate(const char* sValueKey, int nWorkers, const char* sShort,
                                          const char* sEnough) {
  ShowMeter(false);
  DrawLineItemZif_Money(1, sValueKey, GetSelectedHouse()->GetValue(0));
  // Unlike the demolish plate, the workers line is always drawn here, whatever the owner.
  const bool bEnough = g_Player.GetNumAvailableWorkers() >= nWorkers;
  DrawLineItem_Workers(2, nWorkers, bEnough);
  char sText[256];
  zifstrcpy(sText, bEnough ? sEnough : sShort);
  DrawButtonText(sText);
}

// --- the money meter ------------------------------------------------------------------

bool CBarMenuPlotBuilding::AddMoneyMeter() {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  // Fails when the plot is not of this menu's kind or the sprite system is not valid. A menu
  // without a meter then reports success without touching any sprite.
  if (!GetPlotAndHouse(pPlot, pHouse) || !g_Trov.IsValid()) return false;
  if (!HasMoneyMeter()) return true;
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  // Both sprites sit 266 left of and 34 below the bar centre, and the fill is placed one pixel
  // further left.
  const int x = BARMENU_CENTER_X - 266, y = BARMENU_CENTER_Y + 34;
  // Any earlier sprite with this id is removed first. Calling AddMoneyMeter again therefore
  // replaces the meter rather than adding a second one.
  Utils_RemoveSpriteID(BARMENU_MONEY_METER_FRAME_ID, true);
  CSprite* pFrame = pDyn->AddSprite(BARMENU_MONEY_METER_FRAME_ID, x, y, 99, "DoNothing", 0);
  if (!pFrame) return false;
  pFrame->SetImage(kMeterSet, 2);
  Utils_RemoveSpriteID(BARMENU_MONEY_METER_FILL_ID, true);
  CSprite* pFill = pDyn->AddSprite(BARMENU_MONEY_METER_FILL_ID, x - 1, y, 100, "BarMenuBankJobMeterLogic", 0);
  // A fill without a logic object counts as failure, since the plot pointer and the hidden word
  // would have nowhere to go.
  if (!pFill || !pFill->GetLogic()) return false;
  pFill->SetImage(kMeterSet, 1);
  // The fill's logic finds the plot it reports on through this pointer.
  pFill->GetLogic()->m_pUser1 = pPlot;
  Utils_UpdateSpriteLogicFunction(pFill);
  // If the meter-hiding button is already under the mouse when the sprites are built, the fill
  // starts hidden with its word set, the same state ShowMeter(false) leaves. An id of 0 stands for
  // no hiding button, as the park returns.
  if (m_nMouseID != 0 && m_nMouseID == GetMeterHidingID()) {
    pFill->GetLogic()->m_aryVars[kMeterHiddenWord] = 1;
    pFill->SetDrawFlag(VISUAL_HIDDEN);
  }
  return true;
}

void CBarMenuPlotBuilding::ShowMeter(bool bShow) {
  // Does nothing for a menu without a meter, or when the sprite system is not valid.
  if (!HasMoneyMeter() || !g_Trov.IsValid()) return;
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (CSprite* pFill = pDyn->GetSpriteFromID(BARMENU_MONEY_METER_FILL_ID)) {
    Utils_UpdateSpriteLogicFunction(pFill);
    // The word and the draw flag are set together, so the fill's logic and its visibility agree.
    if (CLogic* pLogic = pFill->GetLogic()) pLogic->m_aryVars[kMeterHiddenWord] = bShow ? 0 : 1;
    if (bShow)
      pFill->ClearDrawFlag(VISUAL_HIDDEN);
    else
      pFill->SetDrawFlag(VISUAL_HIDDEN);
  }
  // The frame has no logic object here; only its draw flag changes.
  if (CSprite* pFrame = pDyn->GetSpriteFromID(BARMENU_MONEY_METER_FRAME_ID)) {
    if (bShow)
      pFrame->ClearDrawFlag(VISUAL_HIDDEN);
    else
      pFrame->SetDrawFlag(VISUAL_HIDDEN);
  }
}

void CBarMenuPlotBuilding::RemoveSprites() {
  if (!g_Trov.IsValid()) return;
  // Both meter sprites are removed whether or not this menu ever added them.
  Utils_RemoveSpriteID(BARMENU_MONEY_METER_FILL_ID, false);
  Utils_RemoveSpriteID(BARMENU_MONEY_METER_FRAME_ID, false);
}

// --- building (type 15) ----------------------------------------------------------------

bool CBarMenuBuilding::IsDonationOffered() { return g_nLevel > 998; }

// Play mode 0 offers the rod from level 18; every other mode offers it from level 3.
bool CBarMenuBuilding::IsLightningOffered() { return g_nPlayMode == 0 ? g_nLevel >= 18 : g_nLevel >= 3; }

int CBarMenuBuilding::GetHouseType() const { return HOUSE_TYPE_BUILDING; }

bool CBarMenuBuilding::HasMoneyMeter() {
  CHouse* pHouse = GetSelectedHouse();
  // Among buildings only the Bank and the Cost-Mart have a meter. No selected house means no
  // meter.
  return pHouse && (pHouse->GetModel() == kBank || pHouse->GetModel() == kCostMart);
}

bool CBarMenuBuilding::AddGuiButtons() {
  // Earlier buttons are removed first, so a rebuild after a state change leaves no stale button
  // behind.
  RemoveGuiButtons();
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  int nSecond = 0;
  bool bSecondDisabled = false;
  const char* sSecondSet = nullptr;
  // At most one second button is added: donate or undonate for the Bank when donation is offered,
  // or else the rod for a Workshop that lacks one when the rod is offered.
  if (pHouse->GetModel() == kBank && IsDonationOffered()) {
    nSecond = pHouse->IsDonating() ? BARCMD_BUILDING_UNDONATE : BARCMD_BUILDING_DONATE;
    sSecondSet = pHouse->IsDonating() ? "GAME_BAR_BUTTONS_UNDONATE" : "GAME_BAR_BUTTONS_DONATE";
  } else if (pHouse->GetModel() == kWorkshop && !pHouse->IsLightning() && IsLightningOffered()) {
    nSecond = BARCMD_BUILDING_LIGHTNING;
    sSecondSet = "GAME_BAR_BUTTONS_LIGHTNING";
    // The rod button is shown disabled when money is below the price. A click on it then takes the
    // disabled-click path, which gives no remark for it.
    bSecondDisabled = g_Player.GetMoney() < BARMENU_LIGHTNING_PRICE;
  }
  // With a second button the pair sits at 585 and 665; demolish alone sits at 625.
  const int x = nSecond ? 585 : 625;
  bool bOk = AddGuiButton(BARCMD_BUILDING_DEMOLISH, x, kButtonY, "GAME_BAR_BUTTONS_DEMOLISH",
                          !pPlot->CanStartDemolishJob(), false, 0);
  // AddGuiButton comes first in the &&, so it runs even when demolish failed. The result is false
  // if either button failed.
  if (nSecond) bOk = AddGuiButton(nSecond, x + 80, kButtonY, sSecondSet, bSecondDisabled, false, 0) && bOk;
  return bOk;
}

void CBarMenuBuilding::RemoveGuiButtons() {
  RemoveButtons({BARCMD_BUILDING_DEMOLISH, BARCMD_BUILDING_DONATE, BARCMD_BUILDING_UNDONATE,
                 BARCMD_BUILDING_LIGHTNING});
}

bool CBarMenuBuilding::AddSprites() { return AddMoneyMeter(); }

bool CBarMenuBuilding::OnCommand(int nID) {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  switch (nID) {
    case BARCMD_BUILDING_DEMOLISH:
      // The Bank's interest (or the Cost-Mart's) ends only when the
      // demolition can start, so that a refused click loses nothing.
      if (pPlot->CanStartDemolishJob()) {
        pPlot->TermJob();
        pPlot->StartDemolishJob();
      }
      break;
    case BARCMD_BUILDING_DONATE:
      pHouse->SetDonating();
      HouseSounds_Donate();
      break;
    case BARCMD_BUILDING_UNDONATE:
      pHouse->ClearDonating();
      HouseSounds_UnDonate();
      break;
    case BARCMD_BUILDING_LIGHTNING:
      // The rod comes only on a level that offers it and with the money paid.
      if (pHouse->GetModel() == kWorkshop && IsLightningOffered() && g_Player.SubMoney(BARMENU_LIGHTNING_PRICE)) {
        pHouse->SetLightning();
        HouseSounds_Lightning();
      }
      // Runs on every rod click, whether or not the rod was bought.
      g_Bar.OnDataChange();
      break;
    default:
      return false;
  }
  // Reached for every handled command, including a demolish that could not start or a rod that was
  // not bought.
  ReopenPlotMenu(pPlot);
  return true;
}

void CBarMenuBuilding::RenderHoveredPlate(int nID) {
  CHouse* pHouse = GetSelectedHouse();
  char sText[256];
  switch (nID) {
    case BARCMD_BUILDING_DEMOLISH:
      // The building demolish passes a not-owned key, so another owner's building shows that text
      // instead of a worker count.
      RenderDemolishPlate("ZPS_BUILDING_21", "ZPS_BUILDING_2", "ZPS_BUILDING_3", "ZPS_BUILDING_4");
      return;
    case BARCMD_BUILDING_DONATE:
    case BARCMD_BUILDING_UNDONATE:
      // The donation plates hide the meter and show a paragraph in place of the value line.
      ShowMeter(false);
      DrawLineItemZif_Pagragraph(1, nID == BARCMD_BUILDING_DONATE ? "ZPS_BUILDING_22" : "ZPS_BUILDING_23");
      zifstrcpy(sText, nID == BARCMD_BUILDING_DONATE ? "ZPS_BUILDING_5" : "ZPS_BUILDING_6");
      DrawButtonText(sText);
      return;
    case BARCMD_BUILDING_LIGHTNING: {
      ShowMeter(false);
      // Affordability sets both the cost line and the button text. For example, 70000 against
      // 75000 gives ZPS_BUILDING_25.
      const bool bAfford = g_Player.GetMoney() >= BARMENU_LIGHTNING_PRICE;
      DrawLineItemZif_Money(1, "ZPS_BUILDING_21", pHouse->GetValue(0));
      DrawLineItem_Cost(2, BARMENU_LIGHTNING_PRICE, bAfford);
      zifstrcpy(sText, bAfford ? "ZPS_BUILDING_26" : "ZPS_BUILDING_25");
      DrawButtonText(sText);
      return;
    }
    default:
      break;
  }
  // Every other id, including 0 when nothing is hovered, gets the default plate with the meter
  // shown.
  ShowMeter(true);
  DrawLineItemZif_Money(1, "ZPS_BUILDING_20", pHouse->GetValue(0));
  FillBodyText(sText, pHouse->GetModel());
  DrawLineItem_Pagragraph(HasMoneyMeter() ? 2 : 3, sText, 0);
  zifstrcpy(sText, "ZPS_BUILDING_1");
  DrawButtonText(sText);
}

const char* CBarMenuBuilding::GetTalkForDisabled(int nID) const {
  // Only demolish has a refusal; the donate and rod buttons give no remark.
  return nID == BARCMD_BUILDING_DEMOLISH ? RefusalFor(JOBTYPE_DEMOLISH, "Worker_CantDemolishBuilding") : nullptr;
}

// --- park (type 26) ------------------------------------------------------------------------

int CBarMenuPark::GetHouseType() const { return HOUSE_TYPE_PARK; }

bool CBarMenuPark::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  // The clean button exists only while the plot is in the kParkDirty state.
  const bool bClean = pPlot->GetState() == kParkDirty;
  bool bOk = true;
  if (bClean)
    bOk = AddGuiButton(BARCMD_PARK_CLEAN, 583, kButtonY, "GAME_BAR_BUTTONS_CLEAN", !pPlot->CanStartCleanJob(), false, 0);
  // Demolish moves from 625 to 667 when clean takes 583. AddGuiButton runs before && bOk, so both
  // buttons are attempted.
  return AddGuiButton(BARCMD_PARK_DEMOLISH, bClean ? 667 : 625, kButtonY, "GAME_BAR_BUTTONS_DEMOLISH",
                      !pPlot->CanStartDemolishJob(), false, 0) &&
         bOk;
}

void CBarMenuPark::RemoveGuiButtons() { RemoveButtons({BARCMD_PARK_DEMOLISH, BARCMD_PARK_CLEAN}); }

bool CBarMenuPark::OnCommand(int nID) {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  // Unlike the Bank and the shop, a park demolition here ends no running job first.
  if (nID == BARCMD_PARK_CLEAN)
    pPlot->StartCleanJob();
  else if (nID == BARCMD_PARK_DEMOLISH)
    pPlot->StartDemolishJob();
  else
    return false;
  ReopenPlotMenu(pPlot);
  return true;
}

void CBarMenuPark::RenderHoveredPlate(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (nID == BARCMD_PARK_CLEAN) {
    int nWorkers = 0, nSeconds = 0;
    // The clean job's worker count is what the job plate compares with the available workers.
    pPlot->GetCleanJobResources(nWorkers, nSeconds);
    RenderJobPlate("ZPS_PARK_21", nWorkers, "ZPS_PARK_6", "ZPS_PARK_5");
    return;
  }
  if (nID == BARCMD_PARK_DEMOLISH) {
    RenderDemolishPlate("ZPS_PARK_21", "ZPS_PARK_2", "ZPS_PARK_3", nullptr);
    return;
  }
  char sText[256];
  // The default park plate makes no ShowMeter call, since the park has no meter.
  DrawLineItemZif_Money(1, "ZPS_PARK_20", pHouse->GetValue(0));
  FillBodyText(sText, pHouse->GetModel());
  DrawLineItem_Pagragraph(3, sText, 0);
  zifstrcpy(sText, "ZPS_PARK_1");
  DrawButtonText(sText);
}

const char* CBarMenuPark::GetTalkForDisabled(int nID) const {
  return nID == BARCMD_PARK_DEMOLISH ? RefusalFor(JOBTYPE_DEMOLISH, "Worker_CantDemolishPark")
         : nID == BARCMD_PARK_CLEAN  ? RefusalFor(JOBTYPE_CLEAN, "Worker_CantCleanPark")
                                     : nullptr;
}

// --- shop (type 27) ------------------------------------------------------------------------

int CBarMenuShop::GetHouseType() const { return HOUSE_TYPE_SHOP; }

bool CBarMenuShop::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  // The assign button exists only while the plot is in the kHelpWanted state; demolish shifts
  // right to make room, as in the park.
  const bool bAssign = pPlot->GetState() == kHelpWanted;
  bool bOk = true;
  if (bAssign)
    bOk = AddGuiButton(BARCMD_SHOP_ASSIGN, 583, kButtonY, "GAME_BAR_BUTTONS_ASSIGN", !pPlot->CanStartAssignJob(),
                       false, 0);
  return AddGuiButton(BARCMD_SHOP_DEMOLISH, bAssign ? 667 : 625, kButtonY, "GAME_BAR_BUTTONS_DEMOLISH",
                      !pPlot->CanStartDemolishJob(), false, 0) &&
         bOk;
}

void CBarMenuShop::RemoveGuiButtons() { RemoveButtons({BARCMD_SHOP_DEMOLISH, BARCMD_SHOP_ASSIGN}); }

bool CBarMenuShop::AddSprites() { return AddMoneyMeter(); }

bool CBarMenuShop::OnCommand(int nID) {
  CMapPlot* pPlot = nullptr;
  CHouse* pHouse = nullptr;
  if (!GetPlotAndHouse(pPlot, pHouse)) return false;
  if (nID == BARCMD_SHOP_ASSIGN) {
    pPlot->StartAssignJob();
  } else if (nID == BARCMD_SHOP_DEMOLISH) {
    // As the Bank's: the profit job ends only for a demolition that starts.
    if (pPlot->CanStartDemolishJob()) {
      pPlot->TermJob();
      pPlot->StartDemolishJob();
    }
  } else {
    return false;
  }
  ReopenPlotMenu(pPlot);
  return true;
}

void CBarMenuShop::RenderHoveredPlate(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (nID == BARCMD_SHOP_ASSIGN) {
    int nWorkers = 0, nSeconds = 0;
    pPlot->GetAssignJobResources(nWorkers, nSeconds);
    RenderJobPlate("ZPS_SHOP_21", nWorkers, "ZPS_SHOP_6", "ZPS_SHOP_5");
    return;
  }
  if (nID == BARCMD_SHOP_DEMOLISH) {
    RenderDemolishPlate("ZPS_SHOP_21", "ZPS_SHOP_2", "ZPS_SHOP_3", nullptr);
    return;
  }
  // While help is wanted the profit meter is hidden and the help text replaces the model
  // description.
  const bool bHelpWanted = pPlot->GetState() == kHelpWanted;
  ShowMeter(!bHelpWanted);
  DrawLineItemZif_Money(1, "ZPS_SHOP_20", pHouse->GetValue(0));
  char sText[256];
  if (bHelpWanted) {
    zifstrcpy(sText, "ZPS_SHOP_23");
    // Cuts the help text off at 250 characters.
    sText[250] = 0;
    DrawLineItem_Pagragraph(3, sText, 0);
  } else {
    FillBodyText(sText, pHouse->GetModel());
    DrawLineItem_Pagragraph(2, sText, 56);
  }
  zifstrcpy(sText, "ZPS_SHOP_1");
  DrawButtonText(sText);
}

const char* CBarMenuShop::GetTalkForDisabled(int nID) const {
  // Any other id gets null, which BarMenu_ForemanRemark turns into silence.
  return nID == BARCMD_SHOP_DEMOLISH ? RefusalFor(JOBTYPE_DEMOLISH, "Worker_CantDemolishShop")
         : nID == BARCMD_SHOP_ASSIGN ? RefusalFor(JOBTYPE_ASSIGN, "Worker_CantAssignWorkerToShop")
                                     : nullptr;
}

// --- the menu table ---------------------------------------------------------------------

namespace {

// Each maker returns a freshly allocated menu of its kind.
CBarMenuBase* MakeBuilding() { return new CBarMenuBuilding(); }
CBarMenuBase* MakePark() { return new CBarMenuPark(); }
CBarMenuBase* MakeShop() { return new CBarMenuShop(); }

}  // namespace

void BarMenuBuilding_Register() {
  // Registration binds each menu id to its maker, so the menu table can create the three menus by
  // id.
  BarMenu_SetMaker(BARMENU_BUILDING, MakeBuilding);
  BarMenu_SetMaker(BARMENU_PARK, MakePark);
  BarMenu_SetMaker(BARMENU_SHOP, MakeShop);
}
