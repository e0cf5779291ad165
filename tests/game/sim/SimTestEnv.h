// Helpers of the town tests: language texts loaded into the game's
// information store for one test, the application log in a temporary file,
// and a folder of files read as the game's archive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

class SimTexts {
 public:
  explicit SimTexts(const std::string& text) {
    Empty();
    g_ZepInfo.LoadFromBuf(text.data(), (int)text.size());
  }
  ~SimTexts() { Empty(); }
  static void Empty() {
    while (CZepInfoType* type = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(type);
      delete type;
    }
  }
};

class SimLog {
 public:
  SimLog() {
    g_Log.Init(m_dir.File("game.log").c_str(), true, false);
    g_bUseAppLog = true;
  }
  ~SimLog() {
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

// Files (paths relative to the folder, "MAPS/LEVELS/CAREER05.ZIF") written
// into a temporary folder opened as an archive.
class SimArchive {
 public:
  bool Open(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) {
      const size_t nSlash = f.first.rfind('/');
      if (nSlash != std::string::npos) {
        const std::string sCmd = "mkdir -p '" + m_Dir.File(f.first.substr(0, nSlash)) + "'";
        if (std::system(sCmd.c_str()) != 0) return false;
      }
      if (!WriteFile(m_Dir.File(f.first), f.second)) return false;
    }
    return m_Rez.Open(m_Dir.Path().c_str()) != 0;
  }
  CRezMgr* Rez() { return &m_Rez; }
  ~SimArchive() { m_Rez.Close(); }

 private:
  TempDir m_Dir;
  CRezMgr m_Rez;
};

}  // namespace gwtest
