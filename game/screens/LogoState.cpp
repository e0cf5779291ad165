/*
 * Plays the animated logo as a short timed script. Init shows the picture, resets the script and
 * picks the next screen from g_bDoLogo2. Each update runs UpdateLogoIntro, which counts the
 * current wait down by the frame time. Once the wait is spent, it performs one step (a sound, or
 * adding or removing a piece sprite) and sets the next wait. The last step posts the change to the
 * next screen, and Term removes every dynamic object, the pieces included. A click, Space or
 * Escape switches to the next screen at once.
 */
#include "game/screens/LogoState.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/LogoLogics.h"
#include "platform/WinInput.h"
#include "platform/ProcessStats.h"
#include "platform/WinMessages.h"

namespace {

// Steps of the script.
enum { STEP_PAUSE = 1, STEP_BALL = 2, STEP_BALLGONE = 3, STEP_STAR = 4, STEP_URL = 5, STEP_STARGONE = 6, STEP_DONE = 9 };

const int kLogoCharSpace = 32;
const int kLogoCharEscape = 27;

// Milliseconds left before the next step; 0 lets the step run on the next update.
DWORD s_dwWait = 0;
// The first frame of each visit to the logo writes the start-up figures.
bool s_bFirstFrameLogged = false;

// The flag is set before the stats are read, so a failed read is not tried again during the same
// visit.
void LogFirstFrame() {
  if (s_bFirstFrameLogged) return;
  s_bFirstFrameLogged = true;
  CProcessStats stats;
  if (!ReadProcessStats(&stats)) return;
  Utils_LogTrace(
      "Logo's first frame: %ld ms after the start (%ld ms of processor time), %ld page faults, resident %ld kB, "
      "peak %ld kB\n",
      stats.nAgeMs, stats.nCpuMs, stats.nMinorFaults + stats.nMajorFaults, stats.nResidentKb, stats.nPeakResidentKb);
}

bool LogoEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

void PlayLogoSound(const char* sName) {
  if (g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->PlaySound(sName);
}

// The pieces are added at the top left; their logics place them.
void AddLogoSprite(DWORD dwID, const char* sLogic) {
  if (g_pTrov && g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->AddSprite(dwID, 0, 0, 0, sLogic, 0);
}

void RemoveLogoSprites(DWORD dwID) {
  CDynamicMgr* pMgr = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pMgr) return;
  // Walks the manager's own first/next cursor and removes every object with the id, not only the
  // first one.
  for (CDynamic* pObj = pMgr->GetFirstDynamic(); pObj; pObj = pMgr->GetNextDynamic())
    if (pObj->GetID() == dwID) pObj->Remove();
}

// Shows the screen picture: into the back page, copied to the work page.
void LogoShowScreen(CBaseState* pState, const char* sName, bool bShow) {
  pState->LoadScreen(sName, 2, false);
  CPageMgr* pPages = g_pTrov ? g_pTrov->GetPageMgr() : nullptr;
  if (!pPages) return;
  pPages->CopyBackPageToWorkPage();
  if (bShow && pPages->GetViewPage()) pPages->GetViewPage()->Update();
}

}  // namespace

CLogoState::CLogoState() { CLogoState::Clear(); }

CLogoState::~CLogoState() {}

void CLogoState::Clear() {
  m_nIntroStep = STEP_PAUSE;
  m_dwNextState = GAMESTATE_TITLE;
  CBaseState::Clear();
}

BOOL CLogoState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  LogoShowScreen(this, "Logo", false);
  // Init resets these as well, because s_dwWait and the log flag are file-level and Clear does not
  // touch them.
  m_nIntroStep = STEP_PAUSE;
  s_dwWait = 0;
  s_bFirstFrameLogged = false;
  if (g_pTrov && g_pTrov->IsValid() && g_pTrov->IsFullScreen()) Zep_ForceHideCursor();
  m_dwNextState = g_bDoLogo2 ? GAMESTATE_LOGO2 : GAMESTATE_TITLE;
  return 1;
}

void CLogoState::Term() {
  CBaseState::Term();
  if (LogoEngineValid() && g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->RemoveAll();
  Clear();
}

DWORD CLogoState::GetWait() { return s_dwWait; }

void CLogoState::UpdateLogoIntro() {
  // The remainder of the frame is dropped, not carried over. Example: a wait of 1500 with 16 ms
  // frames leaves 12 after 93 updates; on the 94th, 16 is not below 12, so the wait becomes 0 and
  // the step runs in that same call.
  if (s_dwWait) {
    const DWORD dwFrame = g_GameMgr.GetFrameTime();
    if (dwFrame < s_dwWait) {
      s_dwWait -= dwFrame;
      return;
    }
    s_dwWait = 0;
  }
  // With the waits below, the ball comes about 1500 ms after the first update, is gone at 2800,
  // the star comes at 2850, the address at 3550, the star is gone at 5050 and the move on starts
  // at 9050.
  switch (m_nIntroStep) {
    case STEP_PAUSE:
      s_dwWait = 1500;
      m_nIntroStep = STEP_BALL;
      break;
    case STEP_BALL:
      PlayLogoSound("LOGO_DRUMS");
      AddLogoSprite(LOGO_SPRITE_BALL, "LogoBallLogic");
      s_dwWait = 1300;
      m_nIntroStep = STEP_BALLGONE;
      break;
    case STEP_BALLGONE:
      RemoveLogoSprites(LOGO_SPRITE_BALL);
      s_dwWait = 50;
      m_nIntroStep = STEP_STAR;
      break;
    case STEP_STAR:
      AddLogoSprite(LOGO_SPRITE_STAR, "LogoStarLogic");
      PlayLogoSound("LOGO_SYMBAL");
      s_dwWait = 700;
      m_nIntroStep = STEP_URL;
      break;
    case STEP_URL:
      // The wait is set even without the address, so the timing is the same either way.
      if (g_bDoVantorrLogoURL) AddLogoSprite(LOGO_SPRITE_URL, "LogoUrlLogic");
      s_dwWait = 1500;
      m_nIntroStep = STEP_STARGONE;
      break;
    case STEP_STARGONE:
      RemoveLogoSprites(LOGO_SPRITE_STAR);
      s_dwWait = 4000;
      m_nIntroStep = STEP_DONE;
      break;
    case STEP_DONE:
      // Posted again each update until the next screen has taken over.
      PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, (LPARAM)m_dwNextState);
      break;
    default:
      break;
  }
}

BOOL CLogoState::OnUpdate() {
  UpdateLogoIntro();
  UpdateTrov32();
  LogFirstFrame();
  return 1;
}

BOOL CLogoState::OnCommand(int, int, LPARAM) { return 0; }

BOOL CLogoState::OnKeyDown(UINT nChar, LPARAM) {
  // Switches at once through the state manager instead of posting a command as the script's last
  // step does.
  if (nChar == kLogoCharSpace || nChar == kLogoCharEscape) g_StateMgr.SetState(m_dwNextState);
  return 1;
}

BOOL CLogoState::OnMouseMove(UINT, int, int) { return 0; }

BOOL CLogoState::OnLButtonDown(UINT, int, int) {
  g_StateMgr.SetState(m_dwNextState);
  return 1;
}

BOOL CLogoState::OnRePaint(bool bNoUpdate) {
  LogoShowScreen(this, "Logo", !bNoUpdate);
  return 1;
}
