/*
 * Runs one level sign at a time and the celebration sprites around it. StartSign builds the sign
 * object of the asked kind, draws its picture, adds the sign sprite and its person sprite, and
 * shuts off the play screen's input. A button's id reaches OnCommand, which stores the command the
 * sign will post and marks the sign inactive. The sign sprite keeps running until it has gone;
 * OnSignGone then posts that command as WM_COMMAND to g_hWnd and gives input back, and Update
 * deletes the sign object once no sign sprite exists. Confetti, balloons and star bursts are
 * separate sprite effects, and every play-screen need goes through SignLinks().
 */
#include "game/hints/SignMgr.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/SignLogics.h"
#include "game/hints/Signs.h"
#include "game/sim/LevelMgr.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"

CSignMgr g_SignMgr;
CSignLinks* g_pSignLinks = nullptr;

namespace {

// The links while the play screen has installed none: no GUI, no bar, no
// click, no clock; the first call says so once.
class CNoSignLinks : public CSignLinks {
 public:
  // Only GetPlayGui, DisableAllInput and EnableAllInput call Note, so the log line appears the
  // first time any of those three is used without a linked play screen.
  CZepGuiMgr* GetPlayGui() override {
    Note();
    return nullptr;
  }
  void DisableAllInput() override { Note(); }
  void EnableAllInput() override { Note(); }
  bool IsLeftClick() override { return false; }
  DWORD GetLevelTimer() override { return 0; }
  bool IsGlobeSelectLevel() override { return false; }
  void ScaleMusicTrackVolume(int, DWORD) override {}

 private:
  void Note() {
    if (m_bNoted) return;
    m_bNoted = true;
    Utils_LogTrace("CSignMgr: no play screen is linked to the signs: they show without buttons or bar\n");
  }
  bool m_bNoted = false;
};
// One shared instance returned by SignLinks() whenever g_pSignLinks is null, so callers never test
// for null themselves.
CNoSignLinks s_NoLinks;

// Balloon colours of each city; the last row serves any other city.
const char* const s_aryColours[10][10] = {
    {"RED", "GREEN", "BLUE", "YELLOW", "PURPLE", "ORANGE", "PINK", "TEAL", "MAROON", nullptr},
    {"RED", "ORANGE", "YELLOW", "GREEN", "BLUE", "PURPLE", nullptr},
    {"RED", "ORANGE", "YELLOW", "GREEN", nullptr},
    {"PINK", "ORANGE", "YELLOW", "GREEN", "TEAL", nullptr},
    {"MAROON", "YELLOW", "GREEN", "TEAL", "BLUE", nullptr},
    {"RED", "ORANGE", "YELLOW", "GREEN", "PURPLE", nullptr},
    {"ORANGE", "YELLOW", "GREEN", "TEAL", "PURPLE", nullptr},
    {"YELLOW", "GREEN", "TEAL", "BLUE", nullptr},
    {"RED", "ORANGE", "YELLOW", "PURPLE", nullptr},
};

// Pieces per StartConfetti call: balloons in career play, money flips in endless play, and money
// flips for any other mode.
const int kConfettiCampaign = 40, kConfettiCasual = 60, kConfettiOther = 40;
// The first star pair starts this long after the call, and each flight takes this long before the
// later pairs vary it by up to 200 ms.
const DWORD kStarBurstLead = 250, kStarBurstFlight = 1250;

}  // namespace

CSignLinks* SignLinks() { return g_pSignLinks ? g_pSignLinks : &s_NoLinks; }

int CSignMgr::Init() {
  // Init drops any sign left over from before, so the manager starts with no sign and no pending
  // command.
  Term();
  return 1;
}

void CSignMgr::Term() {
  if (m_pCurSign) {
    m_pCurSign->Term();
    // Clear only nulls the pointer, so the object must be deleted here first.
    delete m_pCurSign;
  }
  Clear();
}

void CSignMgr::Clear() {
  m_bSignActive = false;
  m_pCurSign = nullptr;
  m_dwFinalCommand = 0;
  m_nFinalParam = 0;
  m_bConfetti = false;
}

int CSignMgr::GetCurSignType() const { return m_pCurSign ? m_pCurSign->GetType() : 0; }

int CSignMgr::StartSign(int nKind, DWORD dwDelay) {
  // A second start while a sign is up is refused, so two boards never fall together.
  if (nKind < SIGN_INTRO || nKind > SIGN_RATE || m_bSignActive) return 0;
  // A previous sign may still exist while it fades out (inactive, but not yet removed by Update);
  // it is dropped before the new one takes its place.
  if (m_pCurSign) {
    m_pCurSign->Term();
    delete m_pCurSign;
    m_pCurSign = nullptr;
  }
  m_pCurSign = Sign_Create(nKind);
  if (!m_pCurSign || !m_pCurSign->Init()) return 0;
  // The picture is composed before the sprite exists, so the first frame already shows the
  // finished board.
  m_pCurSign->DrawImage();

  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  CSprite* pSign = pDyn ? pDyn->AddSprite(SIGN_SPRITE_ID, 0, 0, SIGN_Z, "SignLogic", 0) : nullptr;
  // A sprite with no logic cannot run the sign, so it is removed and the start fails with input
  // still enabled.
  if (!pSign || !pSign->GetLogic()) {
    if (pSign) pSign->Remove();
    Utils_LogTrace("CSignMgr::StartSign() - the sign sprite could not be made\n");
    return 0;
  }
  pSign->GetLogic()->SetTimeDelay(dwDelay);
  // Cleared so the logic does not see a pointer left from an earlier use of its slot.
  pSign->GetLogic()->m_pUser1 = nullptr;
  // Any person sprite from the last sign is removed before a new one is added, leaving one person
  // per sign.
  Utils_RemoveSpriteID(SIGN_PERSON_SPRITE_ID, false);
  pDyn->AddSprite(SIGN_PERSON_SPRITE_ID, 0, 0, SIGN_PERSON_Z, "SignPersonLogic", 0);

  // Input stays off until OnSignGone, after the sign sprite has faded out.
  SignLinks()->DisableAllInput();
  m_dwFinalCommand = 0;
  m_nFinalParam = 0;
  m_bSignActive = true;
  return 1;
}

void CSignMgr::EndSign() {
  // Only the flag changes: the sign object and its sprite live on until the sprite is gone and
  // Update deletes the object.
  if (m_bSignActive) m_bSignActive = false;
}

void CSignMgr::Update() {
  // The object is deleted only when the sign is inactive and its sprite has vanished, because the
  // sprite's logic still uses the sign while it fades.
  if (m_pCurSign && !m_bSignActive && !Utils_ExistSpriteID(SIGN_SPRITE_ID)) {
    m_pCurSign->Term();
    delete m_pCurSign;
    m_pCurSign = nullptr;
  }
}

void CSignMgr::OnSignGone() {
  // The command goes out before input returns, so the next state is already queued when the bar
  // takes clicks again.
  PostFinalCommand();
  SignLinks()->EnableAllInput();
}

void CSignMgr::SetFinalCommand(DWORD dwCommand, int nParam) {
  m_dwFinalCommand = dwCommand;
  m_nFinalParam = nParam;
}

int CSignMgr::PostFinalCommand() {
  // Zero means no command; the function then returns 0 and posts nothing.
  if (!m_dwFinalCommand) return 0;
  // The command goes as the WM_COMMAND wParam and its parameter as lParam; both are reset so a
  // second call cannot post it again.
  PostMessage(g_hWnd, WM_COMMAND, m_dwFinalCommand, m_nFinalParam);
  m_dwFinalCommand = 0;
  m_nFinalParam = 0;
  return 1;
}

int CSignMgr::OnCommand(int nID) {
  DWORD dwCommand = 0;
  int nParam = 0;
  switch (nID) {
    case SIGNCMD_INTRO_CONTINUE:
      dwCommand = SIGNPOST_SUBSTATE;
      nParam = 10;
      break;
    case SIGNCMD_PASS_CONTINUE:
      // Career pass order: a bonus level leaves; a level that is not the last of its hood goes on;
      // after the last one, the city's gift sign comes first, then its rating sign, then leaving.
      // Any mode other than career or endless leaves dwCommand at 0, so the sign ends with nothing
      // to post.
      if (g_nPlayMode == LEVEL_MODE_CAREER) {
        const int nCity = g_LevelMgr.GetCityID();
        if (g_LevelMgr.IsBonusLevel())
          dwCommand = SIGNPOST_LEAVE_LEVEL;
        else if (!g_LevelMgr.IsLastHoodLevel())
          dwCommand = SIGNPOST_NEXT_LEVEL;
        else if (!g_User.IsCityGiftReceived(nCity))
          dwCommand = SIGNPOST_GIFT_SIGN;
        else if (!g_User.IsCityRated(nCity))
          dwCommand = SIGNPOST_RATE_SIGN;
        else
          dwCommand = SIGNPOST_LEAVE_LEVEL;
      } else if (g_nPlayMode == LEVEL_MODE_ENDLESS) {
        dwCommand = SIGNPOST_CASUAL_NEXT;
      }
      break;
    case SIGNCMD_GIFT_CONTINUE:
      dwCommand = SIGNPOST_RATE_SIGN;
      break;
    case SIGNCMD_FAIL_RETRY:
      dwCommand = SIGNPOST_SUBSTATE;
      nParam = 1;
      break;
    case SIGNCMD_RATE_CONTINUE:
      dwCommand = SIGNPOST_LEAVE_LEVEL;
      break;
    case SIGNCMD_PASS_GLOBE:
    case SIGNCMD_GLOBE_NOW:
      // The globe and quit buttons post their command at once and return 0 without ending the
      // sign; the handler of that command decides what happens to it.
      PostMessage(g_hWnd, WM_COMMAND, SIGNPOST_GLOBE_NOW, 0);
      return 0;
    case SIGNCMD_FAIL_QUIT:
      PostMessage(g_hWnd, WM_COMMAND, SIGNPOST_QUIT_BOX, 0);
      return 0;
    default:
      return 0;
  }
  // A button's command that comes when no sign is up (a late click, a
  // repeated key) must not leave a command for the next sign to post.
  if (!m_bSignActive) return 0;
  SetFinalCommand(dwCommand, nParam);
  EndSign();
  return 1;
}

int CSignMgr::OnRestore() { return m_pCurSign ? m_pCurSign->OnRestore() : 0; }

int CSignMgr::OnScreenChange() { return m_pCurSign ? m_pCurSign->OnScreenChange() : 0; }

// ---------------------------------------------------------------------------
// Confetti and balloons

const char* CSignMgr::GetBalloonColour(int nCity) {
  // Cities 1 to 8 use their own row; every other id, 0 included, uses row 0. Example: city 3 gives
  // RED, ORANGE, YELLOW or GREEN.
  const char* const* pList = s_aryColours[nCity >= 1 && nCity <= 8 ? nCity : 0];
  int nCount = 0;
  while (nCount < 10 && pList[nCount]) nCount++;
  // Zep_GetRandom is called with both bounds as valid indexes, so a row of four picks one of
  // indexes 0 to 3.
  return pList[Zep_GetRandom(0, nCount - 1)];
}

int CSignMgr::StartConfetti() {
  // A second call while confetti is running adds no more pieces.
  if (m_bConfetti) return 1;
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  CImageMgr* pImages = g_Trov.GetImageMgr();
  const bool bBalloons = g_nPlayMode == LEVEL_MODE_CAREER;
  const int nCount =
      bBalloons ? kConfettiCampaign : (g_nPlayMode == LEVEL_MODE_ENDLESS ? kConfettiCasual : kConfettiOther);
  const int nCity = g_LevelMgr.GetCityID();
  for (int i = 0; pDyn && i < nCount; i++) {
    // Pieces start spread across x 1 to 1023 and 125 to 300 pixels below y 768, and each waits
    // 3500 to 5500 ms before its logic runs.
    const int x = Zep_GetRandom(1, 1023);
    const int y = 768 + Zep_GetRandom(125, 300);
    CSprite* pPiece = pDyn->AddSprite(SIGN_CONFETTI_SPRITE_ID, x, y, SIGN_CONFETTI_Z,
                                      bBalloons ? "SignBalloonLogic" : "SignConfettiLogic", 0);
    if (!pPiece || !pPiece->GetLogic()) continue;
    pPiece->GetLogic()->SetTimeDelay(3500 + (DWORD)Zep_GetRandom(0, 2000));
    char sSet[64];
    if (bBalloons)
      snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_BALLOONS_%s", GetBalloonColour(nCity));
    else
      snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_MONEY_FLIP%i", Zep_GetRandom(1, 3));
    // The sprite's image is set only when the set exists, so a missing colour leaves that piece
    // with its default image.
    if (pImages && pImages->GetImageSet(sSet)) pPiece->SetImage(sSet);
  }
  // Set even when the dynamic manager is missing, so later calls do nothing until EndConfetti.
  m_bConfetti = true;
  return 1;
}

void CSignMgr::EndConfetti(bool bRemove) {
  if (!m_bConfetti) return;
  m_bConfetti = false;
  // With bRemove false the pieces keep flying; ExistConfettiSprites tells when the last one has
  // left.
  if (bRemove) Utils_RemoveSpriteID(SIGN_CONFETTI_SPRITE_ID, true);
}

bool CSignMgr::ExistConfettiSprites() const { return Utils_ExistSpriteID(SIGN_CONFETTI_SPRITE_ID); }

// ---------------------------------------------------------------------------
// Star bursts

void CSignMgr::DoStarBurst(int nPairs) {
  Sounds_SignStarBurstLaunch();
  DWORD t = g_dwGameTime + kStarBurstLead;
  DWORD d = kStarBurstFlight;
  char sSet[64];
  for (int i = 0; i < nPairs; i++) {
    const int h = Zep_GetRandom(25, 100);
    const int v = Zep_GetRandom(-250, 200);
    const int nHeight = Zep_GetRandom(5, 150);
    const int y1 = nHeight + Zep_GetRandom(50, 150);
    snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_STARS_BIGSTAR0%i", Zep_GetRandom(1, 2));
    // Each pair mirrors: one star starts left of the screen at x -h, the other right of it at 1024
    // + h, both at y 768 + h, and each lands across on the far side. Example: h 50, v 100 sends
    // one from (-50, 818) to (1124, y1) and the other from (1074, 818) to (-100, y1).
    AddStarBurstSprite(-h, 768 + h, 1024 + v, y1, SIGN_STARBURST_Z, nHeight, t, t + d, sSet);
    snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_STARS_BIGSTAR0%i", Zep_GetRandom(1, 2));
    AddStarBurstSprite(1024 + h, 768 + h, -v, y1, SIGN_STARBURST_Z, nHeight, t, t + d, sSet);
    // Later pairs start 150 to 300 ms apart and fly 1050 to 1450 ms.
    t += (DWORD)Zep_GetRandom(150, 300);
    d = kStarBurstFlight + Zep_GetRandom(-200, 200);
  }
}

CSprite* CSignMgr::AddStarBurstSprite(int x0, int y0, int x1, int y1, int z, int nHeight, DWORD dwStart, DWORD dwEnd,
                                      const char* sImageSet) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (!pDyn) return nullptr;
  CZepFuncSimpProjectileYFlip* pPath = new CZepFuncSimpProjectileYFlip();
  pPath->Init_g(768, (int)dwStart + 50, x0, y0, x1, y1, (int)(dwEnd - dwStart), nHeight, true, true);
  int x = x0, y = y0;
  // The sprite is created at the path's position at its start time, so it does not jump on its
  // first frame.
  pPath->GetPos((int)dwStart, x, y);
  CSprite* pSprite = pDyn->AddSprite(SIGN_STARBURST_SPRITE_ID, x, y, z, "SignStarBurstLogic", 0);
  if (!pSprite || !pSprite->GetLogic()) {
    if (pSprite) pSprite->Remove();
    // The path is deleted here only on failure; on success it goes to the sprite's logic with its
    // time span.
    delete pPath;
    return nullptr;
  }
  SignLogics_SetStarBurstPath(pSprite, pPath, dwStart, dwEnd);
  if (sImageSet && g_Trov.GetImageMgr() && g_Trov.GetImageMgr()->GetImageSet(sImageSet)) pSprite->SetImage(sImageSet);
  return pSprite;
}
