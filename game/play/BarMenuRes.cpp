/*
 * Builds the workers and materials shop menus of the bottom bar and registers every bar menu maker
 * and meter logic named here. Each shop lays its products out as one row of buttons, disabled
 * while the player cannot buy that product. A click on an enabled button asks the player to start
 * the purchase and, if that succeeds, posts a message that switches the bar to the matching
 * delivery menu. Hovering redraws the plate, which shows the hovered product's cost or a default
 * text. A click on a disabled button makes the foreman explain, and a bad click sound plays when
 * he does not.
 */
#include "game/play/BarMenuRes.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/play/BarMenuBlueprints.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/PlayParts.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinMessages.h"

namespace {

// All buttons share one row, with ids running on from the first id. Product n sits at first x plus
// pitch times n, so workers product 2 is at 515 + 110 * 2 = 735 and materials product 3 is at 419
// + 84 * 3 = 671.
const int kResRowY = 704;
const int kFirstWorkerID = 3004;
const int kFirstMaterialID = 3008;
const int kWorkersX = 515, kWorkersPitch = 110;
const int kMaterialsX = 419, kMaterialsPitch = 84;

// Half-open ranges: an id counts only from the first id up to, but not including, first id plus
// the product count. The product index is then nID minus the first id.
bool IsWorkerButton(int nID) { return nID >= kFirstWorkerID && nID < kFirstWorkerID + RD_NUM_WORKER_PRODUCTS; }
bool IsMaterialButton(int nID) {
  return nID >= kFirstMaterialID && nID < kFirstMaterialID + RD_NUM_MATERIAL_PRODUCTS;
}

// The product number is shown 1-based, so product 0 yields the base name followed by "1", or by
// "1_DISCOUNT" while discounted. A null buffer or a size of zero or less writes nothing, and
// snprintf cuts long names to fit.
void ImageName(const char* sBase, int nProduct, bool bDiscount, char* sOut, int nSize) {
  if (!sOut || nSize <= 0) return;
  snprintf(sOut, size_t(nSize), bDiscount ? "%s%i_DISCOUNT" : "%s%i", sBase, nProduct + 1);
}

// Owning either of the two models is enough for the materials discount.
bool HasMaterialsDiscount() {
  return g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_SAWMILL) ||
         g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_RECYCLING);
}

// The body sentence, followed by the discount sentence (at most 60
// characters) while a discount holds.
void DrawBody(CBarMenuBase* pMenu, const char* sKey, const char* sDiscountKey, bool bDiscount) {
  // sExtra holds up to 60 characters plus the terminator. Each strncat is limited to the space
  // left in sBody, so an overlong sentence is cut off and sBody stays terminated.
  char sBody[320], sExtra[61];
  zifstrcpy(sBody, sKey);
  if (bDiscount) {
    zifstrcpy(sExtra, sDiscountKey);
    strncat(sBody, " ", sizeof(sBody) - strlen(sBody) - 1);
    strncat(sBody, sExtra, sizeof(sBody) - strlen(sBody) - 1);
  }
  pMenu->DrawBodyText(sBody);
}

// Each maker returns a new menu of one type for the table filled by BarMenu_SetMaker.
CBarMenuBase* MakeWorkers() { return new CBarMenuWorkers; }
CBarMenuBase* MakeMaterials() { return new CBarMenuMaterials; }
CBarMenuBase* MakeMoney() { return new CBarMenuMoney; }
CBarMenuBase* MakeWorkersHire() { return new CBarMenuWorkersHire; }
CBarMenuBase* MakeMaterialsDeliver() { return new CBarMenuMaterialsDeliver; }
CBarMenuBase* MakeBlueprintDraft() { return new CBarMenuBlueprintDraft; }
CBarMenuBase* MakeJobInProgress() { return new CBarMenuJobInProgress; }
CBarMenuBase* MakeBlueprints() { return new CBarMenuBlueprints; }
CBarMenuBase* MakeBlueprintsHouses() { return new CBarMenuBlueprintsHouses; }
CBarMenuBase* MakeBlueprintsParks() { return new CBarMenuBlueprintsParks; }
CBarMenuBase* MakeBlueprintsShops() { return new CBarMenuBlueprintsShops; }
CBarMenuBase* MakeBlueprintsAdvanced() { return new CBarMenuBlueprintsAdvanced; }

}  // namespace

// Returns false when there is no worker part or when StartTalking refuses. Callers use that false
// to fall back to the bad click sound.
bool BarMenu_ForemanSays(const char* sTopic) {
  CPersonPart* pWorker = PlayWorker();
  return pWorker && pWorker->StartTalking(sTopic, 0);
}

// Logics are registered under strings identical to their function names, so a sprite that names
// its logic finds it here.
void BarMenuRes_Register() {
  BarMenu_SetMaker(BARMENU_MONEY, MakeMoney);
  BarMenu_SetMaker(BARMENU_WORKERS, MakeWorkers);
  BarMenu_SetMaker(BARMENU_MATERIALS, MakeMaterials);
  BarMenu_SetMaker(BARMENU_BLUEPRINTS, MakeBlueprints);
  BarMenu_SetMaker(BARMENU_BLUEPRINTSADVANCED, MakeBlueprintsAdvanced);
  BarMenu_SetMaker(BARMENU_WORKERSHIRE, MakeWorkersHire);
  BarMenu_SetMaker(BARMENU_MATERIALSDELIVER, MakeMaterialsDeliver);
  BarMenu_SetMaker(BARMENU_BLUEPRINTDRAFT, MakeBlueprintDraft);
  BarMenu_SetMaker(BARMENU_JOBINPROGRESS, MakeJobInProgress);
  BarMenu_SetMaker(BARMENU_BLUEPRINTSPARKS, MakeBlueprintsParks);
  BarMenu_SetMaker(BARMENU_BLUEPRINTSSHOPS, MakeBlueprintsShops);
  BarMenu_SetMaker(BARMENU_BLUEPRINTSHOUSES, MakeBlueprintsHouses);
  Logics_SetFunction("BarMenuResGetMeterLogic", BarMenuResGetMeterLogic);
  Logics_SetFunction("BarMenuJobMeterLogic", BarMenuJobMeterLogic);
  Logics_SetFunction("BarMenuBankJobMeterLogic", BarMenuBankJobMeterLogic);
  Logics_SetFunction("BarMenuTabFlashLogic", BarMenuTabFlashLogic);
}

// --- workers ------------------------------------------------------------------------

void CBarMenuWorkers::GetButtonImageName(int nProduct, char* sOut, int nSize) {
  ImageName("GAME_BAR_RES_BUTTONS_WORKERS_WORK", nProduct,
            g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_WORKSHOP), sOut, nSize);
}

bool CBarMenuWorkers::AddGuiButtons() {
  if (!GetGuiMgr()) return false;
  for (int n = 0; n < RD_NUM_WORKER_PRODUCTS; n++) {
    // Stops at the first product the data lack and returns false. Buttons added before that point
    // stay in place.
    if (!RD_GetWorkerProduct(n)) return false;
    char sSet[64];
    GetButtonImageName(n, sSet, sizeof(sSet));
    AddGuiButton(kFirstWorkerID + n, kWorkersX + kWorkersPitch * n, kResRowY, sSet, !g_Player.CanGetWorkers(n), false,
                 0);
  }
  return true;
}

// The ids are listed one by one, not derived from the product count, so they must match the ids
// created in AddGuiButtons.
void CBarMenuWorkers::RemoveGuiButtons() { BarMenu_RemoveControls({3004, 3005, 3006}); }

bool CBarMenuWorkers::OnCommand(int nID) {
  if (!IsWorkerButton(nID)) return false;
  // Returns true for any worker button, even when the purchase could not start. PostMessage queues
  // the menu switch, so it runs only after this handler has returned.
  if (g_Player.StartGetWorkers(nID - kFirstWorkerID) && g_hWnd)
    PostMessage(g_hWnd, WM_COMMAND, WPARAM(BARCMD_SET_MENU), LPARAM(BARMENU_WORKERSHIRE));
  return true;
}

bool CBarMenuWorkers::OnButtonHoverChange(int) {
  // A redraw lets RenderPlate choose its plate from the button now under the mouse, m_nMouseID.
  Draw();
  return true;
}

bool CBarMenuWorkers::OnDisabledButtonClick(int) {
  // While the tutorial runs, a disabled click is taken without speech or sound.
  if (BarMenu_IsTutorialRunning()) return true;
  if (!BarMenu_ForemanSays("Worker_CantBuyWorkers")) Sounds_BadBarButtonClick();
  return true;
}

bool CBarMenuWorkers::RenderPlate() {
  // The base plate is drawn first. The plate's content then follows the hovered product button, or
  // the default text when no product button is hovered.
  CBarMenuBase::RenderPlate();
  if (IsWorkerButton(m_nMouseID)) return RenderPlate_Ex(m_nMouseID - kFirstWorkerID);
  return RenderPlate_Default();
}

bool CBarMenuWorkers::DrawHeaderAndPicture() {
  DrawHeaderTextZif("ZPS_GENERAL_WORKERS");
  return CBarMenuBase::DrawPicture("GAME_BAR_MENUS_WORKERS", 1);
}

bool CBarMenuWorkers::RenderPlate_Default() {
  DrawHeaderAndPicture();
  DrawBody(this, "ZPS_WORKERS_1", "ZPS_WORKERS_2", g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_WORKSHOP));
  char sText[256];
  // The default button text depends only on whether product 0 can be bought.
  zifstrcpy(sText, g_Player.CanGetWorkers(0) ? "ZPS_WORKERS_3" : "ZPS_WORKERS_4");
  DrawButtonText(sText);
  return true;
}

bool CBarMenuWorkers::RenderPlate_Ex(int nProduct) {
  DrawHeaderAndPicture();
  const bool bCan = g_Player.CanGetWorkers(nProduct);
  int nPrice = 0, nCount = 0, nSeconds = 0;
  // If the cost lookup fails, the plate keeps only its header and picture.
  if (!g_Player.GetCostForWorkers(nProduct, nPrice, nCount, nSeconds)) return false;
  // The cost line's flag is whether money covers the price: a price of 500 against 400 in hand
  // passes false.
  DrawLineItem_Cost(1, nPrice, g_Player.GetMoney() >= nPrice);
  char sText[256];
  // A count of exactly 1 uses a key without a number; any other count is formatted into the plural
  // key.
  if (nCount == 1)
    zifstrcpy(sText, bCan ? "ZPS_WORKERS_5" : "ZPS_WORKERS_7");
  else
    zifsprintf(sText, bCan ? "ZPS_WORKERS_6" : "ZPS_WORKERS_8", nCount);
  DrawButtonText(sText);
  return true;
}

// --- materials ----------------------------------------------------------------------

void CBarMenuMaterials::GetButtonImageName(int nProduct, char* sOut, int nSize) {
  ImageName("GAME_BAR_RES_BUTTONS_MATERIALS_MAT", nProduct, HasMaterialsDiscount(), sOut, nSize);
}

bool CBarMenuMaterials::IsProductDisabled(int nProduct) {
  // On tutorial levels every product except index 0 is disabled, whatever the player can afford.
  return !g_Player.CanGetMaterials(nProduct) || (nProduct > 0 && g_LevelMgr.IsTutorialLevel());
}

bool CBarMenuMaterials::AddGuiButtons() {
  if (!GetGuiMgr()) return false;
  for (int n = 0; n < RD_NUM_MATERIAL_PRODUCTS; n++) {
    if (!RD_GetMaterialProduct(n)) return false;
    char sSet[64];
    GetButtonImageName(n, sSet, sizeof(sSet));
    AddGuiButton(kFirstMaterialID + n, kMaterialsX + kMaterialsPitch * n, kResRowY, sSet, IsProductDisabled(n), false,
                 0);
  }
  return true;
}

void CBarMenuMaterials::RemoveGuiButtons() { BarMenu_RemoveControls({3008, 3009, 3010, 3011, 3012, 3013}); }

bool CBarMenuMaterials::OnCommand(int nID) {
  if (!IsMaterialButton(nID)) return false;
  if (g_Player.StartGetMaterials(nID - kFirstMaterialID) && g_hWnd)
    PostMessage(g_hWnd, WM_COMMAND, WPARAM(BARCMD_SET_MENU), LPARAM(BARMENU_MATERIALSDELIVER));
  return true;
}

bool CBarMenuMaterials::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuMaterials::OnDisabledButtonClick(int nID) {
  if (BarMenu_IsTutorialRunning()) return true;
  // Any id above the first material button is a bigger load, so on a tutorial level the foreman
  // gives the tutorial reason.
  const bool bTutorialLoad = g_LevelMgr.IsTutorialLevel() && nID > kFirstMaterialID;
  if (!BarMenu_ForemanSays(bTutorialLoad ? "Worker_CantBuyMaterialsOnTutorial" : "Worker_CantBuyMaterials"))
    Sounds_BadBarButtonClick();
  return true;
}

bool CBarMenuMaterials::RenderPlate() {
  CBarMenuBase::RenderPlate();
  if (IsMaterialButton(m_nMouseID)) return RenderPlate_Ex(m_nMouseID - kFirstMaterialID);
  return RenderPlate_Default();
}

bool CBarMenuMaterials::DrawHeaderAndPicture() {
  DrawHeaderTextZif("ZPS_GENERAL_MATERIALS");
  return CBarMenuBase::DrawPicture("GAME_BAR_MENUS_MATERIALS", 1);
}

bool CBarMenuMaterials::RenderPlate_Default() {
  DrawHeaderAndPicture();
  DrawBody(this, "ZPS_MATERIALS_1", "ZPS_MATERIALS_2", HasMaterialsDiscount());
  char sText[256];
  zifstrcpy(sText, g_Player.CanGetMaterials(0) ? "ZPS_MATERIALS_3" : "ZPS_MATERIALS_4");
  DrawButtonText(sText);
  return true;
}

bool CBarMenuMaterials::RenderPlate_Ex(int nProduct) {
  DrawHeaderAndPicture();
  const bool bCan = g_Player.CanGetMaterials(nProduct);
  int nPrice = 0, nAmount = 0, nSeconds = 0;
  if (!g_Player.GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds)) return false;
  DrawLineItem_Cost(1, nPrice, g_Player.GetMoney() >= nPrice);
  char sAmount[64], sText[256];
  Utils_FormatNumberStringWithCommas(sAmount, nAmount);
  // The cast passes the amount to the variadic call as a plain const char pointer.
  zifsprintf(sText, bCan ? "ZPS_MATERIALS_5" : "ZPS_MATERIALS_6", static_cast<const char*>(sAmount));
  DrawButtonText(sText);
  return true;
}
