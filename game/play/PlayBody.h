// The saved-game body written and read by the play state (CPlayState::Save,
// CPlayState::Load, PlayBody.cpp) and the object through which the game
// manager asks for it.
#pragma once

#include "platform/WinTypes.h"

class CSaveGameBody;

// The play state's own tail: 55 words.
#define PLAYBODY_TAIL_WORDS 55
#define PLAYBODY_TAIL_BYTES (4 * PLAYBODY_TAIL_WORDS)
// Records the saved game holds for a part the program runs without: the
// ambient sound (16 + 16 words and its playing flag), the mail (no letters,
// cursor 0) and the appeal radius (off, no centre, nothing touched).
#define PLAYBODY_AMBIENT_BYTES 132
#define PLAYBODY_MAIL_EMPTY_BYTES 8
#define PLAYBODY_RADIUS_EMPTY_BYTES 20

// Puts the body into g_pSaveGameBody (saving) and g_PlayParts.pBody
// (loading) where none is installed; PlayBody_Uninstall takes it out again.
void PlayBody_Install();
void PlayBody_Uninstall();
// The body's writer (tests that install it over a recorder).
CSaveGameBody* PlayBody_GetWriter();
