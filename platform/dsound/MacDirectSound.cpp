/*
 * Serves the DirectSound-style device and buffer calls from the host mixer in HostAudio.
 * CreateSoundBuffer allocates a zeroed, shared sample block of the requested size, fills a
 * SoundHeader from the wave format and opens one mixer voice for it. Callers write samples
 * straight into that block through Lock, while Play, Stop, status and position calls go to the
 * voice. Volume and pan are stored as levels and turned into a left and right level only when
 * SendLevels runs, which SetVolume and Play do. Release tears down the voice, drops its reference
 * to the block and deletes the object.
 */
#include "platform/dsound/MacDirectSound.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

struct RateEntry {
  DWORD nSamplesPerSec;
  DWORD nHeaderRate;
};

// Sample rates with their 16.16 header values; 11127 and 22254 are the old
// native rates and keep their exact fractions.
const RateEntry s_rates[] = {
    {8000, 0x1F400000},  {11025, 0x2B110000}, {11127, 0x2B7745D1}, {16000, 0x3E800000},
    {22050, 0x56220000}, {22254, 0x56EE8BA3}, {44100, 0xAC440000}, {48000, 0xBB800000},
};

// Volume and pan to levels 0..256: linear in hundredths of a decibel, the
// input clamped first so that nothing out of range wraps to full volume.
int VolumeToLevel(LONG nVolume) {
  const LONG v = std::clamp<LONG>(nVolume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  // The result rises linearly with v: -10000 gives 0, -5000 gives (-1280000 + 2560000) / 10000 =
  // 128, and 0 gives 256.
  return static_cast<int>((v * 256 + 2560000) / 10000) & 0x1FF;
}

int PanToLevel(LONG nPan) {
  if (nPan == 0) return 128;
  const LONG p = std::clamp<LONG>(nPan, DSBPAN_LEFT, DSBPAN_RIGHT);
  // -10000 gives 0, 5000 gives (1280000 + 2560000) / 20000 = 192, and 10000 gives 256.
  return static_cast<int>((p * 256 + 2560000) / 20000) & 0x1FF;
}

}  // namespace

// ---------------------------------------------------------------- buffer

macDirectSoundBuffer::macDirectSoundBuffer()
    : m_nVoice(0),
      m_nBufferBytes(0),
      m_nVolume(0),
      m_nLevel(256),
      m_nPanLevel(128),
      m_bLooping(false),
      m_bSharedData(false),
      m_dwCreateFlags(0),
      m_bRequestedFormat(false) {
  // Both formats start zeroed, so GetFormat on a buffer created without a format returns zeros
  // apart from what CreateSoundBuffer fills in.
  std::memset(&m_Format, 0, sizeof(m_Format));
  std::memset(&m_RequestedFormat, 0, sizeof(m_RequestedFormat));
}

macDirectSoundBuffer::~macDirectSoundBuffer() {
  // Release sets m_nVoice to 0 before deleting the object, so this destroys a voice only when
  // Release has not already done so.
  if (m_nVoice) HostAudio_DestroyVoice(m_nVoice);
}

bool macDirectSoundBuffer::OpenVoice() {
  m_nVoice = HostAudio_CreateVoice(m_Header.block, m_Format.nChannels, m_Header.nSampleSize,
                                   m_Header.nSamplesPerSec);
  return m_nVoice != 0;
}

DWORD macDirectSoundBuffer::GetLevelWord() const {
  // Each side is the volume level scaled by the pan: the centre leaves both
  // at the volume level, full left or right silences the other side.
  const int nLeft = m_nLevel * std::min(256 - m_nPanLevel, 128) / 128;
  // With a pan level of 192, left is level × 64 / 128 (half the level) and right is the full
  // level; with a pan level of 0, left is full and right is 0.
  const int nRight = m_nLevel * std::min(m_nPanLevel, 128) / 128;
  return static_cast<DWORD>(std::max(nLeft, 0)) | (static_cast<DWORD>(std::max(nRight, 0)) << 16);
}

void macDirectSoundBuffer::SendLevels() {
  const DWORD nWord = GetLevelWord();
  // The host mixer clamps each side to 0..512, where 256 leaves the samples unchanged.
  HostAudio_SetLevels(m_nVoice, static_cast<int>(LOWORD(nWord)), static_cast<int>(HIWORD(nWord)));
}

HRESULT macDirectSoundBuffer::GetCaps(LPDSBCAPS pCaps) {
  if (!pCaps) return DSERR_INVALIDPARAM;
  pCaps->dwSize = sizeof(DSBCAPS);
  // The reported flags contain no frequency control.
  pCaps->dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
  pCaps->dwBufferBytes = m_nBufferBytes;
  pCaps->dwUnlockTransferRate = 0;
  pCaps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetFormat(LPWAVEFORMATEX pFormat, DWORD, LPDWORD pnWritten) {
  if (pFormat) std::memcpy(pFormat, &m_Format, sizeof(WAVEFORMATEX));
  if (pnWritten) *pnWritten = sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetVolume(LPLONG pnVolume) {
  if (!pnVolume) return DSERR_INVALIDPARAM;
  *pnVolume = m_nVolume;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetPan(LPLONG pnPan) {
  if (!pnPan) return DSERR_INVALIDPARAM;
  *pnPan = static_cast<LONG>(m_nPanLevel * 20000 / 256.0 - 10000);
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetFrequency(LPDWORD pnFrequency) {
  // Gives the 16.16 header value (for 22050 Hz that is 0x56220000), not the rate in hertz, and it
  // fails for any rate missing from the table.
  if (m_Header.nHeaderRate == 0) return DSERR_INVALIDPARAM;
  if (pnFrequency) *pnFrequency = m_Header.nHeaderRate;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetStatus(LPDWORD pnStatus) {
  if (!pnStatus) return DSERR_INVALIDPARAM;
  DWORD nStatus = 0;
  // Playing comes from the mixer, so a one-shot buffer that has reached its end reports stopped.
  // The looping bit repeats what the last successful Play asked for.
  if (HostAudio_IsPlaying(m_nVoice)) {
    nStatus = DSBSTATUS_PLAYING;
    if (m_bLooping) nStatus |= DSBSTATUS_LOOPING;
  }
  *pnStatus = nStatus;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::GetCurrentPosition(LPDWORD pnPlay, LPDWORD pnWrite) {
  // The byte offset of the frame the mixer reads next; everything before it
  // has been mixed, so the write position is the same.
  uint32_t nFrame = 0;
  if (!HostAudio_GetPosition(m_nVoice, &nFrame)) return DSERR_INVALIDPARAM;
  // For example, stereo 16-bit data has 4-byte frames, so mixer frame 1000 is byte 4000. The mixer
  // reports frame 0 for a stopped voice.
  const DWORD nFrameBytes =
      static_cast<DWORD>(m_Format.nChannels) * (m_Header.nSampleSize == 8 ? 1u : 2u);
  const DWORD nPosition = nFrame * nFrameBytes;
  if (pnPlay) *pnPlay = nPosition;
  if (pnWrite) *pnWrite = nPosition;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::SetCurrentPosition(DWORD nPosition) {
  // Only a rewind of a playing buffer is honoured; it keeps its looping.
  if (nPosition == 0) HostAudio_Rewind(m_nVoice);
  return DS_OK;
}

HRESULT macDirectSoundBuffer::Lock(DWORD nOffset, DWORD nBytes, LPVOID* ppFirst, LPDWORD pnFirst,
                                   LPVOID* ppSecond, LPDWORD pnSecond, DWORD) {
  uint8_t* pFirst = nullptr;
  uint8_t* pSecond = nullptr;
  DWORD nFirst = 0;
  DWORD nSecond = 0;
  // Without a block or with a zero size, both pointers are null and both counts 0, yet the call
  // still returns DS_OK.
  if (m_Header.block && m_nBufferBytes > 0) {
    uint8_t* pBlock = m_Header.block->data();
    if (nOffset < m_nBufferBytes) {
      pFirst = pBlock + nOffset;
      if (nBytes < m_nBufferBytes - nOffset) {
        nFirst = nBytes;
      } else {
        // The lock wraps at the end of the block. With a 1000-byte buffer, offset 800 and 500
        // bytes, the first part is 200 bytes at offset 800 and the second is 300 bytes at the
        // start.
        nFirst = m_nBufferBytes - nOffset;
        pSecond = pBlock;
        // The wrapped part never reaches past the block.
        nSecond = std::min(nBytes - nFirst, m_nBufferBytes);
      }
    } else {
      // For an offset at or past the end, the first part is empty and points at the last byte, and
      // every byte goes to the second part at the start of the block.
      pFirst = pBlock + m_nBufferBytes - 1;
      pSecond = pBlock;
      nSecond = std::min(nBytes, m_nBufferBytes);
    }
  }
  if (ppFirst) *ppFirst = pFirst;
  if (pnFirst) *pnFirst = nFirst;
  if (ppSecond) *ppSecond = pSecond;
  if (pnSecond) *pnSecond = nSecond;
  return DS_OK;
}

// Lock hands out pointers into the block itself, so written data needs nothing further here.
HRESULT macDirectSoundBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) { return DS_OK; }

HRESULT macDirectSoundBuffer::Play(DWORD, DWORD, DWORD nFlags) {
  if (!m_nVoice) return DSERR_INVALIDPARAM;
  // A voice that is already playing is not restarted; the call reports a failure instead.
  if (HostAudio_IsPlaying(m_nVoice)) return DSERR_GENERIC;
  const bool bLoop = (nFlags & DSBPLAY_LOOPING) != 0;
  // The levels go to the mixer before playback starts, so the first mixed frames already carry the
  // current volume and pan.
  SendLevels();
  if (!HostAudio_Play(m_nVoice, bLoop)) return DSERR_GENERIC;
  // The looping flag that GetStatus reports is updated only when the mixer accepted the play.
  m_bLooping = bLoop;
  return DS_OK;
}

HRESULT macDirectSoundBuffer::Stop() {
  if (!m_nVoice) return DSERR_INVALIDPARAM;
  HostAudio_Stop(m_nVoice);
  return DS_OK;
}

HRESULT macDirectSoundBuffer::SetVolume(LONG nVolume) {
  // The stored value is clamped, so GetVolume always returns something within the volume range.
  m_nVolume = std::clamp<LONG>(nVolume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  m_nLevel = VolumeToLevel(m_nVolume);
  SendLevels();
  return DS_OK;
}

HRESULT macDirectSoundBuffer::SetPan(LONG nPan) {
  // Heard from the next SetVolume or Play.
  m_nPanLevel = PanToLevel(nPan);
  return DS_OK;
}

// The rate the voice plays at is fixed when the voice is opened.
HRESULT macDirectSoundBuffer::SetFrequency(DWORD) { return DS_OK; }

HRESULT macDirectSoundBuffer::SetFormat(LPCWAVEFORMATEX pFormat) {
  if (pFormat) {
    // The format is only recorded for GetRequestedFormat; the voice keeps playing the format it
    // was created with.
    std::memcpy(&m_RequestedFormat, pFormat, sizeof(WAVEFORMATEX));
    m_bRequestedFormat = true;
  }
  return DS_OK;
}

HRESULT macDirectSoundBuffer::Restore() { return DS_OK; }

HRESULT macDirectSoundBuffer::Release() {
  if (m_nVoice) {
    Stop();
    HostAudio_DestroyVoice(m_nVoice);
    m_nVoice = 0;
  }
  // The block is shared with duplicates and the mixer; the last holder frees it.
  m_Header.block.reset();
  delete this;
  return DS_OK;
}

// ---------------------------------------------------------------- device

MACDIRECTSOUND::MACDIRECTSOUND() { HostAudio_Open(); }

MACDIRECTSOUND::~MACDIRECTSOUND() { HostAudio_Close(); }

DWORD MACDIRECTSOUND::HeaderRateFor(DWORD nSamplesPerSec) {
  // Only an exact match in the table counts; any other rate gives 0.
  for (const RateEntry& entry : s_rates) {
    if (entry.nSamplesPerSec == nSamplesPerSec) return entry.nHeaderRate;
  }
  return 0;
}

HRESULT MACDIRECTSOUND::CreateSoundBuffer(LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* ppBuffer,
                                          LPVOID) {
  if (!pDesc || !ppBuffer) return DSERR_INVALIDPARAM;
  *ppBuffer = nullptr;
  // Without an audio device no channel opens (-108): a buffer that nothing
  // plays would report "playing" for ever.
  if (!HostAudio_IsDeviceOpen()) return DSERR_OUTOFMEMORY;
  macDirectSoundBuffer* pBuffer = new (std::nothrow) macDirectSoundBuffer;
  if (!pBuffer) return DSERR_OUTOFMEMORY;
  pBuffer->m_nBufferBytes = pDesc->dwBufferBytes;
  pBuffer->m_dwCreateFlags = pDesc->dwFlags;
  // Without a wave format, m_Format stays zeroed.
  if (pDesc->lpwfxFormat) std::memcpy(&pBuffer->m_Format, pDesc->lpwfxFormat, sizeof(WAVEFORMATEX));
  try {
    // The vector's bytes start at zero, so an unwritten buffer plays silence. An allocation
    // failure frees the half-built buffer.
    pBuffer->m_Header.block = std::make_shared<std::vector<uint8_t>>(pDesc->dwBufferBytes);
  } catch (const std::bad_alloc&) {
    delete pBuffer;
    return DSERR_OUTOFMEMORY;
  }
  macDirectSoundBuffer::SoundHeader& header = pBuffer->m_Header;
  WAVEFORMATEX& format = pBuffer->m_Format;
  // These are copied before the channel count is defaulted below, so a zero count stays zero in
  // the header.
  header.nChannels = format.nChannels;
  header.nSamplesPerSec = format.nSamplesPerSec;
  header.nHeaderRate = HeaderRateFor(format.nSamplesPerSec);
  header.nLoopStart = 0;
  header.nLoopEnd = pDesc->dwBufferBytes;
  // A zero channel count becomes mono, which also keeps the frame-count division below from
  // dividing by zero.
  if (format.nChannels == 0) format.nChannels = 1;
  // 8-bit data plays as 8-bit: frames are counted at the format's own size.
  header.nSampleSize = pDesc->lpwfxFormat ? format.wBitsPerSample : 16;
  const DWORD nSampleBytes = header.nSampleSize == 8 ? 1 : 2;
  // For example, 44100 bytes of stereo 16-bit data gives 44100 / (2 × 2) = 11025 frames.
  header.nFrameCount = static_cast<DWORD>(static_cast<uint64_t>(pDesc->dwBufferBytes) /
                                          (static_cast<uint64_t>(format.nChannels) * nSampleBytes));
  // The voice is not yet open at this point, so deleting the buffer destroys no voice.
  if (!pBuffer->OpenVoice()) {
    delete pBuffer;
    return DSERR_OUTOFMEMORY;
  }
  *ppBuffer = pBuffer;
  return DS_OK;
}

HRESULT MACDIRECTSOUND::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pSource,
                                             LPDIRECTSOUNDBUFFER* ppDuplicate) {
  if (!pSource || !ppDuplicate) return DSERR_INVALIDPARAM;
  *ppDuplicate = nullptr;
  if (!HostAudio_IsDeviceOpen()) return DSERR_OUTOFMEMORY;
  macDirectSoundBuffer* pBuffer = new (std::nothrow) macDirectSoundBuffer;
  if (!pBuffer) return DSERR_OUTOFMEMORY;
  pBuffer->m_Format = pSource->m_Format;
  // Copying the header shares the source's block through its shared pointer. The duplicate gets
  // its own voice, position and levels, starting at full volume and centre pan.
  pBuffer->m_Header = pSource->m_Header;
  pBuffer->m_bSharedData = true;
  // m_nBufferBytes is not copied and stays 0, so Lock on a duplicate returns no pointers and its
  // GetCaps reports 0 bytes.
  pBuffer->m_dwCreateFlags = pSource->m_dwCreateFlags;
  if (!pBuffer->OpenVoice()) {
    delete pBuffer;
    return DSERR_OUTOFMEMORY;
  }
  *ppDuplicate = pBuffer;
  return DS_OK;
}

HRESULT MACDIRECTSOUND::GetCaps(LPDSCAPS pCaps) {
  if (!pCaps) return DSERR_INVALIDPARAM;
  // The record is zeroed first, so every count and memory field not set below reads 0.
  std::memset(pCaps, 0, sizeof(DSCAPS));
  pCaps->dwFlags = DSCAPS_EMULDRIVER | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                   DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
  pCaps->dwMinSecondarySampleRate = 8000;
  pCaps->dwMaxSecondarySampleRate = 44100;
  pCaps->dwPrimaryBuffers = 1;
  return DS_OK;
}

HRESULT MACDIRECTSOUND::SetCooperativeLevel(HWND, DWORD) { return DS_OK; }

HRESULT MACDIRECTSOUND::Compact() { return DS_OK; }

HRESULT MACDIRECTSOUND::Initialize(LPVOID) { return DS_OK; }

HRESULT MACDIRECTSOUND::GetSpeakerConfig(LPDWORD) { return DSERR_UNSUPPORTED; }

HRESULT MACDIRECTSOUND::SetSpeakerConfig(DWORD) { return DSERR_UNSUPPORTED; }

HRESULT MACDIRECTSOUND::Release() {
  // The destructor closes this object's hold on the host audio device. Buffers created from it are
  // not released here.
  delete this;
  return DS_OK;
}
