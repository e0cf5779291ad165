// CDynamicMgr: every live dynamic object of one engine in one list sorted by
// z (ties in insertion order), indexed by brand; the factories by logic
// name; and the frame: the update pass (logics, then removals and z
// changes), the draw pass and the erase and swap passes.
#pragma once

#include <vector>

#include "engine/core/Dynamic.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Maps.h"
#include "platform/mfc/PtrList.h"

class CCustomSprite;
class CDot;
class CMultiSprite;
class CSprite;

// Debug drawings selected by the manager's own flag word.
enum {
  DYNMGR_DEBUG_HITRECTS = 0x10000,
  DYNMGR_DEBUG_ATTACKRECTS = 0x20000,
  DYNMGR_DEBUG_BUMPRECTS = 0x40000,
  DYNMGR_DEBUG_CROSSHAIRS = 0x100000,
  DYNMGR_DEBUG_ZS = 0x200000,
  DYNMGR_DEBUG_MEMKIND = 0x1000000
};

class CDynamicMgr : public CTrovObj {
 public:
  CDynamicMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CDynamicMgr() override;

  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 16; }
  // The update pass; bMeasure takes a new time step.
  virtual void Update(int bMeasure);
  virtual void Draw(CPage* pWork);
  virtual void Erase(CPage* pWork, CVirtPage* pBack);
  virtual void Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack);
  virtual void SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack);
  virtual void ClearEraseInfo();
  virtual void FreeAll();
  virtual void DetectHits();

  // Creation.
  CSprite* AddSprite(DWORD dwID, int x, int y, int z, const char* pLogicName, DWORD dwFlags);
  CSprite* AddSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags);
  int AddSprite(CSprite* pSprite);
  CMultiSprite* AddMultiSprite(DWORD dwID, int x, int y, int z, const char* pLogicName, DWORD dwFlags);
  CMultiSprite* AddMultiSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags);
  CDot* AddDot(DWORD dwID, int x, int y, int z, const char* pLogicName, BYTE byColor, DWORD dwFlags);
  CDot* AddDot(DWORD dwID, int x, int y, int z, CLogic* pTemplate, BYTE byColor, DWORD dwFlags);
  CProg* AddProg(DWORD dwID, int z, const char* pLogicName, DWORD dwFlags);
  CProg* AddProg(DWORD dwID, int z, CLogic* pTemplate, DWORD dwFlags);
  // Starts the application's sprite with the named logic and lists it; 0 for
  // null, an unknown name or a failing Init (the sprite stays the caller's).
  int AddCustomSprite(CCustomSprite* pSprite, int x, int y, int z, const char* pLogicName, DWORD dwFlags);
  // Inserts an object made elsewhere whose Init succeeded (the sprite kinds
  // of other files use it), with its brand, and runs the creation call for
  // object flag 0x200000. 0 for null.
  int AddDynamic(CDynamic* pObj);

  // List maintenance.
  void Insert(CDynamic* pObj, int bWithBrand);
  void UpdateZOrder(CDynamic* pObj);
  void Remove(CDynamic* pObj);
  void RemoveAll() { FreeAll(); }
  void RemoveAllFlagged();
  void RemoveAllNonFlagged();
  void GiveObjectToObjMgr(POSITION pos, CDynamic* pObj);
  void RemoveObjectFromObjMgr(POSITION pos, CDynamic* pObj);
  void AddObjectToWorldMap(CDynamic* pObj);
  int RemoveAllInactive();
  CObList& GetDynamics() { return m_List; }
  // Removal for the world's object managers, safe inside an update pass
  // (a logic may scroll the world): RemoveDeferred flags the object and
  // removes it with the pass's other removals (its deletion call then), or
  // at once outside a pass; DiscardInactive takes an object that is not
  // listed out of its grid and both maps at once and deletes it, without a
  // deletion call, at the end of the pass or at once outside one.
  void RemoveDeferred(CDynamic* pObj);
  void DiscardInactive(CDynamic* pObj);
  BOOL IsInPass() const { return m_bInPass; }
  // A list position of a walk outside the manager: unlinking a node moves
  // it on, as it does the manager's own cursors. Drop it when the walk ends.
  void AddCursor(POSITION* pPos) { m_aCursors.push_back(pPos); }
  void DropCursor(POSITION* pPos);

  // Lookups.
  CDynamic* GetDynamicFromID(DWORD dwID);
  CSprite* GetSpriteFromID(DWORD dwID);
  CSprite* GetSpriteFromID(DWORD dwID, CLogic* pTemplate);
  CSprite* GetSpriteFromID(DWORD dwID, const char* pLogicName);
  CSprite* GetSpriteFromID(DWORD dwID, int nHitType);
  CDynamic* GetDynamicFromBrand(DWORD dwBrand);
  CSprite* GetSpriteFromBrand(DWORD dwBrand);
  int IsUniqueID(DWORD dwID);
  int GetNumIDs(DWORD dwID);
  CDynamic* GetActiveDynamicFromBrand(DWORD dwBrand) const;
  CDynamic* GetWorldDynamicFromBrand(DWORD dwBrand) const;
  BOOL IsDynamicActive(DWORD dwBrand) const { return GetActiveDynamicFromBrand(dwBrand) != nullptr; }
  BOOL ExistDynamic(DWORD dwBrand) const { return GetWorldDynamicFromBrand(dwBrand) != nullptr; }
  int GetNumDynamics() const { return m_List.GetCount(); }
  // One cursor each, shared by all callers: iterations must not nest.
  CDynamic* GetFirstDynamic();
  CDynamic* GetNextDynamic();
  CSprite* GetFirstSprite();
  CSprite* GetNextSprite();

  // The saved objects in the world map's order.
  std::vector<CDynamic*> GetObjectsToSave();

  // Hits.
  void DetectHit(CDynamic* pA, CDynamic* pB);
  static BOOL IsHit(CDynamic* pA, CDynamic* pB);
  static BOOL IntersectRect(const CTrovRect& a, const CTrovRect& b);

  // Engine save (each 1 on success). The saved objects are those of the
  // world brand map without object flag 0x4000000, in the map's order.
  int GetNumDynamicsToSave();
  BOOL WriteObjectHeaders(CArchiver* pArchiver, DWORD dwFlags);
  BOOL ReadObjectHeaders(CArchiver* pArchiver, int nCount, DWORD dwFlags);
  BOOL WriteObjects(CArchiver* pArchiver, DWORD dwFlags);
  BOOL ReadObjects(CArchiver* pArchiver, int nCount, DWORD dwFlags);
  BOOL BroadcastArchive(CArchiver* pArchiver, int nPhase, DWORD dwFlags);
  // A load takes every object out of the list and the maps before it reads
  // (the active ones in list order, then the inactive ones of the world
  // map), and puts them back when the file fails.
  void StashObjects(std::vector<CDynamic*>& aActive, std::vector<CDynamic*>& aInactive);
  void RestoreObjects(const std::vector<CDynamic*>& aActive, const std::vector<CDynamic*>& aInactive);
  // Deletes the listed objects without touching the world's planes.
  void FreeListed();

  // Debugging.
  void DrawDebugRects();
  void DrawDebugZs();
  int ValidateDynamicZs();
  long CalcListCRC();

 protected:
  BOOL IsEngineValidFast() const;
  // The work page the debug drawings go to, and an object's point on it.
  CVirtPage* GetDebugPage() const;
  void DebugPoint(CDynamic* pObj, int& x, int& y) const;
  // Looks the name up in the engine's logic manager.
  CLogic* FindTemplate(const char* pName) const;
  // Makes an object of kind T, runs its Init with the arguments and inserts
  // it; nothing is made without a template and a failed Init deletes it.
  template <class T, class... InitArgs>
  T* CreateDynamic(CLogic* pTemplate, DWORD dwID, DWORD dwFlags, InitArgs... args);
  // Calls the logic with state 29 when the object asks for it.
  static void CallDeleteState(CDynamic* pObj);
  // Takes the object out of the list and both maps.
  void Unlink(CDynamic* pObj);
  // Takes the node out of the list, moving every cursor that points at it.
  void ForgetNode(POSITION pos);
  static void* BrandKey(DWORD dwBrand) { return reinterpret_cast<void*>(uintptr_t(dwBrand)); }

  CObList m_List;
  CMapPtrToPtr m_ActiveMap;
  CMapPtrToPtr m_WorldMap;
  POSITION m_posDynamic;
  POSITION m_posSprite;
  // The cursor of the manager's own sweeps (RemoveAllFlagged...).
  POSITION m_posSweep;

  // The update pass in progress: the objects to remove and to re-sort at its
  // end, the walk's next node and the object whose logic runs (a logic may
  // delete objects, itself included, through Remove or FreeAll).
  std::vector<CDynamic*> m_aRemove;
  std::vector<CDynamic*> m_aResort;
  // Inactive world objects to delete when the pass ends.
  std::vector<CDynamic*> m_aDiscard;
  std::vector<POSITION*> m_aCursors;
  int m_bInPass;
  POSITION m_posPassNext;
  CDynamic* m_pPassCur;
  int m_bPassCurDeleted;
  // Deletes the object (already out of the list and maps), takes it out of
  // any grid and forgets it in every cursor and work array.
  void DeleteObject(CDynamic* pObj);
  // Objects whose deletion call (state 29) runs: a second removal of one of
  // them from inside that call is ignored.
  std::vector<CDynamic*> m_aDying;
};
