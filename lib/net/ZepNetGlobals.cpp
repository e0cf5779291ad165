#include "lib/net/ZepNetGlobals.h"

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
}

void ZepNet_ServerPostSetLog(CZepLog* log) { g_ZepServerPost.SetZepLog(log); }
