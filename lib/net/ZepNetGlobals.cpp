#include "lib/net/ZepNetGlobals.h"

#include "lib/net/ZepNetDataCollector.h"
#include "lib/net/ZepScores.h"
#include "lib/net/ZepServerPost.h"
#include "lib/scores/ZepNetScoresBase.h"

CZepServerPost g_ZepServerPost;

bool ZepNet_ServerPostInit() {
  if (!g_ZepServerPost.GetInitialized() && !g_ZepServerPost.Init()) return false;
  g_pZepServerPost = &g_ZepServerPost;
  return true;
}

void ZepNet_ServerPostTerm() {
  if (g_pZepServerPost == &g_ZepServerPost) g_pZepServerPost = nullptr;
  g_ZepServerPost.Term();
  // The collector never starts in this game; the older scores client's
  // server names are set up by its first use.
  g_DataCollector.Term();
  CZepScores::m_hsum.Term();
}

void ZepNet_ServerPostSetLog(CZepLog* log) { g_ZepServerPost.SetZepLog(log); }
