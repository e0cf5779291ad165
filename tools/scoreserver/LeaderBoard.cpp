#include "tools/scoreserver/LeaderBoard.h"

#include <sqlite3.h>
#include <strings.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <vector>

#include "lib/std/ZepHTTPEscape.h"
#include "lib/std/ZepUTF.h"
#include "tools/scoreserver/ScoreBoardRows.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

enum { MAX_ENTRIES = 25, MAX_RANGE = 100, MAX_NAME_BYTES = 31, MAX_GUID_BYTES = 63, MAX_HEADER = 255 };
const int64_t kDaySeconds = 24 * 60 * 60;
const char kGame[] = "gwd2";

// The fastest win of each casual map, in game milliseconds: no time below
// it is taken. Found by playing: a map's goals (money on hand from its start
// money, and town appeal) need houses built (12 to 15 s of work each once
// the workers have arrived), sold (an offer comes 5 s after a listing at the
// soonest) and painted or set beside parks; the maps' expert time ("perfect")
// is 5:00 on every map, and our scripted player needs 5:03 (map 1) to 9:46
// (map 6). One minute, a fifth of the expert time, leaves room for players
// far quicker than that and for retuned towns, and still stops the times no
// game can reach.
const int64_t kFastestWinMs[6] = {60000, 60000, 60000, 60000, 60000, 60000};

typedef ScoreBoardEntry Entry;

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

// Decoded values are UTF-8 text (strictly: no overlong forms, surrogates or
// values past U+10FFFF) without control characters.
bool IsShownText(const std::string& text, size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  std::vector<UTF32> wide(text.size() + 1);
  const UTF8* source = (const UTF8*)text.data();
  UTF32* target = wide.data();
  return ConvertUTF8toUTF32(&source, source + text.size(), &target, target + wide.size(), strictConversion) ==
         conversionOK;
}

bool IsBoardName(const std::string& board) {
  static const char* kKinds[] = {"_daily", "_alltime"};
  for (int map = 1; map <= 6; map++)
    for (const char* kind : kKinds)
      if (board == "casual_" + std::to_string(map) + kind) return true;
  return false;
}

// The casual map a board belongs to (1..6).
int MapOf(const std::string& board) { return board[7] - '0'; }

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

// The board's order: time, workers, materials, then who came first.
const char kOrder[] = " ORDER BY completiontime, workersemployed, materialsused, id";

CScoreReply Refuse(int status, const std::string& reason) {
  CScoreReply reply = Refuse(reason);
  reply.nStatus = status;
  return reply;
}

enum Claim { CLAIM_OURS, CLAIM_OTHERS, CLAIM_FAILED };

// A game belongs to the install that first posted it: the first post binds
// it, a post from another install is refused.
Claim ClaimGame(sqlite3* db, const Entry& e, int64_t now) {
  if (e.sGameGuid.empty()) return CLAIM_OURS;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT installguid FROM games WHERE gameguid = ?", -1, &stmt, nullptr) != SQLITE_OK)
    return CLAIM_FAILED;
  BindBytes(stmt, 1, e.sGameGuid);
  const int step = sqlite3_step(stmt);
  const bool bKnown = step == SQLITE_ROW;
  const bool bOurs = bKnown && ColumnBytes(stmt, 0) == e.sInstallGuid;
  sqlite3_finalize(stmt);
  if (step != SQLITE_ROW && step != SQLITE_DONE) return CLAIM_FAILED;
  if (bKnown) return bOurs ? CLAIM_OURS : CLAIM_OTHERS;
  if (sqlite3_prepare_v2(db, "INSERT INTO games (gameguid, installguid, received) VALUES (?, ?, ?)", -1, &stmt,
                         nullptr) != SQLITE_OK)
    return CLAIM_FAILED;
  BindBytes(stmt, 1, e.sGameGuid);
  BindBytes(stmt, 2, e.sInstallGuid);
  sqlite3_bind_int64(stmt, 3, now);
  const bool bStored = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  return bStored ? CLAIM_OURS : CLAIM_FAILED;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

CScoreReply AddScores(const CScoreRequest& request, CScoreDatabase& database, CScoreServer& server,
                      const std::string& game, const std::string& board) {
  const CScoreServer::Options& options = server.GetOptions();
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
  // A well-formed post counts against its sender's address, taken or not
  // (a malformed one costs the store nothing and is not counted).
  if (!server.AllowPost(request)) return Refuse(429, "busy");

  int64_t now = (int64_t)time(nullptr);
  int64_t since = IsDaily(board) ? now - kDaySeconds : INT64_MIN;
  const int64_t fastest = kFastestWinMs[MapOf(board) - 1];
  // An install is charged for each of its entries that is stored, and
  // only for those: naming it in a post that is refused costs it nothing.
  std::map<std::string, int> installs;
  for (const auto& kv : entries)
    if (kv.second.nTime >= fastest) installs[kv.second.sInstallGuid]++;
  // Everything below is written in one transaction or not at all: a
  // database another program holds past the wait is said to be busy, and
  // nothing is written.
  CScoreReply reply;
  const CScoreDatabase::WriteResult written = database.Write(
      [&](sqlite3* db) {
        // A post with more entries than an install has left this minute
        // is refused whole.
        for (const auto& install : installs)
          if (!server.RateLimit().Has("install " + install.first, options.nPostsPerInstall, NowMs(), install.second)) {
            reply = Refuse(429, "busy");
            return false;
          }
        auto fail = [&](int status, const char* reason) {
          reply = Refuse(status, reason);
          return false;
        };
        // Every entry is on the board before any is ranked. A time no game
        // can reach is left out (and named in the reply); the rest are
        // taken.
        std::string body = "retval=ok", refused;
        CScoreBoardRows rows(db, game, board);
        std::map<int64_t, int64_t> ids;
        for (const auto& kv : entries) {
          if (kv.second.nTime < fastest) {
            refused += "&refused[" + std::to_string(kv.first) + "]=time";
            continue;
          }
          const Claim claim = ClaimGame(db, kv.second, now);
          if (claim == CLAIM_OTHERS) return fail(403, "owner");
          if (claim == CLAIM_FAILED) return fail(500, "store");
          int64_t id = rows.Store(kv.second, EntryKey(kv.second), now);
          if (id < 0) return fail(500, "store");
          ids[kv.first] = id;
        }
        // The daily board holds the last day; every board its best rows.
        if (!rows.Trim(since, options.nBoardRows)) return fail(500, "store");
        for (const auto& kv : ids) {
          int64_t rank = rows.RankOf(kv.second);
          if (rank < 0) return fail(500, "store");
          if (rank > 0) body += "&rank[" + std::to_string(kv.first) + "]=" + std::to_string(rank);
        }
        reply.sBody = body + refused;
        return true;
      },
      [&] {
        for (const auto& install : installs)
          server.RateLimit().Charge("install " + install.first, NowMs(), install.second);
      });
  // Undone: the reply says why.
  return written == CScoreDatabase::WRITE_DONE || written == CScoreDatabase::WRITE_UNDONE
             ? reply
             : ScoreServer_NotWritten(written);
}

// The secret of this database's install masks (made with the database).
std::string MaskSecret(sqlite3* db) {
  std::string secret;
  sqlite3_stmt* stmt = nullptr;
  const char* sql = "SELECT value FROM secrets WHERE name = 'install-mask'";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    secret = ColumnBytes(stmt, 0);
  sqlite3_finalize(stmt);
  return secret;
}

// What the boards show of an install: a game is bound to the install that
// posted it first, so the install's own id is what proves a post is the
// owner's and is never shown. The same install always shows the same mask.
std::string MaskInstall(const std::string& secret, const std::string& install) {
  if (install.empty()) return "";
  uint64_t hash = 14695981039346656037ULL;
  for (const std::string& part : {secret, install})
    for (unsigned char c : part) hash = (hash ^ c) * 1099511628211ULL;
  char text[24];
  snprintf(text, sizeof(text), "x%016llx", (unsigned long long)hash);
  return text;
}

CScoreReply GetScores(const CScoreRequest& request, CScoreDatabase& database, CScoreServer& server,
                      const std::string& game, const std::string& board) {
  int64_t first = 0, last = 0;
  const std::string* start = request.form.Get("start");
  const std::string* end = request.form.Get("end");
  if (!start || !end || !ParseNumber(*start, 1, INT_MAX, &first) || !ParseNumber(*end, first, INT_MAX, &last) ||
      last - first >= MAX_RANGE)
    return Refuse("range");
  for (const auto& field : request.form.Fields())
    if (!IsHeaderField(field.first) && field.first != "start" && field.first != "end") return Refuse("field");
  // A well-formed read counts against its client, answered or not.
  if (!server.AllowRead(request)) return Refuse(429, "busy");
  int64_t since = IsDaily(board) ? (int64_t)time(nullptr) - kDaySeconds : INT64_MIN;
  return database.Read([&](sqlite3* db) {
    if (!db) return Refuse("store");
    const std::string secret = MaskSecret(db);
    std::string sql =
        "SELECT name, completiontime, workersemployed, materialsused, gameguid, installguid, progstart, gamestart,"
        " gameend, demo FROM scores INDEXED BY scores_order WHERE game = ? AND board = ? AND received >= ?";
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
      body += "&installguid" + k + MaskInstall(secret, ColumnBytes(stmt, 5));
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

CScoreReply Answer(const CScoreRequest& request, CScoreDatabase& database, CScoreServer& server) {
  const CScoreForm& form = request.form;
  const std::string* action = form.Get("action");
  const std::string* game = form.Get("game");
  const std::string* board = form.Get("board");
  if (!action) return Refuse("action");
  // One game has boards here: the game id names nothing else.
  if (!game || *game != kGame) return Refuse("game");
  if (!board || !IsBoardName(*board)) return Refuse("board");
  for (const char* name : {"version", "region", "language"}) {
    const std::string* value = form.Get(name);
    if (!value || value->empty() || value->size() > MAX_HEADER) return Refuse(name);
  }
  for (const char* name : {"partnerid", "channelid"}) {
    const std::string* value = form.Get(name);
    if (value && value->size() > MAX_HEADER) return Refuse(name);
  }
  if (*action == "addscores") return AddScores(request, database, server, *game, *board);
  if (*action == "getscores") return GetScores(request, database, server, *game, *board);
  return Refuse("action");
}

}  // namespace

bool LeaderBoard_CreateTables(sqlite3* db, std::string* error) { return CScoreBoardRows::CreateTables(db, error); }

std::string LeaderBoard_MaskInstall(sqlite3* db, const std::string& install) {
  // Without the store, nothing of the id is shown.
  return db ? MaskInstall(MaskSecret(db), install) : std::string();
}

void LeaderBoard_AddRoute(CScoreServer& server) {
  CScoreServer* pServer = &server;
  server.AddRoute(LEADERBOARD_PATH, [pServer](const CScoreRequest& request, CScoreDatabase& database) {
    return Answer(request, database, *pServer);
  });
}
