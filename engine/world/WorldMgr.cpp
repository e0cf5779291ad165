/*
 * Sets up the world manager's view rectangle and default sizes, gives indexed access to the
 * planes, and hands object and coordinate work to the main plane, doing nothing when there is
 * none. The view rectangle stays absent until an Init or SetViewRect gives one, and IsValid
 * answers 0 while it is absent. Term unloads first, then marks the view rectangle absent again.
 */
#include "engine/world/WorldMgr.h"

#include <cstring>

#include "engine/world/BaseTrop.h"
#include "engine/world/Plane.h"

// Move steps start at 64 pixels, and the main plane index starts at -1, meaning none.
CWorldMgr::CWorldMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_pMainPlane(nullptr),
      m_nMainPlane(-1),
      m_nMoveStepX(64),
      m_nMoveStepY(64),
      m_dwWorldValue(0) {
  m_ViewRect.Set(TROV_ABSENT, 0, 0, 0);
  memset(m_sName, 0, sizeof(m_sName));
  memset(m_aHeader, 0, sizeof(m_aHeader));
  InitSizes();
}

CWorldMgr::~CWorldMgr() { CWorldMgr::Term(); }

BOOL CWorldMgr::IsValid() { return !m_ViewRect.IsAbsent() && CTrovObj::IsValid(); }

void CWorldMgr::InitSizes() {
  // The six sizes follow the getters' order: normal, big and small sector sizes, then normal, big
  // and small activation sizes.
  static const SIZE s_aDefault[6] = {{500, 250}, {1000, 1000}, {250, 125},
                                     {1600, 1200}, {2560, 1920}, {768, 576}};
  for (int i = 0; i < 6; i++) m_aSizes[i] = s_aDefault[i];
}

BOOL CWorldMgr::Init(int nWidth, int nHeight) {
  // The rectangle is inclusive, so a width of 640 ends at 639.
  m_ViewRect.Set(0, 0, nWidth - 1, nHeight - 1);
  InitSizes();
  return 1;
}

BOOL CWorldMgr::Init(const tagRECT* pView) {
  if (!pView) return 0;
  m_ViewRect = CTrovRect(*pView);
  InitSizes();
  return 1;
}

void CWorldMgr::Term() {
  CWorldMgr::Unload();
  m_ViewRect.SetAbsent();
  memset(m_aHeader, 0, sizeof(m_aHeader));
  CTrovObj::Term();
}

CPlane* CWorldMgr::GetPlane(int nIndex) const {
  if (nIndex < 0 || nIndex >= int(m_aPlanes.size())) return nullptr;
  return m_aPlanes[nIndex];
}

void CWorldMgr::SetViewRect(const tagRECT* pRect) {
  if (!pRect) return;
  m_ViewRect = CTrovRect(*pRect);
  for (CPlane* pPlane : m_aPlanes) pPlane->SetViewRect(pRect);
}

BOOL CWorldMgr::SetResolution(int nWidth, int nHeight) {
  if (nWidth <= 0 || nHeight <= 0) return 0;
  tagRECT rect;
  rect.left = 0;
  rect.top = 0;
  rect.right = nWidth - 1;
  rect.bottom = nHeight - 1;
  SetViewRect(&rect);
  return 1;
}

int CWorldMgr::DeactivateObjects() { return m_pMainPlane ? m_pMainPlane->DeactivateObjects() : 0; }

void CWorldMgr::UpdateSizes() {
  if (m_pMainPlane) m_pMainPlane->UpdateSizes();
}

void CWorldMgr::RemoveMainPlaneObjects() {
  if (m_pMainPlane) m_pMainPlane->RemoveObjects();
}

void CWorldMgr::RemoveAllPlaneObjects() {
  for (CPlane* pPlane : m_aPlanes) pPlane->RemoveObjects();
}

void CWorldMgr::WorldToLocal(int* x, int* y) const {
  if (m_pMainPlane) m_pMainPlane->WorldToLocal(x, y);
}
