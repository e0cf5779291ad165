/*
 * Hands the goals their play-screen side: the installed g_pGoalLinks when set, else a local object
 * that takes the appeal from the map, never ends the level and lets the mayor refuse every line.
 */
#include "game/sim/GoalLinks.h"

#include "game/app/GameUtils.h"
#include "game/sim/MapMgr.h"

CGoalLinks* g_pGoalLinks = nullptr;

namespace {

class CNoGoalPlayScreen : public CGoalLinks {
 public:
  int GetTownAppeal() override { return g_MapMgr.CalculateNeighborhoodAppeal(); }
  bool IsLevelDone() override { return false; }
  bool IsMayorTalking() override { return false; }
  bool MayorStartTalking(const char* sTopic, DWORD, bool) override {
    if (!m_bLogged) Utils_LogTrace("CGoalMgr: no mayor is built in to say %s\n", sTopic ? sTopic : "");
    m_bLogged = true;
    return false;
  }

 private:
  // Keeps the refusal to a single trace line, however often a hidden goal asks to be revealed.
  bool m_bLogged = false;
};

CNoGoalPlayScreen s_NoPlayScreen;

}  // namespace

CGoalLinks* GoalLinks() { return g_pGoalLinks ? g_pGoalLinks : &s_NoPlayScreen; }
