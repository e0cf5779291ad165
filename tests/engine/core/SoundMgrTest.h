// Fixture of the sound-manager tests: an engine on a window object with the
// sound device mixed on demand (pull mode), WAVE files made in memory, a
// folder read as an archive, and a decoder double.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestTrov.h"
#include "engine/core/SoundMgr.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostAudio.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

const DWORD kTypeOGG = 0x4F4747;
const DWORD kTypeWAV = 0x574156;

inline std::string LE(DWORD n, int nBytes) {
  std::string s;
  for (int i = 0; i < nBytes; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
  return s;
}

// A 16-bit PCM WAVE file of nFrames frames of a constant value.
inline std::string Wave(WORD nChannels, DWORD nRate, DWORD nFrames, int16_t nValue = 3000) {
  const WORD nAlign = static_cast<WORD>(nChannels * 2);
  const std::string fmt = LE(1, 2) + LE(nChannels, 2) + LE(nRate, 4) + LE(nRate * nAlign, 4) + LE(nAlign, 2) + LE(16, 2);
  std::string data;
  for (DWORD i = 0; i < nFrames * nChannels; ++i) data += LE(static_cast<WORD>(nValue), 2);
  const std::string chunks = "fmt " + LE(16, 4) + fmt + "data" + LE(static_cast<DWORD>(data.size()), 4) + data;
  return "RIFF" + LE(static_cast<DWORD>(chunks.size() + 4), 4) + "WAVE" + chunks;
}

inline WAVEFORMATEX Format(WORD nChannels, DWORD nRate, WORD nBits = 16) {
  WAVEFORMATEX f;
  std::memset(&f, 0, sizeof(f));
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = nChannels;
  f.nSamplesPerSec = nRate;
  f.nBlockAlign = static_cast<WORD>(nChannels * nBits / 8);
  f.nAvgBytesPerSec = nRate * f.nBlockAlign;
  f.wBitsPerSample = nBits;
  return f;
}

// Decodes any item into nOutBytes of 16-bit mono PCM at 22050 Hz (or fails,
// leaving its outputs alone); counts its calls.
class FakeDecoder : public CSoundDecoderBase {
 public:
  explicit FakeDecoder(DWORD dwType, DWORD nOutBytes = 4000, bool bOk = true, WORD wTag = WAVE_FORMAT_PCM)
      : m_nOutBytes(nOutBytes), m_bOk(bOk), m_wTag(wTag) {
    m_dwType = dwType;
  }
  bool Decode(const unsigned char*, DWORD, WAVEFORMATEX** ppFormat, unsigned char** ppSamples,
              DWORD* pnSize) override {
    m_nCalls++;
    if (!m_bOk) return false;
    *ppFormat = new WAVEFORMATEX(Format(1, 22050));
    (*ppFormat)->wFormatTag = m_wTag;
    *ppSamples = new unsigned char[m_nOutBytes]();
    *pnSize = m_nOutBytes;
    return true;
  }
  int m_nCalls = 0;
  DWORD m_nOutBytes;
  bool m_bOk;
  WORD m_wTag;
};

class SoundMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    CTrovObj::s_timeCur = 0;
  }
  void TearDown() override {
    m_Trov.Term();
    m_Rez.Close();
    HostAudio_SetPullMode(false);
    CSound::s_bSoundOn = 1;
    CSound::s_nMasterVolume = 100;
    CTrovObj::s_timeCur = 0;
  }
  // The game's engine flags: windowed, sound at the priority level.
  void Start(bool bDevice = true) {
    m_Trov.m_bNoDevice = !bDevice;
    ASSERT_EQ(1, m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680));
    m_pMgr = m_Trov.GetSoundMgr();
    ASSERT_NE(nullptr, m_pMgr);
  }
  // Writes the files (paths relative to the folder) and opens the folder
  // as an archive.
  void OpenArchive(const std::vector<std::pair<std::string, std::string>>& files, DWORD nTypeBins = 9) {
    for (const auto& f : files) {
      const size_t nSlash = f.first.rfind('/');
      if (nSlash != std::string::npos) {
        std::string sCmd = "mkdir -p '" + m_Dir.File(f.first.substr(0, nSlash)) + "'";
        ASSERT_EQ(0, std::system(sCmd.c_str()));
      }
      ASSERT_TRUE(WriteFile(m_Dir.File(f.first), f.second));
    }
    m_Rez.SetHashTableBins(19, 19, 5, nTypeBins);
    ASSERT_TRUE(m_Rez.Open(m_Dir.Path().c_str()));
  }
  CRezItm* Item(const char* pPath, DWORD dwType) { return m_Rez.GetRezFromPath(pPath, dwType); }
  // A sound loaded from a WAVE file.
  CSound* AddWave(const char* pName, const std::string& wave) {
    const std::string sPath = m_Dir.File(std::string("loose_") + pName + ".wav");
    EXPECT_TRUE(WriteFile(sPath, wave));
    return m_pMgr->AddSound(pName, sPath.c_str());
  }
  static int PlayingVoices(CSound* p) {
    int n = 0;
    for (CDirectSoundBufferInst* v = p->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v)) {
      if (v->IsPlaying()) n++;
    }
    return n;
  }
  // The voice started last (voices are kept least recently started first).
  static CDirectSoundBufferInst* LastVoice(CSound* p) {
    CDirectSoundBufferInst* pLast = nullptr;
    for (CDirectSoundBufferInst* v = p->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v)) {
      pLast = v;
    }
    return pLast;
  }
  static void Pull(int nFrames, std::vector<int16_t>* pOut = nullptr) {
    std::vector<int16_t> out(2 * static_cast<size_t>(nFrames));
    HostAudio_Pull(out.data(), nFrames);
    if (pOut) *pOut = out;
  }

  FakeClock m_Clock{1000};
  CZepGameWnd m_Wnd;
  TestTrov m_Trov;
  CSoundMgr* m_pMgr = nullptr;
  TempDir m_Dir;
  CRezMgr m_Rez;
};

}  // namespace gwtest
