// The game's shared server post, which the leaderboard boards and the e-mail
// capture queue their requests on. Started at start-up, stopped at shut-down.
#pragma once

class CZepLog;
class CZepServerPost;

extern CZepServerPost g_ZepServerPost;

// Starts the worker and publishes the poster to the score boards
// (g_pZepServerPost); false when the worker cannot start.
bool ZepNet_ServerPostInit();
// Withdraws the poster from the boards and stops the worker (and the other
// network parts the game tears down at shut-down).
void ZepNet_ServerPostTerm();
void ZepNet_ServerPostSetLog(CZepLog* log);
