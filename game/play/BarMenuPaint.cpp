/*
 * Builds and runs the bar menu for painting the selected house. It lays out a row of five colour
 * buttons and a Back button. The plate text follows the button under the pointer. A colour click
 * starts the plot's paint job and hands the bar to whatever menu the map manager picks for the
 * plot. Every method re-reads the selected plot and house rather than keeping them, and the plate
 * helpers rely on RenderPlate having checked both first.
 */
#include "game/play/BarMenuPaint.h"

#include <cctype>
#include <cstdio>

#include "game/play/Bar.h"
#include "game/play/BarMenuConstruct.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

namespace {

// Indexed by colour minus one: colour 1 takes the first entry, colour 5 the last.
const char* const kColorButtons[] = {"GAME_BAR_BUTTONS_COLORRED", "GAME_BAR_BUTTONS_COLORGREEN",
                                     "GAME_BAR_BUTTONS_COLORBLUE", "GAME_BAR_BUTTONS_COLORYELLOW",
                                     "GAME_BAR_BUTTONS_COLORPINK"};
// Six slots 84 apart centred on 625.
const int kFirstX = 625 - 5 * 84 / 2;
// Worked out: kFirstX is 625 - 210 = 415, so the colours sit at 415, 499, 583, 667 and 751, and
// Back sits at 835.
const int kPitch = 84;

// True for ids 3411 to 3415, which are colours 1 to 5 above BARPAINT_BASE_ID.
bool IsColorID(int nID) { return nID >= BARPAINT_FIRST_ID && nID <= BARPAINT_LAST_ID; }

}  // namespace

int CBarMenuPaint::GetPaintedExtraAppeal() {
  CHouse* pHouse = GetSelectedHouse();
  // Also 0 when no house is selected, so callers can add it to rent and value without checking.
  return pHouse && !pHouse->IsPainted() ? 5 : 0;
}

bool CBarMenuPaint::AddGuiButtons() {
  // Clears the buttons of an earlier call before adding them again, so repeated calls never
  // duplicate controls.
  RemoveGuiButtons();
  CHouse* pHouse = GetSelectedHouse();
  if (!GetSelectedPlot() || !pHouse || !GetGuiMgr()) return false;
  int x = kFirstX;
  // The colour the house already has is added disabled. After the loop x has moved one more pitch,
  // which is where Back goes.
  for (int nColor = 1; nColor <= 5; nColor++, x += kPitch)
    AddGuiButton(BARPAINT_BASE_ID + nColor, x, BARMENU_BUTTON_Y, kColorButtons[nColor - 1],
                 pHouse->GetPaintColor() == nColor, false, BARMENU_BUTTON_WIDEN);
  AddGuiButton(BARCONSTRUCT_BACK, x, BARMENU_BUTTON_Y, "GAME_BAR_BUTTONS_BACK", false, false, BARMENU_BUTTON_WIDEN);
  return true;
}

void CBarMenuPaint::RemoveGuiButtons() { BarMenu_RemoveControls({3411, 3412, 3413, 3414, 3415, BARCONSTRUCT_BACK}); }

bool CBarMenuPaint::OnCommand(int nID) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !GetSelectedHouse()) return false;
  if (IsColorID(nID)) {
    // Example: id 3413 starts a paint job in colour 3.
    pPlot->StartPaintJob(nID - BARPAINT_BASE_ID);
    // The job menu while the paint job runs, the house menu when refused.
    g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
  }
  if (nID == BARCONSTRUCT_BACK) {
    g_Bar.SetMenu(BARMENU_HOUSE, true);
    return true;
  }
  return false;
}

bool CBarMenuPaint::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuPaint::OnDisabledButtonClick(int) {
  // During the tutorial the click is swallowed without a line.
  if (BarMenu_IsTutorialRunning()) return true;
  if (!GetSelectedHouse()) return false;
  // Only the house's own colour is ever disabled.
  BarMenu_WorkerSay("Worker_AlreadyPaintedThatColor");
  return true;
}

bool CBarMenuPaint::DrawHeaderText() {
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  char sName[65];
  // Copies at most 64 characters of the name, so the upper-casing never touches the house's own
  // string.
  snprintf(sName, sizeof(sName), "%s", pHouse->GetName());
  BarMenu_Upper(sName);
  return DrawHeaderText(sName);
}

bool CBarMenuPaint::DrawDefaultPicture() {
  CHouse* pHouse = GetSelectedHouse();
  return pHouse && BarMenu_DrawModelPicture(*this, pHouse->GetModel(), pHouse->GetOwner(), true);
}

bool CBarMenuPaint::RenderPlate_Default() {
  CHouse* pHouse = GetSelectedHouse();
  const int e = GetPaintedExtraAppeal();
  DrawLineItemZif_Money(1, "ZPS_GENERAL_PAINTED_INCOME", pHouse->GetRent(e));
  DrawLineItemZif_Money(2, "ZPS_GENERAL_PAINTED_VALUE", pHouse->GetValue(e));
  // Nothing under the pointer: an invitation to pick a colour.
  return BarMenu_DrawButtonTextZif(*this, "ZPS_PAINT_5");
}

// Only reached from RenderPlate, which has already checked plot and house. The workers and
// materials lines appear only for the player's own house, each marked met when the player has
// enough.
bool CBarMenuPaint::RenderPlate_PaintColor(int nColor) {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  int nWorkers = 0, nMaterials = 0, nSeconds = 0;
  pPlot->GetPaintJobResources(nWorkers, nMaterials, nSeconds);
  const int e = GetPaintedExtraAppeal();
  DrawLineItemZif_Money(1, "ZPS_GENERAL_PAINTED_INCOME", pHouse->GetRent(e));
  DrawLineItemZif_Money(2, "ZPS_GENERAL_PAINTED_VALUE", pHouse->GetValue(e));
  if (pHouse->GetOwner() == PLAYER_OWNER_ID) {
    DrawLineItem_Workers(3, nWorkers, g_Player.GetNumAvailableWorkers() >= nWorkers);
    DrawLineItem_Materials(4, nMaterials, g_Player.GetMaterials() >= nMaterials);
  }
  char sColor[32];
  snprintf(sColor, sizeof(sColor), "%s", CHouse::GetPaintColorNameForText(nColor));
  // The colour name is lower-cased in a 32-byte copy before it goes into the text. The house's
  // current colour gets a different key.
  for (char* s = sColor; *s; s++) *s = (char)tolower((unsigned char)*s);
  return BarMenu_DrawButtonTextZif(*this, pHouse->GetPaintColor() == nColor ? "ZPS_PAINT_6" : "ZPS_PAINT_7",
                                   (const char*)sColor);
}

bool CBarMenuPaint::RenderPlate_Back() {
  DrawLineItemZif_Money(1, "ZPS_CONSTRUCT_HOUSE_17", GetSelectedHouse()->GetValue(0));
  return BarMenu_DrawButtonTextZif(*this, "ZPS_CONSTRUCT_HOUSE_9");
}

bool CBarMenuPaint::RenderPlate() {
  BarMenu_BeginPlotPlate(*this);
  // The plate is cleaned and the panel laid before this check, so an empty selection still leaves
  // a blank panel.
  if (!GetSelectedPlot() || !GetSelectedHouse()) return false;
  DrawHeaderText();
  DrawDefaultPicture();
  const int nID = GetMouseID();
  if (nID == BARCONSTRUCT_BACK) return RenderPlate_Back();
  if (IsColorID(nID)) return RenderPlate_PaintColor(nID - BARPAINT_BASE_ID);
  return RenderPlate_Default();
}
