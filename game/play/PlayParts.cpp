/*
 * Returns each play part from g_PlayParts through one accessor per part, and logs a missing part
 * the first time it is asked for. Every accessor passes its own pointer, bit and display name to
 * Part. A bitmask shared by all of them records which parts have already been logged, so a part
 * stays quiet after its first log line until PlayParts_ResetLog clears every bit.
 */
#include "game/play/PlayParts.h"

#include "game/app/GameUtils.h"

PlayParts_struct g_PlayParts = {};

namespace {

// Bit per part: already named in the log as missing.
unsigned s_nLogged = 0;

template <class T>
T* Part(T* pPart, unsigned nBit, const char* sName) {
  // The bit is set before the log call, so a part missing on every frame writes one line per run.
  // An installed part is returned as it is and leaves its bit untouched.
  if (!pPart && !(s_nLogged & nBit)) {
    s_nLogged |= nBit;
    Utils_LogTrace("%s is not part of this build: play runs without it\n", sName);
  }
  return pPart;
}

}  // namespace

CBarPart* PlayBar() { return Part(g_PlayParts.pBar, 1u << 0, "The bottom bar"); }
CTopBarPart* PlayTopBar() { return Part(g_PlayParts.pTopBar, 1u << 1, "The top bar"); }
CEventPart* PlayEvents() { return Part(g_PlayParts.pEvents, 1u << 2, "The random events"); }
CGoalPart* PlayGoals() { return Part(g_PlayParts.pGoals, 1u << 3, "The goal manager"); }
CTipPart* PlayTips() { return Part(g_PlayParts.pTips, 1u << 4, "The tip manager"); }
CSignPart* PlaySigns() { return Part(g_PlayParts.pSigns, 1u << 5, "The sign manager"); }
CAmbientPart* PlayAmbient() { return Part(g_PlayParts.pAmbient, 1u << 6, "The ambient sound"); }
CMailPart* PlayMail() { return Part(g_PlayParts.pMail, 1u << 7, "The mail manager"); }
CRadiusPart* PlayRadius() { return Part(g_PlayParts.pRadius, 1u << 8, "The appeal radius"); }
CPersonPart* PlayMayor() { return Part(g_PlayParts.pMayor, 1u << 9, "The mayor"); }
CPersonPart* PlayWorker() { return Part(g_PlayParts.pWorker, 1u << 10, "The foreman"); }
CTalkPart* PlayTalk() { return Part(g_PlayParts.pTalk, 1u << 11, "The talk manager"); }
CPlaySoundsPart* PlaySounds() { return Part(g_PlayParts.pSounds, 1u << 12, "The music and sound cues"); }

CSaveBodyPart* PlayBody() { return Part(g_PlayParts.pBody, 1u << 13, "The saved-game reader"); }
CPopupTipPart* PlayPopupTips() { return Part(g_PlayParts.pPopupTips, 1u << 14, "The popup tips"); }

void PlayParts_ResetLog() { s_nLogged = 0; }
