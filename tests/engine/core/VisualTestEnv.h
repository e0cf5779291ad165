// Helpers of the sprite, fixed-object and visual tests: pages over memory
// surfaces (a view page too, so that swaps can be read back), image sets
// made in the engine's image manager, and an engine on the display-free
// test pages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "TestTrov.h"
#include "engine/core/Archiver.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Page.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "lib/framework/ZepGameWnd.h"
#include "tests/support/TestEnv.h"

namespace visualtest {

// An off-screen page over a memory surface of 8 bits a pixel (one byte a
// pixel, so SetPixel and GetPixel see whole pixels).
struct MemoryPage {
  MemoryPage(CTrov* pTrov, int w, int h, BYTE fill = 0) : page(pTrov, 5, 0) {
    surface.InitMemory(w, h, 8);
    page.Init(&surface);
    Fill(fill);
  }
  void Fill(BYTE value) {
    for (int y = 0; y < surface.GetHeight(); y++)
      for (int x = 0; x < surface.GetWidth(); x++) surface.SetPixel(x, y, value);
  }
  BYTE At(int x, int y) { return surface.GetPixel(x, y); }
  // The pixels holding value, as (x, y) pairs in row order.
  std::vector<std::pair<int, int>> Where(BYTE value) {
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < surface.GetHeight(); y++)
      for (int x = 0; x < surface.GetWidth(); x++)
        if (At(x, y) == value) v.push_back({x, y});
    return v;
  }
  CDirectSurf surface;
  CVirtPage page;
};

// A view page whose "screen" is a memory surface: what a swap showed can be
// read back.
class MemoryViewPage : public CViewPage {
 public:
  MemoryViewPage(CTrov* pTrov, int w, int h) : CViewPage(pTrov, 0, 0) {
    m_Screen.InitMemory(w, h, 8);
    m_pSurface = &m_Screen;
    m_nWidth = w;
    m_nHeight = h;
    m_nDepth = 8;
  }
  BYTE At(int x, int y) { return m_Screen.GetPixel(x, y); }
  void Clear() {
    for (int y = 0; y < m_nHeight; y++)
      for (int x = 0; x < m_nWidth; x++) m_Screen.SetPixel(x, y, 0);
  }
  // The bounding boxes of the shown areas are not known; count the pixels.
  int CountShown() {
    int n = 0;
    for (int y = 0; y < m_nHeight; y++)
      for (int x = 0; x < m_nWidth; x++) n += At(x, y) != 0;
    return n;
  }

 private:
  CDirectSurf m_Screen;
};

// An archive in memory.
class MemoryArchiver : public CArchiver {
 public:
  DWORD GetSize() const override { return DWORD(m_Bytes.size()); }
  DWORD GetPosition() const override { return m_nPos; }
  BOOL Open() override { return 1; }
  BOOL Close() override { return 1; }
  BOOL Read(void* p, unsigned long n) override {
    if (m_nPos + n > m_Bytes.size()) return 0;
    memcpy(p, m_Bytes.data() + m_nPos, n);
    m_nPos += n;
    return 1;
  }
  BOOL Write(const void* p, unsigned long n) override {
    m_Bytes.insert(m_Bytes.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    return 1;
  }
  std::vector<BYTE> m_Bytes;
  DWORD m_nPos = 0;
};

inline int DoNothing(CDynamic*) { return 1; }

// An engine on the display-free test pages, with a "DoNothing" logic.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_Trov.Init(&m_Wnd, 640, 480, 32, 0x1680), 1);
    // A surface manager started without a window makes memory surfaces,
    // which is enough for images.
    ASSERT_TRUE(m_Trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    m_pTemplate = m_Trov.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
  }
  // A set of w x h images with the given numbers.
  CImageSet* MakeSet(const char* pName, std::initializer_list<int> numbers, int w = 10, int h = 6) {
    for (int n : numbers) EXPECT_NE(m_Trov.GetImageMgr()->AddImage(w, h, pName, n, 1), nullptr) << pName << n;
    return m_Trov.GetImageMgr()->GetImageSet(pName);
  }

  gwtest::FakeClock m_Clock{0};
  CZepGameWnd m_Wnd;
  gwtest::TestTrov m_Trov;
  CLogic* m_pTemplate = nullptr;
};

}  // namespace visualtest
