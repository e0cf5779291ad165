// CAniMgr: the engine's animations by name. Loads whole archive folder trees
// of ANI items under a name prefix ("GAME" + "_" + sub-folders + "_" + item)
// and removes them again by prefix when a scope ends.
//
// The manager owns its animations. Filing an animation under a name already
// taken replaces the entry; the earlier animation stays alive (a program
// may still hold it) until the manager is emptied.
#pragma once

#include "engine/core/Ani.h"
#include "engine/core/TrovObj.h"
#include "platform/mfc/Maps.h"
#include "platform/mfc/MFCString.h"
#include "platform/mfc/PtrList.h"

class CRezDir;
class CRezItm;
class CZepLog;

// Composed names must stay below this length; longer ones are skipped.
const int ANIMGR_MAXNAME = 256;

class CAniMgr : public CTrovObj {
 public:
  CAniMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CAniMgr() override;

  BOOL Init() override { return 1; }
  void Term() override { RemoveAllAnis(); }
  int GetType() override { return 0; }

  // Loads every ANI item of the folder tree; answers how many were added.
  int AddAnis(CRezDir* pDir, const char* pPrefix, const char* pSeparator);
  // A new animation from an item or a file, filed under the name; null (and
  // a log line) when it cannot be read.
  CAni* AddAni(const char* pName, CRezItm* pItem);
  CAni* AddAni(const char* pName, const char* pPath);
  // Under the item's own name.
  CAni* AddAni(CRezItm* pItem);
  // Files an existing animation (the manager takes it over).
  CAni* AddAni(CAni* pAni, const char* pName);

  CAni* GetAni(const char* pName) const;
  // The animation's name in the map, or an empty string.
  CString GetAniName(const CAni* pAni) const;
  BOOL ExistPrefix(const char* pPrefix) const;
  int GetNumAnis() const { return m_Anis.GetCount(); }

  // Takes the animation out of the map (every name it is filed under) and
  // deletes it.
  void RemoveAni(CAni* pAni);
  // Removes and deletes every animation named prefix + separator + ...
  int RemoveAnis(const char* pPrefix, const char* pSeparator);
  void RemoveAllAnis();

  // Where load failures are written (not owned; none by default).
  void SetLog(CZepLog* pLog) { m_pLog = pLog; }
  CZepLog* GetLog() const { return m_pLog; }

 protected:
  CSoundMgr* GetSoundMgr() const;
  CAni* File(CAni* pAni, const char* pName);
  CAni* Finish(CAni* pAni, BOOL bOk, const char* pName);
  void Log(const char* pName, const char* pReason) const;
  BOOL IsFiled(const CAni* pAni) const;
  void DeleteIfUnfiled(CAni* pAni);

  CMapStringToPtr m_Anis;
  // Animations whose name was taken over by another; deleted with the rest.
  CPtrList m_Replaced;
  CZepLog* m_pLog;
};
