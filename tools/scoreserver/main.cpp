// scoreserver [--bind ADDRESS] [--port N] [--db FILE] [--tellfriend-host NAME]
// Serves the game's exchanges until SIGTERM or SIGINT, then closes its
// database and exits. Prints "listening on ADDRESS:PORT" once it accepts
// requests (--port 0 picks a free port).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/scoreserver/ScoreServer.h"

static int Usage() {
  fprintf(stderr, "usage: scoreserver [--bind ADDRESS] [--port N] [--db FILE] [--tellfriend-host NAME]\n");
  return 2;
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
      char* end = nullptr;
      long port = strtol(value, &end, 10);
      if (!*value || *end || port < 0 || port > 65535) return Usage();
      options.nPort = (int)port;
    } else if (arg == "--db") {
      options.sDatabase = value;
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
  std::string error;
  if (!server.Start(options, &error)) {
    fprintf(stderr, "scoreserver: %s\n", error.c_str());
    return 1;
  }
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    fprintf(stdout, "scoreserver: stopping (signal %d)\n", signal);
    fflush(stdout);
    server.Stop();
  });
  fprintf(stdout, "listening on %s:%d\n", options.sBind.c_str(), server.GetPort());
  fflush(stdout);
  bool ok = server.Run();
  // Run has returned (stopped, or the socket failed): release the waiter.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  fprintf(stdout, "scoreserver: stopped\n");
  return ok ? 0 : 1;
}
