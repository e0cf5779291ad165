// CGlobeState: the campaign screen between career levels. It shows the
// globe of cities with its level buttons, the back and play buttons and the
// globe guide, and runs one of twelve scripted sequences chosen from the
// profile when it opens (a new career, a new city, continuing a city, free
// choice, the vote after the last main level, the bonus levels, the end of
// the campaign). Play starts the globe's current level; back leads to the
// title.
#pragma once

#include "game/app/BaseState.h"

class CZepGuiMgr;

enum {
  GLOBESUB_NEWGAME = 1,
  GLOBESUB_NEWCITY = 2,
  GLOBESUB_SELECTLEVEL = 3,
  GLOBESUB_CONTINUELEVEL = 4,
  GLOBESUB_VOTE = 5,
  GLOBESUB_FIRSTBONUS = 6,
  GLOBESUB_FIRSTBONUSMID = 7,
  GLOBESUB_ALLBONUS = 8,
  GLOBESUB_FINISHEDGAME = 9,
  GLOBESUB_FINISHEDGAMEPERFECT = 10,
  GLOBESUB_ALLLEVELSNORMAL = 11,
  GLOBESUB_ALLLEVELSPERFECT = 12
};

// The globe's music and spotlights live with the hints: the screen reaches
// them through this interface, which the program installs at start
// (game/GameLinks.cpp). A program without it (a test of the screens alone)
// asks nothing of them (one log line each).
class CGlobeShowLinks {
 public:
  virtual ~CGlobeShowLinks() {}
  virtual void AddSpotlights(int nCount) = 0;
  virtual void MusicTrack(int nTrack, DWORD dwFadeMs) = 0;
  // Stops the globe's music and unloads it unless it is playing.
  virtual void StopGlobeMusic() = 0;
};
extern CGlobeShowLinks* g_pGlobeShowLinks;

class CGlobeState : public CBaseState {
 public:
  CGlobeState();
  ~CGlobeState() override;

  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD) override { return 1; }
  BOOL OnExit(DWORD) override { return 1; }
  BOOL OnPush(DWORD) override { return 1; }
  BOOL OnPop(DWORD dwPoppedID) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nChar, LPARAM lKeyCode) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bNoUpdate) override;

  // The sub-state the profile asks for (Init calls it after the globe is
  // built).
  static int ChooseSubState();
  static int GetSubState();
  static CZepGuiMgr* GetGui();

  void DrawMainObjects();
  void AddGuiControls();
  void FlashPlayButton();
  void IncSeq();
  bool DisplayAward(bool bPerfect);
  // The play button's road: the globe's current level as a new game.
  void PlayCurrentLevel();
  bool ExistAwardSprite();
  void AddTrophySprite(bool bFadeIn);
  void AddCityGlowSprite();
  void AddCityFireworks();
  BOOL OnScreenChange();
  BOOL OnRestore();

  int GetStep() const { return m_nStep; }
  bool IsReminderOn() const { return m_bReminder; }

 protected:
  void UpdateSubState();
  void UpdateSubState_NewGame();
  void UpdateSubState_NewCity();
  void UpdateSubState_SelectLevel();
  void UpdateSubState_ContinueLevel();
  void UpdateSubState_Vote();
  void UpdateSubState_FirstBonus();
  void UpdateSubState_FirstBonusMid();
  void UpdateSubState_AllBonus();
  void UpdateSubState_Finished(bool bPerfect);
  void UpdateSubState_AllLevels(const char* sTopic);

  int m_nStep;
  DWORD m_dwStepTime;
  bool m_bReminder;
};
