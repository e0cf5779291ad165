/*
 * Runs every connection on one epoll thread and answers whole requests on a pool of workers. Add
 * hands an accepted socket to the loop through m_newFds and the eventfd. The loop reads the socket
 * through its request reader and queues each whole request under its client in m_work. A worker
 * takes it by turns, runs the handler and hands the reply back through m_replies and the eventfd.
 * The loop then writes the reply, shuts down its side, reads and drops what still comes for a
 * while, and closes. m_inLock guards what Add and the workers give the loop, m_workLock what the
 * loop gives the workers, and m_conns and m_perClient are touched only by the loop thread.
 */
#include "tools/scoreserver/ScoreConnections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/scoreserver/ScoreRateLimit.h"

namespace {

// A steady clock, so deadlines do not move when the wall clock is set.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What a client may still send after its reply before it is cut off.
const size_t kMaxLinger = 1 << 20;

// Reason phrases for the statuses Refuse sends; any other status reads "Error".
const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 431:
      return "Request Header Fields Too Large";
    default:
      return "Error";
  }
}

}  // namespace

// State goes READING, WORKING, WRITING, LINGERING, or straight from READING to WRITING for a
// refusal. nDeadline is reset at each step, nOut counts the bytes of out already sent, and
// nDiscarded counts the bytes dropped while lingering.
struct CScoreConnections::Conn {
  enum State { READING, WORKING, WRITING, LINGERING };
  uint64_t nId = 0;
  int fd = -1;
  std::string sAddress, sClient;
  int nPort = 0;
  State state = READING;
  bool bWatched = false;
  int64_t nStart = 0, nDeadline = 0;
  std::string in, out;
  size_t nOut = 0, nDiscarded = 0;
  // A placeholder; TakeNew replaces it with one built on the real limits before the first read.
  CScoreRequestReader reader{0, 0};
};

CScoreConnections::CScoreConnections() = default;

CScoreConnections::~CScoreConnections() { Stop(); }

// False when already started or when epoll or the eventfd cannot be made. The eventfd is
// registered with id 0, which no connection gets because ids start at 1, so Loop can tell a wake
// from a socket.
bool CScoreConnections::Start(const Limits& limits, Handler handler, RefusalLog log) {
  if (m_bStarted) return false;
  m_limits = limits;
  m_handler = std::move(handler);
  m_log = std::move(log);
  m_nEpoll = epoll_create1(EPOLL_CLOEXEC);
  m_nWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_nEpoll < 0 || m_nWake < 0) {
    if (m_nEpoll >= 0) close(m_nEpoll);
    if (m_nWake >= 0) close(m_nWake);
    m_nEpoll = m_nWake = -1;
    return false;
  }
  epoll_event ev = {};
  ev.events = EPOLLIN;
  ev.data.u64 = 0;  // connections count from 1
  epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, m_nWake, &ev);
  // Cleared again so that a Stop may be followed by another Start.
  m_bStop = false;
  m_bStarted = true;
  m_loop = std::thread(&CScoreConnections::Loop, this);
  for (int i = 0; i < m_limits.nWorkers; i++) m_workers.emplace_back(&CScoreConnections::Work, this);
  return true;
}

void CScoreConnections::Stop() {
  if (!m_bStarted) return;
  {
    // Under the workers' lock: a worker between its look at the flag and
    // its wait would otherwise miss the call below and wait for ever.
    std::lock_guard<std::mutex> guard(m_workLock);
    m_bStop = true;
  }
  Wake();
  m_workReady.notify_all();
  // The loop sees the flag within its 100 ms wait and closes every connection before it returns.
  // Workers are joined after it, once each finishes the handler it is running; replies they post
  // then are cleared below.
  if (m_loop.joinable()) m_loop.join();
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  {
    std::lock_guard<std::mutex> guard(m_inLock);
    // Sockets that Add queued but the loop never took are closed here, since this object owns
    // them. An Add that locks m_inLock after this clear sees m_bStop and closes its socket itself.
    for (int fd : m_newFds) close(fd);
    m_newFds.clear();
    m_replies.clear();
  }
  m_work.clear();
  m_turns.clear();
  m_answering.clear();
  close(m_nEpoll);
  close(m_nWake);
  m_nEpoll = m_nWake = -1;
  m_bStarted = false;
}

// Before Start or once Stop has begun, the socket is closed at once, as its ownership has already
// passed to this object.
void CScoreConnections::Add(int fd) {
  if (fd < 0) return;
  {
    std::lock_guard<std::mutex> guard(m_inLock);
    if (m_bStop || !m_bStarted) {
      close(fd);
      return;
    }
    m_newFds.push_back(fd);
  }
  Wake();
}

// The eventfd counter adds up, so several wakes before the loop reads give one readiness. A failed
// write is ignored, since it can only fail while the counter is already nonzero.
void CScoreConnections::Wake() {
  if (m_nWake < 0) return;
  uint64_t one = 1;
  ssize_t n = write(m_nWake, &one, sizeof(one));
  (void)n;
}

// Events 0 removes the socket from epoll. Otherwise bWatched picks ADD the first time and MOD
// after, because ADD fails on a socket already registered. The event carries the id, not a
// pointer, so an event for a connection closed earlier in the same batch finds nothing in m_conns.
void CScoreConnections::Watch(Conn& c, uint32_t events) {
  if (!events) {
    if (c.bWatched) epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, c.fd, nullptr);
    c.bWatched = false;
    return;
  }
  epoll_event ev = {};
  ev.events = events;
  ev.data.u64 = c.nId;
  epoll_ctl(m_nEpoll, c.bWatched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &ev);
  c.bWatched = true;
}

// Destroys the Conn, so a caller must not touch its reference afterwards; ReadFrom and WriteTo
// return right after calling it. A client's count is erased at zero so m_perClient keeps no past
// clients.
void CScoreConnections::Close(uint64_t id) {
  auto it = m_conns.find(id);
  if (it == m_conns.end()) return;
  Conn& c = *it->second;
  Watch(c, 0);
  close(c.fd);
  auto count = m_perClient.find(c.sClient);
  if (count != m_perClient.end() && --count->second == 0) m_perClient.erase(count);
  m_conns.erase(it);
}

// Only connections being read or lingering are dropped, never one being answered or written. Given
// a client, the first match has the lowest id, i.e. its oldest. With no client, the first
// connection of the client with strictly the most wins: with A holding ids 2, 5, 9 and B holding
// ids 3, 4, 6, 7, 8, held rises to 3 at id 2 and to 5 at id 3, so id 3 is dropped.
bool CScoreConnections::DropOldest(const std::string& client) {
  // The ids count up, so the first one found of a client is its oldest.
  uint64_t oldest = 0;
  size_t most = 0;
  for (const auto& kv : m_conns) {
    const Conn& c = *kv.second;
    if (c.state != Conn::READING && c.state != Conn::LINGERING) continue;
    if (!client.empty() && c.sClient != client) continue;
    // Every connection in m_conns was counted in TakeNew, so this lookup never inserts.
    const size_t held = m_perClient[c.sClient];
    if (held > most) {
      oldest = kv.first;
      most = held;
      if (!client.empty()) break;
    }
  }
  if (oldest) Close(oldest);
  return oldest != 0;
}

// When getpeername fails the address stays empty and the client is derived from that empty text.
void CScoreConnections::TakeNew() {
  std::vector<int> fds;
  {
    std::lock_guard<std::mutex> guard(m_inLock);
    fds.swap(m_newFds);
  }
  for (int fd : fds) {
    std::unique_ptr<Conn> c(new Conn);
    c->fd = fd;
    sockaddr_storage peer = {};
    socklen_t len = sizeof(peer);
    if (getpeername(fd, (sockaddr*)&peer, &len) == 0) {
      char text[INET6_ADDRSTRLEN] = "";
      if (peer.ss_family == AF_INET) {
        const sockaddr_in* in4 = (const sockaddr_in*)&peer;
        inet_ntop(AF_INET, &in4->sin_addr, text, sizeof(text));
        c->nPort = ntohs(in4->sin_port);
      } else if (peer.ss_family == AF_INET6) {
        const sockaddr_in6* in6 = (const sockaddr_in6*)&peer;
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
        c->nPort = ntohs(in6->sin6_port);
      }
      c->sAddress = text;
    }
    c->sClient = CScoreRateLimit::ClientOf(c->sAddress, m_limits.bLoopbackApart);
    // A client past its share makes room among its own connections; past
    // everyone's, the client that holds the most does.
    const bool bRoom = (m_perClient[c->sClient] < m_limits.nMaxPerClient || DropOldest(c->sClient)) &&
                       (m_conns.size() < m_limits.nMaxOpen || DropOldest(std::string()));
    if (!bRoom) {
      // Removes the zero entry that the operator[] above made for a new client.
      if (!m_perClient[c->sClient]) m_perClient.erase(c->sClient);
      close(fd);
      continue;
    }
    m_perClient[c->sClient]++;
    // Nonblocking, so ReadFrom and WriteTo stop at EAGAIN instead of holding the loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    c->nId = m_nNextId++;
    c->reader = CScoreRequestReader(m_limits.nMaxHeader, m_limits.nMaxBody);
    c->nStart = NowMs();
    // One deadline for the whole request, however slowly it trickles in.
    c->nDeadline = c->nStart + m_limits.nRequestMs;
    Conn& ref = *c;
    m_conns[ref.nId] = std::move(c);
    Watch(ref, EPOLLIN | EPOLLRDHUP);
    // Reads what has already arrived without waiting for the next epoll round.
    ReadFrom(ref);
  }
}

// A reply whose connection is no longer there, or no longer waiting for its answer, is dropped.
void CScoreConnections::TakeReplies() {
  std::vector<std::pair<uint64_t, std::string>> replies;
  {
    std::lock_guard<std::mutex> guard(m_inLock);
    replies.swap(m_replies);
  }
  for (auto& reply : replies) {
    auto it = m_conns.find(reply.first);
    if (it != m_conns.end() && it->second->state == Conn::WORKING) StartWriting(*it->second, std::move(reply.second));
  }
}

// Reads until the socket is empty; the reader rescans the whole of c.in after each chunk. A read
// of 0 while lingering is the client closing after its reply, the normal end.
void CScoreConnections::ReadFrom(Conn& c) {
  char buffer[16384];
  for (;;) {
    ssize_t n = recv(c.fd, buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      // The client is gone, or has stopped sending before its request was
      // whole: there is nothing to answer.
      Close(c.nId);
      return;
    }
    if (c.state == Conn::LINGERING) {
      c.nDiscarded += (size_t)n;
      if (c.nDiscarded > kMaxLinger) {
        Close(c.nId);
        return;
      }
      continue;
    }
    c.in.append(buffer, (size_t)n);
    switch (c.reader.Scan(c.in)) {
      case CScoreRequestReader::INCOMPLETE:
        continue;
      case CScoreRequestReader::COMPLETE: {
        c.state = Conn::WORKING;
        // Unwatched while a worker answers, so further bytes or a hangup do not wake the loop; the
        // loop's deadline check also skips WORKING connections.
        Watch(c, 0);
        Queue(c.sClient, Job{c.nId, c.reader.Request(c.in), c.sAddress, c.nPort});
        c.in.clear();
        c.in.shrink_to_fit();
        return;
      }
      case CScoreRequestReader::BAD:
        Refuse(c, 400);
        return;
      case CScoreRequestReader::TOO_LARGE:
        Refuse(c, 413);
        return;
      case CScoreRequestReader::LENGTH_REQUIRED:
        Refuse(c, 411);
        return;
      case CScoreRequestReader::HEADER_TOO_LARGE:
        Refuse(c, 431);
        return;
    }
  }
}

// The reply always says Connection: close, matching one request per connection. Input already read
// is freed, and what follows is read and dropped while lingering.
void CScoreConnections::Refuse(Conn& c, int status) {
  if (m_log) {
    Refusal r;
    r.sMethod = c.reader.Method();
    r.sTarget = c.reader.Target();
    r.sHost = c.reader.Host();
    r.sAddress = c.sAddress;
    r.nStatus = status;
    m_log(r);
  }
  const std::string body = status == 413 ? "retval=error&reason=size" : "retval=error&reason=request";
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body;
  c.in.clear();
  c.in.shrink_to_fit();
  StartWriting(c, std::move(reply));
}

// The write deadline replaces the request's. The first send is tried at once; EPOLLOUT matters
// only once the socket's buffer is full.
void CScoreConnections::StartWriting(Conn& c, std::string reply) {
  c.out = std::move(reply);
  c.nOut = 0;
  c.state = Conn::WRITING;
  c.nDeadline = NowMs() + m_limits.nWriteMs;
  Watch(c, EPOLLOUT);
  WriteTo(c);
}

void CScoreConnections::WriteTo(Conn& c) {
  while (c.nOut < c.out.size()) {
    // MSG_NOSIGNAL: a peer that is gone yields an error, and so Close, rather than SIGPIPE.
    ssize_t n = send(c.fd, c.out.data() + c.nOut, c.out.size() - c.nOut, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      Close(c.nId);
      return;
    }
    c.nOut += (size_t)n;
  }
  // The reply is out. What the client still sends is read and dropped for a
  // while, so that closing does not reset the connection under the reply.
  shutdown(c.fd, SHUT_WR);
  c.out.clear();
  c.out.shrink_to_fit();
  c.state = Conn::LINGERING;
  c.nDeadline = NowMs() + m_limits.nLingerMs;
  Watch(c, EPOLLIN | EPOLLRDHUP);
  ReadFrom(c);
}

// The 100 ms timeout checks the stop flag and the deadlines even when no socket stirs. More than
// 64 ready sockets are left for the next wait, as epoll here is level triggered.
void CScoreConnections::Loop() {
  epoll_event events[64];
  while (!m_bStop) {
    int n = epoll_wait(m_nEpoll, events, 64, 100);
    for (int i = 0; i < n && !m_bStop; i++) {
      const uint64_t id = events[i].data.u64;
      if (id == 0) {
        uint64_t count;
        // The eventfd is nonblocking, so this stops at EAGAIN once the counter is zeroed.
        while (read(m_nWake, &count, sizeof(count)) > 0) {
        }
        TakeNew();
        TakeReplies();
        continue;
      }
      auto it = m_conns.find(id);
      if (it == m_conns.end()) continue;
      Conn& c = *it->second;
      if (c.state == Conn::WRITING)
        WriteTo(c);
      else if (c.state == Conn::READING || c.state == Conn::LINGERING)
        ReadFrom(c);
    }
    const int64_t now = NowMs();
    // Ids are gathered first because Close erases from m_conns, which would break the iteration.
    std::vector<uint64_t> late;
    for (const auto& kv : m_conns)
      if (kv.second->state != Conn::WORKING && now > kv.second->nDeadline) late.push_back(kv.first);
    for (uint64_t id : late) Close(id);
  }
  while (!m_conns.empty()) Close(m_conns.begin()->first);
}

void CScoreConnections::Queue(const std::string& client, Job job) {
  {
    std::lock_guard<std::mutex> guard(m_workLock);
    std::deque<Job>& jobs = m_work[client];
    // A client enters m_turns only when its queue was empty, so it appears there once.
    if (jobs.empty()) m_turns.push_back(client);
    jobs.push_back(std::move(job));
  }
  m_workReady.notify_one();
}

// Clients counts those with requests waiting plus those being answered with none waiting. With 8
// workers and 3 clients the share is 8 / 4 = 2 each; with one client it is 4, leaving 4 free for a
// newcomer; with 20 clients 8 / 21 is 0, raised to 1. Caller holds m_workLock.
std::deque<std::string>::iterator CScoreConnections::NextTurnLocked() {
  size_t clients = m_work.size();
  for (const auto& kv : m_answering) clients += m_work.count(kv.first) ? 0 : 1;
  const int share = std::max(1, m_limits.nWorkers / (int)(clients + 1));
  return std::find_if(m_turns.begin(), m_turns.end(), [&](const std::string& client) {
    const auto answering = m_answering.find(client);
    return answering == m_answering.end() || answering->second < share;
  });
}

void CScoreConnections::Work() {
  for (;;) {
    Job job;
    std::string client;
    {
      std::unique_lock<std::mutex> guard(m_workLock);
      auto turn = m_turns.end();
      while (!m_bStop && (turn = NextTurnLocked()) == m_turns.end()) {
        if (m_beforeWait) m_beforeWait();
        m_workReady.wait(guard);
      }
      // On stop, requests still queued are left unanswered.
      if (m_bStop) return;
      // The client whose turn it is gives one request and, with more
      // waiting, goes to the back of the line.
      client = std::move(*turn);
      m_turns.erase(turn);
      auto it = m_work.find(client);
      job = std::move(it->second.front());
      it->second.pop_front();
      if (it->second.empty())
        m_work.erase(it);
      else
        m_turns.push_back(client);
      // Counted before the lock is released, so other workers see the share taken while the
      // handler runs unlocked.
      m_answering[client]++;
    }
    std::string reply = m_handler(job.sRequest, job.sAddress, job.nPort);
    {
      std::lock_guard<std::mutex> guard(m_inLock);
      m_replies.emplace_back(job.nId, std::move(reply));
    }
    Wake();
    {
      // The client's share, and the others', may have grown.
      std::lock_guard<std::mutex> guard(m_workLock);
      if (--m_answering[client] == 0) m_answering.erase(client);
    }
    // All are woken: the lower count may make this client eligible again, and the change in the
    // client count may change every client's share.
    m_workReady.notify_all();
  }
}
