// How long the game takes to end after a quit, once its title runs: the
// system's (SIGTERM), the window's close button and Ctrl+Q. The game promises
// two seconds; the test suite checks only that it ends (tests/game/
// test_Quit.cpp), this measures how quickly, as the median of a few rounds
// against the time the same game took to start (a loaded machine stretches
// both).
//   bench_quit [--rounds N]      (on a display of its own: bench/quit-time)
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/XEvents.h"

namespace {

using Clock = std::chrono::steady_clock;
enum QuitKind { kSigterm, kCloseButton, kCtrlQ };
const char* const kKindNames[] = {"SIGTERM", "close button", "Ctrl+Q"};

std::string MakeDir() {
  char name[] = "/tmp/gw-quit-XXXXXX";
  return mkdtemp(name) ? name : "";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One start of the game up to its title, then the quit. False when it did
// not get there or did not end within a minute.
bool QuitOnce(gwtest::XEvents& x, QuitKind kind, double& startMs, double& quitMs) {
  const std::string config = MakeDir(), data = MakeDir();
  if (config.empty() || data.empty()) return false;
  std::error_code err;
  std::filesystem::create_directories(config + "/GABLEWOOD2", err);
  std::ofstream(config + "/GABLEWOOD2/preferences") << "Display:FullScreen=0\nInternal:EnableLogging=1\n";
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
    _exit(127);
  }
  const std::string log = data + "/GABLEWOOD2/GABLEWOOD2.log";
  bool bSent = false, bEnded = false;
  Clock::time_point sent;
  int status = 0;
  while (Clock::now() - start < std::chrono::seconds(120)) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      bEnded = true;
      break;
    }
    if (!bSent && ReadAll(log).find("The title town is up") != std::string::npos) {
      Window w = x.FindOfProcess(pid);
      if (kind != kSigterm && !w) continue;
      startMs = Ms(Clock::now() - start);
      sent = Clock::now();
      if (kind == kSigterm)
        kill(pid, SIGTERM);
      else if (kind == kCloseButton)
        x.Close(w);
      else
        x.Key(w, XK_q, true);
      bSent = true;
    }
    if (bSent && Clock::now() - sent > std::chrono::seconds(60)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!bEnded) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  quitMs = Ms(Clock::now() - sent);
  std::filesystem::remove_all(config, err);
  std::filesystem::remove_all(data, err);
  return bSent && bEnded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int nRounds = 5;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--rounds") && i + 1 < argc) nRounds = std::max(1, atoi(argv[++i]));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  unsetenv("GABLEWOOD2_RESOURCES");
  gwtest::XEvents x;
  if (!x.IsOpen()) {
    fprintf(stderr, "bench_quit: no display\n");
    return 2;
  }
  printf("%-14s %12s %12s %12s %12s\n", "quit", "start (med)", "quit min", "quit median", "quit max");
  int nFailed = 0;
  for (QuitKind kind : {kSigterm, kCloseButton, kCtrlQ}) {
    std::vector<double> starts, quits;
    for (int r = 0; r < nRounds; r++) {
      double startMs = 0, quitMs = 0;
      if (QuitOnce(x, kind, startMs, quitMs)) {
        starts.push_back(startMs);
        quits.push_back(quitMs);
      } else {
        nFailed++;
      }
    }
    if (quits.empty()) continue;
    printf("%-14s %9.0f ms %9.0f ms %9.0f ms %9.0f ms\n", kKindNames[kind], Median(starts),
           *std::min_element(quits.begin(), quits.end()), Median(quits), *std::max_element(quits.begin(), quits.end()));
  }
  if (nFailed) printf("%d run(s) did not reach the title or did not end cleanly\n", nFailed);
  return nFailed ? 1 : 0;
}
