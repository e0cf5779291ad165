// Dots and multi-sprites: where a dot draws and what it erases, and the
// children of a multi-sprite (owned, in order, outside the dynamic list).
#include <gtest/gtest.h>

#include <vector>

#include "VisualTestEnv.h"
#include "engine/core/Dot.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/MultiSprite.h"

namespace visualtest {
namespace {

class VisualsTest : public EngineTest {};

TEST_F(VisualsTest, ADotDrawsInsideItsClipRectangleOrThePage) {
  MemoryPage work(&m_Trov, 40, 30);
  const struct {
    int x, y;
    bool bClip;
    bool bDrawn;
  } cases[] = {
      {0, 0, false, true},   {39, 29, false, true}, {40, 0, false, false}, {0, 30, false, false},
      {-1, 5, false, false}, {10, 10, true, true},  {5, 5, true, true},    {20, 12, true, true},
      {21, 10, true, false}, {4, 10, true, false},  {10, 13, true, false},
  };
  for (const auto& c : cases) {
    CDot dot(&m_Trov, 1, 0);
    ASSERT_EQ(dot.Init(c.x, c.y, 0, m_pTemplate, 77), 1);
    EXPECT_EQ(dot.GetType(), 6);
    EXPECT_EQ(dot.GetPixel(), 77);
    if (c.bClip) dot.SetClipRect(5, 5, 20, 12);
    work.Fill(0);
    dot.Draw(&work.page);
    EXPECT_EQ(dot.IsVisible(), c.bDrawn) << c.x << "," << c.y;
    if (c.bDrawn) {
      EXPECT_EQ(work.Where(77), (std::vector<std::pair<int, int>>{{c.x, c.y}})) << c.x << "," << c.y;
      EXPECT_EQ(dot.GetLocation().m_Size.cx, 1);
      EXPECT_EQ(dot.GetLocation().m_Size.cy, 1);
    } else {
      EXPECT_TRUE(work.Where(77).empty()) << c.x << "," << c.y;
    }
  }
}

TEST_F(VisualsTest, ADotErasesFromTheBackPageAndKeepsThePreviousPoint) {
  MemoryPage work(&m_Trov, 40, 30, 0);
  MemoryPage back(&m_Trov, 40, 30, 5);
  CDot dot(&m_Trov, 1, 0);
  ASSERT_EQ(dot.Init(7, 8, 0, m_pTemplate, 9), 1);
  dot.Draw(&work.page);
  EXPECT_EQ(work.At(7, 8), 9);
  dot.Erase(&work.page, &back.page);
  EXPECT_EQ(work.At(7, 8), 5);
  EXPECT_EQ(work.Where(5).size(), 1u);
  EXPECT_FALSE(dot.IsVisible());
  EXPECT_EQ(dot.GetPrevLocation().m_nIndex, 0);
  EXPECT_EQ(dot.GetPrevLocation().m_ptPos.x, 7);
  // Nothing drawn: nothing erased.
  work.Fill(0);
  dot.Erase(&work.page, &back.page);
  EXPECT_TRUE(work.Where(5).empty());
  EXPECT_EQ(dot.GetPrevLocation().m_nIndex, -1);
  dot.SetPixel(3);
  EXPECT_EQ(dot.GetPixel(), 3);
}

// What the children's logics saw, in order.
std::vector<DWORD> s_aSeen;
int Seen(CDynamic* p) {
  s_aSeen.push_back(p->GetID());
  return 1;
}

TEST_F(VisualsTest, MultiSpriteChildrenAreOwnedInOrderAndOutsideTheDynamicList) {
  s_aSeen.clear();
  m_Trov.GetLogicMgr()->AddLogic(Seen, "Seen", 0);
  CImageSet* set = MakeSet("GAME_DIGITS", {0, 1, 2});
  CDynamicMgr* dyn = m_Trov.GetDynamicMgr();
  CMultiSprite* multi = new CMultiSprite(&m_Trov, 50, 0);
  ASSERT_EQ(multi->Init(0, 0, 5, m_pTemplate), 1);
  EXPECT_EQ(multi->GetType(), 27);
  EXPECT_TRUE(multi->IsValid());
  ASSERT_EQ(dyn->AddSprite(multi), 1);

  EXPECT_EQ(multi->GetNextSprite(), nullptr);  // no GetFirstSprite yet
  EXPECT_EQ(multi->AddSprite(static_cast<CSprite*>(nullptr)), 0);
  EXPECT_EQ(multi->AddSprite(1, 30, 10, 0, "NoSuchLogic", 0), nullptr);
  EXPECT_EQ(multi->GetNumSprites(), 0);
  CSprite* a = multi->AddSprite(3, 30, 10, 0, "Seen", 0);
  CSprite* b = multi->AddSprite(1, 10, 10, 9, "Seen", DYN_CALLONCREATE);  // its logic runs once now
  CSprite* c = multi->AddSprite(2, 20, 10, -4, "Seen", 0);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(s_aSeen, (std::vector<DWORD>{1}));
  for (CSprite* p : {a, b, c}) p->SetImage(set, 0);

  // Only the multi-sprite is in the dynamic list.
  std::vector<CDynamic*> listed;
  for (CDynamic* p = dyn->GetFirstDynamic(); p; p = dyn->GetNextDynamic()) listed.push_back(p);
  EXPECT_EQ(listed, (std::vector<CDynamic*>{multi}));
  EXPECT_EQ(dyn->GetSpriteFromID(3), nullptr);

  // Children in the order added, whatever their z.
  std::vector<CSprite*> order;
  for (CSprite* p = multi->GetFirstSprite(); p; p = multi->GetNextSprite()) order.push_back(p);
  EXPECT_EQ(order, (std::vector<CSprite*>{a, b, c}));
  s_aSeen.clear();
  EXPECT_EQ(multi->UpdateSpriteLogics(), 3);
  EXPECT_EQ(s_aSeen, (std::vector<DWORD>{3, 1, 2}));

  // Drawing draws each child at its own page position, in order.
  MemoryPage work(&m_Trov, 64, 32);
  multi->Draw(&work.page);
  EXPECT_TRUE(a->IsVisible() && b->IsVisible() && c->IsVisible());
  EXPECT_EQ(a->GetLocation().m_ptPos.x, 25);
  EXPECT_EQ(b->GetLocation().m_ptPos.x, 5);
  EXPECT_FALSE(multi->IsVisible());  // its own image is never drawn

  // Taken out without deletion; a second removal is refused.
  EXPECT_EQ(multi->RemoveSprite(b), 1);
  EXPECT_EQ(multi->RemoveSprite(b), 0);
  EXPECT_EQ(multi->RemoveSprite(nullptr), 0);
  CSprite* listedSprite = dyn->AddSprite(8, 0, 0, 0, "Seen", 0);
  EXPECT_EQ(multi->RemoveSprite(listedSprite), 0);  // not a child
  EXPECT_EQ(multi->GetNumSprites(), 2);
  delete b;

  // Init again deletes the children.
  ASSERT_EQ(multi->Init(1, 1, 5, m_pTemplate), 1);
  EXPECT_EQ(multi->GetNumSprites(), 0);
  EXPECT_EQ(multi->GetFirstSprite(), nullptr);
  multi->AddSprite(4, 0, 0, 0, m_pTemplate, 0);
  // The engine deletes the multi-sprite and its child (checked by the
  // sanitizer build).
}

}  // namespace
}  // namespace visualtest
