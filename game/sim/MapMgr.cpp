/*
 * Keeps the town's plots in a fixed array whose first m_nNumPlots entries are in use, and drives
 * them through a level. Init loads positions and walking paths from a plots file, then buildings
 * from a layout file. The layout also fixes m_aryPlotOrder, the order the damage picks walk, and
 * only after that are the picture and the selection and hover sprites set up. Update ticks every
 * plot and redraws when a redraw is pending, while mouse events find the plot under the pointer,
 * select it, open its letter and ask the play screen for its bar menu through MapLinks. Counts and
 * random picks scan the used plots through Count and RandomPick, and Load checks a whole saved
 * record before taking any of it.
 */
#include "game/sim/MapMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AniMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/Player.h"
#include "game/sim/SimRecord.h"
#include "lib/info/ZepInfo.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"
#include "platform/WinMessages.h"

CMapMgr g_MapMgr;
// Used once: InitLayout clears this flag after reading the developer copy.
bool g_bLoadLayoutFromFile = false;
// An empty folder turns the developer copy off.
char g_sDevLayoutFolder[512] = "";

namespace {

// The layout gives per-model counts under the keys HouseModel0 to HouseModel30.
const int kNumModels = 31;
// Commands the play state answers: open the letter, open the royalty check.
// Bar menus a plot opens.
enum {
  kMenuMoney = 1,
  kMenuPlot = 9,
  kMenuHouse = 13,
  kMenuBuilding = 15,
  kMenuJob = 16,
  kMenuOffer = 18,
  kMenuTax = 19,
  kMenuPark = 26,
  kMenuShop = 27
};
// Ordinary plot states in which the signs sit on the plot and need a
// taller hit rectangle.
bool IsSignState(int nState) {
  return nState == PLOTSTATE_DAMAGED || nState == PLOTSTATE_FORSALE || nState == PLOTSTATE_OFFER ||
         nState == PLOTSTATE_TAXES || nState == PLOTSTATE_MAIL || nState == PLOTSTATE_ROYALTY;
}

CRezMgr* MapMgrRezMgr() { return g_pLevelRezMgr ? g_pLevelRezMgr : g_pStateRezMgr; }

// Loads an information file of the archive folder into the store.
bool LoadMapInfo(CZepInfo& info, const char* sFolder, const char* sName) {
  // Fails on an empty name, a missing folder or item, or a failed parse. The item is unloaded
  // after it has been parsed.
  CRezMgr* pRez = MapMgrRezMgr();
  if (!pRez || !sName || !*sName) return false;
  CRezDir* pDir = pRez->GetDirFromPath(sFolder);
  CRezItm* pItem = pDir ? pDir->GetRez(sName, CRezMgr::StrToType("ZIF")) : nullptr;
  const BYTE* pBytes = pItem ? pItem->Load() : nullptr;
  if (!pBytes) return false;
  bool bOk = info.LoadFromBuf(reinterpret_cast<const char*>(pBytes), (int)pItem->GetSize()) != 0;
  pItem->UnLoad();
  return bOk;
}

// The development copy of a layout, from the developer's folder.
void LoadDevLayout(CZepInfo& info, const char* sName) {
  // Nothing happens when no folder is set or the file cannot be opened. Otherwise the whole file
  // is read in 4096-byte pieces into the same store that already holds the archive copy.
  if (!g_sDevLayoutFolder[0]) return;
  std::string sPath = std::string(g_sDevLayoutFolder) + "/" + sName + ".zif";
  FILE* pFile = fopen(sPath.c_str(), "rb");
  if (!pFile) return;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0) text.append(buf, n);
  fclose(pFile);
  if (!text.empty()) info.LoadFromBuf(text.data(), (int)text.size());
}

bool IsPlayersPlot(const CMapPlot& p) { return p.GetOwner() == PLAYER_OWNER_ID; }

}  // namespace

CMapMgr::CMapMgr() {
  // -1 marks an empty entry in the order. Clear does not touch the order, so it lasts until
  // InitLayout or Load rewrites it.
  for (int& n : m_aryPlotOrder) n = -1;
  Clear();
}

CMapMgr::~CMapMgr() { Term(); }

void CMapMgr::Clear() {
  m_nNumPlots = 0;
  m_nCursor = 0;
  m_nSelected = -1;
  m_nHover = -1;
  m_bRedrawPending = false;
  m_bIgnoreMouse = false;
  for (CMapPlot& p : m_aryPlots) p.Clear();
  m_Display.Clear();
}

void CMapMgr::Term() {
  // Sprites and sound loops are stopped while the plots are still valid. The plots are then
  // terminated, any sprites still pointing at a plot are removed, and the display and fields are
  // cleared last.
  RemoveSelectionSprite();
  RemoveHoverSprite();
  StopLoopingSounds();
  for (CMapPlot& p : m_aryPlots) p.Term();
  RemoveSpritesOfPlots();
  m_Display.Term();
  Clear();
}

void CMapMgr::RemoveSpritesOfPlots() {
  if (!g_Trov.IsValid()) return;
  CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
  // Collected first: the sprite walk has one shared cursor.
  std::vector<CSprite*> ours;
  for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite()) {
    const CLogic* pLogic = p->GetLogic();
    if (!pLogic || !pLogic->m_pUser1) continue;
    // A sprite belongs to the map when its logic's m_pUser1 points at any of the array's plots,
    // used or not.
    for (const CMapPlot& plot : m_aryPlots)
      if (pLogic->m_pUser1 == &plot) {
        ours.push_back(p);
        break;
      }
  }
  for (CSprite* p : ours) p->Remove();
}

bool CMapMgr::Init(const char* sTheme, const char* sImage, const char* sPlots, const char* sLayout) {
  // The steps run in order: plots, then layout (which needs the plots), then the picture. The two
  // sprites are added only when all three succeed.
  Term();
  if (!sTheme || !sImage || !sPlots || !sLayout) return false;
  if (!InitPlots(sPlots) || !InitLayout(sLayout) || !m_Display.Init(sImage, sTheme)) return false;
  AddSelectionSprite();
  AddHoverSprite();
  return true;
}

bool CMapMgr::AddPlot(int x, int y, int nPrime) {
  // Coordinates must lie between 1 and MAP_MAX_COORD, so a plot whose keys are missing (and so
  // read as 0) is refused, as is any plot once the array is full.
  if (x <= 0 || y <= 0 || x > MAP_MAX_COORD || y > MAP_MAX_COORD || m_nNumPlots >= MAP_MAX_PLOTS) return false;
  // The plot counts before it starts, so that its sprites find it.
  m_nNumPlots++;
  if (m_aryPlots[m_nNumPlots - 1].Init(m_nNumPlots - 1, x, y, nPrime)) return true;
  // The count is taken back, so a refused plot leaves no used entry behind.
  m_nNumPlots--;
  return false;
}

bool CMapMgr::InitPlots(const char* sPlots) {
  CZepInfo info;
  if (!LoadMapInfo(info, "MAPS_PLOTS", sPlots)) return false;
  int nSections = info.GetValInt("Plots", nullptr, nullptr, "NumPlots", 0);
  // Sections are read as "Plot 1" to "Plot N". A refused section is skipped, so later plots move
  // down: if Plot 2 is refused, Plot 3 takes index 1.
  if (nSections > MAP_MAX_PLOTS) nSections = MAP_MAX_PLOTS;
  char sSection[32], sX[32], sY[32];
  for (int n = 1; n <= nSections; n++) {
    snprintf(sSection, sizeof(sSection), "Plot %i", n);
    const int x = info.GetValInt(sSection, nullptr, nullptr, "xMap", 0);
    const int y = info.GetValInt(sSection, nullptr, nullptr, "yMap", 0);
    const int nPrime = info.GetValInt(sSection, nullptr, nullptr, "Prime", 0);
    if (!AddPlot(x, y, nPrime)) continue;
    CMapPlot& plot = m_aryPlots[m_nNumPlots - 1];
    // A path point is kept only when both coordinates are nonzero and within ±MAP_MAX_COORD. A
    // last point at (x, y + 40) is added after the listed ones.
    for (int k = 1; k <= PLOT_MAX_PATH_POINTS; k++) {
      snprintf(sX, sizeof(sX), "xPath%i", k);
      snprintf(sY, sizeof(sY), "yPath%i", k);
      const int px = info.GetValInt(sSection, nullptr, nullptr, sX, 0);
      const int py = info.GetValInt(sSection, nullptr, nullptr, sY, 0);
      const bool bOnMap = px >= -MAP_MAX_COORD && px <= MAP_MAX_COORD && py >= -MAP_MAX_COORD && py <= MAP_MAX_COORD;
      if (px != 0 && py != 0 && bOnMap) plot.AddPathPoint(px, py);
    }
    plot.AddPathPoint(x, y + 40);
  }
  return true;
}

bool CMapMgr::InitLayout(const char* sLayout) {
  // The plots must be loaded before the layout.
  if (m_nNumPlots <= 0) return false;
  CZepInfo info;
  if (!LoadMapInfo(info, "MAPS_LAYOUTS", sLayout)) return false;
  if (g_bDevMode && g_bLoadLayoutFromFile) {
    // Cleared first, so the developer copy is applied to this one layout load only.
    g_bLoadLayoutFromFile = false;
    LoadDevLayout(info, sLayout);
  }
  bool bTaken[MAP_MAX_PLOTS] = {};
  int aryExplicit[MAP_MAX_PLOTS];
  int nExplicit = 0;
  char sSection[32], sKey[32];
  // Buildings the layout puts on named plots. A section past the plots
  // names no plot and is left out.
  for (int n = 1; n <= MAP_MAX_PLOTS; n++) {
    snprintf(sSection, sizeof(sSection), "Plot %i", n);
    // A missing section reads as model -1 and is skipped. Sections index plots by their loaded
    // position, after any refused plots.
    const int nModel = info.GetValInt(sSection, nullptr, nullptr, "Model", -1);
    const int nOwner = info.GetValInt(sSection, nullptr, nullptr, "Owner", 0);
    if (!CHouse::IsValidModel(nModel) || n > m_nNumPlots) continue;
    InitPlotHouse(n - 1, nModel, nOwner);
    bTaken[n - 1] = true;
    aryExplicit[nExplicit++] = n - 1;
  }
  int aryPlayer[kNumModels], aryTown[kNumModels];
  for (int m = 0; m < kNumModels; m++) {
    snprintf(sKey, sizeof(sKey), "HouseModel%i", m);
    // How many houses of each model go to the player and to the town, filled into free plots
    // below.
    aryPlayer[m] = info.GetValInt("Player Plots", nullptr, nullptr, sKey, 0);
    aryTown[m] = info.GetValInt("Game Plots", nullptr, nullptr, sKey, 0);
  }
  // Prime plots carry their own building, over any the layout named. A
  // prime value that is no model gives the plot nothing, but the plot still
  // counts as prime and joins the order with the others.
  bool bPrime[MAP_MAX_PLOTS] = {};
  for (int i = 0; i < m_nNumPlots; i++) {
    const int nPrime = m_aryPlots[i].GetPrime();
    if (nPrime <= 0) continue;
    bPrime[i] = true;
    // A Prime value of 99 asks for model 0. The prime building is owned by the town.
    const int nModel = nPrime == 99 ? 0 : nPrime;
    if (CHouse::IsValidModel(nModel)) InitPlotHouse(i, nModel, 0);
  }
  // The order: the free ordinary plots shuffled, then the prime plots, then
  // the named plots; each plot once.
  for (int& n : m_aryPlotOrder) n = -1;
  int nOrder = 0;
  CZepRandom random;
  // Draws random indices over the used plots and keeps each free ordinary plot once. Indices that
  // are out of range, prime or already named are passed over, and the repeat check below keeps an
  // index once whatever the generator returns.
  random.Init(0, m_nNumPlots - 1);
  for (int k = 0; k < m_nNumPlots; k++) {
    const int i = random.GetUniqueValue(0, true);
    if (i < 0 || i >= m_nNumPlots || bPrime[i] || bTaken[i]) continue;
    bool bSeen = false;
    for (int j = 0; j < nOrder; j++) bSeen = bSeen || m_aryPlotOrder[j] == i;
    if (!bSeen) m_aryPlotOrder[nOrder++] = i;
  }
  const int nFree = nOrder;
  // Player houses take the first shuffled plots, town houses the next; a
  // layout that asks for more than there are free plots gets what fits.
  int nCursor = 0;
  // The player's counts are placed first and the town's second, models in rising order. For
  // example, with 4 free plots, player HouseModel2=2 and town HouseModel5=1, order[0] and order[1]
  // get player model 2, order[2] gets town model 5, and order[3] stays a lot.
  for (int nPass = 0; nPass < 2; nPass++) {
    const int* pCounts = nPass == 0 ? aryPlayer : aryTown;
    const int nOwner = nPass == 0 ? PLAYER_OWNER_ID : 0;
    for (int m = 0; m < kNumModels; m++)
      for (int u = 0; u < pCounts[m] && nCursor < nFree; u++) {
        // The cursor moves on even if InitPlotHouse fails, so a failed house still uses up its
        // slot.
        const int i = m_aryPlotOrder[nCursor++];
        if (!bTaken[i] && InitPlotHouse(i, m, nOwner)) bTaken[i] = true;
      }
  }
  // Prime plots come next, then the named plots that are not also prime. Load expects the first
  // count entries to name each plot once.
  for (int i = 0; i < m_nNumPlots; i++)
    if (bPrime[i]) m_aryPlotOrder[nOrder++] = i;
  for (int k = 0; k < nExplicit; k++)
    if (!bPrime[aryExplicit[k]]) m_aryPlotOrder[nOrder++] = aryExplicit[k];
  return true;
}

void CMapMgr::Update() {
  // Does nothing until plots are loaded.
  if (m_nNumPlots <= 0) return;
  for (int i = 0; i < m_nNumPlots; i++) m_aryPlots[i].Update();
  // After all plots have ticked, at most one full redraw happens per Update.
  DrawIfDirty();
}

bool CMapMgr::Draw(bool bWithPlots) {
  // With bWithPlots false, the working picture is shown as it stands, without redrawing the plots.
  if (m_nNumPlots <= 0 || !m_Display.IsValid()) return false;
  if (bWithPlots && !m_Display.DrawPlots(this)) return false;
  if (!m_Display.DrawToScreen()) return false;
  return MapLinks()->DrawBar();
}

bool CMapMgr::DrawIfDirty() {
  if (!m_bRedrawPending) return false;
  // The flag is cleared before drawing, so a failed draw is not retried until something flags it
  // again.
  m_bRedrawPending = false;
  return Draw(true);
}

bool CMapMgr::DrawPlotToScreen(CMapPlot* pPlot) {
  if (!ExistPlot(pPlot)) return false;
  // The order matters: erasing first removes pixels of the old building that the new one would not
  // cover, and only then is the rectangle shown.
  return m_Display.ErasePlot(pPlot) && m_Display.DrawPlot(pPlot) && m_Display.DrawPlotRectToScreen(pPlot);
}

void CMapMgr::StopLoopingSounds() {
  if (!g_Trov.IsValid()) return;
  // Stops the loops of all seven job types, whether or not any plot is running them.
  for (int nType : {JOBTYPE_REPAIR, JOBTYPE_UPGRADE, JOBTYPE_CONSTRUCT, JOBTYPE_DEMOLISH, JOBTYPE_INSPECT,
                    JOBTYPE_PAINT, JOBTYPE_LANDSCAPE})
    CHouseJob::StopJobSoundLoop(nType, true);
}

void CMapMgr::AddSelectionSprite() {
  Utils_RemoveSpriteID(MAP_SELECTION_SPRITE_ID, true);
  // Any earlier sprite with this id is removed first, so a repeated Init or Load leaves exactly
  // one.
  if (g_Trov.IsValid()) g_Trov.GetDynamicMgr()->AddSprite(MAP_SELECTION_SPRITE_ID, 0, 0, 50, "PlotSelectionLogic", 0);
}

void CMapMgr::AddHoverSprite() {
  Utils_RemoveSpriteID(MAP_HOVER_SPRITE_ID, true);
  if (g_Trov.IsValid()) g_Trov.GetDynamicMgr()->AddSprite(MAP_HOVER_SPRITE_ID, 0, 0, 45, "PlotHoverLogic", 0);
}

void CMapMgr::RemoveSelectionSprite() { Utils_RemoveSpriteID(MAP_SELECTION_SPRITE_ID, true); }

void CMapMgr::RemoveHoverSprite() { Utils_RemoveSpriteID(MAP_HOVER_SPRITE_ID, true); }

// Null for -1 or any index outside the used plots, which is how "no selection" and "no hover" come
// out.
CMapPlot* CMapMgr::GetPlotAtIndex(int i) { return i >= 0 && i < m_nNumPlots ? &m_aryPlots[i] : nullptr; }

CMapPlot* CMapMgr::GetFirstPlot() {
  // Walks with the map's one shared cursor, so two walks at once disturb each other.
  m_nCursor = 0;
  return GetPlotAtIndex(0);
}

CMapPlot* CMapMgr::GetNextPlot() {
  // The cursor stops at m_nNumPlots, so further calls past the end keep returning null.
  if (m_nCursor < m_nNumPlots) m_nCursor++;
  return GetPlotAtIndex(m_nCursor);
}

int CMapMgr::GetIndexForPlot(const CMapPlot* pPlot) const {
  // The pointer must lie inside the used part of the array; anything else gives -1.
  if (!pPlot || pPlot < m_aryPlots || pPlot >= m_aryPlots + m_nNumPlots) return -1;
  return (int)(pPlot - m_aryPlots);
}

bool CMapMgr::InitPlotHouse(int nIndex, int nModel, int nOwner) {
  CMapPlot* pPlot = GetPlotAtIndex(nIndex);
  return pPlot && pPlot->GetHouse()->Init(nIndex, nModel, nOwner) != 0;
}

// --- selection and the mouse ------------------------------------------------

CMapPlot* CMapMgr::GetSelectedPlot() { return GetPlotAtIndex(m_nSelected); }

CMapPlot* CMapMgr::GetHoverPlot() { return GetPlotAtIndex(m_nHover); }

void CMapMgr::SetSelectedPlot(CMapPlot* pPlot) {
  // A plot outside the used array is ignored and the selection stays as it was.
  const int nIndex = GetIndexForPlot(pPlot);
  if (nIndex < 0) return;
  CMapPlot* pOld = GetSelectedPlot();
  const int nOldJob = pOld ? pOld->GetJobType() : 0;
  const int nNewJob = pPlot->GetJobType();
  m_nSelected = nIndex;
  // Loop volumes change only when the job types differ: the old plot's job fades to 40 and the new
  // one rises to 100, both over 500 ms. If the types are the same, the loop plays on unchanged.
  if (nOldJob != nNewJob) {
    if (pOld) pOld->GetJob()->FadeJobSoundLoopToVolume(40, 500);
    pPlot->GetJob()->FadeJobSoundLoopToVolume(100, 500);
  }
  HouseSounds_PlotSelected();
  // Selecting a plot also opens its letter or cheque, unnamed, so it opens over the selection.
  OpenPlotLetter(pPlot, false);
}

bool CMapMgr::OpenPlotLetter(CMapPlot* pPlot, bool bNamePlot) {
  const int nIndex = GetIndexForPlot(pPlot);
  if (nIndex < 0) return false;
  UINT nCommand = 0;
  // Mail posts the letter command and a royalty posts the cheque command. Any other state returns
  // false and leaves the plot as it is.
  if (pPlot->GetState() == PLOTSTATE_MAIL)
    nCommand = PLAYCMD_LETTER;
  else if (pPlot->GetState() == PLOTSTATE_ROYALTY)
    nCommand = PLAYCMD_ROYALTYCHECK;
  else
    return false;
  // The plot goes back to normal before posting, so a second click does not post the command
  // again.
  pPlot->SetState(PLOTSTATE_NORMAL);
  // Named: the letter opens over that plot, whatever plot is selected.
  PostMessage(g_hWnd, WM_COMMAND, nCommand, bNamePlot ? LPARAM(nIndex + 1) : 0);
  return true;
}

bool CMapMgr::OpenPlotLetterFromClick(CMapPlot* pPlot) {
  // The selection sound plays only when a letter or cheque actually opened.
  if (!OpenPlotLetter(pPlot, true)) return false;
  HouseSounds_PlotSelected();
  return true;
}

void CMapMgr::ClearSelectedPlot() {
  CMapPlot* pOld = GetSelectedPlot();
  // The loop fades only for a plot that has a job.
  if (pOld && pOld->GetJobType() != 0) pOld->GetJob()->FadeJobSoundLoopToVolume(40, 500);
  m_nSelected = -1;
}

void CMapMgr::SetHoverPlot(CMapPlot* pPlot) {
  const int nIndex = GetIndexForPlot(pPlot);
  // An unknown plot leaves the current hover in place.
  if (nIndex >= 0) m_nHover = nIndex;
}

void CMapMgr::SetNoSelectOnAllPlots() {
  // Runs over all MAP_MAX_PLOTS entries, unused ones included.
  for (CMapPlot& p : m_aryPlots) p.SetNoSelect();
}

void CMapMgr::ClearNoSelectOnAllPlots() {
  for (CMapPlot& p : m_aryPlots) p.ClearNoSelect();
}

// Finds the plot whose hit rectangle holds the point and whose centre is nearest. A plot being
// built is measured by the model its job will put up.
CMapPlot* CMapMgr::GetPlotNearPoint(int x, int y) {
  CMapPlot* pBest = nullptr;
  long long nBest = 9999999;
  for (int i = 0; i < m_nNumPlots; i++) {
    CMapPlot& p = m_aryPlots[i];
    const int nModel = p.GetJobType() == JOBTYPE_CONSTRUCT ? p.GetJobData() : p.GetHouseModel();
    int w = 0, h = 0, d = 0;
    HD_GetModelRectInfo(nModel, w, h, d);
    // Plots showing a sign grow to a height of 100, with the centre moved up by half the growth.
    // For example, h 60 and d 0 become h 100 and d -20.
    if (IsSignState(p.GetState()) && h < 100) {
      d -= (100 - h) / 2;
      h = 100;
    }
    const long long dx = x - p.GetMapX();
    const long long dy = y - (p.GetMapY() + d);
    // Each side gets a 2-pixel margin: the point must be within w/2 + 2 across and h/2 + 2 up or
    // down.
    if ((dx < 0 ? -dx : dx) > w / 2 + 2 || (dy < 0 ? -dy : dy) > h / 2 + 2) continue;
    const long long nDist = dx * dx + dy * dy;
    // A strict comparison, so the earlier plot wins a tie in distance.
    if (nDist < nBest) {
      nBest = nDist;
      pBest = &p;
    }
  }
  return pBest;
}

bool CMapMgr::OnLButtonDown(UINT, int x, int y) {
  // Clicks while the mouse is ignored, or at or below the bottom bar, are not taken.
  if (m_bIgnoreMouse || y >= MAP_BOTTOM_BAR_Y) return false;
  CMapPlot* pPlot = GetPlotNearPoint(x, y);
  if (pPlot) {
    // A letter's envelope (or a cheque) over a house takes the click and
    // opens it; the house under it is not selected and the bar keeps its
    // menu.
    if (!pPlot->IsNoSelect() && OpenPlotLetterFromClick(pPlot)) return true;
    // A no-select plot takes the click but is neither selected nor given a menu.
    if (!pPlot->IsNoSelect()) {
      Utils_LogTrace("CMapMgr::OnLButtonDown() - plot %i selected by a click at (%i, %i)\n", pPlot->GetPlotIndex(), x,
                     y);
      SetSelectedPlot(pPlot);
      SetBarMenuForPlot(pPlot, false);
    }
    return true;
  }
  // A click on empty ground clears the selection and shows the money menu, except on the tutorial
  // level. Either way it returns false.
  if (!g_LevelMgr.IsTutorialLevel()) {
    ClearSelectedPlot();
    MapLinks()->SetBarMenu(kMenuMoney, false);
  }
  return false;
}

bool CMapMgr::OnLButtonUp(UINT, int, int) { return false; }

bool CMapMgr::OnMouseMove(UINT, int x, int y) {
  CMapPlot* pPlot = GetPlotNearPoint(x, y);
  if (!pPlot) {
    // Hover is cleared even while the mouse is ignored. Over a plot while ignored, the hover is
    // left as it was.
    ClearHoverPlot();
    return false;
  }
  if (m_bIgnoreMouse) return false;
  if (!pPlot->IsNoSelect()) SetHoverPlot(pPlot);
  return true;
}

int CMapMgr::GetBarMenuTypeForPlot(const CMapPlot* pPlot) {
  if (!pPlot) return 0;
  const int nState = pPlot->GetState();
  const bool bJob = pPlot->IsJobInProgress();
  // Lots and houses switch to the job menu for any job. Buildings, shops and parks switch only for
  // a job that is not continuous, so they keep their own menu during continuous work.
  const bool bOtherJob = bJob && !CHouseJob::IsContiniousJobType(pPlot->GetJobType());
  switch (pPlot->GetHouseType()) {
    case HOUSE_TYPE_LOT:
      // For example, a lot with an offer and no job gets kMenuOffer; the same lot with a job gets
      // kMenuJob.
      return bJob ? kMenuJob : nState == PLOTSTATE_OFFER ? kMenuOffer : kMenuPlot;
    case HOUSE_TYPE_HOUSE:
      return bJob ? kMenuJob : nState == PLOTSTATE_OFFER ? kMenuOffer : nState == PLOTSTATE_TAXES ? kMenuTax : kMenuHouse;
    case HOUSE_TYPE_BUILDING:
      return bOtherJob ? kMenuJob : kMenuBuilding;
    case HOUSE_TYPE_SHOP:
      return bOtherJob ? kMenuJob : kMenuShop;
    case HOUSE_TYPE_PARK:
      return bOtherJob ? kMenuJob : kMenuPark;
    default:
      return 0;
  }
}

bool CMapMgr::SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) {
  const int nMenu = GetBarMenuTypeForPlot(pPlot);
  // A null plot or an unknown type sends no menu.
  if (nMenu == 0) return false;
  MapLinks()->SetBarMenu(nMenu, bDeferred);
  return true;
}

// --- counts and searches ----------------------------------------------------

template <class Test>
int CMapMgr::Count(Test test) {
  // Scans only the used plots.
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (test(m_aryPlots[i])) n++;
  return n;
}

// Gathers every used plot that passes the test and returns one of them chosen by Zep_GetRandom
// over 0 to n-1. Returns null when none pass.
template <class Test>
CMapPlot* CMapMgr::RandomPick(Test test) {
  CMapPlot* aryFound[MAP_MAX_PLOTS];
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (test(m_aryPlots[i])) aryFound[n++] = &m_aryPlots[i];
  return n > 0 ? aryFound[Zep_GetRandom(0, n - 1)] : nullptr;
}

int CMapMgr::GetNumEmptyPlots() {
  return Count([](CMapPlot& p) { return p.GetHouseType() == HOUSE_TYPE_LOT; });
}

CMapPlot* CMapMgr::GetRandomEmptyPlot() {
  return RandomPick([](CMapPlot& p) { return p.GetHouseType() == HOUSE_TYPE_LOT; });
}

CMapPlot* CMapMgr::GetRandomUnownedPlot(bool bSkipLots) {
  return RandomPick(
      [bSkipLots](CMapPlot& p) { return p.GetOwner() == 0 && !(bSkipLots && p.GetHouseType() == HOUSE_TYPE_LOT); });
}

int CMapMgr::GetNumPlotsEx(int nState, int nOwner, int nType) {
  return Count([=](CMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType;
  });
}

int CMapMgr::GetNumPlotsEx2(int nState, int nType) {
  return Count([=](CMapPlot& p) { return p.GetState() == nState && p.GetHouseType() == nType; });
}

int CMapMgr::GetNumPlotsStateOwnerModel(int nState, int nOwner, int nModel) {
  return Count([=](CMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel;
  });
}

int CMapMgr::GetNumPlotsStateModel(int nState, int nModel) {
  return Count([=](CMapPlot& p) { return p.GetState() == nState && p.GetHouseModel() == nModel; });
}

int CMapMgr::GetNumPlotsInState(int nState) {
  return Count([=](CMapPlot& p) { return p.GetState() == nState; });
}

int CMapMgr::GetNumPlotsOfType(int nType) {
  return Count([=](CMapPlot& p) { return p.GetHouseType() == nType; });
}

int CMapMgr::GetNumPlotsWithLightning() {
  return Count([](CMapPlot& p) { return p.GetHouse()->IsLightning(); });
}

int CMapMgr::GetNumHousesWithNegativeAppeal(bool bPlayerOnly) {
  // Negative means an appeal below 0.
  return GetNumHousesWithoutMinAppeal(0, bPlayerOnly);
}

int CMapMgr::GetNumHouseModelsWithAppeal(int nModel, int nMin) {
  return Count([=](CMapPlot& p) {
    // A model of 0 matches any model.
    return p.GetHouseType() == HOUSE_TYPE_HOUSE && (nModel == 0 || p.GetHouseModel() == nModel) &&
           p.GetHouse()->GetAppeal() >= nMin;
  });
}

int CMapMgr::GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) {
  return Count([=](CMapPlot& p) {
    return p.GetHouseType() == HOUSE_TYPE_HOUSE && (!bPlayerOnly || IsPlayersPlot(p)) &&
           p.GetHouse()->GetAppeal() < nMin;
  });
}

int CMapMgr::GetNumPrimePlots() {
  return Count([](CMapPlot& p) { return p.IsPrime(); });
}

int CMapMgr::GetNumPrimePlotsOwnedByPlayer() {
  return Count([](CMapPlot& p) { return p.IsPrime() && IsPlayersPlot(p); });
}

int CMapMgr::GetNumPrimePlotsOwnedByGame() {
  return Count([](CMapPlot& p) { return p.IsPrime() && p.GetOwner() == 0; });
}

int CMapMgr::GetNumPlayerHousesWithUpgradeLevel(int nLevel) {
  return Count([=](CMapPlot& p) { return IsPlayersPlot(p) && p.GetHouse()->GetUpgradeLevel() == nLevel; });
}

int CMapMgr::GetNumPlayerHouseModelsWithUpgradeLevel(int nModel, int nLevel) {
  return Count([=](CMapPlot& p) {
    return IsPlayersPlot(p) && p.GetHouseModel() == nModel && p.GetHouse()->GetUpgradeLevel() == nLevel;
  });
}

int CMapMgr::GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel) {
  return Count([=](CMapPlot& p) {
    return IsPlayersPlot(p) && p.GetHouseModel() == nModel && p.GetHouse()->GetUpgradeLevel() >= nLevel;
  });
}

CMapPlot* CMapMgr::GetRandomPlotEx(int nState, int nOwner) {
  return RandomPick([=](CMapPlot& p) { return p.GetState() == nState && p.GetOwner() == nOwner; });
}

CMapPlot* CMapMgr::GetRandomPlotEx(int nState, int nOwner, int nType) {
  return RandomPick([=](CMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType;
  });
}

CMapPlot* CMapMgr::GetRandomPlotEx2(int nState, int nOwner, int nModel) {
  return RandomPick([=](CMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel;
  });
}

CMapPlot* CMapMgr::GetRandomPaintedPlot(int nModel, int nOwner) {
  return RandomPick([=](CMapPlot& p) {
    return p.GetOwner() == nOwner && p.GetHouseModel() == nModel && p.GetHouse()->IsPainted();
  });
}

int CMapMgr::GetNumWorkersOnJobs(int nOwner) {
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetOwner() == nOwner) n += m_aryPlots[i].GetJobNumWorkers();
  return n;
}

int CMapMgr::GetNumJobs(int nJobType) {
  return Count([=](CMapPlot& p) { return p.GetJobType() == nJobType; });
}

int CMapMgr::GetNumTotalJobs() {
  return Count([](CMapPlot& p) { return p.GetJobType() != JOBTYPE_NONE; });
}

int CMapMgr::GetNumTotalJobsExceptContinuous() {
  return Count([](CMapPlot& p) {
    return p.GetJobType() != JOBTYPE_NONE && !CHouseJob::IsContiniousJobType(p.GetJobType());
  });
}

CMapPlot* CMapMgr::GetPlotWithJobType(int nJobType) {
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetJobType() == nJobType) return &m_aryPlots[i];
  return nullptr;
}

bool CMapMgr::IsHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) {
  // pPlayer is only checked against null; ownership is read from PLAYER_OWNER_ID.
  if (!pPlayer || !CHouse::IsValidModel(nModel)) return false;
  return Count([=](CMapPlot& p) { return IsPlayersPlot(p) && p.GetHouseModel() == nModel; }) > 0;
}

bool CMapMgr::IsHouseModelOwnedByPlayerEx(int nModel) {
  return Count([=](CMapPlot& p) {
           // Plots being built or demolished do not count as owned.
           return IsPlayersPlot(p) && p.GetHouseModel() == nModel && p.GetJobType() != JOBTYPE_CONSTRUCT &&
                  p.GetJobType() != JOBTYPE_DEMOLISH;
         }) > 0;
}

int CMapMgr::GetNumHouseTypeOwnedByPlayer(const CPlayer* pPlayer, int nType) {
  if (!pPlayer) return 0;
  return Count([=](CMapPlot& p) { return IsPlayersPlot(p) && p.GetHouseType() == nType; });
}

int CMapMgr::GetNumHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) {
  if (!pPlayer) return 0;
  return Count([=](CMapPlot& p) { return IsPlayersPlot(p) && p.GetHouseModel() == nModel; });
}

int CMapMgr::GetNumPrimeHouseModelOwnedByPlayer(int nModel) {
  return Count([=](CMapPlot& p) { return p.IsPrime() && IsPlayersPlot(p) && p.GetHouseModel() == nModel; });
}

int CMapMgr::GetNumHouseModelOwnedByGame(int nModel) {
  return Count([=](CMapPlot& p) { return p.GetOwner() == 0 && p.GetHouseModel() == nModel; });
}

int CMapMgr::GetNumGameHouseModelForSale(int nModel) {
  return Count([=](CMapPlot& p) {
    return p.GetOwner() == 0 && p.GetHouseModel() == nModel && p.GetState() == PLOTSTATE_FORSALE;
  });
}

int CMapMgr::GetNumLandscapedModels(int nModel) {
  return Count([=](CMapPlot& p) {
    return IsPlayersPlot(p) && (nModel == 0 || p.GetHouseModel() == nModel) && p.GetHouse()->IsLandscaped();
  });
}

int CMapMgr::GetNumPaintedModels(int nModel, int nColor) {
  return Count([=](CMapPlot& p) {
    const CHouse* h = p.GetHouse();
    return IsPlayersPlot(p) && h->IsPainted() && (nModel == 0 || p.GetHouseModel() == nModel) &&
           (nColor == 0 || h->GetPaintColor() == nColor);
  });
}

int CMapMgr::GetNumDonatingBanks() {
  return Count([](CMapPlot& p) { return p.GetHouseModel() == 7 && p.GetHouse()->IsDonating(); });
}

int CMapMgr::GetOfferLessLowBallSalePoints(const CMapPlot* pPlot) {
  if (!pPlot) return 0;
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    const CMapPlot& p = m_aryPlots[i];
    if (&p == pPlot || !p.IsForSale()) continue;
    // Each other plot for sale scores 2 if it has the same model and 1 otherwise. For example,
    // three others for sale, one of them the same model, give 4.
    n += p.GetHouseModel() == pPlot->GetHouseModel() ? 2 : 1;
  }
  return n;
}

CMapPlot* CMapMgr::GetMapPlotForHouse(const CHouse* pHouse) {
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetHouse() == pHouse) return &m_aryPlots[i];
  return nullptr;
}

// --- pictures of the models -------------------------------------------------

CImageSet* CMapMgr::GetModelImageSet(const char* sKind, int nModel) const {
  if (!g_Trov.IsValid()) return nullptr;
  char sName[200];
  // For example, "<house set>_HOUSE3_<kind>". The set is named after the display's house set.
  snprintf(sName, sizeof(sName), "%s_HOUSE%i_%s", m_Display.GetHouseImageSet(), nModel, sKind);
  return g_Trov.GetImageMgr()->GetImageSet(sName);
}

CAni* CMapMgr::GetHouseAniAni(int nModel) {
  if (!g_Trov.IsValid()) return nullptr;
  char sName[64];
  snprintf(sName, sizeof(sName), "GAME_HOUSES_HOUSE%i", nModel);
  return g_Trov.GetAniMgr()->GetAni(sName);
}

// --- the saved record -------------------------------------------------------

BYTE* CMapMgr::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  // The record holds, in this order, the count, all MAP_MAX_PLOTS plots (unused ones too), the
  // cursor, selection, hover, the full order, the two flags, and the display names. Load reads the
  // same order, and a plot that fails to save makes the whole save null.
  BYTE* p = SimRecord_PutInt(pOut, m_nNumPlots);
  for (const CMapPlot& plot : m_aryPlots) {
    p = plot.Save(p);
    if (!p) return nullptr;
  }
  p = SimRecord_PutInt(p, m_nCursor);
  p = SimRecord_PutInt(p, m_nSelected);
  p = SimRecord_PutInt(p, m_nHover);
  for (int n : m_aryPlotOrder) p = SimRecord_PutInt(p, n);
  p = SimRecord_PutInt(p, m_bRedrawPending ? 1 : 0);
  p = SimRecord_PutInt(p, m_bIgnoreMouse ? 1 : 0);
  return m_Display.Save(p);
}

const BYTE* CMapMgr::Load(const BYTE* pIn) {
  // Term runs first, so nothing from the previous map survives a Load.
  Term();
  if (!pIn) return nullptr;
  int32_t nCount = 0, nCursor = 0, nSelected = 0, nHover = 0, nRedraw = 0, nIgnore = 0;
  int32_t aryOrder[MAP_MAX_PLOTS];
  const BYTE* p = SimRecord_GetInt(pIn, nCount);
  bool bOk = nCount >= 0 && nCount <= MAP_MAX_PLOTS;
  // The plots count while they load, so that their sprites find them.
  if (bOk) m_nNumPlots = nCount;
  for (int i = 0; bOk && i < MAP_MAX_PLOTS; i++) {
    p = m_aryPlots[i].Load(p);
    // A plot in use stands at its own index; the others are cleared.
    bOk = p && (i < nCount ? m_aryPlots[i].GetPlotIndex() == i : !m_aryPlots[i].IsValid());
  }
  if (bOk) {
    p = SimRecord_GetInt(p, nCursor);
    p = SimRecord_GetInt(p, nSelected);
    p = SimRecord_GetInt(p, nHover);
    for (int32_t& n : aryOrder) p = SimRecord_GetInt(p, n);
    p = SimRecord_GetInt(p, nRedraw);
    p = SimRecord_GetInt(p, nIgnore);
    // The cursor may equal the count, the past-the-end place GetNextPlot leaves it in. Selection
    // and hover may be -1 for none.
    bOk = nCursor >= 0 && nCursor <= nCount && nSelected >= -1 && nSelected < nCount && nHover >= -1 &&
          nHover < nCount;
    // The first count entries name every plot once; the rest are empty or
    // name plots again.
    bool bSeen[MAP_MAX_PLOTS] = {};
    for (int k = 0; bOk && k < MAP_MAX_PLOTS; k++) {
      const int n = aryOrder[k];
      if (k < nCount) {
        bOk = n >= 0 && n < nCount && !bSeen[n];
        if (bOk) bSeen[n] = true;
      } else {
        // Entries past the count must be -1 or a used plot index.
        bOk = n >= -1 && n < nCount;
      }
    }
  }
  // The display's names are read only after the plots and their state have passed every check.
  if (bOk) p = m_Display.Load(p);
  if (!bOk || !p) {
    // On any failure every plot is terminated and cleared, so no part of the record stays.
    for (CMapPlot& plot : m_aryPlots) plot.Term();
    Clear();
    return nullptr;
  }
  // The values are committed only once everything has been validated.
  m_nNumPlots = nCount;
  m_nCursor = nCursor;
  m_nSelected = nSelected;
  m_nHover = nHover;
  for (int k = 0; k < MAP_MAX_PLOTS; k++) m_aryPlotOrder[k] = aryOrder[k];
  m_bRedrawPending = nRedraw != 0;
  m_bIgnoreMouse = nIgnore != 0;
  AddSelectionSprite();
  AddHoverSprite();
  // The restored selection's job loop plays at full volume, as SetSelectedPlot would leave it.
  if (CMapPlot* pSelected = GetSelectedPlot()) pSelected->GetJob()->PlayJobSoundLoop(100);
  return p;
}

// --- the random events' picks -----------------------------------------------

namespace {

// A candidate is a player house in the normal state that has not been inspected.
bool IsDamageCandidate(const CMapPlot& p) {
  return p.GetState() == PLOTSTATE_NORMAL && IsPlayersPlot(p) && p.GetHouseType() == HOUSE_TYPE_HOUSE &&
         !p.GetHouse()->IsInspected();
}

// Whether a candidate scoring dwScore replaces the choice so far.
bool Beats(DWORD dwScore, int nModel, DWORD dwBest, const CMapPlot* pBest) {
  // The first candidate is always taken. After that a higher score wins, and a tie goes to the
  // higher model number; for example, 500 on model 4 beats 500 on model 2.
  return !pBest || dwScore > dwBest || (dwScore == dwBest && nModel > pBest->GetHouseModel());
}

}  // namespace

// Walks in layout order, skipping houses with no damage over time. With equal score and model, the
// one earlier in the order is kept.
CMapPlot* CMapMgr::GetDamagePlotForPlayer() {
  CMapPlot* pBest = nullptr;
  DWORD dwBest = 0;
  for (int k = 0; k < m_nNumPlots; k++) {
    CMapPlot* p = GetPlotAtIndex(m_aryPlotOrder[k]);
    if (!p || !IsDamageCandidate(*p)) continue;
    const DWORD dwOver = p->GetDamageOverTime();
    if (dwOver == 0) continue;
    if (Beats(dwOver, p->GetHouseModel(), dwBest, pBest)) {
      pBest = p;
      dwBest = dwOver;
    }
  }
  return pBest;
}

// When no house has damage over time, picks the house longest in its state, counting only times of
// at least dwMinStateMillis and never a zero time.
CMapPlot* CMapMgr::GetDamagePlotForPlayer_ForceEx(DWORD dwMinStateMillis) {
  if (CMapPlot* p = GetDamagePlotForPlayer()) return p;
  CMapPlot* pBest = nullptr;
  DWORD dwBest = 0;
  for (int k = 0; k < m_nNumPlots; k++) {
    CMapPlot* p = GetPlotAtIndex(m_aryPlotOrder[k]);
    if (!p || !IsDamageCandidate(*p)) continue;
    const DWORD dwTime = p->GetStateTime();
    if (dwTime == 0 || dwTime < dwMinStateMillis) continue;
    if (Beats(dwTime, p->GetHouseModel(), dwBest, pBest)) {
      pBest = p;
      dwBest = dwTime;
    }
  }
  return pBest;
}

CMapPlot* CMapMgr::GetDamagePlotForPlayer_Force() { return GetDamagePlotForPlayer_ForceEx(0); }

CMapPlot* CMapMgr::GetOfferPlotForPlayer() {
  CMapPlot* pBest = nullptr;
  for (int i = 0; i < m_nNumPlots; i++) {
    CMapPlot& p = m_aryPlots[i];
    if (p.GetState() != PLOTSTATE_FORSALE || !IsPlayersPlot(p)) continue;
    // Using >= means a later plot wins a tie, so among equally long-listed plots the highest index
    // is chosen.
    if (!pBest || p.GetStateTime() >= pBest->GetStateTime()) pBest = &p;
  }
  return pBest;
}

// Picks the untaxed player house that has existed longest. It must have been normal for at least
// dwMinStateMillis and exist for at least dwMinExistMillis, and because of the strict <= an exist
// time of 0 is never picked.
CMapPlot* CMapMgr::GetPlotToTax(DWORD dwMinExistMillis, DWORD dwMinStateMillis) {
  CMapPlot* pBest = nullptr;
  DWORD dwBest = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    CMapPlot& p = m_aryPlots[i];
    const CHouse* pHouse = p.GetHouse();
    if (!IsPlayersPlot(p) || p.GetHouseType() != HOUSE_TYPE_HOUSE || pHouse->IsTaxed()) continue;
    if (p.GetState() != PLOTSTATE_NORMAL || p.GetStateTime() < dwMinStateMillis) continue;
    const DWORD dwExist = pHouse->GetExistTime();
    if (dwExist < dwMinExistMillis || dwExist <= dwBest) continue;
    pBest = &p;
    dwBest = dwExist;
  }
  return pBest;
}

CMapPlot* CMapMgr::GetPlotToMail(DWORD dwMinStateMillis) {
  // The selected plot is left out, so the player is not mailed on the plot they are looking at.
  const CMapPlot* pSelected = GetSelectedPlot();
  return RandomPick([=](CMapPlot& p) {
    return IsPlayersPlot(p) && p.GetHouseType() == HOUSE_TYPE_HOUSE && p.GetState() == PLOTSTATE_NORMAL &&
           p.GetStateTime() >= dwMinStateMillis && &p != pSelected;
  });
}
