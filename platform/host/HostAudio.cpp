/*
 * Mixes every open voice in software into the stereo 16-bit stream of one SDL audio device. Voices
 * live in a map keyed by nonzero ids, and all shared state sits behind s_lock. The SDL callback on
 * the audio thread, or HostAudio_Pull on the caller's thread in pull mode, resamples each playing
 * voice with a 32.32 step and linear interpolation. It adds the scaled samples into a 32-bit
 * accumulator and clamps the sums to 16 bits. Open and Close are counted, and only the first Open
 * and the last Close touch the device.
 */
#include "platform/host/HostAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Voice {
  HostAudioBlock block;
  uint32_t nFrames = 0;    // whole frames in the block
  int nChannels = 1;       // 1 or 2 channels read from each frame
  int nFrameBytes = 0;     // bytes per frame in the block
  bool b8Bit = false;
  // Equals nSampleRate × 2^32 / HOSTAUDIO_RATE, so a source at the device rate steps by exactly 1
  // << 32.
  uint64_t nStep = 0;      // source frames per output frame, 32.32 fixed point
  uint64_t nPos = 0;       // play position, 32.32 fixed point
  bool bPlaying = false;
  bool bLoop = false;
  int nLeft = 256;
  int nRight = 256;
};

std::mutex s_lock;  // the audio lock: guards everything below
std::map<int, Voice> s_voices;
int s_nNextVoice = 1;
bool s_bPullMode = false;

SDL_AudioDeviceID s_device = 0;
int s_nOpenCount = 0;  // main thread only

// One sample of a frame as a signed 16-bit value.
inline int Sample(const Voice& v, const uint8_t* pData, uint32_t nFrame, int nChannel) {
  if (v.b8Bit) {
    // 8-bit data is unsigned with 128 as silence: 0 gives -32768 and 255 gives 127 × 256 = 32512.
    return (static_cast<int>(pData[static_cast<size_t>(nFrame) * v.nFrameBytes + nChannel]) - 128) * 256;
  }
  const uint8_t* p = pData + static_cast<size_t>(nFrame) * v.nFrameBytes + nChannel * 2;
  // 16-bit samples are assembled as little-endian, whatever the host order.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

inline int Interpolate(const Voice& v, const uint8_t* pData, uint32_t nFrame, uint32_t nNext,
                       uint32_t nFrac, int nChannel) {
  const int a = Sample(v, pData, nFrame, nChannel);
  const int b = Sample(v, pData, nNext, nChannel);
  // Adds (b - a) × nFrac / 2^32 to a, so nFrac = 0x80000000 lands halfway between the two samples.
  return a + static_cast<int>((static_cast<int64_t>(b - a) * nFrac) >> 32);
}

// Adds nFrames of the voice into the accumulator; stops it at its end.
void MixVoice(Voice& v, int32_t* pAcc, int nFrames) {
  if (!v.bPlaying) return;
  if (v.nFrames == 0 || v.nStep == 0 || !v.block) {
    v.bPlaying = false;
    return;
  }
  const uint8_t* pData = v.block->data();
  const uint64_t nEnd = static_cast<uint64_t>(v.nFrames) << 32;
  for (int i = 0; i < nFrames; ++i) {
    // At the end, a one-shot voice stops and goes back to 0. A looping voice wraps by the modulo,
    // which keeps the fractional overshoot.
    if (v.nPos >= nEnd) {
      if (!v.bLoop) {
        v.bPlaying = false;
        v.nPos = 0;
        return;
      }
      v.nPos %= nEnd;
    }
    const uint32_t nFrame = static_cast<uint32_t>(v.nPos >> 32);
    const uint32_t nFrac = static_cast<uint32_t>(v.nPos);
    uint32_t nNext = nFrame + 1;
    // On the last frame, interpolation runs toward the first frame when looping and toward the
    // frame itself otherwise.
    if (nNext >= v.nFrames) nNext = v.bLoop ? 0 : nFrame;
    const int l = Interpolate(v, pData, nFrame, nNext, nFrac, 0);
    const int r = v.nChannels > 1 ? Interpolate(v, pData, nFrame, nNext, nFrac, 1) : l;
    // A level of 256 leaves the sample unchanged and 512 doubles it.
    pAcc[2 * i] += (l * v.nLeft) >> 8;
    pAcc[2 * i + 1] += (r * v.nRight) >> 8;
    v.nPos += v.nStep;
  }
}

// Mixes every voice; the audio lock must be held.
void MixLocked(int16_t* pOut, int nFrames) {
  // Only used under the audio lock; the accumulator grows to the largest request and never
  // shrinks.
  static std::vector<int32_t> s_acc;  // kept between calls: no allocation per callback
  const size_t nValues = static_cast<size_t>(nFrames) * 2;
  if (s_acc.size() < nValues) s_acc.resize(nValues);
  std::fill(s_acc.begin(), s_acc.begin() + static_cast<std::ptrdiff_t>(nValues), 0);
  for (auto& entry : s_voices) MixVoice(entry.second, s_acc.data(), nFrames);
  for (size_t i = 0; i < nValues; ++i) {
    // The sums of several voices can leave the 16-bit range, so each is clamped.
    pOut[i] = static_cast<int16_t>(std::clamp<int32_t>(s_acc[i], -32768, 32767));
  }
}

void SDLCALL AudioCallback(void*, Uint8* pStream, int nLen) {
  const int nFrames = nLen / static_cast<int>(sizeof(int16_t) * HOSTAUDIO_CHANNELS);
  std::lock_guard<std::mutex> guard(s_lock);
  // In pull mode the device gets silence, so that voices are advanced only by HostAudio_Pull and
  // not also by this callback.
  if (s_bPullMode) {
    std::memset(pStream, 0, static_cast<size_t>(nLen));
    return;
  }
  MixLocked(reinterpret_cast<int16_t*>(pStream), nFrames);
}

Voice* FindLocked(int nVoice) {
  auto it = s_voices.find(nVoice);
  return it == s_voices.end() ? nullptr : &it->second;
}

}  // namespace

bool HostAudio_Open() {
  // The count rises even when opening fails, so every Open needs a matching Close. Later calls
  // only report whether the device is open.
  if (s_nOpenCount++ > 0) return s_device != 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sound: no audio (%s)\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = HOSTAUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = HOSTAUDIO_CHANNELS;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have;
  s_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s_device == 0) {
    std::fprintf(stderr, "sound: cannot open the audio device (%s)\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Unpausing starts the callbacks.
  SDL_PauseAudioDevice(s_device, 0);
  return true;
}

void HostAudio_Close() {
  if (s_nOpenCount <= 0 || --s_nOpenCount > 0) return;
  if (s_device != 0) {
    SDL_CloseAudioDevice(s_device);
    s_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool HostAudio_IsDeviceOpen() { return s_device != 0; }

int HostAudio_CreateVoice(const HostAudioBlock& block, int nChannels, int nBitsPerSample,
                          uint32_t nSampleRate) {
  Voice v;
  v.block = block;
  // Only the first two channels of a frame are mixed, but nStored keeps the full frame stride.
  v.nChannels = nChannels >= 2 ? 2 : 1;
  const int nStored = nChannels < 1 ? 1 : nChannels;
  // For an unsupported depth, a zero rate or no block, nFrames and nStep stay 0. The voice still
  // gets an id, but Play never sets it playing.
  if ((nBitsPerSample == 8 || nBitsPerSample == 16) && nSampleRate > 0 && block) {
    v.b8Bit = nBitsPerSample == 8;
    v.nFrameBytes = nStored * (nBitsPerSample / 8);
    v.nFrames = static_cast<uint32_t>(block->size() / static_cast<size_t>(v.nFrameBytes));
    v.nStep = (static_cast<uint64_t>(nSampleRate) << 32) / HOSTAUDIO_RATE;
  }
  std::lock_guard<std::mutex> guard(s_lock);
  const int nVoice = s_nNextVoice++;
  // Ids start at 1 and never become 0 or negative, so 0 can mean "no voice".
  if (s_nNextVoice <= 0) s_nNextVoice = 1;
  s_voices.emplace(nVoice, std::move(v));
  return nVoice;
}

void HostAudio_DestroyVoice(int nVoice) {
  // Declared before the guard, so it is destroyed after the guard unlocks; if this held the last
  // reference, the block is freed outside the lock.
  HostAudioBlock keep;  // freed outside the lock
  std::lock_guard<std::mutex> guard(s_lock);
  auto it = s_voices.find(nVoice);
  if (it == s_voices.end()) return;
  keep = std::move(it->second.block);
  s_voices.erase(it);
}

bool HostAudio_Play(int nVoice, bool bLoop) {
  std::lock_guard<std::mutex> guard(s_lock);
  Voice* v = FindLocked(nVoice);
  // Fails for an unknown id or a voice that is already playing.
  if (!v || v->bPlaying) return false;
  v->bLoop = bLoop;
  v->nPos = 0;
  // A voice with no frames or no step is accepted but does not start playing.
  v->bPlaying = v->nFrames > 0 && v->nStep > 0;
  return true;
}

void HostAudio_Stop(int nVoice) {
  std::lock_guard<std::mutex> guard(s_lock);
  if (Voice* v = FindLocked(nVoice)) {
    v->bPlaying = false;
    v->nPos = 0;
  }
}

bool HostAudio_Rewind(int nVoice) {
  std::lock_guard<std::mutex> guard(s_lock);
  Voice* v = FindLocked(nVoice);
  // Only a playing voice is rewound; playback carries on from frame 0 with its loop flag
  // unchanged.
  if (!v || !v->bPlaying) return false;
  v->nPos = 0;
  return true;
}

bool HostAudio_IsPlaying(int nVoice) {
  std::lock_guard<std::mutex> guard(s_lock);
  Voice* v = FindLocked(nVoice);
  return v && v->bPlaying;
}

bool HostAudio_GetPosition(int nVoice, uint32_t* pnFrame) {
  std::lock_guard<std::mutex> guard(s_lock);
  Voice* v = FindLocked(nVoice);
  if (!v) return false;
  uint32_t nFrame = 0;
  // The frame index is wrapped into the block and is 0 while the voice is stopped.
  if (v->bPlaying && v->nFrames > 0) nFrame = static_cast<uint32_t>((v->nPos >> 32) % v->nFrames);
  if (pnFrame) *pnFrame = nFrame;
  return true;
}

void HostAudio_SetLevels(int nVoice, int nLeft, int nRight) {
  std::lock_guard<std::mutex> guard(s_lock);
  if (Voice* v = FindLocked(nVoice)) {
    v->nLeft = std::clamp(nLeft, 0, 512);
    v->nRight = std::clamp(nRight, 0, 512);
  }
}

void HostAudio_SetPullMode(bool bPull) {
  std::lock_guard<std::mutex> guard(s_lock);
  // Switching modes under the lock means a callback already mixing finishes its pass before the
  // change takes hold.
  s_bPullMode = bPull;
}

void HostAudio_Pull(int16_t* pOut, int nFrames) {
  if (!pOut || nFrames <= 0) return;
  std::lock_guard<std::mutex> guard(s_lock);
  // Mixes on the caller's thread into pOut, which must hold nFrames × 2 interleaved samples.
  MixLocked(pOut, nFrames);
}
