/*
 * These tests cover a sound stream that refills a circular device buffer from a subclass's
 * ReadData as the play position moves. CMemoryStream serves a numbered byte pattern and lets each
 * test set the play position by hand or fall back to a clock estimate. Each test calls Update with
 * explicit or fake-clock times, then locks the buffer and checks which source bytes sit at which
 * buffer offsets. The cases are: refill across the wrap, the 100 ms refill limit, a full buffer
 * versus an empty one at the write position, silence after the data ends, a clock-only position,
 * and Init failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dsound/DirectSoundMgrStream.h"
#include "tests/engine/dsound/PulledSoundTest.h"
#include "tests/support/TestEnv.h"

namespace {

// Block align and byte rate are derived from the arguments: Format(16) gives 2 bytes per frame and
// 44100 bytes a second at 22050 Hz.
WAVEFORMATEX Format(WORD nBits, WORD nChannels = 1, DWORD nRate = 22050) {
  WAVEFORMATEX f = {};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = nChannels;
  f.nSamplesPerSec = nRate;
  f.nBlockAlign = static_cast<WORD>(nChannels * nBits / 8);
  f.nAvgBytesPerSec = nRate * f.nBlockAlign;
  f.wBitsPerSample = nBits;
  return f;
}

// Byte i of the source; never a silence value.
BYTE Pattern(size_t i) { return static_cast<BYTE>(1 + i % 127); }

// A stream over bytes in memory whose play position the test sets.
class CMemoryStream : public CDirectSoundMgrStream {
 public:
  explicit CMemoryStream(size_t nBytes) {
    for (size_t i = 0; i < nBytes; ++i) m_sData.push_back(static_cast<char>(Pattern(i)));
  }
  // Fills the first region and then the second, each only as far as data remains; it returns 1
  // even when nothing is left, so the end of the data shows only in the counts.
  BOOL ReadData(BYTE* pFirst, DWORD nFirst, DWORD* pnFirst, BYTE* pSecond, DWORD nSecond,
                DWORD* pnSecond) override {
    ++m_nReads;
    Chunk(pFirst, nFirst, pnFirst);
    Chunk(pSecond, nSecond, pnSecond);
    return 1;
  }
  BOOL Start() override {
    // Rewinds the source; m_bStartResult lets a test make the start fail.
    m_nRead = 0;
    return m_bStartResult;
  }
  BOOL GetPlayPosition(DWORD dwTime, DWORD* pnPlay) override {
    // In clock-only mode, the base class estimates the position from the time; otherwise
    // 0xFFFFFFFF means no position and the call fails.
    if (m_bClockOnly) return EstimatePlayPosition(dwTime, pnPlay);
    if (m_nPlay == 0xFFFFFFFF) return 0;
    *pnPlay = m_nPlay;
    return 1;
  }

  std::string m_sData;
  size_t m_nRead = 0;
  int m_nReads = 0;
  DWORD m_nPlay = 0;
  bool m_bClockOnly = false;
  BOOL m_bStartResult = 1;

 private:
  void Chunk(BYTE* p, DWORD n, DWORD* pnCount) {
    DWORD k = 0;
    while (k < n && m_nRead < m_sData.size()) p[k++] = static_cast<BYTE>(m_sData[m_nRead++]);
    if (pnCount) *pnCount = k;
  }
};

class StreamTest : public PulledSoundTest<CDirectSoundMgr> {
 protected:
  // Locks the whole buffer from offset 0, so all of it is expected in the first region.
  static std::vector<BYTE> Contents(CDirectSoundMgrStream& s) {
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    EXPECT_TRUE(s.GetBuffer()->Lock(0, s.GetBufferSize(), &p1, &n1, &p2, &n2, 0));
    const BYTE* p = static_cast<const BYTE*>(p1);
    std::vector<BYTE> v(p, p + n1);
    s.GetBuffer()->Unlock(p1, n1, p2, n2);
    return v;
  }
  // Buffer bytes [nAt, nAt + nCount) hold source bytes from nFrom on.
  static void ExpectSource(const std::vector<BYTE>& v, size_t nAt, size_t nCount, size_t nFrom) {
    for (size_t i = 0; i < nCount; ++i) {
      ASSERT_EQ(v[nAt + i], Pattern(nFrom + i)) << "buffer byte " << nAt + i;
    }
  }
  static size_t CountOf(const std::vector<BYTE>& v, BYTE b) {
    size_t n = 0;
    for (BYTE x : v) n += x == b;
    return n;
  }

  // Init with DSSTREAM_NOW records 1000 as the start time, so the updates at 1101 and later are
  // more than 100 ms on.
  gwtest::FakeClock m_Clock{1000};
  WAVEFORMATEX m_Format16 = Format(16);
};

TEST_F(StreamTest, RefillsThePlayedPartAcrossTheWrap) {
  CMemoryStream s(40000);
  ASSERT_TRUE(s.Init(&m_Mgr, &m_Format16, 8000, 2000, nullptr, DSSTREAM_NOW));
  EXPECT_EQ(s.GetNextWritePos(), 0u);
  ExpectSource(Contents(s), 0, 8000, 0);
  ASSERT_TRUE(s.Play());

  // Bytes 0 to 6000 have played, so they are refilled with source bytes 8000 onward, and the write
  // position moves to 6000.
  s.m_nPlay = 6000;
  ASSERT_TRUE(s.Update(1101));
  EXPECT_EQ(s.GetNextWritePos(), 6000u);
  ExpectSource(Contents(s), 0, 6000, 8000);

  // Write position 6000, play position 1000: 3000 bytes, as 2000 at 6000
  // and 1000 at 0.
  s.m_nPlay = 1000;
  ASSERT_TRUE(s.Update(1202));
  EXPECT_EQ(s.GetNextWritePos(), 1000u);
  std::vector<BYTE> v = Contents(s);
  ExpectSource(v, 6000, 2000, 14000);
  ExpectSource(v, 0, 1000, 16000);
  ExpectSource(v, 1000, 5000, 9000);  // not yet played: untouched

  // Less than the minimum refill free: nothing happens.
  const int nReads = s.m_nReads;
  // Only 1999 bytes have been freed since 1000, one short of the 2000-byte minimum refill.
  s.m_nPlay = 2999;
  ASSERT_TRUE(s.Update(1303));
  EXPECT_EQ(s.m_nReads, nReads);
  EXPECT_EQ(s.GetNextWritePos(), 1000u);

  // A device without a position makes Update fail.
  s.m_nPlay = 0xFFFFFFFF;
  EXPECT_FALSE(s.Update(1404));
}

TEST_F(StreamTest, RefillsAtMostEvery100Ms) {
  CMemoryStream s(40000);
  // Start time 1000 and a minimum refill of 1000 bytes.
  ASSERT_TRUE(s.Init(&m_Mgr, &m_Format16, 8000, 1000, nullptr, 1000));
  ASSERT_TRUE(s.Play());
  s.m_nPlay = 4000;
  struct Step {
    DWORD dwTime;
    DWORD nWriteAfter;
  } steps[] = {{1100, 0}, {1101, 4000}, {1150, 4000}, {1201, 4000}, {1202, 4000}};
  // After 1101 the position has not moved: a full buffer is left alone.
  for (const Step& step : steps) {
    ASSERT_TRUE(s.Update(step.dwTime));
    EXPECT_EQ(s.GetNextWritePos(), step.nWriteAfter) << step.dwTime;
  }
  s.m_nPlay = 6000;
  // Exactly 100 ms is not enough; 1303 is the first time past the limit.
  ASSERT_TRUE(s.Update(1302));  // 100 ms after the last refill at 1202
  EXPECT_EQ(s.GetNextWritePos(), 4000u);
  ASSERT_TRUE(s.Update(1303));
  EXPECT_EQ(s.GetNextWritePos(), 6000u);

  // DSSTREAM_NOW reads the clock.
  s.m_nPlay = 7000;
  // DSSTREAM_NOW takes the fake clock: 1403 is 100 ms after 1303 and is refused, while 1404
  // refills and is recorded.
  m_Clock.Set(1403);
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));
  EXPECT_EQ(s.GetNextWritePos(), 6000u);
  m_Clock.Set(1404);
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));
  EXPECT_EQ(s.GetNextWritePos(), 7000u);
  EXPECT_EQ(s.GetLastRefillTime(), 1404u);
}

TEST_F(StreamTest, PositionAtTheWritePositionIsFullUntilALapHasPlayed) {
  // 8000 bytes at 44100 bytes a second: a lap takes 181 ms.
  CMemoryStream s(40000);
  // At 1150, only 150 ms have passed, so play position 0 equals the write position and the buffer
  // counts as full; at 1300, more than a lap has passed and all 8000 bytes are read from source
  // byte 8000 on.
  ASSERT_TRUE(s.Init(&m_Mgr, &m_Format16, 8000, 2000, nullptr, DSSTREAM_NOW));
  ASSERT_TRUE(s.Play());
  const int nReads = s.m_nReads;
  m_Clock.Set(1150);
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));  // started 150 ms ago: still full
  EXPECT_EQ(s.m_nReads, nReads);
  ExpectSource(Contents(s), 0, 8000, 0);
  m_Clock.Set(1300);
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));  // a whole lap: refilled whole
  EXPECT_EQ(s.GetNextWritePos(), 0u);
  ExpectSource(Contents(s), 0, 8000, 8000);
}

TEST_F(StreamTest, DataEndIsPaddedWithSilenceAndStopsAfterAWholeBuffer) {
  struct Case {
    WORD nBits;
    BYTE nSilence;
  } cases[] = {{16, 0}, {8, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nBits);
    WAVEFORMATEX format = Format(c.nBits);
    CMemoryStream s(3000);
    // 3000 source bytes into a 4000-byte buffer leave 1000 bytes of silence at the end.
    ASSERT_TRUE(s.Init(&m_Mgr, &format, 4000, 1000, nullptr, 1000));
    EXPECT_EQ(s.GetSilenceValue(), c.nSilence);
    std::vector<BYTE> v = Contents(s);
    ExpectSource(v, 0, 3000, 0);
    EXPECT_EQ(CountOf(v, c.nSilence), 1000u);
    EXPECT_EQ(s.GetSilenceWritten(), 1000u);
    ASSERT_TRUE(s.Play());
    const int nReads = s.m_nReads;

    // The 2000 freed bytes get only silence, so the silence count goes from 1000 to 3000.
    s.m_nPlay = 2000;
    ASSERT_TRUE(s.Update(1101));
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.GetSilenceWritten(), 3000u);
    s.m_nPlay = 2999;  // 999 bytes: below the minimum refill
    ASSERT_TRUE(s.Update(1202));
    EXPECT_TRUE(s.IsPlaying());
    // The next 1000 bytes bring the silence to 4000, the whole buffer, and the stream stops.
    s.m_nPlay = 3000;
    ASSERT_TRUE(s.Update(1303));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(CountOf(Contents(s), c.nSilence), 4000u);
    EXPECT_EQ(s.m_nReads, nReads);  // no reads once silence began
    EXPECT_TRUE(s.Update(1404));    // stopped: nothing to do
  }
}

TEST_F(StreamTest, DeviceWithoutPositionFollowsTheClock) {
  CMemoryStream s(40000);
  s.m_bClockOnly = true;
  ASSERT_TRUE(s.Init(&m_Mgr, &m_Format16, 8000, 1000, nullptr, DSSTREAM_NOW));
  ASSERT_TRUE(s.Play());
  // 120 ms at 44100 bytes a second: 5292 bytes played.
  m_Clock.Set(1120);
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));
  EXPECT_EQ(s.GetNextWritePos(), 5292u);
  ExpectSource(Contents(s), 0, 5292, 8000);
  // 250 ms gives 11025 bytes, or 3025 past one lap, taken down to the 2-byte block as 3024.
  m_Clock.Set(1250);  // 11025 bytes: round the buffer to 3024
  ASSERT_TRUE(s.Update(DSSTREAM_NOW));
  EXPECT_EQ(s.GetNextWritePos(), 3024u);
}

TEST_F(StreamTest, FailedStartEndsTheStreamAndFreesOnlyItsOwnBuffer) {
  CMemoryStream s(100);
  s.m_bStartResult = 0;
  // A failed Start makes Init fail and removes the buffer Init created.
  EXPECT_FALSE(s.Init(&m_Mgr, &m_Format16, 4000, 500, nullptr, 1000));
  EXPECT_FALSE(s.IsInitialized());
  EXPECT_EQ(m_Mgr.GetBufList().GetFirstBuf(), nullptr);

  CDirectSoundBuffer* pGiven = m_Mgr.CreateBuffer(&m_Format16, 4000, 0x100E0);
  ASSERT_NE(pGiven, nullptr);
  // A buffer passed in by the caller stays in the manager's list after the failure.
  EXPECT_FALSE(s.Init(&m_Mgr, &m_Format16, 4000, 500, pGiven, 1000));
  EXPECT_EQ(m_Mgr.GetBufList().GetFirstBuf(), pGiven);

  // A null manager and a zero buffer size are both refused.
  EXPECT_FALSE(s.Init(nullptr, &m_Format16, 4000, 500, nullptr, 1000));
  EXPECT_FALSE(s.Init(&m_Mgr, &m_Format16, 0, 500, nullptr, 1000));
}

}  // namespace
