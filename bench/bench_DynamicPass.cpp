// The engine's update pass over 2,000 sprites whose logic does a little
// arithmetic on its own words, with a draw pass over the same list.
#include <benchmark/benchmark.h>

#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "lib/framework/ZepGameWnd.h"
#include "tools/worldwriter/PagelessTrov.h"

namespace {

int Drift(CDynamic* pObj) {
  CLogic* pLogic = pObj->GetLogic();
  pLogic->m_aryVars[5] += CTrov::GetDeltaTime();
  pObj->AddX((pLogic->m_aryVars[5] & 1) ? 1 : -1);
  return 1;
}

// The engine without a display: the pass measured is the engine's, not the
// display's.
void BM_UpdatePass2000Sprites(benchmark::State& state) {
  CZepGameWnd wnd;
  CPagelessTrov trov;
  if (!trov.Init(&wnd, 1024, 768, 32, 0x1680)) {
    state.SkipWithError("engine did not start");
    return;
  }
  trov.GetLogicMgr()->AddLogic(Drift, "Drift", 0);
  for (int i = 0; i < 2000; i++) trov.GetDynamicMgr()->AddSprite(DWORD(i % 50), i % 1024, i % 768, i % 20, "Drift", 0);
  for (auto _ : state) trov.UpdateObjects(1);
  // The time per iteration is the time per pass.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_UpdatePass2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_FramePass2000Sprites(benchmark::State& state) {
  CZepGameWnd wnd;
  CPagelessTrov trov;
  if (!trov.Init(&wnd, 1024, 768, 32, 0x1680)) {
    state.SkipWithError("engine did not start");
    return;
  }
  trov.GetLogicMgr()->AddLogic(Drift, "Drift", 0);
  for (int i = 0; i < 2000; i++) trov.GetDynamicMgr()->AddSprite(DWORD(i % 50), i % 1024, i % 768, i % 20, "Drift", 0);
  // A tenth of the sprites change their z every pass (re-sorted at its end).
  int nTurn = 0;
  for (auto _ : state) {
    int n = 0;
    for (CDynamic* p = trov.GetDynamicMgr()->GetFirstDynamic(); p; p = trov.GetDynamicMgr()->GetNextDynamic())
      if ((n++ + nTurn) % 10 == 0) p->SetZ((p->GetZ() + 7) % 20);
    nTurn++;
    trov.UpdateObjects(1);
    trov.DrawDynamicObjects();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FramePass2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
