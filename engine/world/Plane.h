// CPlane: one layer of a world: a map of tiles drawn from up to 128 image
// sets, a scroll position with optional wrap, a parallax rate against the
// main plane, a fill colour for filler tiles and, for a plane loaded from a
// world file, the objects placed on it (kept in the plane's object grids
// until they come near the view). The main plane gives the world its
// coordinates and its tiles index the trops.
#pragma once

#include "engine/core/TrovObj.h"
#include "engine/world/TrovRect.h"
#include "engine/world/WorldFile.h"
#include "platform/ddraw/DDrawTypes.h"

class CArchiver;
class CDirectSurf;
class CImageSet;
class CSuperObjMgr;
class CVirtPage;

class CPlane : public CTrovObj {
 public:
  CPlane(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPlane() override;

  BOOL IsValid() override { return m_pMap != nullptr && m_pRows != nullptr; }
  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 26; }
  // Builds the plane from its header in a world image of dwLength bytes;
  // every offset, count and length is checked against the image.
  virtual BOOL Init(const TROV_PLANE_FILE_HDR_struct* pHeader, const unsigned char* pImage, DWORD dwLength,
                    const tagRECT* pView);
  virtual BOOL Init(int nTilesAcross, int nTilesDown, int nTileWidth, int nTileHeight, int nXPercent,
                    int nYPercent, const tagRECT* pView, const char* pName);
  virtual BOOL Load(char*) { return 1; }

  // Tiles.
  void SetTileSize(int nWidth, int nHeight);
  void SetTileSize(CImageSet* pSet);
  int XToCol(int x) const { return x >> m_nColShift; }
  int YToRow(int y) const { return y >> m_nRowShift; }
  int ColToX(int col) const { return col << m_nColShift; }
  int RowToY(int row) const { return row << m_nRowShift; }
  // The tile value at the column and row; empty outside the map.
  DWORD GetValue(int col, int row) const;
  // Writes a tile (the engine has no tile editor; tools and tests use it);
  // 0 outside the map.
  BOOL SetValue(int col, int row, DWORD dwValue);
  int GetColShift() const { return m_nColShift; }
  int GetRowShift() const { return m_nRowShift; }
  int GetTileWidth() const { return m_nTileWidth; }
  int GetTileHeight() const { return m_nTileHeight; }

  // Image sets.
  void SetImageSet(int nSlot, const char* pName);
  CImageSet* GetImageSet(int nSlot) const;

  // View and position.
  void SetViewRect(const tagRECT* pRect);
  const CTrovRect& GetViewRect() const { return m_ViewRect; }
  void SetPosition(float x, float y);
  void WorldToLocal(int* x, int* y) const;
  void WorldToLocal(const tagRECT& in, tagRECT* pOut) const;
  float GetFloatPositionX() const { return m_fPosX; }
  float GetFloatPositionY() const { return m_fPosY; }
  float GetRateX() const { return m_fRateX; }
  float GetRateY() const { return m_fRateY; }

  // Drawing.
  void Draw(CVirtPage* pPage);
  void SetFillColor(DWORD dwColor) { m_BltFx.dwFillColor = dwColor; }
  DWORD GetFillColor() const { return m_BltFx.dwFillColor; }
  void UpdateFillColor();
  BOOL ValidateMapTiles(char* pReport);

  void SetName(const char* pName);
  const char* GetName() const { return m_sName; }
  int GetZ() const { return m_nZ; }
  void SetZ(int z) { m_nZ = z; }
  BOOL IsMain() const { return IsFlagSet(PLANE_FLAG_MAIN); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetPositionX() const { return m_nPosX; }
  int GetPositionY() const { return m_nPosY; }
  int GetNumTilesWide() const { return m_nTilesAcross; }
  int GetNumTilesHigh() const { return m_nTilesDown; }
  const CTrovRect& GetMapRect() const { return m_MapRect; }
  int GetScrollPercentX() const { return m_nPercentX; }
  int GetScrollPercentY() const { return m_nPercentY; }

  // Objects.
  BOOL LoadObjects(const unsigned char* pRecords, DWORD dwAvailable, DWORD dwCount);
  // The record's length, or 0 when it cannot be read (dwAvailable: the bytes
  // of the image from the record on).
  DWORD AddObject(const unsigned char* pRecord, DWORD dwAvailable);
  int ActivateObjects();
  int DeactivateObjects();
  int ActivateAlwaysObjects();
  int ActivateAllObjects();
  int RemoveObjects();
  void UpdateSizes();
  CSuperObjMgr* GetObjMgr() const { return m_pObjMgr; }
  int GetActivationCenterX() const;
  int GetActivationCenterY() const;

  // Engine save.
  int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra);
  BOOL PreSave(CArchiver* pArchiver) { return pArchiver != nullptr; }
  BOOL Save(CArchiver* pArchiver);
  BOOL Load(CArchiver* pArchiver);
  BOOL PostLoad(CArchiver* pArchiver) { return pArchiver != nullptr; }

 protected:
  void UpdatePositionInfo();
  BOOL AllocMap();
  void FreeMap();
  // One tile of the drawing pass: a filler fills, an empty tile draws
  // nothing, any other value blits the part of its image.
  virtual void DrawTile(CVirtPage* pPage, DWORD dwValue, int xDest, int yDest, const RECT& src);
  // The image-set lookups of the plane, in one place.
  virtual CImageSet* FindImageSet(const char* pName);
  virtual BOOL ExistImage(CImageSet* pSet, int nImage);
  virtual BOOL GetFirstImageSize(CImageSet* pSet, int* pWidth, int* pHeight);
  virtual void BlitImage(CVirtPage* pPage, CImageSet* pSet, int nImage, int xDest, int yDest, const RECT& src);

  float m_fPosX;
  float m_fPosY;
  float m_fRateX;
  float m_fRateY;
  DWORD* m_pMap;
  DWORD** m_pRows;
  int m_nTilesAcross;
  int m_nTilesDown;
  int m_nWidth;
  int m_nHeight;
  int m_nTileWidth;
  int m_nTileHeight;
  CTrovRect m_MapRect;
  CTrovRect m_ViewRect;
  CTrovRect m_TileRect;
  int m_nViewWidth;
  int m_nViewHeight;
  int m_nHalfViewWidth;
  int m_nHalfViewHeight;
  int m_nZ;
  int m_nPosX;
  int m_nPosY;
  int m_nColShift;
  int m_nRowShift;
  int m_nPercentX;
  int m_nPercentY;
  CImageSet* m_apImageSets[PLANE_MAX_IMAGE_SETS];
  CSuperObjMgr* m_pObjMgr;
  char m_sName[64];
  DDBLTFX m_BltFx;
};
