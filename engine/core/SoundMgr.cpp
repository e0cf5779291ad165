/*
 * Keeps the engine's sounds in a name-keyed map of CSound pointers that the manager owns. Every
 * loading add makes a sound with NewSound and loads it; Keep then either files it under its name
 * or deletes it. Init must run first: it takes the device or, when allowed, enters silent mode.
 * Queries, removals and type-flag operations walk the map through ForEach, so they see sounds in
 * the map's own order, not the order they were added. Decoders live in a packed slot array ended
 * by the first null, and are matched to items by archive type code.
 */
#include "engine/core/SoundMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/world/WorldMgr.h"

namespace {

// Archive type code of WAVE items; items of this type load directly, while all others load only
// through a decoder with the same code.
const DWORD kTypeWAV = 0x574156;

// Compares only the prefix's length, so an empty prefix matches every name.
bool BeginsWith(const char* pName, const char* pPrefix) {
  return std::strncmp(pName, pPrefix, std::strlen(pPrefix)) == 0;
}

// prefix + separator + name, or the name alone without a prefix.
std::string ComposeName(const std::string& sPrefix, const char* pSeparator, const char* pName) {
  if (sPrefix.empty()) return pName;
  return sPrefix + pSeparator + pName;
}

// Names longer than MAX_NAME_LENGTH are reported on stderr, showing at most their first 40
// characters, and skipped rather than truncated.
bool NameFits(const std::string& sName) {
  if (sName.size() <= CSoundMgr::MAX_NAME_LENGTH) return true;
  std::fprintf(stderr, "sound: skipped \"%.40s...\": the name is longer than %d characters\n", sName.c_str(),
               static_cast<int>(CSoundMgr::MAX_NAME_LENGTH));
  return false;
}

}  // namespace

CSoundMgr::CSoundMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_Sounds(10), m_pDevice(nullptr), m_bNoDevice(0), m_nNoReplayTime(0) {
  // Empty slots end every decoder loop, so all of them start null.
  for (CSoundDecoderBase*& p : m_apDecoders) p = nullptr;
}

CSoundMgr::~CSoundMgr() { CSoundMgr::Term(); }

BOOL CSoundMgr::Init(int bAllowNoDevice) {
  if (!m_pTrov) return 0;
  CDirectSoundMgrStreamRez* pDevice = m_pTrov->GetDirectSoundMgrStreamRez();
  // With bAllowNoDevice set, an existing but invalid device is still taken; only a missing device
  // puts the manager in silent mode.
  if (!bAllowNoDevice && (!pDevice || !pDevice->IsValid())) return 0;
  m_bNoDevice = pDevice == nullptr;
  m_pDevice = pDevice;
  // Each Init resets the shared master volume, which affects every sound.
  CSound::s_nMasterVolume = 100;
  return 1;
}

void CSoundMgr::Term() {
  // Sounds go first so that each one's Term still finds the device initialized and destroys its
  // buffer through it; after the device's Term they would only drop their pointers.
  RemoveAllSounds();
  if (m_pDevice) m_pDevice->Term();
  m_pDevice = nullptr;
}

template <class F>
void CSoundMgr::ForEach(F f) const {
  // Each step copies the key into a CString. The callback must not add or remove map entries
  // during the walk, which is why RemoveSounds collects names first.
  POSITION pos = m_Sounds.GetStartPosition();
  while (pos) {
    CString sName;
    void* pValue = nullptr;
    m_Sounds.GetNextAssoc(pos, sName, pValue);
    if (!f(static_cast<const char*>(sName), static_cast<CSound*>(pValue))) return;
  }
}

// ---------------------------------------------------------------- adding

void CSoundMgr::AddSound(CSound* pSound, const char* pName) {
  if (!pSound || !pName) return;
  // SetAt overwrites the pointer under an existing name without deleting the old sound, so that
  // sound is left to the caller.
  m_Sounds.SetAt(pName, pSound);
  // Each added sound takes the manager's no-replay time.
  pSound->SetNoReplayTime(static_cast<DWORD>(m_nNoReplayTime));
}

CSound* CSoundMgr::Keep(CSound* pSound, BOOL bLoaded, const char* pName) {
  // A sound that failed to load is deleted here, so no caller ever holds a CSound from a failed
  // add.
  if (!bLoaded) {
    delete pSound;
    return nullptr;
  }
  AddSound(pSound, pName);
  return pSound;
}

CSound* CSoundMgr::AddSound(const char* pName, CRezItm* pItem) {
  // The four loading adds differ only in which CSound::Init they call; all return null in silent
  // mode or without a name.
  if (m_bNoDevice || !pName) return nullptr;
  // The ID is the count held at creation: the fourth sound added to an empty manager gets ID 3.
  CSound* pSound = NewSound();
  return Keep(pSound, pSound->Init(pItem), pName);
}

CSound* CSoundMgr::AddSound(const char* pName, const char* pPath) {
  if (m_bNoDevice || !pName) return nullptr;
  CSound* pSound = NewSound();
  return Keep(pSound, pSound->Init(pPath), pName);
}

CSound* CSoundMgr::AddSound(const char* pName, const WAVEFORMATEX* pFormat, DWORD nSize, DWORD dwFlags) {
  if (m_bNoDevice || !pName) return nullptr;
  CSound* pSound = NewSound();
  return Keep(pSound, pSound->Init(pFormat, nSize, dwFlags), pName);
}

CSound* CSoundMgr::AddSound(const char* pName, CRezItm* pItem, CSoundDecoderBase* pDecoder) {
  if (m_bNoDevice || !pName) return nullptr;
  CSound* pSound = NewSound();
  return Keep(pSound, pSound->Init(pItem, pDecoder), pName);
}

CSound* CSoundMgr::AddSound(CRezItm* pItem) {
  if (!pItem || m_bNoDevice) return nullptr;
  // Stored under the item's own name.
  return AddSound(pItem->GetName(), pItem);
}

CSound* CSoundMgr::AddSoundTryDecoders(const char* pName, CRezItm* pItem) {
  if (!pItem || m_bNoDevice || !pName) return nullptr;
  CSound* pSound = NewSound();
  BOOL bLoaded = 0;
  // WAVE items never consult the decoders. Other types take the first decoder with a matching
  // code; with no match, Keep deletes the empty sound.
  if (pItem->GetType() == kTypeWAV) {
    bLoaded = pSound->Init(pItem);
  } else {
    for (CSoundDecoderBase* pDecoder : m_apDecoders) {
      // AddSoundFormat fills slots in order, so the first empty slot ends the list.
      if (!pDecoder) break;
      if (pDecoder->GetType() == pItem->GetType()) {
        bLoaded = pSound->Init(pItem, pDecoder);
        break;
      }
    }
  }
  return Keep(pSound, bLoaded, pName);
}

int CSoundMgr::AddSounds(CRezDir* pDir, const char* pPrefix, const char* pSeparator) {
  if (m_bNoDevice || !pDir) return 0;
  // Names are built top-down: prefix "sfx", separator "/", folder "guns" and item "shot" give
  // "sfx/guns/shot". With no prefix, a top-level item keeps its bare name.
  const std::string sPrefix = pPrefix ? pPrefix : "";
  if (!pSeparator) pSeparator = "";
  int nCount = 0;
  // Sub-folders load before this folder's items, so on a name clash the sound from below is the
  // one kept.
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    const std::string sSubPrefix = ComposeName(sPrefix, pSeparator, pSub->GetDirName());
    // Every name below would be longer still.
    if (!NameFits(sSubPrefix)) continue;
    nCount += AddSounds(pSub, sSubPrefix.c_str(), pSeparator);
  }
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      const std::string sName = ComposeName(sPrefix, pSeparator, pItem->GetName());
      if (!NameFits(sName)) continue;
      const char* pName = sName.c_str();
      // Each successful load reports progress to the engine and counts once. An existing name is
      // left alone, which is how the first sound of a name stays.
      if (pItem->GetType() == kTypeWAV && !ExistSound(pName) && AddSound(pName, pItem)) {
        if (m_pTrov) m_pTrov->UpdateLoadProgressFunc();
        nCount++;
      }
      // An item of the WAVE code that also matches a decoder is loaded only once, because
      // ExistSound now finds its name.
      for (CSoundDecoderBase* pDecoder : m_apDecoders) {
        if (!pDecoder) break;
        if (pDecoder->GetType() != pItem->GetType()) continue;
        if (!ExistSound(pName) && AddSound(pName, pItem, pDecoder)) {
          if (m_pTrov) m_pTrov->UpdateLoadProgressFunc();
          nCount++;
        }
      }
    }
  }
  return nCount;
}

BOOL CSoundMgr::AddSoundFormat(CSoundDecoderBase* pDecoder) {
  if (!pDecoder) return 0;
  for (int i = 0; i < MAX_DECODERS; i++) {
    // Takes the first empty slot: with three decoders registered, the fourth goes to slot 3. The
    // same decoder registered twice fills two slots.
    if (m_apDecoders[i]) continue;
    m_apDecoders[i] = pDecoder;
    // Keeps a null right behind the last decoder so the list stays terminated.
    if (i + 1 < MAX_DECODERS) m_apDecoders[i + 1] = nullptr;
    return 1;
  }
  return 0;
}

CSoundDecoderBase* CSoundMgr::GetSoundFormat(int nSlot) const {
  // Slots out of range give null, as do empty ones.
  return nSlot >= 0 && nSlot < MAX_DECODERS ? m_apDecoders[nSlot] : nullptr;
}

// ---------------------------------------------------------------- queries

CSound* CSoundMgr::GetSound(const char* pName) const {
  void* pValue = nullptr;
  // A null name counts as not found and is never passed to the map.
  if (!pName || !m_Sounds.Lookup(pName, pValue)) return nullptr;
  return static_cast<CSound*>(pValue);
}

CString CSoundMgr::GetSoundName(CSound* pSound) const {
  CString sFound;
  // Linear walk comparing pointers; a sound stored under two names gives whichever name the walk
  // meets first.
  ForEach([&](const char* pName, CSound* p) {
    if (p != pSound) return true;
    sFound = pName;
    return false;
  });
  return sFound;
}

CSound* CSoundMgr::GetFirstSound() const {
  if (m_bNoDevice) return nullptr;
  CSound* pFirst = nullptr;
  // The first sound in map order; GetNextSound continues from it.
  ForEach([&](const char*, CSound* p) {
    pFirst = p;
    return false;
  });
  return pFirst;
}

CSound* CSoundMgr::GetNextSound(CSound* pSound) const {
  if (m_bNoDevice) return nullptr;
  CSound* pNext = nullptr;
  bool bFound = false;
  // Each call walks from the start until it passes pSound, so visiting n sounds this way takes
  // about n²/2 steps. The last sound, or one not stored, gives null.
  ForEach([&](const char*, CSound* p) {
    if (bFound) {
      pNext = p;
      return false;
    }
    bFound = p == pSound;
    return true;
  });
  return pNext;
}

BOOL CSoundMgr::ExistPrefix(const char* pPrefix) const {
  // With a null or empty prefix the answer is true as soon as any sound exists.
  if (!pPrefix) pPrefix = "";
  bool bFound = false;
  ForEach([&](const char* pName, CSound*) {
    bFound = BeginsWith(pName, pPrefix);
    return !bFound;
  });
  return bFound;
}

DWORD CSoundMgr::GetSoundMemory(const char* pPrefix) const {
  // Sums the buffer sizes of matching sounds, and a null or empty prefix counts them all. Unlike
  // ExistPrefix, it gives 0 in silent mode.
  if (m_bNoDevice) return 0;
  if (!pPrefix) pPrefix = "";
  DWORD nBytes = 0;
  ForEach([&](const char* pName, CSound* p) {
    if (BeginsWith(pName, pPrefix)) nBytes += p->GetBufferSize();
    return true;
  });
  return nBytes;
}

// ---------------------------------------------------------------- removing

BOOL CSoundMgr::RemoveSound(const char* pName) {
  CSound* pSound = GetSound(pName);
  if (!pSound) return 0;
  // The entry is removed before the sound is deleted; the sound's destructor releases its buffer.
  m_Sounds.RemoveKey(pName);
  delete pSound;
  return 1;
}

void CSoundMgr::RemoveSound(CSound* pSound) {
  if (!pSound) return;
  bool bFound = false;
  CString sName;
  // The name is found by pointer because the map is keyed by name; a sound that is not stored is
  // neither removed nor deleted.
  ForEach([&](const char* pName, CSound* p) {
    if (p != pSound) return true;
    bFound = true;
    sName = pName;
    return false;
  });
  if (!bFound) return;
  m_Sounds.RemoveKey(sName);
  delete pSound;
}

int CSoundMgr::RemoveSounds(const char* pPrefix, const char* pSeparator) {
  // Prefix and separator are joined before matching: "sfx" and "/" remove "sfx/boom" but not
  // "sfxboom". With both null, every sound goes.
  const std::string sStart = std::string(pPrefix ? pPrefix : "") + (pSeparator ? pSeparator : "");
  // Names are collected first and removed after the walk, because removing entries during it would
  // break the walk's position.
  std::vector<std::string> names;
  ForEach([&](const char* pName, CSound*) {
    if (BeginsWith(pName, sStart.c_str())) names.push_back(pName);
    return true;
  });
  for (const std::string& sName : names) RemoveSound(sName.c_str());
  return static_cast<int>(names.size());
}

void CSoundMgr::RemoveAllSounds() {
  // Deleting the sounds leaves the map entries in place during the walk; the map is then emptied
  // in one step.
  ForEach([](const char*, CSound* p) {
    delete p;
    return true;
  });
  m_Sounds.RemoveAll();
}

// ---------------------------------------------------------------- type flags

BOOL CSoundMgr::SetTypeFlags(const char* pName, DWORD dwFlags) {
  CSound* pSound = GetSound(pName);
  if (!pSound) return 0;
  // Replaces the flags rather than adding to them.
  pSound->SetTypeFlags(dwFlags);
  return 1;
}

BOOL CSoundMgr::ForType(DWORD dwMask, bool bExcept, bool bStop, int nVolume) {
  // Refused when there is no device, the mask is 0, the device holds no buffers, or no sounds are
  // stored. Otherwise the result is 1 even if nothing matched.
  if (!m_pDevice || !dwMask || !m_pDevice->GetBufList().GetFirst() || m_Sounds.IsEmpty()) return 0;
  ForEach([&](const char*, CSound* p) {
    CDirectSoundBuffer* pBuffer = p->GetBuffer();
    // A sound is acted on when "has any mask bit" differs from bExcept: StopSoundsForType acts on
    // sounds with a mask bit, StopSoundsExceptType on those with none.
    if (!pBuffer || (p->IsTypeFlagsSet(dwMask) != 0) == bExcept) return true;
    // Every voice: the main buffer and its duplicates.
    for (CDirectSoundBufferInst* pInst = pBuffer->GetInstList().GetFirstInst(); pInst;
         pInst = CInstBufList::NextInst(pInst)) {
      if (bStop)
        pInst->Stop();
      else
        pInst->SetVolume(nVolume);
    }
    return true;
  });
  return 1;
}

BOOL CSoundMgr::StopSoundsForType(DWORD dwMask) { return ForType(dwMask, false, true, 0); }

BOOL CSoundMgr::StopSoundsExceptType(DWORD dwMask) { return ForType(dwMask, true, true, 0); }

BOOL CSoundMgr::SetVolumeForType(DWORD dwMask, int nVolume) { return ForType(dwMask, false, false, nVolume); }

// ---------------------------------------------------------------- playing

BOOL CSoundMgr::PlaySound(const char* pName) {
  // In silent mode the answer is 0 without a lookup; an unknown name also gives 0.
  CSound* pSound = m_bNoDevice ? nullptr : GetSound(pName);
  return pSound ? pSound->Play() : 0;
}

BOOL CSoundMgr::PlaySound(const char* pName, int nVolume, int nPan, int nFrequency, int bLoop) {
  CSound* pSound = m_bNoDevice ? nullptr : GetSound(pName);
  return pSound ? pSound->Play(nVolume, nPan, nFrequency, bLoop) : 0;
}

BOOL CSoundMgr::PlayDirectionalSound(const char* pName, int x, int nListenerX, int nRange, int nPanRange) {
  CSound* pSound = m_bNoDevice ? nullptr : GetSound(pName);
  return pSound ? pSound->PlayDirectional(x, nListenerX, nRange, nPanRange) : 0;
}

BOOL CSoundMgr::PlayDirectionalSound(const char* pName, int x, int nRange, int nPanRange) {
  CWorldMgr* pWorld = m_pTrov ? m_pTrov->GetWorldMgr() : nullptr;
  // Refused without a world, a main plane or a device, so the -1 listener passed below always
  // resolves to the main plane's x.
  if (!pWorld || !pWorld->GetMainPlane() || !m_pDevice) return 0;
  return PlayDirectionalSound(pName, x, -1, nRange, nPanRange);
}

void CSoundMgr::UpdateEffects() {
  // Does nothing until Init has taken a device.
  if (m_pDevice) m_pDevice->UpdateEffects(0xFFFFFFFFu);
}

void CSoundMgr::StopAll() {
  if (m_pDevice) m_pDevice->StopAll();
}

// ---------------------------------------------------------------- primary buffer

BOOL CSoundMgr::SetPrimaryBufferFormat(CSound* pSound, int bMakeStereo, int bLoop) {
  if (!pSound || !m_pDevice || !pSound->GetBuffer()) return 0;
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof(format));
  DWORD nWritten = 0;
  // The sound's own format is read back from its buffer, and the primary buffer is set to match
  // it.
  if (!pSound->GetBuffer()->GetFormat(&format, sizeof(format), &nWritten)) return 0;
  // Making mono stereo doubles channels, bytes per second and block size: 22050 Hz 16-bit mono
  // (block 2, 44100 B/s) becomes block 4 and 88200 B/s.
  if (bMakeStereo && format.nChannels == 1) {
    format.nChannels = 2;
    format.nAvgBytesPerSec *= 2;
    format.nBlockAlign = static_cast<WORD>(format.nBlockAlign * 2);
  }
  BOOL bOk = m_pDevice->SetPrimaryBufferFormat(&format);
  // A failed loop request turns the result to 0 even when the format was set.
  if (bLoop && !m_pDevice->LoopPrimaryBuffer()) bOk = 0;
  return bOk;
}

BOOL CSoundMgr::SetPrimaryBufferFormat(int bMakeStereo, int bLoop) {
  if (!m_pDevice) return 0;
  // Uses the first sound with a buffer in map order, which need not be the first one added.
  for (CSound* p = GetFirstSound(); p; p = GetNextSound(p)) {
    if (p->GetBuffer()) return SetPrimaryBufferFormat(p, bMakeStereo, bLoop);
  }
  return 0;
}

BOOL CSoundMgr::SetPrimaryBufferVolume(int nPercent) {
  if (!m_pDevice) return 0;
  // The device's own result is not passed on; the answer is 1 whenever a device exists.
  m_pDevice->SetPrimaryBufferVolume(nPercent);
  return 1;
}

int CSoundMgr::GetPrimaryBufferVolume() { return m_pDevice ? m_pDevice->GetPrimaryBufferVolume() : 0; }
