// The fixed-object queue: tiles and pixels drawn once when the back page
// takes them and twice when it does not, tiles queued first with flag 1,
// and tiles that find no image.
#include <gtest/gtest.h>

#include <vector>

#include "VisualTestEnv.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Pixel.h"
#include "engine/core/Tile.h"

namespace visualtest {
namespace {

class FixedTest : public EngineTest {
 protected:
  CFixedMgr* Fixed() { return m_Trov.GetFixedMgr(); }
  std::vector<CFixed*> Queue() {
    std::vector<CFixed*> v;
    for (int i = 0; i < Fixed()->GetNumQueued(); i++) v.push_back(Fixed()->GetQueued(i));
    return v;
  }
};

TEST_F(FixedTest, FlagOneQueuesATileAheadOfEverything) {
  CImageSet* set = MakeSet("GAME_TILES", {0, 1, 2});
  CTile* a = Fixed()->AddTile(0, 0, set, 0, 0);
  CPixel* p = Fixed()->AddPixel(1, 1, 9);
  CTile* b = Fixed()->AddTile(0, 0, "GAME_TILES", 1, 0);
  CTile* first = Fixed()->AddTile(0, 0, set->GetImage(2), FIXED_FLAG_FIRST);
  ASSERT_TRUE(a && p && b && first);
  EXPECT_EQ(Queue(), (std::vector<CFixed*>{first, a, p, b}));
  EXPECT_EQ(first->GetType(), 8);
  EXPECT_EQ(p->GetType(), 11);
  EXPECT_EQ(Fixed()->GetType(), 17);
  EXPECT_EQ(a->GetDrawCount(), 2);
  EXPECT_EQ(Fixed()->GetQueued(4), nullptr);
  EXPECT_EQ(Fixed()->GetQueued(-1), nullptr);
  Fixed()->RemoveAll();
  EXPECT_EQ(Fixed()->GetNumQueued(), 0);
  Fixed()->RemoveAll();  // an empty queue: nothing happens
  EXPECT_EQ(Fixed()->GetNumQueued(), 0);
}

TEST_F(FixedTest, ATileWithoutItsImageIsNotQueued) {
  CImageSet* set = MakeSet("GAME_TILES", {1, 2, 4});
  EXPECT_EQ(Fixed()->AddTile(0, 0, "GAME_TILES", 3, 0), nullptr);  // a gap
  EXPECT_EQ(Fixed()->AddTile(0, 0, set, 3, 0), nullptr);
  EXPECT_EQ(Fixed()->AddTile(0, 0, set, 9, 0), nullptr);
  EXPECT_EQ(Fixed()->AddTile(0, 0, "GAME_NOSUCH", 1, 0), nullptr);
  EXPECT_EQ(Fixed()->AddTile(0, 0, static_cast<CImageSet*>(nullptr), 1, 0), nullptr);
  EXPECT_EQ(Fixed()->AddTile(0, 0, static_cast<CImage*>(nullptr), 0), nullptr);
  EXPECT_EQ(Fixed()->GetNumQueued(), 0);

  CTile tile(&m_Trov, 0, 0);
  EXPECT_FALSE(tile.IsValid());
  EXPECT_EQ(tile.Init(5, 6, set, 3), 0);
  EXPECT_EQ(tile.Init(5, 6, "GAME_TILES", 3), 0);
  EXPECT_EQ(tile.SetImage("GAME_TILES", 4), 1);
  EXPECT_EQ(tile.GetImage(), set->GetImage(4));
  EXPECT_EQ(tile.SetImage("GAME_TILES", 3), 0);
  EXPECT_EQ(tile.GetImage(), nullptr);  // the image follows the lookup
  EXPECT_EQ(tile.Init(5, 6, set, 2), 1);
  EXPECT_TRUE(tile.IsValid());
  EXPECT_EQ(tile.GetX(), 5);
}

TEST_F(FixedTest, OnceWithAUsableBackPageTwiceWithout) {
  CImageSet* set = MakeSet("GAME_TILES", {0});
  MemoryPage work(&m_Trov, 32, 32);
  MemoryPage back(&m_Trov, 32, 32);
  const struct {
    const char* sWhat;
    CVirtPage* pBack;
    bool bRefuse;
    int nPasses;
  } cases[] = {
      {"usable back page", &back.page, false, 1},
      {"back page refusing fixed objects", &back.page, true, 2},
      {"no back page", nullptr, false, 2},
  };
  for (const auto& c : cases) {
    back.page.ClearFlag(PAGE_FLAG_NOFIXED);
    if (c.bRefuse) back.page.SetFlag(PAGE_FLAG_NOFIXED);
    Fixed()->AddTile(16, 16, set, 0, 0);
    Fixed()->AddPixel(2, 3, 44);
    Fixed()->AddTile(8, 8, set, 0, FIXED_FLAG_FIRST);
    int nPasses = 0;
    while (Fixed()->GetNumQueued() > 0 && nPasses < 5) {
      Fixed()->Draw(&work.page, c.pBack);
      nPasses++;
    }
    EXPECT_EQ(nPasses, c.nPasses) << c.sWhat;
  }
  back.page.ClearFlag(PAGE_FLAG_NOFIXED);
}

TEST_F(FixedTest, APixelWritesBothPagesAndATileSkipsARefusingBackPage) {
  CImageSet* set = MakeSet("GAME_TILES", {0});
  MemoryPage work(&m_Trov, 32, 32);
  MemoryPage back(&m_Trov, 32, 32);
  back.page.SetFlag(PAGE_FLAG_NOFIXED);
  CPixel pixel(&m_Trov, 0, 0);
  ASSERT_EQ(pixel.Init(4, 5, 66), 1);
  EXPECT_EQ(pixel.Draw(&work.page, &back.page), 1);
  EXPECT_EQ(work.At(4, 5), 66);
  EXPECT_EQ(back.At(4, 5), 66);  // the back page's refusal is not asked
  EXPECT_EQ(pixel.Draw(&work.page, nullptr), 1);

  CTile tile(&m_Trov, 0, 0);
  ASSERT_EQ(tile.Init(10, 10, set, 0), 1);
  EXPECT_EQ(tile.Draw(&work.page, &back.page), 0);  // back page skipped
  EXPECT_TRUE(tile.IsVisible());
  back.page.ClearFlag(PAGE_FLAG_NOFIXED);
}

TEST_F(FixedTest, TheEngineFrameDrawsTheQueueIntoItsPages) {
  // The display-free test pages have no surfaces: the back page cannot take
  // fixed objects, so everything is drawn in two frames.
  CImageSet* set = MakeSet("GAME_TILES", {0});
  Fixed()->AddTile(0, 0, set, 0, 0);
  Fixed()->AddPixel(0, 0, 1);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(Fixed()->GetNumQueued(), 2);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(Fixed()->GetNumQueued(), 0);
  // Queued but never drawn: the engine frees them when it ends (checked by
  // the sanitizer build).
  Fixed()->AddPixel(0, 0, 1);
}

}  // namespace
}  // namespace visualtest
