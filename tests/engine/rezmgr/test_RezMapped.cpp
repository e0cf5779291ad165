// The main archive mapped into memory: items are read in place from the
// mapping, stay valid for as long as the archive is open (whatever happens
// to the file on disk), and bad archives are refused as from any file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tests/engine/rezmgr/RezTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

using namespace reztest;

namespace {

// The lines of /proc/self/maps that map the given file.
std::vector<std::string> MappingsOf(const std::string& sPath) {
  std::vector<std::string> lines;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= sPath.size() && line.compare(line.size() - sPath.size(), sPath.size(), sPath) == 0)
      lines.push_back(line);
  return lines;
}

// True when p lies inside a mapping of the file.
bool InMappingOf(const void* p, const std::string& sPath) {
  const unsigned long long n = reinterpret_cast<unsigned long long>(p);
  for (const std::string& line : MappingsOf(sPath)) {
    unsigned long long nFrom = 0, nTo = 0;
    if (sscanf(line.c_str(), "%llx-%llx", &nFrom, &nTo) == 2 && n >= nFrom && n < nTo) return true;
  }
  return false;
}

// A picture-sized item of many pages, each byte telling its position.
std::string PageSpan(size_t nBytes) {
  std::string s(nBytes, 0);
  for (size_t i = 0; i < nBytes; i++) s[i] = char('a' + (i * 7 + i / 4096) % 26);
  return s;
}

bool WriteBytes(const std::string& sPath, const std::vector<BYTE>& bytes) {
  FILE* pFile = fopen(sPath.c_str(), "wb");
  if (!pFile) return false;
  const bool bOk = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
  return fclose(pFile) == 0 && bOk;
}

}  // namespace

TEST(RezMapped, ItemsAreReadInPlaceAndStayValidWhileTheArchiveIsOpen) {
  gwtest::ScopedGameFolders folders;
  const std::string sMain = folders.Resources() + "/MAIN.REZ";
  // Big enough that unloading it hands its pages back at once.
  const std::string sBig = PageSpan(CRezFileMapped::kReleaseBatch + 5 * 4096 + 123);
  CRezWriter w;
  w.AddItem("GAME/IMAGES", "BIG", T("PNG"), sBig);
  w.AddItem("GAME/IMAGES", "SMALL", T("PNG"), "small picture");
  w.AddItem("GAME/SOUNDS", "DRUM", T("WAV"), "boom");
  ASSERT_TRUE(w.WriteToFile(sMain));

  CRezMgr mgr;
  int holder = 0;
  ASSERT_TRUE(mgr.OpenFromResource(&holder, "MAIN"));
  ASSERT_EQ(MappingsOf(sMain).size(), 1u);
  CRezItm* pBig = mgr.GetRezFromPath("GAME_IMAGES_BIG", T("PNG"));
  CRezItm* pSmall = mgr.GetRezFromPath("GAME_IMAGES_SMALL", T("PNG"));
  ASSERT_TRUE(pBig && pSmall);

  // The bytes are the mapping's own: no copy is made, none is cached.
  const BYTE* pBigBytes = pBig->Load();
  ASSERT_TRUE(InMappingOf(pBigBytes, sMain));
  EXPECT_FALSE(pBig->IsLoaded());
  EXPECT_EQ(Text(pBigBytes, pBig->GetSize()), sBig);

  // Unloading lets the kernel take the pages back; the same address reads
  // the same bytes again, before and after another load.
  pBig->UnLoad();
  EXPECT_EQ(Text(pBigBytes, pBig->GetSize()), sBig);
  EXPECT_EQ(pBig->Load(), pBigBytes);
  EXPECT_EQ(Load(pSmall), "small picture");
  pSmall->UnLoad();
  EXPECT_EQ(Text(pBigBytes, pBig->GetSize()), sBig);

  // A new pack written over the file (as the content builder does, by
  // rename) does not change what the open archive holds.
  CRezWriter other;
  other.AddItem("GAME/IMAGES", "BIG", T("PNG"), "replaced");
  ASSERT_TRUE(other.WriteToFile(sMain + ".new"));
  ASSERT_EQ(rename((sMain + ".new").c_str(), sMain.c_str()), 0);
  EXPECT_EQ(Text(pBig->Load(), pBig->GetSize()), sBig);
  char sHead[6] = {};
  EXPECT_EQ(mgr.GetRezFromPath("GAME_SOUNDS_DRUM", T("WAV"))->Read(sHead, 4, 0), 4u);
  EXPECT_STREQ(sHead, "boom");

  // Closing lets the mapping go; the next open maps the new file.
  mgr.Close();
  EXPECT_TRUE(MappingsOf(sMain).empty());
  EXPECT_TRUE(MappingsOf(sMain + " (deleted)").empty());
  ASSERT_TRUE(mgr.OpenFromResource(&holder, "MAIN"));
  EXPECT_EQ(Load(mgr.GetRezFromPath("GAME_IMAGES_BIG", T("PNG"))), "replaced");
}

TEST(RezMapped, AnArchiveOpenedByPathIsCopiedPerItemAndCached) {
  gwtest::ScopedGameFolders folders;
  CRezWriter w;
  w.AddItem("", "HELLO", T("TXT"), "read from the file");
  ASSERT_TRUE(w.WriteToFile(folders.Resources() + "/OTHER.REZ"));
  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open("OTHER.REZ"));
  CRezItm* pItm = mgr.GetRezFromPath("HELLO", T("TXT"));
  ASSERT_TRUE(pItm);
  EXPECT_FALSE(pItm->IsLoaded());
  const BYTE* p = pItm->Load();
  EXPECT_TRUE(pItm->IsLoaded());
  EXPECT_EQ(pItm->Load(), p);  // cached
  EXPECT_EQ(Text(p, pItm->GetSize()), "read from the file");
  pItm->UnLoad();
  EXPECT_FALSE(pItm->IsLoaded());
}

TEST(RezMapped, BadArchivesInTheResourcesFolderAreRefused) {
  gwtest::ScopedGameFolders folders;
  CRezWriter w;
  w.AddItem("GAME", "TREE", T("PNG"), "tree picture");
  std::vector<BYTE> good = Bytes(w);
  ASSERT_GT(good.size(), REZ_HEADER_SIZE);

  struct Case {
    const char* sWhat;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> markers = good;
  markers[63] = 'x';
  std::vector<BYTE> version = good;
  version[127] = 2;
  std::vector<BYTE> rootPast = good;
  rootPast[131] = 0xF0;
  rootPast[132] = 0xFF;
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"shorter than the header", std::vector<BYTE>(good.begin(), good.begin() + 100)},
      {"wrong marker byte", markers},
      {"wrong version", version},
      {"root directory past the end", rootPast},
  };
  int holder = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteBytes(folders.Resources() + "/MAIN.REZ", c.bytes)) << c.sWhat;
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromResource(&holder, "MAIN")) << c.sWhat;
    EXPECT_FALSE(mgr.IsOpen()) << c.sWhat;
    EXPECT_TRUE(MappingsOf(folders.Resources() + "/MAIN.REZ").empty()) << c.sWhat;
  }

  // A folder of that name is no archive to map.
  ASSERT_EQ(remove((folders.Resources() + "/MAIN.REZ").c_str()), 0);
  ASSERT_TRUE(std::filesystem::create_directory(folders.Resources() + "/MAIN.REZ"));
  CRezMgr folder;
  EXPECT_FALSE(folder.OpenFromResource(&holder, "MAIN"));
  ASSERT_TRUE(std::filesystem::remove(folders.Resources() + "/MAIN.REZ"));

  // An item whose data would run past the end of the file is not offered
  // (nothing reads past the mapping); the rest of the archive opens.
  CRezWriter two;
  two.AddItem("GAME", "TREE", T("PNG"), "tree picture");
  two.AddItem("GAME", "BUSH", T("PNG"), "bush picture");
  std::vector<BYTE> longItem = Bytes(two);
  const std::string sText(longItem.begin(), longItem.end());
  const size_t nName = sText.find(std::string("TREE") + '\0');
  ASSERT_NE(nName, std::string::npos);
  ASSERT_GE(nName, 28u);
  longItem[nName - 28 + 8 + 2] = 0x7F;  // the entry's size, now far past the end
  ASSERT_TRUE(WriteBytes(folders.Resources() + "/MAIN.REZ", longItem));
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromResource(&holder, "MAIN"));
  EXPECT_EQ(mgr.GetRezFromPath("GAME_TREE", T("PNG")), nullptr);
  EXPECT_EQ(Load(mgr.GetRezFromPath("GAME_BUSH", T("PNG"))), "bush picture");
}
