// scoreserver [--bind ADDRESS] [--port N] [--db FILE] [--tellfriend-host NAME]
//             [--posts-per-minute N] [--reads-per-minute N] [--posts-per-install N]
//             [--connections N] [--connections-per-client N] [--keep N]
//             [--keep-side N] [--board-rows N] [--loopback-apart 1]
//             [--log FILE] [--log-size BYTES]
// Serves the game's exchanges until SIGTERM or SIGINT, then closes its
// database and exits. Prints "listening on ADDRESS:PORT" once it accepts
// requests (an IPv6 ADDRESS in brackets; --port 0 picks a free port).
// Its log goes to standard output, or with --log to FILE, rotated to
// FILE.old when it would pass --log-size (1 MB); standard output then has
// the "listening on" line alone, and a failure to start goes to both FILE
// and standard error. --posts-per-minute bounds the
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

static bool ParseCount(const char* text, long low, long high, int* value) {
  long n = 0;
  if (!ParseLong(text, low, high, &n)) return false;
  *value = (int)n;
  return true;
}

int main(int argc, char** argv) {
  CScoreServer::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--bind") {
      options.sBind = value;
    } else if (arg == "--port") {
      if (!ParseCount(value, 0, 65535, &options.nPort)) return Usage();
    } else if (arg == "--posts-per-minute") {
      if (!ParseCount(value, 0, 1000000, &options.nPostsPerAddress)) return Usage();
    } else if (arg == "--reads-per-minute") {
      if (!ParseCount(value, 0, 1000000, &options.nReadsPerAddress)) return Usage();
    } else if (arg == "--posts-per-install") {
      if (!ParseCount(value, 0, 1000000, &options.nPostsPerInstall)) return Usage();
    } else if (arg == "--connections") {
      if (!ParseCount(value, 1, 100000, &options.nConnections)) return Usage();
    } else if (arg == "--connections-per-client") {
      if (!ParseCount(value, 1, 100000, &options.nConnectionsPerClient)) return Usage();
    } else if (arg == "--loopback-apart") {
      int apart = 0;
      if (!ParseCount(value, 0, 1, &apart)) return Usage();
      options.bLoopbackApart = apart != 0;
    } else if (arg == "--keep") {
      if (!ParseCount(value, 1, 100000000, &options.nKeepRows)) return Usage();
    } else if (arg == "--keep-side") {
      if (!ParseCount(value, 1, 100000000, &options.nKeepSideRows)) return Usage();
    } else if (arg == "--board-rows") {
      if (!ParseCount(value, 1, 100000000, &options.nBoardRows)) return Usage();
    } else if (arg == "--db") {
      options.sDatabase = value;
    } else if (arg == "--log") {
      if (!*value) return Usage();
      options.sLogFile = value;
    } else if (arg == "--log-size") {
      if (!ParseLong(value, 4096, 1L << 30, &options.nLogBytes)) return Usage();
    } else if (arg == "--tellfriend-host") {
      options.sTellFriendHost = value;
    } else {
      return Usage();
    }
  }

  // The signals are taken by one thread of our own, so the server's threads
  // are never interrupted and the stop is an ordinary call.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  CScoreServer server;
  CScoreLog& log = server.Log();
  const bool bLogFile = !options.sLogFile.empty();
  std::string error;
  if (!server.Start(options, &error)) {
    fprintf(stderr, "scoreserver: %s\n", error.c_str());
    if (bLogFile) log.Note("scoreserver: not started: " + error);
    return 1;
  }
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    log.Note("scoreserver: stopping (signal " + std::to_string(signal) + ")");
    server.Stop();
  });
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
  bool ok = server.Run();
  // Run has returned (stopped, or the socket failed): release the waiter.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  log.Note(ok ? "scoreserver: stopped" : "scoreserver: stopped: the socket failed");
  return ok ? 0 : 1;
}
