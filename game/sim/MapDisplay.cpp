/*
 * Builds the town's picture in two images of one set. Init keeps the background and theme names,
 * takes the map set, copies the decoded background into both images, and then derives uppercase
 * house set and folder names from the theme. DrawPlots resets the working image from the clean one
 * and blits each plot's building, paint and landscaping onto it, and DrawToScreen hands that image
 * to the engine and redraws the top bar. A single plot is updated in three steps: its rectangle is
 * erased back to the clean image, the plot is drawn again, and that rectangle is copied to the
 * screen pages. Save and Load move the four names as fixed 64-byte fields, and Load rebuilds the
 * images from the saved background name.
 */
#include "game/sim/MapDisplay.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/std/ZepStringUtils.h"

namespace {

const char* const kMapSet = "GAME_DUMMY_MAPS";
const char* const kTitleSet = "GAME_MAP_TITLE";
const char* const kBackgroundFolder = "MAPS_IMAGES_BKGNDS";
// Plots this far left draw under the top bar's corner.
const int kTopBarPlotX = 190;

// The level's resources come first, and the state's resources when no level set is loaded.
CRezMgr* MapRezMgr() { return g_pLevelRezMgr ? g_pLevelRezMgr : g_pStateRezMgr; }

// Null while the engine is not valid, which makes every picture step fail.
CImageMgr* ImageMgr() { return g_Trov.IsValid() ? g_Trov.GetImageMgr() : nullptr; }

}  // namespace

void CMapDisplay::Clear() {
  // Only the first byte of each name is cleared. IsValid depends on the map set alone.
  m_sImage[0] = m_sTheme[0] = m_sHouseSet[0] = m_sHouseFolder[0] = 0;
  m_pMapSet = nullptr;
}

bool CMapDisplay::Init(const char* sImage, const char* sTheme) {
  // Term runs before the checks, so a refused Init leaves the display empty rather than still
  // holding the previous map.
  Term();
  if (!sImage || !sTheme || !*sImage || !*sTheme || strlen(sTheme) > MAP_DISPLAY_MAX_THEME) return false;
  zep_strncpy(m_sImage, sImage, sizeof(m_sImage));
  zep_strncpy(m_sTheme, sTheme, sizeof(m_sTheme));
  CImageMgr* pImages = ImageMgr();
  m_pMapSet = pImages ? pImages->GetImageSet(kMapSet) : nullptr;
  if (!m_pMapSet || !AddMapImages()) {
    Clear();
    return false;
  }
  // For example, theme "Beach" becomes "GAME_HOUSES_MODELS_Beach", which the loop below turns into
  // "GAME_HOUSES_MODELS_BEACH".
  snprintf(m_sHouseSet, sizeof(m_sHouseSet), "GAME_HOUSES_MODELS_%s", sTheme);
  snprintf(m_sHouseFolder, sizeof(m_sHouseFolder), "GAME_IMAGES_HOUSES_MODELS_%s", sTheme);
  for (char* s : {m_sHouseSet, m_sHouseFolder})
    for (; *s; ++s) *s = (char)toupper((unsigned char)*s);
  return true;
}

bool CMapDisplay::AddMapImages() {
  // Both the clean image (0) and the working image (1) must exist.
  if (!m_pMapSet || !m_sImage[0] || m_pMapSet->GetNumImages() < 2) return false;
  CImage* pClean = m_pMapSet->GetImage(0);
  CImage* pWork = m_pMapSet->GetImage(1);
  CRezMgr* pRez = MapRezMgr();
  CRezDir* pDir = pRez ? pRez->GetDirFromPath(kBackgroundFolder) : nullptr;
  if (!pClean || !pWork || !pDir) return false;
  CRezItm* pItem = nullptr;
  // The first type found wins, so a PNG hides a JPG of the same name.
  for (const char* sType : {"PNG", "JPG", "JP2"})
    if ((pItem = pDir->GetRez(m_sImage, CRezMgr::StrToType(sType))) != nullptr) break;
  if (!pItem) return false;
  // The background is decoded once into a temporary image and copied into both. Term releases it
  // whether or not the copies succeeded.
  CImage picture(&g_Trov, 0, 0);
  bool bOk = picture.Init(pItem, FALSE) && pClean->Copy(&picture) && pWork->Copy(&picture);
  picture.Term();
  return bOk;
}

CImage* CMapDisplay::GetBackground() const { return m_pMapSet ? m_pMapSet->GetImage(0) : nullptr; }

CImage* CMapDisplay::GetPicture() const { return m_pMapSet ? m_pMapSet->GetImage(1) : nullptr; }

bool CMapDisplay::DrawPlots(CMapMgr* pMgr) {
  CImage* pClean = GetBackground();
  CImage* pWork = GetPicture();
  // Resetting from the clean image first removes buildings that have gone since the last full
  // draw.
  if (!pMgr || !pClean || !pWork || !pWork->Copy(pClean)) return false;
  CImageMgr* pImages = ImageMgr();
  CImage* pTitle0 = pImages ? pImages->GetImage(kTitleSet, 0) : nullptr;
  CImage* pTitle1 = pImages ? pImages->GetImage(kTitleSet, 1) : nullptr;
  // The title's image 0 is copied over its image 1 before any plot is drawn. If either title image
  // is missing, nothing is drawn.
  if (!pTitle0 || !pTitle1 || !pTitle1->Copy(pTitle0)) return false;
  // By index rather than through the map's shared cursor, which a caller
  // may be walking.
  for (int i = 0; i < pMgr->GetNumPlots(); i++) DrawPlot(pMgr->GetPlotAtIndex(i), pWork);
  return true;
}

// Looks the image up by its set name and owner index. On a miss it loads the image once and looks
// it up again, so a failed load returns null. Names longer than 159 characters are cut.
CImage* MapDisplay_GetHouseImage(CImageMgr* pImages, CRezMgr* pRez, const char* sSet, const char* sFolder,
                                 int nModel, int nOwner) {
  if (!pImages || !sSet || !sFolder) return nullptr;
  char sName[160];
  snprintf(sName, sizeof(sName), "%s_HOUSE%i", sSet, nModel);
  if (CImage* pImage = pImages->GetImage(sName, nOwner)) return pImage;
  char sPath[160];
  snprintf(sPath, sizeof(sPath), "%s_HOUSE%i", sFolder, nModel);
  pImages->LoadImage(sName, nOwner, pRez, sPath);
  return pImages->GetImage(sName, nOwner);
}

bool CMapDisplay::DrawPlot(CMapPlot* pPlot) { return DrawPlot(pPlot, GetPicture()); }

bool CMapDisplay::DrawPlot(CMapPlot* pPlot, CImage* pTarget) {
  if (!pPlot || !pTarget) return false;
  const int nJob = pPlot->GetJobType();
  // Plots being built or demolished count as drawn, so DrawPlotToScreen still erases and shows
  // their rectangle.
  if (nJob == JOBTYPE_CONSTRUCT || nJob == JOBTYPE_DEMOLISH) return true;
  CImageMgr* pImages = ImageMgr();
  if (!pImages) return false;
  const int nModel = pPlot->GetHouseModel();
  const int nOwner = pPlot->GetOwner();
  CImage* pImage = MapDisplay_GetHouseImage(pImages, MapRezMgr(), m_sHouseSet, m_sHouseFolder, nModel, nOwner);
  if (!pImage) return false;
  const int x = pPlot->GetMapX(), y = pPlot->GetMapY();
  // The draw order sets the layering: building first, then paint, then landscaping on top.
  Utils_ImageToImageBlitTrans(pTarget, pImage, x, y);
  const CHouse* pHouse = pPlot->GetHouse();
  // Paint shows only on the player's plots. The colour number picks the image in the model's paint
  // set.
  if (nOwner == PLAYER_OWNER_ID && pHouse->GetPaintColor() != 0) {
    CImageSet* pPaint = g_MapMgr.GetHousePaintImageSet(nModel);
    if (CImage* p = pPaint ? pPaint->GetImage(pHouse->GetPaintColor()) : nullptr)
      Utils_ImageToImageBlitTrans(pTarget, p, x, y);
  }
  if (pHouse->IsLandscaped()) {
    CImageSet* pLand = g_MapMgr.GetHouseLandscapeImageSet(nModel);
    if (CImage* p = pLand ? pLand->GetLastImage() : nullptr) Utils_ImageToImageBlitTrans(pTarget, p, x, y);
  }
  // Plots at x up to kTopBarPlotX overlap the top bar, so the top bar is marked for redrawing.
  if (x <= kTopBarPlotX) MapLinks()->SetTopBarDirty();
  return true;
}

namespace {

// The 146 x 149 area around a map point, below the top bar and within the
// right and bottom limits.
RECT PlotRect(int xMap, int yMap, int nRight, int nBottom) {
  // Half-width 73, 74 above and 75 below. For example, xMap 50 and yMap 90 gives left -23 clamped
  // to 0, top 16 raised to 35, right 123 and bottom 165.
  RECT rc = {xMap - 73, yMap - 74, xMap + 73, yMap + 75};
  if (rc.left < 0) rc.left = 0;
  if (rc.top <= 34) rc.top = 35;
  if (rc.right > nRight) rc.right = nRight;
  if (rc.bottom > nBottom) rc.bottom = nBottom;
  return rc;
}

}  // namespace

// The erase rectangle is clipped to the working picture's 1023 x 767 limits.
RECT CMapDisplay::GetPlotEraseRect(int xMap, int yMap) { return PlotRect(xMap, yMap, 1023, 767); }

// The screen's area stops above the bottom bar.
RECT CMapDisplay::GetPlotScreenRect(int xMap, int yMap) { return PlotRect(xMap, yMap, 1024, 632); }

bool CMapDisplay::ErasePlot(const CMapPlot* pPlot) {
  CImage* pClean = GetBackground();
  CImage* pWork = GetPicture();
  if (!pPlot || !pClean || !pWork) return false;
  RECT rc = GetPlotEraseRect(pPlot->GetMapX(), pPlot->GetMapY());
  // A rectangle clamped to nothing is not an error; there is simply nothing to restore.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return true;
  // The same rectangle is copied from the clean image over the working one.
  return Utils_ImageToImageBlit(pWork, &rc, pClean, &rc);
}

bool CMapDisplay::DrawPlotRectToScreen(const CMapPlot* pPlot) {
  CImage* pWork = GetPicture();
  if (!pPlot || !pWork) return false;
  RECT rc = GetPlotScreenRect(pPlot->GetMapX(), pPlot->GetMapY());
  if (rc.right <= rc.left || rc.bottom <= rc.top) return true;
  return Utils_ScreenImageToPagesBlit(pWork, &rc);
}

bool CMapDisplay::DrawToScreen() {
  CImage* pWork = GetPicture();
  if (!IsValid() || !pWork || !g_Trov.IsValid()) return false;
  // The working picture goes to the fixed manager as a tile, and the top bar is drawn afterwards
  // so it lies over the map.
  g_Trov.GetFixedMgr()->AddTile(512, 384, pWork, 0);
  MapLinks()->DrawTopBar();
  return true;
}

bool CMapDisplay::DrawBottomBarArea() {
  CImage* pWork = GetPicture();
  if (!pWork) return false;
  // Refreshes the strip from y 630 to 650 from the working picture.
  RECT rc = {0, 630, 1024, 650};
  return Utils_ScreenImageToPagesBlit(pWork, &rc);
}

BYTE* CMapDisplay::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  // Each name takes a full 64 bytes whatever its length, so the record is always
  // MAP_DISPLAY_RECORD_BYTES long. The returned pointer is just past it.
  for (const char* s : {m_sImage, m_sTheme, m_sHouseSet, m_sHouseFolder}) {
    memcpy(pOut, s, MAP_DISPLAY_NAME_LENGTH);
    pOut += MAP_DISPLAY_NAME_LENGTH;
  }
  return pOut;
}

const BYTE* CMapDisplay::Load(const BYTE* pIn) {
  // Cleared first, so a failed Load leaves an empty display.
  Clear();
  if (!pIn) return nullptr;
  for (char* s : {m_sImage, m_sTheme, m_sHouseSet, m_sHouseFolder}) {
    memcpy(s, pIn, MAP_DISPLAY_NAME_LENGTH);
    // A name that fills its field without an end is cut, never read past.
    s[MAP_DISPLAY_NAME_LENGTH - 1] = 0;
    pIn += MAP_DISPLAY_NAME_LENGTH;
  }
  CImageMgr* pImages = ImageMgr();
  // The saved set and folder names are used as stored; they are not derived again from the theme.
  m_pMapSet = pImages ? pImages->GetImageSet(kMapSet) : nullptr;
  if (!m_pMapSet || !AddMapImages()) {
    Clear();
    return nullptr;
  }
  return pIn;
}
