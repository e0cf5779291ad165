/*
 * Keeps animations in a map keyed by name and owns every one of them, including any pushed out
 * when its name is filed again. Loading runs AddAnis, then AddAni, then Finish, then File: a
 * folder tree becomes composed names, each item becomes a CAni, a failed read is logged and
 * deleted, and a good one is filed. An animation that lost its last name goes on m_Replaced, and
 * the removal paths go through DeleteIfUnfiled, which deletes only once no name is left. Lookups
 * by animation scan the whole map.
 */
#include "engine/core/AniMgr.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/std/ZepLog.h"

CAniMgr::CAniMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_pLog(nullptr) {}

// Calls this class's own Term, which empties the map and the replaced list and deletes every
// animation they hold.
CAniMgr::~CAniMgr() { CAniMgr::Term(); }

CSoundMgr* CAniMgr::GetSoundMgr() const { return m_pTrov ? m_pTrov->GetSoundMgr() : nullptr; }

void CAniMgr::Log(const char* pName, const char* pReason) const {
  if (m_pLog) m_pLog->printf("CAniMgr::AddAni() - %s: %s\n", pName ? pName : "", pReason ? pReason : "");
}

namespace {

// Composes prefix + separator + name, or name alone for an empty prefix.
std::string ComposeName(const char* pPrefix, const char* pSeparator, const char* pName) {
  // For example "GAME", "_" and "WALK" give "GAME_WALK"; a null or empty prefix gives "WALK" and
  // drops the separator, so a sub-folder "NPC" below it yields "GAME_NPC_WALK".
  std::string s;
  if (pPrefix && *pPrefix) {
    s = pPrefix;
    if (pSeparator) s += pSeparator;
  }
  if (pName) s += pName;
  return s;
}

}  // namespace

int CAniMgr::AddAnis(CRezDir* pDir, const char* pPrefix, const char* pSeparator) {
  if (!pDir) return 0;
  int nCount = 0;
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    const std::string sName = ComposeName(pPrefix, pSeparator, pSub->GetDirName());
    // A name of 256 characters or more is skipped together with everything below it; the log shows
    // only its first 64 characters.
    if (sName.size() >= size_t(ANIMGR_MAXNAME)) {
      Log(sName.substr(0, 64).c_str(), "name too long, folder skipped");
      continue;
    }
    nCount += AddAnis(pSub, sName.c_str(), pSeparator);
  }
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      if (pItem->GetType() != ANI_REZTYPE) continue;
      const std::string sName = ComposeName(pPrefix, pSeparator, pItem->GetName());
      if (sName.size() >= size_t(ANIMGR_MAXNAME)) {
        Log(sName.substr(0, 64).c_str(), "name too long, item skipped");
        continue;
      }
      if (AddAni(sName.c_str(), pItem)) nCount++;
    }
  }
  return nCount;
}

CAni* CAniMgr::Finish(CAni* pAni, BOOL bOk, const char* pName) {
  if (!bOk) {
    Log(pName, pAni->GetError());
    delete pAni;
    return nullptr;
  }
  return File(pAni, pName);
}

CAni* CAniMgr::AddAni(const char* pName, CRezItm* pItem) {
  if (!pName) return nullptr;
  CAni* pAni = new CAni();
  return Finish(pAni, pAni->Init(GetSoundMgr(), pItem, 0), pName);
}

CAni* CAniMgr::AddAni(const char* pName, const char* pPath) {
  if (!pName) return nullptr;
  CAni* pAni = new CAni();
  return Finish(pAni, pAni->Init(GetSoundMgr(), pPath, 0), pName);
}

CAni* CAniMgr::AddAni(CRezItm* pItem) { return pItem ? AddAni(pItem->GetName(), pItem) : nullptr; }

CAni* CAniMgr::AddAni(CAni* pAni, const char* pName) {
  if (!pAni || !pName) return nullptr;
  return File(pAni, pName);
}

// SetAt overwrites any earlier entry. The new animation leaves m_Replaced because it is filed
// again. The one it displaced joins m_Replaced only when no other name still holds it, so it stays
// owned until the manager deletes it.
CAni* CAniMgr::File(CAni* pAni, const char* pName) {
  void* pOld = nullptr;
  const BOOL bTaken = m_Anis.Lookup(pName, pOld);
  m_Anis.SetAt(pName, pAni);
  if (m_Replaced.Find(pAni)) m_Replaced.RemoveAt(m_Replaced.Find(pAni));
  CAni* pOldAni = static_cast<CAni*>(pOld);
  if (bTaken && pOldAni && pOldAni != pAni && !IsFiled(pOldAni) && !m_Replaced.Find(pOldAni))
    m_Replaced.AddTail(pOldAni);
  return pAni;
}

BOOL CAniMgr::IsFiled(const CAni* pAni) const {
  CString sKey;
  void* pValue = nullptr;
  for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
    m_Anis.GetNextAssoc(pos, sKey, pValue);
    if (pValue == pAni) return 1;
  }
  return 0;
}

CAni* CAniMgr::GetAni(const char* pName) const {
  void* pValue = nullptr;
  if (!pName || !m_Anis.Lookup(pName, pValue)) return nullptr;
  return static_cast<CAni*>(pValue);
}

CString CAniMgr::GetAniName(const CAni* pAni) const {
  CString sKey;
  void* pValue = nullptr;
  if (pAni)
    for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
      m_Anis.GetNextAssoc(pos, sKey, pValue);
      if (pValue == pAni) return sKey;
    }
  return CString();
}

BOOL CAniMgr::ExistPrefix(const char* pPrefix) const {
  if (!pPrefix) return 0;
  const size_t nLength = strlen(pPrefix);
  CString sKey;
  void* pValue = nullptr;
  for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
    m_Anis.GetNextAssoc(pos, sKey, pValue);
    // Only the prefix's length is compared, so an empty prefix matches any name and answers 1
    // whenever the map holds one.
    if (strncmp(sKey, pPrefix, nLength) == 0) return 1;
  }
  return 0;
}

void CAniMgr::DeleteIfUnfiled(CAni* pAni) {
  // An animation still filed under some other name is kept; otherwise it leaves m_Replaced and is
  // deleted.
  if (!pAni || IsFiled(pAni)) return;
  POSITION pos = m_Replaced.Find(pAni);
  if (pos) m_Replaced.RemoveAt(pos);
  delete pAni;
}

void CAniMgr::RemoveAni(CAni* pAni) {
  if (!pAni) return;
  std::vector<CString> keys;
  CString sKey;
  void* pValue = nullptr;
  // Names are gathered first and removed after the scan, so the map is not changed while it is
  // walked.
  for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
    m_Anis.GetNextAssoc(pos, sKey, pValue);
    if (pValue == pAni) keys.push_back(sKey);
  }
  const BOOL bReplaced = m_Replaced.Find(pAni) != nullptr;
  // A pointer that is neither filed nor on m_Replaced is not the manager's and is left alone.
  if (keys.empty() && !bReplaced) return;
  for (const CString& s : keys) m_Anis.RemoveKey(s);
  DeleteIfUnfiled(pAni);
}

int CAniMgr::RemoveAnis(const char* pPrefix, const char* pSeparator) {
  // For example "GAME" and "_" match "GAME_WALK" but not "GAMEX"; a null prefix and separator
  // match every name.
  const std::string sStart = std::string(pPrefix ? pPrefix : "") + (pSeparator ? pSeparator : "");
  std::vector<CString> keys;
  std::vector<CAni*> anis;
  CString sKey;
  void* pValue = nullptr;
  for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
    m_Anis.GetNextAssoc(pos, sKey, pValue);
    if (strncmp(sKey, sStart.c_str(), sStart.size()) == 0) {
      keys.push_back(sKey);
      anis.push_back(static_cast<CAni*>(pValue));
    }
  }
  for (const CString& s : keys) m_Anis.RemoveKey(s);
  std::set<CAni*> done;
  // The set deletes an animation filed under several matching names only once, and one still filed
  // under a name outside the prefix survives. The count returned is of names, not animations.
  for (CAni* p : anis)
    if (done.insert(p).second) DeleteIfUnfiled(p);
  return int(keys.size());
}

void CAniMgr::RemoveAllAnis() {
  std::set<CAni*> anis;
  CString sKey;
  void* pValue = nullptr;
  for (POSITION pos = m_Anis.GetStartPosition(); pos;) {
    m_Anis.GetNextAssoc(pos, sKey, pValue);
    anis.insert(static_cast<CAni*>(pValue));
  }
  m_Anis.RemoveAll();
  // Pointers from the map and from m_Replaced are pooled in one set so each is deleted once.
  for (POSITION pos = m_Replaced.GetHeadPosition(); pos;) anis.insert(static_cast<CAni*>(m_Replaced.GetNext(pos)));
  m_Replaced.RemoveAll();
  for (CAni* p : anis) delete p;
}
