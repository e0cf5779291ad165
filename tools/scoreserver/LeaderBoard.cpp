#include "tools/scoreserver/LeaderBoard.h"

#include <sqlite3.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "lib/std/ZepHTTPEscape.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

enum { MAX_ENTRIES = 25, MAX_RANGE = 100, MAX_NAME_BYTES = 31, MAX_GUID_BYTES = 63, MAX_HEADER = 255 };
const int64_t kDaySeconds = 24 * 60 * 60;

// One entry as a game sends it.
struct Entry {
  std::string sName, sGameGuid, sInstallGuid;
  int64_t nTime = -1, nWorkers = -1, nMaterials = -1;
  int64_t nProgStart = 0, nGameStart = 0, nGameEnd = 0;
  int nDemo = -1;  // -1 not sent
  int64_t nNumRuns = 0, nNumSubmits = 0;
};

CScoreReply Refuse(const std::string& reason) {
  CScoreReply reply;
  reply.nStatus = 400;
  reply.sBody = "retval=error&reason=" + reason;
  return reply;
}

// A decimal number with nothing else around it, within [low, high].
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  for (size_t i = 0; i < text.size(); i++)
    if (!(isdigit((unsigned char)text[i]) || (i == 0 && text[i] == '-' && text.size() > 1))) return false;
  errno = 0;
  long long v = strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < low || v > high) return false;
  *value = v;
  return true;
}

bool IsIdText(const std::string& text, size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (unsigned char c : text)
    if (!(isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

// Decoded values may hold any byte but control characters.
bool IsShownText(const std::string& text, size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool IsBoardName(const std::string& board) {
  static const char* kKinds[] = {"_daily", "_alltime"};
  for (int map = 1; map <= 6; map++)
    for (const char* kind : kKinds)
      if (board == "casual_" + std::to_string(map) + kind) return true;
  return false;
}

bool IsDaily(const std::string& board) { return board.size() > 6 && board.compare(board.size() - 6, 6, "_daily") == 0; }

std::string Encode(const std::string& value) {
  std::vector<char> out(4 * value.size() + 1);
  ZepEncodeSpecialHTTPChars(value.c_str(), out.data(), out.size());
  return out.data();
}

// "name[3]" -> ("name", 3); false for anything else.
bool SplitItem(const std::string& field, std::string* item, int64_t* index) {
  size_t open = field.find('[');
  if (open == std::string::npos || open == 0 || field.back() != ']') return false;
  *item = field.substr(0, open);
  return ParseNumber(field.substr(open + 1, field.size() - open - 2), 1, MAX_ENTRIES, index);
}

// The header fields both actions carry; anything else must be an entry item.
const char* const kHeader[] = {"action", "game", "board", "version", "region", "language", "partnerid", "channelid"};

bool IsHeaderField(const std::string& name) {
  for (const char* h : kHeader)
    if (name == h) return true;
  return false;
}

// Reads one entry item into its entry; false for an unknown item or a bad value.
bool SetItem(Entry& e, const std::string& item, const std::string& value) {
  auto number = [&](int64_t low, int64_t high, int64_t* out) { return ParseNumber(value, low, high, out); };
  if (item == "name") {
    e.sName = value;
    return !value.empty() && IsShownText(value, MAX_NAME_BYTES);
  }
  if (item == "gameguid") {
    e.sGameGuid = value;
    return IsShownText(value, MAX_GUID_BYTES);
  }
  if (item == "installguid") {
    e.sInstallGuid = value;
    return IsShownText(value, MAX_GUID_BYTES);
  }
  if (item == "completiontime") return number(1, INT_MAX, &e.nTime);
  if (item == "workersemployed") return number(0, INT_MAX, &e.nWorkers);
  if (item == "materialsused") return number(0, INT_MAX, &e.nMaterials);
  if (item == "numruns") return number(0, INT_MAX, &e.nNumRuns);
  if (item == "numscoresubmits") return number(0, INT_MAX, &e.nNumSubmits);
  if (item == "progstart") return number(LLONG_MIN, LLONG_MAX, &e.nProgStart);
  if (item == "gamestart") return number(LLONG_MIN, LLONG_MAX, &e.nGameStart);
  if (item == "gameend") return number(LLONG_MIN, LLONG_MAX, &e.nGameEnd);
  if (item == "demo") {
    if (strcasecmp(value.c_str(), "true") == 0)
      e.nDemo = 1;
    else if (strcasecmp(value.c_str(), "false") == 0)
      e.nDemo = 0;
    else
      return false;
    return true;
  }
  return false;
}

// What makes an entry the same when a game posts it again.
std::string EntryKey(const Entry& e) {
  if (!e.sGameGuid.empty()) return "g:" + e.sGameGuid;
  return "e:" + e.sInstallGuid + "\n" + e.sName + "\n" + std::to_string(e.nTime) + "\n" + std::to_string(e.nWorkers) +
         "\n" + std::to_string(e.nMaterials) + "\n" + std::to_string(e.nGameEnd);
}

// Binds a text as bytes (names may be any 8-bit text).
void BindBytes(sqlite3_stmt* stmt, int column, const std::string& text) {
  sqlite3_bind_blob(stmt, column, text.data(), (int)text.size(), SQLITE_TRANSIENT);
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  return data ? std::string((const char*)data, (size_t)size) : std::string();
}

// Stores the entry unless the board has it already; its row id, or -1.
int64_t StoreEntry(sqlite3* db, const std::string& game, const std::string& board, int64_t now, const Entry& e) {
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "INSERT OR IGNORE INTO scores (game, board, received, entry_key, name, completiontime, workersemployed,"
      " materialsused, gameguid, installguid, progstart, gamestart, gameend, demo, numruns, numscoresubmits)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return -1;
  int c = 1;
  sqlite3_bind_text(stmt, c++, game.c_str(), (int)game.size(), SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, c++, board.c_str(), (int)board.size(), SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt, c++, now);
  BindBytes(stmt, c++, EntryKey(e));
  BindBytes(stmt, c++, e.sName);
  sqlite3_bind_int64(stmt, c++, e.nTime);
  sqlite3_bind_int64(stmt, c++, e.nWorkers);
  sqlite3_bind_int64(stmt, c++, e.nMaterials);
  BindBytes(stmt, c++, e.sGameGuid);
  BindBytes(stmt, c++, e.sInstallGuid);
  sqlite3_bind_int64(stmt, c++, e.nProgStart);
  sqlite3_bind_int64(stmt, c++, e.nGameStart);
  sqlite3_bind_int64(stmt, c++, e.nGameEnd);
  if (e.nDemo < 0)
    sqlite3_bind_null(stmt, c++);
  else
    sqlite3_bind_int(stmt, c++, e.nDemo);
  sqlite3_bind_int64(stmt, c++, e.nNumRuns);
  sqlite3_bind_int64(stmt, c++, e.nNumSubmits);
  bool ok = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  if (!ok) return -1;
  int64_t id = -1;
  if (sqlite3_prepare_v2(db, "SELECT id FROM scores WHERE game = ? AND board = ? AND entry_key = ?", -1, &stmt,
                         nullptr) != SQLITE_OK)
    return -1;
  sqlite3_bind_text(stmt, 1, game.c_str(), (int)game.size(), SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, board.c_str(), (int)board.size(), SQLITE_TRANSIENT);
  BindBytes(stmt, 3, EntryKey(e));
  if (sqlite3_step(stmt) == SQLITE_ROW) id = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return id;
}

// The board's order: time, workers, materials, then who came first.
const char kOrder[] = " ORDER BY completiontime, workersemployed, materialsused, id";

// Position of row id on its board (counting rows received since since); 0
// when the row is not on the board.
int64_t RankOf(sqlite3* db, int64_t id, int64_t since) {
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT COUNT(*) FROM scores AS o, scores AS me WHERE me.id = ?1 AND me.received >= ?2"
      " AND o.game = me.game AND o.board = me.board AND o.received >= ?2"
      " AND (o.completiontime, o.workersemployed, o.materialsused, o.id)"
      " <= (me.completiontime, me.workersemployed, me.materialsused, me.id)";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return 0;
  sqlite3_bind_int64(stmt, 1, id);
  sqlite3_bind_int64(stmt, 2, since);
  int64_t rank = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return rank;
}

CScoreReply AddScores(const CScoreRequest& request, CScoreDatabase& database, const std::string& game,
                      const std::string& board) {
  std::map<int64_t, Entry> entries;
  for (const auto& field : request.form.Fields()) {
    if (IsHeaderField(field.first)) continue;
    std::string item, value;
    int64_t index = 0;
    if (!SplitItem(field.first, &item, &index)) return Refuse("field");
    if (!request.form.GetDecoded(field.first, &value)) return Refuse("value");
    if (!SetItem(entries[index], item, value)) return Refuse("value");
  }
  if (entries.empty()) return Refuse("entries");
  for (const auto& kv : entries) {
    const Entry& e = kv.second;
    if (e.sName.empty() || e.nTime < 0 || e.nWorkers < 0 || e.nMaterials < 0) return Refuse("entry");
  }
  int64_t now = (int64_t)time(nullptr);
  int64_t since = IsDaily(board) ? now - kDaySeconds : INT64_MIN;
  return database.WithDb([&](sqlite3* db) {
    if (!db) return Refuse("store");
    std::string body = "retval=ok";
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Every entry is on the board before any is ranked.
    std::map<int64_t, int64_t> ids;
    for (const auto& kv : entries) {
      int64_t id = StoreEntry(db, game, board, now, kv.second);
      if (id < 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Refuse("store");
      }
      ids[kv.first] = id;
    }
    for (const auto& kv : ids) {
      int64_t rank = RankOf(db, kv.second, since);
      if (rank > 0) body += "&rank[" + std::to_string(kv.first) + "]=" + std::to_string(rank);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return Refuse("store");
    }
    CScoreReply reply;
    reply.sBody = body;
    return reply;
  });
}

CScoreReply GetScores(const CScoreRequest& request, CScoreDatabase& database, const std::string& game,
                      const std::string& board) {
  int64_t first = 0, last = 0;
  const std::string* start = request.form.Get("start");
  const std::string* end = request.form.Get("end");
  if (!start || !end || !ParseNumber(*start, 1, INT_MAX, &first) || !ParseNumber(*end, first, INT_MAX, &last) ||
      last - first >= MAX_RANGE)
    return Refuse("range");
  for (const auto& field : request.form.Fields())
    if (!IsHeaderField(field.first) && field.first != "start" && field.first != "end") return Refuse("field");
  int64_t since = IsDaily(board) ? (int64_t)time(nullptr) - kDaySeconds : INT64_MIN;
  return database.WithDb([&](sqlite3* db) {
    if (!db) return Refuse("store");
    std::string sql =
        "SELECT name, completiontime, workersemployed, materialsused, gameguid, installguid, progstart, gamestart,"
        " gameend, demo FROM scores WHERE game = ? AND board = ? AND received >= ?";
    sql += kOrder;
    sql += " LIMIT ? OFFSET ?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return Refuse("store");
    sqlite3_bind_text(stmt, 1, game.c_str(), (int)game.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, board.c_str(), (int)board.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 3, since);
    sqlite3_bind_int64(stmt, 4, last - first + 1);
    sqlite3_bind_int64(stmt, 5, first - 1);
    std::string body = "retval=ok";
    for (int64_t n = first; sqlite3_step(stmt) == SQLITE_ROW; n++) {
      std::string k = "[" + std::to_string(n) + "]=";
      body += "&name" + k + Encode(ColumnBytes(stmt, 0));
      static const char* kNumbers[] = {"completiontime", "workersemployed", "materialsused"};
      for (int i = 0; i < 3; i++)
        body += std::string("&") + kNumbers[i] + k + std::to_string(sqlite3_column_int64(stmt, 1 + i));
      body += "&gameguid" + k + Encode(ColumnBytes(stmt, 4));
      body += "&installguid" + k + Encode(ColumnBytes(stmt, 5));
      static const char* kTimes[] = {"progstart", "gamestart", "gameend"};
      for (int i = 0; i < 3; i++)
        body += std::string("&") + kTimes[i] + k + std::to_string(sqlite3_column_int64(stmt, 6 + i));
      if (sqlite3_column_type(stmt, 9) != SQLITE_NULL)
        body += "&demo" + k + (sqlite3_column_int(stmt, 9) ? "true" : "false");
    }
    sqlite3_finalize(stmt);
    CScoreReply reply;
    reply.sBody = body;
    return reply;
  });
}

CScoreReply Answer(const CScoreRequest& request, CScoreDatabase& database) {
  const CScoreForm& form = request.form;
  const std::string* action = form.Get("action");
  const std::string* game = form.Get("game");
  const std::string* board = form.Get("board");
  if (!action) return Refuse("action");
  if (!game || !IsIdText(*game, 32)) return Refuse("game");
  if (!board || !IsBoardName(*board)) return Refuse("board");
  for (const char* name : {"version", "region", "language"}) {
    const std::string* value = form.Get(name);
    if (!value || value->empty() || value->size() > MAX_HEADER) return Refuse(name);
  }
  for (const char* name : {"partnerid", "channelid"}) {
    const std::string* value = form.Get(name);
    if (value && value->size() > MAX_HEADER) return Refuse(name);
  }
  if (*action == "addscores") return AddScores(request, database, *game, *board);
  if (*action == "getscores") return GetScores(request, database, *game, *board);
  return Refuse("action");
}

}  // namespace

const char* LeaderBoard_Schema() {
  return "CREATE TABLE IF NOT EXISTS scores ("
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
         " (game, board, completiontime, workersemployed, materialsused, id);";
}

void LeaderBoard_AddRoute(CScoreServer& server) { server.AddRoute(LEADERBOARD_PATH, Answer); }
