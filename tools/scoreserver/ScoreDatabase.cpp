/*
 * Holds one write connection to a SQLite file, kept by an exclusive flock on the file and guarded
 * by m_lock, plus a pool of read-only connections and in-memory queues of request-log and form
 * rows. Open takes the flock, makes the schema while waiting on a busy database, then sets
 * SQLite's busy wait to 0. After that WriteWaiting retries BEGIN IMMEDIATE itself with m_lock
 * released. LogRequest and RecordForm queue a row and try one write of everything queued without
 * waiting. Rows that fail go back to the front, capped by their keep, for the next write or for
 * Close, which waits, then closes everything and returns how many rows were lost.
 */
#include "tools/scoreserver/ScoreDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "tools/scoreserver/LeaderBoard.h"

namespace {

// A steady clock, so busy waits are not stretched or cut when the wall clock is set.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How often a writer tries a database another program holds.
const int kRetryMs = 10;

// Keeps the latest keep of rows.
template <class Row>
void KeepLast(std::deque<Row>* rows, int keep) {
  while (rows->size() > (size_t)std::max(keep, 1)) rows->pop_front();
}

// The text is cut to at most cut bytes. SQLITE_TRANSIENT makes SQLite copy it, so value need not
// outlive the statement.
void BindText(sqlite3_stmt* stmt, int column, const std::string& value, size_t cut) {
  sqlite3_bind_text(stmt, column, value.data(), (int)std::min(value.size(), cut), SQLITE_TRANSIENT);
}

}  // namespace

// Runs every statement in sql; error may be null, and SQLite's message is copied before it is
// freed.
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
  // Already open: true, whatever path is given.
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
    // The message is read before the handle is closed; SQLite may hand back a handle even when the
    // open fails.
    if (error) *error = "cannot open database " + path + ": " + (m_pDb ? sqlite3_errmsg(m_pDb) : "no memory");
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    Unlock();
    return false;
  }
  // The schema is made waiting for a database another program holds, as
  // a write would; the writes that follow never wait inside SQLite (see
  // Write).
  sqlite3_busy_timeout(m_pDb, m_nBusyWaitMs);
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
  // Later writes are never held inside SQLite with m_lock held; WriteWaiting does its own waiting.
  sqlite3_busy_timeout(m_pDb, 0);
  std::lock_guard<std::mutex> readers(m_readersLock);
  // Set last, under the readers' lock, so TakeReader opens nothing before the schema exists.
  m_sPath = path;
  return true;
}

size_t CScoreDatabase::Close() {
  if (!m_pDb) return 0;
  // Waits as a write would, so rows queued are written unless the database stays held.
  WriteKept(m_nBusyWaitMs);
  size_t unwritten = 0;
  {
    std::lock_guard<std::mutex> kept(m_keptLock);
    unwritten = m_requestRows.size() + m_formRows.size();
    m_requestRows.clear();
    m_formRows.clear();
  }
  {
    std::lock_guard<std::mutex> readers(m_readersLock);
    m_sPath.clear();
    // Readers lent out are not here; with m_sPath empty, GiveBack closes them when they come back.
    for (sqlite3* db : m_readers) sqlite3_close_v2(db);
    m_readers.clear();
  }
  std::lock_guard<std::mutex> guard(m_lock);
  // Checked again under m_lock, which the checks above did not hold.
  if (!m_pDb) return unwritten;
  // Folds the write-ahead log back into the database file.
  sqlite3_close_v2(m_pDb);
  m_pDb = nullptr;
  Unlock();
  return unwritten;
}

// Returns a pooled reader, or opens a new one outside the lock so other threads are not held up.
// It is opened without CREATE, so a missing file is not made, and query_only refuses writes. Null
// when closed or on failure.
sqlite3* CScoreDatabase::TakeReader() {
  std::string path;
  {
    std::lock_guard<std::mutex> readers(m_readersLock);
    if (m_sPath.empty()) return nullptr;
    if (!m_readers.empty()) {
      sqlite3* db = m_readers.back();
      m_readers.pop_back();
      return db;
    }
    path = m_sPath;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  // Another program's write never holds a read up; the wait covers the
  // moments the write-ahead log itself is being set up.
  sqlite3_busy_timeout(db, m_nBusyWaitMs);
  return db;
}

void CScoreDatabase::GiveBack(sqlite3* db) {
  if (!db) return;
  std::lock_guard<std::mutex> readers(m_readersLock);
  if (m_sPath.empty())
    sqlite3_close_v2(db);
  else
    m_readers.push_back(db);
}

// Waits up to m_nBusyWaitMs for a database held by another program.
CScoreDatabase::WriteResult CScoreDatabase::Write(const std::function<bool(sqlite3*)>& fn,
                                                  const std::function<void()>& committed) {
  return WriteWaiting(fn, committed, m_nBusyWaitMs);
}

// BEGIN IMMEDIATE takes the write lock before fn runs, so fn is never cut short by another writer.
// fn returning false rolls back as WRITE_UNDONE, and a failed commit rolls back as WRITE_FAILED.
// committed runs under m_lock, before any other write. With waitMs 25 it tries at 0, 10, 20 and 25
// ms, then gives WRITE_BUSY; with waitMs 0 the first busy answer returns at once.
CScoreDatabase::WriteResult CScoreDatabase::WriteWaiting(const std::function<bool(sqlite3*)>& fn,
                                                         const std::function<void()>& committed, int waitMs) {
  int64_t held = -1;  // when the database was first found held
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (!m_pDb) return WRITE_FAILED;
      const int begun = sqlite3_exec(m_pDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (begun == SQLITE_OK) {
        const bool bKeep = fn(m_pDb);
        if (bKeep && sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
          if (committed) committed();
          return WRITE_DONE;
        }
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return bKeep ? WRITE_FAILED : WRITE_UNDONE;
      }
      if (begun != SQLITE_BUSY && begun != SQLITE_LOCKED) return WRITE_FAILED;
    }
    // Held by another program: tried again with no lock of ours held.
    const int64_t now = NowMs();
    if (held < 0) held = now;
    if (now - held >= waitMs) return WRITE_BUSY;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(kRetryMs, waitMs - (now - held))));
  }
}

// Closing the descriptor releases the flock.
void CScoreDatabase::Unlock() {
  if (m_nLock >= 0) close(m_nLock);
  m_nLock = -1;
}

// Deletes every id at or below the highest minus keep: with a highest id of 1000 and a keep of
// 100, ids 901 to 1000 remain. A keep below 1 counts as 1. On an empty table MAX is NULL, so the
// comparison matches nothing.
bool ScoreDatabase_KeepLatest(sqlite3* db, const char* table, int keep) {
  sqlite3_stmt* stmt = nullptr;
  std::string prune = std::string("DELETE FROM ") + table + " WHERE id <= (SELECT MAX(id) FROM " + table + ") - ?";
  if (sqlite3_prepare_v2(db, prune.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_int64(stmt, 1, keep > 0 ? keep : 1);
  const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  return ok;
}

void CScoreDatabase::LogRequest(const std::string& host, const std::string& path, const std::string& action, int status,
                                int keep) {
  {
    std::lock_guard<std::mutex> kept(m_keptLock);
    // Text is cut to the lengths BindText cuts to again on writing.
    m_requestRows.push_back(
        RequestRow{(int64_t)time(nullptr), host.substr(0, 255), path.substr(0, 255), action.substr(0, 64), status});
    m_nRequestKeep = keep;
    KeepLast(&m_requestRows, keep);
  }
  // Tries once without waiting; if the database is held, the row stays queued.
  WriteKept(0);
}

void CScoreDatabase::RecordForm(const std::string& path, int coding, const std::string& body, int keep) {
  {
    std::lock_guard<std::mutex> kept(m_keptLock);
    // The body is kept whole.
    m_formRows.push_back(FormRow{(int64_t)time(nullptr), path, coding, body});
    m_nFormKeep = keep;
    KeepLast(&m_formRows, keep);
  }
  WriteKept(0);
}

// The rows are taken inside fn, i.e. only once BEGIN IMMEDIATE has succeeded and under m_lock, so
// rows that came while waiting go in too and two writers never take the same rows. When fn never
// runs, the locals stay empty and the queued rows were never moved.
CScoreDatabase::WriteResult CScoreDatabase::WriteKept(int waitMs) {
  std::deque<RequestRow> requests;
  std::deque<FormRow> forms;
  {
    std::lock_guard<std::mutex> kept(m_keptLock);
    if (m_requestRows.empty() && m_formRows.empty()) return WRITE_DONE;
  }
  const WriteResult result = WriteWaiting(
      [&](sqlite3* db) {
        int requestKeep, formKeep;
        {
          std::lock_guard<std::mutex> kept(m_keptLock);
          requests.swap(m_requestRows);
          forms.swap(m_formRows);
          requestKeep = m_nRequestKeep;
          formKeep = m_nFormKeep;
        }
        sqlite3_stmt* stmt = nullptr;
        bool ok = true;
        if (!requests.empty()) {
          ok = sqlite3_prepare_v2(db,
                                  "INSERT INTO requests (received, host, path, action, status) VALUES (?, ?, ?, ?, ?)",
                                  -1, &stmt, nullptr) == SQLITE_OK;
          for (const RequestRow& row : requests) {
            if (!ok) break;
            sqlite3_bind_int64(stmt, 1, row.nTime);
            BindText(stmt, 2, row.sHost, 255);
            BindText(stmt, 3, row.sPath, 255);
            BindText(stmt, 4, row.sAction, 64);
            sqlite3_bind_int(stmt, 5, row.nStatus);
            ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_reset(stmt) == SQLITE_OK;
          }
          sqlite3_finalize(stmt);
          ok = ok && ScoreDatabase_KeepLatest(db, "requests", requestKeep);
        }
        // After a failed request insert the forms are not tried; both go back below.
        if (ok && !forms.empty()) {
          ok = sqlite3_prepare_v2(db, "INSERT INTO forms (received, path, coding, body) VALUES (?, ?, ?, ?)", -1, &stmt,
                                  nullptr) == SQLITE_OK;
          for (const FormRow& row : forms) {
            if (!ok) break;
            sqlite3_bind_int64(stmt, 1, row.nTime);
            sqlite3_bind_text(stmt, 2, row.sPath.data(), (int)row.sPath.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 3, row.nCoding);
            sqlite3_bind_blob(stmt, 4, row.sBody.data(), (int)row.sBody.size(), SQLITE_TRANSIENT);
            ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_reset(stmt) == SQLITE_OK;
          }
          sqlite3_finalize(stmt);
          ok = ok && ScoreDatabase_KeepLatest(db, "forms", formKeep);
        }
        return ok;
      },
      nullptr, waitMs);
  // The rollback undid any rows already inserted, so putting them back writes no duplicate later.
  if (result != WRITE_DONE && (!requests.empty() || !forms.empty())) {
    // Not written: they wait again, before the rows that came meanwhile.
    std::lock_guard<std::mutex> kept(m_keptLock);
    m_requestRows.insert(m_requestRows.begin(), requests.begin(), requests.end());
    m_formRows.insert(m_formRows.begin(), forms.begin(), forms.end());
    KeepLast(&m_requestRows, m_nRequestKeep);
    KeepLast(&m_formRows, m_nFormKeep);
  }
  return result;
}

// -1 when no reader is had or the query fails.
int64_t CScoreDatabase::CountRequests() {
  return Read([](sqlite3* db) -> int64_t {
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM requests", -1, &stmt, nullptr) != SQLITE_OK) return -1;
    int64_t count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return count;
  });
}
