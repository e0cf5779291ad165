#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dsound/DirectSoundMgr.h"
#include "platform/MessageBox.h"
#include "tests/engine/dsound/PulledSoundTest.h"
#include "tests/support/TestEnv.h"

namespace {

const DWORD kSoundFlags = 0x100EA;

// A RIFF WAVE file built chunk by chunk.
struct WaveBuilder {
  std::string bytes;
  static std::string Dword(DWORD n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
  }
  static std::string Word(WORD n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  }
  WaveBuilder& Chunk(const std::string& id, const std::string& body, bool bPad = true) {
    bytes += id + Dword(static_cast<DWORD>(body.size())) + body;
    if (bPad && (body.size() & 1)) bytes += '\0';
    return *this;
  }
  WaveBuilder& Fmt(WORD nChannels, DWORD nRate, WORD nBits, DWORD nAvg = 0xFFFFFFFF,
                   WORD nTag = 1) {
    const WORD nAlign = static_cast<WORD>(nChannels * nBits / 8);
    if (nAvg == 0xFFFFFFFF) nAvg = nRate * nAlign;
    return Chunk("fmt ", Word(nTag) + Word(nChannels) + Dword(nRate) + Dword(nAvg) +
                             Word(nAlign) + Word(nBits));
  }
  std::string File(const char* pRiff = "RIFF", const char* pWave = "WAVE") const {
    return std::string(pRiff) + Dword(static_cast<DWORD>(bytes.size() + 4)) + pWave + bytes;
  }
};

std::string Samples16(const std::vector<int16_t>& v) {
  std::string s;
  for (int16_t x : v) s += WaveBuilder::Word(static_cast<WORD>(x));
  return s;
}

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

class DirectSoundMgrTest : public PulledSoundTest<CDirectSoundMgr> {
 protected:
  CDirectSoundBuffer* Sound(int nFrames = 400, DWORD nRate = 22050) {
    std::string data = Samples16(std::vector<int16_t>(static_cast<size_t>(nFrames), 1000));
    std::string file = WaveBuilder().Fmt(1, nRate, 16).Chunk("data", data).File();
    CDirectSoundBuffer* p = m_Mgr.CreateBufferFromWaveData(Bytes(file), file.size(), kSoundFlags, 0);
    EXPECT_NE(nullptr, p);
    return p;
  }

};

TEST(DirectSoundUnits, VolumeTableAndItsInverse) {
  CDirectSoundMgr::InitVolumePercentToDB();
  struct { int nPercent; LONG nDB; int nLevelFromDevice; } table[] = {
      {0, -10000, 0}, {1, -6643, 85},  {5, -4321, 145}, {10, -3321, 170}, {25, -2000, 204},
      {50, -1000, 230}, {75, -415, 245}, {90, -152, 252}, {99, -14, 255},  {100, 0, 256},
  };
  for (const auto& c : table) {
    EXPECT_EQ(c.nDB, CDirectSoundMgr::VolumePercentToDBTable[c.nPercent]) << c.nPercent;
    EXPECT_EQ(c.nLevelFromDevice, static_cast<int>((c.nDB * 256 + 2560000) / 10000)) << c.nPercent;
  }
  // Reading a table value back does not always give the same percentage.
  struct { int nPercent, nBack; } back[] = {{45, 46}, {80, 81}, {95, 100}, {50, 50}, {0, 0}, {100, 100}};
  for (const auto& c : back) {
    EXPECT_EQ(c.nBack, CDirectSoundMgr::VolumeDBToPercent(
                           CDirectSoundMgr::VolumePercentToDBTable[c.nPercent]))
        << c.nPercent;
  }
}

TEST_F(DirectSoundMgrTest, VolumeAndPanPercentagesClampAndConvert) {
  CDirectSoundBuffer* p = Sound();
  EXPECT_EQ(0xC8u, p->GetCaps());
  struct { int nSet; LONG nDB; } volumes[] = {{150, 0}, {-5, -10000}, {50, -1000}, {80, -321}};
  for (const auto& c : volumes) {
    EXPECT_TRUE(p->SetVolume(c.nSet));
    EXPECT_EQ(c.nDB, p->GetVolumeDB()) << c.nSet;
  }
  EXPECT_EQ(81, p->GetVolume());  // after SetVolume(80)
  // The device keeps the pan as a level, so the readback is quantised: 50 % goes
  // down as 1000 (level 140) and reads back as 937, that is 47 %.
  struct { int nSet; int nLevel; int nBack; } pans[] = {
      {50, 140, 47}, {-50, 115, -50}, {0, 128, 0}, {100, 256, 100}, {-100, 0, -100},
      {250, 256, 100}, {-250, 0, -100},
  };
  for (const auto& c : pans) {
    EXPECT_TRUE(p->SetPan(c.nSet));
    EXPECT_EQ(c.nLevel, p->GetDSB()->GetPanLevel()) << c.nSet;
    EXPECT_EQ(c.nBack, p->GetPan()) << c.nSet;
  }
  // No frequency control on this device: every rate change is refused.
  EXPECT_FALSE(p->SetFrequency(30000));
  EXPECT_FALSE(p->AdjustFrequency(50));
  EXPECT_EQ(22050u, p->GetFrequency());
  EXPECT_EQ(22050u, p->GetOrigFrequency());
  EXPECT_EQ(800u * 1000 / 44100, p->GetDuration());
}

TEST_F(DirectSoundMgrTest, WaveParserBoundsEveryChunk) {
  const std::string data = Samples16({1, 2, 3, 4});
  struct { std::string name; std::string file; bool bOk; DWORD nSize; } cases[] = {
      {"plain", WaveBuilder().Fmt(1, 22050, 16).Chunk("data", data).File(), true, 8},
      {"LIST between", WaveBuilder().Fmt(1, 22050, 16).Chunk("LIST", "INFOabc").Chunk("data", data).File(), true, 8},
      {"odd chunk padded", WaveBuilder().Chunk("junk", "x").Fmt(1, 22050, 16).Chunk("data", "abc").File(), true, 3},
      {"swapped ids", WaveBuilder().Chunk(" tmf", WaveBuilder().Fmt(1, 22050, 16).bytes.substr(8)).Chunk("atad", data).File("FFIR", "EVAW"), true, 8},
      {"no RIFF", WaveBuilder().Fmt(1, 22050, 16).Chunk("data", data).File("RIFX"), false, 0},
      {"no WAVE", WaveBuilder().Fmt(1, 22050, 16).Chunk("data", data).File("RIFF", "AVI "), false, 0},
      {"data before fmt", WaveBuilder().Chunk("data", data).Fmt(1, 22050, 16).File(), false, 0},
      {"no data", WaveBuilder().Fmt(1, 22050, 16).Chunk("LIST", "abcd").File(), false, 0},
      {"zero byte rate", WaveBuilder().Fmt(1, 22050, 16, 0).Chunk("data", data).File(), false, 0},
      {"short fmt", WaveBuilder().Chunk("fmt ", std::string(12, '\1')).Chunk("data", data).File(), false, 0},
  };
  for (const auto& c : cases) {
    const WAVEFORMATEX* pFormat = nullptr;
    const BYTE* pData = nullptr;
    DWORD nSize = 99;
    EXPECT_EQ(c.bOk ? TRUE : FALSE,
              CDirectSoundMgr::GetWaveData(Bytes(c.file), c.file.size(), &pFormat, &pData, &nSize))
        << c.name;
    EXPECT_EQ(c.nSize, nSize) << c.name;
    if (c.bOk) {
      const DWORD nRate = pFormat->nSamplesPerSec;  // a packed field: read by value
      EXPECT_EQ(22050u, nRate) << c.name;
      EXPECT_EQ(0, std::memcmp(pData, c.nSize == 8 ? data.data() : "abc", c.nSize)) << c.name;
    }
  }
  // Lying sizes: the RIFF size or a chunk size reaching past the bytes held.
  std::string good = WaveBuilder().Fmt(1, 22050, 16).Chunk("data", data).File();
  std::string riffTooBig = good;
  riffTooBig[4] = static_cast<char>(0xF0);
  std::string dataTooBig = good;
  dataTooBig[dataTooBig.size() - 12] = static_cast<char>(0x40);
  std::string hugeChunk = good;
  std::memset(&hugeChunk[16], 0xFF, 4);  // the "fmt " size
  for (const std::string* p : {&riffTooBig, &dataTooBig, &hugeChunk}) {
    const WAVEFORMATEX* pFormat;
    const BYTE* pData;
    DWORD nSize;
    EXPECT_FALSE(CDirectSoundMgr::GetWaveData(Bytes(*p), p->size(), &pFormat, &pData, &nSize));
  }
  // Every truncation of a good file fails cleanly, read from an exact-size copy.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    const WAVEFORMATEX* pFormat;
    const BYTE* pData;
    DWORD nSize;
    EXPECT_FALSE(CDirectSoundMgr::GetWaveData(cut.data(), static_cast<DWORD>(n), &pFormat, &pData, &nSize)) << n;
    EXPECT_EQ(nullptr, m_Mgr.CreateBufferFromWaveData(cut.data(), static_cast<DWORD>(n), kSoundFlags, 0));
  }
  EXPECT_EQ(nullptr, m_Mgr.GetBufList().GetFirst());
}

TEST_F(DirectSoundMgrTest, SixteenToEightBitOptionWorksOnACopy) {
  std::vector<int16_t> samples;
  for (int i = 0; i < 200; ++i) samples.push_back(static_cast<int16_t>(i * 300 - 30000));
  const std::string file = WaveBuilder().Fmt(2, 44100, 16).Chunk("data", Samples16(samples)).File();
  const std::string before = file;
  CDirectSoundBuffer* p = m_Mgr.CreateBufferFromWaveData(Bytes(file), file.size(), kSoundFlags, 1);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(file, before);  // the caller's bytes are untouched
  WAVEFORMATEX wfx = {};
  p->GetFormat(&wfx, sizeof(wfx), nullptr);
  EXPECT_EQ(8, wfx.wBitsPerSample);
  EXPECT_EQ(88200u, wfx.nAvgBytesPerSec);
  EXPECT_EQ(2, wfx.nBlockAlign);
  EXPECT_EQ(200u, p->GetBufferSize());
  LPVOID p1, p2;
  DWORD n1, n2;
  ASSERT_TRUE(p->Lock(0, 200, &p1, &n1, &p2, &n2, 0));
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ((samples[i] + 0x8000) >> 8, static_cast<BYTE*>(p1)[i]) << i;
  }
  p->Unlock(p1, n1, p2, n2);

  // 8-bit data is left as it is.
  const std::string eight = WaveBuilder().Fmt(1, 22050, 8).Chunk("data", std::string(50, '\x90')).File();
  CDirectSoundBuffer* p8 = m_Mgr.CreateBufferFromWaveData(Bytes(eight), eight.size(), kSoundFlags, 1);
  ASSERT_NE(nullptr, p8);
  EXPECT_EQ(50u, p8->GetBufferSize());
  p8->GetFormat(&wfx, sizeof(wfx), nullptr);
  EXPECT_EQ(8, wfx.wBitsPerSample);

  // Only PCM is accepted, and never an empty buffer.
  const std::string adpcm = WaveBuilder().Fmt(1, 22050, 4, 11025, 2).Chunk("data", "abcd").File();
  EXPECT_EQ(nullptr, m_Mgr.CreateBufferFromWaveData(Bytes(adpcm), adpcm.size(), kSoundFlags, 0));
  EXPECT_EQ(nullptr, m_Mgr.CreateBuffer(&wfx, 0, kSoundFlags));
}

TEST_F(DirectSoundMgrTest, VoicesDuplicateWhileBusyAndReuseTheOldestIdle) {
  CDirectSoundBuffer* p = Sound();
  // No frequency change asked: every step succeeds.
  EXPECT_TRUE(p->PlayInst(100, 0, 0, false));
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(1, p->GetInstCount());
  EXPECT_TRUE(p->PlayInst());
  ASSERT_EQ(2, p->GetInstCount());

  CDirectSoundBufferInst* pDup = CInstBufList::NextInst(p->GetInstList().GetFirstInst());
  EXPECT_NE(static_cast<CDirectSoundBufferInst*>(p), pDup);
  EXPECT_TRUE(pDup->IsPlaying());
  EXPECT_TRUE(pDup->GetDSB()->IsSharedData());
  EXPECT_EQ(p->GetBufferSize(), pDup->GetBufferSize());

  // Both idle: the sound's own buffer is the oldest and is reused, reset to its defaults.
  p->StopAllInst();
  p->SetVolume(30);
  p->SetPan(-40);
  CDirectSoundBufferInst* pInst = p->GetFreeInst();
  EXPECT_EQ(static_cast<CDirectSoundBufferInst*>(p), pInst);
  EXPECT_EQ(0, p->GetVolumeDB());
  EXPECT_EQ(0, p->GetPanDB());
  EXPECT_EQ(2, p->GetInstCount());
  // It went to the tail: the duplicate is next in line.
  EXPECT_EQ(pDup, p->GetInstList().GetFirstInst());

  // A voice marked busy is passed over even when silent.
  pDup->SetFree(FALSE);
  p->PlayInst();
  EXPECT_EQ(2, p->GetInstCount());  // reused the sound itself
  EXPECT_TRUE(p->PlayInst());
  EXPECT_EQ(3, p->GetInstCount());

  // Looping through the main buffer: status stays playing until Stop, which rewinds.
  p->StopAllInst();
  p->SetLooping(true);
  EXPECT_TRUE(p->Play());
  int16_t out[2 * 2000];
  HostAudio_Pull(out, 2000);  // longer than the sound
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_TRUE(m_Mgr.StopAll());
  EXPECT_FALSE(p->IsPlaying());

  // Frequency control is missing: a change is reported as failed, although
  // the voice plays.
  p->SetLooping(false);
  EXPECT_FALSE(p->PlayInst(100, 0, 20, false));
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(DirectSoundMgrTest, FadeStepsThenEnds) {
  gwtest::FakeClock clock(10000);
  CDirectSoundBuffer* p = Sound();
  p->SetLooping(true);
  p->Play();
  EXPECT_TRUE(p->FadeVolume(0, 1000, true));
  EXPECT_EQ(1, m_Mgr.GetEffectList().GetCount());
  for (int nStep : {75, 50, 25}) {
    clock.Advance(250);
    EXPECT_TRUE(m_Mgr.UpdateEffects(0xFFFFFFFF));
    EXPECT_EQ(CDirectSoundMgr::VolumePercentToDBTable[nStep], p->GetVolumeDB()) << nStep;
    // The same time again, or an earlier one, does nothing.
    p->SetVolumeDB(-1);
    EXPECT_TRUE(m_Mgr.UpdateEffects(clock.Now()));
    EXPECT_TRUE(m_Mgr.UpdateEffects(clock.Now() - 100));
    EXPECT_EQ(-1, p->GetVolumeDB());
  }
  clock.Advance(250);
  m_Mgr.UpdateEffects(0xFFFFFFFF);
  EXPECT_EQ(-10000, p->GetVolumeDB());
  EXPECT_EQ(0, m_Mgr.GetEffectList().GetCount());
  EXPECT_FALSE(p->IsPlaying());  // stopped (and rewound) by the stop flag
  EXPECT_FALSE(m_Mgr.UpdateEffects(clock.Now() + 10));  // nothing left to run
}

TEST_F(DirectSoundMgrTest, EffectStartsReplacementsAndIdleBuffers) {
  gwtest::FakeClock clock(5000);
  CDirectSoundBuffer* p = Sound();
  CDirectSoundBuffer* pIdle = Sound();
  p->SetLooping(true);
  p->Play();
  // The start is the volume read back: 80 reads as 81.
  p->SetVolume(80);
  p->FadeVolume(0, 810, false);
  clock.Advance(10);
  m_Mgr.UpdateEffects(0xFFFFFFFF);
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDBTable[80], p->GetVolumeDB());  // 81 - 1
  // A second fade replaces the first; a pan slide leaves it alone.
  p->FadeVolume(50, 1000, false);
  p->SlidePan(-100, 100, 1000, false);
  EXPECT_EQ(2, m_Mgr.GetEffectList().GetCount());
  EXPECT_EQ(-100, p->GetPan());
  // A fade of 0 ms sets the target at once and never stops.
  p->FadeVolume(20, 0, true);
  EXPECT_EQ(1, m_Mgr.GetEffectList().GetCount());
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDBTable[20], p->GetVolumeDB());
  EXPECT_TRUE(p->IsPlaying());
  clock.Advance(500);
  m_Mgr.UpdateEffects(0xFFFFFFFF);
  EXPECT_EQ(0, p->GetPan());

  // A fade on a buffer that is not playing ends at the next update without a change.
  pIdle->SetVolume(60);
  const LONG nBefore = pIdle->GetVolumeDB();
  pIdle->FadeVolume(0, 1000, true);
  clock.Advance(100);
  m_Mgr.UpdateEffects(0xFFFFFFFF);
  EXPECT_EQ(nBefore, pIdle->GetVolumeDB());
  EXPECT_EQ(1, m_Mgr.GetEffectList().GetCount());

  // EndEffects sets the slide's target at once.
  EXPECT_TRUE(m_Mgr.EndEffects());
  EXPECT_EQ(100, p->GetPan());
  EXPECT_EQ(0, m_Mgr.GetEffectList().GetCount());

  // Destroying a sound takes its voices' effects with it.
  p->PlayInst();
  CDirectSoundBufferInst* pVoice = CInstBufList::NextInst(p->GetInstList().GetFirstInst());
  ASSERT_NE(static_cast<CDirectSoundBufferInst*>(p), pVoice);
  pVoice->FadeVolume(0, 1000, false);
  p->FadeVolume(0, 1000, false);
  EXPECT_EQ(2, m_Mgr.GetEffectList().GetCount());
  m_Mgr.DestroyBuffer(p);
  EXPECT_EQ(0, m_Mgr.GetEffectList().GetCount());
}

TEST_F(DirectSoundMgrTest, TermThenInitStartsClean) {
  Sound();
  Sound();
  m_Mgr.SetDisableControlFrequency(true);
  EXPECT_FALSE(m_Mgr.SetupPrimaryDsb());  // not at the normal level
  EXPECT_TRUE(m_Mgr.Term());
  EXPECT_FALSE(m_Mgr.IsInitialized());
  EXPECT_EQ(nullptr, m_Mgr.CreateBuffer(nullptr, 10, 0));
  ASSERT_TRUE(m_Mgr.Init(nullptr, DSSCL_PRIORITY, 0));
  EXPECT_EQ(nullptr, m_Mgr.GetBufList().GetFirst());
  EXPECT_EQ(nullptr, m_Mgr.GetPrimaryBuffer());
  EXPECT_FALSE(m_Mgr.GetDisableControlFrequency());
  EXPECT_TRUE(m_Mgr.SetupPrimaryDsb());
  EXPECT_TRUE(m_Mgr.SetPrimaryBufferVolume(50));
  EXPECT_EQ(50, m_Mgr.GetPrimaryBufferVolume());
  EXPECT_STREQ("", m_Mgr.GetSoundDeviceName());
}

TEST_F(DirectSoundMgrTest, WaveFileLoadsFromDisk) {
  gwtest::TempDir dir;
  const std::string file = WaveBuilder().Fmt(1, 11025, 8).Chunk("data", std::string(11025, '\x80')).File();
  ASSERT_TRUE(gwtest::WriteFile(dir.File("a.wav"), file));
  CDirectSoundBuffer* p = m_Mgr.CreateBufferFromWaveFile(dir.File("a.wav").c_str(), kSoundFlags, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1000u, p->GetDuration());
  EXPECT_EQ(nullptr, m_Mgr.CreateBufferFromWaveFile(dir.File("missing.wav").c_str(), kSoundFlags, 0));
}

TEST(DirectSoundErrors, ReportTextFollowsTheSwitches) {
  struct { const char* pFile; int nLine; HRESULT nCode; int bTrace; const char* pText; } cases[] = {
      {"x", 10, DSERR_OUTOFMEMORY, 0, "x, line 10\n\nDSERR_OUTOFMEMORY (65428)\n\nNo message"},
      {nullptr, 10, DSERR_OUTOFMEMORY, 0, "DSERR_OUTOFMEMORY (65428)\n\nNo message"},
      {"x", 0, DSERR_INVALIDPARAM, 0, "DSERR_INVALIDPARAM (65486)\n\nNo message"},
      {"x", 3, 1, 0, "x, line 3\n\nUnknown Error Code (1)\n\nUnknown Error Message"},
      {"x", 3, DS_OK, 1, "x, line 3: DS_OK (0) - No error\n"},
      {nullptr, 3, DSERR_BUFFERLOST, 1, "DSERR_BUFFERLOST (65386) - No message\n"},
  };
  for (const auto& c : cases) {
    CDirectSoundMgr::SetErrorReporting(c.bTrace, !c.bTrace, 0, 0);
    const int nBoxes = MessageBox_GetLast().nCount;
    CDirectSoundMgr::ReportError(c.pFile, c.nLine, c.nCode);
    EXPECT_STREQ(c.pText, CDirectSoundMgr::GetLastReportText());
    if (!c.bTrace) {
      // The text is shown in the "DirectSoundMgr" box.
      const MessageBoxRecord& box = MessageBox_GetLast();
      EXPECT_EQ(nBoxes + 1, box.nCount);
      EXPECT_EQ(c.pText, box.sText);
      EXPECT_EQ("DirectSoundMgr", box.sCaption);
      EXPECT_EQ(0x30u, box.uFlags);
    }
  }
  // Beep alone builds no text.
  CDirectSoundMgr::SetErrorReporting(0, 0, 1, 0);
  const int nBeeps = CDirectSoundMgr::GetBeepCount();
  const int nBoxes = MessageBox_GetLast().nCount;
  CDirectSoundMgr::ReportError("y", 5, DSERR_GENERIC);
  EXPECT_EQ(nBeeps + 1, CDirectSoundMgr::GetBeepCount());
  EXPECT_EQ(nBoxes, MessageBox_GetLast().nCount);
  EXPECT_STREQ("DSERR_BUFFERLOST (65386) - No message\n", CDirectSoundMgr::GetLastReportText());
  CDirectSoundMgr::SetErrorReporting(0, 0, 0, 0);
}

// With a device, a sound played many times with its plays ending in between
// keeps reusing its voices.
TEST_F(DirectSoundMgrTest, RepeatedPlaysReuseEndedVoices) {
  CDirectSoundBuffer* p = Sound(100, 44100);
  int16_t out[2 * 200];
  for (int i = 0; i < 200; i++) {
    p->PlayInst();
    if (i % 2) HostAudio_Pull(out, 200);  // the plays so far end
  }
  EXPECT_LE(p->GetInstCount(), 2);
}

// Without an audio device the manager gets no buffers, so plays can never
// pile up voices that report "playing" for ever.
TEST(DirectSoundMgrNoDevice, NoBuffersAndNoVoices) {
  ASSERT_FALSE(HostAudio_IsDeviceOpen());
  const char* pOld = std::getenv("SDL_AUDIODRIVER");
  const std::string sOld = pOld ? pOld : "";
  setenv("SDL_AUDIODRIVER", "gablewood_no_such_driver", 1);
  {
    CDirectSoundMgr mgr;
    ASSERT_TRUE(mgr.Init(nullptr, DSSCL_NORMAL, 0));
    EXPECT_FALSE(HostAudio_IsDeviceOpen());
    std::string data = Samples16(std::vector<int16_t>(400, 1000));
    std::string file = WaveBuilder().Fmt(1, 22050, 16).Chunk("data", data).File();
    CDirectSoundBuffer* p = mgr.CreateBufferFromWaveData(Bytes(file), file.size(), kSoundFlags, 0);
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(nullptr, mgr.GetBufList().GetFirstBuf());
    mgr.Term();
  }
  if (pOld)
    setenv("SDL_AUDIODRIVER", sOld.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
