// What the town's clocks share: the play sub-state they run in and the
// progress of a timed task.
#pragma once

#include "game/app/LogicLinks.h"
#include "platform/WinTypes.h"

// Play runs in sub-state 2; 5 is the closing sequence after every goal is
// met. Without a play screen the sub-state is 0.
enum { SIM_SUBSTATE_PLAY = 2, SIM_SUBSTATE_PREPASS = 5 };
inline int Sim_GetPlaySubState() { return g_pLogicLinks ? g_pLogicLinks->GetPlaySubState() : 0; }

// 0..100 rounded to the nearest percent: 100 once the elapsed time reaches
// the duration, 0 before it moved. The float form is not rounded.
inline float Sim_GetPercentCompleteFloat(DWORD dwTime, DWORD dwDuration) {
  if (dwTime >= dwDuration) return 100.0f;
  if (dwTime == 0) return 0.0f;
  return float(dwTime) * 100.0f / float(dwDuration);
}
inline int Sim_GetPercentComplete(DWORD dwTime, DWORD dwDuration) {
  if (dwTime >= dwDuration) return 100;
  return int(Sim_GetPercentCompleteFloat(dwTime, dwDuration) + 0.5f);
}
