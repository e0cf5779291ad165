// The rows of one leaderboard in the score server's SQLite store, ranked
// through counts kept beside them: for each board, how many rows have a
// completion time in each window of 2^26, 2^18 and 2^10 milliseconds. An
// entry's rank is the sum of at most 32 + 256 + 256 of those counts, then
// an index count over the rows of its own window of about a second, so
// storing and ranking cost the same on a board of any size. Every change of
// a board's rows goes through this class, which keeps the counts with them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

// One entry as a game sends it.
struct ScoreBoardEntry {
  std::string sName, sGameGuid, sInstallGuid;
  int64_t nTime = -1, nWorkers = -1, nMaterials = -1;
  int64_t nProgStart = 0, nGameStart = 0, nGameEnd = 0;
  int nDemo = -1;  // -1 not sent
  int64_t nNumRuns = 0, nNumSubmits = 0;
};

class CScoreBoardRows {
 public:
  CScoreBoardRows(sqlite3* db, const std::string& game, const std::string& board);
  ~CScoreBoardRows();
  CScoreBoardRows(const CScoreBoardRows&) = delete;
  CScoreBoardRows& operator=(const CScoreBoardRows&) = delete;

  // Creates the boards' tables and indexes when missing, and the counts of
  // a database made before them; false with a message.
  static bool CreateTables(sqlite3* db, std::string* error);

  // Stores the entry under key: an entry the board already has keeps its
  // row (and the time it first came) with the new values. Its row id, or -1.
  int64_t Store(const ScoreBoardEntry& e, const std::string& key, int64_t now);
  // Drops the rows received before since and those past the best keep;
  // false on a store error.
  bool Trim(int64_t since, int64_t keep);
  // Position of row id on the board (1 the best); 0 when it is not there,
  // -1 on a store error.
  int64_t RankOf(int64_t id);
  // Rows on the board.
  int64_t Count();

 private:
  sqlite3_stmt* Statement(const char* sql);
  bool AddCount(int64_t time, int delta);
  bool Remove(int64_t id, int64_t time, const std::string& gameguid);
  bool RemoveSelected(sqlite3_stmt* select);
  int64_t Single(sqlite3_stmt* stmt);

  sqlite3* m_pDb;
  std::string m_sGame, m_sBoard;
  std::map<const char*, sqlite3_stmt*> m_statements;
};
