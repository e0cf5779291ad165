// A campaign level's information file as the play screen uses it when the
// level starts: the level manager reads its timings, start resources and
// goal triples from the archive over the built-in table, the goals are made
// from the triples, the hidden goals read their triggers from the same file,
// the goals are tested and their labels written, and the level's and the
// goals' records of the saved game are written and read back. The level
// played follows from the input's size (1..43). Whatever the file holds, the
// level's time stays in its range, a label stays inside its buffer, and the
// records of what was read read back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGame.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  if (!FuzzGame_StartEngine()) abort();
  const int nLevel = (int)(size % 43) + 1;
  char sName[32];
  snprintf(sName, sizeof(sName), "CAREER%02i", nLevel);
  if (!FuzzGame_OpenArchive({{"MAPS/LEVELS", sName, "ZIF", std::string(reinterpret_cast<const char*>(data), size)}}))
    return 0;
  g_nPlayMode = LEVEL_MODE_CAREER;
  g_nLevel = nLevel;
  g_LevelMgr.Init(nLevel, LEVEL_MODE_CAREER);
  FuzzCheck(g_LevelMgr.GetLevel() == nLevel);
  FuzzCheck(g_LevelMgr.GetLevelTimer() <= 24u * 3600 * 1000);

  // The goals as the play screen makes them when the level starts.
  g_GoalMgr.Term();
  for (int nSlot = 0; nSlot < LEVEL_NUM_GOALS; nSlot++) {
    int nCode = 0, nData1 = 0, nData2 = 0;
    FuzzCheck(g_LevelMgr.GetPlayerGoalInfo(nSlot, nCode, nData1, nData2));
    g_GoalMgr.AddGoalFromRawData(nCode, nData1, nData2);
  }
  g_GoalMgr.ReadHiddenGoals();
  FuzzCheck(g_GoalMgr.GetNumGoals() >= 0 && g_GoalMgr.GetNumGoals() <= GOALMGR_MAX_GOALS);
  g_GoalMgr.Update();
  char sLine[512];
  g_GoalMgr.FillBarGoalText(sLine);
  FuzzCheck(strnlen(sLine, sizeof(sLine)) < sizeof(sLine));
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
    FuzzCheck(pGoal != nullptr);
    char sLabel[GOAL_LABEL_SIZE + 1];
    sLabel[GOAL_LABEL_SIZE] = 'x';
    memset(sLabel, 0, GOAL_LABEL_SIZE);
    pGoal->FormatLabelString(sLabel);
    FuzzCheck(sLabel[GOAL_LABEL_SIZE] == 'x' && strnlen(sLabel, GOAL_LABEL_SIZE) < GOAL_LABEL_SIZE);
    pGoal->FormatMiniLabelString(sLabel);
    FuzzCheck(sLabel[GOAL_LABEL_SIZE] == 'x' && strnlen(sLabel, GOAL_LABEL_SIZE) < GOAL_LABEL_SIZE);
  }

  // The saved game's records read back.
  std::vector<BYTE> level(LEVELMGR_SAVE_SIZE);
  FuzzCheck(g_LevelMgr.Save(level.data(), level.data() + level.size()) == level.data() + level.size());
  static CLevelMgr* s_pLevel = new CLevelMgr;
  FuzzCheck(s_pLevel->Load(level.data(), level.data() + level.size()) == level.data() + level.size());
  std::vector<BYTE> goals(GOALMGR_RECORD_MAX_BYTES);
  BYTE* pEnd = g_GoalMgr.Save(goals.data(), goals.data() + goals.size());
  FuzzCheck(pEnd != nullptr);
  static CGoalMgr* s_pGoals = new CGoalMgr;
  s_pGoals->Term();
  FuzzCheck(s_pGoals->Load(goals.data(), pEnd) == pEnd);
  FuzzCheck(s_pGoals->GetNumGoals() == g_GoalMgr.GetNumGoals());
  s_pGoals->Term();
  return 0;
}
