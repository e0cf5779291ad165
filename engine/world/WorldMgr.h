// CWorldMgr: the world of one engine: the view rectangle the planes are
// drawn on, the sector and activation sizes, and the planes and trops of a
// loaded world (none unless a world file was loaded).
#pragma once

#include <vector>

#include "engine/core/TrovObj.h"
#include "engine/world/TrovRect.h"

class CBaseTrop;
class CPlane;
class CRezItm;

// World-manager flags (its own CTrovObj flag word).
enum { WORLD_FLAG_TOPDOWN = 0x4 };

#define WORLD_HEADER_COPY_SIZE 1524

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
  // World coordinates to page coordinates through the main plane; unchanged
  // without one.
  void WorldToLocal(int* x, int* y) const;

  int GetMoveStepX() const { return m_nMoveStepX; }
  int GetMoveStepY() const { return m_nMoveStepY; }
  const char* GetName() const { return m_sName; }
  DWORD GetWorldValue() const { return m_dwWorldValue; }
  const BYTE* GetHeaderCopy() const { return m_aHeader; }

 protected:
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
