// What the people say: talk files of topics, each a short script of lines
// with a mood, a bubble size, a text colour and the loop, chain and shuffle
// switches. CTalkMgr (g_TalkMgr) holds the files of the current level in
// fixed arrays, finds a topic by name in a fixed order of files, tells how
// long a line stays up and keeps every topic's place in the saved game.
//
// Talk file: an information file whose element types are the topics:
//   [TopicName]
//   text1=First line            (text2, text3 ... up to 20; stops at a gap)
//   FontAdj1=-64                (added to the bubble's character height)
//   Mood=happy                  (normal, looking, happy, concerned)
//   BubbleSize=large            (default/small, large, worker, glober)
//   FontColor=red
//   Loop=true  Chain=true  Randomize=true
#pragma once

#include <cstdint>

#include "platform/ByteOrder.h"
#include "platform/WinTypes.h"

class CZepInfo;

#define TALK_MAX_LINES 20
#define TALK_MAX_TOPICS 100
#define TALK_MAX_GROUPS 10
#define TALK_TEXT_SIZE 514
#define TALK_TEXT_KEPT 511
#define TALK_NAME_SIZE 64
// Bytes of one line in the person's record: the text field and the font
// adjustment.
#define TALK_ITEM_SAVE_SIZE 518
// Bytes of one topic in the manager's record.
#define TALK_TOPIC_SAVE_SIZE 24

// The saved records' integers: 32 bits, little-endian.
inline void Talk_PutInt(BYTE* p, int32_t n) {
  const uint32_t u = (uint32_t)n;
  p[0] = BYTE(u);
  p[1] = BYTE(u >> 8);
  p[2] = BYTE(u >> 16);
  p[3] = BYTE(u >> 24);
}
inline int32_t Talk_GetInt(const BYTE* p) { return (int32_t)ReadLE32(p); }

enum { TALK_MOOD_NORMAL = 0, TALK_MOOD_LOOKING = 1, TALK_MOOD_HAPPY = 2, TALK_MOOD_CONCERNED = 3 };
enum { TALK_BUBBLE_SMALL = 0, TALK_BUBBLE_LARGE = 1, TALK_BUBBLE_WORKER = 2, TALK_BUBBLE_GLOBER = 3 };

// One line.
class CTalkItem {
 public:
  CTalkItem() { Clear(); }
  // 1; 0 for a null text. Longer texts are cut to 511 bytes (never inside a
  // UTF-8 character).
  int Init(const char* sText, int nFontAdj);
  void Term() { Clear(); }
  void Clear();
  void Copy(const CTalkItem& other);
  const char* GetString() const { return m_sText; }
  int GetFontAdj() const { return m_nFontAdj; }

  // 518 bytes: the text field, then the adjustment. The advanced cursor, or
  // null for a null cursor or too little room before pEnd. Load ends the
  // text within its field.
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

 private:
  char m_sText[TALK_TEXT_SIZE];
  int m_nFontAdj;
};

// One topic.
class CTalkTopic {
 public:
  CTalkTopic() { Clear(); }
  // 1 when the element type yields at least one line.
  int Init(const CZepInfo* pInfo, const char* sType);
  void Term() { Clear(); }
  void Clear();
  // 0 for a null text or a full topic.
  int AddItem(const char* sText, int nFontAdj);

  // The line at the next-line index (null when used up) and advance; a
  // looping topic starts again after its last line.
  CTalkItem* GetNextItem();
  CTalkItem* GetFirstItem();
  // Shuffles the lines in their current order from the seed (only with more
  // than one line); reseeds the shared generator.
  void Randomize(int nSeed);

  const char* GetName() const { return m_sName; }
  bool IsNameMatch(const char* sName) const;
  int GetNumItems() const { return m_nNumItems; }
  int GetNextIndex() const { return m_nNextItem; }
  int GetMood() const { return m_nMood; }
  int GetBubbleSize() const { return m_nBubbleSize; }
  int GetFontColor() const { return m_nFontColor; }
  int GetRandomSeed() const { return m_nRandomSeed; }
  bool IsLoop() const { return m_bLoop; }
  bool IsChain() const { return m_bChain; }
  const CTalkItem* GetItem(int i) const { return i >= 0 && i < m_nNumItems ? &m_aryItems[i] : nullptr; }

  // The 24-byte record. CheckRecord compares its line count with the loaded
  // one; ApplyRecord clamps the next-line index and, for a shuffled topic,
  // shuffles the lines from their file order again with the saved seed, so
  // a restored game speaks them in the order it had.
  BYTE* Save(BYTE* p) const;
  static bool CheckRecord(const BYTE* p, int nNumItems);
  void ApplyRecord(const BYTE* p);

 private:
  char m_sName[TALK_NAME_SIZE];
  CTalkItem m_aryItems[TALK_MAX_LINES];
  int m_nNumItems;
  int m_nNextItem;
  bool m_bLoop;
  bool m_bChain;
  int m_nMood;
  int m_nRandomSeed;
  int m_nBubbleSize;
  int m_nFontColor;
  // The line of the file that stands at each place (shuffles move them).
  int m_aryFileOrder[TALK_MAX_LINES];
};

// One talk file.
class CTalkGroup {
 public:
  CTalkGroup() { Clear(); }
  // 1 when the file loaded (a language meta part first, then the archive).
  int Init(const char* sName, const char* sFile);
  // The same from text in memory (tests, tools).
  int InitFromText(const char* sName, const char* sText, int nLength);
  void Term() { Clear(); }
  void Clear();
  int AddTopic(const CZepInfo* pInfo, const char* sType);

  CTalkTopic* GetTopic(const char* sName);
  CTalkTopic* GetTopicAt(int i) { return i >= 0 && i < m_nNumTopics ? &m_aryTopics[i] : nullptr; }
  CTalkItem* GetTopicItem(const char* sName);
  int GetNumTopics() const { return m_nNumTopics; }
  const char* GetName() const { return m_sName; }
  bool IsNameMatch(const char* sName) const;

  // The record: 64-byte name, topic count, the topics' records.
  int GetSaveSize() const { return TALK_NAME_SIZE + 4 + TALK_TOPIC_SAVE_SIZE * m_nNumTopics; }
  BYTE* Save(BYTE* p) const;
  // Checks a record against the loaded file: its end, or null.
  const BYTE* CheckRecord(const BYTE* p, const BYTE* pEnd) const;
  const BYTE* ApplyRecord(const BYTE* p);

 private:
  int AddTopics(const CZepInfo& info);

  char m_sName[TALK_NAME_SIZE];
  CTalkTopic m_aryTopics[TALK_MAX_TOPICS];
  int m_nNumTopics;
};

// The loaded talk files of a level.
class CTalkMgr {
 public:
  CTalkMgr() { Clear(); }
  // Loads General, Worker, Glober, Level<level>, Hood<hood>, Person<person>
  // in that order; the first file that fails ends it with 0 (the files
  // before it stay loaded).
  int Init(int nLevel, int nHood, int nPerson);
  void Term();
  void Clear();
  // 0 for null arguments, when 10 groups exist or the file fails.
  int AddGroup(const char* sName, const char* sFile);
  // The same with the file's text given (tests, tools).
  int AddGroupFromText(const char* sName, const char* sText, int nLength);

  CTalkGroup* GetGroup(const char* sName);
  CTalkGroup* GetGroupAt(int i) { return i >= 0 && i < m_nNumGroups ? &m_aryGroups[i] : nullptr; }
  CTalkTopic* GetGroupTopic(const char* sGroup, const char* sTopic);
  CTalkItem* GetGroupTopicItem(const char* sGroup, const char* sTopic);
  bool ExistGroupTopic(const char* sGroup, const char* sTopic);
  int GetNumGroups() const { return m_nNumGroups; }

  // The topic from the first of Level, Person, Hood, Worker, Glober, General
  // that has it.
  CTalkTopic* FindTopic(const char* sName);
  // The next line of the topic, going on to the next group that has it when
  // one is used up.
  CTalkItem* FindTopicItem(const char* sName);
  // How long a line stays up: 4500 ms up to 32 bytes, 12000 ms from 128,
  // linear between.
  static DWORD GetDurationForItem(const CTalkItem* pItem);

  // The record in the saved game: group count, then each group's record.
  int GetSaveSize() const;
  // The advanced cursor, null for a null cursor or too little room.
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  // Restores every topic's place from a record written for the same files
  // (loaded by Init first). A record whose groups, topic or line counts
  // differ from the loaded files, or that runs past pEnd, fails (null) and
  // changes nothing.
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

 private:
  CTalkGroup m_aryGroups[TALK_MAX_GROUPS];
  int m_nNumGroups;
};

extern CTalkMgr g_TalkMgr;
