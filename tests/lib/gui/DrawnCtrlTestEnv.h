// Fixture of the drawn-control tests: an engine on display-free pages with
// memory-surface images, a set "BTN" of four 100 x 40 frames, the two
// button sounds on the sound device mixed on demand, and a way to read the
// queued background tiles and the sounds started.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Tile.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostKeys.h"
#include "tests/engine/core/TestTrov.h"
#include "tests/lib/gui/GuiTestSupport.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

inline int GuiTestDoNothing(CDynamic*) { return 1; }

struct QueuedTile {
  int x, y, frame;
  bool operator==(const QueuedTile& o) const { return x == o.x && y == o.y && frame == o.frame; }
};

inline std::ostream& operator<<(std::ostream& os, const QueuedTile& t) {
  return os << "(" << t.x << ", " << t.y << ") frame " << t.frame;
}

class DrawnCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    ClearPostedMessages();
    HostKeys_ClearKeyState();
    CTrovObj::s_timeCur = 0;
    ASSERT_EQ(1, m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680));
    // Without a window the surface manager makes memory surfaces, enough
    // for images.
    ASSERT_TRUE(m_Trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    m_Trov.GetLogicMgr()->AddLogic(GuiTestDoNothing, "DoNothing", 0);
    // The sprite-button logic is registered once per program; each test
    // has an engine of its own.
    ASSERT_TRUE(ZepGui_AddSpriteButtonLogic(&m_Trov));
    m_pSet = MakeSet("BTN", 100, 40);
    ASSERT_NE(nullptr, m_pSet);
    WAVEFORMATEX f;
    memset(&f, 0, sizeof(f));
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = 44100;
    m_pClick = m_Trov.GetSoundMgr()->AddSound(ZEPGUI_SOUND_NAME_CLICK, &f, 4410, 0xC0);
    m_pGrow = m_Trov.GetSoundMgr()->AddSound(ZEPGUI_SOUND_NAME_HOVER, &f, 4410, 0xC0);
    ASSERT_TRUE(m_pClick && m_pGrow);
    m_Mgr.Init(FakeWindow(), nullptr);
    m_Mgr.Update();  // the shared focus time-out counter starts at 0
  }
  void TearDown() override {
    m_Mgr.Term();
    m_Trov.Term();
    HostAudio_SetPullMode(false);
    ClearPostedMessages();
    CTrovObj::s_timeCur = 0;
  }
  // Frames 1..4 of w x h.
  CImageSet* MakeSet(const char* pName, int w, int h, int nFrames = 4) {
    for (int n = 1; n <= nFrames; n++)
      if (!m_Trov.GetImageMgr()->AddImage(w, h, pName, n, 1)) return nullptr;
    return m_Trov.GetImageMgr()->GetImageSet(pName);
  }
  // The tiles queued for the background since the last call (then dropped).
  std::vector<QueuedTile> TakeTiles(CImageSet* pSet = nullptr) {
    if (!pSet) pSet = m_pSet;
    std::vector<QueuedTile> v;
    CFixedMgr* pFixed = m_Trov.GetFixedMgr();
    for (int i = 0; i < pFixed->GetNumQueued(); i++) {
      CTile* pTile = static_cast<CTile*>(pFixed->GetQueued(i));
      int nFrame = -1;
      for (int n = 1; n <= 4; n++)
        if (pSet->GetImage(n) == pTile->GetImage()) nFrame = n;
      v.push_back({pTile->GetX(), pTile->GetY(), nFrame});
    }
    pFixed->RemoveAll();
    return v;
  }
  static int Voices(CSound* p) {
    int n = 0;
    for (CDirectSoundBufferInst* v = p->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v))
      if (v->IsPlaying()) n++;
    return n;
  }
  // Stops every voice, so the next count starts at 0.
  void StopSounds() { m_Trov.GetSoundMgr()->StopAll(); }
  // Engine frames of 25 ms up to the time t.
  void RunEngineTo(DWORD t) {
    while (m_Clock.Now() < t) {
      m_Clock.Advance(std::min<DWORD>(25, t - m_Clock.Now()));
      m_Trov.UpdateObjects(1);
    }
  }

  FakeClock m_Clock{1000};
  CZepGameWnd m_Wnd;
  TestTrov m_Trov;
  CImageSet* m_pSet = nullptr;
  CSound* m_pClick = nullptr;
  CSound* m_pGrow = nullptr;
  CZepGuiMgr m_Mgr;
};

}  // namespace gwtest
