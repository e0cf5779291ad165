// The goal type codes and the words the level files, mail triggers and
// saved games name them by. The goal manager's GetGoalTypeFromString and
// the level manager's forward here.
#pragma once

enum enGoalType {
  GOAL_NONE = 0,
  GOAL_MONEY = 1,
  GOAL_HOUSE = 2,
  GOAL_COUNT = 3,
  GOAL_BLUEPRINT = 4,
  GOAL_TUTORIAL = 5,
  GOAL_BUY = 6,
  GOAL_SELL = 7,
  GOAL_CONSTRUCT = 8,
  GOAL_RENT = 9,
  GOAL_PRIME = 10,  // no word: only a level record sets it
  GOAL_INSPECT = 11,
  GOAL_PERMIT = 12,
  GOAL_PREMIER = 13,
  GOAL_DONATE = 14,
  GOAL_UPGRADE = 15,
  GOAL_FOURSTAR = 16,
  GOAL_FULL = 17,
  GOAL_EMPTY = 18,
  GOAL_WORKERS = 19,
  GOAL_DEMOLISH = 20,
  GOAL_REPAIR = 21,
  GOAL_APPEAL = 22,
  GOAL_PAINT = 23,
  GOAL_LANDSCAPE = 24,
  GOAL_NONNEGAPPEAL = 25,
  GOAL_HOUSEAPPEAL = 26,
  GOAL_MINAPPEAL = 27,
  GOAL_OWNTYPE = 28,
  GOAL_UPGRADE1 = 101,  // ..104: upgrade level 1..4
  GOAL_UPGRADE4 = 104,
  GOAL_RED = 201,  // ..205: RED, GREEN, BLUE, YELLOW, PINK
  GOAL_PINK = 205,
  GOAL_HOUSEAPPEAL_1BR = 301,  // ..306: house model 1..6
  GOAL_HOUSEAPPEAL_6BR = 306,
};

// The code of a goal word (compared ignoring case), -1 for a word outside
// the table or null.
int GoalWords_GetTypeFromString(const char* sWord);
// The word of a code ("NONNEGAPPEAL" for 25), null for a code without one.
const char* GoalWords_GetString(int nType);
// Why a goal triple {code, data1, data2} adds no goal: a code outside the
// table, the plain upgrade code 15, or data the goal's class refuses (a
// negative count or amount, a model outside 0..30, a count of houses below
// 1, an upgrade level outside 1..4). Null when the triple makes a goal (and
// for code 0, which adds nothing and is no refusal).
const char* GoalWords_GetRefusal(int nType, int nData1, int nData2);
