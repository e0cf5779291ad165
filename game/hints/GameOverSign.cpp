/*
 * Drives the game-over sign as a state machine inside its sprite logic. The sign is placed below
 * the screen and slides up through the shared SignSlide helpers. Once docked, it adds a prompt
 * sprite under itself and waits for a click or key. A click posts the play screen's final
 * game-over substate. The slide-out and fade-out states, which no case here enters, move the sign
 * away over 750 ms or 300 ms, then post the same command and remove the sign.
 */
#include "game/hints/GameOverSign.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/SignSlide.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

namespace {

GameOverFacePainter s_pPaintFace = nullptr;

// The logic's words (the slide's flag is set once it has begun).
enum {
  // Word 3 is handed to the SignSlide calls as the hidden y, and the slide-out reads it back as
  // its target. The other three words are the ones SignSlide uses.
  kVarHiddenY = 3,
  kVarFlag = SIGNSLIDE_SOUND_WORD,
  kVarStart = SIGNSLIDE_START_WORD,
  kVarEnd = SIGNSLIDE_END_WORD
};

const int kPromptBelow = 190;

int Scale(DWORD t0, DWORD t1, int a, int b) {
  return int(Utils_ScaleToRange(int64_t(t0), int64_t(t1), int64_t(a), int64_t(b), int64_t(g_dwGameTime)));
}

bool Clicked() {
  return (g_pLogicLinks && g_pLogicLinks->IsLeftClick()) || macIsKeyDown(32);
}

void Finish(CDynamic* pSign) {
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_OVER_FINAL);
  pSign->Remove();
}

}  // namespace

void GameOverSign_SetFacePainter(GameOverFacePainter pPaint) { s_pPaintFace = pPaint; }

int GameOverSignLogic(CDynamic* pObj) {
  CSprite* pSign = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSign || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case 0:
      pSign->SetX(GAMEOVER_START_X);
      pSign->SetY(GAMEOVER_START_Y);
      if (s_pPaintFace) s_pPaintFace();
      pSign->SetImage("GAME_GAMEOVER", 1);
      pSign->SetClipRect(0, 0, 1023, 726);
      pLogic->SetState(GAMEOVER_SLIDEIN_START);
      break;
    case GAMEOVER_SLIDEIN_START:
      SignSlide_Begin(pSign, v, kVarHiddenY, 1000, 750);
      pLogic->SetState(GAMEOVER_SLIDEIN);
      break;
    case GAMEOVER_SLIDEIN:
      if (SignSlide_Step(pSign, v, kVarHiddenY, GAMEOVER_REST_Y, Sounds_GameOverSignSlideIn,
                         Sounds_GameOverSignSlideInStop))
        pLogic->SetState(GAMEOVER_DOCKED);
      break;
    case GAMEOVER_DOCKED:
      // The flag is cleared on first use, so the prompt sprite is added only once, and no earlier
      // than the start time held in the words.
      if (dwNow >= v[kVarStart] && v[kVarFlag] == 1) {
        v[kVarFlag] = 0;
        CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
        CSprite* pPrompt = pDyn ? pDyn->AddSprite(GAMEOVER_PROMPT_ID, pSign->GetX(), pSign->GetY() + kPromptBelow,
                                                  pSign->GetZ() + 1, "AlphaCycle", 0)
                                : nullptr;
        if (pPrompt) pPrompt->SetImage("GAME_GAMEOVER", 2);
      }
      if (Clicked()) {
        Utils_RemoveSpriteID(GAMEOVER_PROMPT_ID, false);
        PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_OVER_FINAL);
        // GAMEOVER_DONE has no case, so after the click the sign stays where it is with nothing
        // more to do. Unlike Finish, this path does not remove it.
        pLogic->SetState(GAMEOVER_DONE);
      }
      break;
    case GAMEOVER_SLIDEOUT_START:
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + 750;
      Sounds_GameOverSignSlideOut();
      pLogic->SetState(GAMEOVER_SLIDEOUT);
      break;
    case GAMEOVER_SLIDEOUT:
      pSign->SetY(Scale(v[kVarStart], v[kVarEnd], GAMEOVER_REST_Y, int(v[kVarHiddenY])));
      if (dwNow >= v[kVarEnd]) Finish(pSign);
      break;
    case GAMEOVER_FADEOUT_START:
      v[kVarStart] = dwNow;
      v[kVarEnd] = dwNow + 300;
      Sounds_GameOverSignFadeOut();
      pLogic->SetState(GAMEOVER_FADEOUT);
      break;
    case GAMEOVER_FADEOUT: {
      const int a = Scale(v[kVarStart], v[kVarEnd], 0, 255);
      pSign->SetDrawFlag(VISUAL_ALPHA);
      // The scaled value is clamped to 0..255 before it is narrowed to a byte. Halfway through the
      // 300 ms it lies near the middle of that range.
      pSign->SetAlphaValue(BYTE(a < 0 ? 0 : a > 255 ? 255 : a));
      if (dwNow >= v[kVarEnd]) Finish(pSign);
      break;
    }
    default:
      break;
  }
  return 1;
}
