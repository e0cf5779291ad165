/*
 * Holds the bar menus for work in progress: money and goals, the three timed purchases (workers,
 * materials, blueprints), and a job running on the selected plot. It also holds the per-frame
 * logic functions that drive their meter sprites. AddSprites creates a meter sprite bound to a
 * named logic and stores the record the meter follows in that logic's m_pUser1. Each frame the
 * logic reads the record's percent complete and clips the sprite to it. The purchase and job menus
 * also watch their record in Update and switch the bar to another menu once the work ends.
 */
#include "game/play/BarMenuProgress.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuPlotCommon.h"
#include "game/sim/BarSounds.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/font/ZepText.h"

namespace {

const int kMeterDepth = 100;
const DWORD kStateFirst = 0;
// The logics below move state 0 to this state on their first step and do their work only in it.
const DWORD kStateShowing = 15;
// Game-time units the tab flash stays up.
const DWORD kFlashLength = 50;
const BYTE kFlashAlpha = 128;
const int kWhite = 0xFFFFFF;

// Null for a null object, or for a dynamic that is not a sprite.
CSprite* AsSprite(CDynamic* pObj) { return pObj ? dynamic_cast<CSprite*>(pObj) : nullptr; }

// Clips the sprite to the fill of its image at the percent.
void ClipMeter(CSprite* pSprite, CImage* pImage, float fPercent) {
  // Example: an image 200 wide on a sprite at x 635 with a fill of 100 gives a right edge of 635 -
  // 100 + 100 = 635.
  const int nWidth = pImage->GetWidth();
  pSprite->SetClipRect(0, 0, pSprite->GetX() - nWidth / 2 + BarMenu_GetMeterFill(nWidth, fPercent), 768);
}

// Adds a meter sprite following pRecord. It starts empty: its logic fills
// it once the work it follows runs.
bool AddMeter(DWORD dwID, int x, int y, const char* sLogic, const char* sSet, void* pRecord) {
  // Fails without adding anything when the game world is not valid or the sprite cannot be
  // created.
  if (!g_Trov.IsValid()) return false;
  CSprite* pSprite = g_Trov.GetDynamicMgr()->AddSprite(dwID, x, y, kMeterDepth, sLogic, 0);
  if (!pSprite) return false;
  CLogic* pLogic = pSprite->GetLogic();
  // A sprite without its logic would never be clipped, so it is removed again.
  if (!pLogic) {
    pSprite->Remove();
    return false;
  }
  if (sSet) pSprite->SetImage(sSet, 1);
  // The right edge starts one pixel left of the image's left side, so nothing shows until the
  // logic clips it.
  if (CImage* pImage = pSprite->GetImage()) pSprite->SetClipRect(0, 0, x - pImage->GetWidth() / 2 - 1, 768);
  // The logic casts this back to a fixed type: BarMenuResGetMeterLogic expects a CPlrResGet and
  // the job logics expect a CMapPlot. The record must match the logic name.
  pLogic->m_pUser1 = pRecord;
  return true;
}

// The text of the key formatted with a name in capitals.
template <size_t N>
void FormatWithUpperName(char (&sOut)[N], const char* sKey, const char* sName, int nMaxName) {
  char sUpper[65];
  // Copies at most nMaxName characters of the name, and never more than 64; a null name gives an
  // empty one.
  snprintf(sUpper, sizeof(sUpper), "%.*s", nMaxName, sName ? sName : "");
  BarMenu_Upper(sUpper);
  zifsprintf(sOut, sKey, static_cast<const char*>(sUpper));
}

// What the two job meters share once their state-0 step is done: nothing
// while no job runs (bHideIdle hides the sprite then), else shown, hidden
// again while keep-hidden is set, and clipped by the job's progress.
int StepJobMeter(CSprite* pSprite, CLogic* pLogic, bool bHideIdle) {
  // Only called after the logic has checked that m_pUser1 is non-null.
  CMapPlot* pPlot = static_cast<CMapPlot*>(pLogic->m_pUser1);
  // With bHideIdle false, an idle job leaves the sprite's visibility as it was.
  if (!pPlot->IsJobInProgress()) {
    if (bHideIdle) pSprite->SetDrawFlag(VISUAL_HIDDEN);
    return 1;
  }
  CImage* pImage = pSprite->GetImage();
  if (!pImage) return 1;
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  // The keep-hidden variable overrides the unhide just above, so the meter is still clipped but
  // not seen.
  if (pLogic->m_aryVars[BARMENU_METER_KEEPHIDDEN]) pSprite->SetDrawFlag(VISUAL_HIDDEN);
  ClipMeter(pSprite, pImage, pPlot->GetJobCompletionPercentFloat());
  return 1;
}

}  // namespace

int BarMenu_GetMeterFill(int nWidth, float fPercent) {
  // Adding 0.5 before the cast rounds a non-negative result to the nearest pixel; for example,
  // 66.6 becomes 67.
  return int(Utils_ScaleToRangeFloat(0.0f, 100.0f, 0.0f, float(nWidth), fPercent) + 0.5f);
}

// --- money and goals ------------------------------------------------------------

bool CBarMenuMoney::AddSprites() {
  return AddMeter(BARMENU_METER_MONEY_ID, BARMENU_METER_MONEY_X, BARMENU_METER_MONEY_Y, "BarMenuResGetMeterLogic",
                  "GAME_BAR_METERS_MONEY", g_Player.GetMoneyResGet());
}

void CBarMenuMoney::RemoveSprites() { Utils_RemoveSpriteID(BARMENU_METER_MONEY_ID, false); }

bool CBarMenuMoney::RenderPlate() {
  CBarMenuBase::RenderPlate();
  DrawHeaderTextZif("ZPS_GENERAL_MONEY_AND_GOALS");
  DrawPicture("GAME_BAR_MENUS_MONEY", 1);
  DrawImage("GAME_BAR_METERS_MONEY", 2, 320, 51);
  DrawMeterTextExZif("ZPS_MONEY_3", 320, 20);

  char sMoney[64], sLine[256];
  Utils_FormatMoneyString(sMoney, g_MapMgr.GetCollectableRentForPlayer(&g_Player));
  zifsprintf(sLine, "ZPS_MONEY_1", static_cast<const char*>(sMoney));
  RECT rcLine = {120, 77, 520, 93};
  // A failed rent line stops the plate before the goals are drawn.
  if (!DrawPlateText(sLine, rcLine, 850, 2049, kWhite)) return false;
  Utils_FormatMoneyString(sMoney, g_MapMgr.GetPotentialRentForPlayer(&g_Player));
  zifsprintf(sLine, "ZPS_MONEY_2", static_cast<const char*>(sMoney));
  // The potential-rent line sits 20 px under the collectable-rent line.
  rcLine.top += 20;
  rcLine.bottom += 20;
  if (!DrawPlateText(sLine, rcLine, 850, 2049, kWhite)) return false;

  RECT rcCaption = {542, 12, 982, 28};
  DrawPlateTextZif("ZPS_MONEY_4", rcCaption, 950, 2052, kWhite);
  RECT rcGoal = {566, 34, 982, 98};
  // Walks the goal manager's iterator. Each visible goal with a non-empty label gets an icon and
  // one row.
  for (CGoalBase* pGoal = g_GoalMgr.GetFirstGoal(); pGoal; pGoal = g_GoalMgr.GetNextGoal()) {
    if (pGoal->IsHidden()) continue;
    char sLabel[256] = "";
    if (!pGoal->FormatLabelString(sLabel) || !sLabel[0]) continue;
    // Cuts the label to 127 characters, although the buffer holds 256.
    sLabel[127] = 0;
    // Icon frame 2 marks a met goal and frame 1 an unmet one, drawn 15 px left of the text and 7
    // px down.
    DrawImage("GAME_BAR_ICONS_GOALS", pGoal->IsMet() ? 2 : 1, rcGoal.left - 15, rcGoal.top + 7);
    int nLines = 1;
    if (DrawPlateText(sLabel, rcGoal, 850, 3077, kWhite)) nLines = g_ZepText.GetLastNumLinesDrawn();
    const int nStep = nLines > 1 ? 34 : 22;
    rcGoal.top += nStep;
    rcGoal.bottom += nStep;
  }
  return true;
}

// --- purchases in progress ----------------------------------------------------------

bool CBarMenuPurchase::AddSprites() {
  const Kind& kind = GetKind();
  char sSet[64];
  // Example: Kind.sMeter WORKERS gives the set GAME_BAR_METERS_WORKERS; all three purchase meters
  // sit at y 715.
  snprintf(sSet, sizeof(sSet), "GAME_BAR_METERS_%s", kind.sMeter);
  return AddMeter(kind.dwMeterID, kind.x, 715, "BarMenuResGetMeterLogic", sSet, GetRecord());
}

void CBarMenuPurchase::RemoveSprites() { Utils_RemoveSpriteID(GetKind().dwMeterID, false); }

bool CBarMenuPurchase::OnEnter() {
  StartLoop();
  return true;
}

bool CBarMenuPurchase::OnExit() {
  // A record that is still valid means the menu is left with the purchase unfinished, which takes
  // the fade-away stop. A finished purchase takes the fade-done stop.
  StopLoop(GetRecord()->IsValid() ? BARMENU_LOOP_FADE_AWAY : BARMENU_LOOP_FADE_DONE);
  return true;
}

bool CBarMenuPurchase::Update() {
  const Kind& kind = GetKind();
  // The base class's hover update runs only for kinds that ask for it: workers and blueprints, not
  // materials.
  if (kind.bHover) CBarMenuBase::Update();
  // Once the record is no longer valid, the bar goes back to the kind's shop menu.
  if (!GetRecord()->IsValid()) g_Bar.SetMenu(kind.nShopMenu, true);
  return true;
}

const CBarMenuPurchase::Kind& CBarMenuWorkersHire::GetKind() const {
  // A function-local static, so each call returns the same Kind; materials and blueprints each
  // hold their own.
  static const Kind kind = {2, 2, BARMENU_METER_WORKERS_ID, 635, "WORKERS", true};
  return kind;
}
CPlrResGet* CBarMenuWorkersHire::GetRecord() const { return g_Player.GetWorkersResGet(); }
bool CBarMenuWorkersHire::StartLoop() { return BarSounds_StartTrainWorkersLoop(); }
bool CBarMenuWorkersHire::StopLoop(unsigned long dwMs) { return BarSounds_StopTrainWorkersLoop(dwMs); }

bool CBarMenuWorkersHire::RenderPlate() {
  CBarMenuBase::RenderPlate();
  DrawHeaderTextZif("ZPS_GENERAL_WORKERS");
  DrawProgressMeterEx("WORKERS");
  const CPlrResGet* pRecord = GetRecord();
  if (pRecord->IsValid()) {
    char sText[256];
    // One worker uses the singular key; any other count is formatted into the plural one.
    if (pRecord->GetData() == 1)
      zifstrcpy(sText, "ZPS_WORKERS_HIRE_1");
    else
      zifsprintf(sText, "ZPS_WORKERS_HIRE_2", pRecord->GetData());
    DrawMeterTextEx(sText, 625, 32);
  }
  DrawPicture("GAME_BAR_MENUS_WORKERS", 1);
  return true;
}

const CBarMenuPurchase::Kind& CBarMenuMaterialsDeliver::GetKind() const {
  static const Kind kind = {3, 3, BARMENU_METER_MATERIALS_ID, 635, "MATERIALS", false};
  return kind;
}
CPlrResGet* CBarMenuMaterialsDeliver::GetRecord() const { return g_Player.GetMaterialsResGet(); }
bool CBarMenuMaterialsDeliver::StartLoop() { return BarSounds_StartDeliverMaterialsLoop(); }
bool CBarMenuMaterialsDeliver::StopLoop(unsigned long dwMs) { return BarSounds_StopDeliverMaterialsLoop(dwMs); }

bool CBarMenuMaterialsDeliver::RenderPlate() {
  CBarMenuBase::RenderPlate();
  DrawHeaderTextZif("ZPS_GENERAL_MATERIALS");
  DrawProgressMeterEx("MATERIALS");
  const CPlrResGet* pRecord = GetRecord();
  if (pRecord->IsValid()) {
    char sAmount[64], sText[256];
    // The amount is shown with thousands separators.
    Utils_FormatNumberStringWithCommas(sAmount, pRecord->GetData());
    zifsprintf(sText, "ZPS_MATERIALS_DELIVER_1", static_cast<const char*>(sAmount));
    DrawMeterTextEx(sText, 625, 32);
  }
  DrawPicture("GAME_BAR_MENUS_MATERIALS", 1);
  return true;
}

const CBarMenuPurchase::Kind& CBarMenuBlueprintDraft::GetKind() const {
  static const Kind kind = {4, 4, BARMENU_METER_BLUEPRINT_ID, 634, "BLUEPRINTS", true};
  return kind;
}
CPlrResGet* CBarMenuBlueprintDraft::GetRecord() const { return g_Player.GetBlueprintResGet(); }
bool CBarMenuBlueprintDraft::StartLoop() { return BarSounds_StartDraftBlueprintLoop(); }
bool CBarMenuBlueprintDraft::StopLoop(unsigned long dwMs) { return BarSounds_StopDraftBlueprintLoop(dwMs); }

bool CBarMenuBlueprintDraft::RenderPlate() {
  CBarMenuBase::RenderPlate();
  DrawProgressMeterEx("BLUEPRINTS");
  const CPlrResGet* pRecord = GetRecord();
  // Model 0 when nothing is being drafted, so the picture below still gets a set name.
  const int nModel = pRecord->IsValid() ? pRecord->GetData() : 0;
  // The header and meter text are drawn only while a draft runs.
  if (pRecord->IsValid()) {
    char sText[256];
    FormatWithUpperName(sText, "ZPS_DRAFTING_BLUEPRINT", HD_GetNameForModel(nModel), 63);
    DrawMeterTextEx(sText, 625, 32);
    FormatWithUpperName(sText, "ZPS_BLUEPRINTS", HD_GetNameForModel(nModel), 63);
    DrawHeaderText(sText);
  }
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_BAR_HOUSES_MODELS_HOUSE%i", nModel);
  DrawPicture(sSet, 1);
  return true;
}

bool CBarMenuPurchase::DrawBody() {
  char sText[256];
  zifstrcpy(sText, GetBodyKey());
  return DrawBodyText(sText);
}

bool CBarMenuBlueprintDraft::GetFooterText(char (&sText)[256]) {
  sText[0] = 0;
  const CPlrResGet* pRecord = GetRecord();
  // -1 when no draft runs. If no house data comes back, the footer stays empty and nothing is
  // drawn.
  const HouseData_struct* pData = HD_GetDataStructFromModel(pRecord->IsValid() ? pRecord->GetData() : -1);
  if (!pData) return false;
  char sValue[64], sRent[64];
  Utils_FormatMoneyString(sValue, pData->nValue[0]);
  Utils_FormatMoneyString(sRent, pData->nRent[0]);
  // Models below the bank get value and rent at upgrade level 0; the bank and later models show
  // value only.
  if (pRecord->GetData() < HOUSE_MODEL_BANK)
    zifsprintf(sText, "ZPS_BLUEPRINT_DRAFT_5", static_cast<const char*>(sValue), static_cast<const char*>(sRent));
  else
    zifsprintf(sText, "ZPS_BLUEPRINT_DRAFT_4", static_cast<const char*>(sValue));
  return true;
}

bool CBarMenuBlueprintDraft::DrawFooter() {
  char sText[256];
  return GetFooterText(sText) && DrawFooterText(sText, false);
}

// --- a job in progress ----------------------------------------------------------------

bool CBarMenuJobInProgress::DrawBody() {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot) return false;
  const int nWorkers = pPlot->GetJobNumWorkers();
  char sText[256];
  // Singular key for one worker, plural with the count otherwise.
  if (nWorkers == 1)
    zifstrcpy(sText, "ZPS_JOB_IN_PROGRESS_8");
  else
    zifsprintf(sText, "ZPS_JOB_IN_PROGRESS_9", nWorkers);
  return DrawBodyText(sText);
}

bool CBarMenuJobInProgress::GetFooterText(char (&sText)[256], bool& bSmall) {
  sText[0] = 0;
  bSmall = false;
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  const int nJob = pPlot->GetJobType();
  // Other jobs show the house's current value and rent, with no extra appeal.
  int nValue = pHouse->GetValue(0), nRent = pHouse->GetRent(0);
  int nModel = pHouse->GetModel();
  if (nJob == JOBTYPE_CONSTRUCT || nJob == JOBTYPE_UPGRADE) {
    // A construct job shows the model being built, taken from the job data, at level 0.
    if (nJob == JOBTYPE_CONSTRUCT) nModel = pPlot->GetJobData();
    const HouseData_struct* pData = HD_GetDataStructFromModel(nModel);
    if (!pData) return false;
    // An upgrade shows the next level, clamped to the last one, so a house already at the top
    // level shows that top level again.
    int nLevel = nJob == JOBTYPE_UPGRADE ? pHouse->GetUpgradeLevel() + 1 : 0;
    if (nLevel >= HOUSE_NUM_UPGRADE_LEVELS) nLevel = HOUSE_NUM_UPGRADE_LEVELS - 1;
    nValue = pData->nValue[nLevel];
    nRent = pData->nRent[nLevel];
  }
  char sValue[64], sRent[64];
  Utils_FormatMoneyString(sValue, nValue);
  Utils_FormatMoneyString(sRent, nRent);
  const char* v = sValue;
  const char* r = sRent;
  // Upgrade text uses the small footer; a building under construction shows value only.
  if (nJob == JOBTYPE_UPGRADE) {
    zifsprintf(sText, "ZPS_JOB_IN_PROGRESS_10", v, r);
    bSmall = true;
  } else if (nJob == JOBTYPE_CONSTRUCT && nModel >= HOUSE_MODEL_BANK) {
    zifsprintf(sText, "ZPS_JOB_IN_PROGRESS_11", v);
  } else {
    zifsprintf(sText, "ZPS_JOB_IN_PROGRESS_12", v, r);
  }
  return true;
}

bool CBarMenuJobInProgress::DrawFooter() {
  char sText[256];
  bool bSmall = false;
  return GetFooterText(sText, bSmall) && DrawFooterText(sText, bSmall);
}

// Null for any other job type. The job meter logic then falls back to the GAME_BAR_METERS set if
// the sprite has no image.
const char* CBarMenuJobInProgress::GetMeterSetForJob(int nJobType) {
  switch (nJobType) {
    case JOBTYPE_REPAIR:
      return "GAME_BAR_METERS_REPAIRING";
    case JOBTYPE_UPGRADE:
      return "GAME_BAR_METERS_UPGRADING";
    case JOBTYPE_CONSTRUCT:
      return "GAME_BAR_METERS_CONSTRUCTING";
    case JOBTYPE_DEMOLISH:
      return "GAME_BAR_METERS_DEMOLISHING";
    case JOBTYPE_INSPECT:
      return "GAME_BAR_METERS_INSPECTING";
    case JOBTYPE_PAINT:
      return "GAME_BAR_METERS_PAINTING";
    case JOBTYPE_LANDSCAPE:
      return "GAME_BAR_METERS_LANDSCAPING";
    case JOBTYPE_CLEAN:
      return "GAME_BAR_METERS_CLEANING";
    case JOBTYPE_ASSIGN:
      return "GAME_BAR_METERS_ASSIGNING";
    default:
      return nullptr;
  }
}

bool CBarMenuJobInProgress::AddSprites() {
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot) return false;
  // The plot itself is the record; BarMenuJobMeterLogic reads its job progress.
  return AddMeter(BARMENU_METER_JOB_ID, 635, 715, "BarMenuJobMeterLogic", GetMeterSetForJob(pPlot->GetJobType()),
                  pPlot);
}

void CBarMenuJobInProgress::RemoveSprites() { Utils_RemoveSpriteID(BARMENU_METER_JOB_ID, false); }

bool CBarMenuJobInProgress::Update() {
  CMapPlot* pPlot = GetSelectedPlot();
  // When the job ends, the map manager chooses the plot's next menu.
  if (pPlot && !pPlot->IsJobInProgress()) g_MapMgr.SetBarMenuForPlot(pPlot, true);
  return true;
}

bool CBarMenuJobInProgress::RenderPlate() {
  BarMenu_BeginPlotPlate(*this);
  CMapPlot* pPlot = GetSelectedPlot();
  if (!pPlot || !GetSelectedHouse()) return false;
  // Unknown job types return false after the plate has already been cleaned.
  switch (pPlot->GetJobType()) {
    case JOBTYPE_REPAIR:
      return RenderPlate_Repair();
    case JOBTYPE_UPGRADE:
      return RenderPlate_Upgrade();
    case JOBTYPE_CONSTRUCT:
      return RenderPlate_Construct();
    case JOBTYPE_DEMOLISH:
      return RenderPlate_Demolish();
    case JOBTYPE_INSPECT:
      return RenderPlate_Inspect();
    case JOBTYPE_PAINT:
      return RenderPlate_Paint();
    case JOBTYPE_LANDSCAPE:
      return RenderPlate_Landscape();
    case JOBTYPE_CLEAN:
      return RenderPlate_Clean();
    case JOBTYPE_ASSIGN:
      return RenderPlate_Assign();
    default:
      return false;
  }
}

void CBarMenuJobInProgress::DrawJobMeter(const char* sKind, const char* sCaptionKey) {
  DrawProgressMeterEx(sKind);
  DrawMeterTextZif(sCaptionKey);
}

bool CBarMenuJobInProgress::DrawRentAndValue(int nExtra) {
  CHouse* pHouse = GetSelectedHouse();
  if (pHouse->GetType() == HOUSE_TYPE_BUILDING)
    return DrawLineItemZif_Money(1, "ZPS_GENERAL_BUILDING_VALUE", pHouse->GetValue(nExtra));
  DrawLineItemZif_Money(1, "ZPS_GENERAL_RENTAL_INCOME", pHouse->GetRent(nExtra));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_HOUSE_VALUE", pHouse->GetValue(nExtra));
}

bool CBarMenuJobInProgress::DrawHeader() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  const char* sKey = nullptr;
  // Only these five jobs have a header key; the others return false without drawing.
  switch (pPlot->GetJobType()) {
    case JOBTYPE_REPAIR:
      sKey = "ZPS_JOB_IN_PROGRESS_4";
      break;
    case JOBTYPE_UPGRADE:
      sKey = "ZPS_JOB_IN_PROGRESS_5";
      break;
    case JOBTYPE_CONSTRUCT:
      sKey = "ZPS_JOB_IN_PROGRESS_3";
      break;
    case JOBTYPE_DEMOLISH:
      sKey = "ZPS_JOB_IN_PROGRESS_6";
      break;
    case JOBTYPE_INSPECT:
      sKey = "ZPS_JOB_IN_PROGRESS_7";
      break;
    default:
      return false;
  }
  const bool bConstruct = pPlot->GetJobType() == JOBTYPE_CONSTRUCT;
  char sText[256];
  // Construction names the model being built, not the plot's current house.
  FormatWithUpperName(sText, sKey, bConstruct ? HD_GetNameForModel(pPlot->GetJobData()) : pHouse->GetName(), 63);
  return DrawHeaderText(sText);
}

bool CBarMenuJobInProgress::DrawPicture() {
  CMapPlot* pPlot = GetSelectedPlot();
  CHouse* pHouse = GetSelectedHouse();
  if (!pPlot || !pHouse) return false;
  // Same rule as the header: construction shows the picture of the model being built.
  const int nModel = pPlot->GetJobType() == JOBTYPE_CONSTRUCT ? pPlot->GetJobData() : pHouse->GetModel();
  return BarMenu_DrawModelPicture(*this, nModel, pHouse->GetOwner(), true);
}

bool CBarMenuJobInProgress::RenderPlate_Repair() {
  CHouse* pHouse = GetSelectedHouse();
  DrawJobMeter("REPAIRING", "ZPS_JOB_IN_PROGRESS_14");
  char sText[256];
  FormatWithUpperName(sText, "ZPS_JOB_IN_PROGRESS_2", pHouse->GetDamageName(), 63);
  DrawHeaderText(sText);
  // The damage picture's frame is the house's damage category.
  CBarMenuBase::DrawPicture("GAME_BAR_MENUS_PICTURES_DAMAGES", pHouse->GetDamageCategory());
  return DrawRentAndValue(0);
}

bool CBarMenuJobInProgress::RenderPlate_Upgrade() {
  CHouse* pHouse = GetSelectedHouse();
  CHouseUpgrade* pUpgrade = pHouse->GetUpgrade(pHouse->GetUpgradeLevel());
  // Without an upgrade at the current level, nothing beyond the plate is drawn.
  if (!pUpgrade) return false;
  DrawJobMeter("UPGRADING", "ZPS_JOB_IN_PROGRESS_13");
  char sText[256];
  FormatWithUpperName(sText, "ZPS_JOB_IN_PROGRESS_1", pUpgrade->GetName(), 63);
  DrawHeaderText(sText);
  CBarMenuBase::DrawPicture("GAME_BAR_MENUS_PICTURES_UPGRADES", pUpgrade->GetID());
  DrawLineItemZif_Money(1, "ZPS_GENERAL_UPGRADED_INCOME", pHouse->GetNextUpgradeRent(0));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_UPGRADED_VALUE", pHouse->GetNextUpgradeValue());
}

bool CBarMenuJobInProgress::RenderPlate_Construct() {
  CMapPlot* pPlot = GetSelectedPlot();
  const int nModel = pPlot->GetJobData();
  DrawJobMeter("CONSTRUCTING", "ZPS_JOB_IN_PROGRESS_16");
  DrawHeader();
  DrawPicture();
  const int nValue = HD_GetValueForModel(pPlot, nModel);
  // The bank and later models show value only, as the footer does.
  if (nModel >= HOUSE_MODEL_BANK) return DrawLineItemZif_Money(1, "ZPS_GENERAL_BUILDING_VALUE", nValue);
  DrawLineItemZif_Money(1, "ZPS_GENERAL_RENTAL_INCOME", HD_GetRentForModel(pPlot, nModel, 0));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_HOUSE_VALUE", nValue);
}

bool CBarMenuJobInProgress::RenderPlate_Demolish() {
  DrawJobMeter("DEMOLISHING", "ZPS_JOB_IN_PROGRESS_15");
  DrawHeader();
  DrawPicture();
  return DrawRentAndValue(0);
}

bool CBarMenuJobInProgress::RenderPlate_Inspect() {
  CHouse* pHouse = GetSelectedHouse();
  DrawJobMeter("INSPECTING", "ZPS_JOB_IN_PROGRESS_17");
  DrawHeader();
  DrawPicture();
  DrawLineItemZif_Money(1, "ZPS_GENERAL_RENTAL_INCOME", pHouse->GetRent(0));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_HOUSE_VALUE", pHouse->GetValue(0));
}

bool CBarMenuJobInProgress::RenderPlate_Paint() {
  CHouse* pHouse = GetSelectedHouse();
  DrawJobMeter("PAINTING", "ZPS_JOB_IN_PROGRESS_18");
  DrawPicture();
  // Rent and value always include 5 extra appeal here, with no check of whether the house is
  // painted.
  DrawLineItemZif_Money(1, "ZPS_GENERAL_PAINTED_INCOME", pHouse->GetRent(5));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_PAINTED_VALUE", pHouse->GetValue(5));
}

bool CBarMenuJobInProgress::RenderPlate_Landscape() {
  CHouse* pHouse = GetSelectedHouse();
  // Landscaping adds 5 only to a house that is not yet landscaped.
  const int nExtra = pHouse->IsLandscaped() ? 0 : 5;
  DrawJobMeter("LANDSCAPING", "ZPS_JOB_IN_PROGRESS_19");
  DrawPicture();
  DrawLineItemZif_Money(1, "ZPS_GENERAL_LANDSCAPED_INCOME", pHouse->GetRent(nExtra));
  return DrawLineItemZif_Money(2, "ZPS_GENERAL_LANDSCAPED_VALUE", pHouse->GetValue(nExtra));
}

bool CBarMenuJobInProgress::RenderPlate_Clean() {
  DrawJobMeter("CLEANING", "ZPS_JOB_IN_PROGRESS_20");
  DrawPicture();
  return DrawLineItemZif_Money(1, "ZPS_GENERAL_PARK_VALUE", GetSelectedHouse()->GetValue(0));
}

bool CBarMenuJobInProgress::RenderPlate_Assign() {
  DrawJobMeter("ASSIGNING", "ZPS_JOB_IN_PROGRESS_21");
  DrawPicture();
  return DrawLineItemZif_Money(1, "ZPS_GENERAL_SHOP_VALUE", GetSelectedHouse()->GetValue(0));
}

// --- logics ---------------------------------------------------------------------------

int BarMenuResGetMeterLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  // Returns 0 when the object is not a sprite, has no logic or has no record.
  CPlrResGet* pRecord = pLogic ? static_cast<CPlrResGet*>(pLogic->m_pUser1) : nullptr;
  if (!pRecord) return 0;
  if (pLogic->GetState() == kStateFirst) {
    pLogic->SetState(kStateShowing);
    // Keeps an image set given by AddMeter; only a sprite without one gets the generic meter.
    if (!pSprite->GetImageSet()) pSprite->SetImage("GAME_BAR_METERS", 1);
  }
  // While the record is not valid, the sprite is left as AddMeter clipped it, which is empty.
  if (pLogic->GetState() != kStateShowing || !pRecord->IsValid()) return 1;
  CImage* pImage = pSprite->GetImage();
  if (!pImage) return 1;
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  // The money meter is hidden while the player owns no house of type HOUSE_TYPE_HOUSE.
  if (pRecord == g_Player.GetMoneyResGet() && g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSE_TYPE_HOUSE) == 0)
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
  ClipMeter(pSprite, pImage, pRecord->GetPercentCompleteFloat());
  return 1;
}

int BarMenuJobMeterLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic || !pLogic->m_pUser1) return 0;
  if (pLogic->GetState() == kStateFirst) {
    pLogic->SetState(kStateShowing);
    // Clears keep-hidden on the first step, so the meter starts visible.
    pLogic->m_aryVars[BARMENU_METER_KEEPHIDDEN] = 0;
    if (!pSprite->GetImage()) pSprite->SetImage("GAME_BAR_METERS", 1);
  }
  if (pLogic->GetState() != kStateShowing) return 1;
  return StepJobMeter(pSprite, pLogic, false);
}

int BarMenuBankJobMeterLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic || !pLogic->m_pUser1) return 0;
  if (pLogic->GetState() == kStateFirst) {
    pLogic->SetState(kStateShowing);
    // Unlike the job meter, this always replaces the image, and passes true so an idle job hides
    // the sprite.
    pSprite->SetImage("GAME_BAR_METERS", 1);
  }
  if (pLogic->GetState() != kStateShowing) return 1;
  return StepJobMeter(pSprite, pLogic, true);
}

int BarMenuTabFlashLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  // m_aryVars[0] holds the tab index. The flash removes itself when that tab is gone or is already
  // the current tab.
  CBarTab* pTab = g_Bar.GetTab(int(pLogic->m_aryVars[0]));
  if (!pTab || g_Bar.GetCurrentTab() == pTab) {
    pSprite->Remove();
    return 0;
  }
  if (pLogic->GetState() == kStateFirst) {
    pSprite->SetImage("GAME_BAR_TABS_FLASH", 1);
    pSprite->SetDrawFlag(VISUAL_ALPHA);
    pSprite->SetAlphaValue(kFlashAlpha);
    pSprite->SetX(pTab->GetHeaderX());
    pSprite->SetY(pTab->GetHeaderY());
    // m_aryVars[1] holds the game time at which the flash ends; the sprite is removed on the first
    // step at or after it.
    pLogic->m_aryVars[1] = g_dwGameTime + kFlashLength;
    pLogic->SetState(kStateShowing);
  } else if (pLogic->GetState() == kStateShowing && g_dwGameTime >= pLogic->m_aryVars[1]) {
    pSprite->Remove();
  }
  return 1;
}
