/*
 * The blueprint category menu and the four model menus of the bottom bar. The category menu lays
 * out four buttons around x 637; a click switches the bar to that category's model menu, and
 * hovering redraws the plate with the category's texts. Each model menu reads one static Table
 * from its subclass and builds a button for each model available on the level, with id 3100 plus
 * the model, followed by a back button. Clicking an unlocked model starts the purchase and moves
 * to the draft menu. Locked or disabled buttons make the foreman explain why. The plate shows a
 * default, back or model view, chosen by the button under the pointer.
 */
#include "game/play/BarMenuBlueprints.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameUtils.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/BarMenuRes.h"
#include "game/sim/HouseData.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

// Every button row of these menus sits at this y.
const int kRowY = 704;
const int kCentreX = 637;
// Model button ids are this base plus the model number, so subtracting it gives the model back.
const int kFirstModelID = 3100;

// The category menu's buttons, left to right.
struct Category {
  int nID;
  const char* sSet;
  // nMenu is the bar menu a click opens; the three keys are drawn on the plate while the pointer
  // rests on this button.
  int nMenu;
  const char* sHeader;
  const char* sButton;
  const char* sBody;
};
const Category kBlueprintCategories[] = {
    {3359, "GAME_BAR_RES_BUTTONS_BLUEPRINTS_HOUSES", BARMENU_BLUEPRINTSHOUSES, "ZPS_BLUEPRINTS_22",
     "ZPS_BLUEPRINTS_18_HOUSES", "ZPS_BLUEPRINTS_19_HOUSES"},
    {3357, "GAME_BAR_RES_BUTTONS_BLUEPRINTS_PARKS", BARMENU_BLUEPRINTSPARKS, "ZPS_BLUEPRINTS_20",
     "ZPS_BLUEPRINTS_8_PARKS", "ZPS_BLUEPRINTS_9_PARKS"},
    {3358, "GAME_BAR_RES_BUTTONS_BLUEPRINTS_SHOPS", BARMENU_BLUEPRINTSSHOPS, "ZPS_BLUEPRINTS_21",
     "ZPS_BLUEPRINTS_8_SHOPS", "ZPS_BLUEPRINTS_9_SHOPS"},
    {3355, "GAME_BAR_RES_BUTTONS_BLUEPRINTS_BUILDINGS", BARMENU_BLUEPRINTSADVANCED, "ZPS_BLUEPRINTS_16",
     "ZPS_BLUEPRINTS_8", "ZPS_BLUEPRINTS_9"},
};
// With 4 slots at pitch 118 the first x is 637 - 177 = 460, so the buttons sit at 460, 578, 696
// and 814.
const int kCategorySlots = 4, kCategoryPitch = 118, kCategoryWiden = 2;

const Category* FindCategory(int nID) {
  for (const Category& c : kBlueprintCategories)
    if (c.nID == nID) return &c;
  return nullptr;
}

// Centres nSlots buttons of spacing nPitch on kCentreX and clamps the result to nMinX. For
// example, 7 slots at pitch 82 give 637 - 246 = 391, which is raised to a minimum of 400.
int FirstX(int nSlots, int nPitch, int nMinX) {
  const int x = kCentreX - (nSlots - 1) * nPitch / 2;
  return x < nMinX ? nMinX : x;
}

void ModelPicture(CBarMenuBase* pMenu, int nModel) { BarMenu_DrawModelPicture(*pMenu, nModel, 1, false); }

// The key's text goes into a 256-byte buffer and is handed to the given member. The call goes
// through a member pointer, so a subclass override of that draw method is the one that runs.
void DrawKeyAs(CBarMenuBase* pMenu, bool (CBarMenuBase::*pDraw)(const char*), const char* sKey) {
  char sText[256];
  zifstrcpy(sText, sKey);
  (pMenu->*pDraw)(sText);
}

// A disabled blueprint button: why it cannot be bought, unless the
// tutorial runs.
void ExplainDisabled(int nID) {
  // While the tutorial runs, the foreman stays silent.
  if (BarMenu_IsTutorialRunning()) return;
  const int nModel = nID - kFirstModelID;
  // The lock is tested first, so a locked model gets the lock line even when it is already owned.
  if (CBarMenuBase::IsBarMenuButtonLocked(nID))
    BarMenu_ForemanSays("Worker_BlueprintLocked");
  else if (g_Player.IsBlueprintOwned(nModel))
    BarMenu_ForemanSays("Worker_BlueprintAlreadyOwned");
  else
    BarMenu_ForemanSays("Worker_CantBuyBlueprint");
}

// Each model row runs parallel to the names array after it: entry i's name builds the button image
// set for model i.
const int kHouseModelRow[] = {1, 2, 3, 4, 5, 6};
const char* const kHouseNames[] = {"BUNGALOW", "FARMHOUSE", "TOWNHOME", "MODERN", "VILLA", "PALACE"};
const int kParkModelRow[] = {23, 24, 25, 26};
const char* const kParkNames[] = {"KIDPARK", "PICNICPARK", "ZENPARK", "FORMALPARK"};
const int kShopModelRow[] = {27, 28, 29, 30};
const char* const kShopNames[] = {"COFFEE", "FLORIST", "BOOKSTORE", "CAFE"};
const int kBuildingModelRow[] = {8, 19, 20, 21, 22};
const char* const kBuildingNames[] = {"WORKSHOP", "RECYCLING", "GARDEN", "REFINERY", "BUSINESS"};

}  // namespace

// --- the category menu ------------------------------------------------------------------

bool CBarMenuBlueprints::AddGuiButtons() {
  // Without a GUI manager, no buttons are made and the call reports failure.
  if (!GetGuiMgr()) return false;
  int x = FirstX(kCategorySlots, kCategoryPitch, 0);
  for (const Category& c : kBlueprintCategories) {
    // Category buttons are never disabled.
    AddGuiButton(c.nID, x, kRowY, c.sSet, false, false, kCategoryWiden);
    x += kCategoryPitch;
  }
  return true;
}

void CBarMenuBlueprints::RemoveGuiButtons() {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui) return;
  // Removes exactly the ids AddGuiButtons used.
  for (const Category& c : kBlueprintCategories) pGui->RemoveControl(c.nID);
}

bool CBarMenuBlueprints::OnCommand(int nID) {
  const Category* pCategory = FindCategory(nID);
  if (!pCategory) return false;
  g_Bar.SetMenu(pCategory->nMenu, true);
  return true;
}

// Any hover change redraws the whole plate, because RenderPlate picks its texts from m_nMouseID.
bool CBarMenuBlueprints::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuBlueprints::OnDisabledButtonClick(int nID) {
  ExplainDisabled(nID);
  return true;
}

bool CBarMenuBlueprints::RenderPlate() {
  CBarMenuBase::RenderPlate();
  const Category* pCategory = FindCategory(m_nMouseID);
  // With no category under the pointer, the general header is shown.
  DrawHeaderTextZif(pCategory ? pCategory->sHeader : "ZPS_BLUEPRINTS_11");
  DrawPicture("GAME_BAR_MENUS_BLUEPRINTS", 1);
  if (pCategory) {
    DrawKeyAs(this, &CBarMenuBase::DrawButtonText, pCategory->sButton);
    DrawKeyAs(this, &CBarMenuBase::DrawBodyText, pCategory->sBody);
    return true;
  }
  DrawKeyAs(this, &CBarMenuBase::DrawBodyText, "ZPS_BLUEPRINTS_1");
  // The button text depends on whether the player can get the HOUSE_MODEL_1BR blueprint.
  DrawKeyAs(this, &CBarMenuBase::DrawButtonText,
            g_Player.CanGetBlueprint(HOUSE_MODEL_1BR) ? "ZPS_BLUEPRINTS_2" : "ZPS_BLUEPRINTS_3");
  return true;
}

// --- the model menus --------------------------------------------------------------------

int CBarMenuBlueprintsModels::GetFirstX() const {
  const Table& t = GetTable();
  return FirstX(t.nSlots, t.nPitch, t.nMinX);
}

// Checks every model in the table, including those that AddGuiButtons skipped on this level.
bool CBarMenuBlueprintsModels::IsModelButton(int nID) const {
  const Table& t = GetTable();
  for (int i = 0; i < t.nModels; i++)
    if (kFirstModelID + t.pModels[i] == nID) return true;
  return false;
}

void CBarMenuBlueprintsModels::Key(const char* sSuffix, char* sOut, int nSize) const {
  // Joins the table's prefix and the suffix, truncated to nSize; for example,
  // "ZPS_BLUEPRINTS_PARKS_" and "11" give "ZPS_BLUEPRINTS_PARKS_11".
  snprintf(sOut, size_t(nSize), "%s%s", GetTable().sPrefix, sSuffix);
}

void CBarMenuBlueprintsModels::GetButtonImageName(int nModel, char* sOut, int nSize) const {
  if (!sOut || nSize <= 0) return;
  // A model not in the table leaves the output empty.
  sOut[0] = 0;
  const Table& t = GetTable();
  for (int i = 0; i < t.nModels; i++) {
    if (t.pModels[i] != nModel) continue;
    // Locked wins over owned. An owned VILLA gives "GAME_BAR_RES_BUTTONS_BLUEPRINTS_VILLA_OWNED".
    const char* sState = IsBarMenuButtonLocked(kFirstModelID + nModel) ? "_LOCKED"
                         : g_Player.IsBlueprintOwned(nModel)           ? "_OWNED"
                                                                       : "";
    snprintf(sOut, size_t(nSize), "GAME_BAR_RES_BUTTONS_BLUEPRINTS_%s%s", t.pNames[i], sState);
  }
}

bool CBarMenuBlueprintsModels::AddGuiButtons() {
  if (!GetGuiMgr()) return false;
  const Table& t = GetTable();
  int x = GetFirstX();
  for (int i = 0; i < t.nModels; i++) {
    const int nModel = t.pModels[i];
    // A skipped model leaves no gap, and x still starts at GetFirstX, so the row does not recentre
    // for fewer buttons.
    if (!IsBlueprintAvailableOnLevel(nModel)) continue;
    const int nID = kFirstModelID + nModel;
    char sSet[64];
    GetButtonImageName(nModel, sSet, sizeof(sSet));
    // A locked model, or one the player cannot get, gets a disabled button; clicks on it reach
    // OnDisabledButtonClick.
    AddGuiButton(nID, x, kRowY, sSet, IsBarMenuButtonLocked(nID) || !g_Player.CanGetBlueprint(nModel), false, 0);
    x += t.nPitch;
  }
  // The back button follows the last added model, moved by the table's nBackShift.
  AddGuiButton(BARMENU_BLUEPRINT_BACK_ID, x + t.nBackShift, kRowY, "GAME_BAR_BUTTONS_BACK", false, false, 0);
  return true;
}

void CBarMenuBlueprintsModels::RemoveGuiButtons() {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui) return;
  const Table& t = GetTable();
  for (int i = 0; i < t.nModels; i++) pGui->RemoveControl(kFirstModelID + t.pModels[i]);
  pGui->RemoveControl(BARMENU_BLUEPRINT_BACK_ID);
}

bool CBarMenuBlueprintsModels::OnCommand(int nID) {
  if (nID == BARMENU_BLUEPRINT_BACK_ID) {
    g_Bar.SetMenu(BARMENU_BLUEPRINTS, true);
    return true;
  }
  if (!IsModelButton(nID)) return false;
  // The lock is the level's: it holds whatever the button showed.
  if (IsBarMenuButtonLocked(nID)) {
    ExplainDisabled(nID);
    return true;
  }
  // If the purchase does not start, the menu stays, but the command still counts as handled.
  if (g_Player.StartGetBlueprint(nID - kFirstModelID)) g_Bar.SetMenu(BARMENU_BLUEPRINTDRAFT, true);
  return true;
}

bool CBarMenuBlueprintsModels::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuBlueprintsModels::OnDisabledButtonClick(int nID) {
  ExplainDisabled(nID);
  return true;
}

bool CBarMenuBlueprintsModels::RenderPlate() {
  CBarMenuBase::RenderPlate();
  // The back view is tested first, then a model under the pointer; anything else shows the default
  // view.
  if (m_nMouseID == BARMENU_BLUEPRINT_BACK_ID) return RenderPlate_Back();
  if (IsModelButton(m_nMouseID)) return RenderPlate_Ex(m_nMouseID - kFirstModelID);
  return RenderPlate_Default();
}

bool CBarMenuBlueprintsModels::RenderPlate_Default() {
  const Table& t = GetTable();
  char sKey[64], sText[256], sMoney[64];
  Key("11", sKey, sizeof(sKey));
  DrawHeaderTextZif(sKey);
  ModelPicture(this, HOUSE_MODEL_LOT);
  // The lot's value is formatted as money, then put into the text of the prefix's key 12 as the
  // footer.
  Utils_FormatMoneyString(sMoney, HD_GetValueForModel(nullptr, HOUSE_MODEL_LOT));
  Key("12", sKey, sizeof(sKey));
  zifsprintf(sText, sKey, static_cast<const char*>(sMoney));
  DrawFooterText(sText, false);
  DrawKeyAs(this, &CBarMenuBase::DrawBodyText, t.sDefaultBody);
  // Suffix 2 or 3 depends on whether the table's default model can be got.
  Key(g_Player.CanGetBlueprint(t.nDefaultModel) ? "2" : "3", sKey, sizeof(sKey));
  DrawKeyAs(this, &CBarMenuBase::DrawButtonText, sKey);
  return true;
}

bool CBarMenuBlueprintsModels::RenderPlate_Back() {
  char sKey[64];
  DrawHeaderTextZif("ZPS_BLUEPRINTS_17");
  ModelPicture(this, HOUSE_MODEL_LOT);
  Key("9", sKey, sizeof(sKey));
  DrawKeyAs(this, &CBarMenuBase::DrawBodyText, sKey);
  Key("8", sKey, sizeof(sKey));
  DrawKeyAs(this, &CBarMenuBase::DrawButtonText, sKey);
  return true;
}

bool CBarMenuBlueprintsModels::RenderPlate_Ex(int nModel) {
  // A model with no data struct draws nothing past the base plate and reports failure.
  if (!HD_GetDataStructFromModel(nModel)) return false;
  const Table& t = GetTable();
  const bool bHouses = t.nType == BARMENU_BLUEPRINTSHOUSES;
  char sKey[64], sText[256], sUpper[65], sName[61];
  // A null name becomes empty; sName holds at most 60 characters, so sUpper always fits the copy.
  snprintf(sName, sizeof(sName), "%s", HD_GetNameForModel(nModel) ? HD_GetNameForModel(nModel) : "");
  snprintf(sUpper, sizeof(sUpper), "%s", sName);
  BarMenu_Upper(sUpper);
  Key("10", sKey, sizeof(sKey));
  zifsprintf(sText, sKey, static_cast<const char*>(sUpper));
  DrawHeaderText(sText);
  ModelPicture(this, nModel);

  int nPrice = 0, nSeconds = 0;
  // If the cost lookup fails, the header and picture are already drawn but no line items are.
  if (!g_Player.GetCostForBlueprint(nModel, nPrice, nSeconds)) return false;
  const int nValue = HD_GetValueForModel(nullptr, nModel);
  // The cost line item is shown as met only when the player's money covers the price.
  const bool bAffordable = g_Player.GetMoney() >= nPrice;
  // Houses get three line items (rent, value, cost); the other categories get two (value under the
  // prefix's key 13, then cost).
  if (bHouses) {
    DrawLineItemZif_Money(1, "ZPS_BLUEPRINTS_14", HD_GetRentForModel(nullptr, nModel, 0));
    DrawLineItemZif_Money(2, "ZPS_BLUEPRINTS_15", nValue);
    DrawLineItem_Cost(3, nPrice, bAffordable);
  } else {
    Key("13", sKey, sizeof(sKey));
    DrawLineItemZif_Money(1, sKey, nValue);
    DrawLineItem_Cost(2, nPrice, bAffordable);
  }

  const bool bLocked = IsBarMenuButtonLocked(kFirstModelID + nModel);
  // The order decides the text: owned first, then buyable and unlocked, then locked, else not
  // obtainable. So an owned, locked model shows key 4.
  if (g_Player.IsBlueprintOwned(nModel)) {
    Key("4", sKey, sizeof(sKey));
    zifstrcpy(sText, sKey);
  } else if (g_Player.CanGetBlueprint(nModel) && !bLocked) {
    Key("5", sKey, sizeof(sKey));
    zifsprintf(sText, sKey, static_cast<const char*>(sName));
  } else if (bLocked) {
    Key("6", sKey, sizeof(sKey));
    zifstrcpy(sText, sKey);
  } else {
    Key("7", sKey, sizeof(sKey));
    zifsprintf(sText, sKey, static_cast<const char*>(sName));
  }
  DrawButtonText(sText);
  return true;
}

const CBarMenuBlueprintsModels::Table& CBarMenuBlueprintsHouses::GetTable() const {
  // Built once on first call and shared by every instance of this menu.
  static const Table t = {BARMENU_BLUEPRINTSHOUSES, "GAME_BAR_MENUS_BLUEPRINTSHOUSES", 6, kHouseModelRow, kHouseNames,
                          7, 82, 400, 0, "ZPS_BLUEPRINTS_", "ZPS_BLUEPRINTS_23", HOUSE_MODEL_1BR};
  return t;
}

const CBarMenuBlueprintsModels::Table& CBarMenuBlueprintsParks::GetTable() const {
  static const Table t = {BARMENU_BLUEPRINTSPARKS, "GAME_BAR_MENUS_BLUEPRINTSPARKS", 4, kParkModelRow, kParkNames,
                          5, 89, 400, 0, "ZPS_BLUEPRINTS_PARKS_", "ZPS_BLUEPRINTS_PARKS_1", HOUSE_MODEL_KIDPARK};
  return t;
}

const CBarMenuBlueprintsModels::Table& CBarMenuBlueprintsShops::GetTable() const {
  static const Table t = {BARMENU_BLUEPRINTSSHOPS, "GAME_BAR_MENUS_BLUEPRINTSSHOPS", 4, kShopModelRow, kShopNames,
                          5, 84, 400, 0, "ZPS_BLUEPRINTS_SHOPS_", "ZPS_BLUEPRINTS_SHOPS_1", HOUSE_MODEL_COFFEE};
  return t;
}

const CBarMenuBlueprintsModels::Table& CBarMenuBlueprintsAdvanced::GetTable() const {
  static const Table t = {BARMENU_BLUEPRINTSADVANCED,
                          "GAME_BAR_MENUS_BLUEPRINTSADVANCED",
                          5,
                          kBuildingModelRow,
                          kBuildingNames,
                          6,
                          94,
                          432,
                          -6,
                          "ZPS_BLUEPRINTS_ADVANCED_",
                          "ZPS_BLUEPRINTS_ADVANCED_1",
                          HOUSE_MODEL_BANK};
  return t;
}
