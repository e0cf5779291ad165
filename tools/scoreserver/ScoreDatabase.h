// The score server's SQLite store. Every statement binds its values; nothing
// from a request is ever pasted into SQL text.
//
// Another program may hold the database (a write transaction of its own):
// no lock of ours is held while waiting for it. Reads go through
// connections of their own, which the database's write-ahead log serves
// whoever writes. Writes go through one connection, in transactions begun
// only once the database is free: a writer that finds it held lets go of
// the store's lock and tries again, up to two seconds from when it first
// found it held. The request log's rows and the forms kept never wait:
// while the database is held they wait in memory (as many as their tables
// keep) and are written at the next chance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Drops the rows of table (whose ids count up) but the latest keep, in the
// caller's transaction; false on error.
bool ScoreDatabase_KeepLatest(sqlite3* db, const char* table, int keep);

class CScoreDatabase {
 public:
  enum WriteResult {
    WRITE_DONE,    // written
    WRITE_UNDONE,  // the writer chose to write nothing
    WRITE_BUSY,    // another program held the database past the wait
    WRITE_FAILED,  // a store error, or the store is closed
  };
  enum { BUSY_WAIT_MS = 2000 };

  CScoreDatabase() = default;
  ~CScoreDatabase() { Close(); }
  CScoreDatabase(const CScoreDatabase&) = delete;
  CScoreDatabase& operator=(const CScoreDatabase&) = delete;

  // Opens (or creates) the file and its tables; false with a message on
  // error, also when another server has the file open.
  bool Open(const std::string& path, std::string* error);
  // Writes what still waits (waiting for a held database as a write does)
  // and closes; the number of rows that could not be written.
  size_t Close();
  bool IsOpen() const { return m_pDb != nullptr; }
  // How long a write waits for a database another program holds.
  void SetBusyWait(int ms) { m_nBusyWaitMs = ms; }

  // One row per request answered: when, the Host header, the path, the
  // action named in the form (each cut to a short text) and the status
  // sent. Only the latest keep rows are kept.
  void LogRequest(const std::string& host, const std::string& path, const std::string& action, int status, int keep);
  int64_t CountRequests();
  // Keeps the plain body of a request that was taken and the coding it
  // came in (ScoreBodyCoding); only the latest keep rows are kept.
  void RecordForm(const std::string& path, int coding, const std::string& body, int keep);

  // Runs fn(db) on a reading connection of the caller's own (db is null
  // when the store is closed or a connection cannot be had).
  template <typename Fn>
  auto Read(Fn fn) {
    sqlite3* db = TakeReader();
    auto result = fn(db);
    GiveBack(db);
    return result;
  }
  // Runs fn(db) in a transaction on the writing connection, under the
  // store's lock: kept when fn returns true (committed() then runs, still
  // under the lock), undone when it returns false.
  WriteResult Write(const std::function<bool(sqlite3*)>& fn, const std::function<void()>& committed = nullptr);

 private:
  struct RequestRow {
    int64_t nTime;
    std::string sHost, sPath, sAction;
    int nStatus;
  };
  struct FormRow {
    int64_t nTime;
    std::string sPath;
    int nCoding;
    std::string sBody;
  };

  bool Exec(const char* sql, std::string* error);
  WriteResult WriteWaiting(const std::function<bool(sqlite3*)>& fn, const std::function<void()>& committed, int waitMs);
  // Writes the rows that wait, waiting up to waitMs for a held database.
  WriteResult WriteKept(int waitMs);
  sqlite3* TakeReader();
  void GiveBack(sqlite3* db);
  void Unlock();

  std::mutex m_lock;  // the writing connection
  sqlite3* m_pDb = nullptr;
  int m_nLock = -1;  // the file, locked while it is open
  int m_nBusyWaitMs = BUSY_WAIT_MS;

  std::mutex m_readersLock;
  std::string m_sPath;              // empty while closed
  std::vector<sqlite3*> m_readers;  // free reading connections

  std::mutex m_keptLock;
  std::deque<RequestRow> m_requestRows;
  std::deque<FormRow> m_formRows;
  int m_nRequestKeep = 1, m_nFormKeep = 1;
};
