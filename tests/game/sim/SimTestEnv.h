// Helpers of the town tests: language texts and the log (GameTexts.h), a
// folder of files read as the game's archive, and a town: fake town-map links
// that record what the houses, jobs and player tell them, a plot that holds a
// real house and job, the play sub-state, and the level manager set to a
// level.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlotBase.h"
#include "game/sim/TownLinks.h"
#include "tests/game/app/GenericLogicsTestEnv.h"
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

namespace simtest {

class FakeTown : public CTownLinks {
 public:
  bool IsHouseModelOwnedByPlayer(int nModel) override { return owned.count(nModel) > 0; }
  bool IsHouseModelOwnedByPlayerEx(int nModel) override {
    return owned.count(nModel) > 0 && demolishing.count(nModel) == 0;
  }
  int GetNumHousesOwnedByPlayer(int nType) override { return nType == 1 ? nHouses : 0; }
  int GetNumWorkersOnJobs() override { return nBusyWorkers; }
  int GetNumJobs(int nType) override { return nType == nJobType ? nJobsOfType : 0; }
  bool IsPlotPrime(int nPlotIndex) override { return prime.count(nPlotIndex) > 0; }
  bool IsPlotSelected(int nPlotIndex) override { return nPlotIndex == nSelected; }
  int GetCollectableRentForPlayer() override { return nRent; }
  void DoCollectRentAnis() override { nRentAnis++; }
  void DoPlotCompoundAni(int nPlotIndex) override { compoundAnis.push_back(nPlotIndex); }
  int GetBarMenuType() override { return nMenu; }
  void OnBarDataChange() override { nBarChanges++; }
  void DoTabArrivalSplash(int nTab) override { splashes.push_back(nTab); }
  void SetEventMinTimers(DWORD dwMillis) override { minTimers.push_back(dwMillis); }
  bool IsTutorialActive() override { return bTutorial; }

  std::set<int> owned, demolishing, prime;
  int nHouses = 0, nBusyWorkers = 0, nJobType = 0, nJobsOfType = 0, nSelected = -1, nRent = 0, nMenu = 0;
  int nRentAnis = 0, nBarChanges = 0;
  bool bTutorial = false;
  std::vector<int> compoundAnis, splashes;
  std::vector<DWORD> minTimers;
};

// A plot with a real building and job; its state changes and job ends are
// recorded.
class FakePlot : public CMapPlotBase {
 public:
  explicit FakePlot(int nIndex = 3) : nIndex(nIndex) {}
  int GetPlotIndex() const override { return nIndex; }
  int GetState() const override { return nState; }
  void SetState(int n) override {
    nState = n;
    states.push_back(n);
  }
  CHouse* GetHouse() override { return &house; }
  CHouseJob* GetJob() override { return &job; }
  void TermJob() override {
    job.Term();
    nTermJobs++;
  }
  int GetNumPathPoints() const override { return int(path.size()); }
  POINT GetPathPoint(int i) const override {
    if (i < 0 || i >= int(path.size())) return POINT{0, 0};
    return path[i];
  }
  int StartJob() override {
    if (!job.IsValid()) return 0;
    if (!job.IsJobStarted()) {
      job.StartJob();
      startTimes.push_back(g_dwGameTime);
    }
    return 1;
  }
  void DoSplashAni() override { nSplashes++; }
  bool GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) override {
    if (nModel <= 0) return false;
    nWorkers = 2;
    nMaterials = 150;
    nSeconds = 15;
    return true;
  }

  int nIndex;
  int nState = 0;
  CHouse house;
  CHouseJob job;
  std::vector<POINT> path;
  std::vector<int> states;
  std::vector<DWORD> startTimes;
  int nTermJobs = 0, nSplashes = 0;
};

// The level manager at a level with chosen timings (whole seconds at the
// record's offsets, as a level file would give them).
inline void SetLevel(int nLevel, int nMode, std::initializer_list<std::pair<int, int>> timings = {}) {
  g_nLevel = nLevel;
  g_nPlayMode = nMode;
  g_LevelMgr.SetLevel(nLevel, nMode);
  if (timings.size() == 0) return;
  BYTE buf[LEVELMGR_SAVE_SIZE];
  ASSERT_NE(g_LevelMgr.Save(buf), nullptr);
  for (auto& t : timings) {
    const uint32_t v = uint32_t(t.second);
    std::memcpy(&buf[8 + t.first], &v, 4);
  }
  ASSERT_NE(g_LevelMgr.Load(buf), nullptr);
}

// Record offsets of the timings the town reads.
const int kTaxesCompound = 40, kHelpWantedFirst = 44, kHelpWantedInterval = 48, kHelpWantedMax = 52,
          kParkDirtyFirst = 56, kParkDirtyInterval = 60;

// Installs the fake town and a play sub-state for each test.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pTownLinks = &m_Town;
    g_pLogicLinks = &m_Links;
    m_Links.nSubState = 2;
    g_dwDeltaTime = 0;
    g_dwGameTime = 0;
    g_bDevMode = false;
    SetLevel(5, 0);
  }
  void TearDown() override {
    g_pTownLinks = nullptr;
    g_pLogicLinks = nullptr;
    g_dwDeltaTime = 0;
    g_dwGameTime = 0;
    g_nLevel = 0;
    g_nPlayMode = 0;
    g_LevelMgr.Clear();
  }
  // One frame of the game clock.
  static void Step(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
  }

  FakeTown m_Town;
  logictest::FakeLinks m_Links;
};

}  // namespace simtest
