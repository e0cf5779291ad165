// Runs the score server binary for a test: on 127.0.0.1 (or the address
// given with --bind), a free port (or the one given with --port), a
// database in a temporary folder; stopped with SIGTERM. Its environment may
// be added to, and it may be run through a wrapper command. Header-only so test
// programs that do not use it pay nothing.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class CScoreServerProcess {
 public:
  ~CScoreServerProcess() { Stop(); }

  // Starts the binary (with the options given) and waits (up to 10 s) for
  // its "listening on" line; false at once when it exits instead (its
  // message and ExitCode() say why). A stopped server may be started again
  // (on a new port).
  bool Start(const std::string& binary, const std::string& database, const std::vector<std::string>& options = {}) {
    if (!Launch(binary, database, options)) return false;
    for (int waited = 0; waited < 10000; waited += 20) {
      ReadOutput(20);
      // "listening on ADDRESS:PORT" (ADDRESS 127.0.0.1 unless --bind names another).
      const size_t at = m_sOutput.find("listening on ");
      const size_t eol = at == std::string::npos ? at : m_sOutput.find('\n', at);
      if (eol != std::string::npos) {
        const size_t colon = m_sOutput.rfind(':', eol);
        m_sHost = m_sOutput.substr(at + 13, colon - at - 13);
        m_nPort = atoi(m_sOutput.c_str() + colon + 1);
        return m_nPort > 0;
      }
      if (Ended()) return false;
    }
    return false;
  }

  // Starts the binary and returns at once (false when it cannot be run).
  bool Launch(const std::string& binary, const std::string& database, const std::vector<std::string>& options = {}) {
    Stop();
    m_sOutput.clear();
    m_nPort = 0;
    // The output goes to a file, so a server that writes much never waits
    // for the test to read it.
    char name[] = "/tmp/scoreserver-out-XXXXXX";
    const int out = mkstemp(name);
    if (out < 0) return false;
    unlink(name);
    m_pid = fork();
    if (m_pid < 0) {
      close(out);
      return false;
    }
    if (m_pid == 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
      for (const std::string& variable : m_env) putenv(const_cast<char*>(variable.c_str()));
      std::vector<const char*> argv;
      for (const std::string& word : m_wrapper) argv.push_back(word.c_str());
      for (const char* word : {binary.c_str(), "--port", "0", "--db", database.c_str()}) argv.push_back(word);
      for (const std::string& option : options) argv.push_back(option.c_str());
      argv.push_back(nullptr);
      execvp(argv[0], (char* const*)argv.data());
      _exit(127);
    }
    m_nOut = out;
    m_nRead = 0;
    m_nExit = -1;
    return true;
  }

  // Environment variables ("NAME=value") for the servers started from now.
  void SetEnv(const std::vector<std::string>& env) { m_env = env; }
  // A command the servers started from now are run through (its last
  // word followed by the server's command line), e.g. one that mounts a
  // small file system for them first.
  void SetWrapper(const std::vector<std::string>& wrapper) { m_wrapper = wrapper; }

  // Waits up to ms for the server to end; its exit status, or -1 while it
  // runs on (or when it ended by a signal).
  int WaitForExit(int ms) {
    for (int waited = 0; m_pid > 0 && waited < ms; waited += 10) {
      if (Ended()) break;
      usleep(10000);
    }
    return m_pid > 0 ? -1 : m_nExit;
  }

  // SIGTERM and wait; returns the exit status (-1 when it had to be killed).
  int Stop() {
    if (m_pid <= 0) return m_nExit;
    kill(m_pid, SIGTERM);
    WaitForExit(5000);
    if (m_pid <= 0) return m_nExit;
    int status = 0;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = 0;
    close(m_nOut);
    m_nOut = -1;
    m_nExit = -1;
    return m_nExit;
  }

  int Port() const { return m_nPort; }
  bool Running() const { return m_pid > 0; }
  // The server's process (for tests that pause it with SIGSTOP).
  int Pid() const { return (int)m_pid; }
  std::string Address() const { return m_sHost + ":" + std::to_string(m_nPort); }
  // The exit status of a server that has stopped (-1 while it runs).
  int ExitCode() const { return m_nExit; }
  // Everything the server printed so far.
  const std::string& Output() {
    if (m_pid > 0) ReadOutput(10);
    return m_sOutput;
  }

 private:
  // Whether the server has ended (its status and output then taken).
  bool Ended() {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_pid = 0;
    ReadOutput(0);
    close(m_nOut);
    m_nOut = -1;
    return true;
  }
  void ReadOutput(int waitMs) {
    if (waitMs > 0) usleep(waitMs * 1000);
    char buffer[4096];
    ssize_t n;
    while ((n = pread(m_nOut, buffer, sizeof(buffer), m_nRead)) > 0) {
      m_sOutput.append(buffer, (size_t)n);
      m_nRead += n;
    }
  }

  pid_t m_pid = 0;
  int m_nOut = -1;
  off_t m_nRead = 0;
  int m_nPort = 0;
  int m_nExit = -1;
  std::string m_sHost = "127.0.0.1";
  std::string m_sOutput;
  std::vector<std::string> m_env, m_wrapper;
};
