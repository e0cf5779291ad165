#include "lib/net/ZepNetGlobals.h"

#include <cstdlib>

#include "lib/net/ZepNetDataCollector.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetScores.h"
#include "lib/net/ZepScores.h"
#include "lib/net/ZepServerPost.h"
#include "lib/scores/ZepNetScoresBase.h"

CZepServerPost g_ZepServerPost;

static CZepNetScoresBase* MakeNetScores() { return new CZepNetScores(); }

bool ZepNet_ServerPostInit() {
  if (!g_ZepServerPost.GetInitialized() && !g_ZepServerPost.Init()) return false;
  g_pZepServerPost = &g_ZepServerPost;
  // Boards made from now on talk to the leaderboard server.
  ZepNetScores_SetFactory(MakeNetScores);
  return true;
}

void ZepNet_ServerPostTerm() {
  if (g_pZepServerPost == &g_ZepServerPost) {
    g_pZepServerPost = nullptr;
    ZepNetScores_SetFactory(nullptr);
  }
  g_ZepServerPost.Term();
  // The collector never starts in this game; the older scores client's
  // server names are set up by its first use.
  g_DataCollector.Term();
  CZepScores::m_hsum.Term();
  // The name pointed into the manager's buffer: the next client starts over.
  CZepScores::m_sServer = nullptr;
}

void ZepNet_ServerPostSetLog(CZepLog* log) { g_ZepServerPost.SetZepLog(log); }

void ZepNet_UseServerAddress(const char* address, const std::vector<std::string>& suffixes) {
  const char* env = getenv("GABLEWOOD2_SERVER_ADDRESS");
  CZepHTTPPost::SetServerAddress(env && env[0] ? env : address, suffixes);
}
