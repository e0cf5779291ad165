// The sound output of the host: one SDL audio device (signed 16-bit stereo,
// 44100 Hz) fed by our own mixer from its callback.
//
// A voice plays one block of PCM samples (8-bit unsigned or 16-bit signed,
// mono or stereo, any rate, resampled linearly to the device rate) at a left
// and a right level (0..256, 256 = unity gain). Voices are named by a number;
// 0 names no voice. Every voice operation takes the audio lock, so the
// callback never sees a voice half changed.
//
// Tests switch on pull mode: the device callback then only writes silence
// and the test mixes frames itself with HostAudio_Pull.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

enum { HOSTAUDIO_RATE = 44100, HOSTAUDIO_CHANNELS = 2 };

// The sample block of a voice, shared by every voice that plays it.
typedef std::shared_ptr<std::vector<uint8_t>> HostAudioBlock;

// Opens the audio device on first use (counted; each Open needs a Close).
// Returns false when no device could be opened: voices still work, they
// are simply not heard.
bool HostAudio_Open();
void HostAudio_Close();
bool HostAudio_IsDeviceOpen();

// A new idle voice for the block, or 0 when it cannot be made. Channels 0
// counts as mono, more than two plays the first two. Bits other than 8 and
// 16, or a rate of 0, give a voice that plays nothing.
int HostAudio_CreateVoice(const HostAudioBlock& block, int nChannels, int nBitsPerSample,
                          uint32_t nSampleRate);
void HostAudio_DestroyVoice(int nVoice);

// Starts the voice from the first frame unless it is playing already;
// returns false (and changes nothing) when it was playing or does not exist.
bool HostAudio_Play(int nVoice, bool bLoop);
void HostAudio_Stop(int nVoice);
// Moves a playing voice back to its first frame; false when it is not playing.
bool HostAudio_Rewind(int nVoice);
bool HostAudio_IsPlaying(int nVoice);
// The frame the voice plays next (0 when it is idle); false when there is no
// such voice.
bool HostAudio_GetPosition(int nVoice, uint32_t* pnFrame);
void HostAudio_SetLevels(int nVoice, int nLeft, int nRight);

// Pull mode for tests: the device stays silent and leaves the voices alone.
void HostAudio_SetPullMode(bool bPull);
// Mixes nFrames stereo frames of every playing voice into pOut (2 x nFrames
// values), advancing the voices as the device would.
void HostAudio_Pull(int16_t* pOut, int nFrames);
