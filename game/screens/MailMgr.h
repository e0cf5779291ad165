// The letters that arrive at the player's houses during play: CMailItem is
// one letter, CMailMgr the letters of the current game (g_MailMgr), read
// from the mode's mail file, chosen for the current level, marked when read
// and kept in the saved game.
//
// Mail file ("Mail\CareerMail.zif" for the campaign, "Mail\EndlessMail.zif"
// for the casual maps): one element per letter, each under a name of its
// own. Keys: Text (required, at most 511 characters), Money (0), MinLevel
// (0), MaxLevel (9999; an explicit 0 means 99), FontAdj (0), and an optional
// trigger goal TriggerGoal_Type / _Data1 / _Data2: such a letter comes only
// once its goal is met. At most 200 letters.
//
// Saved record: count, cursor, then per letter the text field (514 bytes),
// money, lowest level, highest level, font adjustment, use count, a trigger
// flag and, with it, the trigger goal's type and record. Words are 32-bit
// little-endian.
#pragma once

#include "platform/WinTypes.h"

class CGoalBase;
class CZepInfo;
class CZepInfoElem;

#define MAIL_TEXT_FIELD 514
#define MAIL_TEXT_SIZE 512
#define MAIL_MAX_ITEMS 200
// Bytes of a letter's record without a trigger.
#define MAIL_ITEM_RECORD_BYTES (MAIL_TEXT_FIELD + 6 * 4)

class CMailItem {
 public:
  CMailItem();
  ~CMailItem();
  CMailItem(const CMailItem&) = delete;
  CMailItem& operator=(const CMailItem&) = delete;

  void Clear();
  void Term();
  bool Init(const char* sText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj);
  // Everything but the trigger.
  void Copy(const CMailItem& other);
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

  // True without a trigger; otherwise the trigger goal is tested again.
  bool IsTriggerMet();
  bool ExistTrigger() const { return m_pTrigger != nullptr; }
  CGoalBase* GetTrigger() const { return m_pTrigger; }
  // Takes ownership.
  void SetTrigger(CGoalBase* pGoal);
  const char* GetString() const { return m_sText; }
  int GetMoney() const { return m_nMoney; }
  int GetFontAdj() const { return m_nFontAdj; }
  int GetMinLevel() const { return m_nMinLevel; }
  int GetMaxLevel() const { return m_nMaxLevel; }
  int GetUseCount() const { return m_nUseCount; }
  bool IsUsed() const { return m_nUseCount > 0; }
  void IncUseCount() { m_nUseCount++; }
  bool IsForLevel(int nLevel) const { return m_nMinLevel <= nLevel && nLevel <= m_nMaxLevel; }

 private:
  char m_sText[MAIL_TEXT_FIELD];
  int m_nMoney;
  int m_nFontAdj;
  int m_nMinLevel;
  int m_nMaxLevel;
  int m_nUseCount;
  CGoalBase* m_pTrigger;
};

class CMailMgr {
 public:
  CMailMgr();
  ~CMailMgr();
  CMailMgr(const CMailMgr&) = delete;
  CMailMgr& operator=(const CMailMgr&) = delete;

  void Clear();
  void Term();
  // Appends the letters of the current play mode's mail file; false when
  // the file cannot be read.
  bool Init();
  // Appends the letters of an information file already read.
  void AddItemsFromInfo(const CZepInfo& info);
  CMailItem* AddItem(const char* sText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj);
  bool ReadMailTrigger(CMailItem* pItem, const CZepInfoElem* pElem);

  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  // Null for a damaged record (more than 200 letters, a letter that cannot
  // be read); the manager is then empty.
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

  int GetNumItems() const { return m_nNumItems; }
  int GetCursor() const { return m_nCursor; }
  CMailItem* GetItem(int nIndex);
  CMailItem* GetFirstItem();
  CMailItem* GetNextItem();
  // The first unread letter of the level whose trigger has been met.
  CMailItem* GetTriggeredItemForLevel(int nLevel);
  // A triggered letter first; else from a random letter onwards (wrapping
  // round) the first unread letter of the level without a trigger.
  CMailItem* GetRandomUnusedItemForLevel(int nLevel);

 private:
  CMailItem m_aryItems[MAIL_MAX_ITEMS];
  int m_nNumItems;
  int m_nCursor;
};

extern CMailMgr g_MailMgr;
