// The leaderboard client: the entry items and the stored copy of a board (as
// the local client keeps them) plus the requests to the leaderboard server.
// "addscores" sends a board's entries and reads back the ranks the server
// gives them; "getscores" fetches a range of a server board. Each request is
// handed to a CZepServerPost, whose worker runs it; the client only polls its
// state from the main thread. One request at a time per client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/scores/ZepNetScoresLocal.h"

class CZepServerPostTracker;

// Coding of the requests (given to Init).
enum {
  ZEPNETSCORES_FLAG_ENCIPHERED = 0,    // body enciphered, reply deciphered
  ZEPNETSCORES_FLAG_PLAIN = 1,         // body and reply as they stand
  ZEPNETSCORES_FLAG_SIMPLE_BINARY = 2  // simple binary coding both ways
};

class CZepNetScores : public CZepNetScoresLocal {
 public:
  enum { TIMEOUT_SECS = 90, NUM_TRIES = 3, SECS_BETWEEN_TRIES = 10 };

  CZepNetScores();
  ~CZepNetScores() override;

  // False without a server post (and for the texts the local client needs).
  bool Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game, const char* version,
            const char* language, const char* region, int flags, const char* partnerId, const char* channelId) override;
  // The version given as a number.
  bool Init(CZepServerPost* post, const char* serverSuffix, const char* filePath, const char* game, int version,
            const char* language, const char* region, int flags, const char* partnerId, const char* channelId);
  void Term() override;

  // Replaces the block sent after the text of an addscores request: name (or
  // null) is written before the raw bytes; null data clears the block.
  bool AppendBinaryData(const char* name, const void* data, int size);
  // Bytes of the outgoing text (with the binary block once a request carries it).
  unsigned int GetOutputLength() const;
  void RemoveOutputEntries() override;
  bool IsPending() const { return m_pTracker != nullptr; }

  int BeginPutToServer(const char* board, char* reply, unsigned long replySize, int rankIndex, int* rank,
                       int dailyRankIndex, int* dailyRank) override;
  int BeginGetFromServer(const char* board, int first, int last, char* reply, unsigned long replySize, int* rank,
                         int rankIndex, const void* data, int dataSize, int* dailyRank, int dailyRankIndex) override;
  int UpdateServerComm() override;
  int CancelServerComm() override;

  // The whole reply of the latest getscores request, or the stored copy read.
  bool GetInputItem(const char* name, char* out, int outSize);

 private:
  void StoreReplyTargets(char* reply, unsigned long replySize, int rankIndex, int* rank, int dailyRankIndex,
                         int* dailyRank);
  unsigned int PostFlags() const;
  // The request's header items, cut to what a request line may hold.
  std::string RequestLine(const char* format, const char* board, int first, int last) const;
  void ReadRank(const char* reply, int index, const char* item, int* target);

  CZepServerPost* m_pServerPost;
  CZepServerPostTracker* m_pTracker;
  bool m_bGetRequest;
  char* m_pReplyBuf;
  unsigned long m_nReplyBufSize;
  int m_nRankIndex;
  int m_nDailyRankIndex;
  int* m_pRank;
  int* m_pDailyRank;
  // The binary block follows the outgoing text of the latest addscores.
  bool m_bBinaryInOutput;
  // The worker writes the replies here while a request is pending.
  std::unique_ptr<char[]> m_pGetReply;
  std::unique_ptr<char[]> m_pPutReply;
  // The outgoing body as sent (text, then the binary block).
  std::vector<char> m_body;
  bool m_bBinaryName;
  std::string m_sBinaryName;
  std::vector<unsigned char> m_binaryData;
};
