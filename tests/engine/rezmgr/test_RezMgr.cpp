/*
 * Exercises the resource-archive manager against archives built by CRezWriter, either in memory or
 * written to disk. Each test writes items into named folders, opens the bytes with CRezMgr, and
 * checks what path lookups, directory walks and item reads give back. Lookups start at the
 * manager, which parses paths, DOS-style names and separators. They go down to CRezDir folders and
 * CRezItm items, whose data comes out through Read, Get and Load. Several tests lay a second
 * archive over the first with the OpenAdditional calls and check which item wins. A main archive
 * must be open before an additional one is accepted, and Close or a failed open leaves a manager
 * that can be opened again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tests/engine/rezmgr/RezTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

using namespace reztest;

namespace {

// A small game-like tree used by several tests.
std::vector<BYTE> GameArchive() {
  // The tree holds the cases later tests lean on: a nested folder, the name TITLE both at the root
  // and in SCREENS, a lower-case name, a 60-byte item and an empty one.
  CRezWriter w;
  w.SetTitle("Valley");
  w.AddItem("GAME/IMAGES", "TREE", T("PNG"), "tree-png");
  w.AddItem("GAME/IMAGES", "HOUSE", T("PNG"), "house");
  w.AddItem("SCREENS", "TITLE", T("PNG"), "title-screen");
  // An empty folder string puts the item directly in the root directory.
  w.AddItem("", "TITLE", T("PNG"), "root-title");
  // The writer upper-cases names by default, so this item is stored as RECOLOR, the longest name
  // in the archive.
  w.AddItem("INFO", "recolor", T("ZIF"), "recolour table");
  w.AddItem("SOUNDS", "SIXTY", T("WAV"), std::string(60, 'x'));
  w.AddItem("SOUNDS", "EMPTY", T("WAV"), "");
  return Bytes(w);
}

TEST(RezMgr, OpensFromMemoryAndReadsTheTreeBack) {
  std::vector<BYTE> bytes = GameArchive();
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  EXPECT_TRUE(mgr.IsOpen());
  EXPECT_STREQ(mgr.GetTitle(), "Valley");
  EXPECT_EQ(mgr.GetVersion(), 1u);
  // A single archive opened from memory counts as contiguous, and the next write position sits at
  // the end of its bytes.
  EXPECT_TRUE(mgr.GetContiguousData());
  EXPECT_EQ(mgr.GetNextWritePos(), bytes.size());
  EXPECT_EQ(mgr.GetLargestRezName(), 8u);  // "RECOLOR" + 1
  EXPECT_STREQ(mgr.GetStoredPath(), "");

  CRezItm* pTree = mgr.GetRezFromPath("GAME\\IMAGES\\TREE", T("PNG"));
  ASSERT_NE(pTree, nullptr);
  EXPECT_EQ(Load(pTree), "tree-png");
  // GetDir gives only the name of the item's own folder, not the full path.
  EXPECT_STREQ(pTree->GetDir(), "IMAGES");
  EXPECT_EQ(pTree->GetType(), T("PNG"));
  EXPECT_EQ(Load(mgr.GetRezFromPath("TITLE", T("PNG"))), "root-title");
  // Path and name match, but a lookup must also match the type code, so asking for WAV finds
  // nothing.
  EXPECT_EQ(mgr.GetRezFromPath("GAME\\IMAGES\\TREE", T("WAV")), nullptr);

  char path[64];
  // GetPath builds the folder path with a leading backslash and leaves out the item name, so a
  // root item yields a single backslash.
  EXPECT_STREQ(pTree->GetPath(path, sizeof(path)), "\\GAME\\IMAGES");
  EXPECT_STREQ(mgr.GetRezFromPath("TITLE", T("PNG"))->GetPath(path, sizeof(path)), "\\");
  // The path must fit the buffer: "\GAME\IMAGES" needs 13 bytes.
  EXPECT_EQ(pTree->GetPath(path, 12), nullptr);
  // A refused GetPath still leaves an empty, terminated string in the buffer.
  EXPECT_STREQ(path, "");
  EXPECT_STREQ(pTree->GetPath(path, 13), "\\GAME\\IMAGES");

  // Close drops the whole tree, so the root and every lookup become null, and a second Close
  // reports that nothing was open.
  EXPECT_TRUE(mgr.Close());
  EXPECT_FALSE(mgr.IsOpen());
  EXPECT_EQ(mgr.GetRootDir(), nullptr);
  EXPECT_EQ(mgr.GetRezFromPath("TITLE", T("PNG")), nullptr);
  EXPECT_FALSE(mgr.Close());  // nothing open
}

// The cases pack characters with the first one most significant, so "WAV" becomes 0x57 0x41 0x56.
// Only four characters fit, so "ABCDE" packs like "ABCD". An empty string packs to 0, and 0
// unpacks to "".
TEST(RezMgr, TypeCodesPackAndUnpack) {
  struct Case {
    const char* sText;
    DWORD nCode;
    const char* sBack;
  } cases[] = {{"WAV", 0x574156, "WAV"}, {"PNG", 0x504E47, "PNG"}, {"A", 0x41, "A"},
               {"", 0, ""},              {"ABCD", 0x41424344, "ABCD"}, {"ABCDE", 0x41424344, "ABCD"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CRezMgr::StrToType(c.sText), c.nCode) << c.sText;
    char buf[8];
    EXPECT_STREQ(CRezMgr::TypeToStr(c.nCode, buf), c.sBack) << c.sText;
  }
  // A null string packs to 0, and a null output buffer makes TypeToStr return nullptr.
  EXPECT_EQ(CRezMgr::StrToType(nullptr), 0u);
  EXPECT_EQ(CRezMgr::TypeToStr(1, nullptr), nullptr);
}

// Only trailing spaces are trimmed: leading spaces stay, a 60-character title survives whole, and
// a title of nothing but spaces becomes empty.
TEST(RezMgr, TitleIsTrimmedOfTrailingSpaces) {
  struct Case {
    std::string sTitle, sExpected;
  } cases[] = {{"TWELVE CHARS", "TWELVE CHARS"},
               {std::string(60, 'Q'), std::string(60, 'Q')},
               {std::string(60, ' '), ""},
               {"  lead and tail  ", "  lead and tail"}};
  for (const Case& c : cases) {
    CRezWriter w;
    w.SetTitle(c.sTitle);
    std::vector<BYTE> bytes = Bytes(w);
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
    EXPECT_EQ(std::string(mgr.GetTitle()), c.sExpected);
  }
}

// Each case changes one byte in the header of a valid archive, and every such variant must be
// refused.
TEST(RezMgr, RejectedHeaderLeavesTheManagerClosed) {
  std::vector<BYTE> good = GameArchive();
  struct Case {
    size_t nAt;
    BYTE nValue;
  } cases[] = {{0, 0x0A}, {63, 0x0D}, {126, 0}, {127, 2}};
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    bytes[c.nAt] = c.nValue;
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size()))) << c.nAt;
    EXPECT_FALSE(mgr.IsOpen());
    EXPECT_EQ(mgr.GetRootDir(), nullptr);
    EXPECT_EQ(mgr.GetNumFiles(), 0u);
    EXPECT_EQ(mgr.GetRezFromPath("TITLE", T("PNG")), nullptr);
    // An additional archive is refused while no main archive is open.
    EXPECT_FALSE(mgr.OpenAdditionalFromMemory(good.data(), DWORD(good.size()), 1));
    EXPECT_FALSE(mgr.Close());
    // The manager is usable again afterwards.
    EXPECT_TRUE(mgr.OpenFromMemory(good.data(), DWORD(good.size())));
  }
}

// A writer with no items produces an empty root block, yet the manager still creates a root
// directory with no folders and no types.
TEST(RezMgr, EmptyRootBlockOpensEmpty) {
  CRezWriter w;
  std::vector<BYTE> bytes = Bytes(w);
  ASSERT_EQ(RootSize(bytes), 0u);
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  ASSERT_NE(mgr.GetRootDir(), nullptr);
  EXPECT_EQ(mgr.GetRootDir()->GetFirstSubDir(), nullptr);
  EXPECT_EQ(mgr.GetRootDir()->GetFirstType(), nullptr);
}

// The cases accept '_', '\\', '/' and ':' as separators and ignore case. A trailing separator or a
// doubled inner one is tolerated, but a leading "//" is not. Lookups start at the root, so
// "IMAGES" alone fails.
TEST(RezMgr, PathSyntaxNamesTheSameFolder) {
  std::vector<BYTE> bytes = GameArchive();
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CRezDir* pImages = mgr.GetRootDir()->GetDir("GAME")->GetDir("IMAGES");
  ASSERT_NE(pImages, nullptr);
  struct Case {
    const char* sPath;
    bool bFound;
  } cases[] = {{"GAME_IMAGES", true}, {"GAME\\IMAGES", true}, {"/GAME/IMAGES/", true}, {"game:images", true},
               {"GAME//IMAGES", true}, {"//GAME", false},     {"", false},              {"/", false},
               {"GAME_NOPE", false},   {"IMAGES", false}};
  for (const Case& c : cases)
    EXPECT_EQ(mgr.GetDirFromPath(c.sPath), c.bFound ? pImages : nullptr) << '"' << c.sPath << '"';
  // A single part resolves to the top-level folder, which is the parent of IMAGES.
  EXPECT_EQ(mgr.GetDirFromPath("GAME"), pImages->GetParentDir());
  EXPECT_EQ(mgr.GetDirFromPath(nullptr), nullptr);
}

TEST(RezMgr, ItemPathsAndTheirQuirks) {
  std::vector<BYTE> bytes = GameArchive();
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  struct Case {
    const char* sPath;
    const char* sContent;
  } cases[] = {
      {"SCREENS\\TITLE", "title-screen"},
      {"TITLE", "root-title"},
      {"A\\TITLE", "root-title"},  // a one-character folder part is not looked up
      {"\\TITLE", "root-title"},
      {"screens:title", "title-screen"},
      {"GAME_IMAGES_TREE", "tree-png"},
      {"SCREENS\\", nullptr},
      {"NOPE\\TITLE", nullptr},
      {"", nullptr},
  };
  // A case with null content expects no item; the others expect the item's exact bytes.
  for (const Case& c : cases) {
    CRezItm* pItm = mgr.GetRezFromPath(c.sPath, T("PNG"));
    if (c.sContent)
      EXPECT_EQ(Load(pItm), c.sContent) << c.sPath;
    else
      EXPECT_EQ(pItm, nullptr) << c.sPath;
  }
  // Length limit: 1022 characters are looked up, 1023 are not.
  std::string sLong = "SCREENS" + std::string(1022 - 12, '/') + "TITLE";
  ASSERT_EQ(sLong.size(), 1022u);
  EXPECT_EQ(Load(mgr.GetRezFromPath(sLong.c_str(), T("PNG"))), "title-screen");
  sLong.insert(7, "/");
  EXPECT_EQ(mgr.GetRezFromPath(sLong.c_str(), T("PNG")), nullptr);

  // In a DOS-style path the extension becomes the type code and case is ignored. Without an
  // extension the type is 0 and nothing matches.
  CRezItm* pRecolor = mgr.GetRezFromDosPath("info\\recolor.zif");
  ASSERT_NE(pRecolor, nullptr);
  EXPECT_EQ(Load(pRecolor), "recolour table");
  EXPECT_EQ(mgr.GetRezFromDosPath("INFO\\RECOLOR.ZIF"), pRecolor);
  EXPECT_EQ(mgr.GetRezFromDosPath("INFO\\RECOLOR"), nullptr);  // type 0
}

TEST(RezMgr, CustomSeparatorsChangeWhatANameIs) {
  std::vector<BYTE> bytes = GameArchive();
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  // CreateDir takes its argument as one literal name, so the root gets a folder actually named
  // GAME_IMAGES beside GAME.
  CRezDir* pJoined = mgr.GetRootDir()->CreateDir("GAME_IMAGES");
  ASSERT_NE(pJoined, nullptr);
  EXPECT_EQ(mgr.GetRootDir()->CreateDir("game_images"), nullptr);  // exists (case ignored)
  CRezDir* pImages = mgr.GetDirFromPath("GAME/IMAGES");
  // With "/" as the only separator, '_' becomes part of a name, so GAME_IMAGES reaches the literal
  // folder and a backslash no longer splits parts.
  mgr.SetDirSeparators("/");
  EXPECT_EQ(mgr.GetDirFromPath("GAME_IMAGES"), pJoined);
  EXPECT_EQ(mgr.GetDirFromPath("GAME/IMAGES"), pImages);
  EXPECT_EQ(mgr.GetDirFromPath("GAME\\IMAGES"), nullptr);
  // Passing nullptr restores the default set, in which '_' splits again and leads back to
  // GAME\IMAGES.
  mgr.SetDirSeparators(nullptr);
  EXPECT_EQ(mgr.GetDirFromPath("GAME_IMAGES"), pImages);
}

// The names of a directory's items of one type in walk order.
std::vector<std::string> ItemOrder(CRezDir* pDir, DWORD nType) {
  std::vector<std::string> names;
  CRezTyp* pTyp = pDir->GetRezTyp(nType);
  // The walk runs through one type record's items with GetFirstItem and GetNextItem.
  for (CRezItm* p = pDir->GetFirstItem(pTyp); p; p = pDir->GetNextItem(p)) names.push_back(p->GetName());
  return names;
}

TEST(RezMgr, WalkOrderFollowsTheHashBins) {
  CRezWriter w;
  // The names have lengths 2, 1, 3 and 2, with XY added after AB.
  for (const char* s : {"AB", "C", "DEF", "XY"}) w.AddItem("", s, T("PNG"), s);
  // Sub-directory bins: name length modulo 5.
  for (const char* s : {"SIXSIX", "FOUR", "FIVEF", "ZZ", "SEVENSE"}) w.AddDir(s);
  // Type bins: code modulo 9.
  DWORD types[] = {T("PNG"), T("WAV"), T("ZIF"), 9, 10, 18};
  // One item per type in ZZ gives that folder a type record for each code.
  for (DWORD t : types) w.AddItem("ZZ", "X", t, "");
  std::vector<BYTE> bytes = Bytes(w);
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CRezDir* pRoot = mgr.GetRootDir();
  // Lengths 1, 2, 3; equal lengths newest first.
  EXPECT_EQ(ItemOrder(pRoot, T("PNG")), (std::vector<std::string>{"C", "XY", "AB", "DEF"}));

  std::vector<std::string> dirs;
  for (CRezDir* p = pRoot->GetFirstSubDir(); p; p = pRoot->GetNextSubDir(p)) dirs.push_back(p->GetDirName());
  // Bins: FIVEF 0, SIXSIX 1, ZZ 2, SEVENSE 2 (newer), FOUR 4.
  EXPECT_EQ(dirs, (std::vector<std::string>{"FIVEF", "SIXSIX", "SEVENSE", "ZZ", "FOUR"}));

  std::vector<DWORD> seen;
  CRezDir* pZZ = pRoot->GetDir("ZZ");
  for (CRezTyp* p = pZZ->GetFirstType(); p; p = pZZ->GetNextType(p)) seen.push_back(p->GetType());
  std::vector<DWORD> want;
  // The expected order runs over bins 0 to 8 and takes later-added types first within a bin, so 18
  // comes before 9 (both land in bin 0).
  for (DWORD bin = 0; bin < 9; bin++)
    for (int i = 5; i >= 0; i--)
      if (types[i] % 9 == bin) want.push_back(types[i]);
  EXPECT_EQ(seen, want);
}

TEST(RezMgr, LayeringWithAndWithoutOverwrite) {
  CRezWriter first;
  first.AddItem("IMAGES", "TREE", T("PNG"), "first tree");
  first.AddItem("IMAGES", "ONLY", T("PNG"), "only in first");
  first.AddItem("KEEP", "ME", T("TXT"), "kept");
  std::vector<BYTE> a = Bytes(first);
  CRezWriter later;
  later.AddItem("IMAGES", "TREE", T("PNG"), "later tree");
  later.AddItem("IMAGES", "TREE", T("WAV"), "tree sound");
  later.AddItem("NEW", "ONE", T("TXT"), "new");
  std::vector<BYTE> b = Bytes(later);

  // The loop runs the same checks once with overwrite and once without.
  for (BOOL bOverwrite : {1, 0}) {
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(a.data(), DWORD(a.size())));
    ASSERT_TRUE(mgr.OpenAdditionalFromMemory(b.data(), DWORD(b.size()), bOverwrite));
    EXPECT_EQ(mgr.GetNumFiles(), 2u);
    // Once a second archive is layered on, the data is no longer contiguous.
    EXPECT_FALSE(mgr.GetContiguousData());
    CRezItm* pTree = mgr.GetRezFromPath("IMAGES\\TREE", T("PNG"));
    EXPECT_EQ(Load(pTree), bOverwrite ? "later tree" : "first tree");
    // The winning TREE comes from the main file only when the later archive was not allowed to
    // replace it.
    EXPECT_EQ(pTree->GetFile() == mgr.GetMainFile(), !bOverwrite);
    // An item of a new type in an existing folder is added in both modes.
    EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\TREE", T("WAV"))), "tree sound");
    EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\ONLY", T("PNG"))), "only in first");
    EXPECT_EQ(Load(mgr.GetRezFromPath("KEEP\\ME", T("TXT"))), "kept");
    EXPECT_EQ(Load(mgr.GetRezFromPath("NEW\\ONE", T("TXT"))), "new");
    // IMAGES still holds only TREE and ONLY as PNG items, so a replaced item is never listed
    // twice.
    EXPECT_EQ(ItemOrder(mgr.GetDirFromPath("IMAGES"), T("PNG")).size(), 2u);
  }
}

TEST(RezMgr, CaseOnlyDifferenceReplacesEvenInLowerCaseMode) {
  CRezWriter first;
  first.AddItem("IMAGES", "TREE", T("PNG"), "upper");
  std::vector<BYTE> a = Bytes(first);
  CRezWriter later;
  later.SetUpperCaseNames(false);
  later.AddItem("IMAGES", "tree", T("PNG"), "lower");
  std::vector<BYTE> b = Bytes(later);

  CRezMgr mgr;
  // The lower-case mode is set before opening, and it makes the later "tree" replace "TREE"
  // instead of matching it case-blind.
  mgr.SetLowerCaseUsed(1);
  ASSERT_TRUE(mgr.OpenFromMemory(a.data(), DWORD(a.size())));
  ASSERT_TRUE(mgr.OpenAdditionalFromMemory(b.data(), DWORD(b.size()), 1));
  EXPECT_EQ(mgr.GetRezFromPath("IMAGES\\TREE", T("PNG")), nullptr);  // exact names now
  EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\tree", T("PNG"))), "lower");
  // Only one PNG item remains, so the case-only name replaced the older one rather than adding a
  // second.
  EXPECT_EQ(ItemOrder(mgr.GetDirFromPath("IMAGES"), T("PNG")), (std::vector<std::string>{"tree"}));
}

TEST(RezMgr, LayersFromFilesAndResetReopensTheStoredPath) {
  gwtest::TempDir dir;
  CRezWriter first;
  first.AddItem("IMAGES", "TREE", T("PNG"), "first");
  ASSERT_TRUE(first.WriteToFile(dir.File("MAIN.REZ")));
  CRezWriter later;
  later.AddItem("IMAGES", "TREE", T("PNG"), "second");
  ASSERT_TRUE(later.WriteToFile(dir.File("EXTRA.REZ")));

  CRezMgr mgr;
  EXPECT_FALSE(mgr.Reset());  // closed
  EXPECT_FALSE(mgr.Open(dir.File("MAIN.REZ").c_str(), 1, 1));  // create with read-only
  EXPECT_FALSE(mgr.Open(dir.File("MISSING.REZ").c_str()));
  EXPECT_FALSE(mgr.IsOpen());
  ASSERT_TRUE(mgr.Open(dir.File("MAIN.REZ").c_str()));
  EXPECT_FALSE(mgr.Open(dir.File("MAIN.REZ").c_str()));  // already open
  EXPECT_FALSE(mgr.OpenAdditional(dir.File("MISSING.REZ").c_str()));
  // The default OpenAdditional replaces existing items, so TREE now reads "second".
  ASSERT_TRUE(mgr.OpenAdditional(dir.File("EXTRA.REZ").c_str()));
  EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\TREE", T("PNG"))), "second");
  EXPECT_TRUE(mgr.VerifyFileOpen());

  // The stored path is now the additional archive's: Reset opens it alone.
  EXPECT_TRUE(mgr.Reset());
  EXPECT_EQ(mgr.GetNumFiles(), 1u);
  EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\TREE", T("PNG"))), "second");

  // Opening for writing is refused, and so is every additional open after it.
  CRezMgr writer;
  // Passing 0, 0 asks for write access, which this manager refuses.
  EXPECT_FALSE(writer.Open(dir.File("MAIN.REZ").c_str(), 0, 0));
  EXPECT_FALSE(writer.OpenAdditional(dir.File("EXTRA.REZ").c_str()));
}

TEST(RezMgr, OpensTheMainArchiveFromTheResourcesFolder) {
  gwtest::ScopedGameFolders folders;
  CRezWriter w;
  w.AddItem("", "HELLO", T("TXT"), "from resources");
  ASSERT_TRUE(w.WriteToFile(folders.Resources() + "/MAIN.REZ"));
  CRezWriter extra;
  extra.AddItem("", "HELLO", T("TXT"), "from extra");
  ASSERT_TRUE(extra.WriteToFile(folders.Resources() + "/EXTRA.REZ"));

  CRezMgr mgr;
  int holder = 0;
  // A null holder is refused before any name is looked up.
  EXPECT_FALSE(mgr.OpenFromResource(nullptr, "MAIN"));
  EXPECT_FALSE(mgr.OpenFromResource(&holder, "NOTTHERE"));
  // The resource name "MAIN" resolves to the MAIN.REZ file written in the resources folder.
  ASSERT_TRUE(mgr.OpenFromResource(&holder, "MAIN"));
  EXPECT_EQ(Load(mgr.GetRezFromPath("HELLO", T("TXT"))), "from resources");
  // Passing 1 lets EXTRA's HELLO replace the main one.
  ASSERT_TRUE(mgr.OpenAdditionalFromResource(&holder, "EXTRA", 1));
  EXPECT_EQ(Load(mgr.GetRezFromPath("HELLO", T("TXT"))), "from extra");
  mgr.Close();

  // A bare name is an entry of the resources folder.
  ASSERT_TRUE(mgr.Open("MAIN.REZ"));
  EXPECT_EQ(Load(mgr.GetRezFromPath("HELLO", T("TXT"))), "from resources");
}

TEST(RezItm, ReadSeekLoadAndGet) {
  std::vector<BYTE> bytes = GameArchive();
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  CRezItm* pItm = mgr.GetRezFromPath("SOUNDS\\SIXTY", T("WAV"));
  ASSERT_NE(pItm, nullptr);
  char buf[128];
  // A request for 100 bytes gets only the item's 60, and the read position advances to 60.
  EXPECT_EQ(pItm->Read(buf, 100, 0), 60u);
  EXPECT_EQ(pItm->GetReadPos(), 60u);
  EXPECT_EQ(pItm->Read(buf, 10), 0u);
  EXPECT_TRUE(pItm->EndOfRes());
  // The third argument is a start position: from 55, only 5 of the 60 bytes remain.
  EXPECT_EQ(pItm->Read(buf, 10, 55), 5u);
  // Seeking past the end is accepted, and later reads return 0 bytes.
  pItm->Seek(1000);
  EXPECT_EQ(pItm->Read(buf, 10), 0u);

  // Get needs the whole range to fit: 10 + 50 = 60 fits, while 11 + 50 = 61 does not.
  EXPECT_TRUE(pItm->Get(buf, 50, 10));
  EXPECT_FALSE(pItm->Get(buf, 50, 11));  // past the end
  // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, and Get must still refuse it.
  EXPECT_FALSE(pItm->Get(buf, 0xFFFFFFF0u, 0x20));

  // An archive in memory serves its items in place: nothing is copied.
  EXPECT_EQ(pItm->Load(), bytes.data() + pItm->GetPos());
  // The returned pointer lies inside the caller's buffer, so the item does not count as loaded and
  // UnLoad leaves that pointer valid.
  EXPECT_FALSE(pItm->IsLoaded());
  pItm->UnLoad();
  EXPECT_EQ(pItm->Load(), bytes.data() + pItm->GetPos());

  CRezItm* pEmpty = mgr.GetRezFromPath("SOUNDS\\EMPTY", T("WAV"));
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty->GetSize(), 0u);
  // A zero-size item loads as nullptr, but reading it gives 0 bytes, Get with its defaults
  // succeeds, and GetChar returns 0.
  EXPECT_EQ(pEmpty->Load(), nullptr);
  EXPECT_EQ(pEmpty->Read(buf, 10, 0), 0u);
  EXPECT_TRUE(pEmpty->EndOfRes());
  EXPECT_TRUE(pEmpty->Get(buf));
  EXPECT_EQ(pEmpty->GetChar(), 0);
}

TEST(RezDir, PreloadServesEveryItemFromOneBlock) {
  std::vector<BYTE> bytes = GameArchive();
  // Read from a file: an archive in memory has nothing to preload or cache.
  gwtest::ScopedGameFolders folders;
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/GAME.REZ", std::string(bytes.begin(), bytes.end())));
  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open("GAME.REZ"));
  CRezDir* pImages = mgr.GetDirFromPath("GAME_IMAGES");
  CRezItm* pTree = pImages->GetRez("TREE", T("PNG"));
  // TREE gets its own cached copy before the folder block exists.
  ASSERT_NE(pTree->Load(), nullptr);  // cached before the preload
  // Loading the root with 1 also preloads the nested IMAGES folder.
  ASSERT_TRUE(mgr.GetRootDir()->Load(1));
  EXPECT_TRUE(pImages->IsPreloaded());
  CRezItm* pHouse = pImages->GetRez("HOUSE", T("PNG"));
  // HOUSE counts as loaded straight from the folder block, without its own Load call.
  EXPECT_TRUE(pHouse->IsLoaded());
  EXPECT_EQ(Load(pHouse), "house");
  EXPECT_EQ(Load(pTree), "tree-png");
  char buf[8] = {};
  // Seek and Read work on preloaded data: starting at offset 1 of "house", three bytes give "ous".
  pHouse->Seek(1);
  EXPECT_EQ(pHouse->Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "ous");
  // Unloading drops the block first; the copy cached before it goes only
  // with the next unload.
  EXPECT_TRUE(pImages->UnLoad(0));
  EXPECT_FALSE(pHouse->IsLoaded());
  EXPECT_TRUE(pTree->IsLoaded());
  EXPECT_EQ(Load(pTree), "tree-png");
  EXPECT_TRUE(pImages->UnLoad(0));
  EXPECT_FALSE(pTree->IsLoaded());

  // After another archive is laid over, nothing preloads.
  ASSERT_TRUE(mgr.OpenAdditionalFromMemory(bytes.data(), DWORD(bytes.size()), 1));
  // Once a second archive is laid over the first, Load on a folder is refused.
  EXPECT_FALSE(pImages->Load(0));
  EXPECT_FALSE(pImages->IsPreloaded());
}

TEST(RezMgr, ItemRecordsComeInBlocksOfAHundredAndAreReused) {
  CRezWriter w;
  // 101 items is one more than a block of 100 item records holds.
  for (int i = 0; i < 101; i++) w.AddItem("", "I" + std::to_string(i), T("DAT"), "x");
  std::vector<BYTE> bytes = Bytes(w);
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  EXPECT_EQ(mgr.GetNumItemChunks(), 2u);
  mgr.Close();
  // Reopening after Close keeps the same number of blocks rather than adding more.
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  EXPECT_EQ(mgr.GetNumItemChunks(), 2u);

  // A removed item's record is handed out again before a new block is made.
  CRezDir* pRoot = mgr.GetRootDir();
  CRezItm* pItm = pRoot->GetRez("I5", T("DAT"));
  ASSERT_TRUE(pRoot->RemoveRezInternal(pItm->GetTyp(), pItm));
  EXPECT_EQ(pRoot->GetRez("I5", T("DAT")), nullptr);
  // CreateRez hands back the record freed by the removal, and the duplicate name below is refused
  // regardless of case.
  CRezItm* pNew = pRoot->CreateRez(0, "FRESH", T("DAT"));
  EXPECT_EQ(pNew, pItm);
  EXPECT_EQ(pRoot->CreateRez(0, "fresh", T("DAT")), nullptr);  // exists
  EXPECT_EQ(mgr.GetNumItemChunks(), 2u);
}

}  // namespace
