// Image sets from archive folders: set names from the folder tree, numbers
// from item names, deferred, system-memory and no-key markers, removal by
// prefix, restore and re-create, the colour key by depth, and names too long
// to compose.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PageTestEnv.h"
#include "engine/core/CustomImageDecoder.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/std/ZepLog.h"
#include "platform/kitimage/KitImage.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

std::string Png(int w, int h, BYTE shade) {
  imgtest::Bytes b = imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGB, 8, imgtest::Bytes(size_t(w) * h * 3, shade));
  return std::string(b.begin(), b.end());
}

std::string Jpeg(int w, int h) {
  imgtest::Bytes b = imgtest::EncodeJpeg(w, h, 3, imgtest::Bytes(size_t(w) * h * 3, 90));
  return std::string(b.begin(), b.end());
}

const DWORD kPng = CRezMgr::StrToType("PNG");

// The archive:
//   GAME/IMAGES: BACK1 (PNG), LOGO-il2 (deferred), NOTES (a text item)
//   GAME/IMAGES/SIGNS: SIGN_0, SIGN_1
//   GAME/IMAGES/SIGNS/GOALS: GOAL-il3, GOAL-il4 (deferred only)
//   GAME/IMAGES/EMPTY: only a text item
//   GAME/IMAGES/TREES: TREE_3, TREE3-il (the same number), CLOUD_12, A12B7 (12 again), PIC_nt5, PHOTO6 (JPEG)
class SetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRezWriter w;
    w.SetUpperCaseNames(false);  // the markers are case-sensitive
    w.AddItem("GAME/IMAGES", "BACK1", kPng, Png(4, 4, 10));
    w.AddItem("GAME/IMAGES", "LOGO-il2", kPng, Png(4, 4, 20));
    w.AddItem("GAME/IMAGES", "NOTES", CRezMgr::StrToType("TXT"), "words");
    w.AddItem("GAME/IMAGES/SIGNS", "SIGN_0", kPng, Png(6, 2, 30));
    w.AddItem("GAME/IMAGES/SIGNS", "SIGN_1", kPng, Png(6, 2, 40));
    w.AddItem("GAME/IMAGES/SIGNS/GOALS", "GOAL-il3", kPng, Png(8, 8, 50));
    w.AddItem("GAME/IMAGES/SIGNS/GOALS", "GOAL-il4", kPng, Png(8, 8, 60));
    w.AddItem("GAME/IMAGES/EMPTY", "README", CRezMgr::StrToType("TXT"), "nothing");
    w.AddItem("GAME/IMAGES/TREES", "TREE_3", kPng, Png(2, 2, 70));
    w.AddItem("GAME/IMAGES/TREES", "TREE3-il", kPng, Png(3, 3, 80));
    w.AddItem("GAME/IMAGES/TREES", "CLOUD_12", kPng, Png(2, 2, 90));
    w.AddItem("GAME/IMAGES/TREES", "A12B7", kPng, Png(3, 3, 90));
    w.AddItem("GAME/IMAGES/TREES", "PIC_nt5", kPng, Png(2, 2, 100));
    w.AddItem("GAME/IMAGES/TREES", "PHOTO6", CRezMgr::StrToType("JPG"), Jpeg(8, 8));
    ASSERT_TRUE(w.WriteToMemory(m_Bytes)) << w.GetError();
    ASSERT_TRUE(m_Rez.OpenFromMemory(m_Bytes.data(), DWORD(m_Bytes.size())));
    m_pImages = new CImageMgr(&m_Trov, 0, 0);
    m_Trov.SetImageMgr(m_pImages);
    ASSERT_EQ(m_pImages->Init(), 1);
    m_Trov.SetLoadProgressFunc([](CTrov*) { return ++s_nProgress; });
    s_nProgress = 0;
    CImageMgr::SetSourceColorKey(0xFF00FF00u);
  }
  void TearDown() override { m_pImages->Term(); }
  CRezDir* Dir(const char* path) { return m_Rez.GetDirFromPath(path); }
  std::vector<std::string> SetNames() {
    std::vector<std::string> names;
    for (const char* n : {"GAME", "GAME_SIGNS", "GAME_SIGNS_GOALS", "GAME_EMPTY", "GAME_TREES"})
      if (m_pImages->GetImageSet(n)) names.push_back(n);
    return names;
  }

  static int s_nProgress;
  std::vector<BYTE> m_Bytes;
  CRezMgr m_Rez;
  SurfaceTrov m_Trov;
  CImageMgr* m_pImages = nullptr;
};
int SetsTest::s_nProgress = 0;

TEST(ImageNames, NumbersAndMarkers) {
  const struct {
    const char* name;
    int number;
    BOOL deferred, sysMem, noKey;
  } cases[] = {
      {"CLOUD_12", 12, 0, 0, 0}, {"12", 12, 0, 0, 0},          {"A12B", 12, 0, 0, 0},     {"A12B7", 12, 0, 0, 0},
      {"SKY", 0, 0, 0, 0},       {"", 0, 0, 0, 0},             {"X007", 7, 0, 0, 0},      {"N99998", 99998, 0, 0, 0},
      {"N99999", -1, 0, 0, 0},   {"N123456789012", -1, 0, 0, 0}, {"TREE-il3", 3, 1, 0, 0}, {"TREE_IL3", 3, 1, 0, 0},
      {"TREE_Il3", 3, 0, 0, 0},  {"BIG_SM", 0, 0, 1, 0},       {"BIG-sm2", 2, 0, 1, 0},   {"BIG_Sm", 0, 0, 0, 0},
      {"XSMALL", 0, 0, 0, 0},    {"PIC_nt5", 5, 0, 0, 1},      {"PIC-nt", 0, 0, 0, 1},    {"PIC_NT", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CImageSet::atoi(c.name), c.number) << c.name;
    EXPECT_EQ(CImageSet::NameIsDeferred(c.name), c.deferred) << c.name;
    EXPECT_EQ(CImage::NameWantsSysMem(c.name), c.sysMem) << c.name;
    EXPECT_EQ(CImageSet::NameHasNoKey(c.name), c.noKey) << c.name;
  }
  const struct {
    const char* type;
    BOOL valid;
  } types[] = {{"BMP", 1}, {"PCX", 1}, {"RID", 1}, {"PID", 1}, {"JPG", 1}, {"PNG", 1},
               {"JP2", 1}, {"TGA", 1}, {"GIF", 0}, {"TXT", 0}, {"ZIM", 0}};
  for (const auto& t : types) EXPECT_EQ(CImageMgr::IsValidImageRezType(CRezMgr::StrToType(t.type)), t.valid) << t.type;
}

TEST_F(SetsTest, AFolderTreeBecomesNamedSets) {
  EXPECT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 4);
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"GAME", "GAME_SIGNS", "GAME_SIGNS_GOALS", "GAME_TREES"}));
  EXPECT_EQ(m_pImages->GetNumImageSets(), 4);
  // One progress call for every folder made a set (the empty one too).
  EXPECT_EQ(s_nProgress, 5);

  CImageSet* game = m_pImages->GetImageSet("GAME");
  ASSERT_TRUE(game);
  EXPECT_EQ(game->GetType(), 14);
  EXPECT_STREQ(game->GetName(), "GAME");
  EXPECT_EQ(game->GetNumValidImages(), 1);
  EXPECT_TRUE(game->GetImage(1));
  EXPECT_FALSE(game->GetImage(2));
  EXPECT_TRUE(game->HasDelayLoadImages());

  CImageSet* signs = m_pImages->GetImageSet("GAME_SIGNS");
  EXPECT_EQ(signs->GetNumImages(), 2);
  EXPECT_EQ(signs->GetFirstImageIndex(), 0);
  EXPECT_EQ(m_pImages->GetImage("GAME_SIGNS", 1)->GetWidth(), 6);

  // A folder of deferred items only is a set with no images.
  CImageSet* goals = m_pImages->GetImageSet("GAME_SIGNS_GOALS");
  EXPECT_EQ(goals->GetNumImages(), 0);
  EXPECT_TRUE(goals->HasDelayLoadImages());
  EXPECT_EQ(goals->GetFirstImage(), nullptr);
  // LoadImage brings them in by number from the folder's path.
  CImage* goal = m_pImages->LoadImage("GAME_SIGNS_GOALS", 4, &m_Rez, "GAME_IMAGES_SIGNS_GOALS");
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->GetWidth(), 8);
  EXPECT_EQ(m_pImages->LoadImage("GAME_SIGNS_GOALS", 4, &m_Rez, "GAME_IMAGES_SIGNS_GOALS"), goal);
  EXPECT_EQ(m_pImages->LoadImage("GAME_SIGNS_GOALS", 9, &m_Rez, "GAME_IMAGES_SIGNS_GOALS"), nullptr);
  EXPECT_EQ(m_pImages->LoadImage("NO_SET", 4, &m_Rez, "GAME_IMAGES_SIGNS_GOALS"), nullptr);
  EXPECT_EQ(m_pImages->LoadImage("GAME_SIGNS_GOALS", 3, &m_Rez, "GAME_IMAGES_NOWHERE"), nullptr);
  EXPECT_EQ(m_pImages->GetNumImageSets(), 4);

  // Numbers: TREE_3 loads, TREE3-il waits; CLOUD_12 and A12B7 share 12,
  // the one later in the folder is refused.
  CImageSet* trees = m_pImages->GetImageSet("GAME_TREES");
  EXPECT_EQ(trees->GetImage(3)->GetWidth(), 2);
  ASSERT_TRUE(trees->GetImage(12));
  EXPECT_EQ(trees->GetNumValidImages(), 4);  // 3, 5, 6, 12
  EXPECT_EQ(trees->GetNumImages(), 13);
  // "_nt" is honoured only by LoadImage: the set's load keyed it.
  EXPECT_EQ(trees->GetImage(5)->GetBltFastTrans(), 17u);
  // A JPEG is never keyed.
  EXPECT_EQ(trees->GetImage(6)->GetBltFastTrans(), 16u);
  EXPECT_FALSE(trees->GetImage(6)->GetSurface()->IsTransparent());

  // A set loaded twice is kept, not doubled.
  EXPECT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 4);
  EXPECT_EQ(m_pImages->GetNumImageSets(), 4);
}

TEST_F(SetsTest, LoadImageHonoursTheNoKeyMarker) {
  CImageSet* set = nullptr;
  ASSERT_TRUE(m_pImages->AddImage(4, 4, "LOOSE", 0, 0));
  set = m_pImages->GetImageSet("LOOSE");
  ASSERT_TRUE(set);
  CImage* plain = set->LoadImage(5, &m_Rez, "GAME_IMAGES_TREES");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetBltFastTrans(), 16u);
  CImage* keyed = set->LoadImage(3, &m_Rez, "GAME_IMAGES_TREES");
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->GetBltFastTrans(), 17u);
}

// A 24-bit BMP of 2 x 2 pixels of one colour.
std::string Bmp2x2(BYTE r, BYTE g, BYTE b) {
  auto le = [](std::string& s, DWORD v, int n) {
    for (int i = 0; i < n; i++) s += char((v >> (8 * i)) & 0xFF);
  };
  std::string s = "BM";
  le(s, 54 + 16, 4);
  le(s, 0, 4);
  le(s, 54, 4);
  le(s, 40, 4);
  le(s, 2, 4);
  le(s, 2, 4);
  le(s, 1, 2);
  le(s, 24, 2);
  le(s, 0, 4);
  le(s, 16, 4);
  for (int i = 0; i < 4; i++) le(s, 0, 4);
  for (int row = 0; row < 2; row++) {
    for (int x = 0; x < 2; x++) s += std::string{char(b), char(g), char(r)};
    s += std::string(2, '\0');
  }
  return s;
}

// Magenta pictures: the key colour is see-through in a keyed image and
// stays as it is in one loaded without the key, whatever its format.
TEST_F(SetsTest, WithoutTheKeyTheKeyColourStaysOpaqueInEveryFormat) {
  imgtest::Bytes magenta;
  for (int i = 0; i < 4; i++) magenta.insert(magenta.end(), {255, 0, 255});
  imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, magenta);
  CRezWriter w;
  w.SetUpperCaseNames(false);
  w.AddItem("KEYS", "PNG_nt1", kPng, std::string(png.begin(), png.end()));
  w.AddItem("KEYS", "BMP-nt2", CRezMgr::StrToType("BMP"), Bmp2x2(255, 0, 255));
  w.AddItem("KEYS", "PNG3", kPng, std::string(png.begin(), png.end()));
  w.AddItem("KEYS", "BMP4", CRezMgr::StrToType("BMP"), Bmp2x2(255, 0, 255));
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  ASSERT_TRUE(m_pImages->AddImage(4, 4, "KEYED", 0, 0));
  CImageSet* set = m_pImages->GetImageSet("KEYED");
  const struct {
    int number;
    BYTE alpha;
  } cases[] = {{1, 255}, {2, 255}, {3, 0}, {4, 0}};
  for (const auto& c : cases) {
    CImage* image = set->LoadImage(c.number, &rez, "KEYS");
    ASSERT_TRUE(image) << c.number;
    EXPECT_EQ(image->GetBltFastTrans(), c.alpha ? 16u : 17u) << c.number;
    CDirectSurf* surf = image->GetSurface();
    const BYTE* p = surf->LockBytes(nullptr);
    ASSERT_TRUE(p);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], c.alpha) << c.number;
    surf->Unlock();
  }
}

TEST_F(SetsTest, EngineFlagsLoadDeferredImagesOrOnlyTheFirst) {
  m_Trov.SetFlagsForTest(TROV_FLAG_LOADDEFERRED);
  EXPECT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 4);
  EXPECT_EQ(m_pImages->GetImageSet("GAME_SIGNS_GOALS")->GetNumValidImages(), 2);
  EXPECT_EQ(m_pImages->GetImageSet("GAME")->GetNumValidImages(), 2);
  // TREE_3 and TREE3-il both go for 3: one of them is refused.
  ASSERT_TRUE(m_pImages->GetImage("GAME_TREES", 3));
  EXPECT_EQ(m_pImages->GetImageSet("GAME_TREES")->GetNumValidImages(), 4);
  m_pImages->RemoveImageSets();

  m_Trov.SetFlagsForTest(TROV_FLAG_FIRSTIMAGEONLY);
  m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_");
  EXPECT_EQ(m_pImages->GetImageSet("GAME_SIGNS")->GetNumValidImages(), 1);
  EXPECT_EQ(m_pImages->GetImageSet("GAME_TREES")->GetNumValidImages(), 1);
}

TEST_F(SetsTest, TopFolderByNameTakesItsSubFoldersAsSets) {
  CRezWriter w;
  w.AddItem("MAPCOVERSPRITES/HOUSES", "H1", kPng, Png(2, 2, 1));
  w.AddItem("MAPCOVERSPRITES/PARKS", "P1", kPng, Png(2, 2, 1));
  w.AddItem("MAPCOVERSPRITES", "LOOSE1", kPng, Png(2, 2, 1));
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  EXPECT_EQ(m_pImages->AddImageSets(&rez, "MAPCOVERSPRITES"), 2);
  EXPECT_TRUE(m_pImages->GetImageSet("HOUSES"));
  EXPECT_TRUE(m_pImages->GetImageSet("PARKS"));
  EXPECT_EQ(m_pImages->GetNumImageSets(), 2);
  EXPECT_EQ(m_pImages->AddImageSets(&rez, "NOTHERE"), 0);
}

TEST_F(SetsTest, RemovalByPrefixKeepsTheSetOfThePrefixAndLongerNames) {
  for (const char* name : {"TITLE", "TITLEBAR", "TITLE_BUTTONS", "TITLE_BUTTONS_BIG", "PLAY_TITLE"})
    ASSERT_TRUE(m_pImages->AddImage(2, 2, name, 0, 0));
  EXPECT_EQ(m_pImages->RemoveImageSets("TITLE", "_"), 2);
  EXPECT_TRUE(m_pImages->GetImageSet("TITLE"));
  EXPECT_TRUE(m_pImages->GetImageSet("TITLEBAR"));
  EXPECT_TRUE(m_pImages->GetImageSet("PLAY_TITLE"));
  EXPECT_FALSE(m_pImages->GetImageSet("TITLE_BUTTONS"));
  EXPECT_TRUE(m_pImages->ExistPrefix("TITLEB"));
  EXPECT_FALSE(m_pImages->ExistPrefix("TITLE_"));
  m_pImages->RemoveImageSet("TITLE");
  m_pImages->Remove(m_pImages->GetImageSet("TITLEBAR"));
  m_pImages->Remove(nullptr);
  EXPECT_EQ(m_pImages->GetNumImageSets(), 1);
}

TEST_F(SetsTest, RemovingImagesMovesTheBoundsOnlyByOne) {
  CImageSet set(&m_Trov, 0, 0);
  set.Init("S");
  EXPECT_EQ(set.GetFirstImageIndex(), 99999);
  EXPECT_EQ(set.GetRleBlitType(), 1);
  ASSERT_TRUE(set.AddImage(2, 2, 0, 0));
  ASSERT_TRUE(set.AddImage(2, 2, 1, 0));
  EXPECT_EQ(set.AddImage(3, 3, 1, 0), nullptr);  // taken: the first stays
  EXPECT_EQ(set.GetImage(1)->GetWidth(), 2);
  EXPECT_EQ(set.RemoveImage(-1), 0);
  EXPECT_EQ(set.RemoveImage(7), 0);
  EXPECT_EQ(set.RemoveImage(1), 1);
  EXPECT_EQ(set.GetLastImageIndex(), 1);  // not moved below 1
  EXPECT_EQ(set.GetLastImage(), nullptr);
  EXPECT_EQ(set.RemoveImage(0), 1);
  EXPECT_EQ(set.GetFirstImageIndex(), 1);
  // The only image going empties the set.
  CImageSet one(&m_Trov, 0, 0);
  one.AddImage(2, 2, 4, 0);
  EXPECT_EQ(one.RemoveImage(4), 1);
  EXPECT_EQ(one.GetFirstImageIndex(), 99999);
  EXPECT_EQ(one.GetLastImageIndex(), 0);
}

TEST_F(SetsTest, RestoreAndReCreateWalkTheSameTree) {
  ASSERT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 4);
  // Nothing was lost: every set answers with its images.
  EXPECT_EQ(m_pImages->RestoreImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 3);
  // Re-created images are made again from their items.
  CImage* sign = m_pImages->GetImage("GAME_SIGNS", 0);
  EXPECT_EQ(m_pImages->ReCreateImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 3);
  EXPECT_EQ(m_pImages->GetImage("GAME_SIGNS", 0), sign);
  EXPECT_EQ(sign->GetWidth(), 6);
  EXPECT_EQ(m_pImages->ReCreateImageSets(nullptr, "GAME", "_"), -1);
  // An image whose item is gone from the folder fails the walk.
  ASSERT_TRUE(m_pImages->AddImage(2, 2, "GAME_SIGNS", 9, 0));
  EXPECT_EQ(m_pImages->RestoreImageSets(Dir("GAME_IMAGES"), "GAME", "_"), -1);
}

TEST_F(SetsTest, TheKeyFollowsTheViewPageDepth) {
  const struct {
    int depth;
    DWORD key;
  } cases[] = {{32, 0xFF00FF00u}, {24, 0xFF00FF00u}, {16, CDirectSurf::RgbToWord(255, 0, 255)}};
  for (const auto& c : cases) {
    ViewOnlyPages pages(&m_Trov, c.depth);
    m_Trov.SetPageMgr(&pages);
    CImageMgr::SetSourceColorKey(1);
    m_pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
    EXPECT_EQ(CImageMgr::GetSourceColorKey(), c.key) << c.depth;
    m_Trov.SetPageMgr(nullptr);
  }
  // No view page depth, or 8 bits without an active palette: unchanged.
  for (int depth : {0, 8}) {
    ViewOnlyPages pages(&m_Trov, depth);
    m_Trov.SetPageMgr(&pages);
    CImageMgr::SetSourceColorKey(1);
    m_pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
    EXPECT_EQ(CImageMgr::GetSourceColorKey(), 1u) << depth;
    m_Trov.SetPageMgr(nullptr);
  }
  // Term takes the key back to 0.
  m_pImages->Term();
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0u);
}

TEST_F(SetsTest, NamesBeyondTheLimitAreSkippedAndLogged) {
  gwtest::TempDir dir;
  CZepLog log;
  ASSERT_TRUE(log.Init(dir.File("log.txt").c_str(), true, false));
  CImageMgr::SetLog(&log);
  // 249 characters + "_SIGNS" stays below 256, "_SIGNS_GOALS" does not:
  // that folder is skipped, the others are loaded.
  const std::string prefix(249, 'P');
  EXPECT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), prefix.c_str(), "_"), 3);
  EXPECT_TRUE(m_pImages->GetImageSet(prefix.c_str()));
  EXPECT_TRUE(m_pImages->GetImageSet((prefix + "_TREES").c_str()));
  EXPECT_TRUE(m_pImages->GetImageSet((prefix + "_SIGNS").c_str()));
  EXPECT_EQ(m_pImages->GetNumImageSets(), 3);
  // The set's own name is cut to 63 characters; removing it by the set
  // still works.
  CImageSet* trees = m_pImages->GetImageSet((prefix + "_TREES").c_str());
  EXPECT_EQ(std::string(trees->GetName()), std::string(63, 'P'));
  m_pImages->Remove(trees);
  EXPECT_EQ(m_pImages->GetNumImageSets(), 2);
  EXPECT_EQ(m_pImages->RestoreImageSets(Dir("GAME_IMAGES"), prefix.c_str(), "_"), 2);
  CImageMgr::SetLog(nullptr);
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(dir.File("log.txt"), text));
  EXPECT_NE(text.find("Image set name too long, folder skipped: PPPP"), std::string::npos);
}

TEST_F(SetsTest, ImageInfoAndMemory) {
  ASSERT_EQ(m_pImages->AddImageSets(Dir("GAME_IMAGES"), "GAME", "_"), 4);
  CImage* sign = m_pImages->GetImage("GAME_SIGNS", 1);
  char name[CImageSet::NAME_SIZE] = {0};
  int number = -1;
  EXPECT_EQ(m_pImages->GetImageInfo(sign, name, &number), 1);
  EXPECT_STREQ(name, "GAME_SIGNS");
  EXPECT_EQ(number, 1);
  CImage stray(&m_Trov, 0, 0);
  EXPECT_EQ(m_pImages->GetImageInfo(&stray, name, &number), 0);
  // 6 x 2 pixels, twice, and the records.
  EXPECT_EQ(m_pImages->GetImageMemory("GAME_SIGNS", 1), 6u * 2 * 2 + 8u * 8 * 0);
  EXPECT_EQ(m_pImages->GetImageMemory("GAME_SIGNS", 0), 6u * 2 * 2 + 52 * 2);
  EXPECT_GT(m_pImages->GetImageMemory(nullptr, 1), m_pImages->GetImageMemory("GAME_SIGNS", 1));
}

// Counts the pictures it decodes; each is 2 x 2.
class CountingDecoder : public CDirectSurfCustomImageDecoderBase {
 public:
  CountingDecoder() {
    m_nType = CRezMgr::StrToType("CNT");
    strcpy(m_sExtension, ".CNT");
  }
  bool Decode(CZepImage& image, unsigned char*, unsigned int) override {
    m_nDecoded++;
    return image.Create(2, 2, 24);
  }
  int m_nDecoded = 0;
};

TEST_F(SetsTest, DeferredPicturesAreNotDecodedUntilOneIsAskedFor) {
  const DWORD kCnt = CRezMgr::StrToType("CNT");
  CRezWriter w;
  w.SetUpperCaseNames(false);
  w.AddItem("GAME/IMAGES/BAR", "BAR1", kCnt, "bar");
  for (const char* sName : {"TIP-il1", "TIP-il2", "TIP-il3"}) w.AddItem("GAME/IMAGES/TIPS", sName, kCnt, "tip");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes)) << w.GetError();
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CountingDecoder decoder;
  ASSERT_TRUE(CImageMgr::AddCustomImageFormat(&decoder));

  EXPECT_EQ(m_pImages->AddImageSets(rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 2);
  EXPECT_EQ(decoder.m_nDecoded, 1);  // the bar's picture only
  EXPECT_EQ(m_pImages->GetImageSet("GAME_TIPS")->GetNumValidImages(), 0);
  // Asking for one tip decodes that one, once.
  CImage* pTip = m_pImages->LoadImage("GAME_TIPS", 2, &rez, "GAME_IMAGES_TIPS");
  ASSERT_TRUE(pTip);
  EXPECT_EQ(pTip->GetWidth(), 2);
  EXPECT_EQ(m_pImages->LoadImage("GAME_TIPS", 2, &rez, "GAME_IMAGES_TIPS"), pTip);
  EXPECT_EQ(decoder.m_nDecoded, 2);
  EXPECT_EQ(m_pImages->GetImageSet("GAME_TIPS")->GetNumValidImages(), 1);
  m_pImages->RemoveImageSets();
  g_pCustomImageDecoder = nullptr;
  g_nCustomImageType = 0;
  g_sCustomImageExtension[0] = 0;
}

}  // namespace
}  // namespace pagetest
