/*
 * Keeps one current ambient track, known by its archive path and its sound name. The name is the
 * key under which the sound manager holds the loaded sound, so every query looks the sound up
 * again by name rather than keeping a pointer. A new track goes through MakeCurrent, which ends
 * the old one and loads the new, and then through StartCurrent, which starts it at m_nVolume. A
 * track still sounding after it is ended waits in m_sPending until Update removes it. Save and
 * Load carry the path, the name and whether the track sounds in a fixed record.
 */
#include "game/hints/AmbientMgr.h"

#include <strings.h>

#include <cstring>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/sim/SimRecord.h"
#include "lib/std/ZepStringUtils.h"

CAmbientMgr g_AmbientMgr;

namespace {

// Bytes that each of the path and the name takes in the saved record: two fields plus the 4-byte
// flag give AMBIENT_RECORD_BYTES (64 + 64 + 4 = 132).
const int kSavedField = 64;
// A replaced track is still loaded at this volume by PlayStopAmbientTrack.
const int kPlayStopVolume = 5;

// Null once g_pTrov is gone; every caller checks for it.
CSoundMgr* SoundMgr() { return g_pTrov ? g_pTrov->GetSoundMgr() : nullptr; }

// False when either name is null, so a null name never matches the current track.
bool SameAmbientName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

}  // namespace

CAmbientMgr::CAmbientMgr() {
  // Clear ends each text only at its first byte, while Save copies whole fields into the record;
  // zeroing the buffers here keeps a fresh manager's record all zero.
  memset(m_sPath, 0, sizeof(m_sPath));
  memset(m_sName, 0, sizeof(m_sName));
  memset(m_sPending, 0, sizeof(m_sPending));
  Clear();
}

CAmbientMgr::~CAmbientMgr() { Term(); }

int CAmbientMgr::Init(int nVolume) {
  Term();
  m_nVolume = nVolume;
  return 1;
}

void CAmbientMgr::Term() {
  // The track must end before Clear empties m_sName, because EndAmbientTrack finds the sound by
  // that name.
  EndAmbientTrack(0);
  Clear();
}

void CAmbientMgr::Clear() {
  m_sPath[0] = 0;
  m_sName[0] = 0;
  m_sPending[0] = 0;
  m_nVolume = 100;
}

CSound* CAmbientMgr::GetAmbientSound() const {
  // Without a track the engine is not asked (it may be gone at exit).
  if (!m_sName[0]) return nullptr;
  CSoundMgr* pMgr = SoundMgr();
  return pMgr ? pMgr->GetSound(m_sName) : nullptr;
}

// A sound already loaded under sName is returned as it is, and sPath is not looked at. Otherwise
// the item is looked up in the state's archive as WAV, then as OGG, and added under sName as
// music. This never changes the current track.
CSound* CAmbientMgr::LoadAmbientSound(const char* sPath, const char* sName) {
  CSoundMgr* pMgr = SoundMgr();
  if (!sPath || !sName || !pMgr) return nullptr;
  if (CSound* pSound = pMgr->GetSound(sName)) return pSound;
  CRezMgr* pRez = g_pStateRezMgr;
  if (!pRez) return nullptr;
  CRezItm* pItem = pRez->GetRezFromPath(sPath, CRezMgr::StrToType("WAV"));
  if (!pItem) pItem = pRez->GetRezFromPath(sPath, CRezMgr::StrToType("OGG"));
  if (!pItem) return nullptr;
  CSound* pSound = pMgr->AddSoundTryDecoders(sName, pItem);
  if (pSound) pSound->SetTypeFlags(SOUND_TYPE_MUSIC);
  return pSound;
}

int CAmbientMgr::UnloadAmbientSound(const char* sName) {
  CSoundMgr* pMgr = SoundMgr();
  CSound* pSound = pMgr && sName ? pMgr->GetSound(sName) : nullptr;
  if (!pSound) return 0;
  // Stopped before it is removed.
  pSound->Stop();
  return pMgr->RemoveSound(sName);
}

int CAmbientMgr::UnloadAmbientSoundIfNotPlaying(const char* sName) {
  CSoundMgr* pMgr = SoundMgr();
  CSound* pSound = pMgr && sName ? pMgr->GetSound(sName) : nullptr;
  if (!pSound || pSound->IsBufPlaying()) return 0;
  return pMgr->RemoveSound(sName);
}

int CAmbientMgr::StartCurrent(CSound* pSound, DWORD dwFadeMs) {
  // With a fade, the sound starts silent and rises to m_nVolume. For example, dwFadeMs 1000 and
  // volume 80 reach 80 after 1000 ms; with 0 it starts at 80.
  if (!pSound->PlayBuf(dwFadeMs ? 0 : m_nVolume, 0, 0, 1)) return 0;
  if (dwFadeMs) pSound->FadeBufVolume(m_nVolume, dwFadeMs, 0);
  return 1;
}

CSound* CAmbientMgr::MakeCurrent(const char* sPath, const char* sName, DWORD dwFadeMs) {
  // For the same name the old path is kept and the sound is not ended.
  if (!(m_sName[0] && SameAmbientName(sName, m_sName))) {
    // The old track fades out while the new one fades in.
    EndAmbientTrack(dwFadeMs);
    zep_strncpy(m_sName, sName, kSavedField);
    zep_strncpy(m_sPath, sPath, kSavedField);
  }
  CSound* pSound = LoadAmbientSound(m_sPath, m_sName);
  // A track that cannot be loaded is not left named, so later calls find no current track.
  if (!pSound) m_sName[0] = m_sPath[0] = 0;
  return pSound;
}

int CAmbientMgr::PlayAmbientTrack(const char* sPath, const char* sName, DWORD dwFadeMs) {
  if (!sPath || !sName) return 0;
  if (m_sName[0] && SameAmbientName(sName, m_sName)) return ResumeAmbientTrack(dwFadeMs);
  CSound* pSound = MakeCurrent(sPath, sName, dwFadeMs);
  return pSound ? StartCurrent(pSound, dwFadeMs) : 0;
}

int CAmbientMgr::ResumeAmbientTrack(DWORD dwFadeMs) {
  CSound* pSound = GetAmbientSound();
  if (!pSound) return 0;
  // A sounding track is not restarted, so its fade is not begun again.
  if (pSound->IsBufPlaying()) return 1;
  return StartCurrent(pSound, dwFadeMs);
}

int CAmbientMgr::StopAmbientTrack(DWORD dwFadeMs) {
  CSound* pSound = GetAmbientSound();
  if (!pSound) return 0;
  if (!pSound->IsBufPlaying()) return 1;
  if (dwFadeMs)
    pSound->FadeBufVolume(0, dwFadeMs, 1);
  else
    pSound->Stop();
  return 1;
}

int CAmbientMgr::ToggleAmbientTrack(DWORD dwFadeMs) {
  CSound* pSound = GetAmbientSound();
  if (!pSound) return 0;
  if (pSound->IsBufPlaying()) return StopAmbientTrack(dwFadeMs);
  return StartCurrent(pSound, dwFadeMs);
}

int CAmbientMgr::EndAmbientTrack(DWORD dwFadeMs) {
  CSound* pSound = GetAmbientSound();
  if (!pSound) {
    // A name whose sound is gone (or never came) is forgotten all the same.
    m_sName[0] = 0;
    m_sPath[0] = 0;
    return 0;
  }
  if (dwFadeMs)
    pSound->FadeBufVolume(0, dwFadeMs, 1);
  else
    pSound->Stop();
  // The sound may still report playing after the call, as during a fade. It then stays loaded
  // under m_sPending instead of being cut off.
  if (pSound->IsBufPlaying()) {
    // At most one track waits to be unloaded: an older one goes at once.
    if (m_sPending[0]) UnloadAmbientSound(m_sPending);
    zep_strncpy(m_sPending, m_sName, sizeof(m_sPending));
  } else {
    UnloadAmbientSound(m_sName);
  }
  m_sName[0] = 0;
  m_sPath[0] = 0;
  return 1;
}

int CAmbientMgr::PlayStopAmbientTrack(const char* sPath, const char* sName, DWORD dwFadeMs) {
  if (!sPath || !sName) return 0;
  CSound* pSound = MakeCurrent(sPath, sName, dwFadeMs);
  // Unlike PlayAmbientTrack, a same-named current track is stopped here, not resumed.
  if (!pSound || !pSound->PlayBuf(kPlayStopVolume, 0, 0, 1)) return 0;
  pSound->Stop();
  return 1;
}

bool CAmbientMgr::IsAmbientTrackPlaying() {
  CSound* pSound = GetAmbientSound();
  return pSound && pSound->IsBufPlaying();
}

void CAmbientMgr::SetVolume(int nVolume) {
  // A silent track takes the new volume when StartCurrent next plays it.
  if (nVolume == m_nVolume) return;
  m_nVolume = nVolume;
  CSound* pSound = GetAmbientSound();
  if (pSound && pSound->IsBufPlaying()) pSound->SetBufVolume(m_nVolume);
}

void CAmbientMgr::Update() {
  if (!m_sPending[0]) return;
  CSoundMgr* pMgr = SoundMgr();
  CSound* pSound = pMgr ? pMgr->GetSound(m_sPending) : nullptr;
  if (pSound && pSound->IsBufPlaying()) return;
  // The same track may have become the current one again meanwhile.
  if (pSound && !SameAmbientName(m_sPending, m_sName)) pMgr->RemoveSound(m_sPending);
  m_sPending[0] = 0;
}

BYTE* CAmbientMgr::Save(BYTE* p, const BYTE* pEnd) const {
  if (!p || !pEnd || pEnd - p < AMBIENT_RECORD_BYTES) return nullptr;
  memcpy(p, m_sPath, kSavedField);
  memcpy(p + kSavedField, m_sName, kSavedField);
  CSound* pSound = GetAmbientSound();
  // Returns the cursor past the flag; the flag is 0 when no sound is loaded.
  return SimRecord_PutInt(p + 2 * kSavedField, pSound && pSound->IsBufPlaying() ? 1 : 0);
}

const BYTE* CAmbientMgr::Load(const BYTE* p, const BYTE* pEnd) {
  // A short buffer returns null and leaves the current track as it is.
  if (!p || !pEnd || pEnd - p < AMBIENT_RECORD_BYTES) return nullptr;
  char sPath[AMBIENT_FIELD_SIZE] = {};
  char sName[AMBIENT_FIELD_SIZE] = {};
  memcpy(sPath, p, kSavedField);
  memcpy(sName, p + kSavedField, kSavedField);
  // Each text ends inside its field, whatever the record held.
  sPath[kSavedField - 1] = 0;
  sName[kSavedField - 1] = 0;
  int32_t nPlaying = 0;
  const BYTE* pNext = SimRecord_GetInt(p + 2 * kSavedField, nPlaying);

  // A different track sounding now makes way for the saved one.
  if (m_sName[0] && !SameAmbientName(m_sName, sName)) EndAmbientTrack(1000);
  // Copies the whole buffers, so the loaded texts hold at most 63 characters.
  memcpy(m_sPath, sPath, sizeof(m_sPath));
  memcpy(m_sName, sName, sizeof(m_sName));
  // Only a track saved as playing, with both texts present, starts, fading in over 1000 ms.
  if (nPlaying != 0 && m_sName[0] && m_sPath[0]) {
    if (CSound* pSound = LoadAmbientSound(m_sPath, m_sName))
      StartCurrent(pSound, 1000);
    else
      m_sName[0] = m_sPath[0] = 0;
  } else if (CSound* pSound = GetAmbientSound()) {
    // A saved silent track stays current but stopped, so ResumeAmbientTrack can start it.
    pSound->Stop();
  }
  return pNext;
}

bool Ambient_GetTrack(int nTrack, const char** psPath, const char** psName) {
  static const char* const s_aryPaths[] = {"AMBIENTS_BIRDSINPARK", "AMBIENTS_BURBBIRDS", "AMBIENTS_COUNTRYBIRDS"};
  static const char* const s_aryNames[] = {"BIRDSINPARK", "BURBBIRDS", "COUNTRYBIRDS"};
  // One-based: track 2 gives index 1, "AMBIENTS_BURBBIRDS" and "BURBBIRDS". Null out-pointers are
  // skipped.
  if (nTrack < 1 || nTrack > 3) return false;
  if (psPath) *psPath = s_aryPaths[nTrack - 1];
  if (psName) *psName = s_aryNames[nTrack - 1];
  return true;
}
