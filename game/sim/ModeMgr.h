// The level-end presentation of a play mode: the end-of-level sign with its
// rating bar and stars, the bonus sign, the server-data sign and the
// game-over sign, behind a mode manager. The levels of this game end through
// the play state's signs; nothing in play creates a mode manager
// (g_pModeMgr stays null) or adds these sprites. The logics are registered
// under their names all the same, so a host that sets a manager up gets the
// whole presentation.
#pragma once

#include "game/app/CommandIds.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDynamic;
class CImage;

// Sprite ids of the presentation.
enum {
  MODE_ENDLEVEL_SIGN_ID = 601,
  MODE_BONUS_CYCLE_ID = 602,
  MODE_RATING_BAR_ID = 603,
  MODE_STAR_ID = 604,
  MODE_GAMEOVER_SIGN_ID = 701,
  MODE_SIGN_GLOW_ID = 901,
  MODE_SIGN_EXTRA_ID = 908,
  MODE_SERVER_SIGN_ID = 909,
  MODE_SERVER_LIGHTS_ID = 910
};

// The signs post PLAYCMD_NEXTLEVEL_POSTED when they have left the screen.
// The one game command a mode manager answers.
#define MODE_CMD_OWN 50001
#define MODE_RECORD_BYTES 4

class CModeMgr {
 public:
  virtual ~CModeMgr() {}
  // Modes 0 and 1 only; another mode leaves the manager as it was.
  virtual bool Init(int nMode);
  virtual void Term();
  virtual void Clear();
  virtual void ResetForNewLevel() {}
  virtual void Update() {}
  // The mode's backdrop tile over the page.
  virtual void Draw();
  virtual bool OnGameCommand(int a, int nID, int b);
  // The mode as one word. Null in, null out; Load refuses a mode it does not
  // know.
  virtual BYTE* Save(BYTE* pOut);
  virtual const BYTE* Load(const BYTE* pIn);
  virtual void AddButtons() {}
  virtual void DoEndLevel();
  virtual bool DrawEndLevel();
  virtual bool IsDoingEndLevel();
  virtual void DrawEndLevelText(CImage* pImage, const char* sText, const RECT& rc, int nSize, int nFormat);
  virtual void DoGameOver();
  virtual bool DrawGameOver();
  virtual bool IsDoingGameOver();
  virtual void DrawGameOverText(CImage* pImage, const char* sText, const RECT& rc, int nFormat);
  virtual bool OnRestore();
  virtual bool OnScreenChange();

  int GetMode() const { return m_nMode; }

 protected:
  int m_nMode = 0;
};

extern CModeMgr* g_pModeMgr;

// Adds nCount stars (each waiting nDelay ms before it starts) and lets them
// fly until LevelStopStars; the count.
int LevelAddStars(int nCount, DWORD dwDelay);
void LevelStopStars();
// The sign, its glow and the bonus cycle.
void LevelRemoveAllSprites();
void LevelAddRequestServerDataSign();
// bLights: the sign fades away (its lights go at once); otherwise it waits
// and fades on its own.
void LevelRemoveRequestServerDataSign(bool bLights);
// The rating the player chose on the rating bar (0..5).
int Level_GetRating();

// The logics of the presentation.
int LevelEndSignLogic(CDynamic* pObj);
int LevelEndBonusSignLogic(CDynamic* pObj);
int LevelEndRatingLogic(CDynamic* pObj);
int LevelRequestServerDataSign(CDynamic* pObj);
int LevelStarLogic(CDynamic* pObj);
// Installs the logics above in the registry of named logics.
void ModeLogics_Install();
