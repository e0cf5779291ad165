// scoreserver [--bind ADDRESS] [--port N] [--db FILE] [--tellfriend-host NAME]
//             [--posts-per-minute N] [--reads-per-minute N] [--posts-per-install N]
//             [--connections N] [--connections-per-client N] [--keep N]
//             [--keep-side N] [--board-rows N] [--loopback-apart 1]
//             [--log FILE] [--log-size BYTES]
// Serves the game's exchanges until SIGTERM, SIGINT or SIGHUP (a hang-up
// is taken as a stop unless the server was started to ignore it, as under
// nohup), then closes its database and exits. Prints "listening on
// ADDRESS:PORT" once it accepts requests (an IPv6 ADDRESS in brackets;
// --port 0 picks a free port).
// Its log goes to standard output, or with --log to FILE, rotated to
// FILE.old when it would pass --log-size (1 MB) when FILE is a regular file
// (anything else is written as it is); standard output then has the
// "listening on" line alone, and a failure to start goes to standard error
// and to FILE, unless another server writes FILE. A stop signal at any
// instant, during the start too, ends it. --posts-per-minute bounds the
// posts to each storing route taken in a minute from one client,
// --reads-per-minute the score reads answered to one client, and
// --posts-per-install the score entries stored in a minute for one install
// (0: no bound); --connections bounds the connections open at once and
// --connections-per-client those of one client (past it, that client's own
// oldest is dropped); --keep is the number of rows kept of the request log
// and of the forms received, --keep-side of the tell-a-friend forms, the
// e-mail addresses and the usage data each, --board-rows of each
// leaderboard (its best). --loopback-apart 1 counts each loopback address
// as a client of its own (for tests; by default the loopback is one
// client). A database is served by one server at a time, and a port is
// never shared: a second server on either fails with a message.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "tools/scoreserver/ScoreLog.h"
#include "tools/scoreserver/ScoreServer.h"

static int Usage() {
  fprintf(stderr,
          "usage: scoreserver [--bind ADDRESS] [--port N] [--db FILE] [--tellfriend-host NAME]\n"
          "                   [--posts-per-minute N] [--reads-per-minute N] [--posts-per-install N]\n"
          "                   [--connections N] [--connections-per-client N] [--keep N]\n"
          "                   [--keep-side N] [--board-rows N] [--loopback-apart 1]\n"
          "                   [--log FILE] [--log-size BYTES]\n"
          "  --posts-per-minute   posts to each storing route from one client a minute (240)\n"
          "  --reads-per-minute   score reads answered to one client a minute (600)\n"
          "  --posts-per-install  score entries stored for one install a minute (60)\n"
          "  --connections        connections open at once (512)\n"
          "  --connections-per-client  connections of one client at once (64); past it\n"
          "                       that client's own oldest connection is dropped\n"
          "  --log                the log's file (else standard output), kept as FILE.old\n"
          "                       when it would pass --log-size bytes (1048576)\n");
  return 2;
}

// A whole decimal number from low to high.
static bool ParseLong(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  errno = 0;
  long n = strtol(text, &end, 10);
  if (!*text || *end || errno || n < low || n > high) return false;
  *value = n;
  return true;
}

// What is wrong with the command line, then how it is used.
static int Refuse(const std::string& why) {
  fprintf(stderr, "scoreserver: %s\n", why.c_str());
  return Usage();
}

// The signals are taken by one thread of our own, started before anything
// else, so the server's threads are never interrupted, the stop is an
// ordinary call, and a stop at any instant of the start is taken.
class CSignalWaiter {
 public:
  explicit CSignalWaiter(CScoreServer* server) : m_pServer(server) {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGTERM);
    sigaddset(&m_signals, SIGINT);
    // A hang-up (the terminal closed) stops it as TERM does, unless it was
    // started to ignore one: a blocked signal is taken even when ignored.
    struct sigaction hup {};
    if (sigaction(SIGHUP, nullptr, &hup) == 0 && hup.sa_handler != SIG_IGN) sigaddset(&m_signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    m_thread = std::thread([this] { Wait(); });
  }
  // Releases the thread when the server ended by itself.
  ~CSignalWaiter() {
    m_bEnding = true;
    pthread_kill(m_thread.native_handle(), SIGTERM);
    m_thread.join();
  }
  int Signal() const { return m_nSignal; }

 private:
  void Wait() {
    int signal = 0;
    sigwait(&m_signals, &signal);
    if (m_bEnding) return;
    m_nSignal = signal;
    m_pServer->Log().Note("scoreserver: stopping (signal " + std::to_string(signal) + ")");
    m_pServer->Stop();
  }

  CScoreServer* m_pServer;
  sigset_t m_signals;
  std::atomic<bool> m_bEnding{false};
  std::atomic<int> m_nSignal{0};
  std::thread m_thread;
};

int main(int argc, char** argv) {
  CScoreServer::Options options;
  int loopbackApart = 0;
  // The options that take a number, and the numbers they take.
  const struct {
    const char* sName;
    long nLow, nHigh;
    int* pInt;
    long* pLong;
  } counts[] = {
      {"--port", 0, 65535, &options.nPort, nullptr},
      {"--posts-per-minute", 0, 1000000, &options.nPostsPerAddress, nullptr},
      {"--reads-per-minute", 0, 1000000, &options.nReadsPerAddress, nullptr},
      {"--posts-per-install", 0, 1000000, &options.nPostsPerInstall, nullptr},
      {"--connections", 1, 100000, &options.nConnections, nullptr},
      {"--connections-per-client", 1, 100000, &options.nConnectionsPerClient, nullptr},
      {"--loopback-apart", 0, 1, &loopbackApart, nullptr},
      {"--keep", 1, 100000000, &options.nKeepRows, nullptr},
      {"--keep-side", 1, 100000000, &options.nKeepSideRows, nullptr},
      {"--board-rows", 1, 100000000, &options.nBoardRows, nullptr},
      {"--log-size", 4096, 1L << 30, nullptr, &options.nLogBytes},
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool bKnown = arg == "--bind" || arg == "--db" || arg == "--log" || arg == "--tellfriend-host";
    for (const auto& count : counts) bKnown = bKnown || arg == count.sName;
    if (!bKnown) return Refuse("unknown option " + arg);
    if (i + 1 >= argc) return Refuse(arg + " needs a value");
    const char* value = argv[++i];
    bool bCount = false;
    for (const auto& count : counts) {
      if (arg != count.sName) continue;
      bCount = true;
      long n = 0;
      if (!ParseLong(value, count.nLow, count.nHigh, &n))
        return Refuse(arg + " takes a whole number from " + std::to_string(count.nLow) + " to " +
                      std::to_string(count.nHigh) + ", not \"" + value + "\"");
      if (count.pInt) *count.pInt = (int)n;
      if (count.pLong) *count.pLong = n;
    }
    if (bCount) continue;
    if (arg == "--bind") {
      options.sBind = value;
    } else if (arg == "--db") {
      options.sDatabase = value;
    } else if (arg == "--log") {
      if (!*value) return Refuse("--log needs a file name");
      options.sLogFile = value;
    } else {
      options.sTellFriendHost = value;
    }
  }
  options.bLoopbackApart = loopbackApart != 0;

  CScoreServer server;
  CScoreLog& log = server.Log();
  const bool bLogFile = !options.sLogFile.empty();
  CSignalWaiter waiter(&server);
  std::string error;
  if (!server.Start(options, &error)) {
    const bool bStopped = server.Stopping();
    if (bStopped) error = "stopped (signal " + std::to_string(waiter.Signal()) + ") before it served";
    fprintf(stderr, "scoreserver: %s\n", error.c_str());
    // Told in the log too, unless another server writes it.
    std::string ignored;
    if (bLogFile && (log.IsFile() || server.OpenLog(&ignored)))
      log.Note(bStopped ? "scoreserver: " + error : "scoreserver: not started: " + error);
    return bStopped ? 0 : 1;
  }
  // An IPv6 address in brackets, so the port after it reads as one.
  const bool bIPv6 = options.sBind.find(':') != std::string::npos;
  const std::string address =
      (bIPv6 ? "[" : "") + options.sBind + (bIPv6 ? "]" : "") + ":" + std::to_string(server.GetPort());
  log.SetBanner("listening on " + address + " since " + ScoreLog_Stamp() + " UTC, database " + options.sDatabase);
  if (bLogFile) {
    log.Note("scoreserver: listening on " + address + ", database " + options.sDatabase + ", process " +
             std::to_string((long)getpid()));
  }
  fprintf(stdout, "listening on %s\n", address.c_str());
  fflush(stdout);
  const bool ok = server.Run();
  log.Note(ok ? "scoreserver: stopped" : "scoreserver: stopped: the socket failed");
  return ok ? 0 : 1;
}
