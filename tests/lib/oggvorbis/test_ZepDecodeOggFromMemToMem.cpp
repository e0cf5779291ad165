/*
 * Tests ZepDecodeOggFromMemToMem, which decodes an Ogg Vorbis file held in memory into a newly
 * allocated WAVEFORMATEX and PCM buffer, with the output byte size taken from the file's ORIGSIZE
 * comment. Encode builds each input with libvorbis. Decode calls the function into a Decoded
 * holder, which frees both outputs when it goes out of scope. The tests cover the format chosen
 * for each rate limit and for flag 1, which gives 8-bit output. They also cover how the reduced
 * outputs are derived from the full 16-bit decode, padding with silence, failing input that must
 * leave the caller's outputs untouched, truncated files and chained streams.
 */
#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"

namespace {

// Encodes frames of sample(frame, channel) into an Ogg Vorbis file held in
// memory, with an "ORIGSIZE" comment unless origSize is empty.
std::string Encode(int nChannels, long nRate, int nFrames, const std::string& origSize,
                   const std::function<float(int, int)>& sample, int nSerial = 1) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A quality of 0.3 in VBR mode; a nonzero return means libvorbis refused the channel count or
  // rate, which fails the test rather than the encode.
  EXPECT_EQ(0, vorbis_encode_init_vbr(&vi, nChannels, nRate, 0.3f));
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  // Leaving the tag out is how the failure cases build a file with no size comment at all.
  if (!origSize.empty()) vorbis_comment_add_tag(&vc, "ORIGSIZE", origSize.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number identifies the logical stream; the chained test gives each concatenated
  // stream its own serial.
  ogg_stream_init(&os, nSerial);
  std::string out;
  ogg_page og;
  // Drains pages into out with the given libogg call: ogg_stream_pageout hands over only full
  // pages, while ogg_stream_flush also forces out a partial one.
  auto take = [&](int (*fn)(ogg_stream_state*, ogg_page*)) {
    while (fn(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), og.header_len);
      out.append(reinterpret_cast<char*>(og.body), og.body_len);
    }
  };
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing here puts the three header packets on their own pages before any audio packet is
  // queued.
  take(ogg_stream_flush);
  int nDone = 0;
  for (;;) {
    // Feeds at most 1024 frames per call; once every frame is written, n is 0 or below.
    const int n = std::min(1024, nFrames - nDone);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) {
        for (int c = 0; c < nChannels; ++c) buffer[c][i] = sample(nDone + i, c);
      }
      vorbis_analysis_wrote(&vd, n);
      nDone += n;
    } else {
      // Writing zero frames tells libvorbis the input has ended, so it eventually emits a packet
      // with e_o_s set, which is what ends the loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    bool bEnd = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // A null packet means the packets are taken through the bitrate manager below rather than
      // returned here.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        take(ogg_stream_pageout);
        if (op.e_o_s) bEnd = true;
      }
    }
    if (bEnd) break;
  }
  // Flushes the last partial page, which ogg_stream_pageout holds back.
  take(ogg_stream_flush);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// An amplitude of 0.5 keeps the decoded signal well clear of clipping; every channel gets the same
// value.
float Sine(int nFrame, int) { return 0.5f * std::sin(nFrame * 0.05f); }

// Owns what the decoder returns. The copy is deleted so that two holders can never delete the same
// buffers; nResult starts at -1 so an uncalled decode never reads as success.
struct Decoded {
  int nResult = -1;
  WAVEFORMATEX* pFormat = nullptr;
  unsigned char* pPCM = nullptr;
  DWORD nSize = 0;
  Decoded() = default;
  Decoded(const Decoded&) = delete;
  ~Decoded() {
    delete pFormat;
    delete[] pPCM;
  }
  // Reads the k-th 16-bit unit in host byte order; memcpy is used because pPCM is only a byte
  // pointer.
  int16_t Value16(DWORD k) const {
    int16_t v;
    std::memcpy(&v, pPCM + 2 * k, 2);
    return v;
  }
};

// The defaults give no rate limit and flags 0, which the first format case shows to be full-rate
// 16-bit output.
void Decode(const std::string& file, Decoded& d, DWORD nRateLimit = 0xFFFFFFFF, DWORD nFlags = 0) {
  d.nResult = ZepDecodeOggFromMemToMem(reinterpret_cast<const unsigned char*>(file.data()),
                                       static_cast<DWORD>(file.size()), &d.pFormat, &d.pPCM,
                                       &d.nSize, nRateLimit, nFlags);
}

// Worked example for the first case: 22050 mono frames at 2 bytes each give 44100 bytes, equal to
// ORIGSIZE, and nAvgBytesPerSec is 22050 × 2. In the 22050-limit case, nAvgBytesPerSec is 11024 ×
// 2 = 22048.
TEST(ZepDecodeOgg, SizesAndFormatsFollowOrigSizeAndMode) {
  const std::string mono = Encode(1, 22050, 22050, "44100", Sine);
  const std::string stereo = Encode(2, 44100, 2000, "102", Sine);
  struct {
    const std::string* pFile;
    DWORD nRateLimit, nFlags;
    DWORD nSize, nRate, nAvg;
    WORD nAlign, nBits, nChannels;
  } cases[] = {
      {&mono, 0xFFFFFFFF, 0, 44100, 22050, 44100, 2, 16, 1},
      {&mono, 0xFFFFFFFF, 1, 22050, 22050, 22050, 1, 8, 1},
      {&mono, 44100, 0, 44100, 22050, 44100, 2, 16, 1},  // below the limit: full rate
      {&mono, 22050, 0, 22050, 11024, 22048, 2, 16, 1},   // 11025 with its low bit cleared
      {&stereo, 44100, 0, 50, 22050, 88200, 4, 16, 2},
      {&stereo, 44100, 1, 25, 22050, 44100, 2, 8, 2},
      {&stereo, 0xFFFFFFFF, 1, 51, 44100, 88200, 2, 8, 2},
  };
  for (const auto& c : cases) {
    Decoded d;
    Decode(*c.pFile, d, c.nRateLimit, c.nFlags);
    ASSERT_EQ(ZEPOGG_OK, d.nResult);
    EXPECT_EQ(c.nSize, d.nSize);
    EXPECT_EQ(WAVE_FORMAT_PCM, d.pFormat->wFormatTag);
    EXPECT_EQ(c.nChannels, d.pFormat->nChannels);
    EXPECT_EQ(c.nRate, d.pFormat->nSamplesPerSec);
    EXPECT_EQ(c.nAvg, d.pFormat->nAvgBytesPerSec);
    EXPECT_EQ(c.nAlign, d.pFormat->nBlockAlign);
    EXPECT_EQ(c.nBits, d.pFormat->wBitsPerSample);
    EXPECT_EQ(0, d.pFormat->cbSize);
  }
}

TEST(ZepDecodeOgg, DecodedSamplesFollowTheSignal) {
  Decoded d;
  Decode(Encode(1, 22050, 22050, "44100", Sine), d);
  ASSERT_EQ(ZEPOGG_OK, d.nResult);
  double err = 0;
  // Scales each 16-bit value back to about -1..1 and sums its distance from the encoded sine; the
  // mean must stay under 0.02.
  for (DWORD k = 0; k < 22050; ++k) err += std::fabs(d.Value16(k) / 32767.0 - Sine(k, 0));
  EXPECT_LT(err / 22050, 0.02);
}

TEST(ZepDecodeOgg, ReductionsAreComputedFromTheFullDecode) {
  // A loud square wave clips, so the 8-bit clamp at -32768 is exercised.
  auto square = [](int f, int c) { return ((f / 40) % 2 ? 1.0f : -1.0f) * (c ? 0.3f : 1.0f); };
  // 4000 frames × 2 channels × 2 bytes gives the 16000 bytes that the comment asks for.
  const std::string file = Encode(2, 44100, 4000, "16000", square);
  Decoded full, eight, half, halfEight;
  Decode(file, full);
  Decode(file, eight, 0xFFFFFFFF, 1);
  Decode(file, half, 44100, 0);
  Decode(file, halfEight, 44100, 1);
  ASSERT_EQ(ZEPOGG_OK, full.nResult);
  ASSERT_EQ(16000u, full.nSize);
  ASSERT_EQ(8000u, eight.nSize);
  ASSERT_EQ(8000u, half.nSize);
  ASSERT_EQ(4000u, halfEight.nSize);
  int nClipped = 0;
  // Each 8-bit byte k must equal the full decode's unit k divided by 256 plus 127, clamped; for
  // -32768 that is -128 + 127 = -1, clamped to 0.
  for (DWORD k = 0; k < 8000; ++k) {
    const int v = full.Value16(k);
    if (v == -32768) ++nClipped;
    EXPECT_EQ(std::clamp(v / 256 + 127, 0, 255), eight.pPCM[k]) << k;
  }
  EXPECT_GT(nClipped, 0);
  // Half-rate unit k must equal the mean of the full decode's units 2k and 2k+1, with C++ integer
  // division rounding toward zero.
  for (DWORD k = 0; k < 4000; ++k) {
    const int a = full.Value16(2 * k), b = full.Value16(2 * k + 1);
    EXPECT_EQ((a + b) / 2, half.Value16(k)) << k;
  }
  // Both reductions combine: the pair's sum is divided by 512, which is 2 × 256, then offset by
  // 127 and clamped.
  for (DWORD k = 0; k < 4000; ++k) {
    const int a = full.Value16(2 * k), b = full.Value16(2 * k + 1);
    EXPECT_EQ(std::clamp((a + b) / 512 + 127, 0, 255), halfEight.pPCM[k]) << k;
  }
}

TEST(ZepDecodeOgg, ShortDecodeIsPaddedWithSilence) {
  // 1000 frames decode to 2000 bytes; the comment asks for 6000.
  auto loud = [](int, int) { return 0.5f; };
  const std::string file = Encode(1, 22050, 1000, "6000", loud);
  Decoded d16, d8;
  Decode(file, d16);
  Decode(file, d8, 0xFFFFFFFF, 1);
  ASSERT_EQ(ZEPOGG_OK, d16.nResult);
  ASSERT_EQ(6000u, d16.nSize);
  ASSERT_EQ(3000u, d8.nSize);
  // Sample 500 lies inside the 1000 decoded frames, so the constant 0.5 signal must be nonzero
  // there.
  EXPECT_NE(0, d16.Value16(500));
  // From byte 2100 on, which is past the 2000 decoded bytes, the 16-bit padding must be zero
  // bytes.
  for (DWORD k = 2100; k < 6000; ++k) ASSERT_EQ(0, d16.pPCM[k]) << k;
  // For 8-bit output, silence is the value 127, checked from byte 1050 on, which is half of 2100.
  for (DWORD k = 1050; k < 3000; ++k) ASSERT_EQ(127, d8.pPCM[k]) << k;
}

TEST(ZepDecodeOgg, BadInputFailsAndLeavesOutputsAlone) {
  std::string noise(5000, '\0');
  // Fills the buffer with fixed, repeatable bytes so every run gets the same non-Ogg input.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7 + 3);
  const std::string good = Encode(1, 22050, 3000, "6000", Sine);
  std::string trailing = good + noise;
  struct { std::string file; int nResult; } cases[] = {
      {Encode(1, 22050, 3000, "", Sine), ZEPOGG_NO_SIZE},
      {Encode(1, 22050, 3000, "0", Sine), ZEPOGG_NO_SIZE},
      {Encode(1, 22050, 3000, "-6000", Sine), ZEPOGG_NO_SIZE},
      {Encode(1, 22050, 3000, "999999999999", Sine), ZEPOGG_NO_SIZE},
      {Encode(1, 22050, 3000, "268435457", Sine), ZEPOGG_NO_SIZE},
      {noise, ZEPOGG_BAD_STREAM},
      {noise.substr(0, 100), ZEPOGG_BAD_STREAM},  // short non-Ogg input is a failure too
      {std::string(), ZEPOGG_BAD_STREAM},
      {good.substr(0, 60), ZEPOGG_BAD_STREAM},    // cut inside the headers
      {trailing, ZEPOGG_BAD_STREAM},              // 4096 bytes or more of junk after the stream
  };
  for (const auto& c : cases) {
    // Points both outputs at a stack object and sets the size to 77; after any failure they must
    // still hold these exact values.
    WAVEFORMATEX sentinel;
    WAVEFORMATEX* pFormat = &sentinel;
    unsigned char* pPCM = reinterpret_cast<unsigned char*>(&sentinel);
    DWORD nSize = 77;
    EXPECT_EQ(c.nResult, ZepDecodeOggFromMemToMem(
                             reinterpret_cast<const unsigned char*>(c.file.data()),
                             static_cast<DWORD>(c.file.size()), &pFormat, &pPCM, &nSize,
                             0xFFFFFFFF, 0))
        << c.file.size();
    EXPECT_EQ(&sentinel, pFormat);
    EXPECT_EQ(77u, nSize);
  }
}

TEST(ZepDecodeOgg, TruncatedFilesNeverReadPastTheirEnd) {
  const std::string good = Encode(2, 44100, 6000, "24000", Sine);
  // Tries every prefix length that is a multiple of 97, starting with the empty input.
  for (size_t n = 0; n < good.size(); n += 97) {
    // A copy of exactly n bytes, so a read past the end shows under the sanitizers.
    std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    Decoded d;
    d.nResult = ZepDecodeOggFromMemToMem(cut.data(), static_cast<DWORD>(n), &d.pFormat,
                                         &d.pPCM, &d.nSize, 0xFFFFFFFF, 0);
    // A cut file may still decode, and then it must still report the full ORIGSIZE of 6000 frames
    // × 2 channels × 2 bytes; otherwise no format may be handed back.
    if (d.nResult == ZEPOGG_OK) {
      EXPECT_EQ(24000u, d.nSize);
    } else {
      EXPECT_EQ(nullptr, d.pFormat);
    }
  }
}

TEST(ZepDecodeOgg, ChainedStreamsGiveTheLastStream) {
  // Two streams are joined back to back with different serials and formats; only the second
  // stream's size and channel count must come out.
  const std::string file = Encode(1, 22050, 2000, "4000", Sine, 1) +
                           Encode(2, 44100, 1000, "4004", Sine, 2);
  Decoded d;
  Decode(file, d);
  ASSERT_EQ(ZEPOGG_OK, d.nResult);
  EXPECT_EQ(4004u, d.nSize);
  EXPECT_EQ(2, d.pFormat->nChannels);
  // A damaged second stream fails the whole file, freeing the first.
  const std::string bad = Encode(1, 22050, 2000, "4000", Sine, 1) +
                          Encode(1, 22050, 2000, "", Sine, 2);
  Decoded b;
  Decode(bad, b);
  EXPECT_EQ(ZEPOGG_NO_SIZE, b.nResult);
  EXPECT_EQ(nullptr, b.pFormat);
}

}  // namespace
