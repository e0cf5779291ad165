/*
 * Registers two routes on a CScoreServer: the tell-a-friend route dispatches on the form's
 * "action" to a check that answers the configured mail host, or to a form whose sender, game
 * fields and up to four recipients are validated and stored as one row. The e-mail capture route
 * parses the raw body itself and stores one address. Both storing paths validate first, then ask
 * AllowPost, then write inside database.Write through StoreRow, which creates the table, inserts
 * with the receive time and trims old rows. Every refusal answers "retval=error&reason=" plus a
 * fixed word.
 */
#include "tools/scoreserver/TellFriendRoute.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tools/scoreserver/LeaderBoard.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

// MAX_FIELD bounds the version, MAX_EMAIL bounds what IsEmail accepts, MAX_HOST truncates the
// stored host, and NUM_FRIENDS is how many numbered toemail fields are looked at.
enum { MAX_FIELD = 255, MAX_EMAIL = 255, MAX_HOST = 255, NUM_FRIENDS = 4 };

// Every caller passes a literal reason word, so no user text reaches the reply body.
CScoreReply Refuse(int status, const std::string& reason) {
  CScoreReply reply;
  reply.nStatus = status;
  reply.sBody = "retval=error&reason=" + reason;
  return reply;
}

// A decoded value of 1..max printable characters.
bool GetText(const CScoreForm& form, const char* name, size_t max, std::string* value) {
  // A missing field, an empty value and an over-long one fail alike; a space is accepted, but
  // control characters, DEL and every non-ASCII byte are refused.
  if (!form.GetDecoded(name, value) || value->empty() || value->size() > max) return false;
  for (unsigned char c : *value)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// What the game itself accepts as an address: more than 5 characters, an
// "@" and a ".", no comma and no blank.
bool IsEmail(const std::string& text) {
  if (text.size() <= 5 || text.size() > MAX_EMAIL) return false;
  if (text.find('@') == std::string::npos || text.find('.') == std::string::npos) return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c > 0x7E || c == ',') return false;
  return true;
}

// The fields every tell-a-friend request carries about the game.
struct GameInfo {
  std::string sVersion, sGuid, sLanguage, sRegion;
};

// The checks short-circuit, so after the first failure the later fields stay unfilled; the install
// id, language and region are bounded to 63 characters.
bool GetGameInfo(const CScoreForm& form, GameInfo* info) {
  return GetText(form, "version", MAX_FIELD, &info->sVersion) && GetText(form, "installguid", 63, &info->sGuid) &&
         GetText(form, "language", 63, &info->sLanguage) && GetText(form, "region", 63, &info->sRegion);
}

// Stores one row of table (the latest keep are kept).
bool StoreRow(sqlite3* db, const char* table, const char* create, const char* insert,
              const std::vector<std::string>& texts, int keep) {
  // The CREATE runs on every store, so the first store creates the table; on failure here or at
  // prepare, nothing is inserted.
  if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, insert, -1, &statement, nullptr) != SQLITE_OK) return false;
  // Parameter 1 is the receive time in seconds; texts fill parameters 2 onward in order, so they
  // must match the insert's columns after "received". SQLITE_TRANSIENT makes SQLite copy each
  // string before the temporaries go away.
  sqlite3_bind_int64(statement, 1, (sqlite3_int64)time(nullptr));
  for (size_t i = 0; i < texts.size(); ++i)
    sqlite3_bind_text(statement, (int)i + 2, texts[i].c_str(), -1, SQLITE_TRANSIENT);
  bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  // Old rows are trimmed to keep only when the insert succeeded.
  return ok && ScoreDatabase_KeepLatest(db, table, keep);
}

// Status 429 answers a post that AllowPost declines.
CScoreReply Busy() { return Refuse(429, "busy"); }

// The check validates the game fields only; it stores nothing and consults no rate limit.
CScoreReply Check(const CScoreRequest& request, const std::string& sMailHost) {
  GameInfo info;
  if (!GetGameInfo(request.form, &info)) return Refuse(400, "fields");
  // The server name starts at the 28th character of the reply.
  CScoreReply reply;
  reply.sBody = "retval=ok&check=ok&mailsrv=" + sMailHost;
  return reply;
}

CScoreReply TellFriend(const CScoreRequest& request, CScoreDatabase& database, CScoreServer& server) {
  const CScoreForm& form = request.form;
  GameInfo info;
  std::string game, name, from;
  if (!GetText(form, "game", 16, &game) || game != "gwd2") return Refuse(400, "game");
  // The sender address needs only an "@", a looser test than IsEmail applies to captured
  // addresses.
  if (!GetText(form, "name", 62, &name) || !GetText(form, "fromemail", 62, &from) ||
      from.find('@') == std::string::npos || !GetGameInfo(form, &info))
    return Refuse(400, "fields");
  std::string friends;
  int nSent = 0;
  // Each of toemail1..toemail4 is optional. An absent field is skipped, a present but invalid one
  // refuses the whole form, and one without "@" is dropped. Example: toemail1 "a@b" and toemail3
  // "bob" give friends "a@b" and nSent 1.
  for (int i = 1; i <= NUM_FRIENDS; ++i) {
    std::string key = "toemail" + std::to_string(i), to;
    if (!form.Get(key)) continue;
    if (!GetText(form, key.c_str(), 62, &to)) return Refuse(400, "fields");
    // Only what looks like an address is written to; the rest is dropped.
    if (to.find('@') == std::string::npos) continue;
    // Kept recipients are joined with single spaces into one column.
    if (!friends.empty()) friends += ' ';
    friends += to;
    nSent++;
  }
  // Malformed forms are answered before AllowPost is consulted.
  if (!nSent) return Refuse(400, "recipients");
  if (!server.AllowPost(request)) return Busy();
  // The form comes in the clear, so the install id it carries is kept only
  // as the boards show it.
  const CScoreDatabase::WriteResult written = database.Write([&](sqlite3* db) {
    // The host is cut to MAX_HOST characters, the install id is passed through
    // LeaderBoard_MaskInstall, and nKeepSideRows sets how many rows survive.
    return StoreRow(db, "tellfriend",
                    "CREATE TABLE IF NOT EXISTS tellfriend (id INTEGER PRIMARY KEY, received INTEGER NOT NULL,"
                    " host TEXT, name TEXT, fromemail TEXT, toemails TEXT, version TEXT, installguid TEXT,"
                    " language TEXT, region TEXT)",
                    "INSERT INTO tellfriend (received, host, name, fromemail, toemails, version, installguid,"
                    " language, region) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {request.sHost.substr(0, MAX_HOST), name, from, friends, info.sVersion,
                     LeaderBoard_MaskInstall(db, info.sGuid), info.sLanguage, info.sRegion},
                    server.GetOptions().nKeepSideRows);
  });
  // Any result other than WRITE_DONE is turned into a reply by ScoreServer_NotWritten.
  if (written != CScoreDatabase::WRITE_DONE) return ScoreServer_NotWritten(written);
  // The count starts at the 20th character of the reply.
  CScoreReply reply;
  reply.sBody = "retval=ok&mailsent=" + std::to_string(nSent);
  // Only the success paths of the two storing routes set bKept.
  reply.bKept = true;
  return reply;
}

// This route gets the raw body, so it strips trailing NUL bytes and parses the form itself.
CScoreReply EmailCapture(const CScoreRequest& request, CScoreDatabase& database, CScoreServer& server) {
  // A plain post carries the body's terminating NUL.
  std::string body = request.sBody;
  while (!body.empty() && body.back() == '\0') body.pop_back();
  CScoreForm form;
  std::string error, email;
  if (!form.Parse(body, &error)) return Refuse(400, "form");
  // The action is compared undecoded, exactly as sent.
  const std::string* action = form.Get("action");
  if (!action || *action != "email") return Refuse(400, "action");
  if (!form.GetDecoded("email", &email) || !IsEmail(email)) return Refuse(400, "email");
  if (!server.AllowPost(request)) return Busy();
  const CScoreDatabase::WriteResult written = database.Write([&](sqlite3* db) {
    return StoreRow(db, "emails",
                    "CREATE TABLE IF NOT EXISTS emails (id INTEGER PRIMARY KEY, received INTEGER NOT NULL,"
                    " host TEXT, email TEXT NOT NULL, coding TEXT)",
                    "INSERT INTO emails (received, host, email, coding) VALUES (?, ?, ?, ?)",
                    {request.sHost.substr(0, MAX_HOST), email, std::to_string(request.nCoding)},
                    server.GetOptions().nKeepSideRows);
  });
  if (written != CScoreDatabase::WRITE_DONE) return ScoreServer_NotWritten(written);
  CScoreReply reply;
  reply.sBody = "retval=ok";
  reply.bKept = true;
  return reply;
}

}  // namespace

void TellFriend_AddRoutes(CScoreServer& server) {
  // Both lambdas keep this pointer, so the server must outlive its routes.
  CScoreServer* pServer = &server;
  server.AddRoute(TELLFRIEND_PATH, [pServer](const CScoreRequest& request, CScoreDatabase& database) {
    const std::string* action = request.form.Get("action");
    // The action is matched undecoded; a missing or any other value answers 400 "action".
    if (action && *action == "check") return Check(request, pServer->GetTellFriendHost());
    if (action && *action == "tellfriend") return TellFriend(request, database, *pServer);
    return Refuse(400, "action");
  });
  server.AddRawRoute(EMAILCAPTURE_PATH, [pServer](const CScoreRequest& request, CScoreDatabase& database) {
    return EmailCapture(request, database, *pServer);
  });
}
