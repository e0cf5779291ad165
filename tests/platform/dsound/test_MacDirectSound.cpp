/*
 * These tests check the sound buffer layer. The device makes buffers from a PCM wave format,
 * samples are written through Lock and Unlock, and playing buffers are mixed into interleaved
 * 16-bit stereo frames that the test pulls itself. The fixture switches host audio to pull mode
 * before making the device and switches it back only after every tracked buffer and the device are
 * released. Buffers go into m_buffers so that TearDown releases each one. Forget drops a buffer
 * the test has already released, so it is not released twice. In the pulled output out[2 * i] is
 * the left side of frame i and out[2 * i + 1] the right, as the pan test shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound/MacDirectSound.h"

namespace {

class MacDirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    m_pDevice = new MACDIRECTSOUND;
  }
  void TearDown() override {
    // Buffers are released before the device they came from.
    for (auto* p : m_buffers) p->Release();
    m_pDevice->Release();
    HostAudio_SetPullMode(false);
  }

  // A buffer of the given format filled with bytes from fill (repeated).
  macDirectSoundBuffer* Make(DWORD nBytes, WORD nChannels, WORD nBits, DWORD nRate,
                             const std::vector<uint8_t>& fill = {0}) {
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = nChannels;
    wfx.nSamplesPerSec = nRate;
    wfx.wBitsPerSample = nBits;
    // Bytes per frame: for example 2 channels of 16 bits give 4, and the average byte rate is that
    // times the rate.
    wfx.nBlockAlign = static_cast<WORD>(nChannels * nBits / 8);
    wfx.nAvgBytesPerSec = nRate * wfx.nBlockAlign;
    // In order: the struct size, the flags, the block size in bytes, a zero field, and the format.
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x100EA, nBytes, 0, &wfx};
    macDirectSoundBuffer* p = nullptr;
    EXPECT_EQ(DS_OK, m_pDevice->CreateSoundBuffer(&desc, &p, nullptr));
    void* p1;
    void* p2;
    DWORD n1, n2;
    // A lock of the whole block from offset 0 fits entirely in the first part, as
    // LockGivesPointersIntoTheBlock shows, so filling p1 covers every byte. fill repeats, and the
    // default of one zero byte gives silence.
    p->Lock(0, nBytes, &p1, &n1, &p2, &n2, 0);
    for (DWORD i = 0; i < n1; ++i) static_cast<uint8_t*>(p1)[i] = fill[i % fill.size()];
    p->Unlock(p1, n1, p2, n2);
    m_buffers.push_back(p);
    return p;
  }
  macDirectSoundBuffer* Duplicate(macDirectSoundBuffer* pSource) {
    macDirectSoundBuffer* p = nullptr;
    EXPECT_EQ(DS_OK, m_pDevice->DuplicateSoundBuffer(pSource, &p));
    m_buffers.push_back(p);
    return p;
  }
  void Forget(macDirectSoundBuffer* p) {
    // For a buffer the test has released itself, so that TearDown does not release it again.
    m_buffers.erase(std::find(m_buffers.begin(), m_buffers.end(), p));
  }
  static std::vector<int16_t> Pull(int nFrames) {
    // Presetting every sample to 12345 makes any sample that HostAudio_Pull leaves unwritten show
    // up as a wrong value.
    std::vector<int16_t> out(static_cast<size_t>(nFrames) * 2, 12345);
    HostAudio_Pull(out.data(), nFrames);
    return out;
  }
  static DWORD Status(macDirectSoundBuffer* p) {
    // 99 is not a real status, so a GetStatus that writes nothing shows up as a mismatch.
    DWORD n = 99;
    EXPECT_EQ(DS_OK, p->GetStatus(&n));
    return n;
  }

  MACDIRECTSOUND* m_pDevice = nullptr;
  std::vector<macDirectSoundBuffer*> m_buffers;
};

// 16-bit little-endian constant sample.
std::vector<uint8_t> Const16(int16_t v) {
  // The low byte comes first. For example 1000 (0x03E8) becomes {0xE8, 0x03}, and repeating the
  // pair fills every sample with 1000.
  return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
}

TEST_F(MacDirectSoundTest, VolumeMapsLinearlyToLevelAndClamps) {
  macDirectSoundBuffer* p = Make(100, 1, 16, 22050);
  EXPECT_EQ(256, p->GetLevel());
  // The levels fit level = 256 × (10000 + volume) / 10000: -2500 gives 192 and -5000 gives 128.
  struct { LONG nSet, nRead; int nLevel; } cases[] = {
      {0, 0, 256}, {-5000, -5000, 128}, {-10000, -10000, 0}, {-2500, -2500, 192},
      // Out of range is clamped, never wrapped to full volume.
      {-20000, -10000, 0}, {-30000, -10000, 0}, {500, 0, 256},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(DS_OK, p->SetVolume(c.nSet));
    LONG n = 1;
    p->GetVolume(&n);
    EXPECT_EQ(c.nRead, n) << c.nSet;
    EXPECT_EQ(c.nLevel, p->GetLevel()) << c.nSet;
  }
}

TEST_F(MacDirectSoundTest, PanRoundTripsThroughItsLevel) {
  macDirectSoundBuffer* p = Make(100, 1, 16, 22050);
  // The table fits level = 128 + pan × 128 / 10000, truncated. For example 1000 gives 140.8, which
  // becomes 140 and reads back as (140 − 128) × 10000 / 128 = 937. So the round trip loses a
  // little, and pans past ±10000 clamp.
  struct { LONG nSet; int nLevel; LONG nRead; } cases[] = {
      {0, 128, 0}, {-10000, 0, -10000}, {10000, 256, 10000}, {1000, 140, 937},
      {-1000, 115, -1015}, {25000, 256, 10000}, {-25000, 0, -10000},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(DS_OK, p->SetPan(c.nSet));
    LONG n = 1;
    p->GetPan(&n);
    EXPECT_EQ(c.nLevel, p->GetPanLevel()) << c.nSet;
    EXPECT_EQ(c.nRead, n) << c.nSet;
  }
}

TEST_F(MacDirectSoundTest, CreateDescribesTheBlockAndReportsCaps) {
  macDirectSoundBuffer* p = Make(4410, 1, 16, 22050);
  // 4410 bytes of 16-bit mono at 2 bytes per frame is 2205 frames.
  EXPECT_EQ(2205u, p->GetFrameCount());
  DWORD nRate = 0;
  EXPECT_EQ(DS_OK, p->GetFrequency(&nRate));
  EXPECT_EQ(0x56220000u, nRate);
  DSBCAPS caps = {};
  p->GetCaps(&caps);
  EXPECT_EQ(20u, caps.dwSize);
  EXPECT_EQ(0xC8u, caps.dwFlags);
  EXPECT_EQ(4410u, caps.dwBufferBytes);

  macDirectSoundBuffer* pDup = Duplicate(p);
  pDup->GetCaps(&caps);
  EXPECT_EQ(0xC8u, caps.dwFlags);
  // The duplicate reports no bytes of its own because it shares the source's sample block.
  EXPECT_EQ(0u, caps.dwBufferBytes);
  EXPECT_TRUE(pDup->IsSharedData());
  WAVEFORMATEX wfx = {};
  pDup->GetFormat(&wfx, sizeof(wfx), nullptr);
  EXPECT_EQ(22050u, wfx.nSamplesPerSec);

  // 8-bit frames count one byte per sample; a rate outside the table has no header rate.
  EXPECT_EQ(4410u, Make(4410, 1, 8, 22050)->GetFrameCount());
  EXPECT_EQ(DSERR_INVALIDPARAM, Make(100, 2, 16, 12345)->GetFrequency(&nRate));

  DSCAPS dcaps;
  std::memset(&dcaps, 0xFF, sizeof(dcaps));
  EXPECT_EQ(DS_OK, m_pDevice->GetCaps(&dcaps));
  EXPECT_EQ(0xF20u, dcaps.dwFlags);
  EXPECT_EQ(8000u, dcaps.dwMinSecondarySampleRate);
  EXPECT_EQ(44100u, dcaps.dwMaxSecondarySampleRate);
  EXPECT_EQ(1u, dcaps.dwPrimaryBuffers);
  EXPECT_EQ(0u, dcaps.dwTotalHwMemBytes);
  DWORD nPlay = 7, nWrite = 7, nConfig = 0;
  EXPECT_EQ(DS_OK, p->GetCurrentPosition(&nPlay, &nWrite));  // idle: at the start
  EXPECT_EQ(0u, nPlay);
  EXPECT_EQ(0u, nWrite);
  EXPECT_EQ(DSERR_UNSUPPORTED, m_pDevice->GetSpeakerConfig(&nConfig));
  // A null description is refused.
  EXPECT_EQ(DSERR_INVALIDPARAM, m_pDevice->CreateSoundBuffer(nullptr, &p, nullptr));
}

TEST_F(MacDirectSoundTest, LockGivesPointersIntoTheBlock) {
  macDirectSoundBuffer* p = Make(1000, 1, 16, 22050);
  void* pBlock;
  void* p2;
  DWORD n1, n2;
  p->Lock(0, 10, &pBlock, &n1, &p2, &n2, 0);
  // pStart is the block's first byte, and every expected pointer below is measured from it.
  uint8_t* pStart = static_cast<uint8_t*>(pBlock);
  struct { DWORD nOffset, nBytes; ptrdiff_t nFirst; DWORD nFirstLen; bool bSecond; DWORD nSecondLen; } cases[] = {
      {0, 10, 0, 10, false, 0},
      {0, 1000, 0, 1000, true, 0},       // reaching the end exactly: empty second part
      {900, 200, 900, 100, true, 100},   // wraps to the start
      {1000, 50, 999, 0, true, 50},      // at or past the end: all in the second part
      {5000, 50, 999, 0, true, 50},
      {900, 5000, 900, 100, true, 1000}, // the wrapped part never passes the block
  };
  for (const auto& c : cases) {
    void* p1 = nullptr;
    // p2 is preset to a non-null value so each case shows that Lock writes the second pointer,
    // null included.
    p2 = reinterpret_cast<void*>(1);
    ASSERT_EQ(DS_OK, p->Lock(c.nOffset, c.nBytes, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(pStart + c.nFirst, p1) << c.nOffset;
    EXPECT_EQ(c.nFirstLen, n1) << c.nOffset;
    EXPECT_EQ(c.bSecond ? pStart : nullptr, p2) << c.nOffset;
    EXPECT_EQ(c.nSecondLen, n2) << c.nOffset;
  }
  // A buffer without a sample block hands out nothing.
  DSBUFFERDESC primary = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  macDirectSoundBuffer* pPrimary = nullptr;
  ASSERT_EQ(DS_OK, m_pDevice->CreateSoundBuffer(&primary, &pPrimary, nullptr));
  m_buffers.push_back(pPrimary);
  void* p1 = reinterpret_cast<void*>(1);
  pPrimary->Lock(0, 100, &p1, &n1, &p2, &n2, 0);
  EXPECT_EQ(nullptr, p1);
  EXPECT_EQ(nullptr, p2);
  EXPECT_EQ(0u, n1 + n2);
  // Looping play on the block-less primary succeeds, but its status stays 0.
  EXPECT_EQ(DS_OK, pPrimary->Play(0, 0, DSBPLAY_LOOPING));
  EXPECT_EQ(0u, Status(pPrimary));
}

TEST_F(MacDirectSoundTest, StatusFollowsPlayLoopAndStop) {
  macDirectSoundBuffer* p = Make(400, 1, 16, 44100, Const16(1000));
  EXPECT_EQ(0u, Status(p));
  EXPECT_EQ(DS_OK, p->Play(0, 0, 0));
  EXPECT_EQ(1u, Status(p));
  // A busy buffer is not restarted and keeps its looping flag.
  EXPECT_EQ(DSERR_GENERIC, p->Play(0, 0, DSBPLAY_LOOPING));
  EXPECT_EQ(1u, Status(p));
  EXPECT_EQ(DS_OK, p->Stop());
  EXPECT_EQ(0u, Status(p));
  EXPECT_EQ(DS_OK, p->Play(0, 0, DSBPLAY_LOOPING));
  // 5 is the playing bit 1 together with the looping bit 4.
  EXPECT_EQ(5u, Status(p));
  // The 400-byte block is 200 frames, so 1000 pulled frames wrap it five times.
  Pull(1000);  // several times round the 200-frame block
  EXPECT_EQ(5u, Status(p));
  p->Stop();
  EXPECT_EQ(0u, Status(p));
}

TEST_F(MacDirectSoundTest, OneShotPlaysItsFramesThenEnds) {
  // At 44100 Hz one source frame fills one device frame here, which is why output frame 100 is the
  // first silent one.
  macDirectSoundBuffer* p = Make(200, 1, 16, 44100, Const16(1000));  // 100 frames
  p->Play(0, 0, 0);
  std::vector<int16_t> out = Pull(150);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(1000, out[2 * i]) << i;
  for (int i = 100; i < 150; ++i) ASSERT_EQ(0, out[2 * i + 1]) << i;
  EXPECT_EQ(0u, Status(p));
  // It can be played again from the start.
  EXPECT_EQ(DS_OK, p->Play(0, 0, 0));
  EXPECT_EQ(1000, Pull(1)[0]);
}

TEST_F(MacDirectSoundTest, LoopRepeatsUntilStopThenSilence) {
  // A ramp of 4 frames, so the wrap shows in the order of the samples.
  std::vector<uint8_t> ramp;
  // Each value becomes two bytes, so the 8-byte block holds four frames, and ten pulled frames run
  // the ramp two and a half times.
  for (int16_t v : {100, 200, 300, 400}) {
    auto b = Const16(v);
    ramp.insert(ramp.end(), b.begin(), b.end());
  }
  macDirectSoundBuffer* p = Make(8, 1, 16, 44100, ramp);
  p->Play(0, 0, DSBPLAY_LOOPING);
  std::vector<int16_t> out = Pull(10);
  const int16_t expected[] = {100, 200, 300, 400, 100, 200, 300, 400, 100, 200};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(expected[i], out[2 * i]) << i;
  p->Stop();
  out = Pull(10);
  for (int16_t v : out) ASSERT_EQ(0, v);
  // A rewind of a playing loop starts over and keeps looping.
  p->Play(0, 0, DSBPLAY_LOOPING);
  Pull(2);
  // The rewind comes two frames in. out[8] is the left side of frame 4, where the ramp starts
  // over.
  p->SetCurrentPosition(0);
  out = Pull(6);
  EXPECT_EQ(100, out[0]);
  EXPECT_EQ(100, out[8]);
  EXPECT_EQ(5u, Status(p));
}

TEST_F(MacDirectSoundTest, EightBitPlaysAsEightBitAtItsVolume) {
  macDirectSoundBuffer* p = Make(100, 1, 8, 44100, {0xC0});
  p->SetVolume(-5000);
  p->Play(0, 0, 0);
  std::vector<int16_t> out = Pull(4);
  // (0xC0 - 128) * 256 = 16384, at level 128 of 256.
  for (int16_t v : out) EXPECT_EQ(8192, v);
  // Stereo 8-bit: each side from its own byte.
  macDirectSoundBuffer* pStereo = Make(100, 2, 8, 44100, {0x80, 0x00});
  // The mono buffer is stopped so that only the stereo buffer feeds the pulled frames.
  p->Stop();
  pStereo->Play(0, 0, 0);
  out = Pull(2);
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(-32768, out[1]);
}

TEST_F(MacDirectSoundTest, ResamplingStretchesToTheDeviceRate) {
  // 50 frames at 22050 Hz last 100 device frames; values in between are interpolated.
  std::vector<uint8_t> ramp;
  for (int i = 0; i < 50; ++i) {
    auto b = Const16(static_cast<int16_t>(i * 100));
    ramp.insert(ramp.end(), b.begin(), b.end());
  }
  macDirectSoundBuffer* p = Make(100, 1, 16, 22050, ramp);
  p->Play(0, 0, 0);
  std::vector<int16_t> out = Pull(120);
  EXPECT_EQ(0, out[0]);
  // At 22050 Hz each source frame spans two device frames, so frame 1 lands midway between 0 and
  // 100.
  EXPECT_EQ(50, out[2]);
  EXPECT_EQ(100, out[4]);
  // Device frame 98 is source frame 49, the last value of the ramp (4900). Frame 99 still carries
  // sound, and frame 100 is silent.
  EXPECT_EQ(4900, out[2 * 98]);
  EXPECT_NE(0, out[2 * 99]);
  EXPECT_EQ(0, out[2 * 100]);
  EXPECT_EQ(0u, Status(p));

  // 11025 Hz lasts four times as long.
  macDirectSoundBuffer* pSlow = Make(100, 1, 16, 11025, Const16(500));
  pSlow->Play(0, 0, 0);
  out = Pull(250);
  // At 11025 Hz each of the 50 frames lasts four device frames: 50 × 4 = 200, so frame 199 is the
  // last one with sound.
  EXPECT_EQ(500, out[2 * 199]);
  EXPECT_EQ(0, out[2 * 200]);
}

TEST_F(MacDirectSoundTest, PanHonoursTheVolume) {
  macDirectSoundBuffer* p = Make(400, 1, 16, 44100, Const16(10000));
  p->SetPan(5000);  // pan level 192: left side at half
  p->SetVolume(0);
  p->Play(0, 0, DSBPLAY_LOOPING);
  std::vector<int16_t> out = Pull(2);
  // Pan 5000 puts the left side at half (10000 to 5000) and leaves the right at full. Volume -5000
  // then halves both sides.
  EXPECT_EQ(5000, out[0]);
  EXPECT_EQ(10000, out[1]);
  p->SetVolume(-5000);
  out = Pull(2);
  EXPECT_EQ(2500, out[0]);
  EXPECT_EQ(5000, out[1]);
  // A new pan is heard from the next volume change.
  p->SetPan(-10000);
  EXPECT_EQ(2500, Pull(1)[0]);
  p->SetVolume(-5000);
  out = Pull(1);
  EXPECT_EQ(5000, out[0]);
  EXPECT_EQ(0, out[1]);
}

TEST_F(MacDirectSoundTest, DuplicatePlaysTheSameDataAndOutlivesItsSource) {
  macDirectSoundBuffer* p = Make(400, 1, 16, 44100, Const16(3000));
  macDirectSoundBuffer* pDup = Duplicate(p);
  p->Play(0, 0, 0);
  EXPECT_EQ(DS_OK, pDup->Play(0, 0, 0));
  // Both voices play 3000, and the mix sums them.
  EXPECT_EQ(6000, Pull(1)[0]);  // both voices mixed
  // Releasing the source first leaves the shared block alive for the duplicate.
  p->Release();
  Forget(p);
  std::vector<int16_t> out = Pull(3);
  EXPECT_EQ(3000, out[0]);
  // The duplicate is still playing after its source was released.
  EXPECT_EQ(1u, Status(pDup));
}

TEST_F(MacDirectSoundTest, MixClipsAtSixteenBits) {
  macDirectSoundBuffer* a = Make(40, 1, 16, 44100, Const16(30000));
  macDirectSoundBuffer* b = Make(40, 1, 16, 44100, Const16(30000));
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  // 30000 + 30000 = 60000 saturates at 32767.
  EXPECT_EQ(32767, Pull(1)[0]);
}

}  // namespace

namespace {

// Makes SDL look for an audio driver that does not exist, so no device opens.
class ScopedNoAudioDevice {
 public:
  ScopedNoAudioDevice() {
    const char* p = std::getenv("SDL_AUDIODRIVER");
    // Whether the variable was set, and its value, are remembered so the destructor can restore
    // either state.
    m_bHad = p != nullptr;
    if (p) m_sOld = p;
    // The last argument 1 overwrites any existing value.
    setenv("SDL_AUDIODRIVER", "gablewood_no_such_driver", 1);
  }
  ~ScopedNoAudioDevice() {
    if (m_bHad)
      setenv("SDL_AUDIODRIVER", m_sOld.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool m_bHad = false;
  std::string m_sOld;
};

}  // namespace

// Without an audio device no buffer is made (no channel opens), so nothing
// can report "playing" for ever.
TEST(MacDirectSoundNoDevice, BuffersAreRefused) {
  // This precondition holds only if every earlier device has been released.
  ASSERT_FALSE(HostAudio_IsDeviceOpen());
  ScopedNoAudioDevice noDevice;
  MACDIRECTSOUND* pDevice = new MACDIRECTSOUND;
  EXPECT_FALSE(HostAudio_IsDeviceOpen());
  WAVEFORMATEX wfx = {};
  wfx.wFormatTag = WAVE_FORMAT_PCM;
  wfx.nChannels = 1;
  wfx.nSamplesPerSec = 22050;
  wfx.wBitsPerSample = 16;
  wfx.nBlockAlign = 2;
  wfx.nAvgBytesPerSec = 44100;
  DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x100EA, 400, 0, &wfx};
  // p starts non-null so the check further down proves the failed call cleared it.
  macDirectSoundBuffer* p = reinterpret_cast<macDirectSoundBuffer*>(&desc);
  EXPECT_EQ(DSERR_OUTOFMEMORY, pDevice->CreateSoundBuffer(&desc, &p, nullptr));
  // This pins the value of the error constant itself.
  EXPECT_EQ(-108, DSERR_OUTOFMEMORY);
  EXPECT_EQ(nullptr, p);
  pDevice->Release();
}

// With the dummy driver a buffer plays out and ends.
TEST(MacDirectSoundNoDevice, DummyDriverBuffersEnd) {
  MACDIRECTSOUND* pDevice = new MACDIRECTSOUND;
  ASSERT_TRUE(HostAudio_IsDeviceOpen());
  HostAudio_SetPullMode(true);
  WAVEFORMATEX wfx = {};
  wfx.wFormatTag = WAVE_FORMAT_PCM;
  wfx.nChannels = 1;
  wfx.nSamplesPerSec = 44100;
  wfx.wBitsPerSample = 16;
  wfx.nBlockAlign = 2;
  wfx.nAvgBytesPerSec = 88200;
  // 200 bytes of 16-bit mono at 44100 Hz is 100 frames, so pulling 200 device frames runs past the
  // end and the status drops to 0.
  DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x100EA, 200, 0, &wfx};
  macDirectSoundBuffer* p = nullptr;
  ASSERT_EQ(DS_OK, pDevice->CreateSoundBuffer(&desc, &p, nullptr));
  ASSERT_EQ(DS_OK, p->Play(0, 0, 0));
  DWORD n = 0;
  p->GetStatus(&n);
  EXPECT_EQ(DWORD(DSBSTATUS_PLAYING), n);
  std::vector<int16_t> out(2 * 200);
  HostAudio_Pull(out.data(), 200);
  p->GetStatus(&n);
  EXPECT_EQ(0u, n);
  p->Release();
  HostAudio_SetPullMode(false);
  pDevice->Release();
}
