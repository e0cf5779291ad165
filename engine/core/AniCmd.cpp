/*
 * Reads one fixed-size animation command: a flag word, eight signed 16-bit fields and a spare
 * word, then a nul-terminated sound list when ANICMD_SOUNDS is set. Sounds are looked up and
 * played through static function pointers, which default to the engine's sound manager. Picking a
 * sound uses a shared generator, seeded from timeGetTime on first use unless SetRandomSeed came
 * first.
 */
#include "engine/core/AniCmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/WinTime.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"

namespace {

// Sounds of a command are looked up in the engine's sound manager and
// played at the master volume (directional ones panned by the sprite's x).
CSound* FindManagedSound(CSoundMgr* pSoundMgr, const char* pName) {
  return pSoundMgr ? pSoundMgr->GetSound(pName) : nullptr;
}
void PlayManagedSound(CSound* pSound, int bDirectional, int x) {
  if (bDirectional)
    pSound->PlayDirectional(x, 0, 0, 0);
  else
    pSound->Play();
}

}  // namespace

CAniCmd::FindSoundFunc CAniCmd::s_pfnFindSound = FindManagedSound;
CAniCmd::PlaySoundFunc CAniCmd::s_pfnPlaySound = PlayManagedSound;
DWORD CAniCmd::s_strlen = 0;
DWORD CAniCmd::s_lHold = 0;
BOOL CAniCmd::s_bSeeded = 0;

CAniCmd::CAniCmd()
    : m_wFlags(0),
      m_nAction(0),
      m_nState(0xFFFF),
      m_nCoord(0),
      m_nImage(0),
      m_nDelay(0),
      m_nUser(0),
      m_nX(0),
      m_nY(0),
      m_wSpare(0),
      m_nNumSounds(0),
      m_ppSounds(nullptr) {}

CAniCmd::~CAniCmd() { Term(); }

void CAniCmd::Term() {
  m_nState = 0xFFFF;
  delete[] m_ppSounds;
  m_ppSounds = nullptr;
  m_nNumSounds = 0;
}

DWORD CAniCmd::Init(CSoundMgr* pSoundMgr, const BYTE* pData, DWORD nSize) {
  Term();
  // s_strlen is static and shared by all commands, so it is reset here; otherwise a command
  // without sounds would carry the previous list's length.
  s_strlen = 0;
  if (!pData || nSize < ANICMD_SIZE) return 0;
  m_wFlags = ReadLE16(pData);
  int* const aFields[] = {&m_nAction, &m_nState, &m_nCoord, &m_nImage, &m_nDelay, &m_nUser, &m_nX, &m_nY};
  // Each field is sign-extended, so 0xFFFF reads as -1.
  for (int i = 0; i < 8; i++) *aFields[i] = int16_t(ReadLE16(pData + 2 + 2 * i));
  m_wSpare = ReadLE16(pData + 18);
  if (m_wFlags & ANICMD_SOUNDS) {
    const char* pList = reinterpret_cast<const char*>(pData + ANICMD_SIZE);
    // The search covers only the bytes after the fixed part. A list with no nul inside the data
    // makes Init fail.
    const void* pNul = memchr(pList, 0, nSize - ANICMD_SIZE);
    if (!pNul) return 0;
    const DWORD nLength = DWORD(static_cast<const char*>(pNul) - pList);
    ReadSounds(pSoundMgr, pList, nLength);
    // The stored length counts the list's terminating nul.
    s_strlen = nLength + 1;
  }
  return GetSizeOf();
}

void CAniCmd::ReadSounds(CSoundMgr* pSoundMgr, const char* pList, DWORD nLength) {
  std::vector<std::string> names;
  std::string sName;
  for (DWORD i = 0; i <= nLength; i++) {
    // Any byte below 34 separates names, and the signed cast makes bytes of 128 and above
    // separators too. Runs of separators yield no empty names, so "a  b" gives two names.
    if (i == nLength || static_cast<signed char>(pList[i]) < 34) {
      if (!sName.empty()) names.push_back(sName);
      sName.clear();
    } else {
      sName += pList[i];
    }
  }
  if (names.empty()) return;
  m_ppSounds = new CSound*[names.size()];
  m_nNumSounds = int(names.size());
  for (int i = 0; i < m_nNumSounds; i++) {
    const std::string& s = names[size_t(i)];
    // Names that are too long or not found leave a null slot that still counts, so GetSound may
    // return null and nothing is played.
    m_ppSounds[i] =
        int(s.size()) <= ANICMD_MAXSOUNDNAME && s_pfnFindSound ? s_pfnFindSound(pSoundMgr, s.c_str()) : nullptr;
  }
}

int CAniCmd::GetEstimatedTime() const {
  // A non-positive delay counts as 22.
  if (m_nDelay <= 0) return 22;
  // A frame delay counts 22 for each frame, so 3 frames give 66.
  return IsFrameDelay() ? m_nDelay * 22 : m_nDelay;
}

int CAniCmd::GetRandomNumber() {
  if (!s_bSeeded) {
    s_lHold = timeGetTime();
    s_bSeeded = 1;
  }
  // The next value is bits 16 to 30 of the state, in the range 0 to 32767.
  s_lHold = s_lHold * 214013u + 2531011u;
  return int((s_lHold >> 16) & 0x7FFF);
}

void CAniCmd::SetRandomSeed(DWORD dwSeed) {
  s_lHold = dwSeed;
  s_bSeeded = 1;
}

CSound* CAniCmd::GetSound() const {
  if (m_nNumSounds <= 0) return nullptr;
  // For example, with 3 sounds a draw of 32767 picks slot 32767 % 3 = 1.
  return m_ppSounds[GetRandomNumber() % m_nNumSounds];
}

void CAniCmd::PlaySound() const {
  CSound* pSound = GetSound();
  if (pSound && s_pfnPlaySound) s_pfnPlaySound(pSound, 0, 0);
}

void CAniCmd::PlayDirectionalSound(int x) const {
  CSound* pSound = GetSound();
  if (pSound && s_pfnPlaySound) s_pfnPlaySound(pSound, 1, x);
}
