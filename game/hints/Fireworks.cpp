/*
 * Runs a firework show. After Init and Start, Update is called each frame and, by a chance that
 * grows with time, calls MakeFirework. MakeFirework adds a ball sprite that carries a projectile
 * path and a burst time. FireworksBallLogic drives each ball: the first frame picks its colour and
 * counts it, and later frames move it along the path until the burst time, when it throws out
 * sixteen pieces and removes itself. The count of live balls is one file-wide number shared by
 * every CFireworks: Init resets it, the ball logic raises and lowers it, and Update launches only
 * while it is below FIREWORKS_MAX_BALLS.
 */
#include "game/hints/Fireworks.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Particles.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/std/ZepRand.h"

namespace {

// This count rises in a ball's first logic frame and falls in its delete case, not in
// MakeFirework, so a ball that has been added but has not yet run does not count against the
// maximum.
int s_nNumFireworks = 0;
const double s_nAverageBallTravelTime = 1.7;
const double s_nAverageBallsPerSecond = 0.03;

const char* const s_aryExpBalls[5] = {"", "GAME_FIREWORKS_F", "GAME_FIREWORKS_L", "GAME_FIREWORKS_I",
                                      "GAME_FIREWORKS_P"};
// The top-left corners of the sixteen burst pieces within each ball.
const int s_aryExpBallsX[5][16] = {{0},
                                   {0, 7, 16, 17, 0, 9, 12, 18, 0, 5, 14, 21, 0, 2, 14, 21},
                                   {0, 5, 10, 20, 0, 6, 14, 22, 0, 9, 16, 21, 0, 7, 14, 20},
                                   {0, 4, 13, 21, 0, 0, 12, 19, 0, 6, 13, 17, 0, 5, 13, 19},
                                   {0, 4, 14, 19, 0, 8, 11, 22, 0, 10, 15, 19, 0, 6, 13, 20}};
const int s_aryExpBallsY[5][16] = {{0},
                                   {0, 0, 1, 0, 6, 9, 0, 6, 11, 11, 10, 14, 23, 18, 23, 18},
                                   {0, 4, 0, 0, 6, 3, 2, 8, 12, 17, 10, 14, 21, 19, 17, 23},
                                   {0, 0, 0, 0, 5, 6, 8, 7, 14, 14, 12, 14, 21, 22, 19, 17},
                                   {0, 0, 0, 1, 6, 9, 2, 6, 10, 15, 11, 13, 21, 19, 18, 24}};

const DWORD kBallFlying = 15;
const int kBallZ = 1990;
const int kBaseY = 768;
// The ball logic's words.
const int kVarColour = 0;
const int kVarBurst = 67;

// The ball's logic owns the path through m_pUser1. Nulling the pointer means that when the burst
// and the later delete case both call this, the path is deleted only once.
void ReleasePath(CLogic* pLogic) {
  delete static_cast<CZepFuncSimpProjectileYFlip*>(pLogic->m_pUser1);
  pLogic->m_pUser1 = nullptr;
}

}  // namespace

int Fireworks_GetNumBalls() { return s_nNumFireworks; }

int CFireworks::Init(double dDuration) {
  if (dDuration < 0) return 0;
  m_bFinished = m_bStarted = m_bStopped = false;
  m_dDuration = dDuration;
  m_dwLaunchBase = m_dwStart = 0;
  m_bInit = true;
  s_nNumFireworks = 0;
  return 1;
}

void CFireworks::Term() {
  if (!m_bInit) return;
  m_bInit = m_bFinished = m_bStarted = m_bStopped = false;
}

void CFireworks::Start() {
  if (!m_bInit || m_bStarted) return;
  m_bFinished = false;
  // Both the duration and the launch chance count from this moment. No launch moves
  // m_dwLaunchBase, so the chance keeps rising for the whole show.
  m_dwLaunchBase = m_dwStart = g_dwGameTime;
  m_bStarted = true;
}

void CFireworks::Stop() {
  if (!m_bStarted || m_bStopped) return;
  Utils_RemoveSpriteID(FIREWORKS_BALL_ID, true);
  Utils_RemoveSpriteID(FIREWORKS_PIECE_ID, true);
  m_bStopped = true;
}

void CFireworks::StopNoRemove() {
  if (!m_bStarted || m_bStopped) return;
  m_bStopped = true;
}

void CFireworks::UpdateFinishedFlag() {
  if (m_bStopped && !Utils_ExistSpriteID(FIREWORKS_BALL_ID) && !Utils_ExistSpriteID(FIREWORKS_PIECE_ID))
    m_bFinished = true;
}

bool CFireworks::IsFinished() {
  UpdateFinishedFlag();
  return m_bFinished;
}

void CFireworks::Update() {
  if (!m_bInit || !m_bStarted || m_bStopped) return;
  if (g_dwGameTime <= m_dwLaunchBase) return;
  // A duration of 0 never ends the show here. Otherwise Stop removes every ball and piece once the
  // time is up; for example, a duration of 5.0 ends the show 5000 ms after Start.
  if (m_dDuration > 0 && double(g_dwGameTime - m_dwStart) / 1000.0 >= m_dDuration) {
    Stop();
    return;
  }
  // The chance of a launch grows by 3 % a second until it is certain.
  const double r =
      double(g_dwGameTime - m_dwLaunchBase) / 1000.0 * s_nAverageBallsPerSecond + Zep_GetRandom(0, 999) / 1000.0;
  // The random part runs from 0 to 0.999. After 10 s the time part is 0.3, so a launch needs a
  // draw above 700, which is about 30 % of calls. From about 33.4 s the time part alone exceeds 1,
  // and every call launches while fewer than FIREWORKS_MAX_BALLS balls are counted.
  if (r > 1.0 && s_nNumFireworks < FIREWORKS_MAX_BALLS) MakeFirework();
}

void CFireworks::MakeFirework() {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  CSprite* pBall = pDyn ? pDyn->AddSprite(FIREWORKS_BALL_ID, 0, 0, 0, "FireworksBallLogic", 0) : nullptr;
  if (!pBall || !pBall->GetLogic()) {
    if (pBall) pBall->Remove();
    return;
  }
  const int T = int(s_nAverageBallTravelTime * 1000);
  const int x0 = Zep_GetRandom(0, 1000), y0 = Zep_GetRandom(700, 900);
  const int x1 = Zep_GetRandom(200, 600), b = Zep_GetRandom(30, 275);
  auto* pPath = new CZepFuncSimpProjectileYFlip();
  pPath->Init_g(kBaseY, int(g_dwGameTime), x0, y0, x1, b, T, b, true, false);
  CLogic* pLogic = pBall->GetLogic();
  pLogic->m_pUser1 = pPath;
  // The ball bursts before the path's full travel time. With T = 1700, 2 * T / 7 is 485 in integer
  // arithmetic, so the burst comes 1215 ms after launch.
  pLogic->m_aryVars[kVarBurst] = g_dwGameTime + DWORD(T - 2 * T / 7);
  pBall->SetFlag(DYN_CALLONDELETE);
  pBall->SetX(x0);
  pBall->SetY(y0);
}

int FireworksBallLogic(CDynamic* pObj) {
  CSprite* pBall = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pBall || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    // The first frame picks colour 1 to 4. The colour chooses both the ball image and the row of
    // the burst-piece tables.
    case 0: {
      const int nColour = Zep_GetRandom(1, 4);
      v[kVarColour] = DWORD(nColour);
      pLogic->SetState(kBallFlying);
      pBall->SetFlag(DYN_NOHITTEST | DYN_CALLONDELETE);
      pBall->SetImage(s_aryExpBalls[nColour], 1);
      pBall->SetAni("GAME_CYCLE50", 0);
      pBall->SetZ(kBallZ);
      s_nNumFireworks++;
      break;
    }
    case kBallFlying:
      if (g_dwGameTime < v[kVarBurst]) {
        auto* pPath = static_cast<CZepFuncSimpProjectileYFlip*>(pLogic->m_pUser1);
        int x = pBall->GetX(), y = pBall->GetY();
        if (pPath && pPath->GetPos(int(g_dwGameTime), x, y)) {
          pBall->SetX(x);
          pBall->SetY(y);
        }
        pBall->UpdateAni();
      } else {
        const int nColour = int(v[kVarColour]);
        CImageSet* pSet = pBall->GetImageSet();
        CImage* pImage = pBall->GetImage();
        // The pieces' set name is the ball's set name plus "_BREAKUP01", for example
        // "GAME_FIREWORKS_F_BREAKUP01". Without a named set or a colour from 1 to 4, the ball is
        // removed without pieces.
        if (pSet && pSet->GetName() && pSet->GetName()[0] && nColour >= 1 && nColour <= 4) {
          char sPieces[160];
          snprintf(sPieces, sizeof(sPieces), "%s_BREAKUP01", pSet->GetName());
          ExplodeImagePieces(sPieces, s_aryExpBallsX[nColour], s_aryExpBallsY[nColour], 16, pBall->GetX(),
                             pBall->GetY(), pBall->GetZ(), pImage ? pImage->GetWidth() : 0,
                             pImage ? pImage->GetHeight() : 0, 50, 100, 75, 150, 25, 100, 750, 0, 600,
                             FIREWORKS_PIECE_ID, 0, 0);
        }
        ReleasePath(pLogic);
        pBall->Remove();
      }
      break;
    case LOGIC_STATE_DELETE:
      // A ball removed before its first frame was never counted.
      if (v[kVarColour] != 0) s_nNumFireworks--;
      ReleasePath(pLogic);
      break;
    default:
      break;
  }
  return 1;
}
