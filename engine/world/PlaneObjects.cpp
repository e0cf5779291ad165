// The objects placed on a plane (read from the world file's object records)
// and the plane's part of the engine save.
#include <cstring>
#include <string>

#include "engine/core/Archiver.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/world/ObjMgr.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"

// Any previous manager is deleted first, so a load that fails leaves the plane with no manager or
// only a partly filled one.
BOOL CPlane::LoadObjects(const unsigned char* pRecords, DWORD dwAvailable, DWORD dwCount) {
  if (!pRecords) return 0;
  delete m_pObjMgr;
  m_pObjMgr = nullptr;
  if (!m_pTrov || !m_pTrov->GetDynamicMgr() || !m_pTrov->GetWorldMgr()) return 0;
  CWorldMgr* pWorld = m_pTrov->GetWorldMgr();
  m_pObjMgr = new CSuperObjMgr;
  // The grid area is the plane's pixel rectangle, inclusive.
  const tagRECT rect = {0, 0, m_nWidth - 1, m_nHeight - 1};
  if (!m_pObjMgr->Init(m_pTrov->GetDynamicMgr(), rect, pWorld->GetNormalSectorSize(), pWorld->GetBigSectorSize(),
                       pWorld->GetSmallSectorSize(), pWorld->GetNormalActivationSize(),
                       pWorld->GetBigActivationSize(), pWorld->GetSmallActivationSize())) {
    delete m_pObjMgr;
    m_pObjMgr = nullptr;
    return 0;
  }
  // Records differ in length: each AddObject returns the length of its record, which moves the
  // offset to the next one.
  DWORD dwOffset = 0;
  for (DWORD i = 0; i < dwCount; i++) {
    // A count larger than the bytes left fails the load; objects already added stay in the
    // manager.
    if (dwOffset >= dwAvailable) return 0;
    const DWORD dwLen = AddObject(pRecords + dwOffset, dwAvailable - dwOffset);
    if (dwLen == 0) return 0;
    dwOffset += dwLen;
  }
  return 1;
}

// A rectangle of the record: absent when its left and right are both 0.
static void ReadRect(CTrovRect& rect, const int32_t* p) {
  if (p[0] == 0 && p[2] == 0)
    rect.SetAbsent();
  else
    rect.Set(p[0], p[1], p[2], p[3]);
}

DWORD CPlane::AddObject(const unsigned char* pRecord, DWORD dwAvailable) {
  // The fixed part must be present before it is read; it is copied into a local struct, so the
  // record needs no alignment.
  if (!pRecord || dwAvailable < PLANE_OBJECT_FIXED_SIZE || !m_pTrov) return 0;
  TROV_PLANE_OBJECT_struct rec;
  memcpy(&rec, pRecord, sizeof(rec));
  const DWORD aLens[4] = {rec.dwNameLen, rec.dwLogicLen, rec.dwImageSetLen, rec.dwAniLen};
  // Each string is capped at PLANE_MAX_OBJECT_STRING, and the sum is counted in 64 bits, so the
  // total cannot wrap before it is compared with dwAvailable.
  uint64_t nLength = PLANE_OBJECT_FIXED_SIZE;
  for (DWORD dwLen : aLens) {
    if (dwLen > PLANE_MAX_OBJECT_STRING) return 0;
    nLength += dwLen;
  }
  if (nLength > dwAvailable) return 0;
  const char* p = reinterpret_cast<const char*>(pRecord) + PLANE_OBJECT_FIXED_SIZE;
  // The four strings follow the fixed part in this order, each with the length given in the fixed
  // part and no terminator of its own.
  const std::string sName(p, rec.dwNameLen);
  p += rec.dwNameLen;
  const std::string sLogic(p, rec.dwLogicLen);
  p += rec.dwLogicLen;
  const std::string sImageSet(p, rec.dwImageSetLen);
  p += rec.dwImageSetLen;
  const std::string sAni(p, rec.dwAniLen);

  CSprite* pSprite = new CSprite(m_pTrov, DWORD(rec.nID), 0);
  CLogic* pTemplate = nullptr;
  if (!sLogic.empty() && m_pTrov->GetLogicMgr()) pTemplate = m_pTrov->GetLogicMgr()->GetLogic(sLogic.c_str());
  // An object outside the plane or with an unknown logic is dropped, but its full length is
  // returned, so loading goes on with the next record.
  if (rec.nX < 0 || rec.nX >= m_nWidth || rec.nY < 0 || rec.nY >= m_nHeight || !pTemplate) {
    delete pSprite;
    return DWORD(nLength);
  }
  // A sprite that fails to initialise fails the whole load.
  if (!pSprite->Init(rec.nX, rec.nY, rec.nZ, pTemplate) || !pSprite->GetLogic()) {
    delete pSprite;
    return 0;
  }
  pSprite->SetFlag(DYN_WORLDCOORDS);
  // Picture, animation and sound by name; a name the managers do not know
  // leaves the sprite without it.
  if (!sImageSet.empty()) {
    // An image index of -1 sets the image set without an index.
    if (rec.nImage == -1)
      pSprite->SetImage(sImageSet.c_str());
    else
      pSprite->SetImage(sImageSet.c_str(), rec.nImage);
  }
  if (!sAni.empty()) {
    // The animation name also names the sound.
    pSprite->SetAni(sAni.c_str(), 0);
    pSprite->SetSound(sAni.c_str());
  }
  if (!sName.empty()) pSprite->SetName(sName.c_str());

  CDynamic* pDyn = pSprite;
  // The list-state bits (unlisted, re-sort pending) are the dynamic
  // manager's: a placed object carrying them would be lost on activation.
  pSprite->SetFlag(rec.dwFlags & ~DWORD(DYN_UNLISTED | DYN_RESORT));
  pSprite->SetDrawFlags(rec.dwDrawFlags);
  CLogic* pLogic = pSprite->GetLogic();
  // The logic's variables are written at fixed indices up to 57, so the array must hold at least
  // 58 entries.
  DWORD* v = pLogic->m_aryVars;
  v[0] = DWORD(rec.nVar0);
  for (int i = 0; i < 3; i++) pDyn->m_aMoveWords3[i] = DWORD(rec.aMoveWords[i]);
  pSprite->SetDamage(rec.nDamage);
  pDyn->m_dwMoveWord4 = DWORD(rec.nMoveWord4);
  pSprite->SetHitPoints(rec.nHitPoints);
  ReadRect(pDyn->m_BumpRect, rec.aBumpRect);
  ReadRect(pDyn->m_HitRect, rec.aHitRect);
  ReadRect(pDyn->m_AttackRect, rec.aAttackRect);
  ReadRect(pDyn->m_ClipRect, rec.aClipRect);
  for (int i = 0; i < 8; i++) v[50 + i] = DWORD(rec.aVars50[i]);
  for (int i = 0; i < 8; i++) v[15 + i] = DWORD(rec.aVars15[i]);
  v[1] = DWORD(rec.nVar1);
  v[3] = DWORD(rec.nVar3);
  v[2] = DWORD(rec.nVar2);
  v[4] = DWORD(rec.nVar4);
  pSprite->SetSpeedX(rec.nSpeedX);
  pSprite->SetSpeedY(rec.nSpeedY);
  v[7] = DWORD(rec.nVar7);
  v[8] = DWORD(rec.nVar8);
  v[36] = DWORD(rec.nVar36);
  v[37] = DWORD(rec.nVar37);
  v[40] = DWORD(rec.nVar40);
  v[41] = DWORD(rec.nVar41);
  pDyn->m_aMoveWords5[0] = DWORD(rec.aMoveWords5[0]);
  pDyn->m_aMoveWords5[1] = DWORD(rec.aMoveWords5[1]);
  pLogic->SetTimeDelay(rec.dwTimeDelay);
  pLogic->SetFrameDelay(rec.dwFrameDelay);
  pSprite->SetHitType(rec.dwHitType);
  pSprite->SetHitTypeFlags(rec.dwHitTypeFlags);
  // A resolution of 0 keeps the sprite's own default.
  if (rec.nMoveResX != 0) pSprite->SetMoveResX(rec.nMoveResX);
  if (rec.nMoveResY != 0) pSprite->SetMoveResY(rec.nMoveResY);

  // Once the grid has it, the sprite belongs to the manager; if the add fails, it is deleted here
  // and the load fails.
  if (!m_pObjMgr || !m_pObjMgr->AddObject(pSprite)) {
    delete pSprite;
    return 0;
  }
  return DWORD(nLength);
}

// A wrapping axis uses the scroll position; otherwise the window's middle plus one is used, so
// left 360 and right 999 give 680.
int CPlane::GetActivationCenterX() const {
  if (IsFlagSet(PLANE_FLAG_WRAPX)) return int(m_fPosX);
  return int((m_MapRect.left + m_MapRect.right) / 2 + 1);
}

int CPlane::GetActivationCenterY() const {
  if (IsFlagSet(PLANE_FLAG_WRAPY)) return int(m_fPosY);
  return int((m_MapRect.top + m_MapRect.bottom) / 2 + 1);
}

int CPlane::ActivateObjects() {
  // A plane without objects has no manager and returns 0.
  return m_pObjMgr ? m_pObjMgr->ActivateObjects(GetActivationCenterX(), GetActivationCenterY()) : 0;
}

int CPlane::DeactivateObjects() {
  return m_pObjMgr ? m_pObjMgr->DeactivateObjects(GetActivationCenterX(), GetActivationCenterY()) : 0;
}

int CPlane::ActivateAlwaysObjects() { return m_pObjMgr ? m_pObjMgr->ActivateAlwaysObjects() : 0; }
int CPlane::ActivateAllObjects() { return m_pObjMgr ? m_pObjMgr->ActivateAllObjects() : 0; }
int CPlane::RemoveObjects() { return m_pObjMgr ? m_pObjMgr->RemoveObjects() : 0; }

// Only the activation sizes follow the world manager; the sector sizes stay as Init set them, and
// Reset runs after all three are set.
void CPlane::UpdateSizes() {
  if (!m_pObjMgr || !m_pTrov || !m_pTrov->GetWorldMgr()) return;
  CWorldMgr* pWorld = m_pTrov->GetWorldMgr();
  const SIZE normal = pWorld->GetNormalActivationSize();
  const SIZE big = pWorld->GetBigActivationSize();
  const SIZE small = pWorld->GetSmallActivationSize();
  m_pObjMgr->SetNormalActivationDimensions(&normal);
  m_pObjMgr->SetBigActivationDimensions(&big);
  m_pObjMgr->SetSmallActivationDimensions(&small);
  m_pObjMgr->Reset();
}

// ---------------------------------------------------------------------------
// Engine save

int CPlane::Archive(CArchiver* pArchiver, int nPhase, DWORD, long) {
  if (!pArchiver) return 0;
  // Phases 3, 4, 7 and 8 have work; any other phase succeeds with nothing done.
  switch (nPhase) {
    case 3:
      return PreSave(pArchiver);
    case 4:
      return Save(pArchiver);
    case 7:
      return Load(pArchiver);
    case 8:
      return PostLoad(pArchiver);
    default:
      return 1;
  }
}

BOOL CPlane::Save(CArchiver* pArchiver) {
  if (!pArchiver || !IsValid()) return 0;
  // The record is four floats, the map window, five ints, the map byte count, the map and a
  // 128-byte name; Load reads it back in the same order.
  const int32_t aRect[4] = {int32_t(m_MapRect.left), int32_t(m_MapRect.top), int32_t(m_MapRect.right),
                            int32_t(m_MapRect.bottom)};
  const int32_t aInts[5] = {m_nZ, m_nPosX, m_nPosY, m_nPercentX, m_nPercentY};
  const DWORD dwMapBytes = DWORD(m_nTilesAcross) * DWORD(m_nTilesDown) * 4;
  char sName[128] = {0};
  // The 64-byte name goes into a zeroed 128-byte field, so the rest of the field is zero.
  strncpy(sName, m_sName, sizeof(sName) - 1);
  return pArchiver->Write(&m_fPosX, 4) && pArchiver->Write(&m_fPosY, 4) && pArchiver->Write(&m_fRateX, 4) &&
         pArchiver->Write(&m_fRateY, 4) && pArchiver->Write(aRect, sizeof(aRect)) &&
         pArchiver->Write(aInts, sizeof(aInts)) && pArchiver->Write(&dwMapBytes, 4) &&
         pArchiver->Write(m_pMap, dwMapBytes) && pArchiver->Write(sName, sizeof(sName));
}

BOOL CPlane::Load(CArchiver* pArchiver) {
  // Load needs a map built already (from the world file); the saved map must be the same size.
  if (!pArchiver || !IsValid()) return 0;
  float aFloats[4];
  int32_t aRect[4];
  int32_t aInts[5];
  DWORD dwMapBytes = 0;
  if (!pArchiver->Read(aFloats, sizeof(aFloats)) || !pArchiver->Read(aRect, sizeof(aRect)) ||
      !pArchiver->Read(aInts, sizeof(aInts)) || !pArchiver->Read(&dwMapBytes, 4))
    return 0;
  const DWORD dwOwnBytes = DWORD(m_nTilesAcross) * DWORD(m_nTilesDown) * 4;
  // A size mismatch fails before anything changes.
  if (dwMapBytes != dwOwnBytes) return 0;
  // The map is read aside first: a short file leaves the plane as it was.
  DWORD* pMap = new DWORD[dwOwnBytes / 4];
  char sName[128];
  const BOOL bOK = pArchiver->Read(pMap, dwOwnBytes) && pArchiver->Read(sName, sizeof(sName));
  // The same tile check as Init, made on the copy, so a bad value leaves the plane untouched.
  for (DWORD i = 0; bOK && i < dwOwnBytes / 4; i++) {
    const DWORD v = pMap[i];
    if (v != PLANE_TILE_FILLER && v != PLANE_TILE_EMPTY && (v >> 16) >= PLANE_MAX_IMAGE_SETS) {
      delete[] pMap;
      return 0;
    }
  }
  if (!bOK) {
    delete[] pMap;
    return 0;
  }
  memcpy(m_pMap, pMap, dwOwnBytes);
  delete[] pMap;
  // The saved integer position is not read back; UpdatePositionInfo derives it from the floats.
  m_fPosX = aFloats[0];
  m_fPosY = aFloats[1];
  m_fRateX = aFloats[2];
  m_fRateY = aFloats[3];
  m_MapRect.Set(aRect[0], aRect[1], aRect[2], aRect[3]);
  m_nZ = aInts[0];
  m_nPercentX = aInts[3];
  m_nPercentY = aInts[4];
  // The name is terminated here whatever the file held, and SetName keeps at most 63 characters.
  sName[sizeof(sName) - 1] = 0;
  SetName(sName);
  // The stored map window is recomputed from the position, so a damaged
  // record cannot put the window outside the map.
  UpdatePositionInfo();
  return 1;
}
