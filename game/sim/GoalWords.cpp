/*
 * Maps goal words to codes and back through one table searched front to back, and judges whether a
 * goal triple would make a goal. A lookup by word ignores case and takes the first matching entry;
 * a lookup by code returns the first entry holding that code.
 */
#include "game/sim/GoalWords.h"

#include <strings.h>

namespace {

struct GoalWord {
  int nType;
  const char* sWord;
};

// Two words map to code 25, so both spellings read as the same goal, and GoalWords_GetString(25)
// gives the earlier "NONNEGAPPEAL". GOAL_PRIME has no entry, so no word names it and its code has
// no word.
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
    // strcasecmp makes "money", "Money" and "MONEY" all give 1.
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

const char* GoalWords_GetRefusal(int nType, int nData1, int nData2) {
  // Computed once for the model checks. The range is 0..30 inclusive, so a model of 31 or -1 is
  // refused for house, premier and blueprint goals.
  const bool bModel1 = nData1 >= 0 && nData1 <= 30;
  switch (nType) {
    case GOAL_NONE:
    case GOAL_TUTORIAL:
    case GOAL_FULL:
    case GOAL_EMPTY:
    case GOAL_APPEAL:
    case GOAL_NONNEGAPPEAL:
    case GOAL_HOUSEAPPEAL:
    case GOAL_MINAPPEAL:
      return nullptr;
    case GOAL_HOUSE:
    case GOAL_PREMIER:
      if (!bModel1) return "model outside 0..30";
      // A house goal {2, 3, 0} is refused for its zero count; {2, 3, 2} makes a goal.
      return nData2 <= 0 ? "count below 1" : nullptr;
    case GOAL_BLUEPRINT:
      return bModel1 ? nullptr : "model outside 0..30";
    case GOAL_UPGRADE:
      return "the plain upgrade code names no upgrade level";
    case GOAL_MONEY:
    case GOAL_RENT:
      return nData1 < 0 ? "negative amount" : nullptr;
    case GOAL_COUNT:
    case GOAL_BUY:
    case GOAL_SELL:
    case GOAL_CONSTRUCT:
    case GOAL_PRIME:
    case GOAL_INSPECT:
    case GOAL_PERMIT:
    case GOAL_DONATE:
    case GOAL_FOURSTAR:
    case GOAL_WORKERS:
    case GOAL_DEMOLISH:
    case GOAL_REPAIR:
    case GOAL_PAINT:
    case GOAL_LANDSCAPE:
    case GOAL_OWNTYPE:
      return nData1 < 0 ? "negative count" : nullptr;
    default:
      break;
  }
  // The colour codes take only the count check, the same check as the generic paint code 23.
  if (nType >= 201 && nType <= 205) return nData1 < 0 ? "negative count" : nullptr;
  // An upgrade goal takes any count and model: its level comes from the code.
  if ((nType >= 101 && nType <= 104) || (nType >= 301 && nType <= 306)) return nullptr;
  // Reached by any code that is neither in the switch nor in the three ranges, such as 29 or 100.
  return "unknown goal code";
}
