// CScoreNameState: the score-name box (state 8, "SCORENAME"). Over a
// finished casual game it asks for the name under which the game enters the
// local board of its map (or, after a cheat, says that no score is kept);
// then, and whenever it is opened over another screen, it is the working
// box that exchanges the 18 boards with the leaderboard server one after
// another: the six local boards send their new results, the six daily and
// six all-time boards are fetched. A failed fetch or Cancel turns it into
// the error box, whose check box turns online records off.
//
// A box closed by a button pops and posts 42066 with the button's command;
// a finished exchange pops silently.
#pragma once

#include <cstdint>

#include "game/app/GameGlobals.h"
#include "game/screens/MessageBoxState.h"

enum { SCORENAMECMD_CLOSED = 42066, SCORENAMECMD_RECORDSON = 42099, SCORENAMECMD_RECORDSOFF = 42100 };

// An input-method composition is under way: the cursor does not blink.
extern bool m_bInIMEComposition;
extern int g_nLastImePos;

class CScoreNameState : public CMessageBoxState {
 public:
  static const int m_nWorkingAnimationStartFrame = 1;
  static const int m_nWorkingAnimationNumFrames = 5;
  static const int m_nWorkingAnimationPeriodMS = 250;
  // Boards start this far apart at the latest.
  static const int kBoardIntervalMs = 333;
  static const int kNumBoards = 18;
  // The longest name in UTF-8 bytes while typing.
  static const int kMaxNameBytes = 127;

  CScoreNameState();
  ~CScoreNameState() override;

  // Pushes the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);
  // Hooks for placing an input method's window: nothing on this platform.
  static void SetImeLocation(HWND hWnd, int x, int y);
  static void SetImeLocationDefault(HWND hWnd);

  using CMessageBoxState::OnChar;
  using CMessageBoxState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  BOOL OnImeChar(UINT nChar, LPARAM lParam) override;
  BOOL OnUniChar(UINT nChar, LPARAM lParam) override;
  BOOL OnImeComposition(void*, WPARAM, LPARAM) override { return 0; }
  BOOL OnImeStartComposition(void* pNativeWnd, WPARAM wParam, LPARAM lParam) override;
  BOOL OnImeEndComposition(void* pNativeWnd, WPARAM wParam, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnRePaint(bool bFromWorkPage) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;

  // One UTF-16 unit typed; 1 when the box took it.
  BOOL HandleUTF16Char(UINT ch, LPARAM lParam);

  // The exchange of the boards.
  bool StartGetHighScoreData();
  void UpdateGetHighScoreData();
  void CancelGetHighScoreData();
  void DisplayComError();
  void UpdateWorkingDisplay();
  void DrawName(bool bToScratch);

  // For tests and the screens that look at the box.
  const char* GetName() const { return m_szName; }
  const unsigned short* GetWideName() const { return m_wszName; }
  bool IsWorking() const { return m_bWorking; }
  bool IsGettingHighScoreData() const { return m_bGettingHighScoreData; }
  bool IsComError() const { return m_bComError; }
  bool IsExitAtOnce() const { return m_bExitAtOnce; }
  bool IsCursorOn() const { return m_bCursorOn; }
  int GetBoardsStarted() const { return m_nBoardsStarted; }
  int GetWorkingFrame() const { return m_nWorkingFrame; }

 private:
  // The name face: neither working box, nor error box, nor cheater notice.
  bool IsNameFace() const { return !m_bWorking && !m_bComError && !g_bCheater; }
  bool AddGuiControls2(const char* sImageSet);
  // Sets m_szName from the UTF-32 text; false (nothing changed) when it does
  // not fit.
  bool SetNameFromUTF32(const uint32_t* pText);
  void SetCursor(bool bOn);
  BOOL Close(int nCommand);
  void MergeLastGame(class CHighScoreMgr* pBoard, int nRank);

  char m_szName[131];
  unsigned short m_wszName[130];
  int m_nLeadByte;
  bool m_bCursorOn;
  unsigned long m_dwCursorTime;
  bool m_bWorking;
  bool m_bGettingHighScoreData;
  bool m_bComError;
  bool m_bExitAtOnce;
  int m_nWorkingFrame;
  int64_t m_llWorkingFrameTime;
  int64_t m_llGetStartTime;
  int m_nBoardsStarted;
  bool m_bFlipping;
  bool m_bNoCursor;
};
