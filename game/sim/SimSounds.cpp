/*
 * Plays and looks up sounds by name on the engine's sound manager; a missing engine, manager or
 * name gives 0 or null.
 */
#include "game/sim/SimSounds.h"

#include <cstdio>

#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "lib/std/ZepRand.h"

static CSoundMgr* SimSounds_GetMgr() { return g_pTrov ? g_pTrov->GetSoundMgr() : nullptr; }

int SimSounds_PlaySound(const char* sName) {
  CSoundMgr* pMgr = SimSounds_GetMgr();
  if (!pMgr || !sName) return 0;
  return pMgr->PlaySound(sName);
}

int SimSounds_PlayRandomBaseSound(const char* sName, int nVariants) {
  if (!sName || nVariants < 1) return 0;
  char sFull[CSoundMgr::MAX_NAME_LENGTH + 1];
  // For "Hit" with 3 variants the name is Hit1, Hit2 or Hit3; snprintf cuts the name to the
  // manager's name length.
  snprintf(sFull, sizeof(sFull), "%s%i", sName, Zep_GetRandom(1, nVariants));
  return SimSounds_PlaySound(sFull);
}

CSound* SimSounds_GetSound(const char* sName) {
  CSoundMgr* pMgr = SimSounds_GetMgr();
  return pMgr && sName ? pMgr->GetSound(sName) : nullptr;
}
