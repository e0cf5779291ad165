#include "tools/scoreserver/ScoreDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "tools/scoreserver/LeaderBoard.h"

bool CScoreDatabase::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool CScoreDatabase::Open(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pDb) return true;
  // One server writes a database: the first to open it holds an exclusive
  // lock on the file until it closes it (SQLite's own locks are of another
  // kind and never meet this one).
  m_nLock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_nLock < 0 || flock(m_nLock, LOCK_EX | LOCK_NB) != 0) {
    if (error)
      *error = m_nLock < 0 ? "cannot open database " + path + ": " + strerror(errno)
                           : "database " + path + " is in use by another score server";
    if (m_nLock >= 0) close(m_nLock);
    m_nLock = -1;
    return false;
  }
  if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open database " + path + ": " + (m_pDb ? sqlite3_errmsg(m_pDb) : "no memory");
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    Unlock();
    return false;
  }
  sqlite3_busy_timeout(m_pDb, 2000);
  static const char* kSchema =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      // Room for the pages of the boards' indexes a post walks.
      "PRAGMA cache_size=-32768;"
      "CREATE TABLE IF NOT EXISTS requests ("
      " id INTEGER PRIMARY KEY,"
      " received INTEGER NOT NULL,"
      " host TEXT NOT NULL,"
      " path TEXT NOT NULL,"
      " action TEXT NOT NULL,"
      " status INTEGER NOT NULL);"
      // The forms received, deciphered, as they came.
      "CREATE TABLE IF NOT EXISTS forms ("
      " id INTEGER PRIMARY KEY,"
      " received INTEGER NOT NULL,"
      " path TEXT NOT NULL,"
      " coding INTEGER NOT NULL,"
      " body BLOB NOT NULL);";
  if (!Exec(kSchema, error) || !LeaderBoard_CreateTables(m_pDb, error) || !Exec("PRAGMA quick_check;", error)) {
    if (error) *error = "cannot open database " + path + ": " + *error;
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    Unlock();
    return false;
  }
  return true;
}

void CScoreDatabase::Close() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_pDb) return;
  // Folds the write-ahead log back into the database file.
  sqlite3_close_v2(m_pDb);
  m_pDb = nullptr;
  Unlock();
}

void CScoreDatabase::Unlock() {
  if (m_nLock >= 0) close(m_nLock);
  m_nLock = -1;
}

bool CScoreDatabase::InsertKept(const char* insert, const char* table, const std::function<void(sqlite3_stmt*)>& bind,
                                int keep) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_pDb) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_pDb, insert, -1, &stmt, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_int64(stmt, 1, (sqlite3_int64)time(nullptr));
  bind(stmt);
  bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  if (!ok) return false;
  ScoreDatabase_KeepLatest(m_pDb, table, keep);
  return true;
}

bool ScoreDatabase_KeepLatest(sqlite3* db, const char* table, int keep) {
  sqlite3_stmt* stmt = nullptr;
  std::string prune = std::string("DELETE FROM ") + table + " WHERE id <= (SELECT MAX(id) FROM " + table + ") - ?";
  if (sqlite3_prepare_v2(db, prune.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_int64(stmt, 1, keep > 0 ? keep : 1);
  const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  return ok;
}

bool CScoreDatabase::LogRequest(const std::string& host, const std::string& path, const std::string& action, int status,
                                int keep) {
  auto text = [](sqlite3_stmt* stmt, int column, const std::string& value, size_t cut) {
    sqlite3_bind_text(stmt, column, value.data(), (int)std::min(value.size(), cut), SQLITE_TRANSIENT);
  };
  return InsertKept(
      "INSERT INTO requests (received, host, path, action, status) VALUES (?, ?, ?, ?, ?)", "requests",
      [&](sqlite3_stmt* stmt) {
        text(stmt, 2, host, 255);
        text(stmt, 3, path, 255);
        text(stmt, 4, action, 64);
        sqlite3_bind_int(stmt, 5, status);
      },
      keep);
}

bool CScoreDatabase::RecordForm(const std::string& path, int coding, const std::string& body, int keep) {
  return InsertKept(
      "INSERT INTO forms (received, path, coding, body) VALUES (?, ?, ?, ?)", "forms",
      [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 2, path.c_str(), (int)path.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 3, coding);
        sqlite3_bind_blob(stmt, 4, body.data(), (int)body.size(), SQLITE_TRANSIENT);
      },
      keep);
}

int64_t CScoreDatabase::CountRequests() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_pDb) return -1;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_pDb, "SELECT COUNT(*) FROM requests", -1, &stmt, nullptr) != SQLITE_OK) return -1;
  int64_t count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return count;
}
