/*
 * Keeps the letters of a game. CMailItem holds one letter: its text, money, level range, font
 * adjustment, use count and a trigger goal that it owns. CMailMgr fills a fixed array of up to 200
 * items in order from the play mode's information file. It picks letters for a level, walks them
 * with a cursor, and writes them to or reads them from the saved game's byte record. Items are
 * never removed one by one: Term empties them all. Save and Load return the position just past
 * what they handled, or null when the buffer is too short or the record is bad.
 */
#include "game/screens/MailMgr.h"

#include <cstring>
#include <memory>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/SimRecord.h"
#include "lib/info/ZepInfo.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepStringUtils.h"

CMailMgr g_MailMgr;

namespace {

const char* const kCareerMailFile = "Mail\\CareerMail.zif";
const char* const kEndlessMailFile = "Mail\\EndlessMail.zif";

// True only when both pointers are set and at least n bytes remain before pEnd.
bool Room(const BYTE* p, const BYTE* pEnd, long n) { return p && pEnd && pEnd - p >= n; }

}  // namespace

// ---------------------------------------------------------------------------
// One letter

CMailItem::CMailItem() : m_pTrigger(nullptr) {
  // Zeroes the whole 514-byte field, including the two bytes past the text, because Save writes
  // all of it.
  memset(m_sText, 0, sizeof(m_sText));
  Clear();
}

CMailItem::~CMailItem() { Term(); }

void CMailItem::Clear() {
  m_sText[0] = 0;
  m_nMoney = m_nFontAdj = m_nMinLevel = m_nMaxLevel = m_nUseCount = 0;
  m_pTrigger = nullptr;
}

void CMailItem::Term() {
  // The item owns its trigger, so Term deletes it.
  delete m_pTrigger;
  m_pTrigger = nullptr;
  Clear();
}

bool CMailItem::Init(const char* sText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj) {
  if (!sText) return false;
  Term();
  Utils_CopyUTF8(m_sText, sText, MAIL_TEXT_SIZE);
  m_nMoney = nMoney;
  m_nMinLevel = nMinLevel;
  m_nMaxLevel = nMaxLevel;
  m_nFontAdj = nFontAdj;
  m_nUseCount = 0;
  return true;
}

void CMailItem::Copy(const CMailItem& other) {
  if (&other == this) return;
  // The trigger is not copied. Term drops this item's own trigger, and taking the other item's
  // pointer would give that goal two owners that both delete it.
  Term();
  memcpy(m_sText, other.m_sText, sizeof(m_sText));
  m_nMoney = other.m_nMoney;
  m_nMinLevel = other.m_nMinLevel;
  m_nMaxLevel = other.m_nMaxLevel;
  m_nFontAdj = other.m_nFontAdj;
  m_nUseCount = other.m_nUseCount;
}

void CMailItem::SetTrigger(CGoalBase* pGoal) {
  if (pGoal == m_pTrigger) return;
  delete m_pTrigger;
  m_pTrigger = pGoal;
}

bool CMailItem::IsTriggerMet() {
  if (!m_pTrigger) return true;
  // The goal is brought up to date before it is asked, so each call reflects the current game.
  m_pTrigger->Update(false);
  return m_pTrigger->IsMet();
}

BYTE* CMailItem::Save(BYTE* p, const BYTE* pEnd) const {
  // The fixed part needs 514 + 6 * 4 = 538 bytes. The trigger's type needs 4 more bytes, checked
  // separately, and the goal's own Save checks the room for its own record.
  if (!Room(p, pEnd, MAIL_ITEM_RECORD_BYTES)) return nullptr;
  memcpy(p, m_sText, MAIL_TEXT_FIELD);
  p += MAIL_TEXT_FIELD;
  // The levels come before the font adjustment here.
  for (int32_t v : {m_nMoney, m_nMinLevel, m_nMaxLevel, m_nFontAdj, m_nUseCount, m_pTrigger ? 1 : 0})
    p = SimRecord_PutInt(p, v);
  if (!m_pTrigger) return p;
  if (!Room(p, pEnd, 4)) return nullptr;
  p = SimRecord_PutInt(p, m_pTrigger->GetType());
  return m_pTrigger->Save(p, pEnd);
}

const BYTE* CMailItem::Load(const BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, MAIL_ITEM_RECORD_BYTES)) return nullptr;
  Term();
  memcpy(m_sText, p, MAIL_TEXT_FIELD);
  // The text ends within what a letter can hold, whatever the record says.
  if (!memchr(m_sText, 0, MAIL_TEXT_SIZE)) m_sText[MAIL_TEXT_SIZE - 1] = 0;
  p += MAIL_TEXT_FIELD;
  int32_t nHasTrigger = 0;
  p = SimRecord_GetInt(p, m_nMoney);
  p = SimRecord_GetInt(p, m_nMinLevel);
  p = SimRecord_GetInt(p, m_nMaxLevel);
  p = SimRecord_GetInt(p, m_nFontAdj);
  p = SimRecord_GetInt(p, m_nUseCount);
  p = SimRecord_GetInt(p, nHasTrigger);
  if (nHasTrigger == 0) return p;
  int32_t nType = 0;
  // A flag other than 0 or 1 marks a damaged record.
  if (nHasTrigger != 1 || !Room(p, pEnd, 4)) return nullptr;
  p = SimRecord_GetInt(p, nType);
  // The unique_ptr frees the goal if its Load fails, so the item is then left without a trigger.
  std::unique_ptr<CGoalBase> pGoal(CGoalMgr::CreateGoalObjectFromType(nType));
  if (!pGoal) return nullptr;
  p = pGoal->Load(p, pEnd);
  if (!p) return nullptr;
  m_pTrigger = pGoal.release();
  return p;
}

// ---------------------------------------------------------------------------
// The letters of a game

CMailMgr::CMailMgr() : m_nNumItems(0), m_nCursor(0) { Clear(); }

CMailMgr::~CMailMgr() { Term(); }

void CMailMgr::Clear() {
  m_nNumItems = 0;
  m_nCursor = 0;
  for (CMailItem& item : m_aryItems) item.Clear();
}

void CMailMgr::Term() {
  for (CMailItem& item : m_aryItems) item.Term();
  Clear();
}

bool CMailMgr::Init() {
  const char* sFile = g_nPlayMode == 1 ? kEndlessMailFile : kCareerMailFile;
  CZepInfo info;
  // When the file cannot be read, the letters already held stay as they are.
  if (!ZepLoadZepInfoTryMetaFirst(&info, sFile)) {
    Utils_LogTrace("CMailMgr::Init() - %s cannot be read: no letters will come\n", sFile);
    return false;
  }
  AddItemsFromInfo(info);
  return true;
}

void CMailMgr::AddItemsFromInfo(const CZepInfo& info) {
  // One letter per name: a letter that the language's meta file and the
  // archive both hold is read once, from its first element.
  for (CZepInfoType* pType = info.GetFirstType(); pType && m_nNumItems < MAIL_MAX_ITEMS; pType = pType->Next()) {
    const CZepInfoElem* pElem = pType->GetFirstElem();
    if (!pElem) continue;
    int nMaxLevel = pElem->GetValInt("MaxLevel", 9999);
    // A missing key gives 9999; an explicit 0 gives 99. Example: MinLevel 3 with MaxLevel 0 gives
    // the range 3..99.
    if (nMaxLevel == 0) nMaxLevel = 99;
    CMailItem* pItem = AddItem(pElem->GetVal("Text", nullptr), pElem->GetValInt("Money", 0),
                               pElem->GetValInt("MinLevel", 0), nMaxLevel, pElem->GetValInt("FontAdj", 0));
    if (pItem) ReadMailTrigger(pItem, pElem);
  }
}

CMailItem* CMailMgr::AddItem(const char* sText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj) {
  // New items take the slot at the current count, so the letters always fill the array from index
  // 0 with no gaps.
  if (!sText || m_nNumItems >= MAIL_MAX_ITEMS) return nullptr;
  CMailItem* pItem = &m_aryItems[m_nNumItems];
  if (!pItem->Init(sText, nMoney, nMinLevel, nMaxLevel, nFontAdj)) return nullptr;
  m_nNumItems++;
  return pItem;
}

bool CMailMgr::ReadMailTrigger(CMailItem* pItem, const CZepInfoElem* pElem) {
  if (!pItem || !pElem) return false;
  const char* sWord = pElem->GetVal("TriggerGoal_Type", nullptr);
  if (!sWord) return false;
  const int nType = CGoalMgr::GetGoalTypeFromString(sWord);
  // An unknown type name leaves the letter without a trigger, so it counts as an ordinary letter.
  if (nType < 0) return false;
  const int nData1 = pElem->GetValInt("TriggerGoal_Data1", 0);
  const int nData2 = pElem->GetValInt("TriggerGoal_Data2", 0);
  std::unique_ptr<CGoalBase> pGoal(CGoalMgr::CreateGoalObjectFromType(nType));
  if (!pGoal || !CGoalMgr::InitGoalObjectFromRawData(pGoal.get(), nType, nData1, nData2)) return false;
  pItem->SetTrigger(pGoal.release());
  return true;
}

BYTE* CMailMgr::Save(BYTE* p, const BYTE* pEnd) const {
  if (!Room(p, pEnd, 8)) return nullptr;
  p = SimRecord_PutInt(p, m_nNumItems);
  p = SimRecord_PutInt(p, m_nCursor);
  // The loop stops at the first letter that does not fit, and then null is returned.
  for (int i = 0; i < m_nNumItems && p; i++) p = m_aryItems[i].Save(p, pEnd);
  return p;
}

const BYTE* CMailMgr::Load(const BYTE* p, const BYTE* pEnd) {
  if (!Room(p, pEnd, 8)) return nullptr;
  int32_t nCount = 0, nCursor = 0;
  p = SimRecord_GetInt(p, nCount);
  p = SimRecord_GetInt(p, nCursor);
  // Term runs before the count is checked, so a bad count leaves the manager empty.
  Term();
  if (nCount < 0 || nCount > MAIL_MAX_ITEMS) {
    Utils_LogTrace("CMailMgr::Load() - %d letters is more than a game holds\n", nCount);
    return nullptr;
  }
  for (int i = 0; i < nCount; i++) {
    p = m_aryItems[i].Load(p, pEnd);
    if (!p) {
      Term();
      return nullptr;
    }
  }
  m_nNumItems = nCount;
  // The cursor is not compared with the count; a cursor past the end simply makes GetNextItem
  // return null through GetItem's range test.
  m_nCursor = nCursor;
  return p;
}

CMailItem* CMailMgr::GetItem(int nIndex) {
  return nIndex >= 0 && nIndex < m_nNumItems ? &m_aryItems[nIndex] : nullptr;
}

CMailItem* CMailMgr::GetFirstItem() { return GetItem(0); }

CMailItem* CMailMgr::GetNextItem() {
  // Returns the item at the cursor and then advances; past the last item it returns null and the
  // cursor stays where it is.
  CMailItem* pItem = GetItem(m_nCursor);
  if (pItem) m_nCursor++;
  return pItem;
}

CMailItem* CMailMgr::GetTriggeredItemForLevel(int nLevel) {
  for (int i = 0; i < m_nNumItems; i++) {
    CMailItem& item = m_aryItems[i];
    // Each letter that passes the first three tests has its goal updated by IsTriggerMet, in array
    // order, until one is met.
    if (!item.IsUsed() && item.IsForLevel(nLevel) && item.ExistTrigger() && item.IsTriggerMet()) return &item;
  }
  return nullptr;
}

CMailItem* CMailMgr::GetRandomUnusedItemForLevel(int nLevel) {
  if (m_nNumItems <= 0) return nullptr;
  if (CMailItem* pItem = GetTriggeredItemForLevel(nLevel)) return pItem;
  // The start is random, but the search goes forward from it. Example: with 5 letters and a start
  // of 3, the order checked is 3, 4, 0, 1, 2.
  const int nStart = Zep_GetRandom(0, m_nNumItems - 1);
  for (int n = 0; n < m_nNumItems; n++) {
    CMailItem& item = m_aryItems[(nStart + n) % m_nNumItems];
    if (!item.IsUsed() && !item.ExistTrigger() && item.IsForLevel(nLevel)) return &item;
  }
  return nullptr;
}
