// CDynamic: a visual that lives in the dynamic manager's z-ordered list and
// runs its own logic every update pass (sprites, multi-sprites, dots and the
// invisible CProg). Brands are serial numbers, never reused within a run.
#pragma once

#include "engine/core/Logic.h"
#include "engine/core/Visual.h"
#include "engine/world/TrovThing.h"
#include "platform/mfc/MFCString.h"
#include "platform/mfc/Plex.h"

class CArchiver;
class CPage;
class CViewPage;
class CVirtPage;

// Object-flag bits of dynamic objects.
enum {
  DYN_NOHITTEST = 0x1,
  DYN_ALWAYSACTIVE = 0x2,
  DYN_CANNOTBEHIT = 0x4,
  DYN_HITPOINTS = 0x8,
  DYN_ONELEVATOR = 0x10,
  DYN_DELETEONDEACTIVATE = 0x20,
  DYN_REMOVEOUTSIDE = 0x40,
  DYN_NEVERHITS = 0x80,
  DYN_TOPDOWNBUMP = 0x100,
  DYN_KEEP = 0x200,
  DYN_OVERGROUND = 0x400,
  DYN_UNLISTED = 0x800,
  DYN_REMOVE = 0x10000,
  DYN_RESORT = 0x20000,
  DYN_WORLDCOORDS = 0x40000,
  DYN_CALLONDELETE = 0x80000,
  DYN_CALLONDEACTIVATE = 0x100000,
  DYN_CALLONCREATE = 0x200000,
  DYN_GROUNDATTR4 = 0x400000,
  DYN_GROUP1 = 0x800000,
  DYN_GROUP2 = 0x1000000,
  DYN_SOUNDSWHENVISIBLE = 0x2000000,
  DYN_NOTSAVED = 0x4000000,
  DYN_NOSYSMEMCOPY = 0x8000000
};

class CDynamic : public CVisual {
 public:
  CDynamic(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CDynamic() override;

  BOOL IsValid() override;
  void Term() override;
  using CVisual::Init;
  virtual BOOL Init(int x, int y, int z, CLogic* pTemplate);
  virtual BOOL Draw(CPage* pWork) = 0;
  virtual BOOL Erase(CPage* pWork, CVirtPage* pBack) = 0;
  virtual BOOL Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) = 0;
  virtual BOOL SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) = 0;
  // The engine save of the object (the engine archive fills this in).
  virtual int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra);

  int GetZ() const { return m_nZ; }
  // A changed z is applied at the end of the next update pass.
  void SetZ(int z);
  // The object is deleted at the end of the current or next update pass.
  void Remove() { SetFlag(DYN_REMOVE); }

  DWORD GetBrand() const { return m_dwBrand; }
  static DWORD GetStaticBrand() { return s_dwBrand; }
  static void SetStaticBrand(DWORD dwBrand) { s_dwBrand = dwBrand; }

  CLogic* GetLogic() const { return m_pLogic; }
  int UpdateLogic();
  // Runs the logic once in the state, then puts the former state back unless
  // the logic changed it; 0 only without a logic.
  int CallLogicState(DWORD dwState);

  BOOL SetHitLogic(CLogic* pTemplate);
  BOOL SetHitLogic(const char* pName);
  BOOL SetAttackLogic(CLogic* pTemplate);
  BOOL SetAttackLogic(const char* pName);
  BOOL SetBumpLogic(CLogic* pTemplate);
  BOOL SetBumpLogic(const char* pName);
  CLogic* GetHitLogic() const { return m_pHitLogic; }
  CLogic* GetAttackLogic() const { return m_pAttackLogic; }
  CLogic* GetBumpLogic() const { return m_pBumpLogic; }
  CDynamic* GetHitBy() const { return m_pHitBy; }
  CDynamic* GetAttacked() const { return m_pAttacked; }
  CDynamic* GetBumped() const { return m_pBumped; }
  int DoHit(CDynamic* pAttacker);
  int DoAttack(CDynamic* pTarget);
  int DoBump(CDynamic* pOther);

  // The dynamic manager's node of the object (null while unlisted).
  POSITION GetPos() const { return m_pos; }
  void SetPos(POSITION pos) { m_pos = pos; }
  void ClearEraseInfo() { m_PrevLocation.m_nIndex = -1; }
  CLocation& GetPrevLocation() { return m_PrevLocation; }
  DWORD GetHitType() const { return m_dwHitType; }
  void SetHitType(DWORD dwType) { m_dwHitType = dwType; }
  DWORD GetHitTypeFlags() const { return m_dwHitTypeFlags; }
  void SetHitTypeFlags(DWORD dwFlags) { m_dwHitTypeFlags = dwFlags; }
  DWORD GetAttackTypeFlags() const { return m_dwAttackTypeFlags; }
  void SetAttackTypeFlags(DWORD dwFlags) { m_dwAttackTypeFlags = dwFlags; }
  DWORD GetBumpTypeFlags() const { return m_dwBumpTypeFlags; }
  void SetBumpTypeFlags(DWORD dwFlags) { m_dwBumpTypeFlags = dwFlags; }
  int GetDamage() const { return m_nDamage; }
  void SetDamage(int nDamage) { m_nDamage = nDamage; }
  int GetHitPoints() const { return m_nHitPoints; }
  void SetHitPoints(int nHitPoints) { m_nHitPoints = nHitPoints; }
  DWORD GetMoveState() const { return m_dwMoveState; }
  void SetMoveState(DWORD dwState) { m_dwMoveState = dwState; }
  int GetMoveResX() const { return m_nMoveResX; }
  int GetMoveResY() const { return m_nMoveResY; }
  void SetMoveResX(int n) { m_nMoveResX = n; }
  void SetMoveResY(int n) { m_nMoveResY = n; }
  int GetSpeedX() const { return m_nSpeedX; }
  int GetSpeedY() const { return m_nSpeedY; }
  void SetSpeedX(int n) { m_nSpeedX = n; }
  void SetSpeedY(int n) { m_nSpeedY = n; }
  int GetDeltaY() const { return m_nDeltaY; }
  void SetDeltaY(int n) { m_nDeltaY = n; }
  CDynamic* GetElevator() const { return m_pElevator; }
  void SetElevator(CDynamic* pElevator) { m_pElevator = pElevator; }
  POINT& GetThing() { return m_Thing.GetPoint(); }
  CTrovThing& GetThingEntry() { return m_Thing; }
  const CString& GetName() const { return m_sName; }
  void SetName(const char* pName) { m_sName = pName; }
  int GetStartX() const { return m_nStartX; }
  int GetStartY() const { return m_nStartY; }
  int GetStartZ() const { return m_nStartZ; }

  // Rectangles relative to the position; absent when left is 0x80000000.
  CTrovRect& GetBumpRect() { return m_BumpRect; }
  CTrovRect& GetHitRect() { return m_HitRect; }
  CTrovRect& GetAttackRect() { return m_AttackRect; }
  void SetHitRect(LONG l, LONG t, LONG r, LONG b) { m_HitRect.Set(l, t, r, b); }
  void SetAttackRect(LONG l, LONG t, LONG r, LONG b) { m_AttackRect.Set(l, t, r, b); }
  void SetBumpRect(LONG l, LONG t, LONG r, LONG b) { m_BumpRect.Set(l, t, r, b); }
  // rect moved by the object's position.
  void PositionRect(const CTrovRect& rect, CTrovRect& out) const;

  // The next brand to give.
  static DWORD s_dwBrand;

  // The engine save of the object.
  int ArchiveObjectHeader(CArchiver* pArchiver);
  BOOL PreSave(CArchiver* pArchiver);
  BOOL Save(CArchiver* pArchiver);
  BOOL Load(CArchiver* pArchiver);
  BOOL PostLoad(CArchiver* pArchiver);

 protected:
  // World loading and movement set the world-movement words.
  friend class CPlane;
  friend class CWorldMgr;

  BOOL SetSecondaryLogic(CLogic*& pSlot, CLogic* pTemplate);
  CLogic* LookupTemplate(const char* pName) const;

  int m_nZ;
  POSITION m_pos;
  CLogic* m_pLogic;
  CLogic* m_pHitLogic;
  CDynamic* m_pHitBy;
  CLogic* m_pAttackLogic;
  CDynamic* m_pAttacked;
  CLogic* m_pBumpLogic;
  CDynamic* m_pBumped;
  CDynamic* m_pElevator;
  CTrovThing m_Thing;
  CLocation m_PrevLocation;
  CString m_sName;
  // World and platform movement (the world movement code names their use).
  DWORD m_dwMoveWord0;
  DWORD m_dwMoveState;
  DWORD m_dwHitType;
  DWORD m_dwHitTypeFlags;
  DWORD m_dwAttackTypeFlags;
  DWORD m_dwBumpTypeFlags;
  int m_nMoveResX;
  int m_nMoveResY;
  DWORD m_dwMoveWord1;
  int m_nStartX;
  int m_nStartY;
  int m_nStartZ;
  DWORD m_dwMoveWord2;
  DWORD m_aMoveWords3[3];
  int m_nDamage;
  DWORD m_dwMoveWord4;
  int m_nHitPoints;
  DWORD m_aMoveWords5[2];
  CTrovRect m_BumpRect;
  CTrovRect m_HitRect;
  CTrovRect m_AttackRect;
  int m_nSpeedX;
  int m_nSpeedY;
  DWORD m_aMoveWords6[3];
  int m_nDeltaY;
  DWORD m_dwMoveWord7;
  DWORD m_dwMoveWord8;
  DWORD m_dwElevatorBrand;
  DWORD m_dwBrand;
};

// CProg: an invisible dynamic that only runs its logic.
class CProg : public CDynamic {
 public:
  CProg(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CDynamic(pTrov, dwID, dwFlags) {}
  int GetType() override { return 22; }
  using CDynamic::Init;
  BOOL Draw(CPage*) override { return 1; }
  BOOL Erase(CPage*, CVirtPage*) override { return 1; }
  BOOL Swap(CViewPage*, CPage*, CVirtPage*) override { return 1; }
  BOOL SwapSafe(CViewPage*, CPage*, CVirtPage*) override { return 1; }
  virtual BOOL Init(int z, CLogic* pTemplate) { return CDynamic::Init(0, 0, z, pTemplate); }
};
