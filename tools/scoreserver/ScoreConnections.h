// The score server's connections, read and written by one thread that waits
// on all of them at once, so a slow or idle client costs a socket and a
// buffer, never one of the threads that answer requests. A request is read
// whole (see ScoreRequestReader) before anyone looks at it: its headers,
// then its body, by length or chunk by chunk, and never past the body limit (a body that would pass it
// is answered 413 at once and not read on). Each connection has a deadline
// for its whole request. Whole requests go to a small pool of workers,
// whose replies the same thread writes back; then the connection is closed
// (one request per connection).
//
// Each client (see ScoreRateLimit) has its share: past its own number of
// connections its own oldest one still being read is dropped, never another
// client's; past the number for everyone, the oldest one being read of the
// client that holds the most. The workers take whole requests by turns, one
// client's after another's, so a client with many requests waiting holds up
// only its own; and one client's requests hold at most its share of the
// workers at once (the workers over one more than the clients with
// requests waiting or being answered, at least one), so that a request
// that waits long (a post for a database another program holds) costs
// another client no worker: a client that comes finds one free.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/scoreserver/ScoreRequestReader.h"

class CScoreConnections {
 public:
  struct Limits {
    size_t nMaxHeader = 16384;  // request line and headers
    size_t nMaxBody = 65536;    // the body once its chunks are undone
    int nRequestMs = 10000;     // from the connection to the whole request
    int nWriteMs = 10000;       // to write the reply
    int nLingerMs = 2000;       // reading what a client still sends after the reply
    size_t nMaxOpen = 512;      // connections at once
    size_t nMaxPerClient = 64;  // connections of one client at once
    bool bLoopbackApart = false;  // each loopback address a client (for tests)
    int nWorkers = 8;
  };
  // What a whole request looked like, for the log of one that is refused.
  struct Refusal {
    std::string sMethod, sTarget, sHost;
    std::string sAddress;  // the client's
    int nStatus = 0;
  };
  // Answers one whole request (its bytes as received) with the reply's
  // bytes; runs on a worker.
  typedef std::function<std::string(const std::string& request, const std::string& address, int port)> Handler;
  typedef std::function<void(const Refusal&)> RefusalLog;

  CScoreConnections();
  ~CScoreConnections();
  CScoreConnections(const CScoreConnections&) = delete;
  CScoreConnections& operator=(const CScoreConnections&) = delete;

  bool Start(const Limits& limits, Handler handler, RefusalLog log);
  // Takes an accepted socket (it is closed by this object from now on).
  void Add(int fd);
  // Closes every connection and stops the threads; requests being answered
  // are finished first.
  void Stop();
  bool Stopping() const { return m_bStop; }
  // Tests: runs in a worker that found nothing to do and no stop, before
  // it waits (the workers' lock held); set before Start.
  void SetBeforeWait(std::function<void()> hook) { m_beforeWait = std::move(hook); }

 private:
  struct Conn;
  struct Job {
    uint64_t nId;
    std::string sRequest, sAddress;
    int nPort;
  };
  // Drops the oldest connection still being read of client, or (client
  // empty) of the client with the most connections; false when there is
  // none to drop.
  bool DropOldest(const std::string& client);
  void Queue(const std::string& client, Job job);
  // The first client in turn that holds fewer workers than its share, or
  // the end of the turns.
  std::deque<std::string>::iterator NextTurnLocked();
  void Loop();
  void Work();
  void ReadFrom(Conn& c);
  void WriteTo(Conn& c);
  void Refuse(Conn& c, int status);
  void StartWriting(Conn& c, std::string reply);
  void Close(uint64_t id);
  void Watch(Conn& c, uint32_t events);
  void Wake();
  void TakeNew();
  void TakeReplies();

  Limits m_limits;
  Handler m_handler;
  RefusalLog m_log;
  int m_nEpoll = -1;
  int m_nWake = -1;
  std::thread m_loop;
  std::vector<std::thread> m_workers;
  std::atomic<bool> m_bStop{false};
  bool m_bStarted = false;

  // Owned by the loop thread.
  std::map<uint64_t, std::unique_ptr<Conn>> m_conns;
  std::map<std::string, size_t> m_perClient;  // open connections of each client
  uint64_t m_nNextId = 1;

  // Handed to the loop.
  std::mutex m_inLock;
  std::vector<int> m_newFds;
  std::vector<std::pair<uint64_t, std::string>> m_replies;

  // Handed to the workers.
  std::mutex m_workLock;
  std::condition_variable m_workReady;
  // Each client's whole requests, and the clients in the order of their
  // turns (each once, while it has requests waiting).
  std::map<std::string, std::deque<Job>> m_work;
  std::deque<std::string> m_turns;
  std::map<std::string, int> m_answering;  // workers on each client's requests
  std::function<void()> m_beforeWait;
};
