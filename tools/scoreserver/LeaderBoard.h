// The leaderboards of the score server: the casual boards casual_1 ..
// casual_6, each kept twice (daily and all-time). "addscores" stores the
// entries a game sends and answers the rank of each ("rank[k]"); "getscores"
// answers a range of a board as entry items numbered by rank. An entry is
// better when its completion time is smaller, then its workers, then its
// materials; the daily board holds what arrived in the last 24 hours. A
// board keeps its best rows only (--board-rows), and ranks through counts
// kept beside them (ScoreBoardRows), so a post costs the same on a board of
// any size. Only the game "gwd2" has boards.
//
// Every field is checked before anything is stored: unknown items, entries
// without their name or numbers, out-of-range numbers and unknown boards are
// refused with "retval=error".
#pragma once

#include <string>

class CScoreServer;
struct sqlite3;

#define LEADERBOARD_PATH "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet"

// Adds the leaderboard route to the server.
void LeaderBoard_AddRoute(CScoreServer& server);
// Creates the boards' tables when they are missing; false with a message.
bool LeaderBoard_CreateTables(sqlite3* db, std::string* error);
// What the boards show of an install id in place of the id itself.
std::string LeaderBoard_MaskInstall(sqlite3* db, const std::string& install);
