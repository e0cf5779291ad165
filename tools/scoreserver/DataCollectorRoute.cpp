/*
 * Registers a raw route that takes data-group posts and keeps them in SQLite. A request is checked
 * for size first, then parsed by ParseGroup into known header fields plus the remaining typed
 * fields. Next the server's post limiter is asked, and only then is the group written inside the
 * database's Write callback by Store. Store creates the table when needed, inserts one row and
 * trims the table to the configured row count. Rejections reply with 413, 400 or 429 and a
 * "retval=error&reason=..." body.
 */
#include "tools/scoreserver/DataCollectorRoute.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tools/scoreserver/LeaderBoard.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

const char kPath[] = "/ZepDataCollectorServer/ZepDataCollectorServer";
const char* const kHeaders[] = {"_datagroupguid", "_appname", "_appguid", "_appversion", "_datagrouptype"};
// MAX_FIELDS includes the leading action field. MAX_TEXT limits each value, and MAX_HOST is the
// length the host is cut to.
enum { MAX_FIELDS = 256, MAX_TEXT = 4096, MAX_HOST = 255 };
// The largest group taken: the game sends none (its collector is never
// switched on), and what is kept stays small.
const size_t kMaxGroup = 16384;

// Names are 1 to 64 characters of letters, digits and '_'.
bool IsName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!isalnum(c) && c != '_') return false;
  return true;
}

// Allows only printable ASCII; an empty value passes. '=' may appear, since only the first two
// split a field.
bool IsText(const std::string& text) {
  if (text.size() > MAX_TEXT) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

struct Group {
  std::map<std::string, std::string> headers;
  std::string values;  // "type=name=value" joined by '&', as checked
};

// "action=datagroup" then "type=name=value" fields; the header fields
// (names starting with '_') only from the known set, each once.
bool ParseGroup(const std::string& body, Group* group, std::string* reason) {
  // Splitting continues while start is at most the body's size, so an empty body gives one empty
  // field. A trailing '&' gives a final empty field, so "action=datagroup&" ends up rejected as a
  // field without type and name.
  std::vector<std::string> fields;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    fields.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  if (fields.empty() || fields[0] != "action=datagroup") return *reason = "not a data group", false;
  if (fields.size() > MAX_FIELDS) return *reason = "too many fields", false;
  for (size_t i = 1; i < fields.size(); ++i) {
    const std::string& field = fields[i];
    // "1=score=42" gives type "1", name "score", value "42". "1=score" has no second '=' and is
    // rejected.
    size_t first = field.find('='), second = first == std::string::npos ? first : field.find('=', first + 1);
    if (second == std::string::npos) return *reason = "field without type and name", false;
    std::string type = field.substr(0, first), name = field.substr(first + 1, second - first - 1),
                value = field.substr(second + 1);
    if (type.empty() || type.size() > 3 || type.find_first_not_of("0123456789") != std::string::npos)
      return *reason = "bad type", false;
    if (!IsName(name) || !IsText(value)) return *reason = "bad field", false;
    if (name[0] == '_') {
      bool known = false;
      for (const char* header : kHeaders) known = known || name == header;
      // An unknown or repeated header field rejects the whole group.
      if (!known || group->headers.count(name)) return *reason = "bad header field", false;
      group->headers[name] = value;
    } else {
      if (!group->values.empty()) group->values += '&';
      // Non-header fields keep their original text, in the order they arrived.
      group->values += field;
    }
  }
  // The group id is the only header a group must carry.
  if (!group->headers.count("_datagroupguid")) return *reason = "no group id", false;
  return true;
}

// Returns true only when creating the table, inserting the row and trimming to keep rows all
// succeed.
bool Store(sqlite3* db, const std::string& host, const Group& group, int keep) {
  if (sqlite3_exec(db,
                   "CREATE TABLE IF NOT EXISTS datagroups ("
                   " id INTEGER PRIMARY KEY, received INTEGER NOT NULL, host TEXT NOT NULL,"
                   " groupguid TEXT NOT NULL, appname TEXT, appguid TEXT, appversion TEXT,"
                   " grouptype TEXT, vals TEXT NOT NULL)",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO datagroups (received, host, groupguid, appname, appguid, appversion,"
                         " grouptype, vals) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         -1, &statement, nullptr) != SQLITE_OK)
    return false;
  auto header = [&](const char* name) {
    auto it = group.headers.find(name);
    return it == group.headers.end() ? std::string() : it->second;
  };
  // The game's id of its install is kept only as the boards show it.
  const std::string app = LeaderBoard_MaskInstall(db, header("_appguid"));
  // The order matches parameters 2 to 8. A missing header is bound as an empty string, not NULL.
  std::string texts[] = {host.substr(0, MAX_HOST), header("_datagroupguid"), header("_appname"), app,
                         header("_appversion"),    header("_datagrouptype"), group.values};
  sqlite3_bind_int64(statement, 1, (sqlite3_int64)time(nullptr));
  for (int i = 0; i < 7; ++i) sqlite3_bind_text(statement, i + 2, texts[i].c_str(), -1, SQLITE_TRANSIENT);
  bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  // Trimming runs only after a successful insert.
  return ok && ScoreDatabase_KeepLatest(db, "datagroups", keep);
}

}  // namespace

void DataCollector_AddRoute(CScoreServer& server) {
  CScoreServer* pServer = &server;
  // The route keeps a pointer to the server, so the server must outlive every call of this route.
  server.AddRawRoute(kPath, [pServer](const CScoreRequest& request, CScoreDatabase& database) {
    CScoreReply reply;
    Group group;
    std::string reason;
    // The size is checked before any parsing, so no body over 16384 bytes is ever split.
    if (request.sBody.size() > kMaxGroup) {
      reply.nStatus = 413;
      reply.sBody = "retval=error&reason=size";
      return reply;
    }
    if (!ParseGroup(request.sBody, &group, &reason)) {
      reply.nStatus = 400;
      reply.sBody = "retval=error&reason=" + reason;
      return reply;
    }
    // Malformed posts have already been answered with 400 before the limiter is asked.
    if (!pServer->AllowPost(request)) {
      reply.nStatus = 429;
      reply.sBody = "retval=error&reason=busy";
      return reply;
    }
    const int keep = pServer->GetOptions().nKeepSideRows;
    const CScoreDatabase::WriteResult written =
        database.Write([&](sqlite3* db) { return Store(db, request.sHost, group, keep); });
    // Any outcome other than WRITE_DONE becomes the reply ScoreServer_NotWritten builds.
    if (written != CScoreDatabase::WRITE_DONE) return ScoreServer_NotWritten(written);
    reply.sBody = "retval=ok";
    reply.bKept = true;
    return reply;
  });
}
