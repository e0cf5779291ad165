// CTipMgr (g_TipMgr): the in-game hints. Every frame of play it walks the
// hint scripts; the first hint whose moment has come has the mayor (g_Person)
// or the foreman (g_Worker) speak a talk topic, often points at things with
// tip arrows, and bumps a counter so that it is not given again.
//
// Counters: 100 game counters (kept across the levels of a game), 100 level
// counters (cleared at each level start) and the current profile's 32 user
// counters (g_User). The game and level counters and the tutorial flag make
// the manager's 808-byte record in the saved game.
//
// The common hints (any level, both modes) and the general hints (campaign)
// live in TipHints.cpp; the arrows and their logic in TipArrows.cpp; the
// play screen, bar, goals and level scripts are reached through TipLinks.h.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

class CMapPlot;
class CPerson;
class CSprite;

#define TIPMGR_NUM_GAME_TIPS 100
#define TIPMGR_NUM_LEVEL_TIPS 100
#define TIPMGR_NUM_USER_TIPS 32
// Bytes of the record in the saved game: level, tutorial flag, the game and
// level counters, all little-endian int32.
#define TIPMGR_SAVE_SIZE 808
// The number of career-earnings milestones.
#define TIPMGR_NUM_EARNINGS 11

// Tip arrows: sprite id, depth, and their logic's states.
enum { TIPARROW_SPRITE_ID = 1305, TIPARROW_Z = 2210 };
enum {
  TIPARROW_NEW = 0,
  TIPARROW_SHOWN = 5,
  TIPARROW_FADEIN_START = 12041,
  TIPARROW_FADEIN = 12042,
  TIPARROW_FADEOUT_START = 12049,
  TIPARROW_FADEOUT = 12050
};

class CTipMgr {
 public:
  CTipMgr() { Clear(); }
  ~CTipMgr();
  CTipMgr(const CTipMgr&) = delete;
  CTipMgr& operator=(const CTipMgr&) = delete;

  bool Init();
  void Term();
  void Clear();
  bool ReInitForLevel(int nLevel);
  // Once a frame of play: whether a hint started. Clears the one-frame
  // refusal flags afterwards.
  bool Update();

  bool IsTutorialActive() const { return m_bTutorialActive; }
  void SetTutorialActive(bool b) { m_bTutorialActive = b; }
  int GetLevel() const { return m_nLevel; }
  // The share of the level's time still left, in percent; 100 for a level
  // without a time limit.
  int GetLevelTimePercentRemaining() const;

  // Counters; an index outside the range reads 0 and is not written.
  int GetGameTip(int i) const;
  int GetLevelTip(int i) const;
  void IncGameTip(int i);
  void IncLevelTip(int i);
  void SetLevelTip(int i) { SetLevelTip(i, 1); }
  void SetLevelTip(int i, int nValue);
  bool IsLevelTipSet(int i) const { return GetLevelTip(i) > 0; }
  static int GetUserTip(int i);
  static void IncUserTip(int i);

  // The record: the cursor advanced by TIPMGR_SAVE_SIZE, or null for a null
  // cursor or a record running past pEnd (nothing changes then).
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

  // Arrows (TipArrows.cpp). Directions as on a numeric keypad: 1 down-left,
  // 2 down, 3 down-right, 4 left, 6 right, 7 up-left, 8 up, 9 up-right.
  static CSprite* AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay);
  static bool AddTipArrowToButton(int nID, int nDir, bool bStay, DWORD dwDelay);
  static bool AddTipArrowToTab(int nTabType, int nDir, bool bStay, DWORD dwDelay);
  static bool AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, DWORD dwDelay);
  static int AddTipArrowsToPrimePlots(DWORD dwDelay);
  static int AddTipArrowsToPlots_StateOwner(int nState, int nOwner, bool bClearNoSelect, bool bStay, DWORD dwDelay);
  static int AddTipArrowsToPlots_ModelOwner(int nModel, int nOwner, bool bClearNoSelect, bool bStay, DWORD dwDelay);
  static int AddTipArrowsToPlots_ModelStateOwner(int nModel, int nState, int nOwner, bool bClearNoSelect, bool bStay,
                                                 DWORD dwDelay);
  static int RemoveTipArrowSprites();
  // An arrow as a hint left it: the point its tip was sent to, its
  // direction, whether it stays until a click, and the bar button it
  // points at (0 for none).
  struct ArrowPlace {
    int x, y, nDir;
    bool bStay;
    int nControl;
  };
  // The arrows that show or are about to (not those on their way out), at
  // most nMax of them: how many were written.
  static int GetTipArrowPlaces(ArrowPlace* pPlaces, int nMax);
  // The arrow made again at its place, to fade in; false when it cannot be.
  static bool RestoreTipArrow(const ArrowPlace& place);

  // The scripts (TipHints.cpp; the level scripts through TipLinks.h).
  bool UpdateCommon();
  bool UpdateGeneral();
  bool UpdateEndless();
  bool UpdateLevel(int nLevel);

  // Helpers the scripts share: the host is not talking and has been silent
  // more than dwMs; a hint's talk, true when it started.
  static bool IsQuiet(DWORD dwMs);
  static bool Speak(CPerson& who, const char* sTopic, DWORD dwDelay, bool bStay);

  static const int64_t s_aEarnings[TIPMGR_NUM_EARNINGS];

 private:
  bool Update_Internal();
  bool UpdateGoalMetExceptRent();
  bool UpdateEarnings();

  int32_t m_nLevel;
  bool m_bTutorialActive;
  int32_t m_aGameTips[TIPMGR_NUM_GAME_TIPS];
  int32_t m_aLevelTips[TIPMGR_NUM_LEVEL_TIPS];
};

extern CTipMgr g_TipMgr;

// "TipArrowLogic", and its joining the game's named logics.
class CDynamic;
int TipArrowLogic(CDynamic* pObj);
void TipArrowLogic_Register();
void TipArrowLogic_Unregister();

// What every pointing arrow does (the tips' and the popup tip's), on the
// logic's words 0 (the keypad direction it points in) and 3 to 5 (its bob):
// Begin sets a new arrow up, unseen and out of the mouse's way, to go on in
// dwNext after dwFadeInAfterMs; Bob moves it one pixel along its direction
// every dwEveryMs, dwSteps + 1 times out, as many back, and so on.
class CLogic;
class CSprite;
void TipArrow_Begin(CSprite* pArrow, CLogic* pLogic, DWORD dwFadeInAfterMs, DWORD dwNext);
void TipArrow_Bob(CSprite* pArrow, CLogic* pLogic, DWORD dwEveryMs, DWORD dwSteps);
