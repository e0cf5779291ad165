// Servers for the network tests, all on 127.0.0.1 and a free port.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// What the test server saw of the last request.
struct Seen {
  // A header the request lacked is stored as an empty string.
  std::string sMethod, sTarget, sHost, sContentType, sExpect, sBody;
};

// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread.
class TestServer {
 public:
  // Registers handlers for every POST and GET path, binds a free loopback port and listens on its
  // own thread; the constructor waits until the server runs so a test can connect at once.
  TestServer() {
    // Handlers run on the server's threads while tests call Last, so the request is stored under
    // m_lock.
    auto record = [this](const httplib::Request& req) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_seen = {req.method, req.target, req.get_header_value("Host"), req.get_header_value("Content-Type"),
                req.get_header_value("Expect"), req.body};
    };
    // POST replies, checked in this order: a body set through Answer, a 500 for /broken, a
    // redirect to /landed for /moved, a redirect of the asked target and status for /redirect, 503
    // bytes for /ok, 10000 bytes for /big, and otherwise the body echoed after "reply to ".
    m_server.Post(".*", [=](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::string canned;
      if (Canned(req.path, &canned)) {
        res.set_content(canned, "text/plain");
      } else if (req.path == "/broken") {
        res.status = 500;
        res.set_content("server broke", "text/plain");
      } else if (req.path == "/moved") {
        res.set_redirect("/landed");
      } else if (req.path == "/redirect") {
        // "/redirect?to=URL&code=N": moved to URL with status N.
        res.set_redirect(req.get_param_value("to"), std::stoi(req.get_param_value("code")));
      } else if (req.path == "/ok") {
        res.set_content("oK " + std::string(500, 'x'), "text/plain");
      } else if (req.path == "/big") {
        res.set_content(std::string(10000, 'x'), "text/plain");
      } else {
        res.set_content("reply to " + req.body, "text/plain");
      }
    });
    m_server.Get(".*", [=](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (req.path == "/missing") {
        res.status = 404;
        res.set_content("no such page", "text/plain");
        return;
      }
      res.set_content("got " + req.path, "text/plain");
    });
    // The port the system picked is kept for Address.
    m_nPort = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop ends listen_after_bind so the thread can be joined.
  ~TestServer() {
    m_server.stop();
    m_thread.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }
  Seen Last() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_seen;
  }
  // Every later post to path is answered with body.
  void Answer(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_canned[path] = body;
  }

 private:
  httplib::Server m_server;
  std::thread m_thread;
  int m_nPort = 0;
  // Reads the canned body under the same lock that Answer takes.
  bool Canned(const std::string& path, std::string* body) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_canned.find(path);
    if (it == m_canned.end()) return false;
    *body = it->second;
    return true;
  }

  std::mutex m_lock;
  Seen m_seen;
  std::map<std::string, std::string> m_canned;
};

// A socket that accepts connections and never answers; it notes when each
// connection came.
class SilentServer {
 public:
  // Binding port 0 on loopback lets the system pick a free port, which getsockname reads back; the
  // backlog of 16 holds connections until Accept runs.
  SilentServer() {
    m_nFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_nFd, (sockaddr*)&addr, sizeof(addr));
    listen(m_nFd, 16);
    socklen_t len = sizeof(addr);
    getsockname(m_nFd, (sockaddr*)&addr, &len);
    m_nPort = ntohs(addr.sin_port);
  }
  // The accept thread is stopped before any socket is closed, so it never polls a closed
  // descriptor.
  ~SilentServer() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    // Accepted connections stay open until here, so clients see a connection that never answers.
    for (int fd : m_accepted) close(fd);
    close(m_nFd);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }
  // Starts taking connections (without this they wait in the backlog).
  void Accept() {
    m_thread = std::thread([this] {
      while (!m_bStop) {
        pollfd fd = {m_nFd, POLLIN, 0};
        // The 20 ms poll timeout lets the loop notice m_bStop soon after it is set.
        if (poll(&fd, 1, 20) <= 0) continue;
        int client = accept(m_nFd, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard<std::mutex> guard(m_lock);
        m_accepted.push_back(client);
        m_times.push_back(std::chrono::steady_clock::now());
      }
    });
  }
  // Returns a copy taken under the lock, so the caller can read it while the accept thread keeps
  // adding times.
  std::vector<std::chrono::steady_clock::time_point> Times() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_times;
  }

 private:
  int m_nFd;
  int m_nPort;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
  std::mutex m_lock;
  std::vector<int> m_accepted;
  std::vector<std::chrono::steady_clock::time_point> m_times;
};

// A port on which nothing listens.
inline std::string ClosedAddress() {
  // The listening socket closes when probe goes out of scope, leaving its port with no listener.
  SilentServer probe;
  return probe.Address();
}

}  // namespace nettest
