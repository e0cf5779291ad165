/*
 * Plays the game's music by track number and unloads each track once it has faded out. A track
 * number becomes a resource name, and CMusicLoader loads that sound or finds it already loaded.
 * Starting a track first fades out the previous one, named by g_nLastMusicTrack, and queues it.
 * The queue is a fixed array of names; Update walks it and removes each queued sound whose buffer
 * has stopped playing, so a sound is freed only after its fade ends.
 */
#include "game/hints/Music.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameOptions.h"
#include "game/app/Sounds.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepStringUtils.h"

int g_nLastMusicTrack = 0;
CMusicLoader g_MusicLoader;

namespace {

CSoundMgr* MusicSoundMgr() { return g_pTrov ? g_pTrov->GetSoundMgr() : nullptr; }

CSound* FindSound(const char* sName) {
  CSoundMgr* pMgr = MusicSoundMgr();
  return pMgr && sName ? pMgr->GetSound(sName) : nullptr;
}

bool SameTrackName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// The tracks

void Sounds_GetMusicTrackName(int nTrack, char* sOut, size_t nSize) {
  // Track 0 is MUSIC_TITLE, 99 is MUSIC_GLOBE, and any other n is MUSIC_PLAYn, so 3 gives
  // MUSIC_PLAY3.
  if (!sOut || nSize == 0) return;
  if (nTrack == 0)
    snprintf(sOut, nSize, "MUSIC_TITLE");
  else if (nTrack == 99)
    snprintf(sOut, nSize, "MUSIC_GLOBE");
  else
    snprintf(sOut, nSize, "MUSIC_PLAY%i", nTrack);
}

BOOL Sounds_MusicTrack(int nTrack, DWORD dwFadeMs) {
  Sounds_StopMusicTrack(dwFadeMs);
  char sName[32];
  Sounds_GetMusicTrackName(nTrack, sName, sizeof(sName));
  CSound* pSound = g_MusicLoader.LoadMusicFromRez(sName, sName);
  if (!pSound) return 0;
  // A track that comes back while it is still fading out is ours again: the
  // loader must not take it, and the next stop must fade it.
  g_MusicLoader.RemoveMusicFromUnloadQueue(sName);
  const BOOL bStarted = pSound->PlayBuf(1, 0, 0, 1);
  pSound->FadeBufVolume(g_nMusicVolume, dwFadeMs, 0);
  // Both numbers change only after a successful load. A failed start therefore leaves the next
  // stop aimed at the old track, which is already queued.
  g_nMusicTrack = nTrack;
  g_nLastMusicTrack = nTrack;
  return bStarted;
}

BOOL Sounds_StopMusicTrack(DWORD dwFadeMs) {
  char sName[32];
  Sounds_GetMusicTrackName(g_nLastMusicTrack, sName, sizeof(sName));
  // A queued track has already been faded, so it is not faded or queued again, and 0 is returned.
  if (g_MusicLoader.IsMusicQueuedForUnloading(sName)) return 0;
  if (CSound* pSound = FindSound(sName)) pSound->FadeBufVolume(0, dwFadeMs, 1);
  return g_MusicLoader.QueueMusicForUnloading(sName);
}

BOOL Sounds_ScaleMusicTrackVolume(int nPercent, DWORD dwFadeMs) {
  char sName[32];
  Sounds_GetMusicTrackName(g_nLastMusicTrack, sName, sizeof(sName));
  CSound* pSound = FindSound(sName);
  if (!pSound) return 0;
  return pSound->FadeBufVolume(Sounds_ScaleMusicVolumeToMaster(nPercent), dwFadeMs, 0);
}

int Sounds_GetInternalMusicTrackIndex() { return g_nMusicTrack; }

void Sounds_SetRandomMusicTrack() { g_nMusicTrack = Zep_GetRandom(1, 2); }

BOOL Sounds_NextMusicTrack(DWORD dwFadeMs) {
  g_nMusicTrack++;
  // Cycles between 1 and 2. From 2, or from the bonus track 3, the next track is 1; from 0 it is
  // also 1.
  if (g_nMusicTrack > 2) g_nMusicTrack = 1;
  return Sounds_MusicTrack(g_nMusicTrack, dwFadeMs);
}

BOOL Sounds_BonusMusicTrack(DWORD dwFadeMs) {
  g_nMusicTrack = 3;
  return Sounds_MusicTrack(3, dwFadeMs);
}

// ---------------------------------------------------------------------------
// CMusicLoader

BOOL CMusicLoader::Init() {
  Clear();
  return 1;
}

void CMusicLoader::Clear() {
  m_nCount = 0;
  for (auto& s : m_aryQueue) s[0] = 0;
}

CSound* CMusicLoader::LoadMusicFromRez(const char* sPath, const char* sName) {
  if (!sPath || !sName) return nullptr;
  CSoundMgr* pMgr = MusicSoundMgr();
  if (!pMgr) return nullptr;
  if (CSound* pLoaded = pMgr->GetSound(sName)) return pLoaded;
  if (!g_pStateRezMgr) return nullptr;
  // An already loaded sound of the same name was returned above without a lookup. Otherwise the
  // path is looked up as a WAV resource first, then as an OGG.
  CRezItm* pItem = g_pStateRezMgr->GetRezFromPath(sPath, CRezMgr::StrToType("WAV"));
  if (!pItem) pItem = g_pStateRezMgr->GetRezFromPath(sPath, CRezMgr::StrToType("OGG"));
  if (!pItem) return nullptr;
  CSound* pSound = pMgr->AddSoundTryDecoders(sName, pItem);
  if (pSound) pSound->SetTypeFlags(SOUND_TYPE_MUSIC);
  return pSound;
}

BOOL CMusicLoader::QueueMusicForUnloading(const char* sName) {
  if (!sName || !sName[0] || strlen(sName) >= MUSIC_NAME_SIZE) return 0;
  // Fails on a full queue or on a sound that is not loaded. Duplicate names are not checked here;
  // StopMusicTrack checks for one before queuing.
  if (m_nCount >= MUSIC_QUEUE_SIZE || !FindSound(sName)) return 0;
  for (auto& s : m_aryQueue) {
    if (s[0]) continue;
    zep_strncpy(s, sName, MUSIC_NAME_SIZE);
    m_nCount++;
    return 1;
  }
  return 0;
}

BOOL CMusicLoader::RemoveMusicFromUnloadQueue(const char* sName) {
  if (!sName) return 0;
  for (auto& s : m_aryQueue) {
    if (!s[0] || !SameTrackName(s, sName)) continue;
    s[0] = 0;
    if (m_nCount > 0) m_nCount--;
    return 1;
  }
  return 0;
}

BOOL CMusicLoader::IsMusicQueuedForUnloading(const char* sName) const {
  if (!sName) return 0;
  for (const auto& s : m_aryQueue)
    if (s[0] && SameTrackName(s, sName)) return 1;
  return 0;
}

BOOL CMusicLoader::UnloadMusicIfNotPlaying(const char* sName) {
  CSoundMgr* pMgr = MusicSoundMgr();
  CSound* pSound = FindSound(sName);
  if (!pSound || pSound->IsBufPlaying()) return 0;
  // pMgr cannot be null here, because FindSound finds nothing without a sound manager.
  pMgr->RemoveSound(pSound);
  return 1;
}

void CMusicLoader::Update() {
  if (m_nCount == 0) return;
  for (auto& s : m_aryQueue) {
    if (!s[0] || !UnloadMusicIfNotPlaying(s)) continue;
    s[0] = 0;
    if (m_nCount > 0) m_nCount--;
  }
}

// ---------------------------------------------------------------------------
// CMusicItem

BOOL CMusicItem::Init(const char* sFirst, const char* sSecond) {
  if (!sFirst || !sSecond) return 0;
  zep_strncpy(m_sFirst, sFirst, 64);
  zep_strncpy(m_sSecond, sSecond, 64);
  m_byFlag = 0;
  return 1;
}

void CMusicItem::FormatTrackName(char* sOut, size_t nSize) const {
  // For example, "A" and "B" give "A_B".
  if (sOut && nSize) snprintf(sOut, nSize, "%s_%s", m_sFirst, m_sSecond);
}
