// The score server's SQLite store. Every statement binds its values; nothing
// from a request is ever pasted into SQL text. One connection, used under a
// lock by the server's request threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Drops the rows of table (whose ids count up) but the latest keep, under
// the caller's lock; false on error.
bool ScoreDatabase_KeepLatest(sqlite3* db, const char* table, int keep);

class CScoreDatabase {
 public:
  CScoreDatabase() = default;
  ~CScoreDatabase() { Close(); }
  CScoreDatabase(const CScoreDatabase&) = delete;
  CScoreDatabase& operator=(const CScoreDatabase&) = delete;

  // Opens (or creates) the file and its tables; false with a message on
  // error, also when another server has the file open.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return m_pDb != nullptr; }

  // One row per request answered: when, the Host header, the path, the
  // action named in the form (each cut to a short text) and the status
  // sent. Only the latest keep rows are kept.
  bool LogRequest(const std::string& host, const std::string& path, const std::string& action, int status,
                  int keep);
  int64_t CountRequests();
  // Keeps the plain body of a request that was taken and the coding it
  // came in (ScoreBodyCoding); only the latest keep rows are kept.
  bool RecordForm(const std::string& path, int coding, const std::string& body, int keep);

  // Runs fn(db) under the lock (for later endpoints' own tables).
  template <typename Fn>
  auto WithDb(Fn fn) {
    std::lock_guard<std::mutex> guard(m_lock);
    return fn(m_pDb);
  }

 private:
  bool Exec(const char* sql, std::string* error);
  // Inserts one row (bind binds the statement's values from the second on;
  // the first is the time) and drops the rows of table older than the
  // latest keep.
  bool InsertKept(const char* insert, const char* table, const std::function<void(sqlite3_stmt*)>& bind, int keep);

  void Unlock();

  std::mutex m_lock;
  sqlite3* m_pDb = nullptr;
  int m_nLock = -1;  // the file, locked while it is open
};
