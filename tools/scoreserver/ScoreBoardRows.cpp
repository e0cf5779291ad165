/*
 * Keeps each board's rows in the scores table and, beside them, counts of rows per time slot at
 * three widths in board_counts, so a row's rank comes from summing a few slot counts plus four
 * indexed counts, not from counting every better row. Store, Remove and Trim keep those counts in
 * step with each insert, update and delete, and RankOf reads them. An object serves one game and
 * board on one connection and caches its prepared statements until it is destroyed. CreateTables
 * builds the schema and, for a database without counts, fills them once from the rows already
 * there.
 */
#include "tools/scoreserver/ScoreBoardRows.h"

#include <vector>

namespace {

// The windows of the counts, widest first: a level's slot is the
// completion time shifted right by its shift. Times are below 2^31.
const int kShifts[] = {26, 18, 10};
// Times are below 2^31, so time >> 31 is 0 and the widest level sums from slot 0: the top window
// covers every time.
const int kTopShift = 31;
const int kLevels = 3;

// Keys, names and ids are bound as blobs and game and board as text, as they were stored: SQLite
// never finds a text value equal to a blob, so a mixed binding would match no rows.
void BindBytes(sqlite3_stmt* stmt, int column, const std::string& text) {
  sqlite3_bind_blob(stmt, column, text.data(), (int)text.size(), SQLITE_TRANSIENT);
}

void BindText(sqlite3_stmt* stmt, int column, const std::string& text) {
  sqlite3_bind_text(stmt, column, text.data(), (int)text.size(), SQLITE_TRANSIENT);
}

// A NULL or empty blob gives an empty string.
std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  return data ? std::string((const char*)data, (size_t)size) : std::string();
}

// Copies SQLite's message into error (a generic one if there is none) and frees it; error may be
// null.
bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "sqlite error";
  sqlite3_free(message);
  return false;
}

// Every statement uses IF NOT EXISTS or OR IGNORE, so a run against an existing database adds only
// what is missing, and the mask secret is made once and then kept.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " game TEXT NOT NULL,"
    " board TEXT NOT NULL,"
    " received INTEGER NOT NULL,"
    " entry_key BLOB NOT NULL,"
    " name BLOB NOT NULL,"
    " completiontime INTEGER NOT NULL,"
    " workersemployed INTEGER NOT NULL,"
    " materialsused INTEGER NOT NULL,"
    " gameguid BLOB NOT NULL,"
    " installguid BLOB NOT NULL,"
    " progstart INTEGER NOT NULL,"
    " gamestart INTEGER NOT NULL,"
    " gameend INTEGER NOT NULL,"
    " demo INTEGER,"
    " numruns INTEGER NOT NULL,"
    " numscoresubmits INTEGER NOT NULL,"
    " UNIQUE (game, board, entry_key));"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores"
    " (game, board, completiontime, workersemployed, materialsused, id);"
    // The daily boards drop what is older than a day; a game's claim goes
    // with its last row.
    "CREATE INDEX IF NOT EXISTS scores_received ON scores (game, board, received);"
    "CREATE INDEX IF NOT EXISTS scores_gameguid ON scores (gameguid);"
    // Which install each game belongs to: the first that posted it
    // (the games a database already holds belong to their first post).
    "CREATE TABLE IF NOT EXISTS games ("
    " gameguid BLOB PRIMARY KEY,"
    " installguid BLOB NOT NULL,"
    " received INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO games (gameguid, installguid, received)"
    " SELECT gameguid, installguid, MIN(received) FROM scores WHERE gameguid != x'' GROUP BY gameguid;"
    "CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value BLOB NOT NULL);"
    "INSERT OR IGNORE INTO secrets (name, value) VALUES ('install-mask', randomblob(16));";

// No IF NOT EXISTS: CreateTables runs this only after finding the table absent, and fills it in
// the same transaction.
const char kCountsSchema[] =
    "CREATE TABLE board_counts ("
    " game TEXT NOT NULL, board TEXT NOT NULL, level INTEGER NOT NULL, slot INTEGER NOT NULL, n INTEGER NOT NULL,"
    " PRIMARY KEY (game, board, level, slot)) WITHOUT ROWID;";

const char kSelectRow[] = "SELECT id, completiontime FROM scores WHERE game = ? AND board = ? AND entry_key = ?";
const char kInsert[] =
    "INSERT INTO scores (game, board, received, entry_key, name, completiontime, workersemployed,"
    " materialsused, gameguid, installguid, progstart, gamestart, gameend, demo, numruns, numscoresubmits)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
// Store binds ?3 and ?4 here too, but they are unused, so an updated row keeps its first received
// time and its key.
const char kUpdate[] =
    "UPDATE scores SET name = ?5, completiontime = ?6, workersemployed = ?7, materialsused = ?8, gameguid = ?9,"
    " installguid = ?10, progstart = ?11, gamestart = ?12, gameend = ?13, demo = ?14, numruns = ?15,"
    " numscoresubmits = ?16 WHERE id = ?17 AND game = ?1 AND board = ?2";
// A slot's count starts at the delta or grows by it; a decrement on a slot with no row inserts a
// negative count, which kDropEmpty then removes.
const char kAddCount[] =
    "INSERT INTO board_counts (game, board, level, slot, n) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (game, board, level, slot) DO UPDATE SET n = n + excluded.n";
const char kDropEmpty[] = "DELETE FROM board_counts WHERE game = ? AND board = ? AND level = ? AND slot = ? AND n <= 0";
const char kSumSlots[] =
    "SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE game = ? AND board = ? AND level = ? AND slot >= ?"
    " AND slot < ?";
// Level 0 holds each row once, so its sum is the board's row count.
const char kTotal[] = "SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE game = ? AND board = ? AND level = 0";
const char kRowOf[] =
    "SELECT completiontime, workersemployed, materialsused FROM scores WHERE id = ? AND game = ?"
    " AND board = ?";
// The rows before (time, workers, materials, id) inside one window of
// times, each through the order index.
const char kBeforeInWindow[] =
    "SELECT COUNT(*) FROM scores WHERE game = ?1 AND board = ?2 AND completiontime >= ?3 AND completiontime < ?4";
const char kBeforeSameTime[] =
    "SELECT COUNT(*) FROM scores WHERE game = ?1 AND board = ?2 AND completiontime = ?3 AND workersemployed < ?4";
const char kBeforeSameWorkers[] =
    "SELECT COUNT(*) FROM scores WHERE game = ?1 AND board = ?2 AND completiontime = ?3 AND workersemployed = ?4"
    " AND materialsused < ?5";
const char kBeforeSameAll[] =
    "SELECT COUNT(*) FROM scores WHERE game = ?1 AND board = ?2 AND completiontime = ?3 AND workersemployed = ?4"
    " AND materialsused = ?5 AND id <= ?6";
const char kOld[] = "SELECT id, completiontime, gameguid FROM scores WHERE game = ? AND board = ? AND received < ?";
const char kWorst[] =
    "SELECT id, completiontime, gameguid FROM scores WHERE game = ? AND board = ?"
    " ORDER BY completiontime DESC, workersemployed DESC, materialsused DESC, id DESC LIMIT ?";
const char kDelete[] = "DELETE FROM scores WHERE id = ?";
// Frees a game's claim only when no row on any board still carries its id, so a later post of that
// game may claim it afresh.
const char kRelease[] =
    "DELETE FROM games WHERE gameguid = ?1 AND NOT EXISTS (SELECT 1 FROM scores WHERE gameguid = ?1)";

}  // namespace

CScoreBoardRows::CScoreBoardRows(sqlite3* db, const std::string& game, const std::string& board)
    : m_pDb(db), m_sGame(game), m_sBoard(board) {}

// Finalizes every cached statement; none may be used once the object is gone.
CScoreBoardRows::~CScoreBoardRows() {
  for (auto& kv : m_statements) sqlite3_finalize(kv.second);
}

bool CScoreBoardRows::CreateTables(sqlite3* db, std::string* error) {
  if (!Exec(db, kSchema, error)) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'board_counts'", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return Exec(db, "SELECT nothing", error);
  const bool have = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  if (have) return true;
  // A database from before the counts: count what its boards hold.
  std::string sql = std::string("BEGIN IMMEDIATE;") + kCountsSchema;
  // One pass per level counts the existing rows per board and slot; at level 2, for example, a
  // time of 300000 falls in slot 300000 >> 10 = 292.
  for (int level = 0; level < kLevels; level++) {
    const std::string slot = "(completiontime >> " + std::to_string(kShifts[level]) + ")";
    sql += "INSERT INTO board_counts (game, board, level, slot, n) SELECT game, board, " + std::to_string(level) +
           ", " + slot + ", COUNT(*) FROM scores GROUP BY game, board, " + slot + ";";
  }
  sql += "COMMIT;";
  if (Exec(db, sql, error)) return true;
  // Rolls back so no half-filled counts remain; board_counts is then absent again and the next
  // call rebuilds it.
  Exec(db, "ROLLBACK", nullptr);
  return false;
}

// Prepares each SQL text once per object; on reuse it resets the statement and clears its
// bindings, so callers bind every parameter again, and a statement still being stepped must not be
// fetched twice.
sqlite3_stmt* CScoreBoardRows::Statement(const char* sql) {
  auto it = m_statements.find(sql);
  if (it != m_statements.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_pDb, sql, -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  m_statements[sql] = stmt;
  return stmt;
}

// Gives -1 for no row or a failed step; the COUNT and SUM queries here always give one row, so -1
// from them means an error.
int64_t CScoreBoardRows::Single(sqlite3_stmt* stmt) {
  return sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
}

// Moves one row into (delta 1) or out of (delta -1) the slot of time at every level; a failure
// part way leaves counts that only the caller's rollback can undo.
bool CScoreBoardRows::AddCount(int64_t time, int delta) {
  for (int level = 0; level < kLevels; level++) {
    for (const char* sql : {kAddCount, kDropEmpty}) {
      // A slot can only empty after a decrement, so the cleanup runs only then.
      if (sql == kDropEmpty && delta > 0) continue;
      sqlite3_stmt* stmt = Statement(sql);
      if (!stmt) return false;
      BindText(stmt, 1, m_sGame);
      BindText(stmt, 2, m_sBoard);
      sqlite3_bind_int(stmt, 3, level);
      sqlite3_bind_int64(stmt, 4, time >> kShifts[level]);
      if (sql == kAddCount) sqlite3_bind_int(stmt, 5, delta);
      if (sqlite3_step(stmt) != SQLITE_DONE) return false;
    }
  }
  return true;
}

// Inserts the entry, or updates the row an earlier post with the same key made, and returns its
// id, or -1 on any failure.
int64_t CScoreBoardRows::Store(const ScoreBoardEntry& e, const std::string& key, int64_t now) {
  sqlite3_stmt* stmt = Statement(kSelectRow);
  if (!stmt) return -1;
  BindText(stmt, 1, m_sGame);
  BindText(stmt, 2, m_sBoard);
  BindBytes(stmt, 3, key);
  int64_t id = -1, oldTime = -1;
  const int step = sqlite3_step(stmt);
  if (step == SQLITE_ROW) {
    id = sqlite3_column_int64(stmt, 0);
    oldTime = sqlite3_column_int64(stmt, 1);
  } else if (step != SQLITE_DONE) {
    return -1;
  }
  stmt = Statement(id < 0 ? kInsert : kUpdate);
  if (!stmt) return -1;
  BindText(stmt, 1, m_sGame);
  BindText(stmt, 2, m_sBoard);
  sqlite3_bind_int64(stmt, 3, now);
  BindBytes(stmt, 4, key);
  BindBytes(stmt, 5, e.sName);
  sqlite3_bind_int64(stmt, 6, e.nTime);
  sqlite3_bind_int64(stmt, 7, e.nWorkers);
  sqlite3_bind_int64(stmt, 8, e.nMaterials);
  BindBytes(stmt, 9, e.sGameGuid);
  BindBytes(stmt, 10, e.sInstallGuid);
  sqlite3_bind_int64(stmt, 11, e.nProgStart);
  sqlite3_bind_int64(stmt, 12, e.nGameStart);
  sqlite3_bind_int64(stmt, 13, e.nGameEnd);
  if (e.nDemo < 0)
    sqlite3_bind_null(stmt, 14);
  else
    sqlite3_bind_int(stmt, 14, e.nDemo);
  sqlite3_bind_int64(stmt, 15, e.nNumRuns);
  sqlite3_bind_int64(stmt, 16, e.nNumSubmits);
  if (id >= 0) sqlite3_bind_int64(stmt, 17, id);
  if (sqlite3_step(stmt) != SQLITE_DONE) return -1;
  // An update moves the row from its old time's slots to the new time's; an insert only adds.
  if (id < 0) {
    id = sqlite3_last_insert_rowid(m_pDb);
  } else if (!AddCount(oldTime, -1)) {
    return -1;
  }
  return AddCount(e.nTime, 1) ? id : -1;
}

// Deletes one row, takes it out of the counts, then drops its game's claim if this was that game's
// last row.
bool CScoreBoardRows::Remove(int64_t id, int64_t time, const std::string& gameguid) {
  sqlite3_stmt* stmt = Statement(kDelete);
  if (!stmt) return false;
  sqlite3_bind_int64(stmt, 1, id);
  if (sqlite3_step(stmt) != SQLITE_DONE || !AddCount(time, -1)) return false;
  if (gameguid.empty()) return true;
  stmt = Statement(kRelease);
  if (!stmt) return false;
  BindBytes(stmt, 1, gameguid);
  return sqlite3_step(stmt) == SQLITE_DONE;
}

// Removes the rows a statement selects (id, time, game id), read first.
bool CScoreBoardRows::RemoveSelected(sqlite3_stmt* select) {
  struct Row {
    int64_t nId, nTime;
    std::string sGame;
  };
  // Every selected row is read before any is deleted, so the select is not stepped over a table
  // being changed.
  std::vector<Row> rows;
  int step;
  while ((step = sqlite3_step(select)) == SQLITE_ROW)
    rows.push_back(Row{sqlite3_column_int64(select, 0), sqlite3_column_int64(select, 1), ColumnBytes(select, 2)});
  if (step != SQLITE_DONE) return false;
  for (const Row& row : rows)
    if (!Remove(row.nId, row.nTime, row.sGame)) return false;
  return true;
}

// Drops the rows received before since (skipped when since is INT64_MIN), then, when keep is
// positive, the worst rows past keep.
bool CScoreBoardRows::Trim(int64_t since, int64_t keep) {
  if (since > INT64_MIN) {
    sqlite3_stmt* stmt = Statement(kOld);
    if (!stmt) return false;
    BindText(stmt, 1, m_sGame);
    BindText(stmt, 2, m_sBoard);
    sqlite3_bind_int64(stmt, 3, since);
    if (!RemoveSelected(stmt)) return false;
  }
  const int64_t count = Count();
  if (count < 0) return false;
  if (keep <= 0 || count <= keep) return true;
  sqlite3_stmt* stmt = Statement(kWorst);
  if (!stmt) return false;
  BindText(stmt, 1, m_sGame);
  BindText(stmt, 2, m_sBoard);
  // With keep 1000 and 1003 rows, the 3 worst by time, workers, materials and id are removed.
  sqlite3_bind_int64(stmt, 3, count - keep);
  return RemoveSelected(stmt);
}

int64_t CScoreBoardRows::Count() {
  sqlite3_stmt* stmt = Statement(kTotal);
  if (!stmt) return -1;
  BindText(stmt, 1, m_sGame);
  BindText(stmt, 2, m_sBoard);
  return Single(stmt);
}

// Gives the 1-based place of row id on this board, 0 when the row is no longer there, -1 on error.
int64_t CScoreBoardRows::RankOf(int64_t id) {
  sqlite3_stmt* stmt = Statement(kRowOf);
  if (!stmt) return -1;
  sqlite3_bind_int64(stmt, 1, id);
  BindText(stmt, 2, m_sGame);
  BindText(stmt, 3, m_sBoard);
  const int step = sqlite3_step(stmt);
  if (step == SQLITE_DONE) return 0;
  if (step != SQLITE_ROW) return -1;
  const int64_t time = sqlite3_column_int64(stmt, 0), workers = sqlite3_column_int64(stmt, 1),
                materials = sqlite3_column_int64(stmt, 2);
  // The windows before this time's, level by level: at each, the slots of
  // the wider window it lies in that come before its own.
  int64_t rank = 0;
  int parent = kTopShift;
  for (int level = 0; level < kLevels; level++) {
    const int shift = kShifts[level];
    stmt = Statement(kSumSlots);
    if (!stmt) return -1;
    BindText(stmt, 1, m_sGame);
    BindText(stmt, 2, m_sBoard);
    sqlite3_bind_int(stmt, 3, level);
    // For time 300000: level 0 sums slots [0, 0), none; level 1 sums slot [0, 1), times below
    // 262144; level 2 sums slots [256, 292), times 262144 to 299007.
    sqlite3_bind_int64(stmt, 4, (time >> parent) << (parent - shift));
    sqlite3_bind_int64(stmt, 5, time >> shift);
    const int64_t n = Single(stmt);
    if (n < 0) return -1;
    rank += n;
    parent = shift;
  }
  // Then the rows of its own window, through the order index.
  const int finest = kShifts[kLevels - 1];
  // Within its finest window the order is broken down as the board sorts: earlier times, then
  // fewer workers, then fewer materials, then ids up to its own, which counts the row itself and
  // makes the rank start at 1.
  for (const char* sql : {kBeforeInWindow, kBeforeSameTime, kBeforeSameWorkers, kBeforeSameAll}) {
    stmt = Statement(sql);
    if (!stmt) return -1;
    BindText(stmt, 1, m_sGame);
    BindText(stmt, 2, m_sBoard);
    if (sql == kBeforeInWindow) {
      // The finest window's start: for 300000, 292 << 10 = 299008, so the times 299008 to 299999
      // are counted here.
      sqlite3_bind_int64(stmt, 3, (time >> finest) << finest);
      sqlite3_bind_int64(stmt, 4, time);
    } else {
      sqlite3_bind_int64(stmt, 3, time);
      sqlite3_bind_int64(stmt, 4, workers);
      sqlite3_bind_int64(stmt, 5, materials);
      sqlite3_bind_int64(stmt, 6, id);
    }
    const int64_t n = Single(stmt);
    if (n < 0) return -1;
    rank += n;
  }
  return rank;
}
