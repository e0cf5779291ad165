// HTTP spoken over a plain socket to a server on 127.0.0.1, for the tests
// that must send what no well-behaved client sends: requests cut short,
// bodies without end, sockets half closed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace rawhttp {

// A socket connected to 127.0.0.1 (from the loopback address from, when
// given), or -1.
inline int Connect(int port, const char* from = nullptr) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  if (fd >= 0 && from) {
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, from, &local.sin_addr) != 1 || bind(fd, (sockaddr*)&local, sizeof(local)) != 0) {
      close(fd);
      return -1;
    }
  }
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons((uint16_t)port);
  if (fd >= 0 && connect(fd, (sockaddr*)&addr, sizeof(addr)) != 0) {
    close(fd);
    fd = -1;
  }
  return fd;
}

// Sends everything; false when the connection fails on the way.
inline bool SendAll(int fd, const std::string& data) {
  for (size_t sent = 0; sent < data.size();) {
    ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += (size_t)n;
  }
  return true;
}

// What the server sends until it closes (or limitMs pass).
inline std::string ReadAll(int fd, int limitMs = 10000) {
  std::string reply;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    const int left =
        (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd p = {fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) break;
    char buffer[8192];
    ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    reply.append(buffer, (size_t)n);
  }
  return reply;
}

inline std::string PostText(const std::string& path, const std::string& body) {
  return "POST " + path +
         " HTTP/1.1\r\nHost: try1.srv1.scores.example\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One request on a connection of its own; the whole reply.
inline std::string Exchange(int port, const std::string& request, int limitMs = 10000, const char* from = nullptr) {
  int fd = Connect(port, from);
  if (fd < 0) return "";
  std::string reply = SendAll(fd, request) ? ReadAll(fd, limitMs) : "";
  close(fd);
  return reply;
}

// The status of a reply (0 when there is none) and its body.
inline int StatusOf(const std::string& reply) {
  return reply.compare(0, 9, "HTTP/1.1 ") == 0 ? atoi(reply.c_str() + 9) : 0;
}
inline std::string Body(const std::string& reply) {
  size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "" : reply.substr(at + 4);
}

// The same 16,000 bytes (header lines of 500, as many as the header limit
// allows) sent as a request's header, and as the body of another: the
// request with them in its header, the one with them as its body, and
// where that one's body starts.
struct PaddedRequests {
  std::string sHeader, sBody;
  size_t nBodyAt;
};
inline PaddedRequests Padded() {
  std::string pad;
  for (int i = 0; i < 32; i++) pad += "X-Pad-" + std::to_string(100 + i) + ": " + std::string(489, 'p') + "\r\n";
  PaddedRequests r;
  r.sHeader = "GET /health HTTP/1.1\r\nHost: a\r\n" + pad + "\r\n";
  r.sBody = "POST /nowhere HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(pad.size()) + "\r\n\r\n";
  r.nBodyAt = r.sBody.size();
  r.sBody += pad;
  return r;
}

// One client's flood: requests alternately for /health and for a path that
// is not there, sent by senders at once from the loopback address from;
// how many got their answer (200 and 404).
inline int Flood(int port, int nRequests, int nSenders, const char* from = nullptr) {
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < nSenders; s++)
    senders.emplace_back([&, s] {
      for (int i = s; i < nRequests; i += nSenders) {
        const std::string path = i % 2 ? "/health" : "/nowhere/" + std::to_string(i);
        const std::string reply = Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: flood\r\n\r\n", 5000, from);
        if (StatusOf(reply) == (i % 2 ? 200 : 404)) answered++;
      }
    });
  for (std::thread& t : senders) t.join();
  return answered.load();
}

}  // namespace rawhttp
