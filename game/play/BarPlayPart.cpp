/*
 * Adapts the bottom bar (g_Bar) to the play state's bar part and gives the bar its view of the
 * play screen. CBarPlayPart forwards each call to g_Bar, while CPlayScreenForBar answers from
 * g_pPlayState, the cursor globals and the goal part. Registering points g_PlayParts.pBar and
 * g_pBarPlayLinks at the two static objects.
 */
#include "game/play/BarPlayPart.h"

#include "game/app/GameMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarPlayLinks.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"

namespace {

class CBarPlayPart : public CBarPart {
 public:
  int GetTheme() override { return g_Bar.GetTheme(); }
  bool Init(int nTheme, int nThemeAgain) override { return g_Bar.Init(nTheme, nThemeAgain); }
  void Term() override { g_Bar.Term(); }
  void Update() override { g_Bar.Update(); }
  void Draw() override { g_Bar.Draw(); }
  void SetMenu(int nType, bool bDeferred) override { g_Bar.SetMenu(nType, bDeferred); }
  int GetMenuType() override { return g_Bar.GetCurMenuType(); }
  void OnDataChange() override { g_Bar.OnDataChange(); }
  void DoTabArrivalSplash(int nTab) override { Bar_DoTabArrivalSplash(nTab); }
  void DisableAllInput() override { g_Bar.DisableAllInput(); }
  void EnableAllInput() override { g_Bar.EnableAllInput(); }
  void SetIgnoreMouseEvents() override { g_Bar.SetIgnoreMouseEvents(); }
  bool OnLButtonDown(UINT nFlags, int x, int y) override { return g_Bar.OnLButtonDown(nFlags, x, y); }
  bool OnLButtonUp(UINT nFlags, int x, int y) override { return g_Bar.OnLButtonUp(nFlags, x, y); }
  void StopLoopingSounds() override { g_Bar.StopLoopingSounds(); }
};

class CPlayScreenForBar : public CBarPlayLinks {
 public:
  // Null whenever no play state exists, which the bar takes as having no GUI manager.
  CZepGuiMgr* GetZepGui() override { return g_pPlayState ? g_pPlayState->GetZepGui() : nullptr; }
  void SetCursor(int x, int y) override {
    g_xCursor = x;
    g_yCursor = y;
  }
  void UpdateGoals() override {
    // Does nothing while no goal part is present.
    if (CGoalPart* pGoals = PlayGoals()) pGoals->Update();
  }
};

CBarPlayPart s_BarPart;
CPlayScreenForBar s_Screen;

}  // namespace

void Bar_RegisterPlayPart() {
  g_PlayParts.pBar = &s_BarPart;
  g_pBarPlayLinks = &s_Screen;
}

void Bar_UnregisterPlayPart() {
  // Each pointer is cleared only if it still points here, so parts installed by other code stay.
  if (g_PlayParts.pBar == &s_BarPart) g_PlayParts.pBar = nullptr;
  if (g_pBarPlayLinks == &s_Screen) g_pBarPlayLinks = nullptr;
}
