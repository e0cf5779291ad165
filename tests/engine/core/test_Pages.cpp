// Pages without a display: the size rules, the codes pages record, the
// starts that fail for want of a window, debug drawing on memory surfaces
// and loads of items no loader takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestEnv.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

TEST(Page, SizeAndDepthRules) {
  CTrov trov;
  const struct {
    int w, h, d;
    BOOL bInit, bResolution;
  } cases[] = {
      {1024, 768, 32, 1, 1}, {640, 480, 8, 1, 1}, {1, 1, 16, 1, 1},  {800, 600, 24, 1, 1},
      {1024, 768, 15, 1, 0}, {1024, 768, 0, 1, 0}, {0, 768, 32, 0, 0}, {1024, -1, 32, 0, 0},
  };
  for (const auto& c : cases) {
    CPage page(&trov, 1, 0);
    EXPECT_EQ(page.Init(c.w, c.h, c.d), c.bInit) << c.w << "x" << c.h << "x" << c.d;
    CPage other(&trov, 1, 0);
    ASSERT_EQ(other.Init(320, 200, 32), 1);
    EXPECT_EQ(other.SetResolution(c.w, c.h, c.d), c.bResolution) << c.w << "x" << c.h << "x" << c.d;
    if (!c.bResolution) {
      // A refused resolution leaves the page as it was.
      EXPECT_EQ(other.GetWidth(), 320);
      EXPECT_EQ(other.GetDepth(), 32);
    }
  }
  CPage page(&trov, 1, 0);
  EXPECT_FALSE(page.IsValid());
  ASSERT_EQ(page.Init(10, 20, 32), 1);
  EXPECT_TRUE(page.IsValid());
  EXPECT_EQ(page.GetPageRect().right, 10);
  EXPECT_EQ(page.GetPageRect().bottom, 20);
  page.Term();
  EXPECT_FALSE(page.IsValid());
  CPage lost(&trov, 0xFFFFFFFFu, 0);
  lost.Init(10, 10, 32);
  EXPECT_FALSE(lost.IsValid());
}

TEST(Page, OffScreenPagesRecordTheirOwnCodesAndTheFirstStays) {
  const struct {
    DWORD dwID;
    int w;
    DWORD dwCode;
  } cases[] = {{PAGE_ID_WORK, 0, 4001}, {PAGE_ID_BACK, 0, 4002}, {7, -5, 4002},
               {PAGE_ID_WORK, 64, 4003}, {PAGE_ID_BACK, 64, 4004}, {7, 64, 4004}};
  for (const auto& c : cases) {
    // An engine without a surface manager: no surface can be made.
    CTrov trov;
    CVirtPage page(&trov, c.dwID, 0);
    EXPECT_EQ(page.Init(c.w, 64, 32, 0), 0);
    EXPECT_EQ(trov.GetInitError(), c.dwCode) << c.dwID << " " << c.w;
    EXPECT_FALSE(page.IsValid());
    CVirtPage again(&trov, PAGE_ID_BACK, 0);
    EXPECT_EQ(again.Init(64, 64, 32, 0), 0);
    EXPECT_EQ(trov.GetInitError(), c.dwCode);
  }
}

TEST(Page, WithoutADisplayWindowTheViewPageCannotStart) {
  CZepGameWnd wnd;
  {
    // Windowed: the surface manager starts, the primary surface cannot.
    PageTrov trov;
    EXPECT_EQ(trov.Init(&wnd, 1024, 768, 32, 0x1680), 0);
    EXPECT_EQ(trov.GetInitError(), 3002u);
  }
  {
    // Full screen: the display mode cannot be set (surface manager code
    // 1004).
    PageTrov trov;
    EXPECT_EQ(trov.Init(&wnd, 1024, 768, 32, 0x1480), 0);
    EXPECT_EQ(trov.GetInitError(), 33004u);
  }
}

// A page over a memory surface of the given depth, and its bytes.
struct MemoryPage {
  MemoryPage(CTrov* trov, int w, int h, int depth) : page(trov, 5, 0) {
    surface.InitMemory(w, h, depth);
    page.Init(&surface);
  }
  BYTE At(int x, int y, int i = 0) {
    BYTE* p = surface.LockBytes(nullptr);
    return p[surface.GetIndex(x, y) + i];
  }
  int CountNonZero() {
    BYTE* p = surface.LockBytes(nullptr);
    int n = 0;
    for (long i = 0; i < long(surface.GetPitch()) * surface.GetHeight(); i++) n += p[i] != 0;
    return n;
  }
  CDirectSurf surface;
  CVirtPage page;
};

TEST(Page, APageOverAGivenSurfaceLeavesItToItsOwner) {
  CTrov trov;
  CVirtPage none(&trov, 5, 0);
  EXPECT_EQ(none.Init(static_cast<CDirectSurf*>(nullptr)), 0);
  MemoryPage m(&trov, 40, 30, 16);
  EXPECT_TRUE(m.page.IsValid());
  EXPECT_EQ(m.page.GetID(), 99u);
  EXPECT_EQ(m.page.OwnsSurface(), 0);
  EXPECT_EQ(m.page.GetWidth(), 40);
  EXPECT_EQ(m.page.GetDepth(), 16);
  m.page.Term();
  EXPECT_EQ(m.page.GetSurface(), nullptr);
  EXPECT_EQ(m.surface.GetWidth(), 40);  // the surface lives on
}

TEST(Page, DebugRectanglesAndCrossHairsWriteSingleBytes) {
  CTrov trov;
  {
    MemoryPage m(&trov, 20, 10, 8);
    RECT rc = {2, 3, 5, 6};
    m.page.DrawRect(&rc, 7);
    // Top and bottom edges, 4 bytes each, and the sides of rows 4 and 5.
    EXPECT_EQ(m.CountNonZero(), 4 + 4 + 2 + 2);
    EXPECT_EQ(m.At(2, 3), 7);
    EXPECT_EQ(m.At(5, 6), 7);
    EXPECT_EQ(m.At(3, 4), 0);
    EXPECT_EQ(m.At(5, 4), 7);
  }
  {
    // 16 bits: two bytes a pixel along the edges.
    MemoryPage m(&trov, 20, 10, 16);
    RECT rc = {1, 1, 3, 2};
    m.page.DrawRect(&rc, 9);
    EXPECT_EQ(m.At(1, 1, 0), 9);
    EXPECT_EQ(m.At(1, 1, 1), 9);
    EXPECT_EQ(m.At(3, 2, 1), 9);
    EXPECT_EQ(m.CountNonZero(), 12);
  }
  {
    // 32 bits: one byte a pixel.
    MemoryPage m(&trov, 20, 10, 32);
    RECT rc = {0, 0, 1, 1};
    m.page.DrawRect(&rc, 5);
    EXPECT_EQ(m.At(0, 0, 0), 5);
    EXPECT_EQ(m.At(0, 0, 1), 5);  // the run of two bytes from (0, 0)
    EXPECT_EQ(m.At(1, 0, 0), 5);  // the right side
    EXPECT_EQ(m.At(1, 1, 0), 5);
  }
  {
    MemoryPage m(&trov, 20, 10, 8);
    const RECT outside[] = {{0, 0, 20, 5}, {-1, 0, 5, 5}, {0, 0, 5, 10}, {0, -2, 5, 5}};
    for (const RECT& rc : outside) m.page.DrawRect(&rc, 1);
    EXPECT_EQ(m.CountNonZero(), 0);
  }
  {
    MemoryPage m(&trov, 20, 10, 8);
    m.page.DrawCrossHair(10, 5);
    EXPECT_EQ(m.At(10, 5), 0);
    EXPECT_EQ(m.At(10, 2), 255);
    EXPECT_EQ(m.At(10, 8), 255);
    EXPECT_EQ(m.At(10, 1), 0);
    EXPECT_EQ(m.CountNonZero(), 6);
    // Too close to an edge: nothing.
    MemoryPage n(&trov, 20, 10, 8);
    n.page.DrawCrossHair(3, 5);
    n.page.DrawCrossHair(10, 6);
    EXPECT_EQ(n.CountNonZero(), 0);
  }
}

TEST(Page, ItemsOfOtherTypesAreRefusedUnread) {
  CRezWriter writer;
  writer.AddItem("SCREENS", "ANIM", CRezMgr::StrToType("GIF"), "GIF89a");
  writer.AddItem("SCREENS", "OLD", CRezMgr::StrToType("RID"), "not a picture");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(writer.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CRezDir* dir = rez.GetDirFromPath("SCREENS");
  ASSERT_TRUE(dir);
  CRezItm* gif = dir->GetRez("ANIM", CRezMgr::StrToType("GIF"));
  CRezItm* rid = dir->GetRez("OLD", CRezMgr::StrToType("RID"));
  ASSERT_TRUE(gif && rid);

  CTrov trov;
  MemoryPage m(&trov, 20, 10, 32);
  EXPECT_EQ(m.page.Load(gif), 0);
  EXPECT_FALSE(gif->IsLoaded());
  // RID is a page type, but no loader decodes it.
  EXPECT_EQ(m.page.Load(rid), 0);

  const struct {
    const char* type;
    int code;
  } types[] = {{"BMP", 1}, {"PCX", 2}, {"RID", 3}, {"PID", 4}, {"JPG", 5},
               {"PNG", 6}, {"JP2", 7}, {"TGA", 8}, {"GIF", 0}, {"ZIM", 0}};
  for (const auto& t : types) EXPECT_EQ(CVirtPage::ImageTypeOfItem(CRezMgr::StrToType(t.type)), t.code) << t.type;
}

}  // namespace
}  // namespace pagetest
