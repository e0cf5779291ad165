// Image sets from archive folders: set names from the folder tree, numbers
// from item names, deferred, system-memory and no-key markers, removal by
// prefix, restore and re-create, the colour key by depth, and names too long
// to compose.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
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

// The same loads with every picture decoded while the sets load, and with
// each decoded on first use: what the sets answer is the same.
class EitherWay : public SetsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    m_pImages->SetDecodeOnFirstUse(GetParam());
  }
};
INSTANTIATE_TEST_SUITE_P(Decode, EitherWay, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnFirstUse" : "Whole");
                         });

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

TEST_P(EitherWay, AFolderTreeBecomesNamedSets) {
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

TEST_P(EitherWay, EngineFlagsLoadDeferredImagesOrOnlyTheFirst) {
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

TEST_P(EitherWay, RestoreAndReCreateWalkTheSameTree) {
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

TEST_P(EitherWay, ImageInfoAndMemory) {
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

// The counting decoder registered for CNT items while it lives.
struct CountingFormat {
  CountingFormat() { registered = CImageMgr::AddCustomImageFormat(&decoder); }
  ~CountingFormat() {
    g_pCustomImageDecoder = nullptr;
    g_nCustomImageType = 0;
    g_sCustomImageExtension[0] = 0;
  }
  CountingDecoder decoder;
  BOOL registered = 0;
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
  CountingFormat counting;
  ASSERT_TRUE(counting.registered);
  CountingDecoder& decoder = counting.decoder;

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
}


// The bytes of every picture of the sets, by set name and number.
std::map<std::string, std::string> Pixels(CImageMgr* pImages, const std::vector<std::string>& sets) {
  std::map<std::string, std::string> out;
  for (const std::string& name : sets) {
    CImageSet* set = pImages->GetImageSet(name.c_str());
    if (!set) continue;
    for (int i = set->GetFirstImageIndex(); i <= set->GetLastImageIndex(); i++) {
      CImage* image = set->GetImage(i);
      if (!image || !image->GetSurface()) continue;
      CDirectSurf* surf = image->GetSurface();
      const BYTE* p = surf->LockBytes(nullptr);
      std::string bytes = std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) + " " +
                          std::to_string(image->GetBltFastTrans()) + ":";
      for (int r = 0; p && r < surf->GetHeight(); r++)
        bytes.append(reinterpret_cast<const char*>(p + r * surf->GetPitch()), size_t(surf->GetWidth()) * 4);
      surf->Unlock();
      out[name + "#" + std::to_string(i)] = bytes;
    }
  }
  return out;
}

// Pictures decoded on first use are those a whole load makes, pixel for
// pixel, with the colour key and PNG alpha rule of the time they were filed
// even when both changed since.
TEST_F(SetsTest, OnFirstUseEveryPictureIsTheOneAWholeLoadMakes) {
  imgtest::Bytes keyed, alpha;
  for (int i = 0; i < 6; i++) keyed.insert(keyed.end(), {BYTE(i % 2 ? 255 : 10), 0, BYTE(i % 2 ? 255 : 200)});
  for (int i = 0; i < 6; i++) alpha.insert(alpha.end(), {BYTE(i ? 40 * i : 255), 0, 255, BYTE(i * 50)});
  const imgtest::Bytes png = imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGB, 8, keyed);
  const imgtest::Bytes pngAlpha = imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, alpha);
  CRezWriter w;
  w.AddItem("PICS/IMAGES", "KEYED1", kPng, std::string(png.begin(), png.end()));
  w.AddItem("PICS/IMAGES", "ALPHA2", kPng, std::string(pngAlpha.begin(), pngAlpha.end()));
  w.AddItem("PICS/IMAGES", "PHOTO3", CRezMgr::StrToType("JPG"), Jpeg(8, 4));
  w.AddItem("PICS/IMAGES/MORE", "BMP4", CRezMgr::StrToType("BMP"), Bmp2x2(255, 0, 255));
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  const std::vector<std::string> sets = {"PICS", "PICS_MORE"};
  const BYTE bPngAlpha = g_bLoadPngAlphaMasks;
  g_bLoadPngAlphaMasks = 1;

  ASSERT_EQ(m_pImages->AddImageSets(rez.GetDirFromPath("PICS_IMAGES"), "PICS", "_"), 2);
  const std::map<std::string, std::string> whole = Pixels(m_pImages, sets);
  ASSERT_EQ(whole.size(), 4u);
  m_pImages->RemoveImageSets();

  m_pImages->SetDecodeOnFirstUse(1);
  ASSERT_EQ(m_pImages->AddImageSets(rez.GetDirFromPath("PICS_IMAGES"), "PICS", "_"), 2);
  EXPECT_EQ(m_pImages->GetImageSet("PICS")->GetNumPendingImages(), 3);
  EXPECT_EQ(m_pImages->GetImageSet("PICS")->GetNumValidImages(), 3);
  CImageMgr::SetSourceColorKey(0x10203000u);
  g_bLoadPngAlphaMasks = 0;
  EXPECT_EQ(Pixels(m_pImages, sets), whole);
  EXPECT_EQ(m_pImages->GetImageSet("PICS")->GetNumPendingImages(), 0);
  // What a decode borrowed is given back.
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0x10203000u);
  EXPECT_EQ(g_bLoadPngAlphaMasks, 0);
  g_bLoadPngAlphaMasks = bPngAlpha;
}

// Filed pictures that are never asked for are never decoded: not by
// counts, removal, restoring, re-creating or the end of the set.
TEST_F(SetsTest, OnFirstUseOnlyWhatIsAskedForIsDecoded) {
  const DWORD kCnt = CRezMgr::StrToType("CNT");
  CRezWriter w;
  for (const char* sName : {"TIP1", "TIP2", "TIP3", "TIP4"}) w.AddItem("GAME/IMAGES/TIPS", sName, kCnt, "tip");
  w.AddItem("GAME/IMAGES/TIPS", "TIP5", CRezMgr::StrToType("TXT"), "not a picture");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes)) << w.GetError();
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CountingFormat counting;
  ASSERT_TRUE(counting.registered);
  CountingDecoder& decoder = counting.decoder;
  m_pImages->SetDecodeOnFirstUse(1);

  EXPECT_EQ(m_pImages->AddImageSets(rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
  CImageSet* tips = m_pImages->GetImageSet("GAME_TIPS");
  ASSERT_TRUE(tips);
  EXPECT_EQ(decoder.m_nDecoded, 0);
  // Counted as a whole load counts them; the text item is no picture.
  EXPECT_EQ(tips->GetNumValidImages(), 4);
  EXPECT_EQ(tips->GetNumImages(), 5);
  EXPECT_EQ(tips->GetFirstImageIndex(), 1);
  EXPECT_EQ(tips->GetLastImageIndex(), 4);
  EXPECT_EQ(tips->GetImage(5), nullptr);
  EXPECT_EQ(s_nProgress, 2);

  CImage* tip = tips->GetImage(2);
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->GetWidth(), 2);
  EXPECT_EQ(tips->GetImage(2), tip);
  EXPECT_EQ(decoder.m_nDecoded, 1);
  // A number filed is taken: nothing else goes there.
  EXPECT_EQ(tips->AddImage(2, 2, 3, 0), nullptr);

  EXPECT_EQ(m_pImages->RestoreImageSets(rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
  EXPECT_EQ(m_pImages->ReCreateImageSets(rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
  EXPECT_EQ(decoder.m_nDecoded, 2);  // the decoded one again, the others not
  EXPECT_EQ(tips->GetImage(2), tip);

  EXPECT_EQ(tips->RemoveImage(1), 1);
  EXPECT_EQ(tips->GetFirstImageIndex(), 2);
  EXPECT_EQ(tips->GetNumValidImages(), 3);
  m_pImages->RemoveImageSets();
  EXPECT_EQ(decoder.m_nDecoded, 2);
}

// A picture that does not decode answers null, as in a whole load, and is
// logged once; the set's other pictures are not touched.
TEST_F(SetsTest, OnFirstUseABadPictureAnswersNullAndIsLogged) {
  gwtest::TempDir dir;
  CZepLog log;
  ASSERT_TRUE(log.Init(dir.File("log.txt").c_str(), true, false));
  CImageMgr::SetLog(&log);
  std::string bad = Png(4, 4, 7);
  bad.resize(bad.size() / 2);  // cut in the middle of its pixels
  CRezWriter w;
  w.AddItem("BAD/IMAGES", "GOOD1", kPng, Png(4, 4, 9));
  w.AddItem("BAD/IMAGES", "CUT2", kPng, bad);
  w.AddItem("BAD/IMAGES", "NOISE3", kPng, "not a png at all");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(w.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  for (BOOL bFirstUse : {0, 1}) {
    m_pImages->SetDecodeOnFirstUse(bFirstUse);
    ASSERT_EQ(m_pImages->AddImageSets(rez.GetDirFromPath("BAD_IMAGES"), "BAD", "_"), 1);
    CImageSet* set = m_pImages->GetImageSet("BAD");
    EXPECT_EQ(set->GetImage(2), nullptr) << bFirstUse;
    EXPECT_EQ(set->GetImage(3), nullptr) << bFirstUse;
    EXPECT_EQ(set->GetImage(2), nullptr) << bFirstUse;
    ASSERT_TRUE(set->GetImage(1));
    EXPECT_EQ(set->GetImage(1)->GetWidth(), 4);
    EXPECT_EQ(set->GetNumValidImages(), 1) << bFirstUse;
    m_pImages->RemoveImageSets();
  }
  CImageMgr::SetLog(nullptr);
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(dir.File("log.txt"), text));
  const std::string line = "Picture could not be decoded, left out: BAD CUT2\n";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line), text.rfind(line)) << text;
  EXPECT_NE(text.find("left out: BAD NOISE3"), std::string::npos) << text;
}

}  // namespace
}  // namespace pagetest
