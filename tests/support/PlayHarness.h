// The headless play harness: the game's play state (state 4) on the real
// engine core with drawing off, the real content pack (archive and
// information files, opened by the game's own start-up steps), the real town
// map, player, level manager and statistics, the game's command queue
// drained between frames, the replaceable clock and the project's seeded
// random generator.
//
// The parts of play that are not built yet (bar, top bar, events, goals,
// tips, signs, ambient, mail, radius, mayor, foreman, talk, music and cues)
// are recorders here: they note what the play state asks of them and answer
// as an idle town would, except where a test sets an answer (the goals'
// "all met", a sign showing, a character talking).
//
// Use:
//   gwtest::PlayHarness h;                 // skips itself without the pack
//   if (!h.Ready()) GTEST_SKIP();
//   ASSERT_TRUE(h.StartLevel(1));          // campaign level 1: SetState(4)
//   h.Post(43034, 10);                     // a sign's button, handled at once
//   h.Run(600);                            // frames of 25 ms
//   h.goals.bAllMet = true; h.Run(200);
//   EXPECT_EQ(5, h.SubState());
//
// The content pack is read from the content builder's folder tree (the
// archive's items as files, read on demand) by the first harness of a test
// program and stays open (with the information files loaded) for the later
// ones.
//
// Every frame: the fake clock and the game clock advance by the step (at
// most 100 ms), the current state's OnUpdate runs, then every posted command
// is handled through the game manager's command table, as between two
// frames of the game. h.handled lists the commands in the order handled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/SaveGame.h"
#include "game/play/PlayParts.h"
#include "platform/WinTypes.h"
#include "tests/support/TestEnv.h"

class CPlayState;

namespace gwtest {

class PlayRecGoals : public CGoalPart {
 public:
  bool Init() override { return ++nInits > 0; }
  void Term() override {}
  bool AddGoalFromRawData(int nCode, int nData1, int nData2) override {
    added.push_back({nCode, nData1, nData2});
    return true;
  }
  void ReadHiddenGoals() override {}
  void UpdateMiniGoalSpriteText() override {}
  void Update() override {}
  bool AreAllGoalsMet() override { return bAllMet; }
  bool AreAllGoalsMetExceptRent() override { return bAllMet; }
  void OnScreenChange() override {}
  bool bAllMet = false;
  int nInits = 0;
  std::vector<std::vector<int>> added;
};

class PlayRecSigns : public CSignPart {
 public:
  bool Init() override { return true; }
  void Term() override {}
  void Update() override {}
  bool StartSign(int nSign, DWORD dwDelay) override {
    signs.push_back({nSign, dwDelay});
    return true;
  }
  bool IsSignActive() override { return bActive; }
  void StartConfetti() override { nConfetti++; }
  void EndConfetti(bool) override {}
  bool ExistConfettiSprites() override { return false; }
  void DoStarBurst(int nKind) override { bursts.push_back(nKind); }
  void OnScreenChange() override {}
  // Takes the commands in takes.
  bool OnCommand(int nID) override {
    for (int n : takes)
      if (n == nID) return true;
    return false;
  }
  std::vector<int> takes;
  bool bActive = false;
  int nConfetti = 0;
  std::vector<std::pair<int, DWORD>> signs;
  std::vector<int> bursts;
};

class PlayRecPerson : public CPersonPart {
 public:
  bool Init(int nPerson, bool) override {
    nID = nPerson;
    return true;
  }
  void Term() override {}
  void Update() override {}
  void SetAlwaysAppear() override { bAlwaysAppear = true; }
  bool IsTalking() override { return bTalking; }
  bool IsReallyTalking() override { return bTalking; }
  void DoTalkClick() override { nTalkClicks++; }
  void EndTalkingDelay(DWORD dwMillis) override { endDelays.push_back(dwMillis); }
  DWORD GetTalkStopTime() override { return dwStopTime; }
  bool StartTalking(const char* sTopic, DWORD) override {
    talk.push_back(sTopic);
    return true;
  }
  void OnScreenChange() override {}
  int nID = 0, nTalkClicks = 0;
  bool bAlwaysAppear = false, bTalking = false;
  DWORD dwStopTime = 0;
  std::vector<DWORD> endDelays;
  std::vector<std::string> talk;
};

class PlayRecTips : public CTipPart {
 public:
  bool Init() override { return true; }
  void Term() override {}
  void ReInitForLevel(int) override {}
  void Update() override {}
  bool IsTutorialActive() override { return bTutorial; }
  void SkipTutorialInstructions() override { nSkips++; }
  bool bTutorial = false;
  int nSkips = 0;
};

class PlayRecSounds : public CPlaySoundsPart {
 public:
  void MusicTrack(int nCity, DWORD) override { cues.push_back("music " + std::to_string(nCity)); }
  void StopMusicTrack(DWORD) override { cues.push_back("music stop"); }
  void ScaleMusicTrackVolume(int nPercent, DWORD) override { cues.push_back("music " + std::to_string(nPercent) + "%"); }
  void GoalsCompleted(bool bFade) override { cues.push_back(bFade ? "goals fade" : "goals"); }
  void FadeGoalsCompleted(int nPercent, DWORD) override { cues.push_back("goals to " + std::to_string(nPercent)); }
  std::vector<std::string> cues;
};

class PlayRecBar : public CBarPart {
 public:
  int GetTheme() override { return 1; }
  bool Init(int, int) override { return true; }
  void Term() override {}
  void Update() override {}
  void Draw() override {}
  void SetMenu(int nType, bool bDeferred) override { menus.push_back({nType, bDeferred}); }
  int GetMenuType() override { return menus.empty() ? 0 : menus.back().first; }
  void OnDataChange() override {}
  void DoTabArrivalSplash(int) override {}
  void DisableAllInput() override { bInputOff = true; }
  void EnableAllInput() override { bInputOff = false; }
  void SetIgnoreMouseEvents() override {}
  bool OnLButtonDown(UINT, int, int y) override { return bTakeClicksBelow600 && y >= 600; }
  bool OnLButtonUp(UINT, int, int) override { return false; }
  void StopLoopingSounds() override {}
  bool bInputOff = false, bTakeClicksBelow600 = false;
  std::vector<std::pair<int, bool>> menus;
};

// The saved-game body stands for the one the saved-game issue writes: each
// memory image writes the play sub-state and the game time (8 bytes) and is
// noted here.
class PlayRecBody : public CSaveGameBody {
 public:
  BYTE* Save(BYTE* pBuffer, DWORD nCapacity) override;
  std::vector<std::pair<int, DWORD>> images;  // (sub-state, game time)
};

// A logic that does nothing, registered by the harness: tests add sprites
// with it to stand for the game's busy moments (a truck, an explosion).
extern const char* const kPlayIdleLogic;

class PlayHarness {
 public:
  // Seeds the project's generator with nSeed.
  explicit PlayHarness(unsigned nSeed = 1);
  ~PlayHarness();
  PlayHarness(const PlayHarness&) = delete;
  PlayHarness& operator=(const PlayHarness&) = delete;

  // False when the content pack was not built (the test should skip).
  bool Ready() const { return m_bReady; }
  // A new game at the level in the mode (0 campaign, 1 casual): ends the
  // current state, sets the start level and enters state 4, then handles
  // what the entry posted.
  // The memory image of an earlier game stays in the save buffer, as it
  // does when the game enters play again.
  bool StartLevel(int nLevel, int nMode = 0);
  // Posts a command to the game window and handles the queue at once.
  void Post(int nID, LPARAM lParam = 0);
  // Handles every posted command (as between two frames).
  void Drain();
  // One frame of nStep ms (at most 100), then Drain.
  void Step(DWORD nStep = 25);
  // Frames of nStep until nMillis of game time have passed.
  void Run(DWORD nMillis, DWORD nStep = 25);
  // Frames until the test holds (true) or nMillis passed (false).
  bool RunUntil(const std::function<bool()>& test, DWORD nMillis, DWORD nStep = 25);
  // A left click (down and up) at the point, through the game manager.
  void Click(int x, int y);
  // Where the sprite logics and the bar's menus find the pointer; (0, 0)
  // until a test moves it, and again for the next harness.
  void SetPointer(int x, int y);

  CPlayState* Play() const;
  int SubState() const;
  FakeClock& Clock() { return m_Clock; }
  // The application log so far.
  std::string Log() const;

  // Recorders of the parts not built yet; installed while the harness lives.
  PlayRecGoals goals;
  PlayRecSigns signs;
  PlayRecPerson mayor, worker;
  PlayRecTips tips;
  PlayRecSounds sounds;
  PlayRecBar bar;
  PlayRecBody body;
  // Commands handled (id, parameter), in order.
  std::vector<std::pair<int, int>> handled;

 private:
  struct Engine;
  ScopedGameFolders m_Folders;
  FakeClock m_Clock{10000};
  TempDir m_LogDir;
  std::unique_ptr<Engine> m_pEngine;
  bool m_bReady = false;
};

}  // namespace gwtest
