// Test helpers over the game's application globals (header only: for test
// programs that link the game's libraries): language texts loaded into the
// game's information store for one test, and the application log in a
// temporary file.
#pragma once

#include <string>

#include "game/app/GameGlobals.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

// Loads language texts into the game's information store for one test.
class GameTexts {
 public:
  explicit GameTexts(const std::string& text) {
    Empty();
    g_ZepInfo.LoadFromBuf(text.data(), (int)text.size());
  }
  ~GameTexts() { Empty(); }
  static void Empty() {
    while (CZepInfoType* type = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(type);
      delete type;
    }
  }
};

// The application log in a temporary file.
class TempLog {
 public:
  TempLog() {
    g_Log.Init(m_dir.File("game.log").c_str(), true, false);
    g_bUseAppLog = true;
  }
  ~TempLog() {
    g_bUseAppLog = false;
    g_Log.Term();
  }
  std::string Text() const {
    std::string text;
    ReadFile(m_dir.File("game.log"), text);
    return text;
  }

 private:
  TempDir m_dir;
};

}  // namespace gwtest
