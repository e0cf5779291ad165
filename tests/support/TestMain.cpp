// Entry point of every test program: no real dialogs, no real sound device,
// and every test starts from the process state the one before it found.
//
// A program's tests run one after another in one process (whole, and in a
// shuffled order, in CI), so what one test leaves behind must not reach the
// next. The listener below puts back, around each test, what any test may
// change without meaning to keep it: the environment, the shared random
// generator's seed, the clock source, the posted-message queue, and what the
// test program's own libraries register (TestResets.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"
#include "tests/support/TestResets.h"

extern char** environ;

namespace {

typedef std::map<std::string, std::string> Environment;

Environment ReadEnvironment() {
  Environment env;
  for (char** p = environ; p && *p; p++) {
    const char* eq = strchr(*p, '=');
    if (eq) env[std::string(*p, static_cast<size_t>(eq - *p))] = eq + 1;
  }
  return env;
}

// Makes the environment what it was: variables a test added go, changed ones
// get their old value back.
void RestoreEnvironment(const Environment& before) {
  const Environment now = ReadEnvironment();
  for (const auto& var : now)
    if (!before.count(var.first)) unsetenv(var.first.c_str());
  for (const auto& var : before) {
    auto it = now.find(var.first);
    if (it == now.end() || it->second != var.second) setenv(var.first.c_str(), var.second.c_str(), 1);
  }
}

class ProcessStateReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    m_Env = ReadEnvironment();
    // As a fresh process: the generator at its first seed, the real clock,
    // nothing posted.
    Zep_srand(1);
    SetClockSource(nullptr);
    ClearPostedMessages();
    gwtest::RunTestResets();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    RestoreEnvironment(m_Env);
    SetClockSource(nullptr);
    ClearPostedMessages();
  }

 private:
  Environment m_Env;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  return RUN_ALL_TESTS();
}
