/*
 * Helpers shared by the plot-tab bar menus. They check for a running tutorial, give the foreman's
 * lines, remove controls and upper-case text. They also draw the plot header, the model picture,
 * the town's buy buttons, the buy price line and money button text. They take the menu by
 * reference and draw through its methods, keeping no state of their own.
 */
#include "game/play/BarMenuPlotCommon.h"

#include <cctype>
#include <cstdio>

#include "game/play/PlayParts.h"
#include "game/sim/House.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"

bool BarMenu_IsTutorialRunning() {
  if (!g_LevelMgr.IsTutorialLevel()) return false;
  CTipPart* pTips = g_PlayParts.pTips;
  // False when there is no tips part, so a missing part counts as no tutorial.
  return pTips && pTips->IsTutorialActive();
}

// Drops the result of whether the foreman actually spoke.
void BarMenu_WorkerSay(const char* sTopic) { BarMenu_WorkerTrySay(sTopic); }

bool BarMenu_WorkerTrySay(const char* sTopic) {
  CPersonPart* pWorker = PlayWorker();
  return pWorker && pWorker->StartTalking(sTopic, 0);
}

const char* BarMenu_ShortTopic(bool bWorkersShort, bool bMaterialsShort) {
  // Example: both short gives the combined topic; only materials short gives
  // Worker_Short_Materials.
  if (bWorkersShort && bMaterialsShort) return "Worker_Short_WorkersMaterials";
  if (bWorkersShort) return "Worker_Short_Workers";
  return bMaterialsShort ? "Worker_Short_Materials" : nullptr;
}

void BarMenu_RemoveControls(std::initializer_list<int> ids) {
  CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr();
  if (!pGui) return;
  for (int nID : ids) pGui->RemoveControl(nID);
}

void BarMenu_Upper(char* s) {
  for (; s && *s; s++) *s = (char)toupper((unsigned char)*s);
}

bool BarMenu_DrawPlotHeader(CBarMenuBase& menu, CMapPlot* pPlot) {
  CHouse* pHouse = pPlot ? pPlot->GetHouse() : nullptr;
  if (!pHouse) return false;
  // The name is cut to 63 characters before the state is appended into the 128-byte text.
  char sName[64], sText[128];
  snprintf(sName, sizeof(sName), "%s", pHouse->GetName());
  if (pPlot->GetState() != PLOTSTATE_NORMAL)
    snprintf(sText, sizeof(sText), "%s (%s)", sName, pPlot->GetStateName());
  else
    snprintf(sText, sizeof(sText), "%s", sName);
  BarMenu_Upper(sText);
  return menu.DrawHeaderText(sText);
}

bool BarMenu_DrawModelPicture(CBarMenuBase& menu, int nModel, int nOwner, bool bIcons) {
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_BAR_HOUSES_MODELS_HOUSE%i", nModel);
  const bool bDrawn = menu.DrawPicture(sSet, nOwner);
  // Icons are drawn even when the picture fails; only the picture's result is returned.
  if (bIcons) menu.DrawHouseIcons();
  return bDrawn;
}

bool BarMenu_BeginPlotPlate(CBarMenuBase& menu) {
  // The qualified call runs the base plate drawing without virtual dispatch, so a menu's
  // RenderPlate override can call this without recursing.
  menu.CBarMenuBase::RenderPlate();
  return menu.DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
}

void BarMenu_AddTownBuyButtons(CBarMenuBase& menu, CMapPlot* pPlot, const int (&ids)[3]) {
  const int y = BARMENU_BUTTON_Y, w = BARMENU_BUTTON_WIDEN;
  const bool bTutorial = g_LevelMgr.IsTutorialLevel();
  // On a tutorial level Buy alone moves to 633, the middle slot. Otherwise the three buttons stand
  // 84 apart at 549, 633 and 717, each disabled when its can-buy check fails.
  menu.AddGuiButton(ids[BARBUY_FULL], bTutorial ? 633 : 549, y, "GAME_BAR_BUTTONS_BUY", !pPlot->CanPlayerBuyPlot(),
                    false, w);
  if (bTutorial) return;
  menu.AddGuiButton(ids[BARBUY_OFFERLESS], 633, y, "GAME_BAR_BUTTONS_BUYOFFERLESS",
                    !pPlot->CanPlayerBuyPlot_OfferLess(), false, w);
  menu.AddGuiButton(ids[BARBUY_LOWBALL], 717, y, "GAME_BAR_BUTTONS_BUYLOWBALL", !pPlot->CanPlayerBuyPlot_LowBall(),
                    false, w);
}

bool BarMenu_DrawBuyLine(CBarMenuBase& menu, CMapPlot* pPlot, int n, int nWay) {
  if (pPlot->IsOwnedByPlayer() || !pPlot->IsForSale()) return false;
  if (nWay == BARBUY_FULL) return menu.DrawLineItem_Cost(n, pPlot->GetValue(), pPlot->CanPlayerBuyPlot());
  const int nPrice = nWay == BARBUY_OFFERLESS ? pPlot->GetOfferLessPrice() : pPlot->GetLowBallPrice();
  return menu.DrawLineItem_Offer(n, nPrice, g_Player.GetMoney() >= nPrice);
}

bool BarMenu_DrawButtonTextMoney(CBarMenuBase& menu, const char* sKey, int nMoney) {
  // A negative amount, such as the -1 default, draws the key with no argument.
  if (nMoney < 0) return BarMenu_DrawButtonTextZif(menu, sKey);
  char sMoney[64];
  Utils_FormatMoneyString(sMoney, nMoney);
  return BarMenu_DrawButtonTextZif(menu, sKey, (const char*)sMoney);
}
