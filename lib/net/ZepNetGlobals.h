// The game's shared server post, which the leaderboard boards and the e-mail
// capture queue their requests on. Started at start-up, stopped at shut-down.
#pragma once

#include <string>
#include <vector>

class CZepLog;
class CZepServerPost;

extern CZepServerPost g_ZepServerPost;

// Starts the worker and publishes the poster to the score boards
// (g_pZepServerPost), whose clients are leaderboard clients from then on;
// false when the worker cannot start (the boards stay local).
bool ZepNet_ServerPostInit();
// Withdraws the poster (and the leaderboard clients) from the boards and
// stops the worker (and the other network parts the game tears down at
// shut-down).
void ZepNet_ServerPostTerm();
void ZepNet_ServerPostSetLog(CZepLog* log);
// The address ("host:port") the score server's names are sent to, from the
// game's settings, and the host suffixes of those names (the servers of the
// game's exchanges); every other name is looked up as it is.
// GABLEWOOD2_SERVER_ADDRESS, when set, wins over the address. Empty: every
// name is looked up as it is.
void ZepNet_UseServerAddress(const char* address, const std::vector<std::string>& suffixes);
