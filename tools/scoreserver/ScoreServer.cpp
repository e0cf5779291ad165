#include "tools/scoreserver/ScoreServer.h"

#include <httplib.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/std/ZepHTTPEscape.h"
#include "tools/scoreserver/DataCollectorRoute.h"
#include "tools/scoreserver/LeaderBoard.h"
#include "tools/scoreserver/ScoreConnections.h"
#include "tools/scoreserver/TellFriendRoute.h"

namespace {

const char kPrefixText[] = "action=decrypt&type=zepenc1&key=0&data=";
const char kPrefixSimpBin[] = "action=decrypt&type=simpbin&key=0&data=";

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

bool IsNameChar(unsigned char c) { return isalnum(c) || c == '_' || c == '.' || c == '-' || c == '[' || c == ']'; }

// Game bodies escape everything above 0x7E, so a field holds printable ASCII.
bool IsValueChar(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Whether the request this worker is answering has had its log line: the
// HTTP library calls the error handler for every reply of 400 and above,
// refusals of our routes (already logged) among them.
thread_local bool t_bLogged = false;

// A whole request, already read, as the HTTP library's stream: it reads the
// request's bytes and collects the reply's.
class CRequestStream : public httplib::Stream {
 public:
  CRequestStream(const std::string& request, const std::string& address, int port, std::string* reply)
      : m_request(request), m_address(address), m_nPort(port), m_pReply(reply) {}
  bool is_readable() const override { return m_nRead < m_request.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, m_request.size() - m_nRead);
    memcpy(ptr, m_request.data() + m_nRead, n);
    m_nRead += n;
    return (ssize_t)n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    m_pReply->append(ptr, size);
    return (ssize_t)size;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = m_address;
    port = m_nPort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "";
    port = 0;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

 private:
  const std::string& m_request;
  const std::string& m_address;
  int m_nPort;
  std::string* m_pReply;
  size_t m_nRead = 0;
};

// The form as it is kept: an install's id (the tell-a-friend form's, a
// score entry's) only as the boards show it.
std::string KeptForm(sqlite3* db, const CScoreForm& form) {
  std::string kept;
  for (const auto& field : form.Fields()) {
    std::string value = field.second;
    if (field.first == "installguid" || field.first.compare(0, 12, "installguid[") == 0) {
      std::string install;
      if (!form.GetDecoded(field.first, &install)) install = field.second;
      value = LeaderBoard_MaskInstall(db, install);
    }
    if (!kept.empty()) kept += '&';
    kept += field.first + "=" + value;
  }
  return kept;
}

// Tests hold the start before one of its steps ("database", "bind", "log",
// "serve") to send the server a signal there:
// GABLEWOOD2_TEST_SCORESERVER_HOLD=STEP:FILE makes FILE at that step and
// waits until it is removed.
void HoldForTests(const char* step) {
  const char* hold = getenv("GABLEWOOD2_TEST_SCORESERVER_HOLD");
  const char* colon = hold ? strchr(hold, ':') : nullptr;
  if (!colon || strlen(step) != (size_t)(colon - hold) || strncmp(hold, step, strlen(step)) != 0) return;
  const int fd = open(colon + 1, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  close(fd);
  while (access(colon + 1, F_OK) == 0) usleep(5000);
}

}  // namespace

// The HTTP library's server with its sockets handed to our connections: the
// library accepts them and, given a whole request, parses, routes and
// writes the reply; it never waits on a client.
class CScoreHttp : public httplib::Server {
 public:
  explicit CScoreHttp(CScoreConnections* connections) : m_pConnections(connections) {}
  // The library listens with a backlog of five, so a burst of clients has
  // its connections dropped and retried seconds later: a longer one.
  void LengthenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
  // Closes the listening socket at any instant: the library's own stop does
  // nothing before it serves, and a server stopped then would serve on.
  // Serving then ends at once, or never begins.
  void StopListening() {
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock == INVALID_SOCKET) return;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  }
  std::string Answer(const std::string& request, const std::string& address, int port) {
    std::string reply;
    CRequestStream stream(request, address, port, &reply);
    bool closed = false;
    t_bLogged = false;
    process_request(stream, true, closed, nullptr);
    return reply;
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    m_pConnections->Add(sock);
    return true;
  }
  CScoreConnections* m_pConnections;
};

CScoreReply ScoreServer_NotWritten(CScoreDatabase::WriteResult result) {
  CScoreReply reply;
  const bool bBusy = result == CScoreDatabase::WRITE_BUSY;
  reply.nStatus = bBusy ? 503 : 500;
  reply.sBody = bBusy ? "retval=error&reason=busy" : "retval=error&reason=store";
  return reply;
}

std::string ScoreServer_LogSafe(const std::string& text, size_t maxLength) {
  std::string safe;
  for (unsigned char c : text) {
    if (safe.size() >= maxLength) {
      safe += "...";
      break;
    }
    safe += (c >= 0x20 && c < 0x7F) ? (char)c : '?';
  }
  return safe;
}

bool CScoreForm::Parse(const std::string& body, std::string* error) {
  m_fields.clear();
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    m_fields.clear();
    return false;
  };
  if (body.empty()) return fail("empty form");
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    size_t eq = pair.find('=');
    if (eq == std::string::npos) return fail("field without '='");
    std::string name = pair.substr(0, eq), value = pair.substr(eq + 1);
    if (name.empty() || name.size() > MAX_NAME) return fail("bad field name");
    for (unsigned char c : name)
      if (!IsNameChar(c)) return fail("bad field name");
    if (value.size() > MAX_VALUE) return fail("field too long");
    for (unsigned char c : value)
      if (!IsValueChar(c)) return fail("bad character in field");
    if (Get(name)) return fail("repeated field");
    if (m_fields.size() >= MAX_FIELDS) return fail("too many fields");
    m_fields.emplace_back(name, value);
    start = end + 1;
  }
  return true;
}

const std::string* CScoreForm::Get(const std::string& name) const {
  for (const auto& field : m_fields)
    if (field.first == name) return &field.second;
  return nullptr;
}

bool CScoreForm::GetDecoded(const std::string& name, std::string* value) const {
  const std::string* raw = Get(name);
  if (!raw) return false;
  std::vector<char> out(raw->size() + 1);
  if (!ZepDecodeSpecialHTTPChars(raw->c_str(), out.data(), out.size())) return false;
  *value = out.data();
  return true;
}

bool CScoreServer::DecipherBody(const std::string& body, std::string* plain, int* coding) {
  *coding = SCORE_BODY_PLAIN;
  if (StartsWith(body, kPrefixText)) {
    *coding = SCORE_BODY_TEXT;
    std::vector<char> out(body.size() / 2 + 8);
    if (!zepDecryptFromHTTPString(body.c_str(), out.data(), (int)out.size(), 0)) return false;
    *plain = out.data();
  } else if (StartsWith(body, kPrefixSimpBin)) {
    *coding = SCORE_BODY_SIMPBIN;
    size_t prefix = strlen(kPrefixSimpBin);
    if (body.size() <= prefix) return false;
    std::vector<unsigned char> out(body.size());
    if (!zepDecryptSimpleBinaryFromHTTPString((const unsigned char*)body.data(), out.data(), (int)body.size(), 0))
      return false;
    plain->assign((const char*)out.data(), body.size() - prefix);
  } else if (StartsWith(body, "action=decrypt")) {
    return false;  // a coding or key we do not know
  } else {
    *plain = body;
  }
  // Text bodies are sent with their terminator.
  while (!plain->empty() && plain->back() == 0) plain->pop_back();
  return true;
}

std::string CScoreServer::EncipherReply(const std::string& text, int coding) {
  if (coding == SCORE_BODY_TEXT) {
    std::vector<char> out(2 * text.size() + 64);
    if (zepEncryptToHTTPString(text.c_str(), out.data(), (int)out.size(), 0)) return out.data();
  } else if (coding == SCORE_BODY_SIMPBIN && !text.empty()) {
    std::vector<unsigned char> out(text.size() + 64);
    int n = zepEncryptSimpleBinaryToHTTPString((const unsigned char*)text.data(), out.data(), (int)text.size(), 0);
    if (n > 0) return std::string((const char*)out.data(), (size_t)n);
  }
  return text;
}

CScoreServer::CScoreServer() : m_pConnections(new CScoreConnections), m_nPort(0) {
  m_pServer.reset(new CScoreHttp(m_pConnections.get()));
  AddStandardRoutes();
}

CScoreServer::~CScoreServer() {
  m_pConnections->Stop();
  m_db.Close();
}

void CScoreServer::AddRoute(const std::string& path, ScoreRouteHandler handler) {
  std::lock_guard<std::mutex> guard(m_routesLock);
  m_routes[path] = std::move(handler);
  m_rawRoutes.erase(path);
}

void CScoreServer::AddRawRoute(const std::string& path, ScoreRouteHandler handler) {
  AddRoute(path, std::move(handler));
  std::lock_guard<std::mutex> guard(m_routesLock);
  m_rawRoutes.insert(path);
}

void CScoreServer::AddStandardRoutes() {
  // Shows what the server understood of a request: its fields after
  // deciphering. Lets a person check that the game reaches the server.
  AddRoute("/echo", [this](const CScoreRequest& request, CScoreDatabase&) {
    CScoreReply reply;
    if (!AllowPost(request)) {
      reply.nStatus = 429;
      reply.sBody = "retval=error&reason=busy";
      return reply;
    }
    reply.sBody = "retval=ok&echo=" + request.sBody;
    return reply;
  });
  DataCollector_AddRoute(*this);
  LeaderBoard_AddRoute(*this);
  TellFriend_AddRoutes(*this);
}

void CScoreServer::LogRequest(const std::string& address, const std::string& method, int status,
                              const std::string& line) {
  // Repeats are summed up by the method (one the routes know, or any
  // other) and the status.
  const std::string kind = (method == "GET" || method == "HEAD" || method == "POST" ? method : std::string("other")) +
                           " " + std::to_string(status);
  m_log.Request(CScoreRateLimit::ClientOf(address, m_options.bLoopbackApart), kind, line);
}

CScoreReply CScoreServer::Dispatch(const std::string& path, const std::string& host, const std::string& address,
                                   const std::string& body, int* coding, std::string* action) {
  CScoreReply reply;
  ScoreRouteHandler handler;
  bool raw = false;
  {
    std::lock_guard<std::mutex> guard(m_routesLock);
    auto it = m_routes.find(path);
    if (it != m_routes.end()) handler = it->second;
    raw = m_rawRoutes.count(path) > 0;
  }
  if (!handler) {
    reply.nStatus = 404;
    reply.sBody = "retval=error&reason=unknown";
    return reply;
  }
  CScoreRequest request;
  request.sPath = path;
  request.sHost = host;
  request.sAddress = address;
  std::string error;
  if (!DecipherBody(body, &request.sBody, coding)) {
    reply.nStatus = 400;
    reply.sBody = "retval=error&reason=cipher";
    *coding = SCORE_BODY_PLAIN;
    return reply;
  }
  request.nCoding = *coding;
  if (!raw) {
    if (!request.form.Parse(request.sBody, &error)) {
      reply.nStatus = 400;
      reply.sBody = "retval=error&reason=form";
      return reply;
    }
    if (const std::string* name = request.form.Get("action")) *action = *name;
  }
  reply = handler(request, m_db);
  // Only what was taken is kept, once, and only its start.
  if (reply.nStatus == 200 && !reply.bKept && StartsWith(reply.sBody, "retval=ok")) {
    const std::string kept = raw ? request.sBody : m_db.Read([&](sqlite3* db) { return KeptForm(db, request.form); });
    m_db.RecordForm(path, request.nCoding, kept.substr(0, MAX_KEPT_FORM), m_options.nKeepRows);
  }
  return reply;
}

bool CScoreServer::Allow(const std::string& what, const CScoreRequest& request, int limit) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  return m_rateLimit.Allow(what + " " + CScoreRateLimit::ClientOf(request.sAddress, m_options.bLoopbackApart), limit,
                           now);
}

bool CScoreServer::AllowPost(const CScoreRequest& request) {
  return Allow(request.sPath, request, m_options.nPostsPerAddress);
}

bool CScoreServer::AllowRead(const CScoreRequest& request) {
  return Allow("read " + request.sPath, request, m_options.nReadsPerAddress);
}

bool CScoreServer::OpenLog(std::string* error) {
  CScoreLog::Limits logLimits;
  logLimits.nRotateBytes = m_options.nLogBytes;
  if (!m_options.sLogFile.empty()) return m_log.Open(m_options.sLogFile, logLimits, error);
  m_log.UseStream(m_options.pLog, logLimits);
  return true;
}

bool CScoreServer::Start(const Options& options, std::string* error) {
  m_options = options;
  m_sTellFriendHost = options.sTellFriendHost;
  if (options.nPort < 0 || options.nPort > 65535) {
    if (error) *error = "bad port";
    return false;
  }
  // A stop between the steps: what was taken is let go.
  auto stopped = [&] {
    if (!m_bStopping) return false;
    if (error) *error = "stopped before it served";
    LetGo();
    return true;
  };
  HoldForTests("database");
  if (stopped()) return false;
  // Tests make a write wait longer for a database another program holds
  // (GABLEWOOD2_TEST_SCORESERVER_BUSY_MS), to see everything else go on
  // meanwhile.
  if (const char* wait = getenv("GABLEWOOD2_TEST_SCORESERVER_BUSY_MS")) m_db.SetBusyWait(atoi(wait));
  if (!m_db.Open(options.sDatabase, error)) return false;
  httplib::Server& server = *m_pServer;
  server.set_payload_max_length(MAX_BODY);
  // The library would share the port with any other server that asks
  // (SO_REUSEPORT), splitting the clients between them: only the address's
  // reuse after a restart is allowed, so a second server on a port fails.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  CScoreConnections::Limits limits;
  limits.nMaxBody = MAX_BODY;
  limits.nMaxOpen = (size_t)options.nConnections;
  limits.nMaxPerClient = (size_t)options.nConnectionsPerClient;
  limits.bLoopbackApart = options.bLoopbackApart;
  auto answer = [this](const std::string& request, const std::string& address, int port) {
    return m_pServer->Answer(request, address, port);
  };
  auto refused = [this](const CScoreConnections::Refusal& r) {
    LogRequest(r.sAddress, r.sMethod, r.nStatus,
               "host=" + ScoreServer_LogSafe(r.sHost) + " " + ScoreServer_LogSafe(r.sMethod, 10) + " " +
                   ScoreServer_LogSafe(r.sTarget) + " " + std::to_string(r.nStatus));
  };
  if (!m_pConnections->Start(limits, answer, refused)) {
    if (error) *error = "cannot wait on connections";
    LetGo();
    return false;
  }

  auto answerHealth = [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content("ok", "text/plain");
    LogRequest(req.remote_addr, req.method, 200,
               "host=" + ScoreServer_LogSafe(req.get_header_value("Host")) + " " + req.method + " " +
                   ScoreServer_LogSafe(req.path) + " 200");
  };
  server.Get("/health", answerHealth);
  // A page for the game's more-games link, so its internet check has
  // something to fetch.
  server.Get("/moregames", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<html><body><h1>More games</h1></body></html>", "text/html");
    LogRequest(req.remote_addr, req.method, 200,
               "host=" + ScoreServer_LogSafe(req.get_header_value("Host")) + " GET /moregames 200");
  });

  // The body is read by the route itself, up to our own limit (the
  // library's form reading stops far below it).
  server.Post(".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string host = req.get_header_value("Host");
    std::string content;
    const bool whole = read([&](const char* data, size_t n) {
      if (content.size() + n > MAX_BODY) return false;
      content.append(data, n);
      return true;
    });
    int coding = SCORE_BODY_PLAIN;
    std::string action;
    CScoreReply reply;
    if (whole) {
      reply = Dispatch(req.path, host, req.remote_addr, content, &coding, &action);
    } else {
      reply.nStatus = 413;
      reply.sBody = "retval=error&reason=size";
    }
    std::string body = reply.bPlain || reply.nStatus != 200 ? reply.sBody : EncipherReply(reply.sBody, coding);
    res.status = reply.nStatus;
    res.set_content(body, "text/plain");
    // Its row never waits for the database (see CScoreDatabase).
    m_db.LogRequest(host, req.path, action, reply.nStatus, m_options.nKeepRows);
    LogRequest(req.remote_addr, "POST", reply.nStatus,
               "host=" + ScoreServer_LogSafe(host) + " POST " + ScoreServer_LogSafe(req.path) +
                   " action=" + ScoreServer_LogSafe(action, 40) + " " + std::to_string(reply.nStatus));
    t_bLogged = true;
  });
  server.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (res.body.empty()) res.set_content("retval=error", "text/plain");
    if (t_bLogged) return;
    LogRequest(req.remote_addr, req.method, res.status,
               "host=" + ScoreServer_LogSafe(req.get_header_value("Host")) + " " + ScoreServer_LogSafe(req.method, 10) +
                   " " + ScoreServer_LogSafe(req.path) + " " + std::to_string(res.status));
  });

  HoldForTests("bind");
  if (stopped()) return false;
  errno = 0;
  if (options.nPort == 0) {
    m_nPort = server.bind_to_any_port(options.sBind);
  } else {
    m_nPort = server.bind_to_port(options.sBind, options.nPort) ? options.nPort : -1;
  }
  if (m_nPort <= 0) {
    const int why = errno;
    if (error)
      *error = "cannot listen on " + options.sBind + ":" + std::to_string(options.nPort) +
               (why == EADDRINUSE ? ": the port is taken (is another server running?)"
                : why             ? std::string(": ") + strerror(why)
                                  : std::string());
    LetGo();
    return false;
  }
  m_pServer->LengthenBacklog();
  // The log last: a server that found the port or the database held
  // has not touched it.
  HoldForTests("log");
  if (stopped()) return false;
  if (!OpenLog(error)) {
    LetGo();
    return false;
  }
  return !stopped();
}

void CScoreServer::LetGo() {
  m_pServer->StopListening();
  m_pConnections->Stop();
  m_db.Close();
}

bool CScoreServer::Run() {
  HoldForTests("serve");
  // Stopped before: the socket is closed, and serving ends at once.
  const bool ok = m_bStopping || m_pServer->listen_after_bind();
  m_pConnections->Stop();
  const size_t unwritten = m_db.Close();
  if (unwritten > 0)
    m_log.Note("scoreserver: " + std::to_string(unwritten) +
               " rows of the request log and the forms taken were not kept: another program held the database");
  // What is still counted is written before the stop is told.
  m_log.Flush(true);
  return ok;
}

void CScoreServer::Stop() {
  m_bStopping = true;
  m_pServer->StopListening();
}
