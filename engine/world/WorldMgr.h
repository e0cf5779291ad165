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

// Move flags (the last argument of every move).
enum {
  MOVE_FLAG_LADDERUP = 0x1,    // may grab a ladder at the head
  MOVE_FLAG_LADDERDOWN = 0x2,  // may step onto a ladder below the feet (walking, without 1)
  MOVE_FLAG_ELEVATORS = 0x8,   // elevators are taken into account
  MOVE_FLAG_LADDERMID = 0x10   // climbing starts in the middle of the ladder tile
};

// Move result bits of both rule sets (the top-down meanings second).
enum : DWORD {
  MOVE_INTERRUPTED = 0x10000,
  MOVE_WALL = 0x20000,
  MOVE_RIGHT = 0x40000,
  MOVE_EAST = 0x40000,
  MOVE_LEFT = 0x80000,
  MOVE_WEST = 0x80000,
  MOVE_MARKER = 0x100000,
  MOVE_ELEVATOR = 0x200000,
  MOVE_STILL = 0x400000,
  MOVE_JUMPTOFALL = 0x800000,
  MOVE_NORTH = 0x800000,
  MOVE_LANDED = 0x1000000,
  MOVE_SOUTH = 0x1000000,
  MOVE_BUMP = 0x2000000,
  BUMP_NORTH = 0x10000000,
  BUMP_EAST = 0x20000000,
  BUMP_SOUTH = 0x40000000,
  BUMP_WEST = 0x80000000u
};

// Move states.
enum { MOVESTATE_REST = 0, MOVESTATE_WALK = 1, MOVESTATE_JUMP = 3, MOVESTATE_FALL = 4, MOVESTATE_CLIMB = 6,
       MOVESTATE_PLACE = 7, MOVESTATE_JUMPFALL = 8 };

// The hit type of an elevator.
#define HITTYPE_ELEVATOR 128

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

  // Attribute queries about an object (its bump rectangle's edges).
  int GetTropAtBottom(CDynamic* pObj, int dx);
  int GetTropAtTop(CDynamic* pObj, int dx);
  BOOL IsObjectOnFloor(CDynamic* pObj, int dx);
  BOOL IsObjectOnFloorOrLadder(CDynamic* pObj, int dx);
  BOOL IsObjectUnderSolid(CDynamic* pObj, int dy);
  BOOL IsPointInHorizontalLineOfSight(int x1, int y, int x2, int nStep);
  BOOL MoveObjectToGround(CDynamic* pObj, DWORD dwFlags);

  // Movement: MoveObject cuts a long move into sub-moves of at most the
  // move steps; MoveObjectEx is one step by the object's move state, by
  // the top-down rules with world flag 4, else by the platform rules.
  DWORD MoveObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveObjectEx(CDynamic* pObj, int x, int y, DWORD dwFlags);

  // The platform rules: the steps by move state and their tests. (x, y) is
  // the target; the tests answer the new coordinate through pNew.
  DWORD MoveWalkingObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveJumpingObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveFallingObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveClimbingObject(CDynamic* pObj, int x, int y, DWORD dwFlags);
  DWORD MoveClimbingObjectUp(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags);
  DWORD MoveClimbingObjectDown(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags);
  DWORD MoveObjectRight(CDynamic* pObj, int x, int y, int* pNewX, DWORD dwFlags);
  DWORD MoveObjectLeft(CDynamic* pObj, int x, int y, int* pNewX, DWORD dwFlags);
  void CheckUpwardsObjectHead(CDynamic* pObj, int x, int y, int* pNewY);
  // Scans down column x from row y while solid: the first free row, or
  // INT_MIN when the scan passes nLimit.
  int GetHeadBumpBottom(int x, int y, int nLimit);
  int CheckObjectHead(CDynamic* pObj, int x, int y);
  void CheckObjectGround(CDynamic* pObj, int x, int y);
  // 1 when the object landed (state 1, *pNewY its new y).
  BOOL CheckDownwardsObjectGround(CDynamic* pObj, int x, int y, int* pNewY);
  // Scans up column x from row y while solid or ground: the first free row,
  // or INT_MIN when the scan passes nLimit.
  int GetSupportGroundTop(int x, int y, int nLimit);
  // The top row of the ladder run that holds (x, y); 0 when (x, y) is no
  // ladder.
  BOOL FindLadderTop(int x, int y, int* pTop);
  BOOL CheckObjectClimb(CDynamic* pObj, int x, int y);
  BOOL CanObjectClimbUp(CDynamic* pObj, int x, int y, int* pClimbX, DWORD dwFlags);
  BOOL CanObjectClimbDown(CDynamic* pObj, int x, int y, int* pClimbX, DWORD dwFlags);
  BOOL IsObjectOnElevator(CDynamic* pObj, CDynamic* pElevator, int x, int y, DWORD dwFlags);
  BOOL IsFallingObjectOnElevator(CDynamic* pObj, CDynamic* pElevator, int x, int y, int* pNewY);
  BOOL IsFallingObjectOnElevator(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags);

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
