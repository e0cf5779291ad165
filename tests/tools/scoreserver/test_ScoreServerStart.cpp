// The score server binary as an operator starts it: a stop signal (SIGTERM,
// SIGINT, SIGHUP) at every step of its start, each held there by the tests'
// seam (GABLEWOOD2_TEST_SCORESERVER_HOLD), ends it; started to ignore
// hang-ups (nohup), it serves on through one; a command line it cannot
// take is refused, naming what is wrong.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/scoreserver/RawHttp.h"

using gwtest::ReadFile;
using gwtest::TempDir;

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Whether signal waits, not yet taken, for the process.
bool Pending(int pid, int signal) {
  std::string status;
  ReadFile("/proc/" + std::to_string(pid) + "/status", status);
  const size_t at = status.find("ShdPnd:");
  return at != std::string::npos && (strtoull(status.c_str() + at + 7, nullptr, 16) >> (signal - 1) & 1) != 0;
}

// Held at each step of its start, the server is sent the signal; let go,
// it ends (status 0) and says so, and only the step after the socket's
// listening has said where it listens. A hang-up (its terminal closed)
// is a stop signal too: before, it ended the server by the system's
// default, its stop never written in its log.
TEST(ScoreServerStart, AStopSignalAtEveryStepOfTheStartEndsTheServer) {
  const struct {
    const char* sStep;
    bool bListening;
  } steps[] = {{"database", false}, {"bind", false}, {"log", false}, {"serve", true}};
  for (const auto& step : steps) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(step.sStep) + ", signal " + std::to_string(signal));
      TempDir dir;
      const std::string held = dir.File("held"), log = dir.File("scoreserver.log");
      CScoreServerProcess server;
      server.SetEnv({"GABLEWOOD2_TEST_SCORESERVER_HOLD=" + std::string(step.sStep) + ":" + held});
      // As a terminal starts it, whatever this test was started with.
      server.SetWrapper({"env", "--default-signal=INT,HUP"});
      ASSERT_TRUE(server.Launch(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--log", log}));
      for (int i = 0; i < 1000 && !Exists(held) && server.Running(); i++) usleep(10000);
      ASSERT_TRUE(Exists(held)) << server.Output();
      ASSERT_EQ(0, kill(server.Pid(), signal));
      // Taken before the start goes on, where anything takes it then.
      for (int i = 0; i < 100 && Pending(server.Pid(), signal); i++) usleep(10000);
      unlink(held.c_str());
      EXPECT_EQ(0, server.WaitForExit(20000)) << "the server ends: " << server.Output();
      const std::string said = server.Output();
      std::string logged;
      ReadFile(log, logged);
      const std::string number = std::to_string(signal);
      if (step.bListening) {
        EXPECT_NE(std::string::npos, said.find("listening on ")) << said;
        EXPECT_NE(std::string::npos, logged.find("scoreserver: stopping (signal " + number + ")\n")) << logged;
        EXPECT_NE(std::string::npos, logged.find("scoreserver: stopped\n")) << logged;
      } else {
        EXPECT_EQ(std::string::npos, said.find("listening on")) << said;
        const std::string told = "scoreserver: stopped (signal " + number + ") before it served\n";
        EXPECT_NE(std::string::npos, said.find(told)) << said;
        EXPECT_NE(std::string::npos, logged.find(told)) << logged;
      }
    }
  }
}

// Started to ignore hang-ups (nohup), the server keeps that choice: a
// hang-up leaves it serving, and TERM stops it as ever.
TEST(ScoreServerStart, UnderNohupAHangUpLeavesTheServerServing) {
  TempDir dir;
  const std::string log = dir.File("scoreserver.log");
  CScoreServerProcess server;
  server.SetWrapper({"nohup"});
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--log", log})) << server.Output();
  ASSERT_EQ(0, kill(server.Pid(), SIGHUP));
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(server.Port(), "GET /health HTTP/1.0\r\n\r\n")));
  EXPECT_TRUE(server.Running());
  EXPECT_EQ(0, server.Stop()) << server.Output();
  std::string logged;
  ReadFile(log, logged);
  EXPECT_NE(std::string::npos, logged.find("scoreserver: stopping (signal 15)\n")) << logged;
}

// Each option with a value it does not take: refused (status 2), saying
// which option and what it takes, and then how the server is used.
TEST(ScoreServerStart, ACommandLineItCannotTakeIsRefusedNamingWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* sSaid;
  } cases[] = {
      {{"--log-size", "100"}, "--log-size takes a whole number from 4096 to 1073741824, not \"100\""},
      {{"--log-size", "2G"}, "--log-size takes a whole number from 4096 to 1073741824, not \"2G\""},
      {{"--port", "70000"}, "--port takes a whole number from 0 to 65535, not \"70000\""},
      {{"--connections", "0"}, "--connections takes a whole number from 1 to 100000, not \"0\""},
      {{"--loopback-apart", "yes"}, "--loopback-apart takes a whole number from 0 to 1, not \"yes\""},
      {{"--log", ""}, "--log needs a file name"},
      {{"--keep"}, "--keep needs a value"},
      {{"--frobnicate", "1"}, "unknown option --frobnicate"},
      {{"--help"}, "unknown option --help"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sSaid);
    CScoreServerProcess server;
    EXPECT_FALSE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), c.args));
    EXPECT_EQ(2, server.ExitCode());
    const std::string said = server.Output();
    EXPECT_EQ(0u, said.find(std::string("scoreserver: ") + c.sSaid + "\nusage: scoreserver ")) << said;
  }
}

}  // namespace
