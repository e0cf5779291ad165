// High-score boards: six local boards of the player's own casual results
// (kept enciphered in the preferences) and twelve server boards (daily and
// all-time) filled from the leaderboard server. An entry is better when its
// completion time is smaller, then its workers, then its materials.
#pragma once

#include <cstdint>

#include "lib/scores/ZepNetScoresBase.h"

#define HIGHSCORE_MAX_ENTRIES 25
#define HIGHSCORE_NAME_SIZE 32
#define HIGHSCORE_GUID_SIZE 64
#define HIGHSCORE_BOARD_SIZE 66
#define HIGHSCORE_NUM_MAPS 6
// 24 hours in 100-nanosecond units.
#define HIGHSCORE_DAY_UNITS 864000000000LL

class CHighScoreEntryBase {
 public:
  CHighScoreEntryBase();
  virtual ~CHighScoreEntryBase() {}
  virtual bool IsSame(const CHighScoreEntryBase* other) const = 0;

  int GetType() const { return m_nType; }
  const char* GetGameGuid() const { return m_sGameGuid; }
  const char* GetInstallGuid() const { return m_sInstallGuid; }
  int64_t GetProgramStart() const { return m_nProgramStart; }
  int64_t GetGameStart() const { return m_nGameStart; }
  int64_t GetGameEnd() const { return m_nGameEnd; }
  int GetSuccessfulPostsDaily() const { return m_nPostsDaily; }
  void SetSuccessfulPostsDaily(int n) { m_nPostsDaily = n; }
  int GetSuccessfulPostsAllTime() const { return m_nPostsAllTime; }
  void SetSuccessfulPostsAllTime(int n) { m_nPostsAllTime = n; }

 protected:
  int m_nType;
  char m_sGameGuid[HIGHSCORE_GUID_SIZE];
  char m_sInstallGuid[HIGHSCORE_GUID_SIZE];
  int64_t m_nProgramStart;
  int64_t m_nGameStart;
  int64_t m_nGameEnd;
  int m_nPostsDaily;
  int m_nPostsAllTime;
};

class CHighScoreEntry : public CHighScoreEntryBase {
 public:
  CHighScoreEntry();
  void Clear();
  void Term() { Clear(); }
  bool Init(const char* name, int time, int workers, int materials, const char* gameId, const char* installId,
            int64_t programStart, int64_t gameStart, int64_t gameEnd, int dailyPosts, int allTimePosts);
  bool Init(const CHighScoreEntry* other);
  bool IsSame(const CHighScoreEntryBase* other) const override;
  // Whether this entry sorts before the other.
  bool IsBetterThan(int time, int workers, int materials) const;

  const char* GetName() const { return m_sName; }
  int GetCompletionTime() const { return m_nCompletionTime; }
  int GetWorkersEmployed() const { return m_nWorkersEmployed; }
  int GetMaterialsUsed() const { return m_nMaterialsUsed; }

 private:
  char m_sName[HIGHSCORE_NAME_SIZE];
  int m_nCompletionTime;
  int m_nWorkersEmployed;
  int m_nMaterialsUsed;
};

class CHighScoreMgrBase {
 public:
  virtual ~CHighScoreMgrBase() {}
  virtual bool AddEntry(const CHighScoreEntry* entry) = 0;
  virtual bool BeginPutEntriesToServer() = 0;
  virtual bool BeginGetEntriesFromServer() = 0;
  virtual int CommUpdate() = 0;
  virtual void CommCancel() = 0;
};

// CommUpdate results.
enum { HIGHSCORE_COMM_IDLE = 0, HIGHSCORE_COMM_WORKING = 1, HIGHSCORE_COMM_DONE = 2, HIGHSCORE_COMM_FAILED = 3 };

class CHighScoreMgr : public CHighScoreMgrBase {
 public:
  CHighScoreMgr();
  ~CHighScoreMgr() override;

  bool Init(const char* name, bool flag, int maximum);
  void Term();
  void Clear();
  const char* GetBoardName() const { return m_sBoard; }

  bool AddEntry(const char* name, int time, int workers, int materials, const char* gameId, const char* installId,
                int64_t programStart, int64_t gameStart, int64_t gameEnd, int dailyPosts, int allTimePosts);
  bool AddEntry(const CHighScoreEntry* entry) override;
  void RemoveAllEntries();
  void RemoveLowestEntry();
  bool IsFull() const { return m_nNumEntries >= m_nMaxEntries; }
  int GetNumEntries() const { return m_nNumEntries; }
  int GetMaxEntries() const { return m_nMaxEntries; }
  CHighScoreEntry* GetEntryAtIndex(int i);
  CHighScoreEntry* GetFirstEntry();
  CHighScoreEntry* GetNextEntry();
  bool SwapEntries(int a, int b);
  void SortEntries();
  bool IsHighScore(int time, int workers, int materials) const;
  // Frees the place of a result among positions 20..24 that has been
  // posted; true when an entry went.
  bool RemoveHiddenEntry();
  // Makes room on a full board for a new result: a posted hidden entry
  // goes, else the worst entry when the result sorts before it. True when
  // the board has room afterwards.
  bool MakeRoomFor(int time, int workers, int materials);

  int SaveEntries(const char* file);
  int LoadEntries(const char* file);

  bool BeginPutEntriesToServer() override;
  bool BeginGetEntriesFromServer() override;
  int CommUpdate() override;
  void CommCancel() override;
  bool IsPosting() const { return m_bPosting; }
  bool IsFetching() const { return m_bFetching; }

  bool GetRatingsData(char* buffer, int size);

 private:
  // Counts a post for the lists whose request finished as done.
  void EndPutEntriesToServer(bool dailyDone, bool allTimeDone);
  void EndGetEntriesFromServer();
  // Adds the posted items of entry i under index n.
  void AddPostedItems(CZepNetScoresBase* link, int n, const CHighScoreEntry& entry, int& counter);
  // Reads the entries of the link's received items into the board.
  void ReadReceivedEntries(CZepNetScoresBase* link, bool withPosts);

  CZepNetScoresBase* m_pLink1;
  CZepNetScoresBase* m_pLink2;
  bool m_bPosting;
  bool m_bFetching;
  bool m_bLink1Busy;
  bool m_bLink2Busy;
  int m_nLink1Result;
  int m_nLink2Result;
  char m_sBoard[HIGHSCORE_BOARD_SIZE];
  int m_nNumEntries;
  int m_nMaxEntries;
  CHighScoreEntry m_aryEntries[HIGHSCORE_MAX_ENTRIES];
  int m_nIterator;
  bool m_bFlag;
  // The stored board could not be read: it is never written over.
  bool m_bLoadFailed;
};

// The 18 boards: local 1..6, daily 1..6, all-time 1..6.
extern CHighScoreMgr g_aryHighScoreMgrsRegularAll[3 * HIGHSCORE_NUM_MAPS];
extern CHighScoreMgr* const g_aryHighScoresLocal;
extern CHighScoreMgr* const g_aryHighScoresDaily;
extern CHighScoreMgr* const g_aryHighScoresAllTime;
extern CHighScoreMgr* g_aryHighScoresAllTypes[3 * HIGHSCORE_NUM_MAPS];
extern const char g_aryBoardNames[HIGHSCORE_NUM_MAPS][32];

// The last finished game's entry and ranks.
extern CHighScoreEntry* g_pLastGameEntry;
extern int g_nLastGameAllTimeRank;
extern int g_nLastGameDailyRank;
extern int g_nLastGameLocalRank;

// What a finished game's entry takes from the town: the player's workers and
// the materials the game used. The town installs it.
class CHighScoreTownLink {
 public:
  virtual ~CHighScoreTownLink() {}
  virtual int GetTotalWorkers() = 0;
  virtual int GetNumMaterialsUsed() = 0;
};
extern CHighScoreTownLink* g_pHighScoreTownLink;

// Opens the score-name screen; installed by the screens.
typedef bool (*PushScoreNameScreenFn)();
extern PushScoreNameScreenFn g_pfnPushScoreNameScreen;

int Utils_GetScoresIndexForMode(int mode, int level);
CHighScoreMgr* Utils_GetScoresForMode(int mode, int level);
bool Utils_AddScoreName(const char* name, bool flag);
bool Utils_GetScoreNameIfNeeded(int mode, int level);
