// Planes and placed objects over the engine's own managers: image tiles
// drawn from sets loaded out of an archive, the tile size taken from set 0,
// map validation against real sets, placed objects with their picture,
// animation and sound, and multi-sprites through the engine save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Ani.h"
#include "engine/core/AniCmd.h"
#include "engine/core/AniMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Page.h"
#include "engine/core/Sound.h"
#include "engine/core/Sprite.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/world/Plane.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tests/support/TestEnv.h"
#include "tools/aniwriter/AniWriter.h"
#include "tools/rezwriter/RezWriter.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

int Idle(CDynamic*) { return 0; }

// An engine with memory surfaces, an image manager and an animation
// manager besides what worlds need.
class ImageTrov : public CBareTrov {
 public:
  ImageTrov() {
    m_pDirectDrawMgr = new CDirectDrawMgr;
    m_pDirectDrawMgr->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL);
    m_pImageMgr = new CImageMgr(this, 0, 0);
    m_pImageMgr->Init();
    m_pAniMgr = new CAniMgr(this, 0, 0);
    m_pAniMgr->Init();
  }
};

std::string Png(int w, int h, BYTE r, BYTE g, BYTE b) {
  imgtest::Bytes pixels;
  for (int i = 0; i < w * h; i++) pixels.insert(pixels.end(), {r, g, b});
  imgtest::Bytes png = imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGB, 8, pixels);
  return std::string(png.begin(), png.end());
}

// The sound the fake finder hands out for the name "WALK".
CSound* g_pWalkSound = nullptr;
CSound* FindWalk(CSoundMgr*, const char* pName) { return std::string(pName) == "WALK" ? g_pWalkSound : nullptr; }

// The archive: TILES/GRASS with images 0 (red) and 1 (green), 16 x 16;
// TILES/ROCK with image 3 (blue), 16 x 16; TILES/BIG with image 5, 32 x 8.
// They become the sets WORLD_GRASS, WORLD_ROCK and WORLD_BIG.
class PlaneImages : public ::testing::Test {
 protected:
  void SetUp() override {
    const DWORD kPng = CRezMgr::StrToType("PNG");
    CRezWriter w;
    ASSERT_TRUE(w.AddItem("TILES/GRASS", "GRASS0", kPng, Png(16, 16, 200, 0, 0)));
    ASSERT_TRUE(w.AddItem("TILES/GRASS", "GRASS1", kPng, Png(16, 16, 0, 200, 0)));
    ASSERT_TRUE(w.AddItem("TILES/ROCK", "ROCK3", kPng, Png(16, 16, 0, 0, 200)));
    ASSERT_TRUE(w.AddItem("TILES/BIG", "BIG5", kPng, Png(32, 8, 90, 90, 90)));
    ASSERT_TRUE(w.WriteToMemory(m_Bytes)) << w.GetError();
    ASSERT_TRUE(m_Rez.OpenFromMemory(m_Bytes.data(), DWORD(m_Bytes.size())));
    CImageMgr::SetSourceColorKey(0xFF00FF00u);
    ASSERT_GE(m_trov.GetImageMgr()->AddImageSets(m_Rez.GetDirFromPath("TILES"), "WORLD", "_"), 3);
    ASSERT_NE(Images()->GetImageSet("WORLD_ROCK"), nullptr);
    m_trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  }
  CImageMgr* Images() { return m_trov.GetImageMgr(); }
  CWorldMgr* World() { return m_trov.GetWorldMgr(); }
  // A world of one main plane, 4 x 2 tiles of 16, with the given set names.
  WorldWriterPlane& MainPlane(CWorldWriter& w, const std::string& sNames, uint32_t dwNames) {
    WorldWriterPlane& plane = w.AddPlane("ground", 4, 2, 16, 16);
    plane.dwFlags = PLANE_FLAG_MAIN;
    plane.sSetNames = sNames;
    plane.dwNumSetNames = dwNames;
    return plane;
  }
  void Load(const CWorldWriter& w) {
    const std::vector<uint8_t> image = w.Build();
    ASSERT_TRUE(World()->Load(image.data(), DWORD(image.size())));
  }

  std::vector<BYTE> m_Bytes;
  CRezMgr m_Rez;
  ImageTrov m_trov;
};

TEST_F(PlaneImages, ImageTilesDrawFromTheSetsTheirSlotsName) {
  CWorldWriter w;
  WorldWriterPlane& plane = MainPlane(w, "WORLD_GRASS WORLD_ROCK NOSUCHSET", 3);
  plane.SetTile(0, 0, 0x00000000);  // grass 0
  plane.SetTile(1, 0, 0x00000001);  // grass 1
  plane.SetTile(2, 0, 0x00010003);  // rock 3
  plane.SetTile(3, 0, 0x00020000);  // the slot whose set is missing
  plane.SetTile(0, 1, PLANE_TILE_FILLER);
  plane.nFillColor = int(0x10203040u);
  ASSERT_NO_FATAL_FAILURE(Load(w));
  CPlane* pPlane = World()->GetMainPlane();
  ASSERT_NE(pPlane, nullptr);
  EXPECT_EQ(pPlane->GetImageSet(0), Images()->GetImageSet("WORLD_GRASS"));
  EXPECT_EQ(pPlane->GetImageSet(1), Images()->GetImageSet("WORLD_ROCK"));
  EXPECT_EQ(pPlane->GetImageSet(2), nullptr);

  // A page of 64 x 32 over a memory surface, cleared to white.
  CDirectSurf* pSurface = m_trov.GetDirectDrawMgr()->AddOffscreenSurface(64, 32, 0, 0, DDMGR_NO_KEY);
  ASSERT_NE(pSurface, nullptr);
  CVirtPage page(&m_trov, 5, 0);
  ASSERT_TRUE(page.Init(pSurface));
  pSurface->Fill(0xFFFFFFFFu);
  tagRECT view = {0, 0, 63, 31};
  World()->SetViewRect(&view);
  World()->SetPosition(32, 16);
  pPlane->Draw(&page);

  // Channels read back; opaque copies may come out one short of 255 or 200.
  auto pixel = [&](int x, int y) {
    BYTE* p = pSurface->LockBytes(nullptr);
    std::vector<int> v(p + pSurface->GetIndex(x, y), p + pSurface->GetIndex(x, y) + 3);
    pSurface->Unlock();
    for (int& c : v) c = c >= 250 ? 255 : (c + 2) / 10 * 10;
    return v;
  };
  EXPECT_EQ(pixel(8, 8), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(pixel(15, 15), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(pixel(16, 0), (std::vector<int>{0, 200, 0}));
  EXPECT_EQ(pixel(40, 8), (std::vector<int>{0, 0, 200}));
  // The tile of the missing set and the empty tiles leave the page alone.
  EXPECT_EQ(pixel(56, 8), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(pixel(24, 24), (std::vector<int>{255, 255, 255}));
  // The filler tile is the fill colour.
  EXPECT_NE(pixel(8, 24), (std::vector<int>{255, 255, 255}));
}

TEST_F(PlaneImages, FlagSixteenTakesTheTileSizeFromSetZero) {
  CWorldWriter w;
  WorldWriterPlane& plane = MainPlane(w, "WORLD_BIG", 1);
  plane.dwFlags |= PLANE_FLAG_TILESIZEFROMSET;
  plane.nTileWidth = 16;
  plane.nTileHeight = 16;
  ASSERT_NO_FATAL_FAILURE(Load(w));
  CPlane* pPlane = World()->GetMainPlane();
  EXPECT_EQ(pPlane->GetTileWidth(), 32);
  EXPECT_EQ(pPlane->GetTileHeight(), 8);
  EXPECT_EQ(pPlane->GetColShift(), 5);
  EXPECT_EQ(pPlane->GetRowShift(), 3);
  EXPECT_EQ(pPlane->GetWidth(), 128);
  EXPECT_EQ(pPlane->GetHeight(), 16);

  // Without a set in slot 0 the header's size stands.
  CWorldWriter w2;
  WorldWriterPlane& plane2 = MainPlane(w2, "NOSUCHSET", 1);
  plane2.dwFlags |= PLANE_FLAG_TILESIZEFROMSET;
  ASSERT_NO_FATAL_FAILURE(Load(w2));
  EXPECT_EQ(World()->GetMainPlane()->GetTileWidth(), 16);
  EXPECT_EQ(World()->GetMainPlane()->GetWidth(), 64);
}

TEST_F(PlaneImages, ValidationSeesTheRealSets) {
  CWorldWriter w;
  WorldWriterPlane& plane = MainPlane(w, "WORLD_GRASS WORLD_ROCK", 2);
  plane.SetTile(0, 0, 0x00000001);
  plane.SetTile(1, 0, 0x00010003);
  plane.SetTile(2, 0, PLANE_TILE_FILLER);
  ASSERT_NO_FATAL_FAILURE(Load(w));
  char report[1024] = "old text";
  EXPECT_TRUE(World()->ValidateMapTiles(report));
  EXPECT_STREQ(report, "");

  // Image 7 of the grass and slot 5 (no set) are reported, in map order.
  CPlane* pPlane = World()->GetMainPlane();
  pPlane->SetValue(3, 0, 0x00000007);
  pPlane->SetValue(1, 1, 0x00050000);
  EXPECT_FALSE(World()->ValidateMapTiles(report));
  EXPECT_STREQ(report,
               "Plane ground: Bad map tile value (7) at 3,0\n"
               "Plane ground: Bad map image set value (5) at 1,1\n");
}

// Finds the listed object of that id.
CDynamic* FindByID(CDynamicMgr* pMgr, DWORD dwID) {
  for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
    if (p->GetID() == dwID) return p;
  return nullptr;
}

TEST_F(PlaneImages, PlacedObjectsTakeTheirPictureAnimationAndSound) {
  // A one-command animation named like a sound.
  CAniWriter aw;
  CAniWriter::Command c;
  c.nAction = CAniWriter::kActionNext;
  c.nDelay = 100;
  c.nState = CAniWriter::kStateRepeat;
  aw.AddCommand(c);
  std::string sError;
  const std::string ani = aw.Write(sError);
  CAni* pAni = new CAni();
  ASSERT_EQ(pAni->Init(nullptr, reinterpret_cast<const BYTE*>(ani.data()), DWORD(ani.size()), 0), 1);
  m_trov.GetAniMgr()->AddAni(pAni, "WALK");
  CSound sound(&m_trov, 0, 0);
  g_pWalkSound = &sound;
  CAniCmd::FindSoundFunc pfnOld = CAniCmd::s_pfnFindSound;
  CAniCmd::s_pfnFindSound = FindWalk;

  CWorldWriter w;
  WorldWriterPlane& plane = MainPlane(w, "", 0);
  auto add = [&](int id, const char* pSet, int nImage, const char* pAni) {
    WorldWriterObject obj;
    obj.rec.nID = id;
    obj.rec.nX = 10 + id;
    obj.rec.nY = 10;
    obj.rec.nImage = nImage;
    obj.sLogic = "Idle";
    obj.sImageSet = pSet;
    obj.sAni = pAni;
    plane.aObjects.push_back(obj);
  };
  add(1, "WORLD_GRASS", -1, "");     // the set's first image
  add(2, "WORLD_GRASS", 1, "");      // image 1
  add(3, "NOSUCHSET", 1, "");        // no such set: no picture
  add(4, "WORLD_ROCK", -1, "WALK");  // animation and the sound of its name
  add(5, "", 0, "NOSUCHANI");        // neither
  ASSERT_NO_FATAL_FAILURE(Load(w));
  World()->GetMainPlane()->ActivateAllObjects();
  CDynamicMgr* pDyn = m_trov.GetDynamicMgr();
  CSprite* a[6] = {nullptr};
  for (DWORD id = 1; id <= 5; id++) {
    a[id] = dynamic_cast<CSprite*>(FindByID(pDyn, id));
    ASSERT_NE(a[id], nullptr) << id;
  }
  EXPECT_EQ(a[1]->GetImageSet(), Images()->GetImageSet("WORLD_GRASS"));
  EXPECT_EQ(a[1]->GetImageIndex(), 0);
  EXPECT_EQ(a[1]->GetImage(), Images()->GetImage("WORLD_GRASS", 0));
  EXPECT_EQ(a[2]->GetImage(), Images()->GetImage("WORLD_GRASS", 1));
  EXPECT_EQ(a[3]->GetImageSet(), nullptr);
  EXPECT_EQ(a[3]->GetImage(), nullptr);
  EXPECT_EQ(a[4]->GetImage(), Images()->GetImage("WORLD_ROCK", 3));
  EXPECT_TRUE(a[4]->HasAni());
  EXPECT_EQ(a[4]->GetSound(), &sound);
  // The animation was set, not run: the picture has not stepped yet.
  EXPECT_EQ(a[4]->GetImageIndex(), 3);
  EXPECT_FALSE(a[5]->HasAni());
  EXPECT_EQ(a[5]->GetSound(), nullptr);
  EXPECT_FALSE(a[1]->HasAni());

  CAniCmd::s_pfnFindSound = pfnOld;
  g_pWalkSound = nullptr;
}

TEST(EngineSaveMultiSprites, AMultiSpriteComesBackAsOne) {
  gwtest::TempDir dir;
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  CMultiSprite* pMulti = trov.GetDynamicMgr()->AddMultiSprite(7, 30, 40, 2, "Idle", 0);
  ASSERT_NE(pMulti, nullptr);
  pMulti->GetLogic()->m_aryVars[5] = 55;
  const DWORD dwBrand = pMulti->GetBrand();
  const std::string path = dir.File("multi.sav");
  auto app = [](CTrov*, CArchiver*, int, unsigned long, long) { return 1; };
  ASSERT_TRUE(trov.Save(app, path.c_str(), "multi", 0));

  CBareTrov other;
  other.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  ASSERT_TRUE(other.Load(app, path.c_str(), 0));
  CDynamic* pLoaded = other.GetDynamicMgr()->GetDynamicFromBrand(dwBrand);
  ASSERT_NE(pLoaded, nullptr);
  EXPECT_EQ(pLoaded->GetType(), 27);
  EXPECT_NE(dynamic_cast<CMultiSprite*>(pLoaded), nullptr);
  EXPECT_EQ(pLoaded->GetID(), 7u);
  EXPECT_EQ(pLoaded->GetX(), 30);
  EXPECT_EQ(pLoaded->GetY(), 40);
  EXPECT_EQ(pLoaded->GetZ(), 2);
  EXPECT_EQ(pLoaded->GetLogic()->m_aryVars[5], 55u);

  // A multi-sprite naming a logic the loading engine lacks fails the load.
  CBareTrov bare;
  EXPECT_FALSE(bare.Load(app, path.c_str(), 0));
  EXPECT_EQ(bare.GetDynamicMgr()->GetNumDynamics(), 0);
}

}  // namespace
