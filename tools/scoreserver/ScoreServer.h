// The game's own score server: an HTTP server for every exchange the game
// makes, its records kept in SQLite. Requests are forms (name=value pairs
// joined by "&"); an enciphered body ("action=decrypt&type=...") is
// deciphered with the game's own cipher before it is routed, and the answer
// goes back in the same coding. Each endpoint is one route: a path and a
// handler, so new exchanges are added with AddRoute.
//
// Nothing a request carries is trusted: a request is read whole, within a
// deadline and a size limit, before it reaches the HTTP library (see
// ScoreConnections), every field name and value is checked before a handler
// sees it, and the Host header of every request is logged (with control
// characters blanked out). Only what a handler accepted is kept, and the
// logs in the database are kept to a bounded number of rows.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/scoreserver/ScoreDatabase.h"
#include "tools/scoreserver/ScoreLog.h"
#include "tools/scoreserver/ScoreRateLimit.h"

class CScoreHttp;
class CScoreConnections;

enum ScoreBodyCoding { SCORE_BODY_PLAIN = 0, SCORE_BODY_TEXT = 1, SCORE_BODY_SIMPBIN = 2 };

// The fields of a form, in the order they came, values as sent (still in the
// game's backslash escaping).
class CScoreForm {
 public:
  enum { MAX_FIELDS = 512, MAX_NAME = 64, MAX_VALUE = 4096 };

  // False (with a reason) for anything that is not a well-formed form.
  bool Parse(const std::string& body, std::string* error);
  const std::string* Get(const std::string& name) const;
  // The value with the backslash escapes undone; false when absent.
  bool GetDecoded(const std::string& name, std::string* value) const;
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return m_fields; }

 private:
  std::vector<std::pair<std::string, std::string>> m_fields;
};

struct CScoreRequest {
  std::string sPath;
  std::string sHost;
  std::string sAddress;  // the client's address
  std::string sBody;  // the plain body (deciphered when it came enciphered)
  int nCoding = SCORE_BODY_PLAIN;
  CScoreForm form;
};

struct CScoreReply {
  int nStatus = 200;
  std::string sBody;
  // Sends the body as it stands even to an enciphered request.
  bool bPlain = false;
  // The handler kept what it took in a table of its own: the form is not
  // kept a second time.
  bool bKept = false;
};

typedef std::function<CScoreReply(const CScoreRequest&, CScoreDatabase&)> ScoreRouteHandler;

class CScoreServer {
 public:
  enum { MAX_BODY = 65536 };
  // The longest form body kept in the forms table (longer ones are cut).
  enum { MAX_KEPT_FORM = 4096 };

  struct Options {
    std::string sBind = "127.0.0.1";
    int nPort = 8080;  // 0 picks a free port
    std::string sDatabase = "scoreserver.db";
    // The server name the tell-a-friend check hands the game for its form.
    std::string sTellFriendHost = "friends.localhost";
    // The log: the file named here (rotated at nLogBytes, see ScoreLog), or
    // else the stream pLog (null: none).
    std::string sLogFile;
    long nLogBytes = 1024 * 1024;
    FILE* pLog = stdout;
    // Posts to each route that stores (score posts, the echo, the forms
    // and the usage data) taken in a minute from one client (see
    // ScoreRateLimit), score reads answered to one client, and score
    // entries stored for one install; more are refused until the minute
    // has passed.
    int nPostsPerAddress = 240;
    int nReadsPerAddress = 600;
    int nPostsPerInstall = 60;
    // Connections open at once, of everyone and of one client.
    int nConnections = 512;
    int nConnectionsPerClient = 64;
    // Each loopback address counts as a client of its own (for tests that
    // play several clients on one machine).
    bool bLoopbackApart = false;
    // Rows kept of the request log and of the forms received.
    int nKeepRows = 20000;
    // Rows kept of the tell-a-friend forms, the e-mail addresses and the
    // usage data each.
    int nKeepSideRows = 2000;
    // Rows a leaderboard holds (its best ones).
    int nBoardRows = 10000;
  };

  CScoreServer();
  ~CScoreServer();

  // Opens the database, binds the socket and then opens the log, so that
  // a server that cannot serve leaves another's log alone; false with a
  // message (also when stopped meanwhile).
  bool Start(const Options& options, std::string* error);
  // Opens the log the options name (for a failure to start to be told
  // there: refused while another server writes it).
  bool OpenLog(std::string* error);
  int GetPort() const { return m_nPort; }
  // Serves until Stop; closes the database before it returns.
  bool Run();
  // Safe from any thread (and from a signal-waiting thread), at any
  // instant: a stop before or during Start makes Start fail and Run return
  // at once.
  void Stop();
  bool Stopping() const { return m_bStopping; }

  // path starts with "/"; a later route for the same path replaces it.
  void AddRoute(const std::string& path, ScoreRouteHandler handler);
  // A route whose body is not a plain form (repeated or nested names): the
  // handler gets the deciphered body with an empty form and checks it itself.
  void AddRawRoute(const std::string& path, ScoreRouteHandler handler);
  CScoreDatabase& Database() { return m_db; }
  CScoreLog& Log() { return m_log; }
  const std::string& GetTellFriendHost() const { return m_sTellFriendHost; }
  const Options& GetOptions() const { return m_options; }
  CScoreRateLimit& RateLimit() { return m_rateLimit; }
  // Counts a post to its route from its client; false when the client has
  // used up the minute's posts there.
  bool AllowPost(const CScoreRequest& request);
  // Counts a score read from its client; false when the client has used up
  // the minute's reads.
  bool AllowRead(const CScoreRequest& request);

  // Deciphers an "action=decrypt" body; a body without the prefix is
  // returned as it is (coding plain). False when it names a coding but does
  // not decipher.
  static bool DecipherBody(const std::string& body, std::string* plain, int* coding);
  static std::string EncipherReply(const std::string& text, int coding);

 private:
  void AddStandardRoutes();
  // Lets the socket, the connections and the database go (a start that
  // fails).
  void LetGo();
  CScoreReply Dispatch(const std::string& path, const std::string& host, const std::string& address,
                       const std::string& body, int* coding, std::string* action);
  // A request's line of the client at address.
  void LogRequest(const std::string& address, const std::string& method, int status, const std::string& line);
  bool Allow(const std::string& what, const CScoreRequest& request, int limit);

  std::unique_ptr<CScoreHttp> m_pServer;
  std::unique_ptr<CScoreConnections> m_pConnections;
  Options m_options;
  CScoreRateLimit m_rateLimit;
  std::map<std::string, ScoreRouteHandler> m_routes;
  std::set<std::string> m_rawRoutes;
  std::mutex m_routesLock;
  CScoreDatabase m_db;
  CScoreLog m_log;
  int m_nPort;
  std::atomic<bool> m_bStopping{false};
  std::string m_sTellFriendHost = "friends.localhost";
};

// The refusal of a write that was not made: 503 "busy" when another
// program held the database past the wait, else 500 "store".
CScoreReply ScoreServer_NotWritten(CScoreDatabase::WriteResult result);

// Blanks out control characters and cuts the text, for log lines.
std::string ScoreServer_LogSafe(const std::string& text, size_t maxLength = 200);
