/*
 * Keeps two duplicate-free name lists, each with its own walking cursor that its First and Next
 * calls share.
 */
#include "lib/image/ZimDependancyInformation.h"

void CZimDependancyInformation::AddUnique(CZepStringList& list, const char* sName) {
  // Null names and names already held, in any case, are dropped.
  if (!sName || list.FindIgnoreCase(sName)) return;
  list.AllocAndInsert(sName);
}

const char* CZimDependancyInformation::Step(CZepStringList& list, CZepStringListElem*& pCur, bool bFirst) {
  // A Next past the last element leaves the cursor null, so a further Next restarts at the first.
  pCur = (bFirst || !pCur) ? list.GetFirst() : pCur->Next();
  return pCur ? pCur->GetString() : nullptr;
}

void CZimDependancyInformation::AddTextID(const char* sID) { AddUnique(m_TextIDs, sID); }
void CZimDependancyInformation::AddImage(const char* sName) { AddUnique(m_Images, sName); }

const char* CZimDependancyInformation::GetFirstTextID() { return Step(m_TextIDs, m_pCurTextID, true); }
const char* CZimDependancyInformation::GetNextTextID() { return Step(m_TextIDs, m_pCurTextID, false); }
const char* CZimDependancyInformation::GetFirstImage() { return Step(m_Images, m_pCurImage, true); }
const char* CZimDependancyInformation::GetNextImage() { return Step(m_Images, m_pCurImage, false); }
