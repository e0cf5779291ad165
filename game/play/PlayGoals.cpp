/*
 * Installs the goal manager g_GoalMgr as the play screen's goal part and answers the goals'
 * questions from play-state globals and the mayor part. Each slot is filled only when it is empty,
 * and nothing here removes them again.
 */
#include "game/play/PlayGoals.h"

#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"

namespace {

class CGoalMgrPart : public CGoalPart {
 public:
  bool Init() override { return g_GoalMgr.Init(); }
  void Term() override { g_GoalMgr.Term(); }
  bool AddGoalFromRawData(int nCode, int nData1, int nData2) override {
    return g_GoalMgr.AddGoalFromRawData(nCode, nData1, nData2);
  }
  void ReadHiddenGoals() override { g_GoalMgr.ReadHiddenGoals(); }
  void UpdateMiniGoalSpriteText() override { g_GoalMgr.UpdateMiniGoalSpriteText(); }
  void Update() override { g_GoalMgr.Update(); }
  bool AreAllGoalsMet() override { return g_GoalMgr.AreAllGoalsMet(); }
  bool AreAllGoalsMetExceptRent() override { return g_GoalMgr.AreAllGoalsMetExceptRent(); }
  void OnScreenChange() override { g_GoalMgr.OnScreenChange(); }
};

class CPlayGoalLinks : public CGoalLinks {
 public:
  int GetTownAppeal() override { return g_nAppeal; }
  bool IsLevelDone() override { return g_bLevelDone; }
  // Without an installed mayor part, the mayor counts as silent and a start request fails.
  bool IsMayorTalking() override { return g_PlayParts.pMayor && g_PlayParts.pMayor->IsTalking(); }
  // The trailing flag is ignored, because the mayor part's StartTalking takes only the topic and
  // the delay.
  bool MayorStartTalking(const char* sTopic, DWORD dwDelay, bool) override {
    return g_PlayParts.pMayor && g_PlayParts.pMayor->StartTalking(sTopic, dwDelay);
  }
};

CGoalMgrPart s_GoalPart;
CPlayGoalLinks s_GoalLinks;

}  // namespace

void PlayGoals_Install() {
  if (!g_PlayParts.pGoals) g_PlayParts.pGoals = &s_GoalPart;
  if (!g_pGoalLinks) g_pGoalLinks = &s_GoalLinks;
}
