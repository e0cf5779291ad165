#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "SoundMgrTest.h"
#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"

namespace {

using gwtest::kTypeOGG;
using gwtest::kTypeWAV;
using gwtest::SoundMgrTest;
using gwtest::Wave;

// The game's Ogg Vorbis plug-in as the tests need it: 16-bit PCM at the
// stream's own rate.
class OggDecoder : public CSoundDecoderBase {
 public:
  OggDecoder() {
    m_dwType = kTypeOGG;
    std::strcpy(m_sExtension, ".OGG");
  }
  bool Decode(const unsigned char* pData, DWORD nSize, WAVEFORMATEX** ppFormat, unsigned char** ppSamples,
              DWORD* pnSize) override {
    return ZepDecodeOggFromMemToMem(pData, nSize, ppFormat, ppSamples, pnSize, 0xFFFFFFFF, 0) == ZEPOGG_OK;
  }
};

// A mono sine of nFrames frames as an Ogg Vorbis file with an "ORIGSIZE"
// comment (the PCM bytes at 16 bits).
std::string EncodeSine(long nRate, int nFrames) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  EXPECT_EQ(0, vorbis_encode_init_vbr(&vi, 1, nRate, 0.3f));
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ORIGSIZE", std::to_string(2 * nFrames).c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::string out;
  ogg_page og;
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
  take(ogg_stream_flush);
  float** buffer = vorbis_analysis_buffer(&vd, nFrames);
  for (int i = 0; i < nFrames; ++i) buffer[0][i] = 0.5f * std::sin(i * 0.1f);
  vorbis_analysis_wrote(&vd, nFrames);
  vorbis_analysis_wrote(&vd, 0);
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    ogg_packet op;
    while (vorbis_bitrate_flushpacket(&vd, &op)) {
      ogg_stream_packetin(&os, &op);
      take(ogg_stream_pageout);
    }
  }
  take(ogg_stream_flush);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

int Peak(const std::vector<int16_t>& samples) {
  int nPeak = 0;
  for (int16_t v : samples) nPeak = std::max(nPeak, std::abs(static_cast<int>(v)));
  return nPeak;
}

TEST_F(SoundMgrTest, OggMusicDecodesToItsOrigSizePlaysLoopsAndTakesTheMusicVolume) {
  const int nFrames = 4410;  // 0.2 s at 22050 Hz
  OpenArchive({{"GAME/MUSIC/TRACK1.OGG", EncodeSine(22050, nFrames)},
               {"GAME/MUSIC/BROKEN.OGG", "OggS but nothing else"},
               {"GAME/SOUNDS/CLICK.WAV", Wave(1, 22050, 22050)}});
  Start();
  OggDecoder ogg;
  ASSERT_TRUE(m_pMgr->AddSoundFormat(&ogg));

  CSound* pMusic = m_pMgr->AddSoundTryDecoders("MUSIC1", Item("GAME_MUSIC_TRACK1", kTypeOGG));
  ASSERT_NE(nullptr, pMusic);
  EXPECT_EQ(static_cast<DWORD>(2 * nFrames), pMusic->GetBufferSize());
  WAVEFORMATEX f;
  DWORD n = 0;
  ASSERT_TRUE(pMusic->GetBuffer()->GetFormat(&f, sizeof(f), &n));
  EXPECT_EQ(1, f.nChannels);
  EXPECT_EQ(22050u, f.nSamplesPerSec);
  EXPECT_EQ(16, f.wBitsPerSample);
  EXPECT_EQ(0x100EAu, pMusic->GetBuffer()->GetDSB()->GetCreateFlags());
  // A damaged stream makes no sound and leaves the map alone.
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("MUSIC2", Item("GAME_MUSIC_BROKEN", kTypeOGG)));
  EXPECT_EQ(1, m_pMgr->GetNumSounds());

  // The music loops on its main buffer well past its length.
  m_pMgr->SetTypeFlags("MUSIC1", SOUND_TYPE_MUSIC);
  pMusic->PlayBuf(100, 0, 0, 1);
  std::vector<int16_t> out;
  Pull(5 * 2 * nFrames, &out);  // five lengths at the device rate
  EXPECT_TRUE(pMusic->IsBufPlaying());
  std::vector<int16_t> tail(out.end() - 2000, out.end());
  const int nLoudPeak = Peak(tail);
  EXPECT_GT(nLoudPeak, 4000);

  // The music volume reaches music and ambience only.
  CSound* pClick = m_pMgr->AddSound("GAME_CLICK", Item("GAME_SOUNDS_CLICK", kTypeWAV));
  ASSERT_NE(nullptr, pClick);
  pClick->Play();
  EXPECT_TRUE(m_pMgr->SetVolumeForType(SOUND_TYPE_MUSIC, 20));
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(20), pMusic->GetBuffer()->GetVolumeDB());
  EXPECT_EQ(0, pClick->GetBuffer()->GetVolumeDB());
  // And it is heard: the mix of the music alone is quieter now.
  pClick->Stop();
  Pull(2 * nFrames, &out);
  const int nQuietPeak = Peak(out);
  EXPECT_GT(nQuietPeak, 1000);
  EXPECT_LT(nQuietPeak, nLoudPeak * 9 / 10);
  EXPECT_TRUE(pMusic->IsBufPlaying());

  // Folder loading finds the decodable items too.
  m_pMgr->RemoveAllSounds();
  EXPECT_EQ(2, m_pMgr->AddSounds(m_Rez.GetDirFromPath("GAME"), "GAME", "_"));
  EXPECT_TRUE(m_pMgr->ExistSound("GAME_MUSIC_TRACK1"));
  EXPECT_TRUE(m_pMgr->ExistSound("GAME_SOUNDS_CLICK"));
}

}  // namespace
