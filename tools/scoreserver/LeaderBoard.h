// The leaderboards of the score server: the casual boards casual_1 ..
// casual_6, each kept twice (daily and all-time). "addscores" stores the
// entries a game sends and answers the rank of each ("rank[k]"); "getscores"
// answers a range of a board as entry items numbered by rank. An entry is
// better when its completion time is smaller, then its workers, then its
// materials; the daily board holds what arrived in the last 24 hours.
//
// Every field is checked before anything is stored: unknown items, entries
// without their name or numbers, out-of-range numbers and unknown boards are
// refused with "retval=error".
#pragma once

class CScoreServer;

#define LEADERBOARD_PATH "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet"

// Adds the leaderboard route to the server.
void LeaderBoard_AddRoute(CScoreServer& server);
// The SQL that creates the boards' table when it is missing.
const char* LeaderBoard_Schema();
