#include "game/sim/GoalWords.h"

#include <strings.h>

namespace {

struct GoalWord {
  int nType;
  const char* sWord;
};

const GoalWord kWords[] = {
    {GOAL_NONE, "NONE"},
    {GOAL_MONEY, "MONEY"},
    {GOAL_HOUSE, "HOUSE"},
    {GOAL_COUNT, "COUNT"},
    {GOAL_BLUEPRINT, "BLUEPRINT"},
    {GOAL_TUTORIAL, "TUTORIAL"},
    {GOAL_BUY, "BUY"},
    {GOAL_SELL, "SELL"},
    {GOAL_CONSTRUCT, "CONSTRUCT"},
    {GOAL_RENT, "RENT"},
    {GOAL_INSPECT, "INSPECT"},
    {GOAL_PERMIT, "PERMIT"},
    {GOAL_PREMIER, "PREMIER"},
    {GOAL_DONATE, "DONATE"},
    {GOAL_UPGRADE, "UPGRADE"},
    {GOAL_FOURSTAR, "FOURSTAR"},
    {GOAL_FULL, "FULL"},
    {GOAL_EMPTY, "EMPTY"},
    {GOAL_WORKERS, "WORKERS"},
    {GOAL_DEMOLISH, "DEMOLISH"},
    {GOAL_REPAIR, "REPAIR"},
    {GOAL_APPEAL, "APPEAL"},
    {GOAL_PAINT, "PAINT"},
    {GOAL_LANDSCAPE, "LANDSCAPE"},
    {GOAL_NONNEGAPPEAL, "NONNEGAPPEAL"},
    {GOAL_NONNEGAPPEAL, "NONEGAPPEAL"},
    {GOAL_HOUSEAPPEAL, "HOUSEAPPEAL"},
    {GOAL_MINAPPEAL, "MINAPPEAL"},
    {GOAL_OWNTYPE, "OWNTYPE"},
    {101, "UPGRADE1"},
    {102, "UPGRADE2"},
    {103, "UPGRADE3"},
    {104, "UPGRADE4"},
    {201, "RED"},
    {202, "GREEN"},
    {203, "BLUE"},
    {204, "YELLOW"},
    {205, "PINK"},
    {301, "HOUSEAPPEAL_1BR"},
    {302, "HOUSEAPPEAL_2BR"},
    {303, "HOUSEAPPEAL_3BR"},
    {304, "HOUSEAPPEAL_4BR"},
    {305, "HOUSEAPPEAL_5BR"},
    {306, "HOUSEAPPEAL_6BR"},
};

}  // namespace

int GoalWords_GetTypeFromString(const char* sWord) {
  if (!sWord) return -1;
  for (const GoalWord& w : kWords) {
    if (strcasecmp(w.sWord, sWord) == 0) return w.nType;
  }
  return -1;
}

const char* GoalWords_GetString(int nType) {
  for (const GoalWord& w : kWords) {
    if (w.nType == nType) return w.sWord;
  }
  return nullptr;
}
