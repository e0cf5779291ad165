/*
 * Holds one tile layer of a world: a flat map of tile values with a table of row pointers, a tile
 * size whose floor power-of-two shifts turn pixels into columns and rows, and a view window
 * (m_MapRect) centred on the scroll position. A plane is built from explicit sizes or from a
 * world-file header checked against its image, and both paths set the tile counts before the tile
 * size, the view before the position, and allocate the map before writing tiles. SetPosition and
 * SetViewRect both end in UpdatePositionInfo, which Draw, WorldToLocal and the activation centres
 * read. Draw walks the window tile by tile and hands each value to DrawTile.
 */
#include "engine/world/Plane.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/Archiver.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Pal.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/world/ObjMgr.h"
#include "engine/world/WorldMgr.h"

// The largest tile side and plane side the engine takes from a file; beyond
// them pixel arithmetic would overflow.
#define PLANE_MAX_TILE_SIDE 65536
#define PLANE_MAX_PIXELS (1 << 28)

CPlane::CPlane(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_fPosX(0),
      m_fPosY(0),
      m_fRateX(1.0f),
      m_fRateY(1.0f),
      m_pMap(nullptr),
      m_pRows(nullptr),
      m_nTilesAcross(0),
      m_nTilesDown(0),
      m_nWidth(0),
      m_nHeight(0),
      m_nTileWidth(0),
      m_nTileHeight(0),
      m_nViewWidth(0),
      m_nViewHeight(0),
      m_nHalfViewWidth(0),
      m_nHalfViewHeight(0),
      m_nZ(0),
      m_nPosX(0),
      m_nPosY(0),
      m_nColShift(0),
      m_nRowShift(0),
      m_nPercentX(100),
      m_nPercentY(100),
      m_pObjMgr(nullptr) {
  // A left of -1 marks a view that SetViewRect has not set yet; until then the view sizes stay 0.
  m_ViewRect.Set(-1, 0, 0, 0);
  memset(m_apImageSets, 0, sizeof(m_apImageSets));
  memset(m_sName, 0, sizeof(m_sName));
  memset(&m_BltFx, 0, sizeof(m_BltFx));
  m_BltFx.dwSize = 100;
}

// The qualified call runs this class's Term only, never a derived override.
CPlane::~CPlane() { CPlane::Term(); }

// Objects are removed through the manager before it is deleted, and every pointer is reset to
// null, so a second Term (an explicit one followed by the destructor) deletes nothing.
void CPlane::Term() {
  RemoveObjects();
  delete m_pObjMgr;
  m_pObjMgr = nullptr;
  FreeMap();
}

void CPlane::FreeMap() {
  delete[] m_pMap;
  m_pMap = nullptr;
  delete[] m_pRows;
  m_pRows = nullptr;
}

// The old map is freed first, so a failed allocation leaves no map and IsValid returns 0; the new
// tiles are not initialised, and callers fill or copy them.
BOOL CPlane::AllocMap() {
  FreeMap();
  const int64_t nTiles = int64_t(m_nTilesAcross) * m_nTilesDown;
  // At most 2^28 tiles; the 64-bit product keeps a huge width times height from wrapping before
  // the test.
  if (m_nTilesAcross <= 0 || m_nTilesDown <= 0 || nTiles > (int64_t(1) << 28)) return 0;
  m_pMap = new (std::nothrow) DWORD[size_t(nTiles)];
  m_pRows = new (std::nothrow) DWORD*[size_t(m_nTilesDown)];
  if (!m_pMap || !m_pRows) {
    FreeMap();
    return 0;
  }
  // Row r points r * across into the flat map, so m_pRows[r][c] is m_pMap[r * across + c].
  for (int r = 0; r < m_nTilesDown; r++) m_pRows[r] = m_pMap + int64_t(r) * m_nTilesAcross;
  return 1;
}

// The largest shift whose power of two does not exceed n, capped at 30; n of 1 or less gives 0, 48
// gives 5 and 64 gives 6.
static int FloorLog2(int n) {
  int nShift = 0;
  while (nShift < 30 && (1 << (nShift + 1)) <= n) nShift++;
  return nShift;
}

// The pixel size is the current tile counts times the tile side, so the counts must be set first;
// the shifts come from FloorLog2, so a 48-pixel tile gives shift 5 and XToCol and Draw step at 32
// pixels.
void CPlane::SetTileSize(int nWidth, int nHeight) {
  if (nWidth < 1) nWidth = 1;
  if (nHeight < 1) nHeight = 1;
  m_nTileWidth = nWidth;
  m_nTileHeight = nHeight;
  m_TileRect.Set(0, 0, nWidth, nHeight);
  m_nWidth = m_nTilesAcross * nWidth;
  m_nHeight = m_nTilesDown * nHeight;
  m_nColShift = FloorLog2(nWidth);
  m_nRowShift = FloorLog2(nHeight);
}

void CPlane::SetTileSize(CImageSet* pSet) {
  int nWidth = 0, nHeight = 0;
  // A missing or empty set keeps the tile size the plane has.
  if (!GetFirstImageSize(pSet, &nWidth, &nHeight) || nWidth < 1 || nHeight < 1) return;
  // The same limits as Init: a size that fails them leaves the tile size the plane has.
  if (nWidth > PLANE_MAX_TILE_SIDE || nHeight > PLANE_MAX_TILE_SIDE) return;
  if (int64_t(nWidth) * m_nTilesAcross > PLANE_MAX_PIXELS || int64_t(nHeight) * m_nTilesDown > PLANE_MAX_PIXELS)
    return;
  SetTileSize(nWidth, nHeight);
}

DWORD CPlane::GetValue(int col, int row) const {
  if (!m_pRows || col < 0 || row < 0 || col >= m_nTilesAcross || row >= m_nTilesDown) return PLANE_TILE_EMPTY;
  return m_pRows[row][col];
}

BOOL CPlane::SetValue(int col, int row, DWORD dwValue) {
  if (!m_pRows || col < 0 || row < 0 || col >= m_nTilesAcross || row >= m_nTilesDown) return 0;
  m_pRows[row][col] = dwValue;
  return 1;
}

void CPlane::SetImageSet(int nSlot, const char* pName) {
  if (nSlot < 0 || nSlot >= PLANE_MAX_IMAGE_SETS) return;
  // A null name clears the slot, and so does a name the image manager does not know.
  m_apImageSets[nSlot] = pName ? FindImageSet(pName) : nullptr;
}

CImageSet* CPlane::GetImageSet(int nSlot) const {
  if (nSlot < 0 || nSlot >= PLANE_MAX_IMAGE_SETS) return nullptr;
  return m_apImageSets[nSlot];
}

void CPlane::SetName(const char* pName) {
  memset(m_sName, 0, sizeof(m_sName));
  // At most 63 characters are kept, and the buffer was zeroed first, so the name is always
  // terminated.
  if (pName) strncpy(m_sName, pName, sizeof(m_sName) - 1);
}

// ---------------------------------------------------------------------------
// Building

BOOL CPlane::Init(int nTilesAcross, int nTilesDown, int nTileWidth, int nTileHeight, int nXPercent, int nYPercent,
                  const tagRECT* pView, const char* pName) {
  // Every size is checked before any member changes, so a refused call leaves the plane as it was.
  if (nTilesAcross <= 0 || nTilesDown <= 0 || nTileWidth <= 0 || nTileHeight <= 0 ||
      nTileWidth > PLANE_MAX_TILE_SIDE || nTileHeight > PLANE_MAX_TILE_SIDE ||
      int64_t(nTilesAcross) * nTileWidth > PLANE_MAX_PIXELS || int64_t(nTilesDown) * nTileHeight > PLANE_MAX_PIXELS)
    return 0;
  // The counts come before SetTileSize, which multiplies them into the pixel size.
  m_nTilesAcross = nTilesAcross;
  m_nTilesDown = nTilesDown;
  SetTileSize(nTileWidth, nTileHeight);
  if (pName) SetName(pName);
  // This runs UpdatePositionInfo before the map exists; SetPosition below computes the window
  // again once everything is set.
  SetViewRect(pView);
  m_nPercentX = nXPercent;
  m_nPercentY = nYPercent;
  // The parallax rate is the percent over 100: 50 gives 0.5.
  m_fRateX = float(nXPercent) / 100.0f;
  m_fRateY = float(nYPercent) / 100.0f;
  if (!AllocMap()) return 0;
  // The engine writes no tiles: a new map is empty.
  for (int64_t i = 0, n = int64_t(m_nTilesAcross) * m_nTilesDown; i < n; i++) m_pMap[i] = PLANE_TILE_EMPTY;
  SetPosition(0, 0);
  return 1;
}

// Reads the image-set names of the name text into the slots; 0 for a name
// longer than a slot holds or more names than there are slots.
static BOOL ReadSetNames(CPlane* pPlane, const unsigned char* pText, DWORD dwAvailable, DWORD dwCount) {
  DWORD i = 0;
  for (DWORD nName = 0; nName < dwCount; nName++) {
    while (i < dwAvailable && pText[i] != 0 && (pText[i] < 48 || pText[i] > 127)) i++;
    if (i >= dwAvailable || pText[i] == 0) return 1;  // the text ended: later slots stay empty
    // More names than slots fail only when the text really holds a name past the last slot.
    if (nName >= PLANE_MAX_IMAGE_SETS) return 0;
    char sName[PLANE_MAX_SET_NAME + 1];
    int nLen = 0;
    while (i < dwAvailable && pText[i] >= 48 && pText[i] <= 127) {
      // The length is tested before each byte is stored, so the buffer always keeps room for the
      // terminator; a name of exactly PLANE_MAX_SET_NAME bytes is accepted.
      if (nLen >= PLANE_MAX_SET_NAME) return 0;
      sName[nLen++] = char(pText[i++]);
    }
    sName[nLen] = 0;
    pPlane->SetImageSet(int(nName), sName);
  }
  return 1;
}

BOOL CPlane::Init(const TROV_PLANE_FILE_HDR_struct* pHeader, const unsigned char* pImage, DWORD dwLength,
                  const tagRECT* pView) {
  // A header of any other size is refused, so the fields read below are those of this layout.
  if (!pHeader || !pImage || pHeader->dwHeaderSize != PLANE_HEADER_SIZE) return 0;
  const TROV_PLANE_FILE_HDR_struct& hdr = *pHeader;

  // Sizes first: nothing of a plane whose map does not fit the image is
  // kept.
  if (hdr.nTileWidth <= 0 || hdr.nTileHeight <= 0 || hdr.nTileWidth > PLANE_MAX_TILE_SIDE ||
      hdr.nTileHeight > PLANE_MAX_TILE_SIDE || hdr.dwTilesAcross == 0 || hdr.dwTilesDown == 0 ||
      uint64_t(hdr.dwTilesAcross) * uint64_t(hdr.nTileWidth) > PLANE_MAX_PIXELS ||
      uint64_t(hdr.dwTilesDown) * uint64_t(hdr.nTileHeight) > PLANE_MAX_PIXELS)
    return 0;
  // The map is four bytes a tile, counted in 64 bits so the sum with the offset cannot wrap before
  // it is compared with dwLength.
  const uint64_t nMapBytes = uint64_t(hdr.dwTilesAcross) * hdr.dwTilesDown * 4;
  if (uint64_t(hdr.dwMapOffset) + nMapBytes > dwLength) return 0;
  if (hdr.dwNumSetNames > 0 && hdr.dwSetNamesOffset >= dwLength) return 0;

  // Slots the name text does not fill stay null.
  memset(m_apImageSets, 0, sizeof(m_apImageSets));
  if (hdr.dwNumSetNames > 0 &&
      !ReadSetNames(this, pImage + hdr.dwSetNamesOffset, dwLength - hdr.dwSetNamesOffset, hdr.dwNumSetNames))
    return 0;

  SetFlags(hdr.dwFlags);
  m_nPercentX = hdr.nXPercent;
  m_nPercentY = hdr.nYPercent;
  m_fPosX = m_fPosY = 0;
  m_nZ = -999999;
  // The counts must be set before either SetTileSize call, since both multiply by them.
  m_nTilesAcross = int(hdr.dwTilesAcross);
  m_nTilesDown = int(hdr.dwTilesDown);
  if (pView && pView->left != TROV_ABSENT) m_ViewRect = CTrovRect(*pView);
  SetTileSize(hdr.nTileWidth, hdr.nTileHeight);
  m_nZ = hdr.nZ;
  // Slot 0's first image may replace the header's tile size; if that image is missing or too
  // large, the header's size stays.
  if (hdr.dwFlags & PLANE_FLAG_TILESIZEFROMSET) SetTileSize(m_apImageSets[0]);

  char sName[64];
  // At most 63 bytes of the header's name are taken, and the copy is terminated here whatever the
  // header holds.
  memcpy(sName, hdr.sName, sizeof(sName) - 1);
  sName[sizeof(sName) - 1] = 0;
  SetName(sName);
  // The fill colour is stored as read; UpdateFillColor can later turn a palette index into a
  // 16-bit colour.
  SetFillColor(DWORD(hdr.nFillColor));
  SetFlags(hdr.dwFlags);
  // This also sets the view sizes and halves that the direct assignment above leaves unchanged.
  SetViewRect(pView);
  m_fRateX = float(m_nPercentX) / 100.0f;
  m_fRateY = float(m_nPercentY) / 100.0f;

  if (!AllocMap()) return 0;
  memcpy(m_pMap, pImage + hdr.dwMapOffset, size_t(nMapBytes));
  // A tile names its image set by the high 16 bits: the plane has 128 slots.
  for (uint64_t i = 0, n = nMapBytes / 4; i < n; i++) {
    const DWORD v = m_pMap[i];
    // The high 16 bits pick the image-set slot, so a value of 128 or more there is refused and the
    // map freed (IsValid returns 0); the low 16 bits, the image index, are checked only by
    // ValidateMapTiles.
    if (v != PLANE_TILE_FILLER && v != PLANE_TILE_EMPTY && (v >> 16) >= PLANE_MAX_IMAGE_SETS) {
      FreeMap();
      return 0;
    }
  }

  // On a plane that is not main, the start position is scaled by the rate too: rate 0.5 and a
  // start of 200 give 100.
  SetPosition(float(hdr.nStartX), float(hdr.nStartY));

  // An offset of 0 means the plane has no objects; a failed object load fails the whole Init,
  // though the map stays allocated.
  if (hdr.dwObjectOffset != 0) {
    if (hdr.dwObjectOffset >= dwLength) return 0;
    if (!LoadObjects(pImage + hdr.dwObjectOffset, dwLength - hdr.dwObjectOffset, hdr.dwNumObjects)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// View and position

void CPlane::SetViewRect(const tagRECT* pRect) {
  // A null rectangle, or one whose left is TROV_ABSENT, keeps the current view.
  if (!pRect || pRect->left == TROV_ABSENT) return;
  m_ViewRect = CTrovRect(*pRect);
  // The rectangle is inclusive: left 0 and right 639 give width 640 and half 320.
  m_nViewWidth = int(m_ViewRect.right - m_ViewRect.left + 1);
  m_nViewHeight = int(m_ViewRect.bottom - m_ViewRect.top + 1);
  m_nHalfViewWidth = m_nViewWidth / 2;
  m_nHalfViewHeight = m_nViewHeight / 2;
  UpdatePositionInfo();
}

void CPlane::SetPosition(float x, float y) {
  // The main plane takes the world position as it is; any other plane moves by its rate, so rate
  // 0.25 and x 800 give 200.
  if (IsMain()) {
    m_fPosX = x;
    m_fPosY = y;
  } else {
    m_fPosX = m_fRateX * x;
    m_fPosY = m_fRateY * y;
  }
  UpdatePositionInfo();
}

// Brings a position into 0 .. side on a wrapping axis (without looping over
// a far-away value), or clamps it to 0 .. side - 1.
static float WrapOrClamp(float f, int nSide, BOOL bWrap) {
  if (nSide <= 0 || !std::isfinite(f)) return 0;
  const float fSide = float(nSide);
  if (bWrap) {
    // fmod keeps the sign of f, so a negative result is brought up by one side: side 1000 and -250
    // give 750, and 2300 gives 300; the loops also catch a sum that rounds to exactly the side.
    f = std::fmod(f, fSide);
    while (f < 0) f += fSide;
    while (f >= fSide) f -= fSide;
    return f;
  }
  if (f < 0) return 0;
  if (f > fSide - 1) return fSide - 1;
  return f;
}

static void UpdateAxis(float& fPos, int& nPos, LONG& lo, LONG& hi, int nSide, int nView, int nHalf, BOOL bWrap) {
  // The window is centred on the position: lo is the position minus half the view and hi is lo
  // plus the view less one.
  fPos = WrapOrClamp(fPos, nSide, bWrap);
  nPos = int(fPos);
  lo = nPos - nHalf;
  // On a wrapping axis a negative lo moves up by one side, and hi can then pass side - 1 (the
  // window crosses the seam); Draw and ToLocal handle that case.
  if (lo < 0) lo = bWrap ? lo + nSide : 0;
  hi = lo + nView - 1;
  // A window running past the end slides back so hi is side - 1: side 1000, view 640 and position
  // 900 give lo 580 and hi 1219, then lo 360 and hi 999.
  if (!bWrap && hi >= nSide) {
    lo += nSide - hi - 1;
    hi = nSide - 1;
    // A view larger than the plane starts at the plane's edge.
    if (lo < 0) lo = 0;
  }
}

void CPlane::UpdatePositionInfo() {
  UpdateAxis(m_fPosX, m_nPosX, m_MapRect.left, m_MapRect.right, m_nWidth, m_nViewWidth, m_nHalfViewWidth,
             IsFlagSet(PLANE_FLAG_WRAPX));
  UpdateAxis(m_fPosY, m_nPosY, m_MapRect.top, m_MapRect.bottom, m_nHeight, m_nViewHeight, m_nHalfViewHeight,
             IsFlagSet(PLANE_FLAG_WRAPY));
}

static int ToLocal(int v, BOOL bWrap, int nSide, LONG lo, LONG hi) {
  // v is brought into one period; only one side is added or taken away, so the input must lie
  // within one side of the map.
  if (bWrap) {
    if (v < 0)
      v += nSide;
    else if (v >= nSide)
      v -= nSide;
    // When the window crosses the seam, a value in its wrapped part moves up one side so that v -
    // lo is its offset: lo 780, hi 1419 and v 50 give 1050, which is 270 into the view.
    if (hi >= nSide && v < lo && v <= hi - nSide) v += nSide;
  }
  return v;
}

void CPlane::WorldToLocal(int* x, int* y) const {
  if (x)
    *x = ToLocal(*x, IsFlagSet(PLANE_FLAG_WRAPX), m_nWidth, m_MapRect.left, m_MapRect.right) - m_MapRect.left +
         m_ViewRect.left;
  if (y)
    *y = ToLocal(*y, IsFlagSet(PLANE_FLAG_WRAPY), m_nHeight, m_MapRect.top, m_MapRect.bottom) - m_MapRect.top +
         m_ViewRect.top;
}

void CPlane::WorldToLocal(const tagRECT& in, tagRECT* pOut) const {
  if (!pOut) return;
  // Each corner is mapped on its own.
  int l = in.left, t = in.top, r = in.right, b = in.bottom;
  WorldToLocal(&l, &t);
  WorldToLocal(&r, &b);
  *pOut = tagRECT{l, t, r, b};
}

// ---------------------------------------------------------------------------
// Drawing

void CPlane::Draw(CVirtPage* pPage) {
  if (IsFlagSet(PLANE_FLAG_HIDDEN) || !IsValid() || !pPage) return;
  // Columns and rows come from the shifts, so they step by powers of two; on a wrapping axis the
  // last column or row can lie past the map's end, and the column and row counters fold back to 0.
  const int nFirstCol = int(m_MapRect.left >> m_nColShift);
  const int nFirstRow = int(m_MapRect.top >> m_nRowShift);
  const int nLastCol = int(m_MapRect.right >> m_nColShift);
  const int nLastRow = int(m_MapRect.bottom >> m_nRowShift);
  // The first and last tiles are drawn only in part: with 32-pixel tiles and left 70, the first
  // column is 2 and 26 pixels of it are shown from x 6; with right 709, the last column is 22 and
  // 6 pixels of it are shown.
  const int nFirstW = ((nFirstCol + 1) << m_nColShift) - int(m_MapRect.left);
  const int nFirstH = ((nFirstRow + 1) << m_nRowShift) - int(m_MapRect.top);
  const int nLastW = int(m_MapRect.right) - (nLastCol << m_nColShift) + 1;
  const int nLastH = int(m_MapRect.bottom) - (nLastRow << m_nRowShift) + 1;
  const int nTileW = 1 << m_nColShift;
  const int nTileH = 1 << m_nRowShift;

  int yDest = int(m_ViewRect.top);
  // The row counter follows r but stays inside 0 .. tiles down - 1.
  int nRow = ((nFirstRow % m_nTilesDown) + m_nTilesDown) % m_nTilesDown;
  for (int r = nFirstRow; r <= nLastRow; r++) {
    RECT src;
    if (r == nFirstRow) {
      // A view within one tile row shows the part between its edges.
      src.top = nTileH - nFirstH;
      // When the first and last rows are the same, the height is the window's own height.
      src.bottom = (r == nLastRow) ? src.top + (int(m_MapRect.bottom) - int(m_MapRect.top) + 1) : nTileH;
    } else if (r == nLastRow) {
      src.top = 0;
      src.bottom = nLastH;
    } else {
      src.top = 0;
      src.bottom = nTileH;
    }
    int xDest = int(m_ViewRect.left);
    int nCol = ((nFirstCol % m_nTilesAcross) + m_nTilesAcross) % m_nTilesAcross;
    for (int c = nFirstCol; c <= nLastCol; c++) {
      if (c == nFirstCol) {
        src.left = nTileW - nFirstW;
        src.right = (c == nLastCol) ? src.left + (int(m_MapRect.right) - int(m_MapRect.left) + 1) : nTileW;
      } else if (c == nLastCol) {
        src.left = 0;
        src.right = nLastW;
      } else {
        src.left = 0;
        src.right = nTileW;
      }
      // The map is read through nRow and nCol, never through r and c.
      DrawTile(pPage, m_pRows[nRow][nCol], xDest, yDest, src);
      xDest += src.right - src.left;
      if (++nCol >= m_nTilesAcross) nCol = 0;
    }
    // The inner loop changes only left and right, so the top and bottom are still this row's
    // height.
    yDest += src.bottom - src.top;
    if (++nRow >= m_nTilesDown) nRow = 0;
  }
}

void CPlane::DrawTile(CVirtPage* pPage, DWORD dwValue, int xDest, int yDest, const RECT& src) {
  // An empty tile draws nothing, so the page keeps what it had there.
  if (dwValue == PLANE_TILE_EMPTY) return;
  if (dwValue == PLANE_TILE_FILLER) {
    CDirectSurf* pSurf = pPage->GetSurface();
    if (!pSurf) return;
    RECT dest = {xDest, yDest, xDest + (src.right - src.left), yDest + (src.bottom - src.top)};
    // The filler colour is DDBLTFX's dwFillColor; this destination rectangle has exclusive right
    // and bottom edges.
    pSurf->Blt(&dest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &m_BltFx);
    return;
  }
  const int nSlot = int(dwValue >> 16);
  CImageSet* pSet = GetImageSet(nSlot);
  // An empty slot draws nothing; the image index is the low 16 bits.
  if (pSet) BlitImage(pPage, pSet, int(dwValue & 0xFFFF), xDest, yDest, src);
}

// The image sets come from the engine's image manager, by name; a plane of
// an engine without one has empty slots (image tiles draw nothing).
CImageSet* CPlane::FindImageSet(const char* pName) {
  CImageMgr* pMgr = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  return pMgr && pName ? pMgr->GetImageSet(pName) : nullptr;
}

BOOL CPlane::ExistImage(CImageSet* pSet, int nImage) { return pSet && pSet->GetImage(nImage) != nullptr; }

BOOL CPlane::GetFirstImageSize(CImageSet* pSet, int* pWidth, int* pHeight) {
  CImage* pImage = pSet ? pSet->GetFirstImage() : nullptr;
  if (!pImage || !pWidth || !pHeight) return 0;
  *pWidth = pImage->GetWidth();
  *pHeight = pImage->GetHeight();
  return 1;
}

void CPlane::BlitImage(CVirtPage* pPage, CImageSet* pSet, int nImage, int xDest, int yDest, const RECT& src) {
  CImage* pImage = pSet ? pSet->GetImage(nImage) : nullptr;
  CDirectSurf* pDest = pPage ? pPage->GetSurface() : nullptr;
  if (!pImage || !pDest) return;
  // A tile image smaller than the tile draws only what it has: the source
  // part is cut to the image, the destination moved by what was cut off.
  RECT part = src;
  // A negative source edge moves the destination by the same amount, so the image stays aligned
  // with the tile.
  if (part.left < 0) {
    xDest -= part.left;
    part.left = 0;
  }
  if (part.top < 0) {
    yDest -= part.top;
    part.top = 0;
  }
  if (part.right > pImage->GetWidth()) part.right = pImage->GetWidth();
  if (part.bottom > pImage->GetHeight()) part.bottom = pImage->GetHeight();
  // Nothing is drawn when the cut leaves an empty rectangle.
  if (part.right <= part.left || part.bottom <= part.top) return;
  CImageBlitter* pBlit = CImage::GetBlitter();
  if (pImage->IsRle()) {
    // Run-length images take inclusive rectangles.
    const RECT rcSrc = {part.left, part.top, part.right - 1, part.bottom - 1};
    const RECT rcDest = {xDest, yDest, xDest + (part.right - part.left) - 1, yDest + (part.bottom - part.top) - 1};
    pBlit->RleBlt(pImage->GetRleSprite(), &rcDest, pDest, &rcSrc, 0, 0);
    return;
  }
  if (!pImage->GetSurface()) return;
  // BltFast takes the exclusive part with the image's transparency setting.
  pBlit->BltFast(pDest, xDest, yDest, pImage->GetSurface(), &part, pImage->GetBltFastTrans());
}

void CPlane::UpdateFillColor() {
  const DWORD dwFill = GetFillColor();
  // Only a value from 0 to 255 is taken as a palette index; anything larger is kept as it is, and
  // nothing is converted unless a view page exists.
  if (dwFill > 255 || !m_pTrov || !m_pTrov->GetPageMgr() || !m_pTrov->GetPageMgr()->GetViewPage()) return;
  if (m_pTrov->GetPageMgr()->GetViewPage()->GetDepth() != 16) return;
  CPal* pPal = m_pTrov->GetActivePalette();
  if (!pPal || !pPal->GetPalette() || !pPal->GetPalette()->GetColors()) return;
  // The index picks the active palette's entry, which is stored back as a 16-bit word in place of
  // the index.
  const PALETTEENTRY& entry = pPal->GetPalette()->GetColors()[dwFill];
  SetFillColor(CDirectSurf::RgbToWord(entry.peRed, entry.peGreen, entry.peBlue));
}

// Appends a line to the caller's report.
static void AppendReport(char* pReport, const char* pFormat, const char* pName, int nValue, int col, int row) {
  if (!pReport) return;
  char sLine[256];
  // Each line is cut to 255 characters; strcat needs the caller's buffer to hold every line
  // appended.
  snprintf(sLine, sizeof(sLine), pFormat, pName, nValue, col, row);
  strcat(pReport, sLine);
}

BOOL CPlane::ValidateMapTiles(char* pReport) {
  if (!IsValid()) return 0;
  // The scan goes on past the first bad tile so the report lists all of them.
  BOOL bOK = 1;
  for (int row = 0; row < m_nTilesDown; row++) {
    for (int col = 0; col < m_nTilesAcross; col++) {
      const DWORD v = m_pRows[row][col];
      if (v == PLANE_TILE_EMPTY || v == PLANE_TILE_FILLER) continue;
      // This is the same slot as v >> 16.
      const int nSlot = int(v / 65536);
      CImageSet* pSet = GetImageSet(nSlot);
      if (!pSet) {
        bOK = 0;
        AppendReport(pReport, "Plane %s: Bad map image set value (%i) at %i,%i\n", m_sName, nSlot, col, row);
      } else if (!ExistImage(pSet, int(v & 0xFFFF))) {
        bOK = 0;
        AppendReport(pReport, "Plane %s: Bad map tile value (%i) at %i,%i\n", m_sName, int(v & 0xFFFF), col, row);
      }
    }
  }
  return bOK;
}
