/*
 * Binds the people, the talk files and the tip manager into the play screen's part slots. It also
 * gives the tips their view of the screen, the bar and the goals. Each part class forwards to one
 * global object, and the two person parts share one class bound by reference to g_Person and
 * g_Worker. PlayHints_Install fills each slot through Put, which leaves an object already
 * installed in place. PlayHints_Uninstall clears, through Take, only the slots that still hold
 * this file's objects, so the two calls can bracket a test that installs its own parts first.
 */
#include "game/play/PlayHints.h"

#include "game/app/GameUtils.h"
#include "game/hints/Person.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarTab.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/play/PlayTutorial.h"
#include "game/sim/GoalMgr.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

class CPersonPlayPart : public CPersonPart {
 public:
  explicit CPersonPlayPart(CPerson& person) : m_Person(person) {}
  // The CPerson result becomes bool by comparison with zero; StartTalking below does the same and
  // always passes false as its third argument.
  bool Init(int nPerson, bool bAddSprites) override { return m_Person.Init(nPerson, bAddSprites) != 0; }
  void Term() override { m_Person.Term(); }
  void Update() override { m_Person.Update(); }
  void SetAlwaysAppear() override { m_Person.SetAlwaysAppear(); }
  bool IsTalking() override { return m_Person.IsTalking(); }
  bool IsReallyTalking() override { return m_Person.IsReallyTalking(); }
  void DoTalkClick() override { m_Person.DoTalkClick(); }
  void EndTalkingDelay(DWORD dwMillis) override { m_Person.EndTalkingDelay(dwMillis); }
  DWORD GetTalkStopTime() override { return m_Person.GetTalkStopTime(); }
  bool StartTalking(const char* sTopic, DWORD dwDelay) override {
    return m_Person.StartTalking(sTopic, dwDelay, false) != 0;
  }
  void OnScreenChange() override { m_Person.OnScreenChange(); }

 private:
  CPerson& m_Person;
};

class CTalkPlayPart : public CTalkPart {
 public:
  bool Init(int nLevel, int nHood, int nPerson) override { return g_TalkMgr.Init(nLevel, nHood, nPerson) != 0; }
  void Term() override { g_TalkMgr.Term(); }
};

class CTipPlayPart : public CTipPart {
 public:
  bool Init() override { return g_TipMgr.Init(); }
  void Term() override { g_TipMgr.Term(); }
  void ReInitForLevel(int nLevel) override { g_TipMgr.ReInitForLevel(nLevel); }
  void Update() override { g_TipMgr.Update(); }
  bool IsTutorialActive() override { return g_TipMgr.IsTutorialActive(); }
  // The lesson's next frame ends it with all input on.
  void SkipTutorialInstructions() override { Tutorial_SkipInstructions(g_TipMgr); }
};

// The lessons of levels 1 to 3 and the hints of single levels and casual play.
class CPlayTipScripts : public CTipScripts {
 public:
  bool UpdateEndless(CTipMgr& mgr) override { return LevelHints_UpdateEndless(mgr); }
  // Levels up to 3, zero and negative values included, go to the tutorial scripts. Every higher
  // level goes to LevelHints_Update, which gives false for any level it has no script for.
  bool UpdateLevel(CTipMgr& mgr, int nLevel) override {
    return nLevel <= 3 ? Tutorial_UpdateLevel(mgr, nLevel) : LevelHints_Update(mgr, nLevel);
  }
};

// The tips' view of the play screen. Whether the goals are met is the goal
// part's answer, the one the play screen ends the level on; the goals' other
// counts come from the goal manager while a goal part plays.
class CPlayTipLinks : public CTipLinks {
 public:
  // Reports 0 whenever g_pPlayState is null, whatever g_nPlaySubState holds.
  int GetPlaySubState() override { return g_pPlayState ? g_nPlaySubState : 0; }
  DWORD GetLevelTimer() override { return g_dwLevelTimer; }
  // False when there is no play state, no GUI or no control with that ID; in those cases rc is
  // left as the caller passed it.
  bool GetControlRect(int nID, RECT& rc) override {
    CZepGuiMgr* pGui = g_pPlayState ? g_pPlayState->GetZepGui() : nullptr;
    CZepGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr;
    if (!pCtrl) return false;
    rc = pCtrl->GetRect();
    return true;
  }
  int GetBarMenuType() override { return g_Bar.GetCurMenuType(); }
  int GetBarTabType() override { return g_Bar.GetCurrentTabType(); }
  bool GetBarTabHeader(int nTabType, int& x, int& y) override {
    CBarTab* pTab = g_Bar.GetTab(nTabType);
    if (!pTab) return false;
    x = pTab->GetHeaderX();
    y = pTab->GetHeaderY();
    return true;
  }
  int GetLastMenuCommand() override { return g_Bar.GetLastMenuCommandClicked(); }
  void ClearLastMenuCommand() override { g_Bar.ClearLastMenuCommandClicked(); }
  bool AreAllGoalsMet() override { return g_PlayParts.pGoals && g_PlayParts.pGoals->AreAllGoalsMet(); }
  bool AreAllGoalsMetExceptRent() override {
    return g_PlayParts.pGoals && g_PlayParts.pGoals->AreAllGoalsMetExceptRent();
  }
  // The goal part only gates these counts: while it is installed, the numbers are read straight
  // from g_GoalMgr, and without it they are false or 0.
  bool ExistGoal(int nType) override { return g_PlayParts.pGoals && g_GoalMgr.ExistGoal(nType); }
  int GetNumGoalsRemaining() override { return g_PlayParts.pGoals ? g_GoalMgr.GetNumGoalsRemaining() : 0; }
  int GetNumGoalsMet() override { return g_PlayParts.pGoals ? g_GoalMgr.GetNumGoalsMet() : 0; }
};

CPersonPlayPart s_Mayor(g_Person);
CPersonPlayPart s_Worker(g_Worker);
CTalkPlayPart s_Talk;
CTipPlayPart s_Tips;
CPlayTipLinks s_TipLinks;
CPlayTipScripts s_TipScripts;

// Fills an empty slot only; a slot that already holds any object, ours or another, is kept.
template <class T, class U>
void Put(T*& pSlot, U* pPart) {
  if (!pSlot) pSlot = pPart;
}

// Clears a slot only while it still points at our object, so an object installed by someone else
// survives.
template <class T, class U>
void Take(T*& pSlot, U* pPart) {
  if (pSlot == pPart) pSlot = nullptr;
}

}  // namespace

void PlayHints_Install() {
  Put(g_PlayParts.pMayor, &s_Mayor);
  Put(g_PlayParts.pWorker, &s_Worker);
  Put(g_PlayParts.pTalk, &s_Talk);
  Put(g_PlayParts.pTips, &s_Tips);
  Put(g_pTipLinks, &s_TipLinks);
  Put(g_pTipScripts, &s_TipScripts);
}

void PlayHints_Uninstall() {
  Take(g_PlayParts.pMayor, &s_Mayor);
  Take(g_PlayParts.pWorker, &s_Worker);
  Take(g_PlayParts.pTalk, &s_Talk);
  Take(g_PlayParts.pTips, &s_Tips);
  Take(g_pTipLinks, &s_TipLinks);
  Take(g_pTipScripts, &s_TipScripts);
}
