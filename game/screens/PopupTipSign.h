// The sign form of a popup tip: a board that slides down from the top of
// the play area with the tip's text, an OK button and a button that turns
// tips off, and fades away once the player is done with it; and the
// animated arrows that may point from a popup at its subject.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CZepGuiMgr;

#define POPUPSIGN_SPRITE_ID 1303
#define POPUPSIGN_Z 2200
#define POPUPARROW_SPRITE_ID 1304
#define POPUPARROW_Z 2210
#define POPUPSIGN_X 200
#define POPUPSIGN_START_Y 87
#define POPUPSIGN_REST_Y 287

// The sign's buttons: control and sprite ids, and the commands they post.
enum {
  POPUPSIGN_OK_ID = 2804,
  POPUPSIGN_DISABLE_ID = 2805,
};

// The sign's states.
enum {
  POPUPSIGN_SLIDE_START = 18001,
  POPUPSIGN_SLIDE = 18002,
  POPUPSIGN_SHOWN = 5,
  POPUPSIGN_CLOSE = 18013,
  POPUPSIGN_FADE_START = 19025,
  POPUPSIGN_FADE = 19026,
  POPUPSIGN_REMOVE = 19024,
  POPUPSIGN_BUTTONS_FADEIN_START = 18022,
  POPUPSIGN_BUTTONS_FADEIN = 18023
};

// The arrows' states.
enum {
  POPUPARROW_FADEIN_START = 18026,
  POPUPARROW_FADEIN = 18027,
  POPUPARROW_SHOWN = 5,
  POPUPARROW_FADEOUT_START = 18013,
  POPUPARROW_FADEOUT = 18024
};

// The sign logic's word that holds the tip number.
#define POPUPSIGN_VAR_TIP 0

// The GUI the sign's buttons join: the given one (tests), or the play
// screen's while it exists (null).
void PopupTipSign_SetGui(CZepGuiMgr* pGui);

void PopupTip_AddButtons(bool bFadeIn);
void PopupTip_RemoveButtons();
// 0 opaque, 255 invisible.
void PopupTip_FadeButtons(int nAlpha);
void PopupTip_FadeInButtonsFinish();
// Every popup arrow fades out.
void PopupTip_RemoveArrows();

int PopupTipSignLogic(CDynamic* pObj);
int PopupTipArrowLogic(CDynamic* pObj);
