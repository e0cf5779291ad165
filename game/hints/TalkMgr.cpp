/*
 * Loads talk files into fixed arrays of groups, topics and lines, hands out lines in turn, and
 * writes and restores each topic's progress in a saved game. CTalkMgr::Init loads six files as
 * groups. Each group copies every element type of its file that yields a line into a CTalkTopic,
 * so the parsed file can be freed right after. A topic's next-line index advances with
 * GetNextItem; an optional shuffle reorders the lines from a stored seed while m_aryFileOrder
 * remembers where each line came from. Save records only counts, indices and seeds; Load needs the
 * same files loaded first, checks the whole record and only then applies it group by group.
 */
#include "game/hints/TalkMgr.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/app/GameUtils.h"
#include "lib/info/ZepInfo.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"
#include "lib/std/ZepStringUtils.h"
#include "lib/std/ZepUTF.h"

CTalkMgr g_TalkMgr;

namespace {

bool SameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// A word of the topic's element compared ignoring case and surrounding blanks.
bool IsWord(const char* sValue, const char* sWord) {
  return sValue && ZepCompareStringIgnoreLeadingAndTrailingBlanks(sValue, sWord, true) == 0;
}

// The groups in the order FindTopic asks them.
const char* const s_aryPrecedence[] = {"Level", "Person", "Hood", "Worker", "Glober", "General"};

}  // namespace

// ---------------------------------------------------------------------------
// CTalkItem

int CTalkItem::Init(const char* sText, int nFontAdj) {
  if (!sText) return 0;
  Clear();
  // Clearing first zeroes the rest of the field, so Save writes the same bytes for the same text.
  ZepCopyUTF8Cut(m_sText, sText, TALK_TEXT_KEPT + 1);
  m_nFontAdj = nFontAdj;
  return 1;
}

void CTalkItem::Clear() {
  memset(m_sText, 0, sizeof(m_sText));
  m_nFontAdj = 0;
}

void CTalkItem::Copy(const CTalkItem& other) {
  memcpy(m_sText, other.m_sText, sizeof(m_sText));
  m_nFontAdj = other.m_nFontAdj;
}

BYTE* CTalkItem::Save(BYTE* p, const BYTE* pEnd) const {
  if (!p || !pEnd || pEnd - p < TALK_ITEM_SAVE_SIZE) return nullptr;
  // The whole 514-byte field goes out first, then the adjustment at byte 514, for 518 bytes in
  // all.
  memcpy(p, m_sText, TALK_TEXT_SIZE);
  Talk_PutInt(p + TALK_TEXT_SIZE, m_nFontAdj);
  return p + TALK_ITEM_SAVE_SIZE;
}

const BYTE* CTalkItem::Load(const BYTE* p, const BYTE* pEnd) {
  if (!p || !pEnd || pEnd - p < TALK_ITEM_SAVE_SIZE) return nullptr;
  memcpy(m_sText, p, TALK_TEXT_SIZE);
  // Forcing the last byte to 0 keeps a record without a terminator from running past the field.
  m_sText[TALK_TEXT_SIZE - 1] = 0;
  m_nFontAdj = Talk_GetInt(p + TALK_TEXT_SIZE);
  return p + TALK_ITEM_SAVE_SIZE;
}

// ---------------------------------------------------------------------------
// CTalkTopic

void CTalkTopic::Clear() {
  memset(m_sName, 0, sizeof(m_sName));
  for (CTalkItem& item : m_aryItems) item.Clear();
  m_nNumItems = 0;
  m_nNextItem = 0;
  m_bLoop = false;
  m_bChain = false;
  m_nMood = TALK_MOOD_NORMAL;
  m_nRandomSeed = 0;
  m_nBubbleSize = TALK_BUBBLE_SMALL;
  m_nFontColor = 0;
  // Lines start in file order, with each place holding its own index.
  for (int i = 0; i < TALK_MAX_LINES; i++) m_aryFileOrder[i] = i;
}

int CTalkTopic::AddItem(const char* sText, int nFontAdj) {
  if (!sText || m_nNumItems >= TALK_MAX_LINES) return 0;
  if (!m_aryItems[m_nNumItems].Init(sText, nFontAdj)) return 0;
  // Records that this place holds this file line, so a shuffle can be undone later.
  m_aryFileOrder[m_nNumItems] = m_nNumItems;
  m_nNumItems++;
  return 1;
}

int CTalkTopic::Init(const CZepInfo* pInfo, const char* sType) {
  Clear();
  if (!pInfo || !sType) return 0;
  zep_strncpy(m_sName, sType, sizeof(m_sName));
  // Keys run text1, text2 and on; reading stops at the first missing text or once 20 lines are
  // held, so a text after a gap is never read. Each FontAdj defaults to 0.
  for (int n = 1;; n++) {
    char sKey[32];
    snprintf(sKey, sizeof(sKey), "FontAdj%i", n);
    const int nAdj = pInfo->GetValInt(sType, nullptr, nullptr, sKey, 0);
    snprintf(sKey, sizeof(sKey), "text%i", n);
    if (!AddItem(pInfo->GetValString(sType, nullptr, nullptr, sKey, nullptr), nAdj)) break;
  }
  // A topic without lines fails, so the group can reuse its slot.
  if (m_nNumItems == 0) return 0;

  const char* sMood = pInfo->GetValString(sType, nullptr, nullptr, "Mood", nullptr);
  // A word other than these, or a missing key, keeps the normal mood set by Clear; the bubble size
  // and colour below work the same way.
  if (IsWord(sMood, "looking"))
    m_nMood = TALK_MOOD_LOOKING;
  else if (IsWord(sMood, "happy"))
    m_nMood = TALK_MOOD_HAPPY;
  else if (IsWord(sMood, "concerned"))
    m_nMood = TALK_MOOD_CONCERNED;
  const char* sSize = pInfo->GetValString(sType, nullptr, nullptr, "BubbleSize", nullptr);
  if (IsWord(sSize, "large"))
    m_nBubbleSize = TALK_BUBBLE_LARGE;
  else if (IsWord(sSize, "worker"))
    m_nBubbleSize = TALK_BUBBLE_WORKER;
  else if (IsWord(sSize, "glober"))
    m_nBubbleSize = TALK_BUBBLE_GLOBER;
  if (IsWord(pInfo->GetValString(sType, nullptr, nullptr, "FontColor", nullptr), "red")) m_nFontColor = 1;
  m_bLoop = pInfo->GetValBool(sType, nullptr, nullptr, "Loop", false);
  m_bChain = pInfo->GetValBool(sType, nullptr, nullptr, "Chain", false);
  // The seed is drawn from 1000 to 9999 and kept, so it is never 0 for a shuffled topic;
  // ApplyRecord treats 0 as never shuffled.
  if (pInfo->GetValBool(sType, nullptr, nullptr, "Randomize", false)) {
    m_nRandomSeed = Zep_GetRandom(1000, 9999);
    Randomize(m_nRandomSeed);
  }
  return 1;
}

CTalkItem* CTalkTopic::GetNextItem() {
  // A non-looping topic of 3 lines gives places 0, 1 and 2, then null on every later call; a
  // looping one returns to 0 after place 2.
  if (m_nNextItem < 0 || m_nNextItem >= m_nNumItems) return nullptr;
  CTalkItem* pItem = &m_aryItems[m_nNextItem++];
  if (m_bLoop && m_nNextItem >= m_nNumItems) m_nNextItem = 0;
  return pItem;
}

CTalkItem* CTalkTopic::GetFirstItem() { return m_nNumItems > 0 ? &m_aryItems[0] : nullptr; }

void CTalkTopic::Randomize(int nSeed) {
  if (m_nNumItems <= 1) return;
  // Copies of the current lines and their file indices, read while the originals are overwritten.
  CTalkItem aryCopy[TALK_MAX_LINES];
  int aryOrder[TALK_MAX_LINES];
  for (int i = 0; i < m_nNumItems; i++) {
    aryCopy[i].Copy(m_aryItems[i]);
    aryOrder[i] = m_aryFileOrder[i];
  }
  // Reseeding makes the draws depend only on nSeed, so the same seed and line count give the same
  // order again.
  Zep_srand((unsigned int)nSeed);
  std::unique_ptr<CZepRandom> pRandom(new CZepRandom);
  pRandom->Init(0, m_nNumItems - 1);
  for (int i = 0; i < m_nNumItems; i++) {
    int n = pRandom->GetUniqueValue(0, false);
    // An out-of-range draw falls back to place 0.
    if (n < 0 || n >= m_nNumItems) n = 0;
    m_aryItems[i].Copy(aryCopy[n]);
    // The file index travels with its line, so ApplyRecord can put the lines back.
    m_aryFileOrder[i] = aryOrder[n];
  }
}

bool CTalkTopic::IsNameMatch(const char* sName) const { return SameName(m_sName, sName); }

BYTE* CTalkTopic::Save(BYTE* p) const {
  // Six integers at offsets 0 to 20. The mood, chain switch and name are not saved, because they
  // come from the file again.
  Talk_PutInt(p, m_nNumItems);
  Talk_PutInt(p + 4, m_nNextItem);
  Talk_PutInt(p + 8, m_bLoop ? 1 : 0);
  Talk_PutInt(p + 12, m_nRandomSeed);
  Talk_PutInt(p + 16, m_nBubbleSize);
  Talk_PutInt(p + 20, m_nFontColor);
  return p + TALK_TOPIC_SAVE_SIZE;
}

// Only the line count is checked; the other values are clamped or taken as stored.
bool CTalkTopic::CheckRecord(const BYTE* p, int nNumItems) { return Talk_GetInt(p) == nNumItems; }

void CTalkTopic::ApplyRecord(const BYTE* p) {
  m_nNumItems = Talk_GetInt(p);
  int nNext = Talk_GetInt(p + 4);
  // The index may equal the count: the topic is used up.
  m_nNextItem = nNext < 0 ? 0 : (nNext > m_nNumItems ? m_nNumItems : nNext);
  m_bLoop = Talk_GetInt(p + 8) != 0;
  m_nRandomSeed = Talk_GetInt(p + 12);
  m_nBubbleSize = Talk_GetInt(p + 16);
  m_nFontColor = Talk_GetInt(p + 20);
  if (m_nRandomSeed > 0 && m_nNumItems > 1) {
    // Back to the file's order first: the fresh load shuffled with a seed
    // of its own.
    CTalkItem aryCopy[TALK_MAX_LINES];
    for (int i = 0; i < m_nNumItems; i++) aryCopy[i].Copy(m_aryItems[i]);
    // The line at place i came from file line m_aryFileOrder[i] and goes back there; after the
    // loop the places are in file order again.
    for (int i = 0; i < m_nNumItems; i++) {
      const int n = m_aryFileOrder[i];
      if (n >= 0 && n < m_nNumItems) m_aryItems[n].Copy(aryCopy[i]);
      m_aryFileOrder[i] = i;
    }
    // The saved seed then repeats the shuffle the saved game had.
    Randomize(m_nRandomSeed);
  }
}

// ---------------------------------------------------------------------------
// CTalkGroup

void CTalkGroup::Clear() {
  memset(m_sName, 0, sizeof(m_sName));
  for (CTalkTopic& topic : m_aryTopics) topic.Clear();
  m_nNumTopics = 0;
}

int CTalkGroup::AddTopic(const CZepInfo* pInfo, const char* sType) {
  if (!pInfo || !sType || m_nNumTopics >= TALK_MAX_TOPICS) return 0;
  if (!m_aryTopics[m_nNumTopics].Init(pInfo, sType)) {
    // A failed topic is cleared, so the next element type can use the same slot.
    m_aryTopics[m_nNumTopics].Clear();
    return 0;
  }
  m_nNumTopics++;
  return 1;
}

int CTalkGroup::AddTopics(const CZepInfo& info) {
  // Topics that fail are skipped, and the group succeeds even with none.
  for (CZepInfoType* pType = info.GetFirstType(); pType; pType = pType->Next()) AddTopic(&info, pType->GetTypeName());
  return 1;
}

int CTalkGroup::Init(const char* sName, const char* sFile) {
  Term();
  if (!sName || !sFile) return 0;
  zep_strncpy(m_sName, sName, sizeof(m_sName));
  std::unique_ptr<CZepInfo> pInfo(new CZepInfo);
  // The parsed file is freed on return, after the topics have copied their names and texts.
  if (!ZepLoadZepInfoTryMetaFirst(pInfo.get(), sFile)) return 0;
  return AddTopics(*pInfo);
}

int CTalkGroup::InitFromText(const char* sName, const char* sText, int nLength) {
  Term();
  if (!sName || !sText) return 0;
  zep_strncpy(m_sName, sName, sizeof(m_sName));
  std::unique_ptr<CZepInfo> pInfo(new CZepInfo);
  if (!pInfo->LoadFromBuf(sText, nLength)) return 0;
  return AddTopics(*pInfo);
}

CTalkTopic* CTalkGroup::GetTopic(const char* sName) {
  if (!sName) return nullptr;
  for (int i = 0; i < m_nNumTopics; i++)
    if (m_aryTopics[i].IsNameMatch(sName)) return &m_aryTopics[i];
  return nullptr;
}

CTalkItem* CTalkGroup::GetTopicItem(const char* sName) {
  CTalkTopic* pTopic = GetTopic(sName);
  return pTopic ? pTopic->GetNextItem() : nullptr;
}

bool CTalkGroup::IsNameMatch(const char* sName) const { return SameName(m_sName, sName); }

BYTE* CTalkGroup::Save(BYTE* p) const {
  // Writes with no bound check; CTalkMgr::Save checks the total size first.
  memcpy(p, m_sName, TALK_NAME_SIZE);
  Talk_PutInt(p + TALK_NAME_SIZE, m_nNumTopics);
  p += TALK_NAME_SIZE + 4;
  for (int i = 0; i < m_nNumTopics; i++) p = m_aryTopics[i].Save(p);
  return p;
}

const BYTE* CTalkGroup::CheckRecord(const BYTE* p, const BYTE* pEnd) const {
  if (pEnd - p < TALK_NAME_SIZE + 4) return nullptr;
  // The record's group stands at the same place as the loaded one.
  char sName[TALK_NAME_SIZE];
  memcpy(sName, p, TALK_NAME_SIZE);
  sName[TALK_NAME_SIZE - 1] = 0;
  if (!IsNameMatch(sName)) return nullptr;
  const int nTopics = Talk_GetInt(p + TALK_NAME_SIZE);
  if (nTopics != m_nNumTopics) return nullptr;
  p += TALK_NAME_SIZE + 4;
  // All topic records must fit before any of them is read.
  if (pEnd - p < (ptrdiff_t)TALK_TOPIC_SAVE_SIZE * nTopics) return nullptr;
  for (int i = 0; i < nTopics; i++, p += TALK_TOPIC_SAVE_SIZE)
    if (!CTalkTopic::CheckRecord(p, m_aryTopics[i].GetNumItems())) return nullptr;
  return p;
}

const BYTE* CTalkGroup::ApplyRecord(const BYTE* p) {
  // Relies on CheckRecord having passed: the topic count is skipped, not read.
  memcpy(m_sName, p, TALK_NAME_SIZE);
  m_sName[TALK_NAME_SIZE - 1] = 0;
  p += TALK_NAME_SIZE + 4;
  for (int i = 0; i < m_nNumTopics; i++, p += TALK_TOPIC_SAVE_SIZE) m_aryTopics[i].ApplyRecord(p);
  return p;
}

// ---------------------------------------------------------------------------
// CTalkMgr

void CTalkMgr::Clear() {
  for (CTalkGroup& group : m_aryGroups) group.Clear();
  m_nNumGroups = 0;
}

void CTalkMgr::Term() {
  for (int i = 0; i < m_nNumGroups; i++) m_aryGroups[i].Term();
  Clear();
}

int CTalkMgr::AddGroup(const char* sName, const char* sFile) {
  if (!sName || !sFile || m_nNumGroups >= TALK_MAX_GROUPS) return 0;
  if (!m_aryGroups[m_nNumGroups].Init(sName, sFile)) {
    // Clearing the slot after a failure leaves no partial group beyond the count.
    m_aryGroups[m_nNumGroups].Clear();
    return 0;
  }
  m_nNumGroups++;
  return 1;
}

int CTalkMgr::AddGroupFromText(const char* sName, const char* sText, int nLength) {
  if (!sName || !sText || m_nNumGroups >= TALK_MAX_GROUPS) return 0;
  if (!m_aryGroups[m_nNumGroups].InitFromText(sName, sText, nLength)) {
    m_aryGroups[m_nNumGroups].Clear();
    return 0;
  }
  m_nNumGroups++;
  return 1;
}

int CTalkMgr::Init(int nLevel, int nHood, int nPerson) {
  Term();
  char sLevel[64], sHood[64], sPerson[64];
  snprintf(sLevel, sizeof(sLevel), "Talks\\Levels\\Level%i.zif", nLevel);
  snprintf(sHood, sizeof(sHood), "Talks\\Hoods\\Hood%i.zif", nHood);
  snprintf(sPerson, sizeof(sPerson), "Talks\\People\\Person%i.zif", nPerson);
  // This order is also the order of groups in the saved record, so Load accepts only records made
  // after the same Init.
  const char* const aryFiles[][2] = {{"General", "Talks\\General.zif"}, {"Worker", "Talks\\Worker.zif"},
                                     {"Glober", "Talks\\Glober.zif"},   {"Level", sLevel},
                                     {"Hood", sHood},                   {"Person", sPerson}};
  for (const auto& file : aryFiles)
    if (!AddGroup(file[0], file[1])) {
      Utils_LogTrace("CTalkMgr::Init() - cannot load %s\n", file[1]);
      return 0;
    }
  return 1;
}

CTalkGroup* CTalkMgr::GetGroup(const char* sName) {
  if (!sName) return nullptr;
  for (int i = 0; i < m_nNumGroups; i++)
    if (m_aryGroups[i].IsNameMatch(sName)) return &m_aryGroups[i];
  return nullptr;
}

CTalkTopic* CTalkMgr::GetGroupTopic(const char* sGroup, const char* sTopic) {
  CTalkGroup* pGroup = GetGroup(sGroup);
  return pGroup ? pGroup->GetTopic(sTopic) : nullptr;
}

CTalkItem* CTalkMgr::GetGroupTopicItem(const char* sGroup, const char* sTopic) {
  CTalkTopic* pTopic = GetGroupTopic(sGroup, sTopic);
  return pTopic ? pTopic->GetNextItem() : nullptr;
}

bool CTalkMgr::ExistGroupTopic(const char* sGroup, const char* sTopic) {
  return GetGroupTopic(sGroup, sTopic) != nullptr;
}

CTalkTopic* CTalkMgr::FindTopic(const char* sName) {
  if (!sName) return nullptr;
  // The first group holding the name wins, even if its topic has no lines left.
  for (const char* sGroup : s_aryPrecedence)
    if (CTalkTopic* pTopic = GetGroupTopic(sGroup, sName)) return pTopic;
  return nullptr;
}

CTalkItem* CTalkMgr::FindTopicItem(const char* sName) {
  if (!sName) return nullptr;
  for (const char* sGroup : s_aryPrecedence)
    if (CTalkTopic* pTopic = GetGroupTopic(sGroup, sName))
      if (CTalkItem* pItem = pTopic->GetNextItem()) return pItem;
  return nullptr;
}

DWORD CTalkMgr::GetDurationForItem(const CTalkItem* pItem) {
  if (!pItem) return 0;
  // The length is counted in bytes, not characters: an 80-byte line stays up 4500 + 48 * 7500 / 96
  // = 8250 ms.
  return (DWORD)Utils_ScaleToRange(32, 128, 4500, 12000, (int)strlen(pItem->GetString()));
}

int CTalkMgr::GetSaveSize() const {
  // 4 bytes hold the group count; e.g. one group of 3 topics adds 64 + 4 + 72, for 144 bytes in
  // all.
  int n = 4;
  for (int i = 0; i < m_nNumGroups; i++) n += m_aryGroups[i].GetSaveSize();
  return n;
}

BYTE* CTalkMgr::Save(BYTE* p, const BYTE* pEnd) const {
  // The whole size is checked here, so the group and topic writers need no bound checks.
  if (!p || !pEnd || pEnd - p < GetSaveSize()) return nullptr;
  Talk_PutInt(p, m_nNumGroups);
  p += 4;
  for (int i = 0; i < m_nNumGroups; i++) p = m_aryGroups[i].Save(p);
  return p;
}

const BYTE* CTalkMgr::Load(const BYTE* p, const BYTE* pEnd) {
  if (!p || !pEnd || pEnd - p < 4) return nullptr;
  // The whole record is checked against the loaded files first, so a bad
  // one leaves every topic as it was.
  if (Talk_GetInt(p) != m_nNumGroups) {
    Utils_LogTrace("CTalkMgr::Load() - %i groups saved, %i loaded\n", Talk_GetInt(p), m_nNumGroups);
    return nullptr;
  }
  const BYTE* q = p + 4;
  // This first pass only reads; q becomes null at the first group that does not match.
  for (int i = 0; i < m_nNumGroups && q; i++) q = m_aryGroups[i].CheckRecord(q, pEnd);
  if (!q) {
    Utils_LogTrace("CTalkMgr::Load() - the record does not fit the loaded talk files\n");
    return nullptr;
  }
  p += 4;
  // Applying starts again from p, now that every record is known to fit.
  for (int i = 0; i < m_nNumGroups; i++) p = m_aryGroups[i].ApplyRecord(p);
  return p;
}
