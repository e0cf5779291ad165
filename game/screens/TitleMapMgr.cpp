/*
 * Builds the little town behind the title from two information files. Plot places and truck paths
 * come from a plot file, and per-model counts of player and town houses come from a layout file.
 * Those houses go onto plots in a shuffled order. The display keeps two images of one set: image 0
 * is a clean copy of a title screen and image 1 is the working picture. A full draw copies clean
 * over work and draws every plot in index order, so higher indexes cover lower ones; redrawing one
 * plot erases its box, redraws overlapping lower plots, the plot, then higher ones, and blits just
 * that box.
 */
#include "game/screens/TitleMapMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/AniMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/MapDisplay.h"
#include "lib/info/ZepInfo.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"
#include "lib/std/ZepStringUtils.h"

// DrawPlotClipped takes the paint and garden image sets from this global, not from the manager it
// is drawing for.
CTitleMapMgr g_TitleMapMgr;

namespace {

const char* const kMapSet = "GAME_DUMMY_MAPS";
const char* const kScreenSet = "TITLE_SCREENS";
const int kCleanScreen = 2;
const char* const kTownName = "TITLE";
const int kScreenRight = 1023, kScreenBottom = 767;

// Null while there is no trov or it is not valid; every image and tile access here goes through
// it.
CTrov* MapTrov() { return g_pTrov && g_pTrov->IsValid() ? g_pTrov : nullptr; }
CImageMgr* Images() { return MapTrov() ? MapTrov()->GetImageMgr() : nullptr; }

// Reads an information file of an archive folder into the store.
bool LoadInfo(CZepInfo& info, const char* sFolder, const char* sName) {
  // False for no archive manager, a null or empty name, a missing folder or item, a failed load or
  // a failed parse; the item is unloaded after parsing whatever the result.
  CRezMgr* pRez = g_pStateRezMgr;
  if (!pRez || !sName || !*sName) return false;
  CRezDir* pDir = pRez->GetDirFromPath(sFolder);
  CRezItm* pItem = pDir ? pDir->GetRez(sName, CRezMgr::StrToType("ZIF")) : nullptr;
  const BYTE* pBytes = pItem ? pItem->Load() : nullptr;
  if (!pBytes) return false;
  const bool bOk = info.LoadFromBuf(reinterpret_cast<const char*>(pBytes), (int)pItem->GetSize()) != 0;
  pItem->UnLoad();
  return bOk;
}

// A box built from the TITLE_PLOT_BOX extents around (x, y); a side that would fall below 0 is
// clamped to 0, and right and bottom stop at the limits passed in.
RECT Box(int x, int y, int nRight, int nBottom) {
  RECT rc = {x - TITLE_PLOT_BOX_LEFT, y - TITLE_PLOT_BOX_TOP, x + TITLE_PLOT_BOX_RIGHT, y + TITLE_PLOT_BOX_BOTTOM};
  if (rc.left < 0) rc.left = 0;
  if (rc.top < 0) rc.top = 0;
  if (rc.right > nRight) rc.right = nRight;
  if (rc.bottom > nBottom) rc.bottom = nBottom;
  return rc;
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) {
  out.left = a.left > b.left ? a.left : b.left;
  out.top = a.top > b.top ? a.top : b.top;
  out.right = a.right < b.right ? a.right : b.right;
  out.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
  // out is written even when false; boxes that only touch at an edge do not intersect.
  return out.left < out.right && out.top < out.bottom;
}

// An image centred on (x, y), with colour key, limited to pClip when given.
bool BlitCentred(CImage* pTarget, CImage* pImage, int x, int y, const RECT* pClip) {
  if (!pClip) return Utils_ImageToImageBlitTrans(pTarget, pImage, x, y);
  // Example: an image 40 wide with half width 20 at x = 100 spans 80..120; a clip starting at 100
  // gives a destination from 100 and a source from 20, the image's right half.
  const int left = x - pImage->GetHalfWidth(), top = y - pImage->GetHalfHeight();
  const RECT rcImage = {left, top, left + pImage->GetWidth(), top + pImage->GetHeight()};
  RECT rcDst;
  // No overlap draws nothing and still counts as success.
  if (!Intersect(rcImage, *pClip, rcDst)) return true;
  RECT rcSrc = {rcDst.left - left, rcDst.top - top, rcDst.right - left, rcDst.bottom - top};
  return Utils_ImageToImageBlitTrans(pTarget, &rcDst, pImage, &rcSrc);
}

}  // namespace

// ---------------------------------------------------------------------------
// Display

void CTitleMapDisplay::Clear() {
  m_sMapName[0] = m_sStyle[0] = m_sHouseSet[0] = m_sHousePath[0] = 0;
  m_pMapImages = nullptr;
}

bool CTitleMapDisplay::Init(const char* sMapName, const char* sStyle) {
  if (!sMapName || !sStyle) return false;
  Term();
  zep_strncpy(m_sMapName, sMapName, sizeof(m_sMapName));
  zep_strncpy(m_sStyle, sStyle, sizeof(m_sStyle));
  // Fails, and keeps no image set, when the set is missing or its images cannot be filled.
  m_pMapImages = Images() ? Images()->GetImageSet(kMapSet) : nullptr;
  if (!m_pMapImages || !AddMapImages()) {
    m_pMapImages = nullptr;
    return false;
  }
  // The style is capped by the precision and the names upper-cased, so style normal gives
  // GAME_HOUSES_MODELS_NORMAL.
  snprintf(m_sHouseSet, sizeof(m_sHouseSet), "GAME_HOUSES_MODELS_%.44s", m_sStyle);
  snprintf(m_sHousePath, sizeof(m_sHousePath), "GAME_IMAGES_HOUSES_MODELS_%.37s", m_sStyle);
  for (char* s : {m_sHouseSet, m_sHousePath})
    for (; *s; ++s) *s = (char)toupper((unsigned char)*s);
  return true;
}

bool CTitleMapDisplay::AddMapImages() {
  // Needs a map name and at least two images; both get a copy of the same title screen, so the
  // picture starts out equal to the background.
  if (!m_pMapImages || !m_sMapName[0] || m_pMapImages->GetNumImages() <= 1 || !Images()) return false;
  CImage* pSource = Images()->GetImage(kScreenSet, kCleanScreen);
  CImage* pClean = m_pMapImages->GetImage(0);
  CImage* pWork = m_pMapImages->GetImage(1);
  return pSource && pClean && pWork && pClean->Copy(pSource) && pWork->Copy(pSource);
}

CImage* CTitleMapDisplay::GetBackground() const { return m_pMapImages ? m_pMapImages->GetImage(0) : nullptr; }

CImage* CTitleMapDisplay::GetPicture() const { return m_pMapImages ? m_pMapImages->GetImage(1) : nullptr; }

bool CTitleMapDisplay::DrawPlots(CTitleMapMgr* pMgr) {
  CImage* pClean = GetBackground();
  CImage* pWork = GetPicture();
  // Copying clean over work first drops every plot drawn before; the loop then draws in index
  // order.
  if (!pMgr || !pClean || !pWork || !pWork->Copy(pClean)) return false;
  for (int i = 0; i < pMgr->GetNumPlots(); i++) DrawPlot(pMgr->GetPlotAtIndex(i), pWork);
  return true;
}

bool CTitleMapDisplay::DrawPlot(CTitleMapPlot* pPlot) { return DrawPlot(pPlot, GetPicture()); }

bool CTitleMapDisplay::DrawPlot(CTitleMapPlot* pPlot, CImage* pTarget) {
  return DrawPlotClipped(pPlot, pTarget, nullptr);
}

bool CTitleMapDisplay::DrawPlotClipped(CTitleMapPlot* pPlot, CImage* pTarget, const RECT* pClip) {
  if (!pPlot || !pTarget) return false;
  // The construction and demolition sprites show the house while they run.
  const int nJob = pPlot->GetJobType();
  // Returns true without drawing, so callers treat the plot as drawn.
  if (nJob == JOBTYPE_CONSTRUCT || nJob == JOBTYPE_DEMOLISH) return true;
  CImageMgr* pImages = Images();
  if (!pImages) return false;
  const int nModel = pPlot->GetHouseModel();
  const int nOwner = pPlot->GetOwner();
  CImage* pImage = MapDisplay_GetHouseImage(pImages, g_pStateRezMgr, m_sHouseSet, m_sHousePath, nModel, nOwner);
  if (!pImage) return false;
  const int x = pPlot->GetMapX(), y = pPlot->GetMapY();
  BlitCentred(pTarget, pImage, x, y, pClip);
  const CTitleHouse* pHouse = pPlot->GetHouse();
  // Layers go house, then paint for owner 1 with a nonzero colour, whose image index is the
  // colour, then, for a landscaped house, the last image of its garden set.
  if (nOwner == 1 && pHouse->GetPaintColor() != 0) {
    CImageSet* pPaint = g_TitleMapMgr.GetHousePaintImageSet(nModel);
    if (CImage* p = pPaint ? pPaint->GetImage(pHouse->GetPaintColor()) : nullptr) BlitCentred(pTarget, p, x, y, pClip);
  }
  if (pHouse->IsLandscaped()) {
    CImageSet* pGarden = g_TitleMapMgr.GetHouseLandscapeImageSet(nModel);
    if (CImage* p = pGarden ? pGarden->GetLastImage() : nullptr) BlitCentred(pTarget, p, x, y, pClip);
  }
  return true;
}

// Erase boxes clamp to 1023 x 767; screen boxes clamp to 1024 across and TITLE_TOWN_SCREEN_BOTTOM
// down.
RECT CTitleMapDisplay::GetPlotEraseRect(int x, int y) { return Box(x, y, kScreenRight, kScreenBottom); }

RECT CTitleMapDisplay::GetPlotScreenRect(int x, int y) { return Box(x, y, 1024, TITLE_TOWN_SCREEN_BOTTOM); }

bool CTitleMapDisplay::ErasePlot(CTitleMapPlot* pPlot, CTitleMapMgr* pMgr) {
  CImage* pClean = GetBackground();
  CImage* pWork = GetPicture();
  if (!pPlot || !pClean || !pWork) return false;
  RECT rc = GetPlotEraseRect(pPlot->GetMapX(), pPlot->GetMapY());
  // A box clamped to nothing counts as erased.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return true;
  if (!Utils_ImageToImageBlit(pWork, &rc, pClean, &rc)) return false;
  // The box took parts of the neighbours with it: those drawn before this
  // plot come back now, those after it once the plot is drawn.
  RedrawNeighbours(pPlot, pMgr, false);
  return true;
}

// With bAfter false only lower-index plots are drawn, with true only higher ones; each overlapping
// one is clipped to this plot's own box, not the overlap. Example: plot 3 overlapping 1 and 5:
// ErasePlot redraws 1, the caller draws 3, then the true pass redraws 5. Loop index and
// GetPlotIndex agree because AddPlot gives each plot its array index.
void CTitleMapDisplay::RedrawNeighbours(CTitleMapPlot* pPlot, CTitleMapMgr* pMgr, bool bAfter) {
  CImage* pWork = GetPicture();
  if (!pPlot || !pMgr || !pWork) return;
  const RECT rc = GetPlotEraseRect(pPlot->GetMapX(), pPlot->GetMapY());
  for (int i = 0; i < pMgr->GetNumPlots(); i++) {
    CTitleMapPlot* pOther = pMgr->GetPlotAtIndex(i);
    if (pOther == pPlot || (i > pPlot->GetPlotIndex()) != bAfter) continue;
    RECT rcOther = GetPlotEraseRect(pOther->GetMapX(), pOther->GetMapY()), rcCommon;
    if (Intersect(rc, rcOther, rcCommon)) DrawPlotClipped(pOther, pWork, &rc);
  }
}

bool CTitleMapDisplay::DrawPlotRectToScreen(const CTitleMapPlot* pPlot) {
  CImage* pWork = GetPicture();
  if (!pPlot || !pWork) return false;
  RECT rc = GetPlotScreenRect(pPlot->GetMapX(), pPlot->GetMapY());
  if (rc.right <= rc.left || rc.bottom <= rc.top) return true;
  // Only the plot's box goes to the screen pages, not the whole picture.
  return Utils_ScreenImageToPagesBlit(pWork, &rc);
}

bool CTitleMapDisplay::DrawToScreen() {
  CImage* pWork = GetPicture();
  if (!pWork || !MapTrov()) return false;
  // The whole working picture is placed as a fixed tile at (512, 384).
  MapTrov()->GetFixedMgr()->AddTile(512, 384, pWork, 0);
  return true;
}

// ---------------------------------------------------------------------------
// Manager

CTitleMapMgr::CTitleMapMgr() {
  // Clear leaves the plot order alone, so the constructor sets it to -1 here.
  for (int& n : m_aryPlotOrder) n = -1;
  Clear();
}

// The destructor only clears and does not call Term.
CTitleMapMgr::~CTitleMapMgr() { Clear(); }

void CTitleMapMgr::Clear() {
  m_nNumPlots = 0;
  m_nIterator = 0;
  for (CTitleMapPlot& p : m_aryPlots) p.Clear();
  m_Display.Clear();
}

void CTitleMapMgr::Term() {
  // Looping sounds stop before the plots end; then the display ends and every count resets.
  StopLoopingSounds();
  for (CTitleMapPlot& p : m_aryPlots) p.Term();
  m_Display.Term();
  Clear();
}

bool CTitleMapMgr::Init() {
  Term();
  // Plots must exist before the layout, which refuses an empty town; && skips later steps once one
  // fails, leaving what earlier steps built until the next Term.
  return InitPlots(kTownName) && InitLayout(kTownName) && m_Display.Init("LEVEL12", "NORMAL");
}

void CTitleMapMgr::Update() {
  for (int i = 0; i < m_nNumPlots; i++) m_aryPlots[i].Update();
}

bool CTitleMapMgr::Draw(bool bFull) {
  if (!IsValid() || !m_Display.IsValid()) return false;
  // Without bFull, the existing working picture is placed again without redrawing any plot.
  if (bFull && !m_Display.DrawPlots(this)) return false;
  return m_Display.DrawToScreen();
}

bool CTitleMapMgr::DrawPlotToScreen(CTitleMapPlot* pPlot) {
  if (!ExistPlot(pPlot)) return false;
  if (!m_Display.ErasePlot(pPlot, this) || !m_Display.DrawPlot(pPlot)) return false;
  // The neighbours after it in the index order cover it, as in the whole
  // picture.
  m_Display.RedrawNeighbours(pPlot, this, true);
  return m_Display.DrawPlotRectToScreen(pPlot);
}

void CTitleMapMgr::StopLoopingSounds() {
  if (!MapTrov()) return;
  // Runs only with a valid trov; the loop of each of the five job types is stopped.
  for (int nType : {JOBTYPE_REPAIR, JOBTYPE_UPGRADE, JOBTYPE_CONSTRUCT, JOBTYPE_DEMOLISH, JOBTYPE_INSPECT})
    CTitleMapPlot::StopJobSoundLoop(nType, true);
}

bool CTitleMapMgr::InitPlots(const char* sName) {
  CZepInfo info;
  if (!LoadInfo(info, "MAPS_PLOTS", sName)) return false;
  int nPlots = info.GetValInt("Plots", nullptr, nullptr, "NumPlots", 0);
  // Sections are read as Plot 1 to Plot N, with N capped at TITLE_MAX_PLOTS.
  if (nPlots > TITLE_MAX_PLOTS) nPlots = TITLE_MAX_PLOTS;
  char sSection[32], sX[32], sY[32];
  for (int n = 1; n <= nPlots; n++) {
    snprintf(sSection, sizeof(sSection), "Plot %i", n);
    const int x = info.GetValInt(sSection, nullptr, nullptr, "xMap", 0);
    const int y = info.GetValInt(sSection, nullptr, nullptr, "yMap", 0);
    const int nPrime = info.GetValInt(sSection, nullptr, nullptr, "Prime", 0);
    CTitleMapPlot* pPlot = AddPlot(x, y, nPrime);
    // A plot with a coordinate of 0 or less, or whose Init fails, is skipped, so the plots after
    // it take lower indexes than their section numbers.
    if (!pPlot) continue;
    for (int k = 1; k <= TITLE_FILE_PATH_POINTS; k++) {
      snprintf(sX, sizeof(sX), "xPath%i", k);
      snprintf(sY, sizeof(sY), "yPath%i", k);
      const int px = info.GetValInt(sSection, nullptr, nullptr, sX, 0);
      const int py = info.GetValInt(sSection, nullptr, nullptr, sY, 0);
      // A path point with either coordinate 0 is left out, e.g. xPath2 = 300 with yPath2 missing.
      if (px != 0 && py != 0) pPlot->AddPathPoint(px, py);
    }
    // The truck stops below the plot; the route keeps room for this stop.
    pPlot->AddPathPoint(x, y + 40);
  }
  return true;
}

bool CTitleMapMgr::InitLayout(const char* sName) {
  // A layout needs the plots read first.
  if (m_nNumPlots <= 0) return false;
  CZepInfo info;
  if (!LoadInfo(info, "MAPS_LAYOUTS", sName)) return false;
  int aryPlayer[HOUSE_NUM_MODELS], aryTown[HOUSE_NUM_MODELS];
  char sKey[32];
  for (int m = 0; m < HOUSE_NUM_MODELS; m++) {
    snprintf(sKey, sizeof(sKey), "HouseModel%i", m);
    // Player Plots are placed as owner 1, Game Plots as owner 0.
    aryPlayer[m] = info.GetValInt("Player Plots", nullptr, nullptr, sKey, 0);
    aryTown[m] = info.GetValInt("Game Plots", nullptr, nullptr, sKey, 0);
  }
  for (int& n : m_aryPlotOrder) n = -1;
  CZepRandom order;
  order.Init(0, m_nNumPlots - 1);
  // The order holds plot indexes drawn by GetUniqueValue from a range set to 0..count-1.
  for (int i = 0; i < m_nNumPlots; i++) m_aryPlotOrder[i] = order.GetUniqueValue(0, false);
  int j = 0;
  // Owner 1 houses go first, model by model, onto consecutive order slots until the plots run out.
  // Example: 10 plots, player HouseModel0 = 2, town HouseModel1 = 3: slots 0-1 get model 0 for
  // owner 1, slots 2-4 get model 1 for owner 0, and slots 5-9 get no house.
  for (int nOwner : {1, 0}) {
    const int* pCounts = nOwner == 1 ? aryPlayer : aryTown;
    for (int m = 0; m < HOUSE_NUM_MODELS; m++)
      for (int k = 0; k < pCounts[m] && j < m_nNumPlots; k++) InitPlotHouse(m_aryPlotOrder[j++], m, nOwner);
  }
  return true;
}

CTitleMapPlot* CTitleMapMgr::AddPlot(int x, int y, int) {
  // Zero or negative coordinates, or a full array, give null.
  if (x <= 0 || y <= 0 || m_nNumPlots >= TITLE_MAX_PLOTS) return nullptr;
  // The plot counts before its sprites are made, so that they find it.
  const int nIndex = m_nNumPlots++;
  if (m_aryPlots[nIndex].Init(nIndex, x, y)) return &m_aryPlots[nIndex];
  // A plot whose Init fails gives its index back.
  m_nNumPlots--;
  return nullptr;
}

bool CTitleMapMgr::InitPlotHouse(int nIndex, int nModel, int nOwner) {
  return InitPlotHouse(GetPlotAtIndex(nIndex), nModel, nOwner);
}

bool CTitleMapMgr::InitPlotHouse(CTitleMapPlot* pPlot, int nModel, int nOwner) {
  // ExistPlot keeps out pointers that are not among the counted plots.
  return ExistPlot(pPlot) && pPlot->GetHouse()->Init(pPlot->GetPlotIndex(), nModel, nOwner);
}

// Bounded by the plot count, not the array size.
CTitleMapPlot* CTitleMapMgr::GetPlotAtIndex(int i) { return i >= 0 && i < m_nNumPlots ? &m_aryPlots[i] : nullptr; }

bool CTitleMapMgr::ExistPlot(const CTitleMapPlot* pPlot) const {
  for (int i = 0; i < m_nNumPlots; i++)
    if (pPlot == &m_aryPlots[i]) return true;
  return false;
}

CTitleMapPlot* CTitleMapMgr::GetFirstPlot() {
  m_nIterator = 0;
  return GetPlotAtIndex(0);
}

// Shares one iterator with GetFirstPlot; past the last plot it gives null and keeps counting up.
CTitleMapPlot* CTitleMapMgr::GetNextPlot() { return GetPlotAtIndex(++m_nIterator); }

template <class Pred>
CTitleMapPlot* CTitleMapMgr::RandomPlot(Pred pred) {
  // Matches are gathered, then one is picked with Zep_GetRandom(0, n - 1); null when none match.
  // The buffer fits because the count never exceeds TITLE_MAX_PLOTS.
  CTitleMapPlot* aryFound[TITLE_MAX_PLOTS];
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (pred(m_aryPlots[i])) aryFound[n++] = &m_aryPlots[i];
  return n ? aryFound[Zep_GetRandom(0, n - 1)] : nullptr;
}

template <class Pred>
int CTitleMapMgr::CountPlots(Pred pred) const {
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (pred(m_aryPlots[i])) n++;
  return n;
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx(int nState, int nOwner, int nType) {
  return RandomPlot([&](const CTitleMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType;
  });
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx(int nState, int nOwner) {
  return RandomPlot([&](const CTitleMapPlot& p) { return p.GetState() == nState && p.GetOwner() == nOwner; });
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx2(int nState, int nOwner, int nModel) {
  return RandomPlot([&](const CTitleMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel;
  });
}

CTitleMapPlot* CTitleMapMgr::GetRandomHouseOrBuildingPlot(int nState, int nOwner) {
  return RandomPlot([&](const CTitleMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() != HOUSE_TYPE_LOT;
  });
}

CTitleMapPlot* CTitleMapMgr::GetRandomEmptyPlot() {
  return RandomPlot([](const CTitleMapPlot& p) { return p.IsEmpty(); });
}

CTitleMapPlot* CTitleMapMgr::GetRandomUnownedPlot(bool bSkipEmpty) {
  // With bSkipEmpty true, empty unowned plots are left out.
  return RandomPlot([&](const CTitleMapPlot& p) { return p.GetOwner() == 0 && !(bSkipEmpty && p.IsEmpty()); });
}

int CTitleMapMgr::GetNumEmptyPlots() const {
  return CountPlots([](const CTitleMapPlot& p) { return p.IsEmpty(); });
}

int CTitleMapMgr::GetNumJobs(int nType) const {
  return CountPlots([&](const CTitleMapPlot& p) { return p.GetJobType() == nType; });
}

int CTitleMapMgr::GetNumPlotsEx(int nState, int nOwner, int nType) const {
  return CountPlots([&](const CTitleMapPlot& p) {
    return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType;
  });
}

CTitleMapPlot* CTitleMapMgr::GetPlotNearPoint(int x, int y) {
  CTitleMapPlot* pBest = nullptr;
  long long nBest = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    CTitleMapPlot& p = m_aryPlots[i];
    // A plot under construction is measured by the model held in its job data.
    const int nModel = p.GetJobType() == JOBTYPE_CONSTRUCT ? p.GetJobData() : p.GetHouseModel();
    int w = 0, h = 0, dy = 0;
    HD_GetModelRectInfo(nModel, w, h, dy);
    const int s = p.GetState();
    // In states 1, 3, 7, 8 and 9, a box under 100 tall grows to 100, shifted up by half the
    // growth: h = 60 gives dy - 20 and h = 100.
    if ((s == 1 || s == 3 || s == 7 || s == 8 || s == 9) && h < 100) {
      dy -= (100 - h) / 2;
      h = 100;
    }
    const long long dx = p.GetMapX() - x, dyy = p.GetMapY() + dy - y;
    // A point counts within half the box plus 2 pixels each way; the closest centre by squared
    // distance wins, and the first one wins a tie.
    if ((dx < 0 ? -dx : dx) > w / 2 + 2 || (dyy < 0 ? -dyy : dyy) > h / 2 + 2) continue;
    const long long d = dx * dx + dyy * dyy;
    if (!pBest || d < nBest) {
      pBest = &p;
      nBest = d;
    }
  }
  return pBest;
}

CTitleMapPlot* CTitleMapMgr::GetMapPlotForHouse(const CTitleHouse* pHouse) {
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetHouse() == pHouse) return &m_aryPlots[i];
  return nullptr;
}

int CTitleMapMgr::GetNumWorkersOnJobs(int nOwner) const {
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetOwner() == nOwner) n += m_aryPlots[i].GetNumJobWorkers();
  return n;
}

int CTitleMapMgr::GetNumTotalJobs() const {
  return CountPlots([](const CTitleMapPlot& p) { return p.GetJobType() != JOBTYPE_NONE; });
}

int CTitleMapMgr::GetNumTotalJobsExceptContinuous() const {
  // Continuous jobs are not counted.
  return CountPlots([](const CTitleMapPlot& p) { return p.GetJobType() != JOBTYPE_NONE && !p.IsJobTypeContinuous(); });
}

int CTitleMapMgr::GetNumPlotsInStateAndModel(int nState, int nModel) const {
  return CountPlots([&](const CTitleMapPlot& p) { return p.GetState() == nState && p.GetHouseModel() == nModel; });
}

int CTitleMapMgr::GetNumPlotsInState(int nState) const {
  return CountPlots([&](const CTitleMapPlot& p) { return p.GetState() == nState; });
}

int CTitleMapMgr::GetNumPlotsOfType(int nType) const {
  return CountPlots([&](const CTitleMapPlot& p) { return p.GetHouseType() == nType; });
}

int CTitleMapMgr::GetNumGameHouseModelForSale(int nModel) const {
  return CountPlots([&](const CTitleMapPlot& p) {
    return p.GetOwner() == 0 && p.GetHouseModel() == nModel && p.GetState() == PLOTSTATE_FORSALE;
  });
}

CTitleMapPlot* CTitleMapMgr::GetPlotWithJobType(int nType) {
  for (int i = 0; i < m_nNumPlots; i++)
    if (m_aryPlots[i].GetJobType() == nType) return &m_aryPlots[i];
  return nullptr;
}

CImageSet* CTitleMapMgr::ModelSet(const char* sKind, int nModel) const {
  if (!Images()) return nullptr;
  char sName[200];
  // Example: style NORMAL, model 3 and kind K give GAME_HOUSES_MODELS_NORMAL_HOUSE3_K.
  snprintf(sName, sizeof(sName), "%s_HOUSE%i_%s", m_Display.GetHouseImageSet(), nModel, sKind);
  return Images()->GetImageSet(sName);
}

CAni* CTitleMapMgr::GetHouseAniAni(int nModel) {
  if (!MapTrov() || !MapTrov()->GetAniMgr()) return nullptr;
  char sName[64];
  // The animation name ignores the style: model 3 gives GAME_HOUSES_HOUSE3.
  snprintf(sName, sizeof(sName), "GAME_HOUSES_HOUSE%i", nModel);
  return MapTrov()->GetAniMgr()->GetAni(sName);
}
