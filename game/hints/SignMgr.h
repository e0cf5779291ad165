// CSignMgr (g_SignMgr): the boards that open and close a level. One sign at
// a time falls from the top of the screen, bounces, waits for a button,
// fades away and then lets the game go on with the command its button
// chose. While a sign is up the bar and the plots take no input. The
// manager also lets the confetti or balloons of a passed level fly and
// launches star bursts. Signs are not saved: the manager's record is empty.
//
// The sprites that move the sign and its parts run the logics of
// SignLogics.h; the sign objects (the five kinds) are in Signs.h. What the
// signs need of the play screen (its GUI, the bar, the one-frame click, the
// level clocks, the music volume) comes through SignLinks().
#pragma once

#include "game/app/CommandIds.h"
#include "platform/WinTypes.h"

class CSignBase;
class CSprite;
class CZepGuiMgr;

// Sign kinds.
enum { SIGN_INTRO = 1, SIGN_FAIL = 2, SIGN_PASS = 3, SIGN_GIFT = 4, SIGN_RATE = 5 };

// Buttons (the control id is the command it posts).
enum {
  SIGNCMD_INTRO_CONTINUE = 19501,
  SIGNCMD_PASS_CONTINUE = 19502,
  SIGNCMD_PASS_GLOBE = 19503,
  SIGNCMD_GIFT_CONTINUE = 19504,
  SIGNCMD_GLOBE_NOW = 19505,
  SIGNCMD_FAIL_RETRY = 19506,
  SIGNCMD_FAIL_QUIT = 19507,
  SIGNCMD_RATE_CONTINUE = 19508
};

// Commands the signs post.
enum {
  SIGNPOST_SUBSTATE = PLAYCMD_SIGNSUBSTATE,
  SIGNPOST_NEXT_LEVEL = PLAYCMD_NEXTLEVEL,
  SIGNPOST_GIFT_SIGN = PLAYCMD_CITYGIFT,
  SIGNPOST_RATE_SIGN = PLAYCMD_RATINGSIGN,
  SIGNPOST_LEAVE_LEVEL = PLAYCMD_TOGLOBE,
  SIGNPOST_GLOBE_NOW = PLAYCMD_TOGLOBE_NOW,
  SIGNPOST_CASUAL_NEXT = PLAYCMD_TRANSITION,
  SIGNPOST_QUIT_BOX = PLAYCMD_QUITBOX
};

// Sprite ids and depths.
enum {
  SIGN_SPRITE_ID = 5801,
  SIGN_PERSON_SPRITE_ID = 5802,
  SIGN_BLINK_SPRITE_ID = 5803,
  SIGN_CONFETTI_SPRITE_ID = 5806,
  SIGN_RATING_SPRITE_ID = 16402,
  SIGN_SPLASH_SPRITE_ID = 1701,
  SIGN_STARBURST_SPRITE_ID = 201
};
enum {
  SIGN_Z = 9000,
  SIGN_RATING_Z = 9001,
  SIGN_PERSON_Z = 9010,
  SIGN_BLINK_Z = 9011,
  SIGN_BUTTON_Z = 9020,
  SIGN_SPLASH_Z = 9030,
  SIGN_ARROW_Z = 9100,
  SIGN_CONFETTI_Z = 8000,
  SIGN_STARBURST_Z = 1890
};
// The docked sign's centre line and the sign's fall.
enum { SIGN_DOCK_Y = 315, SIGN_START_Y = -600, SIGN_FALL_MS = 2500, SIGN_FADEOUT_MS = 350 };

// What the signs ask of the play screen. The play screen installs its side
// (g_pSignLinks); while none is installed there is no GUI to put buttons
// on, no bar, no click and no level clock (the first call says so once in
// the log). Tests install the play screen's own.
class CSignLinks {
 public:
  virtual ~CSignLinks() {}
  // The play screen's GUI manager; null outside play.
  virtual CZepGuiMgr* GetPlayGui() = 0;
  // The bar's CBar::DisableAllInput / EnableAllInput.
  virtual void DisableAllInput() = 0;
  virtual void EnableAllInput() = 0;
  // The play screen's left click of this frame (g_bLeftClick).
  virtual bool IsLeftClick() = 0;
  // Campaign time left (g_dwLevelTimer) and whether the level was chosen on
  // the globe (g_bGlobeSelectLevel).
  virtual DWORD GetLevelTimer() = 0;
  virtual bool IsGlobeSelectLevel() = 0;
  // Sounds_ScaleMusicTrackVolume.
  virtual void ScaleMusicTrackVolume(int nPercent, DWORD dwFade) = 0;
};
extern CSignLinks* g_pSignLinks;
CSignLinks* SignLinks();

class CSignMgr {
 public:
  CSignMgr() { Clear(); }
  ~CSignMgr() { Term(); }
  CSignMgr(const CSignMgr&) = delete;
  CSignMgr& operator=(const CSignMgr&) = delete;

  int Init();
  void Term();
  void Clear();

  // The saved record is empty: the cursor comes back as it went in.
  BYTE* Save(BYTE* p) const { return p; }
  const BYTE* Load(const BYTE* p) { return p; }

  // 1 when the sign of kind nKind (1..5) started; shown dwDelay ms later.
  // 0 for another kind, while a sign is active, or when the sign or its
  // sprite cannot be made (input then stays as it was).
  int StartSign(int nKind, DWORD dwDelay);
  void EndSign();
  void Update();
  // The sign sprite has faded away: the final command goes out, input
  // comes back.
  void OnSignGone();
  void SetFinalCommand(DWORD dwCommand, int nParam);
  int PostFinalCommand();
  // 1 when the command ended the sign.
  int OnCommand(int nID);

  bool IsSignActive() const { return m_bSignActive; }
  CSignBase* GetCurSign() const { return m_pCurSign; }
  int GetCurSignType() const;
  DWORD GetFinalCommand() const { return m_dwFinalCommand; }
  int GetFinalParam() const { return m_nFinalParam; }
  int OnRestore();
  int OnScreenChange();

  // Confetti (casual money flips) or balloons (campaign).
  int StartConfetti();
  void EndConfetti(bool bRemove);
  bool IsDoingConfetti() const { return m_bConfetti; }
  bool ExistConfettiSprites() const;

  void DoStarBurst(int nPairs);
  CSprite* AddStarBurstSprite(int x0, int y0, int x1, int y1, int z, int nHeight, DWORD dwStart, DWORD dwEnd,
                              const char* sImageSet);

  // The colour of a balloon of the city, drawn from its list.
  static const char* GetBalloonColour(int nCity);

 private:
  bool m_bSignActive;
  CSignBase* m_pCurSign;
  DWORD m_dwFinalCommand;
  int m_nFinalParam;
  bool m_bConfetti;
};

extern CSignMgr g_SignMgr;
