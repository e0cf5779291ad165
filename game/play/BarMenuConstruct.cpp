/*
 * Runs the construction menus shown for an empty lot. The building, park and shop menus share
 * CBarMenuConstruct, driven by a BarConstructKind table of models, button images, ids, layout and
 * text keys. The house menu reuses that table with fixed positions, and a second house menu writes
 * its plate text itself. A button's id minus the table's offset gives its model, and GetNeeds
 * collects what the plot and the player lack for it. That record drives the plate's lines, the
 * button text and the foreman's topic. A model click starts the job and switches to the job menu;
 * Back returns to the plot menu.
 */
#include "game/play/BarMenuConstruct.h"

#include <cstdio>
#include <string>

#include "engine/core/Trov.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/play/BarRadiusLinks.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"

namespace {

// Each kind's arrays are indexed together by i: model, button image and, where given, id. They
// therefore keep the same order and the kind's model count.
const int kBuildingModels[] = {HOUSE_MODEL_WORKSHOP, HOUSE_MODEL_RECYCLING, HOUSE_MODEL_GARDEN, HOUSE_MODEL_REFINERY,
                               HOUSE_MODEL_BUSINESS};
const char* const kBuildingButtons[] = {"WORKSHOP", "RECYCLING", "GARDEN", "REFINERY", "BUSINESS"};
// The model is the id minus nModelFromID: 3213 - 3194 = 19 for buildings, 3501 - 3478 = 23 for the
// first park, 3601 - 3574 = 27 for the first shop, 3061 - 3060 = 1 for houses. Only buildings list
// explicit ids; the other kinds number theirs from nMinID.
const int kBuildingIDs[] = {3202, 3213, 3214, 3215, 3216};
const int kParkModels[] = {HOUSE_MODEL_KIDPARK, HOUSE_MODEL_PICNICPARK, HOUSE_MODEL_ZENPARK, HOUSE_MODEL_FORMALPARK};
const char* const kParkButtons[] = {"KIDPARK", "PICNICPARK", "ZENPARK", "FORMALPARK"};
const int kShopModels[] = {HOUSE_MODEL_COFFEE, HOUSE_MODEL_FLORIST, HOUSE_MODEL_BOOKSTORE, HOUSE_MODEL_CAFE};
const char* const kShopButtons[] = {"COFFEE", "FLORIST", "BOOKSTORE", "CAFE"};
const int kHouseModels[] = {1, 2, 3, 4, 5, 6};
const char* const kHouseButtons[] = {"BUNGALOW", "FARMHOUSE", "TOWNHOME", "MODERN", "VILLA", "PALACE"};

// Five slots 94 apart on 595; Back one slot on, 6 to the left.
const BarConstructKind kBuildings = {5, kBuildingModels, kBuildingButtons, 3201, 3216, kBuildingIDs, 3194, 407, 94, -6,
                                     true, "ZPS_CONSTRUCT_BUILDING_16", "ZPS_CONSTRUCT_BUILDING_11",
                                     "ZPS_CONSTRUCT_BUILDING_10", "ZPS_CONSTRUCT_BUILDING_14",
                                     "ZPS_CONSTRUCT_BUILDING_13", "ZPS_CONSTRUCT_BUILDING_1",
                                     "ZPS_CONSTRUCT_BUILDING_15", "ZPS_CONSTRUCT_BUILDING_9",
                                     "Worker_CantConstructBuilding"};
// Five slots 89 apart on 637.
const BarConstructKind kParks = {4, kParkModels, kParkButtons, 3501, 3504, nullptr, 3478, 459, 89, 0, true,
                                 "ZPS_CONSTRUCT_PARK_16", "ZPS_CONSTRUCT_PARK_11", "ZPS_CONSTRUCT_PARK_10",
                                 "ZPS_CONSTRUCT_PARK_14", "ZPS_CONSTRUCT_BUILDING_13", "ZPS_CONSTRUCT_PARK_1",
                                 "ZPS_CONSTRUCT_BUILDING_15", "ZPS_CONSTRUCT_BUILDING_9", "Worker_CantConstructPark"};
// Five slots 84 apart on 637.
const BarConstructKind kShops = {4, kShopModels, kShopButtons, 3601, 3604, nullptr, 3574, 469, 84, 0, true,
                                 "ZPS_CONSTRUCT_SHOP_16", "ZPS_CONSTRUCT_SHOP_11", "ZPS_CONSTRUCT_SHOP_10",
                                 "ZPS_CONSTRUCT_SHOP_14", "ZPS_CONSTRUCT_BUILDING_13", "ZPS_CONSTRUCT_SHOP_1",
                                 "ZPS_CONSTRUCT_BUILDING_15", "ZPS_CONSTRUCT_BUILDING_9", "Worker_CantConstructShop"};
// Six fixed buttons 84 apart from 400, Back at the seventh slot.
const BarConstructKind kHouses = {6, kHouseModels, kHouseButtons, 3061, 3066, nullptr, 3060, 400, 84, 0, false,
                                  "ZPS_CONSTRUCT_HOUSE_19", "ZPS_CONSTRUCT_HOUSE_11", "ZPS_CONSTRUCT_HOUSE_10",
                                  "ZPS_CONSTRUCT_HOUSE_15", "ZPS_CONSTRUCT_HOUSE_14", "ZPS_CONSTRUCT_HOUSE_1",
                                  "ZPS_CONSTRUCT_HOUSE_17", "ZPS_CONSTRUCT_HOUSE_9", "Worker_CantConstructHouse"};

// The radius preview, when the radius is part of the program.
CBarRadiusLinks* Radius() {
  // The trace is logged once per run, since the flag stays set after the first miss.
  static bool s_bLogged = false;
  if (!g_pBarRadiusLinks && !s_bLogged) {
    s_bLogged = true;
    Utils_LogTrace("The appeal radius is not part of this build\n");
  }
  // May be null; each caller here checks before use.
  return g_pBarRadiusLinks;
}

void RadiusOff() {
  if (CBarRadiusLinks* p = Radius()) p->Deactivate();
}

// What stands between the player and the construction of a model.
struct Needs {
  bool bOk = false;  // resources known
  int nWorkers = 0, nMaterials = 0;
  bool bCan = false, bWorkersShort = false, bMaterialsShort = false, bNoBlueprint = false;
  bool bPrimeRequired = false, bPrimeMissing = false;
};

// With no plot, or when the plot reports no resources, the record comes back with bOk false and
// every flag false. Callers therefore check bOk first.
Needs GetNeeds(CMapPlot* pPlot, int nModel) {
  Needs n;
  int nSeconds = 0;
  if (!pPlot || !pPlot->GetConstructJobResources(nModel, n.nWorkers, n.nMaterials, nSeconds)) return n;
  n.bOk = true;
  // bCan is the plot's own answer and may be false even when none of the shortages below holds;
  // the text functions then fall to their catch-all key.
  n.bCan = pPlot->CanStartConstructJob(nModel);
  n.bWorkersShort = g_Player.GetNumAvailableWorkers() < n.nWorkers;
  n.bMaterialsShort = g_Player.GetMaterials() < n.nMaterials;
  n.bNoBlueprint = !g_Player.IsBlueprintOwned(nModel);
  n.bPrimeRequired = CBarMenuBase::IsPrimeLotRequiredForModel(nModel);
  // The prime lot counts as missing only for a model that requires one, on a plot that is not
  // prime.
  n.bPrimeMissing = n.bPrimeRequired && !pPlot->IsPrime();
  return n;
}

// The model's name as a format argument, at most nMax characters.
void ModelName(char* s, size_t nSize, int nModel) {
  const char* sName = HD_GetNameForModel(nModel);
  // A model without a name yields an empty string.
  snprintf(s, nSize, "%s", sName ? sName : "");
}

}  // namespace

bool BarMenu_StartConstruction(int nModel) {
  CMapPlot* pPlot = CBarMenuBase::GetSelectedPlot();
  // A start result of zero or less counts as failure, and the current menu stays.
  if (!pPlot || pPlot->StartConstructJob(nModel) <= 0) return false;
  // At once: the job menu replaces this menu inside its own command.
  g_Bar.SetMenu(BARMENU_JOBINPROGRESS, false);
  return true;
}

// --- the building, park and shop menus ----------------------------------------

CBarMenuConstructBuilding::CBarMenuConstructBuilding() : CBarMenuConstruct(kBuildings) {}
CBarMenuConstructPark::CBarMenuConstructPark() : CBarMenuConstruct(kParks) {}
CBarMenuConstructShop::CBarMenuConstructShop() : CBarMenuConstruct(kShops) {}

int CBarMenuConstruct::GetModelForID(int nID) const {
  // Ids outside nMinID..nMaxID give 0, which every caller treats as not a model.
  return nID >= m_Kind.nMinID && nID <= m_Kind.nMaxID ? nID - m_Kind.nModelFromID : 0;
}

bool CBarMenuConstruct::AddGuiButtons() {
  RemoveGuiButtons();
  if (!GetSelectedPlot() || !GetSelectedHouse() || !GetGuiMgr()) return false;
  CMapPlot* pPlot = GetSelectedPlot();
  int x = m_Kind.nFirstX;
  for (int i = 0; i < m_Kind.nNumModels; i++) {
    const int nModel = m_Kind.aryModels[i];
    // A model unavailable on this level is skipped without advancing x, so later buttons and Back
    // close the gap. With all four parks shown, they sit at 459, 548, 637 and 726, and Back at
    // 815.
    if (!IsBlueprintAvailableOnLevel(nModel)) continue;
    char sSet[64];
    snprintf(sSet, sizeof(sSet), "GAME_BAR_BUTTONS_%s", m_Kind.aryButtons[i]);
    const int nID = m_Kind.aryIDs ? m_Kind.aryIDs[i] : m_Kind.nMinID + i;
    AddGuiButton(nID, x, BARMENU_BUTTON_Y, sSet, !pPlot->CanStartConstructJob(nModel), false, BARMENU_BUTTON_WIDEN);
    x += m_Kind.nPitch;
  }
  // Back goes one pitch past the last shown button, plus nBackShift. With all five buildings shown
  // that is 407 + 5 * 94 - 6 = 871.
  AddGuiButton(BARCONSTRUCT_BACK, x + m_Kind.nBackShift, BARMENU_BUTTON_Y, "GAME_BAR_BUTTONS_BACK", false, false,
               BARMENU_BUTTON_WIDEN);
  return true;
}

void CBarMenuConstruct::RemoveGuiButtons() {
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pGui) return;
  // Removes every id the table could add, shown or skipped, so skipped models need no tracking.
  for (int i = 0; i < m_Kind.nNumModels; i++) pGui->RemoveControl(m_Kind.aryIDs ? m_Kind.aryIDs[i] : m_Kind.nMinID + i);
  pGui->RemoveControl(BARCONSTRUCT_BACK);
}

bool CBarMenuConstruct::OnCommand(int nID) {
  if (!GetSelectedPlot()) return false;
  // The radius preview is switched off before any command is handled.
  RadiusOff();
  if (const int nModel = GetModelForID(nID)) {
    // The start's result is ignored; the click counts as handled either way.
    BarMenu_StartConstruction(nModel);
    return true;
  }
  if (nID == BARCONSTRUCT_BACK) {
    g_Bar.SetMenu(BARMENU_PLOT, true);
    return true;
  }
  return false;
}

bool CBarMenuConstruct::OnButtonHoverChange(int nID) {
  // The plate is redrawn for the new hover before the radius preview is updated.
  Draw();
  // Every id above the first model command is taken for a model (Back comes
  // out as a model without appeal).
  const int nModel = nID >= m_Kind.nMinID ? nID - m_Kind.nModelFromID : 0;
  const int nAppeal = nModel ? CMapMgr::GetAppealForModel(nModel) : 0;
  CMapPlot* pPlot = GetSelectedPlot();
  // The radius is shown only for a model with nonzero appeal while a plot is selected; in every
  // other case it is switched off.
  if (nAppeal != 0 && pPlot) {
    if (CBarRadiusLinks* p = Radius()) {
      p->ActivateCenterPlot(pPlot, BARRADIUS_PLACEMENT);
      p->SetHoverModel(nModel);
    }
  } else {
    RadiusOff();
  }
  return true;
}

// What the foreman says when a model cannot be built: what is short, in
// the topic for that shortage ("Worker_CantConstruct_" and the missing
// things), or the menu's own topic when all three are short (its words name
// the blueprint, the workers and the materials) or nothing the plate shows
// is short.
std::string CBarMenuConstruct::GetCantTopic(int nModel, const char* sKindTopic) {
  const Needs n = GetNeeds(GetSelectedPlot(), nModel);
  if (!n.bOk || n.bCan) return sKindTopic;
  // A missing prime lot outranks every other shortage.
  if (n.bPrimeMissing) return "Worker_CantConstruct_PrimeLot";
  if (n.bNoBlueprint && n.bWorkersShort && n.bMaterialsShort) return sKindTopic;
  // Example: blueprint owned, with workers and materials short, gives
  // Worker_CantConstruct_WorkersMaterials; only materials short gives
  // Worker_CantConstruct_Materials.
  std::string s = "Worker_CantConstruct_";
  if (n.bNoBlueprint) s += "Blueprint";
  if (n.bWorkersShort) s += "Workers";
  if (n.bMaterialsShort) s += "Materials";
  return n.bNoBlueprint || n.bWorkersShort || n.bMaterialsShort ? s : std::string(sKindTopic);
}

bool CBarMenuConstruct::OnDisabledButtonClick(int nID) {
  // While a tutorial runs, the click is swallowed without a remark.
  if (BarMenu_IsTutorialRunning()) return true;
  const int nModel = GetModelForID(nID);
  // An id outside the model range uses the menu's own topic directly.
  const std::string sTopic = nModel ? GetCantTopic(nModel, m_Kind.sCantTopic) : std::string(m_Kind.sCantTopic);
  // A language without the shortage's own words says the menu's.
  if (!BarMenu_WorkerTrySay(sTopic.c_str()) && sTopic != m_Kind.sCantTopic) BarMenu_WorkerSay(m_Kind.sCantTopic);
  return true;
}

bool CBarMenuConstruct::DrawHeaderText(int nModel) {
  // Two sentinel values pick fixed headers. Any other number needs house data, or nothing is
  // drawn.
  if (nModel == BARCONSTRUCT_HEADER_BACK) return DrawHeaderTextZif(m_Kind.sHeaderBack);
  if (nModel == HOUSE_MODEL_LOT) return DrawHeaderTextZif(m_Kind.sHeaderNone);
  if (!HD_GetDataStructFromModel(nModel)) return false;
  char sName[64], sText[256];
  ModelName(sName, sizeof(sName), nModel);
  BarMenu_Upper(sName);
  // The upper-cased name is the format argument of the kind's model header.
  zifsprintf(sText, m_Kind.sHeaderModel, (const char*)sName);
  return DrawHeaderText(sText);
}

bool CBarMenuConstruct::DrawPicture(int nModel) {
  CHouse* pHouse = GetSelectedHouse();
  // The owner of the lot's current house is passed with the picture. With no selected house,
  // nothing is drawn.
  return pHouse && BarMenu_DrawModelPicture(*this, nModel, pHouse->GetOwner(), false);
}

const char* CBarMenuConstruct::GetModelTextKey(int nModel, bool bHouseTexts) {
  const Needs n = GetNeeds(GetSelectedPlot(), nModel);
  if (!n.bOk) return nullptr;
  // The house texts never look at the prime lot; the other kinds check it right after bCan. For a
  // building with the blueprint owned, workers short alone gives ZPS_CONSTRUCT_BUILDING_6, while
  // workers and materials short together give _5.
  const bool bBoth = n.bWorkersShort && n.bMaterialsShort;
  if (bHouseTexts) {
    if (n.bCan) return "ZPS_CONSTRUCT_HOUSE_2";
    if (n.bNoBlueprint) return "ZPS_CONSTRUCT_HOUSE_3";
    if (bBoth) return "ZPS_CONSTRUCT_HOUSE_4";
    if (n.bWorkersShort) return "ZPS_CONSTRUCT_HOUSE_5";
    if (n.bMaterialsShort) return "ZPS_CONSTRUCT_HOUSE_6";
    // Catch-all for when bCan is false yet nothing the plate shows is short.
    return "ZPS_CONSTRUCT_HOUSE_7";
  }
  if (n.bCan) return "ZPS_CONSTRUCT_BUILDING_2";
  if (n.bPrimeMissing) return "ZPS_CONSTRUCT_BUILDING_3";
  if (n.bNoBlueprint) return "ZPS_CONSTRUCT_BUILDING_4";
  if (bBoth) return "ZPS_CONSTRUCT_BUILDING_5";
  if (n.bWorkersShort) return "ZPS_CONSTRUCT_BUILDING_6";
  if (n.bMaterialsShort) return "ZPS_CONSTRUCT_BUILDING_7";
  return "ZPS_CONSTRUCT_BUILDING_8";
}

bool CBarMenuConstruct::RenderPlate_Ex(int nModel) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !HD_GetDataStructFromModel(nModel)) return false;
  DrawHeaderText(nModel);
  DrawPicture(nModel);
  const Needs n = GetNeeds(pPlot, nModel);
  if (!n.bOk) return false;
  DrawLineItemZif_Money(1, m_Kind.sValueLine, HD_GetValueForModel(pPlot, nModel));
  DrawLineItem_Workers(2, n.nWorkers, !n.bWorkersShort);
  DrawLineItem_Materials(3, n.nMaterials, !n.bMaterialsShort);
  DrawLineItem_Blueprint(4, 1, !n.bNoBlueprint);
  if (n.bPrimeRequired) DrawLineItem_Prime(5, 1, !n.bPrimeMissing);
  char sName[60];
  ModelName(sName, sizeof(sName), nModel);
  // The button text key is formatted with the model name, so each model's plate names it.
  return BarMenu_DrawButtonTextZif(*this, GetModelTextKey(nModel, false), (const char*)sName);
}

bool CBarMenuConstruct::RenderPlate_Default() {
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  DrawHeaderText(HOUSE_MODEL_LOT);
  DrawPicture(HOUSE_MODEL_LOT);
  DrawLineItemZif_Money(1, m_Kind.sDefaultLine, pHouse->GetValue(0));
  return BarMenu_DrawButtonTextZif(*this, m_Kind.sDefaultText);
}

bool CBarMenuConstruct::RenderPlate_Back() {
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  DrawHeaderText(BARCONSTRUCT_HEADER_BACK);
  DrawPicture(HOUSE_MODEL_LOT);
  DrawLineItemZif_Money(1, m_Kind.sBackLine, pHouse->GetValue(0));
  return BarMenu_DrawButtonTextZif(*this, m_Kind.sBackText);
}

bool CBarMenuConstruct::RenderPlate() {
  BarMenu_BeginPlotPlate(*this);
  // The hovered id picks the plate: a model, Back, or anything else, including no hover, for the
  // default.
  const int nID = GetMouseID();
  if (const int nModel = GetModelForID(nID)) return RenderPlate_Ex(nModel);
  if (nID == BARCONSTRUCT_BACK) return RenderPlate_Back();
  return RenderPlate_Default();
}

// --- the house menu -----------------------------------------------------------

CBarMenuConstructHouse::CBarMenuConstructHouse() : CBarMenuConstruct(kHouses) {}

bool CBarMenuConstructHouse::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !GetSelectedHouse() || !GetGuiMgr()) return false;
  for (int i = 0; i < m_Kind.nNumModels; i++) {
    char sSet[64];
    snprintf(sSet, sizeof(sSet), "GAME_BAR_BUTTONS_%s", m_Kind.aryButtons[i]);
    // Houses skip the level-availability check and use fixed slots: button i sits at 400 + i * 84,
    // so the six run from 400 to 820.
    AddGuiButton(m_Kind.nMinID + i, m_Kind.nFirstX + i * m_Kind.nPitch, BARMENU_BUTTON_Y, sSet,
                 !pPlot->CanStartConstructJob(m_Kind.aryModels[i]), false, BARMENU_BUTTON_WIDEN);
  }
  // Back sits at 400 + 6 * 84 = 904 and is left out on tutorial levels.
  if (!g_LevelMgr.IsTutorialLevel())
    AddGuiButton(BARCONSTRUCT_BACK, m_Kind.nFirstX + m_Kind.nNumModels * m_Kind.nPitch, BARMENU_BUTTON_Y,
                 "GAME_BAR_BUTTONS_BACK", false, false, BARMENU_BUTTON_WIDEN);
  return true;
}

void CBarMenuConstructHouse::RemoveGuiButtons() {
  // Also removes the More id, which this menu's RenderPlate and OnCommand still handle.
  BarMenu_RemoveControls({3061, 3062, 3063, 3064, 3065, 3066, BARCONSTRUCT_MORE, BARCONSTRUCT_BACK});
}

bool CBarMenuConstructHouse::OnCommand(int nID) {
  if (!GetSelectedPlot()) return false;
  // Unlike the base command, this leaves the radius preview untouched.
  if (const int nModel = GetModelForID(nID)) {
    BarMenu_StartConstruction(nModel);
    return true;
  }
  if (nID == BARCONSTRUCT_BACK || nID == BARCONSTRUCT_MORE) {
    g_Bar.SetMenu(nID == BARCONSTRUCT_BACK ? BARMENU_PLOT : BARMENU_CONSTRUCTHOUSEMORE, true);
    return true;
  }
  return false;
}

bool CBarMenuConstructHouse::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuConstructHouse::DrawFooterText(int nModel) {
  const HouseData_struct* pData = HD_GetDataStructFromModel(nModel);
  if (!pData) return false;
  char sValue[64], sRent[64], sText[256];
  Utils_FormatMoneyString(sValue, pData->nValue[0]);
  // The lot footer shows its value only; a model adds its rent. Both figures come from entry 0 of
  // the model's data.
  if (nModel == HOUSE_MODEL_LOT) {
    zifsprintf(sText, "ZPS_CONSTRUCT_HOUSE_12", (const char*)sValue);
  } else {
    Utils_FormatMoneyString(sRent, pData->nRent[0]);
    zifsprintf(sText, "ZPS_CONSTRUCT_HOUSE_13", (const char*)sValue, (const char*)sRent);
  }
  return DrawFooterText(sText, false);
}

bool CBarMenuConstructHouse::RenderPlate_More() {
  DrawHeaderTextZif("ZPS_CONSTRUCT_HOUSE_18");
  DrawFooterText(HOUSE_MODEL_LOT);
  DrawPicture(HOUSE_MODEL_LOT);
  char sBody[405];
  zifstrcpy(sBody, "ZPS_CONSTRUCT_HOUSE_8");
  return DrawBodyText(sBody);
}

bool CBarMenuConstructHouse::RenderPlate_Ex(int nModel) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !HD_GetDataStructFromModel(nModel)) return false;
  DrawHeaderText(nModel);
  DrawPicture(nModel);
  const Needs n = GetNeeds(pPlot, nModel);
  if (!n.bOk) return false;
  DrawLineItemZif_Money(1, "ZPS_CONSTRUCT_HOUSE_15", HD_GetRentForModel(pPlot, nModel, 0));
  DrawLineItemZif_Money(2, "ZPS_CONSTRUCT_HOUSE_16", HD_GetValueForModel(pPlot, nModel));
  DrawLineItem_Workers(3, n.nWorkers, !n.bWorkersShort);
  DrawLineItem_Materials(4, n.nMaterials, !n.bMaterialsShort);
  DrawLineItem_Blueprint(5, 1, !n.bNoBlueprint);
  char sName[60];
  ModelName(sName, sizeof(sName), nModel);
  return BarMenu_DrawButtonTextZif(*this, GetModelTextKey(nModel, true), (const char*)sName);
}

bool CBarMenuConstructHouse::RenderPlate() {
  // Only a hover on More gets its own plate; every other id follows the base dispatch.
  if (GetMouseID() != BARCONSTRUCT_MORE) return CBarMenuConstruct::RenderPlate();
  BarMenu_BeginPlotPlate(*this);
  return RenderPlate_More();
}

// --- the "more houses" menu ---------------------------------------------------

bool CBarMenuConstructHouseMore::AddGuiButtons() {
  RemoveGuiButtons();
  CMapPlot* pPlot = GetSelectedPlot();
  CZepGuiMgr* pGui = GetGuiMgr();
  if (!pPlot || !GetSelectedHouse() || !pGui || !g_Trov.IsValid()) return false;
  // Models 5 and 6 take ids 3065 and 3066, in line with the id minus 3060 rule.
  AddGuiButton(3065, 428, BARMENU_BUTTON_Y, "GAME_BAR_BUTTONS_VICTORIAN", !pPlot->CanStartConstructJob(5), false, 0);
  AddGuiButton(3066, 498, BARMENU_BUTTON_Y, "GAME_BAR_BUTTONS_PALACE", !pPlot->CanStartConstructJob(6), false, 0);
  // Back is a plain sprite button of the GUI manager's own.
  CZepGuiTrov32SpriteButtonCtrl* pBack = new CZepGuiTrov32SpriteButtonCtrl();
  // When Init or AddControl fails, the button is deleted here; on success this code keeps no
  // pointer to it.
  if (!pBack->Init(BARCONSTRUCT_BACK, 568, BARMENU_BUTTON_Y, 10, BARCONSTRUCT_BACK, &g_Trov, "GAME_BAR_BUTTONS_BACK",
                   128) ||
      !pGui->AddControl(pBack, true))
    delete pBack;
  // Reports success even when a button could not be added.
  return true;
}

void CBarMenuConstructHouseMore::RemoveGuiButtons() { BarMenu_RemoveControls({3065, 3066, BARCONSTRUCT_BACK}); }

bool CBarMenuConstructHouseMore::OnCommand(int nID) {
  // Any id from 3061 to 3066 starts model id - 3060; for example, 3066 builds model 6.
  if (nID >= 3061 && nID <= 3066) {
    BarMenu_StartConstruction(nID - 3060);
    return true;
  }
  if (nID == BARCONSTRUCT_BACK) {
    g_Bar.SetMenu(BARMENU_PLOT, true);
    return true;
  }
  return false;
}

bool CBarMenuConstructHouseMore::OnButtonHoverChange(int) {
  Draw();
  return true;
}

bool CBarMenuConstructHouseMore::DrawHeaderText(int nModel) {
  if (nModel == BARCONSTRUCT_HEADER_MORE) return DrawHeaderTextZif("ZPS_CONSTRUCT_HOUSE_18");
  if (nModel == BARCONSTRUCT_HEADER_BACK) return DrawHeaderTextZif("ZPS_CONSTRUCT_HOUSE_20");
  if (nModel == HOUSE_MODEL_LOT) return DrawHeaderText("CONSTRUCT HOUSE");
  char sName[64], sText[128];
  ModelName(sName, sizeof(sName), nModel);
  BarMenu_Upper(sName);
  // The header reads "CONSTRUCT HOUSE: " followed by the upper-cased name, cut to fit 128
  // characters.
  snprintf(sText, sizeof(sText), "CONSTRUCT HOUSE: %s", sName);
  return DrawHeaderText(sText);
}

bool CBarMenuConstructHouseMore::DrawFooterText(int nModel) {
  const HouseData_struct* pData = HD_GetDataStructFromModel(nModel);
  if (!pData) return false;
  char sValue[64], sRent[64], sText[160];
  Utils_FormatMoneyString(sValue, pData->nValue[0]);
  Utils_FormatMoneyString(sRent, pData->nRent[0]);
  // The lot footer shows only the value; a model adds its rent on a second line.
  if (nModel == HOUSE_MODEL_LOT)
    snprintf(sText, sizeof(sText), "Value: %s", sValue);
  else
    snprintf(sText, sizeof(sText), "Value: %s\nRent: %s", sValue, sRent);
  return DrawFooterText(sText, false);
}

bool CBarMenuConstructHouseMore::RenderPlate_Ex(int nModel) {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !HD_GetDataStructFromModel(nModel)) return false;
  DrawHeaderText(nModel);
  DrawFooterText(nModel);
  const Needs n = GetNeeds(pPlot, nModel);
  if (!n.bOk) return false;
  char sName[60], sMaterials[64], sBody[512];
  ModelName(sName, sizeof(sName), nModel);
  Utils_FormatNumberStringWithCommas(sMaterials, n.nMaterials);
  const char* sWorkersMark = n.bWorkersShort ? " (!)" : "";
  const char* sMaterialsMark = n.bMaterialsShort ? " (!)" : "";
  const char* sLead;
  // Each lead holds one %s for the model name and is used as the snprintf format below.
  if (n.bCan)
    sLead = "Click to start construction of the %s.";
  else if (n.bNoBlueprint) {
    // A missing blueprint ends early with its own body and no workers or materials lines.
    snprintf(sBody, sizeof(sBody),
             "You can't construct the %s because you don't have the blueprint for it.\n\nREQUIREMENTS\nBlueprint (!)",
             sName);
    return DrawBodyText(sBody);
  } else if (n.bWorkersShort && n.bMaterialsShort)
    sLead = "You can't construct the %s because you don't have enough resources.";
  else if (n.bWorkersShort)
    sLead = "You can't construct the %s because you don't have enough available workers.";
  else if (n.bMaterialsShort)
    sLead = "You can't construct the %s because you don't have enough materials.";
  else
    sLead = "You can't construct the %s at this time.";
  char sFirst[200];
  snprintf(sFirst, sizeof(sFirst), sLead, sName);
  // A " (!)" follows each requirement that is short, so the player sees which need failed.
  snprintf(sBody, sizeof(sBody), "%s\n\nREQUIREMENTS\nWorkers: %i%s\nMaterials: %s%s", sFirst, n.nWorkers,
           sWorkersMark, sMaterials, sMaterialsMark);
  return DrawBodyText(sBody);
}

bool CBarMenuConstructHouseMore::RenderPlate() {
  // The base plate is drawn first; this method then adds the picture, footer, header and body.
  CBarMenuBase::RenderPlate();
  CHouse* pHouse = GetSelectedHouse();
  if (!pHouse) return false;
  const int nID = GetMouseID();
  // Hovering a model button shows that model's picture and plate; anything else shows the lot's
  // picture.
  if (nID == 3065 || nID == 3066) {
    BarMenu_DrawModelPicture(*this, nID - 3060, pHouse->GetOwner(), false);
    return RenderPlate_Ex(nID - 3060);
  }
  BarMenu_DrawModelPicture(*this, HOUSE_MODEL_LOT, pHouse->GetOwner(), false);
  DrawFooterText(HOUSE_MODEL_LOT);
  if (nID == BARCONSTRUCT_BACK) {
    DrawHeaderText(BARCONSTRUCT_HEADER_BACK);
    return DrawBodyText("Click to go back to the previous menu.");
  }
  DrawHeaderText(HOUSE_MODEL_LOT);
  return DrawBodyText("Select a house to construct on this lot by clicking a button on the right.");
}
