// CWorldMgr: the world of one engine: the view rectangle the planes are
// drawn on, the sector and activation sizes, and the planes and trops of a
// loaded world (none unless a world file was loaded).
#pragma once

#include <vector>

#include "engine/core/TrovObj.h"
#include "engine/world/TrovRect.h"
#include "engine/world/WorldFile.h"

class CArchiver;
class CBaseTrop;
class CDynamicMgr;
class CPlane;
class CRezItm;
class CVirtPage;

// World-manager flags (its own CTrovObj flag word).
enum { WORLD_FLAG_TOPDOWN = 0x4 };

#define WORLD_HEADER_COPY_SIZE 1524

class CDynamic;

// Whether a's bump rectangle placed at (x, y) overlaps b's, when the two do
// not overlap already.
BOOL TopDown_IsBumpIntersecting(CDynamic* pA, CDynamic* pB, int x, int y);

class CWorldMgr : public CTrovObj {
 public:
  CWorldMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CWorldMgr() override;

  BOOL IsValid() override;
  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 25; }
  virtual BOOL Init(int nWidth, int nHeight);
  virtual BOOL Init(const tagRECT* pView);
  // Loading Inits: the view rectangle, the sizes, then the matching Load; a
  // failed load terminates the manager.
  virtual BOOL Init(const char* pPath, const tagRECT* pView);
  virtual BOOL Init(CRezItm* pItem, const tagRECT* pView);
  virtual BOOL Init(const unsigned char* pImage, DWORD dwLength, const tagRECT* pView);
  virtual BOOL Load(const char* pPath);
  virtual BOOL Load(CRezItm* pItem);
  // Builds the world from a world image of dwLength bytes. Every offset,
  // count and length in it is checked against the image; a bad image loads
  // nothing and answers 0.
  virtual BOOL Load(const unsigned char* pImage, DWORD dwLength);
  virtual void Unload();

  // Planes.
  CPlane* AddPlane(int nTilesAcross, int nTilesDown, int nTileWidth, int nTileHeight, int nXPercent, int nYPercent,
                   const char* pName);
  CPlane* AddPlane(const TROV_PLANE_FILE_HDR_struct* pHeader, const unsigned char* pImage, DWORD dwLength,
                   const tagRECT* pView);
  BOOL RemovePlane(int nIndex);
  BOOL ReorderPlane(int nFrom, int nTo);
  CPlane* FindPlane(const char* pName) const;
  void SetMainPlane(int nIndex);
  void ClearMainPlane();

  // View, position and drawing.
  void SetPosition(int x, int y);
  void Draw(CVirtPage* pPage, CDynamicMgr* pDynamicMgr);
  void DrawPrePlanes(CVirtPage* pPage);
  void DrawPostPlanes(CVirtPage* pPage);
  BOOL ValidateMapTiles(char* pReport);
  void UpdateFillColors();

  // World files without loading.
  static BOOL GetWorldHeader(const char* pPath, TROV_WORLD_FILE_HDR_struct* pHeader);
  static BOOL GetWorldName(const char* pPath, char* pName);
  static DWORD Compress(const unsigned char* pData, DWORD dwLength, unsigned char* pOut, DWORD dwOutLength);
  // Inflates the body of a compressed world image of dwLength bytes behind
  // its header into pOut; pOut, or null when the image is not compressed,
  // damaged, or does not inflate to exactly its stated size.
  static unsigned char* Uncompress(const unsigned char* pImage, DWORD dwLength, unsigned char* pOut,
                                   DWORD dwOutLength);

  // Trops.
  CBaseTrop* AddTrop(const unsigned char* pRecord, DWORD dwAvailable);
  int AddTrops(const TROV_TROP_HDR_struct* pHeader, const unsigned char* pRecords, DWORD dwAvailable);
  CBaseTrop* GetTrop(int nIndex) const;
  int GetNumTrops() const { return int(m_aTrops.size()); }

  // Trop attributes of the main plane (points are clamped to it).
  int GetTropAttribFromCoord(int x, int y);
  BOOL GetTropLeftRightBorderFromCoord(int x, int y, int* pLeft, int* pRight);
  BOOL IsLadderTop(int x, int y) { return GetTropAttribFromCoord(x, y) == 3 && GetTropAttribFromCoord(x, y - 1) != 3; }

  // Movement: MoveObject cuts a long move into sub-moves of at most the
  // move steps; MoveObjectEx is one step by the object's move state. Only
  // the top-down rules (world flag 4) are built: without the flag nothing
  // moves and the result is 0.
  DWORD MoveObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveObjectEx(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD TopDown_MoveObjectEx(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD TopDown_MoveWalkingObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD TopDown_MoveObjectEast(CDynamic* pObj, int x, int y, int* pNewX, DWORD dwFlags);
  DWORD TopDown_MoveObjectWest(CDynamic* pObj, int x, int y, int* pNewX, DWORD dwFlags);
  DWORD TopDown_MoveObjectNorth(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags);
  DWORD TopDown_MoveObjectSouth(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags);
  int TopDown_FindClearWestX(CDynamic* pObj, int x, int y);
  int TopDown_FindClearEastX(CDynamic* pObj, int x, int y);
  int TopDown_FindClearNorthY(CDynamic* pObj, int x, int y);
  int TopDown_FindClearSouthY(CDynamic* pObj, int x, int y);
  BOOL TopDown_IsBumping(CDynamic* pObj, int x, int y);

  // Engine save.
  int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra);
  BOOL PreSave(CArchiver* pArchiver) { return pArchiver != nullptr; }
  BOOL Save(CArchiver* pArchiver);
  BOOL Load(CArchiver* pArchiver);
  BOOL PostLoad(CArchiver* pArchiver) { return pArchiver != nullptr; }
  void SetName(const char* pName);

  void InitSizes();
  SIZE GetNormalSectorSize() const { return m_aSizes[0]; }
  SIZE GetBigSectorSize() const { return m_aSizes[1]; }
  SIZE GetSmallSectorSize() const { return m_aSizes[2]; }
  SIZE GetNormalActivationSize() const { return m_aSizes[3]; }
  SIZE GetBigActivationSize() const { return m_aSizes[4]; }
  SIZE GetSmallActivationSize() const { return m_aSizes[5]; }

  CPlane* GetPlane(int nIndex) const;
  int GetNumPlanes() const { return int(m_aPlanes.size()); }
  CPlane* GetMainPlane() const { return m_pMainPlane; }
  int GetMainPlaneIndex() const { return m_nMainPlane; }

  void SetViewRect(const tagRECT* pRect);
  CTrovRect GetViewRect() const { return m_ViewRect; }
  BOOL SetResolution(int nWidth, int nHeight);
  int DeactivateObjects();
  void UpdateSizes();
  // Removes the main plane's objects (the dynamic manager's FreeAll).
  void RemoveMainPlaneObjects();
  // Removes the inactive objects of every plane.
  void RemoveAllPlaneObjects();
  // World coordinates to page coordinates through the main plane; unchanged
  // without one.
  void WorldToLocal(int* x, int* y) const;

  int GetMoveStepX() const { return m_nMoveStepX; }
  int GetMoveStepY() const { return m_nMoveStepY; }
  const char* GetName() const { return m_sName; }
  DWORD GetWorldValue() const { return m_dwWorldValue; }
  const BYTE* GetHeaderCopy() const { return m_aHeader; }

 protected:
  // Makes an empty plane (tests give the planes a drawing of their own).
  virtual CPlane* CreatePlane(DWORD dwID);

  CTrovRect m_ViewRect;
  std::vector<void*> m_aUnused;
  std::vector<CPlane*> m_aPlanes;
  std::vector<CBaseTrop*> m_aTrops;
  CPlane* m_pMainPlane;
  int m_nMainPlane;
  int m_nMoveStepX;
  int m_nMoveStepY;
  char m_sName[64];
  DWORD m_dwWorldValue;
  SIZE m_aSizes[6];
  BYTE m_aHeader[WORLD_HEADER_COPY_SIZE];
};
