// Helpers of the town tests: language texts and the log (GameTexts.h), and
// a folder of files read as the game's archive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "tests/support/GameTexts.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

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
