// The leaderboard client as the high-score boards see it: indexed entry
// items ("name[index]=value&"), requests to the leaderboard server, and the
// enciphered copy of a board kept as a profile string.
//
// The server exchange belongs to the network library. Until one is plugged
// in through ZepNetScores_SetFactory, boards get a CZepNetScoresLocal: its
// items and stored copies work, and every server request is refused.
#pragma once

#include <cstdint>

class CZepServerPost;

// Result codes of the request operations.
enum {
  ZEPNETSCORES_STARTED = 1,  // also "still working"
  ZEPNETSCORES_DONE = 2,
  ZEPNETSCORES_CANCELLED = 3,
  ZEPNETSCORES_BAD_REPLY = 4,
  ZEPNETSCORES_ALL_FAILED = 5,
  ZEPNETSCORES_ALL_FAILED_FAST = 6,
  ZEPNETSCORES_NOT_INITIALIZED = 7,
  ZEPNETSCORES_BAD_BOARD = 8,
  ZEPNETSCORES_REFUSED = 11,
  ZEPNETSCORES_PENDING = 12,
  ZEPNETSCORES_NO_ENTRIES = 13,
  ZEPNETSCORES_NOTHING_PENDING = 14,
  ZEPNETSCORES_TOO_LONG = 15
};

class CZepNetScoresBase {
 public:
  virtual ~CZepNetScoresBase() {}

  virtual bool Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game,
                    const char* version, const char* language, const char* region, int flags,
                    const char* partnerId, const char* channelId) = 0;
  virtual void Term() = 0;

  virtual bool AddEntryItem(int index, const char* name, const char* value) = 0;
  virtual bool AddEntryItem(int index, const char* name, int value) = 0;
  virtual bool AddEntryItem(int index, const char* name, int64_t value) = 0;
  virtual bool AddEntryItem(int index, const char* name, bool value) = 0;
  virtual void RemoveOutputEntries() = 0;
  virtual void RemoveInputEntries() = 0;

  virtual bool GetEntryItem(int index, const char* name, char* out, int outSize) = 0;
  virtual int GetEntryItemInt(int index, const char* name, int def) = 0;
  virtual int64_t GetEntryItemInt64(int index, const char* name, int64_t def) = 0;
  virtual bool GetEntryItemBool(int index, const char* name, bool def) = 0;

  virtual bool WriteEntriesToIni(const char* key, const char* iniFile, const char* section) = 0;
  virtual bool GetEntriesFromIni(const char* key, const char* iniFile, const char* section) = 0;

  // Server requests: rank and dailyRank (optional) receive the ranks that
  // the reply reports for the entries of index rankIndex / dailyRankIndex.
  virtual int BeginPutToServer(const char* board, char* reply, unsigned long replySize, int rankIndex, int* rank,
                               int dailyRankIndex, int* dailyRank) = 0;
  virtual int BeginGetFromServer(const char* board, int first, int last, char* reply, unsigned long replySize,
                                 int* rank, int rankIndex, const void* data, int dataSize, int* dailyRank,
                                 int dailyRankIndex) = 0;
  virtual int UpdateServerComm() = 0;
  virtual int CancelServerComm() = 0;
};

// Makes the client a board uses; null restores the local client.
typedef CZepNetScoresBase* (*ZepNetScoresFactoryFn)();
void ZepNetScores_SetFactory(ZepNetScoresFactoryFn factory);
CZepNetScoresBase* ZepNetScores_Create();

// The shared server poster the boards hand to their clients (set by the
// network library; null until then).
extern CZepServerPost* g_pZepServerPost;
