// The older, blocking leaderboard client. Like the current one it sends
// indexed entries ("name[index]=value&") to "getscores" and "addscores" and
// keeps a board's entries as an enciphered profile string, but each request
// runs to its end inside the call: two attempts, the second on the next
// rotated server name. Nothing in the game uses it any more; it stays
// because its server names are still set up and torn down with the game.
#pragma once

#include <cstdint>

#include "lib/net/ZepServerURLMgr.h"

// The older escaping: '&', '=', '[' and ']' become a backslash and three
// octal digits, a backslash is doubled, every other byte (also above '~') is
// copied. False when the text and its terminator do not fit.
bool encodeSpecialHTTPChars(const char* src, char* dst, int dstSize);
// "\ooo" with a value of 1..127 becomes that byte and "\\" one backslash;
// any other backslash stays. False when the result does not fit.
bool decodeSpecialHTTPChars(const char* src, char* dst, int dstSize);
// New buffers (delete[]) of 4 * strlen(src) + 1 bytes, or null.
char* encodeSpecialHTTPChars(const char* src);
char* decodeSpecialHTTPChars(const char* src);

class CZepScores {
 public:
  enum { ENTRIES_SIZE = 16384, ENCRYPTED_SIZE = 49152, TEXT_SIZE = 256, ITEM_SIZE = 1024 };

  CZepScores();
  ~CZepScores() { Term(); }
  CZepScores(const CZepScores&) = delete;
  CZepScores& operator=(const CZepScores&) = delete;

  bool Init(const char* server, const char* replyPath, const char* game, const char* version, bool useRotation);
  bool Init(const char* server, const char* replyPath, const char* game, int version, bool useRotation);
  void Term() { Clear(); }
  void Clear();

  bool AddEntryItem(int index, const char* name, const char* value);
  bool AddEntryItem(int index, const char* name, int value);
  bool AddEntryItem(int index, const char* name, int64_t value);
  bool AddEntryItem(int index, const char* name, bool value);

  bool GetEntriesFromServer(const char* board, int first, int last, char* out, int outSize);
  bool PostEntriesToServer(const char* board, char* out, int outSize, int rankIndex, int* rank);

  bool GetEntryItem(int index, const char* name, char* out, int outSize);
  int GetEntryItemInt(int index, const char* name, int def);
  int64_t GetEntryItemInt64(int index, const char* name, int64_t def);
  bool GetEntryItemBool(int index, const char* name, bool def);
  bool GetInputItem(const char* name, char* out, int outSize);
  static bool GetItemFromBuffer(const char* buffer, const char* name, char* out, int outSize);

  void RemoveOutputEntries() { m_szOutputEntries[0] = 0; }
  void RemoveInputEntries() { m_szInputEntries[0] = 0; }
  int GetOutputLength() const;

  bool GetEntriesFromIni(const char* key, const char* iniFile, const char* section);
  bool WriteEntriesToIni(const char* key, const char* iniFile, const char* section);

  // Transport. url is a server name; the reply is always terminated.
  static bool HttpPostData(const char* url, int ignored, const char* body, char* reply, int replySize, int ignored2);
  // As HttpPostData within timeoutSecs; the reply is also saved under path
  // when one is given.
  static bool HttpPostDataAsync(const char* url, const char* path, const char* body, char* reply, int replySize,
                                int timeoutSecs);

  // The rotated names every client shares; terminated when the game shuts down.
  static ZepServerURLMgr m_hsum;
  static const char* m_sServer;

 private:
  bool Append(const char* text);
  bool PostWithRetry(const char* body, char* reply, int replySize);

  char m_szInputEntries[ENTRIES_SIZE];
  char m_szOutputEntries[ENTRIES_SIZE];
  char m_szEncrypted[ENCRYPTED_SIZE];
  char m_szEncryptedOutput[ENCRYPTED_SIZE];
  char m_szServer[TEXT_SIZE];
  char m_szReplyPath[TEXT_SIZE];
  char m_szGame[TEXT_SIZE];
  char m_szVersion[TEXT_SIZE];
  int m_nVersion;
  bool m_bUseServerRotation;
};
