// The score server as the game's run command serves it (scripts/score-server):
// on the loopback address (a free port here), its database in the player's
// data folder ($XDG_DATA_HOME/GABLEWOOD2). For tests that play the game as
// scripts/run-game starts it. Header-only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace gwtest {

// Runs the script with its server program given, the address asked for in
// GABLEWOOD2_SERVER_ADDRESS; its standard output, and its exit status in
// *status (-1 when it could not run).
inline std::string RunScoreServerScript(const std::string& script, const std::string& program,
                                        const std::vector<std::string>& args, int* status) {
  *status = -1;
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return "";
  }
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    setenv("GABLEWOOD2_SCORESERVER", program.c_str(), 1);
    if (!getenv("GABLEWOOD2_SERVER_ADDRESS")) setenv("GABLEWOOD2_SERVER_ADDRESS", "127.0.0.1:0", 1);
    std::vector<const char*> argv = {"bash", script.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execvp("bash", (char* const*)argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof(buffer))) > 0) text.append(buffer, (size_t)n);
  close(out[0]);
  int code = 0;
  if (waitpid(pid, &code, 0) == pid && WIFEXITED(code)) *status = WEXITSTATUS(code);
  return text;
}

class RunCommandServer {
 public:
  ~RunCommandServer() { Stop(); }
  // Starts the run command's server on a free port and points the game at
  // it (GABLEWOOD2_SERVER_ADDRESS); false when it did not start.
  bool Start(const std::string& script, const std::string& program) {
    m_sScript = script;
    m_sProgram = program;
    unsetenv("GABLEWOOD2_SERVER_ADDRESS");
    int status = 0;
    std::string out = RunScoreServerScript(script, program, {"start"}, &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (status != 0 || out.compare(0, 10, "127.0.0.1:") != 0 || out == "127.0.0.1:0") return false;
    m_sAddress = out;
    setenv("GABLEWOOD2_SERVER_ADDRESS", m_sAddress.c_str(), 1);
    return true;
  }
  void Stop() {
    if (m_sAddress.empty()) return;
    int status = 0;
    RunScoreServerScript(m_sScript, m_sProgram, {"stop"}, &status);
    unsetenv("GABLEWOOD2_SERVER_ADDRESS");
    m_sAddress.clear();
  }
  const std::string& Address() const { return m_sAddress; }

 private:
  std::string m_sScript, m_sProgram, m_sAddress;
};

}  // namespace gwtest
