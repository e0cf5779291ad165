/*
 * Tests streaming of WAV items from a folder opened as an archive. Each test writes RIFF/WAVE
 * files built byte by byte, opens the folder with CRezMgr and hands items to the fixture's stream
 * manager. The first test checks the header parser GetWaveInformationFromRez on good and malformed
 * files. The others create streams, pull device frames through HostAudio_Pull, advance the fake
 * clock and call UpdateStreams, then inspect the buffer contents and the stream list. Contents
 * reads a stream's buffer through Lock/Unlock, so each check sees exactly what the last fill or
 * refill wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/rezmgr/RezMgr.h"
#include "tests/engine/dsound/PulledSoundTest.h"
#include "tests/support/TestEnv.h"

namespace {

// Encodes n as four little-endian bytes, the way RIFF sizes are stored; 0x12345678 becomes 78 56
// 34 12.
std::string Dword(DWORD n) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return s;
}
// Two little-endian bytes, low byte first.
std::string Word(WORD n) { return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }
// Builds the id, a 32-bit body size and the body. An odd-length body gets one zero pad byte that
// the size field does not count, so Chunk("LIST", "abc") is 8 + 3 + 1 = 12 bytes. With bPad false
// the chunk is left unpadded.
std::string Chunk(const std::string& id, const std::string& body, bool bPad = true) {
  std::string s = id + Dword(static_cast<DWORD>(body.size())) + body;
  if (bPad && (body.size() & 1)) s += '\0';
  return s;
}
// A PCM "fmt " body: 16 bytes, or 18 with the extra-size word.
std::string FmtBody(WORD nChannels, DWORD nRate, WORD nBits, bool b18 = false) {
  // Block align is bytes per frame: mono 16-bit gives 2, so the byte-rate field for 22050 Hz is
  // 44100.
  const WORD nAlign = static_cast<WORD>(nChannels * nBits / 8);
  // Format tag 1 is PCM; the 18-byte form appends a zero extra-size word.
  return Word(1) + Word(nChannels) + Dword(nRate) + Dword(nRate * nAlign) + Word(nAlign) +
         Word(nBits) + (b18 ? Word(0) : std::string());
}
std::string Riff(const std::string& chunks, int nSizeAdjust = 0) {
  // The size field counts "WAVE" plus the chunks; nSizeAdjust makes it disagree with the real
  // length, as the RIFFSHORT case needs.
  return "RIFF" + Dword(static_cast<DWORD>(chunks.size() + 4 + nSizeAdjust)) + "WAVE" + chunks;
}
// Bytes 1, 2, 3 ... (never 0 or 128).
std::string PatternBytes(size_t n) {
  std::string s;
  // Cycling through 1..127 keeps every byte different from 16-bit silence (0) and 8-bit silence
  // (0x80), so padding the stream writes can be told apart from data.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(1 + i % 127);
  return s;
}

class StreamRezTest : public PulledSoundTest<CDirectSoundMgrStreamRez> {
 protected:
  // The base teardown runs first, while m_Rez is still open, because the streams made in the tests
  // were built from its items.
  void TearDown() override {
    PulledSoundTest::TearDown();
    m_Rez.Close();
  }
  // Writes NAME.WAV files into a folder read as an archive.
  void OpenArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) ASSERT_TRUE(gwtest::WriteFile(m_Dir.File(f.first + ".WAV"), f.second));
    // The folder itself is opened, so each NAME.WAV is found as item NAME of type WAV.
    ASSERT_TRUE(m_Rez.Open(m_Dir.Path().c_str()));
  }
  CRezItm* Item(const char* pszName) { return m_Rez.GetRezFromPath(pszName, CRezMgr::StrToType("WAV")); }
  static std::string Contents(CDirectSoundMgrStream& s) {
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Locks the whole buffer from offset 0 and copies the first locked region only.
    EXPECT_TRUE(s.GetBuffer()->Lock(0, s.GetBufferSize(), &p1, &n1, &p2, &n2, 0));
    std::string v(static_cast<const char*>(p1), n1);
    s.GetBuffer()->Unlock(p1, n1, p2, n2);
    return v;
  }

  gwtest::FakeClock m_Clock{1000};
  gwtest::TempDir m_Dir;
  CRezMgr m_Rez;
};

TEST_F(StreamRezTest, WaveInformationFromItems) {
  const std::string fmt16 = Chunk("fmt ", FmtBody(1, 22050, 16));
  const std::string data = Chunk("data", PatternBytes(100));
  // The RIFF id, the size field and "WAVE" come before the first chunk.
  const size_t nHeader = 12;
  OpenArchive({
      {"PLAIN", Riff(fmt16 + data)},
      {"LIST", Riff(Chunk("fmt ", FmtBody(2, 44100, 16, true)) + Chunk("LIST", "abc") + data)},
      {"NODATA", Riff(fmt16 + Chunk("LIST", "abcd"))},
      {"NOFMT", Riff(data)},
      {"NOTRIFF", "RIFX" + Riff(fmt16 + data).substr(4)},
      {"NOTWAVE", Riff(fmt16 + data).substr(0, 8) + "AVI " + fmt16 + data},
      {"SHORTFMT", Riff(Chunk("fmt ", FmtBody(1, 22050, 16).substr(0, 14)) + data)},
      {"LONGDATA", Riff(fmt16 + "data" + Dword(5000) + PatternBytes(100))},
      {"RIFFSHORT", Riff(fmt16 + data, -static_cast<int>(data.size()))},
      {"TRUNCATED", Riff(fmt16 + data).substr(0, 30)},
      {"TINY", "RIFF"},
  });
  // bOk is the expected parse result, nStart the data offset in the item and nSize the data
  // length. PLAIN: 12 header + 24 for the 16-byte fmt chunk + 8 data header = 44, size 100. LIST:
  // 12 + 26 + 12 + 8 = 58. LONGDATA claims 5000 data bytes, but only 100 follow. RIFFSHORT's size
  // field is reduced by the 108-byte data chunk. TRUNCATED keeps 30 bytes, so it ends inside the
  // fmt chunk.
  struct Case {
    const char* pszName;
    BOOL bOk;
    DWORD nStart, nSize;
    WORD nChannels;
  } cases[] = {
      {"PLAIN", 1, nHeader + 24 + 8, 100, 1},
      {"LIST", 1, nHeader + 26 + 12 + 8, 100, 2},  // odd LIST padded to 4
      {"NODATA", 0, 0, 0, 0},
      {"NOFMT", 0, 0, 0, 0},
      {"NOTRIFF", 0, 0, 0, 0},
      {"NOTWAVE", 0, 0, 0, 0},
      {"SHORTFMT", 0, 0, 0, 0},
      {"LONGDATA", 1, nHeader + 24 + 8, 100, 1},  // bounded by the item
      {"RIFFSHORT", 0, 0, 0, 0},                  // data lies past the RIFF size
      {"TRUNCATED", 0, 0, 0, 0},
      {"TINY", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CRezItm* pItem = Item(c.pszName);
    ASSERT_NE(pItem, nullptr) << c.pszName;
    WAVEFORMATEX format = {};
    DWORD nStart = 0, nSize = 0;
    EXPECT_EQ(CDirectSoundMgrStreamRez::GetWaveInformationFromRez(pItem, &format, &nStart, &nSize),
              c.bOk)
        << c.pszName;
    // A header the parser refuses must also make stream creation fail.
    if (!c.bOk) {
      EXPECT_EQ(m_Mgr.CreateStreamingBufferFromRez(pItem, 4000, 1000, 0x100E0, false, false), nullptr)
          << c.pszName;
      continue;
    }
    EXPECT_EQ(nStart, c.nStart) << c.pszName;
    EXPECT_EQ(nSize, c.nSize) << c.pszName;
    EXPECT_EQ(format.nChannels, c.nChannels) << c.pszName;
    EXPECT_EQ(format.wBitsPerSample, 16) << c.pszName;
  }
  // None of the failed creations left a stream behind, and a null item is refused.
  EXPECT_EQ(m_Mgr.GetStreamCount(), 0);
  EXPECT_EQ(m_Mgr.CreateStreamingBufferFromRez(nullptr, 4000, 1000, 0, false, false), nullptr);
}

TEST_F(StreamRezTest, LoopingRefillsFromTheStart) {
  OpenArchive({{"SHORT", Riff(Chunk("fmt ", FmtBody(1, 22050, 16)) + Chunk("data", PatternBytes(3000)))}});
  CDirectSoundBufferStreamRez* p =
      m_Mgr.CreateStreamingBufferFromRez(Item("SHORT"), 4000, 1000, 0x100E0, false, false);
  ASSERT_NE(p, nullptr);
  // The byte rate is 44100, so 3000 bytes last 3000 * 1000 / 44100 = 68 ms with integer division.
  EXPECT_EQ(p->GetDuration(), 3000u * 1000 / 44100);
  // Without looping: the data and 1000 bytes of silence.
  EXPECT_EQ(Contents(p->GetStream()), PatternBytes(3000) + std::string(1000, '\0'));

  // Looping takes effect on the next fill, so the item is set again. The 4000-byte buffer then
  // holds the 3000 data bytes and wraps to the first 1000, with no silence.
  p->SetLooping(true);
  ASSERT_TRUE(p->SetNewRezItm(Item("SHORT")));
  const std::string sData = PatternBytes(3000);
  EXPECT_EQ(Contents(p->GetStream()), sData + sData.substr(0, 1000));
  EXPECT_EQ(p->GetStream().GetSilenceWritten(), 0u);

  // Played through 3000 bytes: the refill carries on from byte 1000 and
  // wraps to the start of the data again.
  ASSERT_TRUE(p->Play());
  // Two samples per device frame; 3000 device frames use the first 3000 bytes of the buffer.
  std::vector<int16_t> out(2 * 3000);
  HostAudio_Pull(out.data(), 3000);  // 1500 source frames = 3000 bytes
  // Time has to pass before UpdateStreams refills.
  m_Clock.Advance(101);
  ASSERT_TRUE(m_Mgr.UpdateStreams(DSSTREAM_NOW));
  EXPECT_EQ(p->GetStream().GetNextWritePos(), 3000u);
  // The first fill left the source read position at byte 1000 after wrapping. The 3000 freed bytes
  // therefore get source bytes 1000..2999 and then 0..999, while buffer bytes 3000..3999 still
  // hold the earlier 0..999.
  EXPECT_EQ(Contents(p->GetStream()), sData.substr(1000, 2000) + sData.substr(0, 1000) +
                                          sData.substr(0, 1000));
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(StreamRezTest, StreamedItemPlaysThroughTheMixerToItsEnd) {
  // One second of 16-bit mono at 22050 Hz: sample k is k + 1.
  const int nFrames = 22050;
  std::string samples;
  // Each 16-bit sample equals its frame number plus one, so a missing, repeated or reordered frame
  // shows as a wrong value; 22050 frames are 44100 bytes.
  for (int k = 0; k < nFrames; ++k) samples += Word(static_cast<WORD>(k + 1));
  OpenArchive({{"MUSIC", Riff(Chunk("fmt ", FmtBody(1, 22050, 16)) + Chunk("data", samples))}});

  // 8821 bytes is rounded down to whole frames (200 ms).
  CDirectSoundBufferStreamRez* p =
      m_Mgr.CreatePlayDeleteStreamingBufferFromRez(Item("MUSIC"), 8821, 2000, 0x100E0);
  ASSERT_NE(p, nullptr);
  // 8820 bytes is 4410 two-byte frames, 200 ms at 44100 bytes a second.
  EXPECT_EQ(p->GetStream().GetBufferSize(), 8820u);
  EXPECT_EQ(p->GetDuration(), 1000u);
  EXPECT_EQ(m_Mgr.GetStreamCount(), 1);

  // The device reports where the mixer stands.
  std::vector<int16_t> out(2 * 100);
  HostAudio_Pull(out.data(), 100);
  DWORD nPlay = 0;
  // The play position is in source bytes: 100 device frames at twice the source rate are 50 frames
  // of 2 bytes each.
  ASSERT_TRUE(p->GetCurrentPosition(&nPlay, nullptr));
  EXPECT_EQ(nPlay, 100u);  // 50 source frames
  std::vector<int16_t> left;
  // Only the left channel is kept, since device frames are stereo pairs.
  for (int i = 0; i < 100; ++i) left.push_back(out[2 * i]);

  // One frame tick at a time: mix 1024 device frames, then update.
  int nTicks = 0;
  // The tick cap ends the loop if the stream is never deleted; about 43 ticks of 1024 frames cover
  // the 44100 device frames of the clip.
  while (m_Mgr.GetStreamCount() > 0 && nTicks < 200) {
    // Cleared before each pull, so a frame the mixer leaves untouched reads as 0.
    out.assign(2 * 1024, 0);
    HostAudio_Pull(out.data(), 1024);
    for (int i = 0; i < 1024; ++i) left.push_back(out[2 * i]);
    m_Clock.Advance(25);
    ASSERT_TRUE(m_Mgr.UpdateStreams(DSSTREAM_NOW));
    ++nTicks;
  }
  EXPECT_EQ(m_Mgr.GetStreamCount(), 0) << "the stream was deleted once it had played";
  // Every source sample came out once, in order, at the even device frames,
  // and only silence followed.
  ASSERT_GE(left.size(), static_cast<size_t>(2 * nFrames));
  // The device runs at twice the source rate, so source frame k lands at device frame 2k.
  for (int k = 0; k < nFrames; ++k) ASSERT_EQ(left[2 * k], k + 1) << "source frame " << k;
  for (size_t i = 2 * nFrames; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << "device frame " << i;
}

TEST_F(StreamRezTest, StoppedStreamsRewindOrGo) {
  // 8-bit mono: each byte is one frame, and silence is 0x80.
  OpenArchive({{"CLIP", Riff(Chunk("fmt ", FmtBody(1, 22050, 8)) + Chunk("data", PatternBytes(1000)))}});
  // The two flag pairs differ in what happens on stop: pKeep stays in the stream list, while pGo
  // is removed.
  CDirectSoundBufferStreamRez* pKeep =
      m_Mgr.CreateStreamingBufferFromRez(Item("CLIP"), 2000, 100, 0x100E0, true, false);
  CDirectSoundBufferStreamRez* pGo =
      m_Mgr.CreateStreamingBufferFromRez(Item("CLIP"), 2000, 100, 0x100E0, false, true);
  ASSERT_NE(pKeep, nullptr);
  ASSERT_NE(pGo, nullptr);
  EXPECT_EQ(m_Mgr.GetStreamList().GetFirstStream(), pGo);  // newest first
  EXPECT_EQ(m_Mgr.GetBufList().GetFirstBuf(), nullptr);    // not among the sounds
  // A 2000-byte buffer takes the whole 1000-byte clip followed by 1000 bytes of 8-bit silence.
  const std::string sFirst = PatternBytes(1000) + std::string(1000, '\x80');
  EXPECT_EQ(Contents(pKeep->GetStream()), sFirst);

  ASSERT_TRUE(pKeep->Play());
  ASSERT_TRUE(pGo->Play());
  ASSERT_TRUE(m_Mgr.UpdateStreams(DSSTREAM_NOW));  // both seen playing
  // StopAll stops both streams; the next update removes pGo and rewinds pKeep.
  ASSERT_TRUE(m_Mgr.StopAll());
  ASSERT_TRUE(m_Mgr.UpdateStreams(DSSTREAM_NOW));
  EXPECT_EQ(m_Mgr.GetStreamCount(), 1);
  EXPECT_EQ(m_Mgr.GetStreamList().GetFirstStream(), pKeep);
  EXPECT_EQ(Contents(pKeep->GetStream()), sFirst);
  // Rewinding refilled the buffer from the start of the data, and that fill consumed the whole
  // clip, so the read position is the 44-byte data offset plus the 1000 data bytes.
  EXPECT_EQ(pKeep->GetStream().GetReadPos(), pKeep->GetStream().GetDataSize() + 44u);
  // Rewound, it plays again from the start.
  ASSERT_TRUE(pKeep->Play());
  EXPECT_TRUE(pKeep->IsPlaying());
}

}  // namespace
