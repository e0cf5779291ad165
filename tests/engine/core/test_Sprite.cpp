// Sprites: image stepping over a numbered set with gaps, drawing of a
// number without an image, the dirty-rectangle erase and swap, and the
// animation and sound bindings.
#include <gtest/gtest.h>

#include "VisualTestEnv.h"
#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"
#include "tools/aniwriter/AniWriter.h"

namespace visualtest {
namespace {

class SpriteTest : public EngineTest {
 protected:
  CSprite* NewSprite(int x = 100, int y = 100) {
    CSprite* p = m_Trov.GetDynamicMgr()->AddSprite(1, x, y, 0, "DoNothing", 0);
    EXPECT_NE(p, nullptr);
    return p;
  }
};

TEST_F(SpriteTest, SteppingOverASetHoldingOneTwoAndFour) {
  CImageSet* set = MakeSet("GAME_STEPS", {1, 2, 4});
  ASSERT_NE(set, nullptr);
  enum Op { INC, DEC, ADD, SUB, SET, FIRST, LAST };
  const struct {
    int nFrom;
    Op op;
    int nArg;
    int nTo;
    bool bImage;
  } cases[] = {
      {2, INC, 0, 1, true},    // 3 has no image: back to the first
      {1, INC, 0, 2, true},    {4, INC, 0, 1, true},   // wraps at the end
      {2, ADD, 2, 4, true},    // forward by two
      {2, ADD, 3, 4, true},    // 5 has no image: stops at the last
      {1, DEC, 0, 4, true},    // from the first to the last
      {4, DEC, 0, 3, false},   // 3 has no image: nothing shows
      {2, DEC, 0, 1, true},    {4, SUB, 2, 2, true},
      {4, SUB, 9, 1, true},    // past the start: the first
      {2, SET, 7, 7, false},   // past the end: the number, no image
      {2, SET, 0, 0, false},   {4, FIRST, 0, 1, true},
      {1, LAST, 0, 4, true},
  };
  for (const auto& c : cases) {
    CSprite* s = NewSprite();
    s->SetImage(set, c.nFrom);
    ASSERT_EQ(s->GetImageIndex(), c.nFrom);
    switch (c.op) {
      case INC: s->IncImage(); break;
      case DEC: s->DecImage(); break;
      case ADD: s->AddImage(c.nArg); break;
      case SUB: s->SubImage(c.nArg); break;
      case SET: s->SetImage(c.nArg); break;
      case FIRST: s->SetFirstImage(); break;
      case LAST: s->SetLastImage(); break;
    }
    EXPECT_EQ(s->GetImageIndex(), c.nTo) << c.nFrom << " op " << c.op << " " << c.nArg;
    EXPECT_EQ(s->GetImage(), c.bImage ? set->GetImage(c.nTo) : nullptr) << c.nFrom << " op " << c.op;
    EXPECT_EQ(s->GetImageSet(), set);
  }
}

TEST_F(SpriteTest, WithoutASetSteppingDoesNothing) {
  CImageSet* set = MakeSet("GAME_STEPS", {1, 2, 4});
  CSprite* s = NewSprite();
  EXPECT_EQ(s->GetImageIndex(), -1);
  EXPECT_EQ(s->SetFirstImage(), 0);
  EXPECT_EQ(s->DecImage(), 0);
  EXPECT_EQ(s->AddImage(1), 0);
  s->IncImage();
  s->SetImage(3);
  EXPECT_EQ(s->GetImageIndex(), -1);
  s->SetImage(static_cast<CImageSet*>(nullptr), 2);
  EXPECT_EQ(s->GetImageSet(), nullptr);

  // By name: an unknown name clears the set but keeps the picture.
  EXPECT_EQ(s->SetImage("GAME_STEPS", 2), 2);
  EXPECT_EQ(s->GetImage(), set->GetImage(2));
  EXPECT_EQ(s->SetImage("GAME_NOSUCH"), 0);
  EXPECT_EQ(s->GetImageSet(), nullptr);
  EXPECT_EQ(s->GetImage(), set->GetImage(2));
  EXPECT_EQ(s->GetImageIndex(), 2);
  s->IncImage();
  EXPECT_EQ(s->GetImageIndex(), 2);
  EXPECT_EQ(s->SetImage("GAME_STEPS"), 1);
  EXPECT_EQ(s->GetImageIndex(), 1);  // the first number
  EXPECT_EQ(s->SetImage("GAME_NOSUCH", 4), 0);

  s->SetImage(set);
  EXPECT_EQ(s->GetImageIndex(), 1);
  s->ClearImage();
  EXPECT_EQ(s->GetImageSet(), nullptr);
  EXPECT_EQ(s->GetImage(), nullptr);
  EXPECT_EQ(s->GetImageIndex(), -1);
}

TEST_F(SpriteTest, ANumberWithoutAnImageDrawsNothingAndKeepsTheLastLocation) {
  CImageSet* set = MakeSet("GAME_STEPS", {1, 2, 4, 5});
  MemoryPage work(&m_Trov, 200, 200);
  CSprite* s = NewSprite(100, 100);
  s->SetImage(set, 2);
  EXPECT_EQ(s->Draw(&work.page), 1);
  ASSERT_TRUE(s->IsVisible());
  const CTrovRect drawn = s->GetLocation().m_Rect;
  EXPECT_EQ(drawn.left, 95);  // 10 wide: the hot spot is 5 in
  EXPECT_EQ(drawn.top, 97);
  s->SetImage(7);
  s->SetX(20);
  EXPECT_EQ(s->Draw(&work.page), 0);
  EXPECT_TRUE(s->IsVisible());
  EXPECT_EQ(s->GetLocation().m_Rect.left, drawn.left);
  EXPECT_EQ(s->GetLocation().m_Rect.bottom, drawn.bottom);
}

TEST_F(SpriteTest, UnloadingTheCurrentImageRemovesItFromTheSet) {
  CImageSet* set = MakeSet("GAME_STEPS", {1, 2, 4});
  CSprite* s = NewSprite();
  EXPECT_EQ(s->UnloadCurrentImage(), 0);
  s->SetImage(set, 2);
  EXPECT_EQ(s->UnloadCurrentImage(), 1);
  EXPECT_EQ(s->GetImage(), nullptr);
  EXPECT_EQ(set->GetImage(2), nullptr);
  EXPECT_EQ(s->UnloadCurrentImage(), 0);  // nothing left at 2
}

TEST_F(SpriteTest, AnimationsBindByNameAndRunWithTheFrameStep) {
  CImageSet* set = MakeSet("GAME_STEPS", {0, 1, 2, 3});
  CSprite* s = NewSprite();
  s->SetImage(set, 0);
  EXPECT_FALSE(s->HasAni());
  EXPECT_EQ(s->UpdateAni(), -1);
  EXPECT_EQ(s->SetAni("GAME_CYCLE", 1), 0);

  // One command: next image, 100 ms, repeat.
  std::string bytes;
  {
    CAniWriter w;
    CAniWriter::Command c;
    c.nAction = 1;
    c.nDelay = 100;
    c.nState = 6;
    c.nUser = 4;
    w.AddCommand(c);
    std::string e;
    bytes = w.Write(e);
  }
  CAni* ani = new CAni();
  ASSERT_EQ(ani->Init(nullptr, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()), 0), 1);
  m_Trov.GetAniMgr()->AddAni(ani, "GAME_CYCLE");
  EXPECT_EQ(s->SetAni("GAME_CYCLE", 1), 1);  // runs one step at once
  EXPECT_TRUE(s->HasAni());
  EXPECT_EQ(s->GetImageIndex(), 1);
  CTrovObj::s_timeDelta = 60;
  EXPECT_EQ(s->UpdateAni(), 4);
  EXPECT_EQ(s->GetImageIndex(), 1);
  EXPECT_EQ(s->UpdateAni(), 4);  // 60 >= 40 left: the next step
  EXPECT_EQ(s->GetImageIndex(), 2);
  s->ClearAni();
  EXPECT_FALSE(s->HasAni());
  EXPECT_EQ(s->GetImageIndex(), 2);
  CTrovObj::s_timeDelta = 0;
}

TEST_F(SpriteTest, TheSpriteRecordNamesItsSetAndImage) {
  CImageSet* set = MakeSet("GAME_STEPS", {1, 2, 4});
  CSprite* s = NewSprite();
  s->SetImage(set, 4);
  MemoryArchiver out;
  EXPECT_EQ(s->Archive(nullptr, 4, 0, 0), 0);
  s->Archive(&out, 4, 0, 0);
  // The program's record, then the sprite's, then the dynamic object's own
  // records (object 804 bytes, logic 340).
  ASSERT_EQ(out.m_Bytes.size(), size_t(ANIPROG_RECORD_SIZE + SPRITE_RECORD_SIZE + 804 + 340));
  const BYTE* rec = out.m_Bytes.data() + ANIPROG_RECORD_SIZE;
  EXPECT_EQ(rec[0], 0xFF);  // the reserved word, -1
  EXPECT_EQ(rec[4], 4);     // the image number
  EXPECT_EQ(rec[8], 1);     // it had an image
  EXPECT_STREQ(reinterpret_cast<const char*>(rec + 12), "GAME_STEPS");

  CSprite* t = NewSprite();
  s->Archive(&out, 7, 0, 0);  // a sprite reads its own record back
  t->Archive(&out, 7, 0, 0);  // nothing left: the read fails, nothing set
  EXPECT_EQ(t->GetImageSet(), nullptr);
  out.m_nPos = 0;
  t->Archive(&out, 7, 0, 0);
  EXPECT_EQ(t->GetImageSet(), set);
  EXPECT_EQ(t->GetImageIndex(), 4);
  EXPECT_EQ(t->GetImage(), set->GetImage(4));
  EXPECT_EQ(t->GetSound(), nullptr);
}

TEST_F(SpriteTest, TheImageBoxMeetsTheViewPage) {
  CImageSet* set = MakeSet("GAME_BOX", {0}, 10, 6);
  CSprite* s = NewSprite();
  EXPECT_EQ(s->IsImageRectVisible(), 0);  // no image
  s->SetImage(set, 0);
  const int w = m_Trov.GetPageMgr()->GetViewPage()->GetWidth();
  const int h = m_Trov.GetPageMgr()->GetViewPage()->GetHeight();
  const struct {
    int x, y;
    BOOL bVisible;
  } cases[] = {{0, 0, 1},   {-5, 10, 1},   {-6, 10, 0},     {w + 4, 10, 1},
               {w + 5, 10, 0}, {10, -3, 1}, {10, -4, 0},    {10, h + 2, 1}, {10, h + 3, 0}};
  for (const auto& c : cases) {
    s->SetX(c.x);
    s->SetY(c.y);
    EXPECT_EQ(s->IsImageRectVisible(), c.bVisible) << c.x << "," << c.y;
  }
  // World coordinates without a main plane: nothing to meet.
  s->SetFlag(DYN_WORLDCOORDS);
  s->SetX(10);
  s->SetY(10);
  EXPECT_EQ(s->IsImageRectVisible(), 0);

  // In a world scrolled to (3000, 1000) the view shows the plane's pixels
  // around that point (edges included), wherever the plane lands on the page.
  CWorldMgr* world = m_Trov.GetWorldMgr();
  ASSERT_NE(world->AddPlane(256, 64, 32, 32, 100, 100, "ground"), nullptr);
  world->SetMainPlane(0);
  world->SetPosition(3000, 1000);
  const CTrovRect& map = world->GetMainPlane()->GetMapRect();
  ASSERT_GT(map.left, 1000);
  const struct {
    int x, y;
    BOOL bVisible;
  } worlds[] = {{3000, 1000, 1},
                {10, 10, 0},  // on the page, but far from the view in the world
                {int(map.left) - 5, 1000, 1},
                {int(map.left) - 6, 1000, 0},
                {int(map.right) + 5, 1000, 1},
                {int(map.right) + 6, 1000, 0},
                {3000, int(map.top) - 3, 1},
                {3000, int(map.top) - 4, 0},
                {3000, int(map.bottom) + 3, 1},
                {3000, int(map.bottom) + 4, 0}};
  for (const auto& c : worlds) {
    s->SetX(c.x);
    s->SetY(c.y);
    EXPECT_EQ(s->IsImageRectVisible(), c.bVisible) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace visualtest
