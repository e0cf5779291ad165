// The leaderboard client without a network: the entry items, their escaping
// and the enciphered copy of a board in the preferences work as the wire
// format wants them; every server request is refused (result 11) with a
// log line, so a board without a network never pretends to have posted.
#pragma once

#include <string>

#include "lib/scores/ZepNetScoresBase.h"

class CZepLog;

#define ZEPNETSCORES_ENTRIES_SIZE 262144
#define ZEPNETSCORES_ENCRYPTED_SIZE 786432

class CZepNetScoresLocal : public CZepNetScoresBase {
 public:
  CZepNetScoresLocal();
  ~CZepNetScoresLocal() override;

  bool Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game,
            const char* version, const char* language, const char* region, int flags, const char* partnerId,
            const char* channelId) override;
  void Term() override;
  bool IsInitialized() const { return m_bInitialized; }

  bool AddEntryItem(int index, const char* name, const char* value) override;
  bool AddEntryItem(int index, const char* name, int value) override;
  bool AddEntryItem(int index, const char* name, int64_t value) override;
  bool AddEntryItem(int index, const char* name, bool value) override;
  void RemoveOutputEntries() override { m_sOutput.clear(); }
  void RemoveInputEntries() override { m_sInput.clear(); }
  const std::string& GetOutputEntries() const { return m_sOutput; }
  const std::string& GetInputEntries() const { return m_sInput; }
  // Replaces the received entries (what a server reply would bring).
  void SetInputEntries(const std::string& text);

  bool GetEntryItem(int index, const char* name, char* out, int outSize) override;
  int GetEntryItemInt(int index, const char* name, int def) override;
  int64_t GetEntryItemInt64(int index, const char* name, int64_t def) override;
  bool GetEntryItemBool(int index, const char* name, bool def) override;
  // The value of the item "name=" in buffer (at its start or after '&'),
  // decoded; false when missing or empty or when it does not fit out.
  static bool GetItemFromBuffer(const char* buffer, const char* name, char* out, int outSize);

  bool WriteEntriesToIni(const char* key, const char* iniFile, const char* section) override;
  bool GetEntriesFromIni(const char* key, const char* iniFile, const char* section) override;

  int BeginPutToServer(const char* board, char* reply, unsigned long replySize, int rankIndex, int* rank,
                       int dailyRankIndex, int* dailyRank) override;
  int BeginGetFromServer(const char* board, int first, int last, char* reply, unsigned long replySize, int* rank,
                         int rankIndex, const void* data, int dataSize, int* dailyRank,
                         int dailyRankIndex) override;
  int UpdateServerComm() override;
  int CancelServerComm() override;

  static void SetLog(CZepLog* log) { s_pLog = log; }

 protected:
  // The header items ("game=...&board=...") of a request or stored copy.
  std::string HeaderItems(const char* board) const;

  bool m_bInitialized;
  std::string m_sOutput;
  std::string m_sInput;
  std::string m_sServerSuffix, m_sFilePath, m_sGame, m_sVersion, m_sLanguage, m_sRegion, m_sPartnerID,
      m_sChannelID;
  int m_nFlags;
  static CZepLog* s_pLog;
};
